// SPDX-License-Identifier: GPL-3.0-or-later
// A file read on a thread of its own before the document opens it: the
// document that takes the read is the document that would have read the
// file itself, messages, history and saves included; and a large file read
// in parts side by side gives the file's bytes, or a part of them that was
// there, whatever another program does to it meanwhile.

#include "CoreTestSupport.h"
#include "DocTestSupport.h"

#include "catalogue/MapType.h"
#include "document/TextRead.h"
#include "model/TextBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace tavik_test;

namespace
{
// World brushes for the hull file, short names and a hidden netname for
// the writer options, a comment and a brush entity.
const std::string kMap = "// made by hand\n"
                         "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) w 0 0 0 1 1\n}\n}\n"
                         "{\n\"classname\" \"info_tfgoal\"\n\"g_a\" \"4\"\n\"netname\" \"gate\"\n}\n"
                         "{\n\"classname\" \"func_door\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) d 0 0 0 1 1\n}\n}\n";

// What a document shows and keeps after an open.
struct COpened
{
    bool m_bOk = false;
    std::vector<std::string> m_aMessages;
    std::string m_strDump;
    std::string m_strHull;
    bool m_bAbbreviations = false;
    bool m_bComments = false;
    std::size_t m_nRecent = 0;
    bool m_bCanUndo = false;
    std::string m_strSaved; // saved under another name, empty when it could not be

    bool operator==(const COpened&) const = default;
};

// How many bytes of strRead are neither strFile's at the same place nor c;
// all of them when strRead is longer.
std::size_t Foreign(std::string_view strRead, std::string_view strFile, char c)
{
    if (strRead.size() > strFile.size())
        return strRead.size();
    std::size_t nForeign = 0;
    for (std::size_t n = 0; n < strRead.size(); ++n)
        nForeign += strRead[n] != strFile[n] && strRead[n] != c ? 1 : 0;
    return nForeign;
}

COpened Open(CDocFixture& f, const std::string& strPath, std::unique_ptr<CTextRead> pRead)
{
    f.doc.PrepareOpen(std::move(pRead));
    COpened opened;
    opened.m_bOk = f.doc.OnOpenDocument(strPath);
    // Paths differ from one folder to the other.
    for (std::string strMessage : f.host.m_aMessages)
    {
        for (std::size_t n; (n = strMessage.find(f.dir.Path().string())) != std::string::npos;)
            strMessage.replace(n, f.dir.Path().string().size(), "DIR");
        opened.m_aMessages.push_back(strMessage);
    }
    opened.m_strDump = Dump(f.doc);
    opened.m_strHull = f.hull.ReadAll();
    opened.m_bAbbreviations = f.options.m_bUseAbbreviations;
    opened.m_bComments = f.options.m_bUseComments;
    opened.m_nRecent = f.host.m_aRecent.size();
    opened.m_bCanUndo = f.doc.CanUndo();
    const fs::path pathOut = f.dir / ("saved" + fs::path(strPath).extension().string());
    if (opened.m_bOk && f.doc.OnSaveDocument(pathOut.string()))
        opened.m_strSaved = ReadFileBytes(pathOut);
    return opened;
}

// The same file opened by a document reading it itself and by one taking
// a read started beforehand.
void ExpectSameOpen(const std::function<std::string(CDocFixture&)>& fnPut)
{
    CDocFixture own;
    const COpened expected = Open(own, fnPut(own), nullptr);
    CDocFixture taken;
    const std::string strPath = fnPut(taken);
    EXPECT_EQ(Open(taken, strPath, std::make_unique<CTextRead>(strPath)), expected);
}
} // namespace

