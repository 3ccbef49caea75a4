// SPDX-License-Identifier: GPL-3.0-or-later
// Saves and runs under faults: the order that makes a save durable, a
// signal in the middle of a run, a file-size limit, a temporary folder
// that cannot grow, a dangling link as output and an output that cannot
// be written.

#include "CoreTestSupport.h"

#include "ScriptedDocHost.h"

#include "document/TavikDoc.h"
#include "model/InterruptCleanup.h"
#include "model/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavik_test;

namespace
{
// Puts faults into saves and program runs and checks that the old file survives and nothing is
// left over. Some tests install RecordStep as the observer of the save's steps: it logs each step
// with the target's contents at that moment and can make a chosen step fail. They share file-wide
// variables, so a test sets s_pathTarget, clears s_aSteps, installs the observer, saves and
// removes it again. Other tests run the real program under a size limit, with a full device as
// output or with a signal, and the last two damage the hull file behind the objects that use it.
struct CStep
{
    ESaveStep m_nStep;
    std::string m_strPath;
    std::string m_strTarget; // what the target held when the step began
};
// File-wide because the observer is a plain function and can't carry a test's own data. A test has
// to clear the log before each save it looks at.
std::vector<CStep> s_aSteps;
fs::path s_pathTarget;
// Takes effect only while s_nFailErrno isn't 0. Tests that change the error number set it back to
// 0 at their end.
ESaveStep s_nFailing = ESaveStep::SyncFolder;
int s_nFailErrno = 0;

// Called as a step begins. The value returned decides how the step goes: 0 lets it proceed, an
// errno value makes it fail with that error.
int RecordStep(ESaveStep nStep, const fs::path& path)
{
    s_aSteps.push_back({nStep, path.string(), ReadFileBytes(s_pathTarget)});
    return nStep == s_nFailing ? s_nFailErrno : 0;
}

bool Write(const fs::path& path, const std::string& strText, std::string& strError)
{
    CSafeFileWriter writer(path);
    std::ostream* pOut = writer.Open(strError);
    if (!pOut)
        return false;
    *pOut << strText;
    return writer.Commit(strError);
}
} // namespace

TEST(SaveFault, TheNewFileReachesTheDiskBeforeItReplacesTheOldAndTheFolderAfter)
{
    CTempDir dir;
    s_pathTarget = dir / "level.map";
    WriteFileBytes(s_pathTarget, "old");
    s_aSteps.clear();
    s_nFailErrno = 0;
    SetSaveStepObserver(RecordStep);
    std::string strError;
    EXPECT_TRUE(Write(s_pathTarget, "new", strError)) << strError;
    SetSaveStepObserver(nullptr);

    ASSERT_EQ(s_aSteps.size(), 3u);
    EXPECT_EQ(s_aSteps[0].m_nStep, ESaveStep::SyncFile);
    EXPECT_EQ(s_aSteps[1].m_nStep, ESaveStep::Rename);
    EXPECT_EQ(s_aSteps[2].m_nStep, ESaveStep::SyncFolder);
    // The new file: it is flushed under its hidden name, or, while it has
    // none, as its folder's; it replaces the target under that name.
    EXPECT_TRUE(s_aSteps[0].m_strPath == s_aSteps[1].m_strPath || s_aSteps[0].m_strPath == dir.Path().string())
        << s_aSteps[0].m_strPath;
    EXPECT_EQ(fs::path(s_aSteps[1].m_strPath).parent_path(), dir.Path());
    EXPECT_TRUE(fs::path(s_aSteps[1].m_strPath).filename().string().starts_with(".level.map.tavik-"));
    EXPECT_EQ(s_aSteps[2].m_strPath, dir.Path().string());
    EXPECT_EQ(s_aSteps[0].m_strTarget, "old");
    EXPECT_EQ(s_aSteps[1].m_strTarget, "old");
    EXPECT_EQ(s_aSteps[2].m_strTarget, "new");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"level.map"});
}

TEST(SaveFault, AFailedFlushToTheDiskKeepsTheOldFileAndLeavesNothingBehind)
{
    CTempDir dir;
    s_pathTarget = dir / "level.map";
    WriteFileBytes(s_pathTarget, "old");
    // Only the steps before the target is replaced are made to fail, because only then can the old
    // file still be kept.
    for (ESaveStep nStep : {ESaveStep::SyncFile, ESaveStep::Rename})
    {
        s_aSteps.clear();
        s_nFailing = nStep;
        s_nFailErrno = EIO;
        SetSaveStepObserver(RecordStep);
        std::string strError;
        EXPECT_FALSE(Write(s_pathTarget, "new", strError));
        SetSaveStepObserver(nullptr);
        EXPECT_EQ(strError, std::strerror(EIO));
        EXPECT_EQ(ReadFileBytes(s_pathTarget), "old");
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"level.map"});
        EXPECT_EQ(s_aSteps.back().m_nStep, nStep); // nothing after the failed step
    }
    s_nFailErrno = 0;
}

