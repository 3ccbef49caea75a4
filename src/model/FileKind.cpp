// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FileKind.h"

#include <array>
#include <cctype>
#include <utility>

namespace
{
// Tells the kind of a file from its path alone, without opening it. GetFileKind cuts the path down
// to the extension and compares that with this table.
constexpr std::array<std::pair<std::string_view, EFileKind>, 3> kExtensions = {{
    {"bsp", KIND_BSP},
    {"map", KIND_MAP},
    {"ent", KIND_ENT},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // tolower is undefined for negative values, which a plain char above 127 may be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
} // namespace

EFileKind GetFileKind(std::string_view strPath)
{
    // The folders are cut off first, so that a dot in one of them does not count: "a.map/readme"
    // has no extension.
    const std::size_t nSlash = strPath.find_last_of("/\\");
    const std::string_view strName = nSlash == std::string_view::npos ? strPath : strPath.substr(nSlash + 1);
    const std::size_t nDot = strName.rfind('.');
    if (nDot == std::string_view::npos)
        return KIND_NONE;
    const std::string_view strExtension = strName.substr(nDot + 1);
    for (const auto& [strKnown, nKind] : kExtensions)
    {
        if (SameIgnoringCase(strExtension, strKnown))
            return nKind;
    }
    return KIND_NONE;
}
