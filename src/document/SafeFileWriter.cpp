/*
 * Writes into a hidden temporary file beside the target and renames it over the target in Commit,
 * so the old file stays as it was until the new one is complete. Open comes first and gives the
 * stream to write to, then Commit. A writer destroyed without a successful Commit removes its
 * temporary file.
 */
#include "document/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
std::string Reason(int nErrno)
{
    return nErrno ? std::string(std::strerror(nErrno)) : std::string("unknown error");
}
} // namespace

CSafeFileWriter::CSafeFileWriter(fs::path pathTarget) : m_pathTarget(std::move(pathTarget)) {}

CSafeFileWriter::~CSafeFileWriter()
{
    if (m_out.is_open())
        m_out.close();
    if (!m_bCommitted && !m_pathTemp.empty())
    {
        std::error_code ec;
        fs::remove(m_pathTemp, ec);
    }
}

std::ostream* CSafeFileWriter::Open(std::string& strError)
{
    std::error_code ec;
    if (fs::is_directory(m_pathTarget, ec))
    {
        strError = "it is a folder";
        return nullptr;
    }
    // The same folder keeps the rename within one file system, where it can replace the target in
    // one step.
    const fs::path pathDir = m_pathTarget.has_parent_path() ? m_pathTarget.parent_path() : fs::path(".");
    std::random_device rd;
    int nErrno = 0;
    for (int nTry = 0; nTry < 16 && m_pathTemp.empty(); ++nTry)
    {
        const fs::path pathTry =
            pathDir / ("." + m_pathTarget.filename().string() + ".tavik-" + std::to_string(rd() % 1000000) + ".tmp");
        errno = 0;
        // The x mode fails on an existing file, so no other file is overwritten. Only that failure
        // is worth another name; the rest would most likely repeat.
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
    m_out.open(m_pathTemp, std::ios::binary | std::ios::trunc);
    if (!m_out)
    {
        strError = Reason(errno);
        return nullptr;
    }
    return &m_out;
}

bool CSafeFileWriter::Commit(std::string& strError)
{
    if (!m_out.is_open())
    {
        strError = "the file was not opened";
        return false;
    }
    errno = 0;
    m_out.flush();
    const bool bWritten = static_cast<bool>(m_out);
    // Saved before close, which may change errno.
    int nErrno = errno;
    m_out.close();
    // Closing can fail as well, and then the target must not be replaced.
    if (!bWritten || !m_out)
    {
        if (!nErrno)
            nErrno = errno;
        strError = Reason(nErrno);
        return false;
    }
    std::error_code ec;
    // If this fails, m_bCommitted stays false and the destructor removes the temporary file.
    fs::rename(m_pathTemp, m_pathTarget, ec);
    if (ec)
    {
        strError = ec.message();
        return false;
    }
    m_bCommitted = true;
    return true;
}
