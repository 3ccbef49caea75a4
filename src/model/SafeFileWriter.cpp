// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SafeFileWriter.h"

#include "model/InterruptCleanup.h"

#include <cerrno>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include <csignal>

#include <fcntl.h>
#include <pthread.h>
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

// A stream buffer straight over the file descriptor that remembers why the
// first failed write failed, so the user is told "File too large" or "No
// space left on device" rather than a guess. Once a save outgrows one
// buffer, full buffers go to a thread of their own that writes them while
// the next is filled: the text is formatted, and the pages of a mapped file
// copied, while the system copies the last megabyte into the file. Even the
// largest pieces are copied rather than written from the caller's memory,
// which the caller may give back as soon as the call returns.
class CSafeFileWriter::CFileBuf : public std::streambuf
{
public:
    CFileBuf(int nFd, fs::path pathFile, ELargePieces nLarge)
        : m_nFd(nFd), m_pathFile(std::move(pathFile)), m_nLarge(nLarge)
    {
        // Not value-initialised: only the pages a save fills are touched.
        m_aBuffers[0].reset(new char[kBufferSize]);
        SetPut(0);
    }
    ~CFileBuf() override
    {
        StopThread();
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    CFileBuf(const CFileBuf&) = delete;
    CFileBuf& operator=(const CFileBuf&) = delete;

    // Writes what is buffered, flushes it to the disk and closes; false
    // with the reason kept.
    bool Close()
    {
        bool bFlushed = Drain();
        StopThread();
        if (bFlushed)
        {
            const int nFd = m_nFd;
            if (const int nErrno = RunStep(ESaveStep::SyncFile, m_pathFile, [nFd] { return ::fsync(nFd); }))
            {
                Fail(nErrno);
                bFlushed = false;
            }
        }
        errno = 0;
        const bool bClosed = ::close(m_nFd) == 0;
        if (!bClosed)
            Fail(errno ? errno : EIO);
        m_nFd = -1;
        return bFlushed && bClosed && !GetErrno();
    }
    int GetErrno() const { return m_nErrno.load(std::memory_order_acquire); }

protected:
    int_type overflow(int_type c) override
    {
        if (!HandOff())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }
    std::streamsize xsputn(const char* pData, std::streamsize nCount) override
    {
        if (m_nLarge != ELargePieces::Direct || static_cast<std::size_t>(nCount) < kDirectSize)
            return std::streambuf::xsputn(pData, nCount);
        // What is buffered goes first, then the piece as it lies.
        if (!Drain() || !WriteOut(std::string_view(pData, static_cast<std::size_t>(nCount))))
            return 0;
        return nCount;
    }

private:
    static constexpr std::size_t kBufferSize = 1 << 20;
    // Pieces at least this large skip the buffers when asked to.
    static constexpr std::size_t kDirectSize = 1 << 16;
    // One filled while the others are written.
    static constexpr std::size_t kBuffers = 3;
    // How much is written before the disk is set to work on it, growing
    // from the first step to the last: the flush at the end then waits for
    // the last few megabytes only, and a file of two or three already gains.
    static constexpr std::size_t kFirstWriteBack = 1 << 20;
    static constexpr std::size_t kLastWriteBack = 8 << 20;

    std::string_view Buffered() const { return {pbase(), static_cast<std::size_t>(pptr() - pbase())}; }
    void SetPut(std::size_t nBuffer)
    {
        m_nFilling = nBuffer;
        char* pBuffer = m_aBuffers[nBuffer].get();
        setp(pBuffer, pBuffer + kBufferSize);
    }

    // Everything handed over is in the file (or failed).
    bool Drain()
    {
        if (!WaitIdle() || !WriteOut(Buffered()))
            return false;
        SetPut(m_nFilling);
        return true;
    }

    // The full buffer goes to the thread, and filling goes on in a free
    // one; without a thread it is written here.
    bool HandOff()
    {
        if (GetErrno())
            return false;
        if (!StartThread())
            return Drain();
        std::unique_lock lock(m_mutex);
        m_aQueue[(m_nQueueFront + m_nQueued) % kBuffers] = {m_nFilling, Buffered().size()};
        ++m_nQueued;
        m_bFree[m_nFilling] = false;
        m_cvWork.notify_one();
        m_cvDone.wait(lock, [this] { return GetErrno() || FreeBuffer() < kBuffers; });
        if (GetErrno())
            return false;
        const std::size_t nFree = FreeBuffer();
        lock.unlock();
        if (!m_aBuffers[nFree])
            m_aBuffers[nFree].reset(new char[kBufferSize]);
        SetPut(nFree);
        return true;
    }
    std::size_t FreeBuffer() const
    {
        for (std::size_t i = 0; i < kBuffers; ++i)
        {
            if (m_bFree[i] && i != m_nFilling)
                return i;
        }
        return kBuffers;
    }

    bool StartThread()
    {
        if (m_thread.joinable())
            return true;
        if (m_bNoThread)
            return false;
        m_bFree.fill(true);
        // The signals that end the program with a cleanup are left to the
        // threads that were there before.
        sigset_t setBlock;
        sigset_t setOld;
        sigemptyset(&setBlock);
        for (int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&setBlock, nSignal);
        pthread_sigmask(SIG_BLOCK, &setBlock, &setOld);
        try
        {
            m_thread = std::thread([this] { WriteQueued(); });
        }
        catch (const std::system_error&)
        {
            // No thread to be had: every buffer is written from here.
            m_bNoThread = true;
        }
        pthread_sigmask(SIG_SETMASK, &setOld, nullptr);
        return m_thread.joinable();
    }
    void StopThread()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_bStop = true;
        }
        m_cvWork.notify_one();
        m_thread.join();
    }
    // Waits until the thread has nothing left; false once anything failed.
    bool WaitIdle()
    {
        if (m_thread.joinable())
        {
            std::unique_lock lock(m_mutex);
            m_cvDone.wait(lock, [this] { return m_nQueued == 0 && !m_bBusy; });
        }
        return !GetErrno();
    }

    // The thread: writes the buffers in the order they came; after a
    // failure it only hands them back.
    void WriteQueued()
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            m_cvWork.wait(lock, [this] { return m_nQueued > 0 || m_bStop; });
            if (m_nQueued == 0)
                return;
            const CJob job = m_aQueue[m_nQueueFront];
            m_nQueueFront = (m_nQueueFront + 1) % kBuffers;
            --m_nQueued;
            m_bBusy = true;
            lock.unlock();
            WriteOut(std::string_view(m_aBuffers[job.m_nBuffer].get(), job.m_nSize));
            lock.lock();
            m_bBusy = false;
            m_bFree[job.m_nBuffer] = true;
            m_cvDone.notify_one();
        }
    }

    void Fail(int nErrno)
    {
        int nNone = 0;
        m_nErrno.compare_exchange_strong(nNone, nErrno, std::memory_order_acq_rel);
    }

    // Writes the text whole; false once anything failed. Runs on one
    // thread at a time: the writer's while it has work, this one otherwise.
    bool WriteOut(std::string_view str)
    {
        if (GetErrno())
            return false;
        while (!str.empty())
        {
            errno = 0;
            const ssize_t nWritten = ::write(m_nFd, str.data(), str.size());
            if (nWritten < 0 && errno == EINTR)
                continue;
            if (nWritten <= 0)
            {
                Fail(nWritten < 0 && errno ? errno : EIO);
                return false;
            }
            str.remove_prefix(static_cast<std::size_t>(nWritten));
            m_nWritten += static_cast<std::size_t>(nWritten);
        }
        return StartWriteBack();
    }

    bool StartWriteBack()
    {
        if (!m_bWriteBack || m_nWritten - m_nWrittenBack < m_nWriteBackStep)
            return true;
        m_nWriteBackStep = std::min(2 * m_nWriteBackStep, kLastWriteBack);
        const off_t nFrom = static_cast<off_t>(m_nWrittenBack);
        const off_t nLength = static_cast<off_t>(m_nWritten - m_nWrittenBack);
        const int nFd = m_nFd;
        const int nErrno = RunStep(ESaveStep::WriteBack, m_pathFile, [nFd, nFrom, nLength] {
            return ::sync_file_range(nFd, nFrom, nLength, SYNC_FILE_RANGE_WRITE);
        });
        m_nWrittenBack = m_nWritten;
        // A file system that cannot start it early still flushes it all at
        // the end; anything else is a failed write.
        if (nErrno == EINVAL || nErrno == ENOSYS || nErrno == ESPIPE || nErrno == EOPNOTSUPP)
        {
            m_bWriteBack = false;
            return true;
        }
        if (nErrno)
        {
            Fail(nErrno);
            return false;
        }
        return true;
    }

    struct CJob
    {
        std::size_t m_nBuffer;
        std::size_t m_nSize;
    };

    int m_nFd;
    fs::path m_pathFile;
    ELargePieces m_nLarge;
    std::array<std::unique_ptr<char[]>, kBuffers> m_aBuffers;
    std::size_t m_nFilling = 0;
    // Shared with the thread, under the mutex.
    std::mutex m_mutex;
    std::condition_variable m_cvWork; // something to write, or stop
    std::condition_variable m_cvDone; // a buffer came back
    std::array<CJob, kBuffers> m_aQueue{};
    std::size_t m_nQueueFront = 0;
    std::size_t m_nQueued = 0;
    std::array<bool, kBuffers> m_bFree{};
    bool m_bBusy = false;
    bool m_bStop = false;
    std::thread m_thread;
    bool m_bNoThread = false;
    // Of whichever thread writes.
    std::size_t m_nWritten = 0; // bytes in the file
    std::size_t m_nWrittenBack = 0; // of them, the ones the disk was set to work on
    std::size_t m_nWriteBackStep = kFirstWriteBack;
    bool m_bWriteBack = true;
    std::atomic<int> m_nErrno{0};
};