TEST(TextRead, TheDocumentTakingAReadIsTheDocumentThatReadTheFile)
{
    struct
    {
        const char* m_pszName;
        std::function<std::string(CDocFixture&)> m_fnPut;
    } const aCases[] = {
        {"a map with world brushes and short names", [](CDocFixture& f) { return f.Put("hand.map", kMap); }},
        {"an entity file", [](CDocFixture& f) { return f.Put("hand.ent", "{\n\"classname\" \"light\"\n}\n"); }},
        {"a real map", [](CDocFixture& f) { return f.Copy("base1-test.map", "base1.map"); }},
        {"a missing file", [](CDocFixture& f) { return (f.dir / "gone.map").string(); }},
        {"a folder",
         [](CDocFixture& f) {
             fs::create_directory(f.dir / "folder.map");
             return (f.dir / "folder.map").string();
         }},
        {"a file that is no map", [](CDocFixture& f) { return f.Put("binary.map", std::string(64, '\0')); }},
        {"a file whose reading fails",
         [](CDocFixture& f) {
             const fs::path path = f.dir / "memory.map";
             EXPECT_EQ(::symlink("/proc/self/mem", path.c_str()), 0);
             return path.string();
         }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        ExpectSameOpen(c.m_fnPut);
    }
}

TEST(TextRead, AFailedReadIsReportedWithTheMessageOfTheDocumentsOwnRead)
{
    CDocFixture f;
    const fs::path path = f.dir / "memory.map";
    ASSERT_EQ(::symlink("/proc/self/mem", path.c_str()), 0);
    f.doc.PrepareOpen(std::make_unique<CTextRead>(path.string()));
    EXPECT_FALSE(f.doc.OnOpenDocument(path.string()));
    EXPECT_EQ(f.host.m_aMessages, std::vector<std::string>{"Unable to read " + path.string() + ": Input/output error"});
    EXPECT_TRUE(f.host.m_aRecent.empty());
    EXPECT_FALSE(f.doc.CanUndo());
}

TEST(TextRead, AFileWrittenAfterItWasReadShowsAsReadAndSavingOverItAsks)
{
    CDocFixture f;
    const std::string strPath = f.Put("hand.map", kMap);
    auto pRead = std::make_unique<CTextRead>(strPath);
    pRead->Wait();
    // Past the stamp's resolution, so the change is seen as one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string strTheirs = "{\n\"classname\" \"worldspawn\"\n\"message\" \"theirs\"\n}\n";
    WriteFileBytes(strPath, strTheirs);
    f.doc.PrepareOpen(std::move(pRead));
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"worldspawn", "info_tfgoal", "func_door"}));
    ASSERT_TRUE(f.doc.GetChangeOnDisk());
    f.host.m_aYesNo = {false};
    EXPECT_FALSE(SaveAsking(f.doc, f.host, strPath));
    EXPECT_EQ(f.host.m_aQuestions.size(), 1u);
    EXPECT_EQ(ReadFileBytes(strPath), strTheirs);
}

TEST(TextRead, AReadOfAnotherFileIsDroppedAndTheFileOpenedIsRead)
{
    CDocFixture f;
    const std::string strOther = f.Put("other.map", "{\n\"classname\" \"worldspawn\"\n\"message\" \"other\"\n}\n");
    const std::string strMap = f.Put("hand.map", kMap);
    f.doc.PrepareOpen(std::make_unique<CTextRead>(strOther));
    ASSERT_TRUE(f.doc.OnOpenDocument(strMap));
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"worldspawn", "info_tfgoal", "func_door"}));
    // Taken once: opening the other file later reads it as it is then.
    WriteFileBytes(strOther, "{\n\"classname\" \"light\"\n}\n");
    ASSERT_TRUE(f.doc.OnOpenDocument(strOther));
    EXPECT_EQ(f.Classnames(), std::vector<std::string>{"light"});
}

TEST(TextRead, EntitiesTakeTheMapTypeInForceWhenTheDocumentTakesThem)
{
    struct CRestore
    {
        EMapType m_nType = GetMapType();
        ~CRestore() { SetMapType(m_nType); }
    } restore;
    SetMapType(MAPTYPE_QUAKE);
    CDocFixture f;
    const std::string strPath = f.Put("hand.map", kMap);
    auto pRead = std::make_unique<CTextRead>(strPath);
    pRead->Wait();
    // The settings are read after the reading began.
    SetMapType(MAPTYPE_TEAMFORTRESS);
    f.doc.PrepareOpen(std::move(pRead));
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    CDocFixture own;
    ASSERT_TRUE(own.doc.OnOpenDocument(own.Put("hand.map", kMap)));
    EXPECT_EQ(Dump(f.doc), Dump(own.doc));
    EXPECT_EQ(f.doc.GetEntityList().GetAt(1).m_nGameCode, GAME_TEAMFORTRESS);
}

