// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "definitions/DefinitionError.h"
#include "definitions/KeyDefinition.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

enum class EClassKind : int
{
    CLASS_BASE, // only lends its keys to others
    CLASS_POINT, // an entity without brushes
    CLASS_SOLID, // an entity made of brushes
    CLASS_NAMED, // a classname known by name alone (the built-in lists)
};
using enum EClassKind;

// "base", "point", "solid", "class".
std::string_view ClassKindName(EClassKind nKind);

// Where a class is written: the file by its number among the definitions' sources.
struct CClassPlace
{
    std::size_t m_nSource = 0;
    int m_nLine = 1;
    int m_nColumn = 1;
};

// One class as its file wrote it; the keys are its own, without those of its bases.
struct CClassDefinition
{
    EClassKind m_nKind = CLASS_POINT;
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strLongDescription;
    std::vector<std::string> m_aBases;
    std::vector<CKeyDefinition> m_aKeys;
    std::string m_strColor; // "r g b" as written; empty when not given
    std::string m_strSize; // as written; empty when not given
    // Every other property (model, studio, iconsprite, ...) with its text.
    std::vector<std::pair<std::string, std::string>> m_aProperties;
    CClassPlace m_place;

    bool IsEntityClass() const { return m_nKind != CLASS_BASE; }
};
