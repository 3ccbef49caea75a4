// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

// The short TeamFortress names the game accepts. The editor works with
// the long forms; the reader expands, the writer abbreviates on request.
// Only the value of "classname" is looked up in the classname table, and
// only keys other than "classname" in the field-name table.

struct CAbbreviation
{
    std::string_view m_strShort;
    std::string_view m_strLong;
};

// Sets the key or value to its long form; true when something changed.
bool ExpandField(std::string_view& strKey, std::string_view& strValue);
// Sets the key or value to its short form where one exists.
void AbbreviateField(std::string_view& strKey, std::string_view& strValue);

std::span<const CAbbreviation> ClassnameAbbreviations();
std::span<const CAbbreviation> FieldNameAbbreviations();
