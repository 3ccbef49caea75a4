// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HullFile.h"

#include "model/InterruptCleanup.h"
#include "model/TextBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr std::size_t kFlushSize = 1 << 22;
constexpr std::size_t kPieceSize = 1 << 20;

std::string RandomName()
{
    std::random_device rd;
    std::uniform_int_distribution<int> dist(0, 35);
    std::string str = "tavik-";
    for (int i = 0; i < 16; ++i)
    {
        const int n = dist(rd);
        str += static_cast<char>(n < 10 ? '0' + n : 'a' + n - 10);
    }
    return str;
}
} // namespace

CHullFile::CHullFile() = default;

bool CHullFile::HasFile()
{
    if (m_pathFile.empty() && !m_bFileTried)
        MakeFile();
    return !m_pathFile.empty();
}

void CHullFile::MakeFile()
{
    m_bFileTried = true;
    std::error_code ec;
    const fs::path pathTemp = fs::temp_directory_path(ec);
    if (ec)
        return;
    // A fresh directory is made first and closed to others before the
    // file exists, so no other user can ever open the file. Each is listed
    // for a signal to remove before it exists, so none is left behind.
    for (int nTry = 0; nTry < 16; ++nTry)
    {
        fs::path pathDir = pathTemp / RandomName();
        const int nSlot = InterruptCleanup().AddFolder(pathDir.string());
        if (::mkdir(pathDir.c_str(), 0700) != 0)
        {
            InterruptCleanup().Remove(nSlot);
            if (errno == EEXIST)
                continue;
            return;
        }
        // A umask may have taken some of the owner's bits away.
        if (::chmod(pathDir.c_str(), 0700) != 0)
        {
            ::rmdir(pathDir.c_str());
            InterruptCleanup().Remove(nSlot);
            continue;
        }
        m_pathDir = pathDir;
        m_nDirSlot = nSlot;
        break;
    }
    if (m_pathDir.empty())
        return;
    const fs::path pathFile = m_pathDir / "world.hul";
    // Kept open for as long as the program runs: a cleaner of the temporary
    // folder that deletes the file cannot take the world's brushes with it.
    // The folder already keeps others out; the file says so itself too.
    m_nFileSlot = InterruptCleanup().AddFile(pathFile.string());
    m_nFd = ::open(pathFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_nFd >= 0)
        m_pathFile = pathFile;
    else
    {
        InterruptCleanup().Remove(m_nFileSlot);
        m_nFileSlot = CInterruptCleanup::kNoSlot;
    }
}

CHullFile::~CHullFile()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
    if (!m_pathFile.empty())
        ::unlink(m_pathFile.c_str());
    if (!m_pathDir.empty())
        ::rmdir(m_pathDir.c_str());
    InterruptCleanup().Remove(m_nFileSlot);
    InterruptCleanup().Remove(m_nDirSlot);
}

void CHullFile::Truncate()
{
    // Only a file that may hold something is cut: most maps never reach it.
    const bool bFileHolds = m_nFileSize > 0 || m_bMemoryOnly;
    m_bMemoryOnly = false; // a new map may find room again
    m_strKept = {};
    m_pKept.reset();
    std::string().swap(m_strPending); // its room too, which a map much smaller may never need
    m_nFileSize = 0;
    m_nLength = 0;
    m_strReadError.clear();
    if (m_nFd >= 0 && bFileHolds && ::ftruncate(m_nFd, 0) != 0)
        m_bMemoryOnly = true; // nothing counts of what stays in it
}

void CHullFile::Append(std::string_view strText)
{
    DropPastLength();
    m_strPending += strText;
    m_nLength = StoredSize();
    if (m_strPending.size() >= kFlushSize)
        Flush();
}

void CHullFile::AppendKept(std::string_view strText, const std::shared_ptr<const CTextBuffer>& pBuffer)
{
    DropPastLength();
    const bool bNothingElse = m_nFileSize == 0 && m_strPending.empty();
    if (bNothingElse &&
        (m_strKept.empty() || (pBuffer == m_pKept && m_strKept.data() + m_strKept.size() == strText.data())))
    {
        if (m_strKept.empty())
        {
            m_pKept = pBuffer;
            m_strKept = strText;
        }
        else
        {
            m_strKept = std::string_view(m_strKept.data(), m_strKept.size() + strText.size());
        }
        m_nLength = StoredSize();
        return;
    }
    Append(strText);
}

