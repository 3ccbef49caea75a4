#pragma once

#include <string>

class CArchive;

// The value side of one field; the key is where the entity stores it.
class CField
{
public:
    CField() = default;
    CField(std::string strValue, std::string strComment)
        : m_strValue(std::move(strValue)), m_strComment(std::move(strComment))
    {
    }

    void Serialize(CArchive& ar);

    bool operator==(const CField&) const = default;

    std::string m_strValue;   // without quotes
    std::string m_strComment; // written after the field as "  // " + comment; empty when none
};
