// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FileStream.h"

#include "model/TextBuffer.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

CFileStream::CFileStream(int nFile, bool bOwned) : m_nFile(nFile), m_bOwned(bOwned), m_stream(this) {}

CFileStream::~CFileStream()
{
    if (m_bOwned)
        ::close(m_nFile);
}

std::unique_ptr<CFileStream> CFileStream::Open(const std::filesystem::path& path, std::string& strReason)
{
    const int nFile = CTextBuffer::OpenForReading(path, strReason);
    if (nFile < 0)
        return nullptr;
    return std::unique_ptr<CFileStream>(new CFileStream(nFile, true));
}

std::unique_ptr<CFileStream> CFileStream::OfDescriptor(int nFile, std::string& strReason)
{
    if (const char* pszNot = CTextBuffer::WhyNotReadable(nFile, true))
    {
        strReason = pszNot;
        return nullptr;
    }
    return std::unique_ptr<CFileStream>(new CFileStream(nFile, false));
}

std::streamsize CFileStream::xsgetn(char* p, std::streamsize nCount)
{
    std::streamsize nRead = 0;
    // A byte underflow handed out but nobody took comes first.
    if (gptr() && gptr() < egptr() && nCount > 0)
    {
        *p = *gptr();
        setg(nullptr, nullptr, nullptr);
        nRead = 1;
    }
    while (nRead < nCount && !m_bEnded)
    {
        const ssize_t n = ::read(m_nFile, p + nRead, static_cast<std::size_t>(nCount - nRead));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            m_strReadError = std::strerror(errno);
        if (n <= 0)
        {
            m_bEnded = true;
            break;
        }
        Note(p + nRead, static_cast<std::size_t>(n));
        nRead += n;
    }
    return nRead;
}

CFileStream::int_type CFileStream::underflow()
{
    if (gptr() && gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (xsgetn(&m_cOne, 1) != 1)
        return traits_type::eof();
    setg(&m_cOne, &m_cOne, &m_cOne + 1);
    return traits_type::to_int_type(m_cOne);
}

void CFileStream::Note(const char* p, std::size_t nCount)
{
    if (!m_bBlank)
        return;
    for (std::size_t i = 0; i < nCount && m_bBlank; ++i)
        m_bBlank = std::strchr(" \t\r\n\f\v", p[i]) != nullptr && p[i] != '\0';
}