CSafeFileWriter::CSafeFileWriter(fs::path pathTarget) : m_pathTarget(std::move(pathTarget)) {}

CSafeFileWriter::~CSafeFileWriter()
{
    m_pOut.reset();
    m_pBuf.reset();
    if (m_nUnnamed >= 0)
        ::close(m_nUnnamed);
    if (!m_bCommitted && !m_pathTemp.empty())
    {
        std::error_code ec;
        fs::remove(m_pathTemp, ec);
    }
    InterruptCleanup().Remove(m_nCleanupSlot);
}

int CSafeFileWriter::NameTemporary(const std::function<int(const fs::path&)>& fnCreate)
{
    const fs::path pathDir = m_pathTarget.has_parent_path() ? m_pathTarget.parent_path() : fs::path(".");
    std::random_device rd;
    int nErrno = 0;
    for (int nTry = 0; nTry < 16; ++nTry)
    {
        // The target's own name says whose file it is, cut so that the whole
        // name still fits the 255 bytes file systems allow.
        const unsigned nNumber = (s_pfnNumber ? s_pfnNumber() : rd()) % 1000000;
        const std::string strSuffix = ".tavik-" + std::to_string(nNumber) + ".tmp";
        const std::string strName = m_pathTarget.filename().string().substr(0, 255 - 1 - strSuffix.size());
        const fs::path pathTry = pathDir / ("." + strName + strSuffix);
        errno = 0;
        if (fnCreate(pathTry) >= 0)
        {
            m_pathTemp = pathTry;
            m_nCleanupSlot = InterruptCleanup().AddFile(m_pathTemp.string());
            return 0;
        }
        nErrno = errno;
        if (nErrno != EEXIST)
            break;
    }
    return nErrno ? nErrno : EEXIST;
}

