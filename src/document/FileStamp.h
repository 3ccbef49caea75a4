// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What tells one state of a file on disk from another: which file the
// name leads to, its size and when it was last written. Another editor or
// a compiler writing the file changes at least one of them.
struct CFileStamp
{
    std::uint64_t m_nDevice = 0;
    std::uint64_t m_nInode = 0;
    std::int64_t m_nSize = 0;
    std::int64_t m_nSeconds = 0;
    std::int64_t m_nNanoseconds = 0;

    // Nothing when there is no file at the path.
    static std::optional<CFileStamp> Of(const std::string& strPath);
    bool operator==(const CFileStamp&) const = default;
};