TEST(SaveFault, ALargeSaveSetsTheDiskToWorkAsItGoesAndAFailureThereKeepsTheOldFile)
{
    CTempDir dir;
    s_pathTarget = dir / "level.map";
    WriteFileBytes(s_pathTarget, "old");
    // Pieces below and above 64 KiB, from which a direct save writes them as they lie.
    std::string strLarge;
    // Every third line is 300000 characters long and the others 100, so large and small pieces
    // alternate until 20 MB are reached. The changing letters make misplaced pieces visible.
    for (int i = 0; strLarge.size() < (20u << 20); ++i)
        strLarge += std::string(i % 3 ? 100 : 300000, static_cast<char>('a' + i % 26)) + "\n";
    auto WriteInPieces = [&strLarge](std::string& strError) {
        CSafeFileWriter writer(s_pathTarget);
        std::ostream* pOut = writer.Open(strError);
        if (!pOut)
            return false;
        for (std::size_t nAt = 0; nAt < strLarge.size();)
        {
            // Each line with its line end is one piece. The text ends in a line end, so find
            // always succeeds.
            const std::size_t nEnd = strLarge.find('\n', nAt) + 1;
            pOut->write(strLarge.data() + nAt, static_cast<std::streamsize>(nEnd - nAt));
            nAt = nEnd;
        }
        return writer.Commit(strError);
    };

    s_aSteps.clear();
    s_nFailErrno = 0;
    SetSaveStepObserver(RecordStep);
    std::string strError;
    EXPECT_TRUE(WriteInPieces(strError)) << strError;
    SetSaveStepObserver(nullptr);
    EXPECT_TRUE(ReadFileBytes(s_pathTarget) == strLarge);
    // At least two WriteBack steps, then the SyncFile, Rename and SyncFolder that close the save.
    ASSERT_GE(s_aSteps.size(), 5u);
    EXPECT_EQ(s_aSteps[0].m_nStep, ESaveStep::WriteBack);
    EXPECT_EQ(s_aSteps[s_aSteps.size() - 3].m_nStep, ESaveStep::SyncFile);
    // Written as i + 3 < size, not i < size - 3, so that it can't wrap around. All steps before
    // the last three must be early flushes of the temporary file, with the target still untouched.
    for (std::size_t i = 0; i + 3 < s_aSteps.size(); ++i)
    {
        EXPECT_EQ(s_aSteps[i].m_nStep, ESaveStep::WriteBack);
        EXPECT_EQ(s_aSteps[i].m_strPath, s_aSteps[s_aSteps.size() - 3].m_strPath); // the temporary file
        EXPECT_EQ(s_aSteps[i].m_strTarget, "old");
    }

    // The disk refuses: the save fails with its reason, nothing is left.
    WriteFileBytes(s_pathTarget, "old");
    for (int nErrno : {EIO, ENOSPC})
    {
        s_aSteps.clear();
        s_nFailing = ESaveStep::WriteBack;
        s_nFailErrno = nErrno;
        SetSaveStepObserver(RecordStep);
        EXPECT_FALSE(WriteInPieces(strError));
        SetSaveStepObserver(nullptr);
        EXPECT_EQ(strError, std::strerror(nErrno));
        EXPECT_EQ(ReadFileBytes(s_pathTarget), "old");
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"level.map"});
        ASSERT_EQ(s_aSteps.size(), 1u); // neither written on nor flushed nor renamed
        EXPECT_EQ(s_aSteps[0].m_nStep, ESaveStep::WriteBack);
    }

    // A file system that cannot start early still saves, flushed at the end.
    s_aSteps.clear();
    // s_nFailing is still WriteBack from the loop above. EINVAL stands for a file system that
    // doesn't support the early flush, so the save goes on without it: one refused WriteBack, then
    // the three closing steps, which makes four.
    s_nFailErrno = EINVAL;
    SetSaveStepObserver(RecordStep);
    EXPECT_TRUE(WriteInPieces(strError)) << strError;
    SetSaveStepObserver(nullptr);
    EXPECT_TRUE(ReadFileBytes(s_pathTarget) == strLarge);
    ASSERT_EQ(s_aSteps.size(), 4u); // tried once only
    EXPECT_EQ(s_aSteps[1].m_nStep, ESaveStep::SyncFile);
    s_nFailErrno = 0;
    s_nFailing = ESaveStep::SyncFolder;
}

