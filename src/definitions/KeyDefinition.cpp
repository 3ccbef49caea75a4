// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/KeyDefinition.h"

#include <array>
#include <cctype>

namespace
{
constexpr std::array<std::string_view, 15> kTypeNames = {
    "string", "integer", "float",  "choices", "flags", "color255", "color1", "target_source", "target_destination",
    "sound",  "studio",  "sprite", "decal",   "angle", "unknown",
};

} // namespace

std::string_view KeyTypeName(EKeyType nType)
{
    return kTypeNames[static_cast<std::size_t>(nType)];
}

std::optional<EKeyType> KeyTypeFromName(std::string_view strName)
{
    std::string strLower(strName);
    for (char& c : strLower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    {
        if (static_cast<EKeyType>(i) != KEY_UNKNOWN && kTypeNames[i] == strLower)
            return static_cast<EKeyType>(i);
    }
    return std::nullopt;
}

std::string CKeyDefinition::TypeText() const
{
    return m_nType == KEY_UNKNOWN ? m_strTypeName : std::string(KeyTypeName(m_nType));
}

const CKeyOption* CKeyDefinition::FindOption(std::string_view strValue) const
{
    for (const CKeyOption& option : m_aOptions)
    {
        if (option.m_strValue == strValue)
            return &option;
    }
    return nullptr;
}
