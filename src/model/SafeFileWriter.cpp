#include "model/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::string Reason(int nErrno)
{
    return nErrno ? std::string(std::strerror(nErrno)) : std::string("unknown error");
}
} // namespace

// A stream buffer over a C file that remembers why the first failed write
// failed, so the user is told "File too large" or "No space left on
// device" rather than a guess.
class CSafeFileWriter::CFileBuf : public std::streambuf
{
public:
    explicit CFileBuf(std::FILE* pFile) : m_pFile(pFile), m_aBuffer(1 << 20)
    {
        setp(m_aBuffer.data(), m_aBuffer.data() + m_aBuffer.size());
    }
    ~CFileBuf() override
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    CFileBuf(const CFileBuf&) = delete;
    CFileBuf& operator=(const CFileBuf&) = delete;

    // Writes what is buffered and closes; false with the reason kept.
    bool Close()
    {
        const bool bFlushed = Drain();
        errno = 0;
        const bool bClosed = std::fclose(m_pFile) == 0;
        if (!bClosed && !m_nErrno)
            m_nErrno = errno ? errno : EIO;
        m_pFile = nullptr;
        return bFlushed && bClosed && !m_nErrno;
    }
    int GetErrno() const { return m_nErrno; }

protected:
    int_type overflow(int_type c) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        const std::size_t nBytes = static_cast<std::size_t>(pptr() - pbase());
        if (nBytes == 0)
            return !m_nErrno;
        if (m_nErrno)
            return false;
        errno = 0;
        const std::size_t nWritten = std::fwrite(pbase(), 1, nBytes, m_pFile);
        if (nWritten != nBytes || std::fflush(m_pFile) != 0)
        {
            m_nErrno = errno ? errno : EIO;
            return false;
        }
        setp(m_aBuffer.data(), m_aBuffer.data() + m_aBuffer.size());
        return true;
    }

    std::FILE* m_pFile;
    std::vector<char> m_aBuffer;
    int m_nErrno = 0;
};

CSafeFileWriter::CSafeFileWriter(fs::path pathTarget) : m_pathTarget(std::move(pathTarget)) {}

CSafeFileWriter::~CSafeFileWriter()
{
    m_pOut.reset();
    m_pBuf.reset();
    if (!m_bCommitted && !m_pathTemp.empty())
    {
        std::error_code ec;
        fs::remove(m_pathTemp, ec);
    }
}

std::ostream* CSafeFileWriter::Open(std::string& strError)
{
    std::error_code ec;
    // A link stays a link: the file it leads to is the one replaced.
    if (fs::is_symlink(m_pathTarget, ec))
    {
        const fs::path pathReal = fs::canonical(m_pathTarget, ec);
        if (!ec)
            m_pathTarget = pathReal;
    }
    if (fs::is_directory(m_pathTarget, ec))
    {
        strError = "it is a folder";
        return nullptr;
    }
    const fs::path pathDir = m_pathTarget.has_parent_path() ? m_pathTarget.parent_path() : fs::path(".");
    std::random_device rd;
    int nErrno = 0;
    for (int nTry = 0; nTry < 16 && m_pathTemp.empty(); ++nTry)
    {
        // The target's own name says whose file it is, cut so that the whole
        // name still fits the 255 bytes file systems allow.
        const std::string strSuffix = ".tavik-" + std::to_string(rd() % 1000000) + ".tmp";
        const std::string strName = m_pathTarget.filename().string().substr(0, 255 - 1 - strSuffix.size());
        const fs::path pathTry = pathDir / ("." + strName + strSuffix);
        errno = 0;
        if (std::FILE* pFile = std::fopen(pathTry.c_str(), "wbx"))
        {
            std::fclose(pFile);
            m_pathTemp = pathTry;
        }
        else
        {
            nErrno = errno;
            if (nErrno != EEXIST)
                break;
        }
    }
    if (m_pathTemp.empty())
    {
        strError = Reason(nErrno);
        return nullptr;
    }
    // A replaced file keeps the permissions the user gave it.
    const fs::file_status status = fs::status(m_pathTarget, ec);
    if (!ec && fs::exists(status))
        fs::permissions(m_pathTemp, status.permissions(), fs::perm_options::replace, ec);

    errno = 0;
    std::FILE* pFile = std::fopen(m_pathTemp.c_str(), "wb");
    if (!pFile)
    {
        strError = Reason(errno);
        return nullptr;
    }
    m_pBuf = std::make_unique<CFileBuf>(pFile);
    m_pOut = std::make_unique<std::ostream>(m_pBuf.get());
    return m_pOut.get();
}

bool CSafeFileWriter::Commit(std::string& strError)
{
    if (!m_pBuf)
    {
        strError = "the file was not opened";
        return false;
    }
    const bool bWritten = m_pBuf->Close() && static_cast<bool>(*m_pOut);
    const int nErrno = m_pBuf->GetErrno();
    m_pOut.reset();
    m_pBuf.reset();
    if (!bWritten)
    {
        strError = Reason(nErrno);
        return false;
    }
    std::error_code ec;
    fs::rename(m_pathTemp, m_pathTarget, ec);
    if (ec)
    {
        strError = ec.message();
        return false;
    }
    m_bCommitted = true;
    return true;
}
