// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CEntityDefinitions;

// Reads the FGD format: @BaseClass, @PointClass and @SolidClass blocks
// with their keys, and @include. A fault is recorded with its place and
// the reader goes on at the next @ directive: a damaged class is dropped,
// the classes around it are kept.
class CFgdReader
{
public:
    // The bytes of a file an @include names, given as the including file
    // would open it; none when it cannot be read.
    using FnOpen = std::function<std::optional<std::string>(const std::string& strPath)>;

    // Reads strText, named strFile in error messages, into defs; does not Resolve.
    static void Read(std::string_view strText, const std::string& strFile, CEntityDefinitions& defs,
                     const FnOpen& fnOpen);
};