TEST(TextRead, AFileChangedWhileItIsReadInPartsGivesBytesThatWereThere)
{
    // Large enough for several parts read side by side.
    CTempDir dir;
    const fs::path path = dir / "large.map";
    std::string strFile;
    for (int i = 0; strFile.size() < (std::size_t(33) << 20); ++i)
        strFile += "{\n\"classname\" \"light\"\n\"targetname\" \"t" + std::to_string(i) + "\"\n}\n";
    WriteFileBytes(path, strFile);
    std::string strReason;
    const std::shared_ptr<const CTextBuffer> pWhole = CTextBuffer::Load(path, strReason);
    ASSERT_TRUE(pWhole) << strReason;
    EXPECT_TRUE(pWhole->GetText() == strFile);

    // Cut shorter and shorter while it is read: every read is the start of
    // the file, however far it got; a byte the system zeroed as it cut the
    // page being read is all that may differ.
    for (int i = 0; i < 4; ++i)
    {
        WriteFileBytes(path, strFile);
        std::thread cutter([&] {
            for (std::size_t nSize = strFile.size(); nSize > 4096; nSize = nSize / 4 * 3)
                ::truncate(path.c_str(), static_cast<off_t>(nSize));
        });
        const std::shared_ptr<const CTextBuffer> pRead = CTextBuffer::Load(path, strReason);
        cutter.join();
        ASSERT_TRUE(pRead) << strReason;
        EXPECT_FALSE(pRead->HasReadError());
        EXPECT_EQ(Foreign(pRead->GetText(), strFile, '\0'), 0u);
    }

    // Rewritten in place while it is read: each byte is the file's or the
    // other program's, and the whole length is read.
    WriteFileBytes(path, strFile);
    std::atomic<bool> bStop{false};
    const int nFile = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(nFile, 0);
    std::thread writer([&] {
        const std::string strOther(1 << 20, 'X');
        for (std::size_t nAt = 0; !bStop; nAt = (nAt + 3 * strOther.size()) % (strFile.size() - strOther.size()))
        {
            if (::pwrite(nFile, strOther.data(), strOther.size(), static_cast<off_t>(nAt)) < 0)
                break;
        }
    });
    for (int i = 0; i < 4; ++i)
    {
        const std::shared_ptr<const CTextBuffer> pRead = CTextBuffer::Load(path, strReason);
        ASSERT_TRUE(pRead) << strReason;
        EXPECT_EQ(pRead->GetText().size(), strFile.size());
        EXPECT_EQ(Foreign(pRead->GetText(), strFile, 'X'), 0u);
    }
    bStop = true;
    writer.join();
    ::close(nFile);
}

#ifdef TAVIK_EXE
// The editor reads the file named on its command line while it starts:
// what it cannot open or read is said as the document says it.
TEST(TextRead, TheEditorStartedWithAFileSaysWhyItCannotBeOpenedOrRead)
{
    CTempDir dir;
    fs::create_directory(dir / "folder.map");
    ASSERT_EQ(::symlink("/proc/self/mem", (dir / "memory.map").c_str()), 0);
    WriteFileBytes(dir / "binary.ent", std::string(64, '\0'));
    const struct
    {
        const char* m_pszName;
        std::string m_strMessage;
    } aCases[] = {
        {"folder.map", "Unable to open " + (dir / "folder.map").string() + ": Is a directory"},
        {"memory.map", "Unable to read " + (dir / "memory.map").string() + ": Input/output error"},
        {"binary.ent", "Unable to open " + (dir / "binary.ent").string() + ": "},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        const CCliResult result = RunProgram(ShellQuote(TAVIK_EXE), {"--dump", (dir / c.m_pszName).string()}, dir);
        EXPECT_EQ(result.m_nExit, 2);
        EXPECT_NE(result.m_strErr.find("tavik: " + c.m_strMessage), std::string::npos) << result.m_strErr;
    }
}

// A run that did its one job ends without its destructors: the temporary
// folder of the world's brushes goes all the same.
TEST(TextRead, ARunOfTheEditorThatEndsAtOnceLeavesNoTemporaryFileBehind)
{
    CTempDir dir;
    fs::create_directory(dir / "tmp");
    // A world too large to stay in memory whose brushes are no one run of
    // the file (a field between them): it goes to the hull file.
    std::string strMap = "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) w 0 0 0 1 1\n}\n"
                         "\"message\" \"between\"\n";
    for (int i = 0; strMap.size() < (std::size_t(6) << 20); ++i)
        strMap += "{\n( " + std::to_string(i) + " 0 0 ) ( 1 0 0 ) ( 0 1 0 ) w 0 0 0 1 1\n}\n";
    strMap += "}\n{\n\"classname\" \"light\"\n}\n";
    WriteFileBytes(dir / "world.map", strMap);
    fs::create_directory(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all);
    const std::string strSaved = (dir / "saved.map").string();
    const CCliResult result =
        RunProgram("TMPDIR=" + ShellQuote((dir / "tmp").string()) +
                       " XDG_RUNTIME_DIR=" + ShellQuote((dir / "run").string()) + " " + ShellQuote(TAVIK_EXE),
                   {"--dump", "--select", "1", "--save", strSaved, (dir / "world.map").string()}, dir);
    EXPECT_EQ(result.m_nExit, 0) << result.m_strErr;
    // The program's header lines, then the map as it was read.
    EXPECT_TRUE(ReadFileBytes(strSaved).ends_with(strMap));
    EXPECT_EQ(FilesIn(dir / "tmp"), std::vector<std::string>{});
}
#endif