void CHullFile::TakeOver(CHullFile& other)
{
    Truncate();
    const std::string_view strKept = other.m_strKept.substr(0, other.m_nLength);
    if (!strKept.empty())
        AppendKept(strKept, other.m_pKept);
    // What lies past the kept text is copied, from the file or from memory.
    bool bFirst = true;
    other.ReadPieces([&](std::string_view strPiece) {
        if (std::exchange(bFirst, false) && !strKept.empty())
            return; // the kept text, taken above
        Append(strPiece);
    });
    m_strReadError = other.TakeReadError();
    other.Truncate();
}

void CHullFile::SetLength(std::size_t nLength)
{
    m_nLength = std::min(nLength, StoredSize());
}

void CHullFile::DropPastLength()
{
    if (m_nLength >= StoredSize())
        return;
    const std::size_t nKept = m_strKept.size();
    if (m_nLength >= nKept + m_nFileSize)
    {
        m_strPending.resize(m_nLength - nKept - m_nFileSize);
        return;
    }
    m_strPending.clear();
    if (m_nLength < nKept)
    {
        m_strKept = m_strKept.substr(0, m_nLength);
        if (m_strKept.empty())
            m_pKept.reset();
    }
    m_nFileSize = m_nLength - m_strKept.size();
    if (m_nFd >= 0 && ::ftruncate(m_nFd, static_cast<off_t>(m_nFileSize)) != 0)
        m_bMemoryOnly = true;
}

void CHullFile::Flush()
{
    if (m_strPending.empty() || m_bMemoryOnly || !HasFile())
        return;
    std::size_t nWritten = 0;
    while (nWritten < m_strPending.size())
    {
        const ssize_t n = ::pwrite(m_nFd, m_strPending.data() + nWritten, m_strPending.size() - nWritten,
                                   static_cast<off_t>(m_nFileSize + nWritten));
        if (n <= 0)
            break;
        nWritten += static_cast<std::size_t>(n);
    }
    if (nWritten == m_strPending.size())
    {
        m_nFileSize += nWritten;
        m_strPending.clear();
        return;
    }
    // Cut back whatever part landed, so the pending text stays the truth.
    // A file that cannot grow (a full temporary folder) is not tried again:
    // every later line would pay for another failed write.
    if (m_nFd >= 0 && ::ftruncate(m_nFd, static_cast<off_t>(m_nFileSize)) != 0)
    {
        // What lies past the length is never read; nothing is lost.
    }
    m_bMemoryOnly = true;
}

std::string CHullFile::ReadAll()
{
    std::string str;
    ReadPieces([&](std::string_view strPiece) { str += strPiece; });
    return str;
}

void CHullFile::ReadPieces(const std::function<void(std::string_view)>& fnPiece)
{
    if (!m_strKept.empty())
        fnPiece(m_strKept.substr(0, m_nLength));
    const std::size_t nAfterKept = m_nLength - std::min(m_nLength, m_strKept.size());
    const std::size_t nFromFile = std::min(m_nFileSize, nAfterKept);
    if (nFromFile > 0)
    {
        std::string strPiece(std::min(nFromFile, kPieceSize), '\0');
        std::size_t nDone = 0;
        while (nDone < nFromFile)
        {
            errno = 0;
            const ssize_t n = ::pread(m_nFd, strPiece.data(), std::min(nFromFile - nDone, strPiece.size()),
                                      static_cast<off_t>(nDone));
            if (n <= 0)
            {
                // Cut or unreadable behind the program's back: the world
                // is incomplete, and a save must not pass it off as whole.
                m_strReadError = n < 0 && errno ? std::strerror(errno) : "the file was cut short";
                return;
            }
            fnPiece(std::string_view(strPiece.data(), static_cast<std::size_t>(n)));
            nDone += static_cast<std::size_t>(n);
        }
    }
    if (nAfterKept > m_nFileSize && !m_strPending.empty())
        fnPiece(std::string_view(m_strPending).substr(0, nAfterKept - m_nFileSize));
}

std::string CHullFile::TakeReadError()
{
    return std::exchange(m_strReadError, std::string());
}

CHullFile& HullFile()
{
    static CHullFile s_hull;
    return s_hull;
}
