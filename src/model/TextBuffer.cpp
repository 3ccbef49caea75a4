// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TextBuffer.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <utility>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Where the pages of a mapping start and end: the mapping itself starts on
// a page, and its last page is wholly its own.
std::uintptr_t PageSize()
{
    static const auto s_nPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return s_nPage;
}

long long ModifiedTime(const struct stat& st)
{
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}
} // namespace

CTextBuffer::~CTextBuffer()
{
    if (m_bMapped)
        ::munmap(const_cast<char*>(m_pData), m_nSize);
    if (m_nFile >= 0)
        ::close(m_nFile);
}

std::shared_ptr<const CTextBuffer> CTextBuffer::FromString(std::string str)
{
    std::shared_ptr<CTextBuffer> pBuffer(new CTextBuffer());
    pBuffer->m_strOwned = std::move(str);
    pBuffer->m_pData = pBuffer->m_strOwned.data();
    pBuffer->m_nSize = pBuffer->m_strOwned.size();
    return pBuffer;
}

std::shared_ptr<const CTextBuffer> CTextBuffer::Load(const std::filesystem::path& path, std::string& strReason)
{
    errno = 0;
    const int nFile = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (nFile < 0)
    {
        strReason = std::strerror(errno ? errno : EIO);
        return nullptr;
    }
    struct stat st
    {
    };
    if (::fstat(nFile, &st) != 0 || S_ISDIR(st.st_mode))
    {
        strReason = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : errno);
        ::close(nFile);
        return nullptr;
    }
    std::shared_ptr<CTextBuffer> pBuffer(new CTextBuffer());
    const auto nSize = static_cast<std::size_t>(st.st_size);
    if (S_ISREG(st.st_mode) && nSize >= kMapThreshold)
    {
        void* p = ::mmap(nullptr, nSize, PROT_READ, MAP_PRIVATE, nFile, 0);
        if (p != MAP_FAILED)
        {
            ::madvise(p, nSize, MADV_SEQUENTIAL);
            pBuffer->m_pData = static_cast<const char*>(p);
            pBuffer->m_nSize = nSize;
            pBuffer->m_bMapped = true;
            pBuffer->m_nFile = nFile;
            pBuffer->m_nModified = ModifiedTime(st);
            return pBuffer;
        }
    }
    // Read in one piece when the size is known, in chunks when it is not
    // (a pipe, or a file of the system that says it is empty).
    std::string& str = pBuffer->m_strOwned;
    str.resize(S_ISREG(st.st_mode) && nSize > 0 ? nSize : std::size_t(1) << 16);
    std::size_t nRead = 0;
    for (;;)
    {
        if (nRead == str.size())
            str.resize(str.size() * 2);
        const ssize_t n = ::read(nFile, str.data() + nRead, str.size() - nRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            pBuffer->m_strReadError = std::strerror(errno);
            break;
        }
        if (n == 0)
            break;
        nRead += static_cast<std::size_t>(n);
    }
    ::close(nFile);
    str.resize(nRead);
    pBuffer->m_pData = str.data();
    pBuffer->m_nSize = str.size();
    return pBuffer;
}

bool CTextBuffer::IsIntact() const
{
    if (!m_bMapped)
        return true;
    struct stat st
    {
    };
    return ::fstat(m_nFile, &st) == 0 && static_cast<std::size_t>(st.st_size) == m_nSize &&
           ModifiedTime(st) == m_nModified;
}

bool CTextBuffer::Holds(const char* p) const
{
    // Compared as addresses: p may point anywhere.
    const auto n = reinterpret_cast<std::uintptr_t>(p);
    const auto nStart = reinterpret_cast<std::uintptr_t>(m_pData);
    return n >= nStart && n - nStart <= m_nSize;
}

std::pair<std::uintptr_t, std::uintptr_t> CTextBuffer::PagesOf(const char* pFrom, const char* pTo,
                                                               bool bPartLastPage) const
{
    // Clamped to the mapping: a range may reach past it, or lie elsewhere.
    const auto nStart = reinterpret_cast<std::uintptr_t>(m_pData);
    const std::uintptr_t nEnd = nStart + m_nSize;
    const std::uintptr_t nPage = PageSize();
    const std::uintptr_t nFrom = std::clamp(reinterpret_cast<std::uintptr_t>(pFrom), nStart, nEnd) & ~(nPage - 1);
    std::uintptr_t nTo = std::clamp(reinterpret_cast<std::uintptr_t>(pTo), nStart, nEnd);
    if (!bPartLastPage)
        nTo &= ~(nPage - 1);
    return {nFrom, std::max(nFrom, nTo)};
}

void CTextBuffer::GiveBack(const char* pFrom, const char* pTo) const
{
    if (!m_bMapped)
        return;
    // Only whole pages of the mapping, from the one holding the first byte
    // to the one before the page holding pTo.
    const auto [nFrom, nTo] = PagesOf(pFrom, pTo, false);
    if (nTo > nFrom)
        ::madvise(reinterpret_cast<void*>(nFrom), nTo - nFrom, MADV_DONTNEED);
}

void CTextBuffer::Populate(const char* pFrom, const char* pTo) const
{
    if (!m_bMapped)
        return;
    const auto [nFrom, nTo] = PagesOf(pFrom, pTo, true);
    if (nTo <= nFrom)
        return;
#ifdef MADV_POPULATE_READ
    if (::madvise(reinterpret_cast<void*>(nFrom), nTo - nFrom, MADV_POPULATE_READ) == 0)
        return;
#endif
    // A kernel before 5.14: each page is faulted in here, where the fault
    // also maps its neighbours.
    volatile char cSeen = 0;
    for (std::uintptr_t n = nFrom; n < nTo; n += PageSize())
        cSeen = static_cast<char>(cSeen + *reinterpret_cast<const char*>(n));
    (void)cSeen;
}
