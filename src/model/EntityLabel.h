// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

class CEntity;

// How the window names an entity, the same in the tree, the problems and
// the goal graph: its netname, or its classname with a detail that tells
// it from the others of its class (its targetname, else its origin).
class CEntityLabel
{
public:
    // A detail is cut after this many characters.
    static constexpr std::size_t kMaxDetail = 80;

    static CEntityLabel Of(const CEntity& entity);
    // The name alone, which the tree sorts and edits.
    static std::string_view NameOf(const CEntity& entity);

    // "name detail", or the name alone.
    std::string Text() const;

    std::string_view m_strName; // the entity's netname or classname
    std::string m_strDetail; // empty for a named entity
};