namespace
{
// Collides with what a test put at the temporary name for the first draws.
int s_nCollisions = 0;
// Gives 7 as often as s_nCollisions says and 8 after that. With 1, the first try meets the planted
// file and the second gets a free name; with 16, all tries meet it.
unsigned DrawNumber()
{
    return s_nCollisions-- > 0 ? 7u : 8u;
}
} // namespace

TEST(SaveFault, WhatStandsAtTheTemporaryNameIsNeitherFollowedNorOverwritten)
{
    enum EPlanted
    {
        File,
        Link,
        DanglingLink
    };
    struct CCase
    {
        const char* m_pszName;
        EPlanted m_nPlanted;
        int m_nCollisions; // every one of the 16 tries: the save fails
    };
    for (const CCase& c : {CCase{"file", File, 1}, CCase{"link", Link, 1}, CCase{"dangling link", DanglingLink, 1},
                           CCase{"file every time", File, 16}, CCase{"link every time", Link, 16}})
    {
        SCOPED_TRACE(c.m_pszName);
        CTempDir dir;
        const fs::path pathTarget = dir / "level.map";
        WriteFileBytes(pathTarget, "old");
        const fs::path pathPlanted = dir / ".level.map.tavik-7.tmp";
        WriteFileBytes(dir / "victim", "victim");
        if (c.m_nPlanted == File)
            WriteFileBytes(pathPlanted, "planted");
        else
            fs::create_symlink(c.m_nPlanted == Link ? "victim" : "made", pathPlanted);

        s_nCollisions = c.m_nCollisions;
        SetTempNumberSource(DrawNumber);
        std::string strError;
        const bool bSaved = Write(pathTarget, "new", strError);
        SetTempNumberSource(nullptr);

        if (c.m_nCollisions < 16)
        {
            EXPECT_TRUE(bSaved) << strError;
            EXPECT_EQ(ReadFileBytes(pathTarget), "new");
        }
        else
        {
            EXPECT_FALSE(bSaved);
            EXPECT_EQ(strError, std::strerror(EEXIST));
            EXPECT_EQ(ReadFileBytes(pathTarget), "old");
        }
        EXPECT_FALSE(fs::is_symlink(pathTarget));
        EXPECT_EQ(ReadFileBytes(dir / "victim"), "victim");
        if (c.m_nPlanted == File)
        {
            EXPECT_FALSE(fs::is_symlink(pathPlanted));
            EXPECT_EQ(ReadFileBytes(pathPlanted), "planted");
        }
        else
        {
            ASSERT_TRUE(fs::is_symlink(pathPlanted));
            EXPECT_EQ(fs::read_symlink(pathPlanted), c.m_nPlanted == Link ? "victim" : "made");
        }
        EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{".level.map.tavik-7.tmp", "level.map", "victim"}));
    }
}

TEST(SaveFault, ADanglingLinkAsOutputCreatesTheFileItNames)
{
    CTempDir dir;
    fs::create_directory(dir / "sub");
    fs::create_symlink("sub/made.ent", dir / "link.ent");
    WriteFileBytes(dir / "in.ent", "{\n\"classname\" \"light\"\n}\n");
    const CCliResult result = RunTavikEnt({"convert", (dir / "in.ent").string(), (dir / "link.ent").string()}, dir);
    EXPECT_EQ(result.m_nExit, 0) << result.m_strErr;
    EXPECT_TRUE(fs::is_symlink(dir / "link.ent"));
    EXPECT_NE(ReadFileBytes(dir / "sub" / "made.ent").find("\"classname\" \"light\""), std::string::npos);
    EXPECT_EQ(FilesIn(dir / "sub"), std::vector<std::string>{"made.ent"});
}

