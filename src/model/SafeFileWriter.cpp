#include "model/SafeFileWriter.h"

#include "model/InterruptCleanup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
SaveStepObserver s_pfnObserver = nullptr;
TempNumberSource s_pfnNumber = nullptr;

std::string Reason(int nErrno)
{
    return nErrno ? std::string(std::strerror(nErrno)) : std::string("unknown error");
}

// 0, or the errno of a failed step.
int RunStep(ESaveStep nStep, const fs::path& path, const std::function<int()>& fnStep)
{
    if (s_pfnObserver)
    {
        if (const int nErrno = s_pfnObserver(nStep, path))
            return nErrno;
    }
    errno = 0;
    return fnStep() == 0 ? 0 : (errno ? errno : EIO);
}

int SyncFolder(const fs::path& pathDir)
{
    const int nFd = ::open(pathDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nFd < 0)
        return -1;
    const int nResult = ::fsync(nFd);
    ::close(nFd);
    return nResult;
}

// Where a link leads, followed link by link: the file a dangling one names
// is created, as cp does.
fs::path FollowLinks(fs::path path)
{
    std::error_code ec;
    for (int nHop = 0; nHop < 40 && fs::is_symlink(path, ec); ++nHop)
    {
        const fs::path pathNext = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = pathNext.is_absolute() ? pathNext : path.parent_path() / pathNext;
    }
    return path.lexically_normal();
}
} // namespace

void SetSaveStepObserver(SaveStepObserver pfnObserver)
{
    s_pfnObserver = pfnObserver;
}

void SetTempNumberSource(TempNumberSource pfnSource)
{
    s_pfnNumber = pfnSource;
}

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

    // Writes what is buffered, flushes it to the disk and closes; false
    // with the reason kept.
    bool Close(const fs::path& path)
    {
        bool bFlushed = Drain();
        if (bFlushed)
        {
            const int nFd = fileno(m_pFile);
            if (const int nErrno = RunStep(ESaveStep::SyncFile, path, [nFd] { return ::fsync(nFd); }))
            {
                m_nErrno = nErrno;
                bFlushed = false;
            }
        }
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
    InterruptCleanup().Remove(m_nCleanupSlot);
}

std::ostream* CSafeFileWriter::Open(std::string& strError)
{
    std::error_code ec;
    m_pathTarget = FollowLinks(m_pathTarget);
    if (fs::is_directory(m_pathTarget, ec))
    {
        strError = "it is a folder";
        return nullptr;
    }
    // A replaced file keeps the permissions the user gave it.
    const fs::file_status status = fs::status(m_pathTarget, ec);
    const bool bKeepPermissions = !ec && fs::exists(status);
    // A device or a pipe would be replaced by a plain file, not written to.
    if (bKeepPermissions && !fs::is_regular_file(status))
    {
        strError = "it is not a regular file";
        return nullptr;
    }
    const fs::path pathDir = m_pathTarget.has_parent_path() ? m_pathTarget.parent_path() : fs::path(".");
    std::random_device rd;
    int nErrno = 0;
    int nFd = -1;
    for (int nTry = 0; nTry < 16 && nFd < 0; ++nTry)
    {
        // The target's own name says whose file it is, cut so that the whole
        // name still fits the 255 bytes file systems allow.
        const unsigned nNumber = (s_pfnNumber ? s_pfnNumber() : rd()) % 1000000;
        const std::string strSuffix = ".tavik-" + std::to_string(nNumber) + ".tmp";
        const std::string strName = m_pathTarget.filename().string().substr(0, 255 - 1 - strSuffix.size());
        const fs::path pathTry = pathDir / ("." + strName + strSuffix);
        // Created once, by this call alone: a file someone put there first
        // is never written into.
        errno = 0;
        nFd = ::open(pathTry.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (nFd >= 0)
        {
            m_pathTemp = pathTry;
            m_nCleanupSlot = InterruptCleanup().AddFile(m_pathTemp.string());
        }
        else
        {
            nErrno = errno;
            if (nErrno != EEXIST)
                break;
        }
    }
    if (nFd < 0)
    {
        strError = Reason(nErrno);
        return nullptr;
    }
    if (bKeepPermissions)
        ::fchmod(nFd, static_cast<mode_t>(status.permissions() & fs::perms::mask));

    errno = 0;
    std::FILE* pFile = ::fdopen(nFd, "wb");
    if (!pFile)
    {
        strError = Reason(errno);
        ::close(nFd);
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
    const bool bWritten = m_pBuf->Close(m_pathTemp) && static_cast<bool>(*m_pOut);
    const int nErrno = m_pBuf->GetErrno();
    m_pOut.reset();
    m_pBuf.reset();
    if (!bWritten)
    {
        strError = Reason(nErrno);
        return false;
    }
    if (const int nRenameErrno = RunStep(ESaveStep::Rename, m_pathTemp,
                                         [this] { return std::rename(m_pathTemp.c_str(), m_pathTarget.c_str()); }))
    {
        strError = Reason(nRenameErrno);
        return false;
    }
    m_bCommitted = true;
    InterruptCleanup().Remove(m_nCleanupSlot);
    m_nCleanupSlot = CInterruptCleanup::kNoSlot;
    // The file is in place; a folder that cannot be flushed (some network
    // file systems refuse) is not worth failing the save for.
    const fs::path pathDir = m_pathTarget.has_parent_path() ? m_pathTarget.parent_path() : fs::path(".");
    RunStep(ESaveStep::SyncFolder, pathDir, [&pathDir] { return SyncFolder(pathDir); });
    return true;
}