std::ostream* CSafeFileWriter::Open(std::string& strError, ELargePieces nLarge)
{
    std::error_code ec;
    m_pathTarget = FollowLinks(m_pathTarget);
    // A replaced file keeps the permissions the user gave it.
    const fs::file_status status = fs::status(m_pathTarget, ec);
    if (fs::is_directory(status))
    {
        strError = "it is a folder";
        return nullptr;
    }
    const bool bKeepPermissions = !ec && fs::exists(status);
    // A device or a pipe would be replaced by a plain file, not written to.
    if (bKeepPermissions && !fs::is_regular_file(status))
    {
        strError = "it is not a regular file";
        return nullptr;
    }
    const fs::path pathDir = m_pathTarget.has_parent_path() ? m_pathTarget.parent_path() : fs::path(".");
    // Unnamed until it is complete: a run killed meanwhile leaves nothing
    // behind. A second descriptor gives it its name at the commit, through
    // the system's view of this process's descriptors.
    int nFd =
        ::access("/proc/self/fd", X_OK) == 0 ? ::open(pathDir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (nFd >= 0 && (m_nUnnamed = ::fcntl(nFd, F_DUPFD_CLOEXEC, 0)) < 0)
    {
        ::close(nFd);
        nFd = -1;
    }
    // Where the file system cannot, a hidden name beside the target from
    // the start, created by this call alone: a file someone put there
    // first is never written into.
    int nErrno = 0;
    if (nFd < 0)
        nErrno = NameTemporary([&nFd](const fs::path& pathTry) {
            nFd = ::open(pathTry.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return nFd;
        });
    if (nFd < 0)
    {
        strError = Reason(nErrno);
        return nullptr;
    }
    if (bKeepPermissions)
        ::fchmod(nFd, static_cast<mode_t>(status.permissions() & fs::perms::mask));

    // An unnamed file's steps are told as the folder's.
    m_pBuf = std::make_unique<CFileBuf>(nFd, m_nUnnamed >= 0 ? pathDir : m_pathTemp, nLarge);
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
    if (m_nUnnamed >= 0)
    {
        // Linked under a hidden name only now, and renamed at once.
        const std::string strFd = "/proc/self/fd/" + std::to_string(m_nUnnamed);
        if (const int nLinkErrno = NameTemporary([&strFd](const fs::path& pathTry) {
                return ::linkat(AT_FDCWD, strFd.c_str(), AT_FDCWD, pathTry.c_str(), AT_SYMLINK_FOLLOW);
            }))
        {
            strError = Reason(nLinkErrno);
            return false;
        }
        ::close(std::exchange(m_nUnnamed, -1));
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