TEST(SaveFault, ADeviceAsOutputIsRefusedNotReplaced)
{
    std::string strError;
    EXPECT_FALSE(Write("/dev/full", "x", strError));
    EXPECT_EQ(strError, "it is not a regular file");
    struct stat st
    {
    };
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(SaveFault, ListAndInfoFailWhenTheirOutputCannotBeWritten)
{
    CTempDir dir;
    WriteFileBytes(dir / "in.ent", "{\n\"classname\" \"light\"\n}\n");
    const std::vector<std::vector<std::string>> aRuns = {
        {"list", (dir / "in.ent").string()},
        {"info", FixturePath("q1_cube.bsp").string()},
    };
    for (const auto& aArgs : aRuns)
    {
        SCOPED_TRACE(aArgs[0]);
        std::string strCommand = ShellQuote(TAVIK_ENT_EXE);
        for (const std::string& str : aArgs)
            strCommand += " " + ShellQuote(str);
        strCommand += " >/dev/full 2>" + ShellQuote((dir / "err").string());
        const int nStatus = std::system(strCommand.c_str());
        ASSERT_TRUE(WIFEXITED(nStatus));
        EXPECT_EQ(WEXITSTATUS(nStatus), 2);
        EXPECT_EQ(ReadFileBytes(dir / "err"),
                  "tavik-ent: cannot write standard output: " + std::string(std::strerror(ENOSPC)) + "\n");
    }
}

TEST(SaveFault, AFileSizeLimitFailsTheSaveInOneLineAndKeepsTheOldFile)
{
    CTempDir dir;
    std::string strBig;
    for (int i = 0; i < 2000; ++i)
        strBig += "{\n\"classname\" \"light\"\n\"origin\" \"" + std::to_string(i) + " 0 0\"\n}\n";
    WriteFileBytes(dir / "in.ent", strBig);
    WriteFileBytes(dir / "out.ent", "old");
    const std::string strCommand = "ulimit -f 8; " + ShellQuote(TAVIK_ENT_EXE) + " convert " +
                                   ShellQuote((dir / "in.ent").string()) + " " +
                                   ShellQuote((dir / "out.ent").string()) + " 2>" + ShellQuote((dir / "err").string());
    const int nStatus = std::system(strCommand.c_str());
    ASSERT_TRUE(WIFEXITED(nStatus)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(nStatus), 2);
    const std::string strErr = ReadFileBytes(dir / "err");
    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
    EXPECT_NE(strErr.find(std::strerror(EFBIG)), std::string::npos) << strErr;
    EXPECT_EQ(ReadFileBytes(dir / "out.ent"), "old");
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"err", "in.ent", "out.ent"}));
}

TEST(SaveFault, ASignalInTheMiddleOfASaveRemovesTheTemporaryFileAndFolder)
{
    CTempDir dir;
    const fs::path pathTmp = dir / "tmp";
    fs::create_directory(pathTmp);
    const fs::path pathTarget = dir / "level.map";
    WriteFileBytes(pathTarget, "old");
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP})
    {
        SCOPED_TRACE(nSignal);
        EXPECT_EXIT(
            {
                ::setenv("TMPDIR", pathTmp.c_str(), 1);
                InterruptCleanup().Install("tavik-test");
                CHullFile hull;
                CSafeFileWriter writer(pathTarget);
                std::string strError;
                std::ostream* pOut = writer.Open(strError);
                // The target, the private folder and the new file, unless it has no name yet.
                if (!pOut || !hull.HasFile() || FilesIn(dir.Path()).size() != (writer.IsUnnamed() ? 2u : 3u) ||
                    FilesIn(pathTmp).size() != 1)
                    std::exit(2);
                *pOut << "half" << std::flush;
                std::raise(nSignal);
                std::exit(3);
            },
            testing::KilledBySignal(nSignal), "^tavik-test: stopped by SIG[A-Z]+; no file was left half-written\n$");
        EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"level.map", "tmp"}));
        EXPECT_TRUE(FilesIn(pathTmp).empty());
        EXPECT_EQ(ReadFileBytes(pathTarget), "old");
    }
}

namespace
{
// Starts a program with TMPDIR set, stderr into a file and stdout into
// nOut (when not -1); its process id.
pid_t Start(const std::vector<std::string>& aArgs, const fs::path& pathTmp, const fs::path& pathErr, int nOut)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setenv("TMPDIR", pathTmp.c_str(), 1);
        // The editor's own settings and runtime files go elsewhere.
        const fs::path pathHome = pathTmp.parent_path() / "home";
        ::setenv("XDG_RUNTIME_DIR", pathHome.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", pathHome.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const int nErr = ::open(pathErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(nErr, STDERR_FILENO);
        if (nOut >= 0)
            ::dup2(nOut, STDOUT_FILENO);
        std::vector<char*> aArgv;
        for (const std::string& str : aArgs)
            aArgv.push_back(const_cast<char*>(str.c_str()));
        aArgv.push_back(nullptr);
        ::execv(aArgv[0], aArgv.data());
        ::_exit(127);
    }
    return pid;
}

