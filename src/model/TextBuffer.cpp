// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TextBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Large pages: a hundred megabytes of fresh memory then cost tens of faults
// instead of tens of thousands (without them a round trip of a 100 MB map
// takes a fifth to two fifths longer).
constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::size_t PagesFor(std::size_t nBytes)
{
    return (nBytes + kLargePage - 1) / kLargePage * kLargePage;
}

// Reads into [p, p + nRoom) until it is full or the input ends; the bytes
// read, and in nErrno the reason of a failure.
std::size_t ReadInto(int nFile, char* p, std::size_t nRoom, int& nErrno)
{
    std::size_t nRead = 0;
    nErrno = 0;
    while (nRead < nRoom)
    {
        const ssize_t n = ::read(nFile, p + nRead, nRoom - nRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            nErrno = errno;
            break;
        }
        if (n == 0)
            break;
        nRead += static_cast<std::size_t>(n);
    }
    return nRead;
}

// One part of a file read into its place in memory.
struct CReadPart
{
    std::size_t m_nFrom = 0;
    std::size_t m_nRoom = 0;
    std::size_t m_nRead = 0;
    int m_nErrno = 0;
};

// Like ReadInto, from the file's offset nFrom on.
void ReadPartAt(int nFile, char* pBase, CReadPart& part)
{
    while (part.m_nRead < part.m_nRoom)
    {
        const ssize_t n = ::pread(nFile, pBase + part.m_nFrom + part.m_nRead, part.m_nRoom - part.m_nRead,
                                  static_cast<off_t>(part.m_nFrom + part.m_nRead));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            part.m_nErrno = errno;
            break;
        }
        if (n == 0)
            break;
        part.m_nRead += static_cast<std::size_t>(n);
    }
}

// The first nSize bytes of a regular file into p, in parts of at least
// kPartBytes read side by side (the first on this thread), in file order.
std::vector<CReadPart> ReadInParts(int nFile, char* p, std::size_t nSize)
{
    constexpr std::size_t kPartBytes = std::size_t(16) << 20;
    constexpr unsigned kMaxParts = 4;
    const unsigned nCores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t nParts = std::clamp<std::size_t>(nSize / kPartBytes, 1, std::min(kMaxParts, nCores));
    // Parts begin on large pages, so that no two threads fault one in.
    const std::size_t nAlign = kLargePage;
    const std::size_t nStep = (nSize / nParts + nAlign - 1) / nAlign * nAlign;
    std::vector<CReadPart> aParts;
    for (std::size_t nFrom = 0; nFrom < nSize; nFrom += nStep)
        aParts.push_back(CReadPart{nFrom, std::min(nStep, nSize - nFrom), 0, 0});
    std::vector<std::thread> aThreads;
    for (std::size_t i = 1; i < aParts.size(); ++i)
    {
        try
        {
            aThreads.emplace_back([nFile, p, &part = aParts[i]] { ReadPartAt(nFile, p, part); });
        }
        catch (const std::system_error&)
        {
            ReadPartAt(nFile, p, aParts[i]); // no thread to spare: read here
        }
    }
    ReadPartAt(nFile, p, aParts[0]);
    for (std::thread& thread : aThreads)
        thread.join();
    return aParts;
}

// Why a file of this type is not read as a map.
const char* NotRegular(mode_t nMode)
{
    if (S_ISDIR(nMode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(nMode))
        return "it is a FIFO, not a regular file";
    if (S_ISSOCK(nMode))
        return "it is a socket, not a regular file";
    if (S_ISCHR(nMode) || S_ISBLK(nMode))
        return "it is a device, not a regular file";
    return S_ISREG(nMode) ? nullptr : "it is not a regular file";
}
} // namespace

CTextBuffer::~CTextBuffer()
{
    if (m_pPages)
        std::free(m_pPages);
}

std::shared_ptr<const CTextBuffer> CTextBuffer::FromString(std::string str)
{
    std::shared_ptr<CTextBuffer> pBuffer(new CTextBuffer());
    pBuffer->m_strOwned = std::move(str);
    pBuffer->m_pData = pBuffer->m_strOwned.data();
    pBuffer->m_nSize = pBuffer->m_strOwned.size();
    return pBuffer;
}

