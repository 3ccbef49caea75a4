// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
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

// How a field's name (a classname's value) was spelt when read: a field
// keeps it, and is written so again. A field the user added or renamed, or
// one whose name has no short form, is written as "Use Abbreviations" says.
enum ESpelling : std::uint8_t
{
    SPELLING_AS_OPTION = 0,
    SPELLING_SHORT = 1,
    SPELLING_LONG = 2,
};

// Sets the key or value to its long form; true when something changed.
bool ExpandField(std::string_view& strKey, std::string_view& strValue);
// Sets the key or value to its short form where one exists.
void AbbreviateField(std::string_view& strKey, std::string_view& strValue);
// True when the (long) key or classname has a short form.
bool HasShortForm(std::string_view strKey, std::string_view strValue);
// The spelling a field read as given is kept in, after ExpandField said
// whether it expanded it.
ESpelling SpellingAsRead(bool bExpanded, std::string_view strKey, std::string_view strValue);

std::span<const CAbbreviation> ClassnameAbbreviations();
std::span<const CAbbreviation> FieldNameAbbreviations();
