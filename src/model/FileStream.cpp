// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FileStream.h"

#include "model/TextBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// Feeds an istream straight from a file descriptor, with no buffer beyond a single byte. Bulk
// reads reach xsgetn, which has ReadFile fill the caller's memory; peeks and single characters
// reach underflow, which fetches one byte through xsgetn. Both paths therefore share the same end
// flag, error text and blank check. The object is buffer and stream in one, and m_stream is given
// the buffer to read from.
CFileStream::CFileStream(int nFile, bool bOwned) : m_nFile(nFile), m_bOwned(bOwned), m_stream(this) {}

CFileStream::~CFileStream()
{
    // A descriptor from OfDescriptor still belongs to the caller.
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

std::unique_ptr<CFileStream> CFileStream::OfRange(int nFile, std::size_t nOffset, std::size_t nLength)
{
    // Nothing is read on construction, so the range can be set afterwards. From here on the stream
    // owns nFile.
    std::unique_ptr<CFileStream> pStream(new CFileStream(nFile, true));
    pStream->m_bRange = true;
    pStream->m_nAt = nOffset;
    pStream->m_nLeft = nLength;
    return pStream;
}

std::size_t CFileStream::ReadFile(char* p, std::size_t nCount, bool& bEnded, std::string& strError)
{
    std::size_t nRead = 0;
    while (nRead < nCount)
    {
        std::size_t nWant = nCount - nRead;
        // For a range of 50 bytes asked for 80, the first round wants 50; once they are read
        // m_nLeft is 0, and the next round ends the stream with 50 returned.
        if (m_bRange && (nWant = std::min(nWant, m_nLeft)) == 0)
        {
            bEnded = true;
            break;
        }
        const ssize_t n = m_bRange ? ::pread(m_nFile, p + nRead, nWant, static_cast<off_t>(m_nAt))
                                   : ::read(m_nFile, p + nRead, nWant);
        // A signal interrupted the call before any byte arrived; this is neither an end nor an
        // error.
        if (n < 0 && errno == EINTR)
            continue;
        // For a plain file 0 bytes is the normal end. In a range it comes while m_nLeft still
        // promises bytes, so it is an error. Bytes read before a failure are still returned.
        if (n < 0)
            strError = std::strerror(errno);
        else if (n == 0 && m_bRange)
            strError = "the file was cut short while it was read";
        if (n <= 0)
        {
            bEnded = true;
            break;
        }
        nRead += static_cast<std::size_t>(n);
        if (m_bRange)
        {
            m_nAt += static_cast<std::size_t>(n);
            m_nLeft -= static_cast<std::size_t>(n);
        }
    }
    return nRead;
}

std::streamsize CFileStream::xsgetn(char* p, std::streamsize nCount)
{
    std::streamsize nRead = 0;
    // A byte underflow handed out but nobody took comes first.
    if (gptr() && gptr() < egptr() && nCount > 0)
    {
        *p = *gptr();
        // Emptying the get area keeps the byte from being handed out twice. It is not passed to
        // Note again, which saw it when underflow fetched it.
        setg(nullptr, nullptr, nullptr);
        nRead = 1;
    }
    // Once ended, the descriptor is not read again, even if it could give more later.
    if (nRead < nCount && !m_bEnded)
    {
        const std::size_t n = ReadFile(p + nRead, static_cast<std::size_t>(nCount - nRead), m_bEnded, m_strReadError);
        Note(p + nRead, n);
        nRead += static_cast<std::streamsize>(n);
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
    // strchr also finds the terminating zero of its string, so a zero byte would pass for a blank
    // without the second test. One other byte settles the answer for good.
    for (std::size_t i = 0; i < nCount && m_bBlank; ++i)
        m_bBlank = std::strchr(" \t\r\n\f\v", p[i]) != nullptr && p[i] != '\0';
}