int CTextBuffer::OpenForReading(const std::filesystem::path& path, std::string& strReason)
{
    // Without O_NONBLOCK a FIFO with no writer would hold the open forever.
    errno = 0;
    const int nFile = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (nFile < 0)
    {
        strReason = std::strerror(errno ? errno : EIO);
        return -1;
    }
    if (const char* pszNot = WhyNotReadable(nFile, false))
    {
        strReason = pszNot;
        ::close(nFile);
        return -1;
    }
    return nFile;
}

const char* CTextBuffer::WhyNotReadable(int nFile, bool bStream)
{
    struct stat st
    {
    };
    if (::fstat(nFile, &st) != 0)
        return std::strerror(errno);
    return bStream && S_ISFIFO(st.st_mode) ? nullptr : NotRegular(st.st_mode);
}

std::shared_ptr<const CTextBuffer> CTextBuffer::Load(const std::filesystem::path& path, std::string& strReason)
{
    const int nFile = OpenForReading(path, strReason);
    if (nFile < 0)
        return nullptr;
    std::shared_ptr<const CTextBuffer> pBuffer = Read(nFile, false, strReason);
    ::close(nFile);
    return pBuffer;
}

std::shared_ptr<const CTextBuffer> CTextBuffer::ReadToEnd(int nFile, std::string& strReason)
{
    return Read(nFile, true, strReason);
}

std::shared_ptr<const CTextBuffer> CTextBuffer::Read(int nFile, bool bStream, std::string& strReason)
{
    if (const char* pszNot = WhyNotReadable(nFile, bStream))
    {
        strReason = pszNot;
        return nullptr;
    }
    struct stat st
    {
    };
    ::fstat(nFile, &st);
    // A stream that never ends would otherwise take all memory first.
    const auto nLimit =
        static_cast<std::size_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::shared_ptr<CTextBuffer> pBuffer(new CTextBuffer());
    const auto nSize = static_cast<std::size_t>(st.st_size);
    try
    {
        // A file of the system may say it is empty and still give text.
        if (S_ISREG(st.st_mode) && nSize >= kLargeFile)
            pBuffer->ReadKnownSize(nFile, nSize);
        else if (!pBuffer->ReadUnknownSize(nFile, nLimit))
        {
            strReason = "the input is larger than this computer's memory";
            return nullptr;
        }
    }
    catch (const std::bad_alloc&)
    {
        strReason = std::strerror(ENOMEM);
        return nullptr;
    }
    return pBuffer;
}

void CTextBuffer::ReadKnownSize(int nFile, std::size_t nSize)
{
    void* p = std::aligned_alloc(kLargePage, PagesFor(nSize));
    if (!p)
        throw std::bad_alloc();
    // Refused, the room is backed by small pages as any other.
    ::madvise(p, PagesFor(nSize), MADV_HUGEPAGE);
    m_pPages = p;
    m_pData = static_cast<const char*>(p);
    // A fresh page costs its first toucher several microseconds, and
    // threads fault pages in side by side: a large file is read in parts
    // at once. The text ends where the first part came up short.
    const std::vector<CReadPart> aParts = ReadInParts(nFile, static_cast<char*>(p), nSize);
    m_nSize = 0;
    for (const CReadPart& part : aParts)
    {
        m_nSize = part.m_nFrom + part.m_nRead;
        if (part.m_nErrno != 0)
            m_strReadError = std::strerror(part.m_nErrno);
        if (part.m_nErrno != 0 || part.m_nRead < part.m_nRoom)
            break;
    }
}

bool CTextBuffer::ReadUnknownSize(int nFile, std::size_t nLimit)
{
    std::string& str = m_strOwned;
    str.resize(std::size_t(1) << 16);
    std::size_t nRead = 0;
    for (;;)
    {
        int nErrno = 0;
        nRead += ReadInto(nFile, str.data() + nRead, str.size() - nRead, nErrno);
        if (nErrno != 0)
        {
            m_strReadError = std::strerror(nErrno);
            break;
        }
        if (nRead < str.size())
            break;
        if (str.size() >= nLimit)
            return false;
        str.resize(str.size() * 2);
    }
    str.resize(nRead);
    m_pData = str.data();
    m_nSize = str.size();
    return true;
}
