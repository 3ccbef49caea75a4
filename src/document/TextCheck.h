// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Whether a file opened as a map or entity file is text at all. A file that
// starts with NUL bytes or mostly control characters and holds no entity
// anywhere is some other kind of file under a map's name: opening it would
// only show an empty document in place of the one the user had.
class CTextCheck
{
public:
    // How much of the start is looked at, and the share of control
    // characters above which it is not text.
    static constexpr std::size_t kSampleSize = 64 * 1024;
    static constexpr std::size_t kControlPercent = 10;
    static constexpr const char* kNotText = "it does not look like a map or entity file";

    // False with the reason when the bytes are not such a file.
    static bool LooksLikeEntityText(std::string_view strText, std::string& strReason);
};
