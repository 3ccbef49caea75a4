// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FileStream.h"

#include "model/TextBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

CFileStream::CFileStream(int nFile, bool bOwned, std::size_t nAhead)
    : m_nFile(nFile), m_bOwned(bOwned), m_nAhead(nAhead), m_stream(this)
{
}

CFileStream::~CFileStream()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_bOwned)
        ::close(m_nFile);
}

std::unique_ptr<CFileStream> CFileStream::Open(const std::filesystem::path& path, std::string& strReason,
                                               std::size_t nAhead)
{
    const int nFile = CTextBuffer::OpenForReading(path, strReason);
    if (nFile < 0)
        return nullptr;
    return std::unique_ptr<CFileStream>(new CFileStream(nFile, true, nAhead));
}

std::unique_ptr<CFileStream> CFileStream::OfDescriptor(int nFile, std::string& strReason)
{
    if (const char* pszNot = CTextBuffer::WhyNotReadable(nFile, true))
    {
        strReason = pszNot;
        return nullptr;
    }
    return std::unique_ptr<CFileStream>(new CFileStream(nFile, false, 0));
}

std::unique_ptr<CFileStream> CFileStream::OfRange(int nFile, std::size_t nOffset, std::size_t nLength)
{
    std::unique_ptr<CFileStream> pStream(new CFileStream(nFile, true, kAheadPiece));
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
        if (m_bRange && (nWant = std::min(nWant, m_nLeft)) == 0)
        {
            bEnded = true;
            break;
        }
        const ssize_t n = m_bRange ? ::pread(m_nFile, p + nRead, nWant, static_cast<off_t>(m_nAt))
                                   : ::read(m_nFile, p + nRead, nWant);
        if (n < 0 && errno == EINTR)
            continue;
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
        setg(nullptr, nullptr, nullptr);
        nRead = 1;
    }
    if (!m_thread.joinable() && nRead < nCount && !m_bEnded)
    {
        std::size_t nWant = static_cast<std::size_t>(nCount - nRead);
        if (m_nAhead > 0)
            nWant = std::min(nWant, m_nAhead - m_nTaken);
        const std::size_t n = ReadFile(p + nRead, nWant, m_bEnded, m_strReadError);
        Note(p + nRead, n);
        nRead += static_cast<std::streamsize>(n);
        m_nTaken += n;
        if (!m_bEnded && m_nAhead > 0 && m_nTaken >= m_nAhead)
        {
            try
            {
                m_thread = std::thread([this] { ReadAhead(); });
            }
            catch (...)
            {
                m_nAhead = 0; // read on without
                return nRead + xsgetn(p + nRead, nCount - nRead);
            }
        }
    }
    if (m_thread.joinable())
        nRead += TakeAhead(p + nRead, nCount - nRead);
    return nRead;
}

std::streamsize CFileStream::TakeAhead(char* p, std::streamsize nCount)
{
    std::streamsize nRead = 0;
    while (nRead < nCount && !m_bEnded)
    {
        CAhead& ahead = m_aAhead[m_nCurrent];
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&ahead] { return ahead.m_bFull; });
        }
        const std::size_t n = std::min(ahead.m_nSize - m_nFrom, static_cast<std::size_t>(nCount - nRead));
        std::memcpy(p + nRead, ahead.m_strBytes.data() + m_nFrom, n);
        Note(p + nRead, n);
        nRead += static_cast<std::streamsize>(n);
        m_nFrom += n;
        if (m_nFrom < ahead.m_nSize)
            continue;
        if (ahead.m_bLast)
        {
            m_bEnded = true;
            m_strReadError = ahead.m_strError;
            break;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ahead.m_bFull = false;
        }
        m_changed.notify_all();
        m_nCurrent ^= 1;
        m_nFrom = 0;
    }
    return nRead;
}

void CFileStream::ReadAhead()
{
    for (std::size_t i = 0;; i ^= 1)
    {
        CAhead& ahead = m_aAhead[i];
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this, &ahead] { return m_bStop || !ahead.m_bFull; });
            if (m_bStop)
                return;
        }
        bool bEnded = false;
        try
        {
            if (ahead.m_strBytes.size() < m_nAhead)
                ahead.m_strBytes.resize(m_nAhead);
            ahead.m_nSize = ReadFile(ahead.m_strBytes.data(), m_nAhead, bEnded, ahead.m_strError);
        }
        catch (const std::bad_alloc&)
        {
            ahead.m_nSize = 0;
            ahead.m_strError = std::strerror(ENOMEM);
            bEnded = true;
        }
        ahead.m_bLast = bEnded;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ahead.m_bFull = true;
        }
        m_changed.notify_all();
        if (bEnded)
            return;
    }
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
