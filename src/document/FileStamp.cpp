// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FileStamp.h"

#include <sys/stat.h>

// Takes the stamp with stat, which follows symbolic links, so it describes the file finally
// reached. Any failure of stat gives nothing, be it a missing file or a directory that cannot be
// searched.
std::optional<CFileStamp> CFileStamp::Of(const std::string& strPath)
{
    struct stat st
    {
    };
    if (::stat(strPath.c_str(), &st) != 0)
        return std::nullopt;
    CFileStamp stamp;
    stamp.m_nDevice = static_cast<std::uint64_t>(st.st_dev);
    stamp.m_nInode = static_cast<std::uint64_t>(st.st_ino);
    stamp.m_nSize = static_cast<std::int64_t>(st.st_size);
    stamp.m_nSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    stamp.m_nNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}
