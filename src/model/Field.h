// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Text.h"

#include <string>
#include <string_view>
#include <utility>

class CArchive;

// The value side of one field; the key is where the entity stores it.
class CField
{
public:
    CField() = default;
    CField(CText strValue, CText strComment) : m_strValue(std::move(strValue)), m_strComment(std::move(strComment)) {}
    CField(const char* pszValue, const char* pszComment) : CField(CText(pszValue), CText(pszComment)) {}
    CField(const std::string& strValue, const std::string& strComment)
        : CField(CText(std::string_view(strValue)), CText(std::string_view(strComment)))
    {
    }

    void Serialize(CArchive& ar);

    bool operator==(const CField&) const = default;

    CText m_strValue; // without quotes
    CText m_strComment; // written after the field as "  // " + comment; empty when none
};