// Whether the process catches SIGTERM, from the system's account of it.
bool CatchesTerm(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string strLine;
    while (std::getline(in, strLine))
    {
        if (strLine.starts_with("SigCgt:"))
            return (std::stoull(strLine.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    }
    return false;
}

// Waits (a minute at most) until the program has its handlers and, when
// nPipe is the reading end of its output, has filled that pipe and waits
// for it to be read.
bool WaitUntilWaiting(pid_t pid, int nPipe)
{
    for (int i = 0; i < 600; ++i)
    {
        int nQueued = 0;
        const bool bFull =
            nPipe < 0 || (::ioctl(nPipe, FIONREAD, &nQueued) == 0 && nQueued >= ::fcntl(nPipe, F_GETPIPE_SZ));
        if (CatchesTerm(pid) && bFull)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// bBlockedOnOutput: the program is kept waiting by its output going to a
// pipe nobody reads (a listing larger than the pipe); otherwise by
// whatever it does with the input it refuses (the editor shows why).
void ExpectStoppedAndClean(const std::vector<std::string>& aArgs, const std::string& strProgram, bool bBlockedOnOutput)
{
    CTempDir dir;
    const fs::path pathTmp = dir / "tmp";
    fs::create_directory(pathTmp);
    fs::create_directory(dir / "home");
    fs::permissions(dir / "home", fs::perms::owner_all, fs::perm_options::replace);
    std::vector<std::string> aRun = aArgs;
    int aPipe[2] = {-1, -1};
    if (bBlockedOnOutput)
    {
        std::string strEntities;
        for (int i = 0; i < 20000; ++i)
            strEntities += "{\n\"classname\" \"info_null\"\n\"targetname\" \"t" + std::to_string(i) + "\"\n}\n";
        WriteFileBytes(dir / "in.ent", strEntities);
        aRun.push_back((dir / "in.ent").string());
        ASSERT_EQ(::pipe2(aPipe, O_CLOEXEC), 0);
    }
    else
    {
        const fs::path pathFifo = dir / "in.map";
        ASSERT_EQ(::mkfifo(pathFifo.c_str(), 0600), 0);
        aRun.push_back(pathFifo.string());
    }
    const pid_t pid = Start(aRun, pathTmp, dir / "err", aPipe[1]);
    ASSERT_GT(pid, 0);
    if (aPipe[1] >= 0)
        ::close(aPipe[1]);
    const bool bWaiting = WaitUntilWaiting(pid, aPipe[0]);
    ::kill(pid, SIGTERM);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    if (aPipe[0] >= 0)
        ::close(aPipe[0]);
    ASSERT_TRUE(bWaiting);
    ASSERT_TRUE(WIFSIGNALED(nStatus));
    EXPECT_EQ(WTERMSIG(nStatus), SIGTERM);
    EXPECT_TRUE(FilesIn(pathTmp).empty());
    // The editor's toolkit may have said things before; the last line is ours.
    const std::vector<std::string> aLines = SplitLines(ReadFileBytes(dir / "err"));
    ASSERT_FALSE(aLines.empty());
    EXPECT_EQ(aLines.back(), strProgram + ": stopped by SIGTERM; no file was left half-written");
}
} // namespace

TEST(SaveFault, AKilledCommandLineRunLeavesNoPrivateFolderBehind)
{
    ExpectStoppedAndClean({TAVIK_ENT_EXE, "list"}, "tavik-ent", true);
}

#ifdef TAVIK_EXE
TEST(SaveFault, AKilledEditorLeavesNoPrivateFolderBehind)
{
    ExpectStoppedAndClean({TAVIK_EXE}, "tavik", false);
}
#endif

TEST(SaveFault, AHullFileThatCannotGrowIsGivenUpOnceAndTheWorldKeptInMemory)
{
    CHullFile hull;
    ASSERT_TRUE(hull.HasFile());
    const fs::path path = hull.GetPath();
    const std::string strFirst(5u << 20, 'a');
    const std::string strSecond(5u << 20, 'b');
    {
        // As a full temporary folder: every write to the file fails.
        CFileSizeLimit limit(4096);
        hull.Append(strFirst);
    }
    // A write that fails part way may already have put up to 4096 bytes into the file. It must be
    // emptied again and the whole text kept in memory.
    EXPECT_TRUE(hull.IsMemoryOnly());
    EXPECT_EQ(fs::file_size(path), 0u);

    // Room again: the file is not tried for the rest of this map.
    for (int i = 0; i < 3; ++i)
        hull.Append(strSecond);
    EXPECT_EQ(fs::file_size(path), 0u);
    // The text from before the failure and the three later pieces come back in order, though none
    // of them is in the file.
    EXPECT_TRUE(hull.ReadAll() == strFirst + strSecond + strSecond + strSecond);
    EXPECT_EQ(hull.TakeReadError(), "");

    // A new map tries the file again.
    hull.Truncate();
    // Truncate ends memory-only mode, so the next Append goes to the file again; the 5 MB piece
    // must be there in full right after the call.
    EXPECT_FALSE(hull.IsMemoryOnly());
    hull.Append(strFirst);
    EXPECT_EQ(fs::file_size(path), strFirst.size());
    EXPECT_TRUE(hull.ReadAll() == strFirst);
}

TEST(SaveFault, TheWorldSurvivesACleanerAndASaveRefusesAWorldCutShort)
{
    CScriptedDocHost host;
    CHullFile hull;
    CWriterOptions options;
    CTavikDoc doc(host, hull, options);
    CTempDir dir;
    // World brushes enough to reach the file rather than stay buffered, in
    // a commented-out world: their lines are copied without the marker, so
    // they go to the file instead of being pointed at in the map's bytes.
    std::string strMap = "//TK comment {\n//TK comment \"classname\" \"worldspawn\"\n";
    for (int i = 0; i < 100000; ++i)
        strMap += "//TK comment {\n//TK comment ( " + std::to_string(i) +
                  " 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 1\n//TK comment }\n";
    strMap += "//TK comment }\n";
    WriteFileBytes(dir / "in.map", strMap);
    ASSERT_TRUE(doc.OnOpenDocument((dir / "in.map").string()));
    ASSERT_GT(fs::file_size(hull.GetPath()), 0u);

    // Cut behind the program's back: a world nobody changed is written from
    // the file as it was read, whole.
    fs::resize_file(hull.GetPath(), 10);
    ASSERT_TRUE(doc.OnSaveDocument((dir / "unchanged.map").string()));
    EXPECT_TRUE(ReadFileBytes(dir / "unchanged.map") == ProgramHeader("\n") + strMap);
    // A changed one is written from the hull file: the save is refused, the
    // old file kept.
    ASSERT_EQ(doc.EditEntities({CEntityEdit{0, {{"message", "changed"}}}}, CEditSource{}),
              (std::vector<std::size_t>{0}));
    WriteFileBytes(dir / "keep.map", "old");
    EXPECT_FALSE(doc.OnSaveDocument((dir / "keep.map").string()));
    ASSERT_EQ(host.m_aMessages.size(), 1u);
    EXPECT_EQ(host.m_aMessages[0], "Unable to save " + (dir / "keep.map").string() +
                                       ": the world's brushes cannot be read back (the file was cut short)");
    EXPECT_EQ(ReadFileBytes(dir / "keep.map"), "old");

    // A cleaner of the temporary folder deletes the file: it stays open.
    ASSERT_TRUE(doc.OnOpenDocument((dir / "in.map").string()));
    fs::remove(hull.GetPath());
    ASSERT_TRUE(doc.OnSaveDocument((dir / "out.map").string()));
    EXPECT_NE(ReadFileBytes(dir / "out.map").find("( 99999 0 0 )"), std::string::npos);
}

TEST(SaveFault, ASaveKilledOutrightLeavesNoTemporaryFileWhereItHadNoNameYet)
{
    CTempDir dir;
    const fs::path pathTarget = dir / "level.map";
    WriteFileBytes(pathTarget, "old");
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        CSafeFileWriter writer(pathTarget);
        std::string strError;
        std::ostream* pOut = writer.Open(strError);
        if (!pOut)
            ::_exit(3);
        if (!writer.IsUnnamed())
            ::_exit(2);
        *pOut << std::string(3u << 20, 'x') << std::flush;
        // No handler runs for this one.
        std::raise(SIGKILL);
        ::_exit(4);
    }
    ASSERT_GT(pid, 0);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 2)
        GTEST_SKIP() << "this file system makes no unnamed files";
    ASSERT_TRUE(WIFSIGNALED(nStatus));
    EXPECT_EQ(WTERMSIG(nStatus), SIGKILL);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"level.map"});
    EXPECT_EQ(ReadFileBytes(pathTarget), "old");
}
