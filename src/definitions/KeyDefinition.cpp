// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/KeyDefinition.h"

#include <algorithm>
#include <array>

namespace
{
// Maps key types to the names definition files use, in both directions, and finds a key's choice
// by its value. The table is indexed by the numeric value of the type, so its order must follow
// EKeyType exactly: KEY_FLAGS is 4 and finds "flags".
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
    const auto SameNoCase = [&](std::string_view strType) {
        // Only strName is folded to lower case, so the table must stay in lower case. Differing
        // lengths never match: "color" is not "color1".
        return std::equal(strName.begin(), strName.end(), strType.begin(), strType.end(), [](char c, char cType) {
            return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == cType;
        });
    };
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    {
        // A file that writes "unknown" gets none, like a name the table lacks.
        if (static_cast<EKeyType>(i) != KEY_UNKNOWN && SameNoCase(kTypeNames[i]))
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
