// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Abbreviations.h"
#include "model/LineEnd.h"
#include "model/RareText.h"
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
    explicit CField(CText strValue, CRareText strComment = {})
        : m_strValue(std::move(strValue)), m_strComment(std::move(strComment))
    {
    }
    CField(const char* pszValue, const char* pszComment) : CField(CText(pszValue), CRareText(pszComment)) {}
    CField(const std::string& strValue, const std::string& strComment)
        : CField(CText(std::string_view(strValue)), CRareText(strComment))
    {
    }

    void Serialize(CArchive& ar);

    // The same value and comment; how the field was read is not compared.
    bool operator==(const CField& other) const
    {
        return m_strValue == other.m_strValue && m_strComment == other.m_strComment;
    }
    // The same in every respect, line end and spelling included.
    bool IsSameAs(const CField& other) const
    {
        return *this == other && m_nLineEnd == other.m_nLineEnd && m_nSpelling == other.m_nSpelling;
    }

    // Where the field came from a file: the end of its line, and how its
    // name was spelt. Both stay while the field keeps its key.
    LineEndCode m_nLineEnd = kNoLineEnd;
    ESpelling m_nSpelling = SPELLING_AS_OPTION;
    // After four bytes: beside a four-byte key the texts' addresses then lie
    // on eight-byte boundaries, where a leak checker looks for them.
    CText m_strValue; // without quotes
    CRareText m_strComment; // written after the field as "  // " + comment; empty when none
};
