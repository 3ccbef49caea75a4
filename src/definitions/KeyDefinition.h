// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a key's value is; decides the control that edits it.
enum class EKeyType : int
{
    KEY_STRING,
    KEY_INTEGER,
    KEY_FLOAT,
    KEY_CHOICES,
    KEY_FLAGS,
    KEY_COLOR255,
    KEY_COLOR1,
    KEY_TARGET_SOURCE,
    KEY_TARGET_DESTINATION,
    KEY_SOUND,
    KEY_STUDIO,
    KEY_SPRITE,
    KEY_DECAL,
    KEY_ANGLE,
    // A type this program does not know: edited as text.
    KEY_UNKNOWN,
};
using enum EKeyType;

// The name definition files use for a type; the written name for unknown ones comes from the key.
std::string_view KeyTypeName(EKeyType nType);
// The type a name (any letter case) stands for; none for a name no type has.
std::optional<EKeyType> KeyTypeFromName(std::string_view strName);

// One entry of a choices list or one bit of a flags key.
struct CKeyOption
{
    std::string m_strValue; // the value as written; for flags the bit's number
    std::string m_strText;
    bool m_bDefault = false; // flags: set by default
    std::string m_strLongDescription;

    bool operator==(const CKeyOption&) const = default;
};

// One key a class takes.
struct CKeyDefinition
{
    std::string m_strName;
    EKeyType m_nType = KEY_STRING;
    std::string m_strTypeName; // as written
    std::string m_strDescription;
    std::string m_strDefault;
    std::string m_strLongDescription;
    std::vector<CKeyOption> m_aOptions;
    bool m_bReadOnly = false;

    // The type as files name it: the written name of an unknown type.
    std::string TypeText() const;
    // The choice with exactly this value; null when the list has none.
    const CKeyOption* FindOption(std::string_view strValue) const;

    bool operator==(const CKeyDefinition&) const = default;
};
