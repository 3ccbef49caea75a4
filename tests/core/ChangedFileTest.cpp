// SPDX-License-Identifier: GPL-3.0-or-later
// Files that another program rewrites, cuts or replaces while they are
// open: what is shown and saved is what was read and changed here, or the
// save is refused with its reason; nothing is left behind and nothing
// dies.

#include "CoreTestSupport.h"
#include "DocTestSupport.h"

#include "document/FieldStore.h"
#include "model/TextBuffer.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavik_test;

namespace
{
// How another program changes the file the document was read from.
enum class EChange
{
    RewrittenInPlace, // same size, other bytes
    Cut,
    Replaced, // another file renamed over it
};

void ChangeBehind(const fs::path& path, EChange nChange)
{
    const std::size_t nSize = fs::file_size(path);
    switch (nChange)
    {
    case EChange::RewrittenInPlace:
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.write(std::string(nSize, 'X').data(), static_cast<std::streamsize>(nSize));
        break;
    }
    case EChange::Cut:
        fs::resize_file(path, 6);
        break;
    case EChange::Replaced:
    {
        const fs::path pathOther = path.string() + ".other";
        WriteFileBytes(pathOther, "{\n\"classname\" \"worldspawn\"\n\"message\" \"other\"\n}\n");
        fs::rename(pathOther, path);
        break;
    }
    }
}

const char* Name(EChange nChange)
{
    switch (nChange)
    {
    case EChange::RewrittenInPlace:
        return "rewritten in place";
    case EChange::Cut:
        return "cut";
    case EChange::Replaced:
        return "replaced";
    }
    return "";
}

// A text map above the size read into pages of its own, with a world the
// hull file keeps and brush entities that keep their own brushes.
std::string LargeMap()
{
    std::string str = "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) w 0 0 0 1 1\n}\n}\n";
    for (int i = 0; str.size() < CTextBuffer::kLargeFile + 4096; ++i)
        str += "{\n\"classname\" \"func_wall\"\n\"targetname\" \"t" + std::to_string(i) +
               "\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) b 0 0 0 1 1\n}\n}\n";
    return str;
}

// The user's change, the same in every document.
void Edit(CTavikDoc& doc)
{
    CFieldStore store = doc.BeginStore(1);
    store.SetValue("message", "the user's own");
    doc.EndStore(store, CEditSource{});
}

std::vector<std::string> Classnames(CTavikDoc& doc)
{
    std::vector<std::string> a;
    for (std::size_t i = 0; i < doc.GetEntityList().GetCount(); ++i)
        a.push_back(doc.GetEntityList().GetAt(i).GetClassname().str());
    return a;
}

// What saving the file as read, with the user's change, writes to a file
// named strName: made from an untouched copy.
std::string Expected(const std::string& strFile, bool bFixture, const std::string& strName)
{
    CDocFixture f;
    const std::string strPath = bFixture ? f.Copy(strFile, "pristine" + fs::path(strName).extension().string())
                                         : f.Put("pristine.map", strFile);
    EXPECT_TRUE(f.doc.OnOpenDocument(strPath));
    Edit(f.doc);
    const std::string strOut = (f.dir / strName).string();
    EXPECT_TRUE(f.doc.OnSaveDocument(strOut));
    return ReadFileBytes(strOut);
}

// Opens, edits, lets another program change the file, then saves over it
// (declined, then accepted), as another file, and exports.
void ExpectSavedAsReadAndChanged(const std::string& strFile, bool bFixture, const std::string& strName)
{
    const std::string strSameName = Expected(strFile, bFixture, strName);
    const std::string strOtherName = Expected(strFile, bFixture, "other" + fs::path(strName).extension().string());
    const std::string strExported = [&] {
        CDocFixture f;
        const std::string strPath = bFixture ? f.Copy(strFile, strName) : f.Put(strName, strFile);
        EXPECT_TRUE(f.doc.OnOpenDocument(strPath));
        Edit(f.doc);
        EXPECT_FALSE(f.doc.Export((f.dir / "export.ent").string()));
        return ReadFileBytes(f.dir / "export.ent");
    }();
    for (EChange nChange : {EChange::RewrittenInPlace, EChange::Cut, EChange::Replaced})
    {
        SCOPED_TRACE(Name(nChange));
        CDocFixture f;
        const std::string strPath = bFixture ? f.Copy(strFile, strName) : f.Put(strName, strFile);
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        Edit(f.doc);
        const std::vector<std::string> aShown = Classnames(f.doc);
        // Past the stamp's resolution, so the change is seen as one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ChangeBehind(strPath, nChange);
        const std::string strTheirs = ReadFileBytes(strPath);
        EXPECT_EQ(Classnames(f.doc), aShown);

        // Over the changed file: asked first; No keeps their file.
        // The document itself asks nothing: without the answer it declines.
        EXPECT_FALSE(f.doc.OnSaveDocument(strPath));
        EXPECT_TRUE(f.host.m_aQuestions.empty());
        EXPECT_TRUE(f.host.m_aMessages.empty());
        EXPECT_EQ(ReadFileBytes(strPath), strTheirs);
        f.host.m_aYesNo = {false};
        EXPECT_FALSE(SaveAsking(f.doc, f.host, strPath));
        ASSERT_EQ(f.host.m_aQuestions.size(), 1u);
        EXPECT_EQ(f.host.m_aQuestions[0], strPath + " was changed on disk since it was opened, by another "
                                                    "program.\n\nOverwrite it with this document?");
        EXPECT_EQ(ReadFileBytes(strPath), strTheirs);

        // Another name: no question, and the document as read and changed.
        const std::string strOther = (f.dir / ("other" + fs::path(strName).extension().string())).string();
        f.host.m_aQuestions.clear();
        EXPECT_FALSE(f.doc.Export((f.dir / "export.ent").string()));
        EXPECT_EQ(ReadFileBytes(f.dir / "export.ent"), strExported);
        EXPECT_TRUE(f.doc.GetSaveQuestions(strOther).IsEmpty());
        EXPECT_TRUE(SaveAsking(f.doc, f.host, strOther));
        EXPECT_TRUE(f.host.m_aQuestions.empty());
        EXPECT_EQ(ReadFileBytes(strOther), strOtherName);
        EXPECT_TRUE(f.host.m_aMessages.empty()) << f.host.m_aMessages.front();

        // Yes, over the changed file (reopened: Save As showed the other).
        CDocFixture g;
        const std::string strAgain = bFixture ? g.Copy(strFile, strName) : g.Put(strName, strFile);
        ASSERT_TRUE(g.doc.OnOpenDocument(strAgain));
        Edit(g.doc);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ChangeBehind(strAgain, nChange);
        g.host.m_aYesNo = {true};
        EXPECT_TRUE(SaveAsking(g.doc, g.host, strAgain));
        EXPECT_EQ(g.host.m_aQuestions.size(), 1u);
        EXPECT_EQ(ReadFileBytes(strAgain), strSameName);
        EXPECT_EQ(FilesIn(g.dir.Path()), std::vector<std::string>{strName});
    }
}
} // namespace

TEST(ChangedFile, ATextMapChangedWhileOpenIsSavedAsReadAndChanged)
{
    ExpectSavedAsReadAndChanged(LargeMap(), false, "level.map");
}

TEST(ChangedFile, ACompiledMapChangedWhileOpenIsSavedFromTheBytesRead)
{
    ASSERT_GT(fs::file_size(FixturePath("base1-test.bsp")), CTextBuffer::kLargeFile);
    ExpectSavedAsReadAndChanged("base1-test.bsp", true, "level.bsp");
}

TEST(ChangedFile, TavikEntConvertsAWholeFileWhileAnotherProgramReplacesOrCutsIt)
{
    CTempDir dir;
    const std::string strA = LargeMap();
    std::string strB = strA;
    std::replace(strB.begin(), strB.end(), 'w', 'W');
    WriteFileBytes(dir / "a.map", strA);
    WriteFileBytes(dir / "b.map", strB);
    ASSERT_EQ(RunTavikEnt({"convert", (dir / "a.map").string(), (dir / "a.ent").string()}, dir).m_nExit, 0);
    ASSERT_EQ(RunTavikEnt({"convert", (dir / "b.map").string(), (dir / "b.ent").string()}, dir).m_nExit, 0);
    const std::string strEntA = ReadFileBytes(dir / "a.ent");
    const std::string strEntB = ReadFileBytes(dir / "b.ent");
    const fs::path pathIn = dir / "in.map";
    for (bool bCut : {false, true})
    {
        SCOPED_TRACE(bCut ? "cut and written again" : "replaced");
        WriteFileBytes(pathIn, strA);
        std::atomic<bool> bStop = false;
        std::thread other([&] {
            for (int i = 0; !bStop; ++i)
            {
                const fs::path pathNext = dir / "next.map";
                if (bCut)
                {
                    fs::resize_file(pathIn, static_cast<std::uintmax_t>(i % 7) * 1000);
                    WriteFileBytes(pathIn, i % 2 ? strA : strB);
                }
                else
                {
                    WriteFileBytes(pathNext, i % 2 ? strA : strB);
                    fs::rename(pathNext, pathIn);
                }
            }
        });
        for (int nRun = 0; nRun < 12; ++nRun)
        {
            const fs::path pathOut = dir / "out.ent";
            const CCliResult result = RunTavikEnt({"convert", pathIn.string(), pathOut.string()}, dir);
            // Killed by a signal, the run's exit would be -1.
            EXPECT_TRUE(result.m_nExit == 0 || result.m_nExit == 1) << result.m_nExit << result.m_strErr;
            if (!bCut && result.m_nExit == 0)
            {
                const std::string strOut = ReadFileBytes(pathOut);
                EXPECT_TRUE(strOut == strEntA || strOut == strEntB);
            }
        }
        bStop = true;
        other.join();
        for (const std::string& strName : FilesIn(dir.Path()))
            EXPECT_FALSE(strName.find(".tmp") != std::string::npos) << strName;
    }
}

TEST(ChangedFile, OnlyRegularFilesAreReadAndAFifoDoesNotHoldTheOpen)
{
    CTempDir dir;
    const fs::path pathFifo = dir / "fifo.map";
    ASSERT_EQ(::mkfifo(pathFifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder.map");
    // A device behind a map's name.
    fs::create_symlink("/dev/zero", dir / "zero.map");
    struct CCase
    {
        fs::path m_path;
        std::string m_strReason;
    };
    for (const CCase& c :
         {CCase{pathFifo, "it is a FIFO, not a regular file"},
          CCase{dir / "zero.map", "it is a device, not a regular file"}, CCase{dir / "folder.map", "Is a directory"}})
    {
        SCOPED_TRACE(c.m_path.string());
        std::string strReason;
        EXPECT_EQ(CTextBuffer::Load(c.m_path, strReason), nullptr);
        EXPECT_EQ(strReason, c.m_strReason);
        CDocFixture f;
        EXPECT_FALSE(f.doc.OnOpenDocument(c.m_path.string()));
        ASSERT_EQ(f.host.m_aMessages.size(), 1u);
        EXPECT_EQ(f.host.m_aMessages[0], "Unable to open " + c.m_path.string() + ": " + c.m_strReason);
    }
}

TEST(ChangedFile, AStreamIsReadToItsEndAndADeviceIsRefused)
{
    // A pipe gives its text in pieces; what it held is read whole.
    std::string strText;
    for (int i = 0; strText.size() < 300000; ++i)
        strText += "{\n\"classname\" \"info_null\"\n\"targetname\" \"n" + std::to_string(i) + "\"\n}\n";
    int aPipe[2];
    ASSERT_EQ(::pipe(aPipe), 0);
    std::thread writer([&] {
        for (std::size_t n = 0; n < strText.size(); n += 4000)
            ASSERT_GT(::write(aPipe[1], strText.data() + n, std::min<std::size_t>(4000, strText.size() - n)), 0);
        ::close(aPipe[1]);
    });
    std::string strReason;
    const std::shared_ptr<const CTextBuffer> pBuffer = CTextBuffer::ReadToEnd(aPipe[0], strReason);
    writer.join();
    ::close(aPipe[0]);
    ASSERT_NE(pBuffer, nullptr) << strReason;
    EXPECT_EQ(pBuffer->GetText(), strText);
    EXPECT_FALSE(pBuffer->HasReadError());

    const int nZero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(nZero, 0);
    EXPECT_EQ(CTextBuffer::ReadToEnd(nZero, strReason), nullptr);
    EXPECT_EQ(strReason, "it is a device, not a regular file");
    ::close(nZero);
}

#ifdef TAVIK_EXE
TEST(ChangedFile, TheEditorOpensAFileWhoseNameIsNotUtf8)
{
    CTempDir dir;
    // Latin-1 "café": E9 alone is no UTF-8.
    const fs::path path = dir / "caf\xE9.ent";
    WriteFileBytes(path, "{\n\"classname\" \"worldspawn\"\n\"message\" \"accented\"\n}\n");
    const fs::path pathOut = dir / "out.txt";
    const std::string strCommand = "QT_QPA_PLATFORM=offscreen " + ShellQuote(TAVIK_EXE) + " --dump --select 0 " +
                                   ShellQuote(path.string()) + " >" + ShellQuote(pathOut.string()) + " 2>&1";
    const int nStatus = std::system(strCommand.c_str());
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << ReadFileBytes(pathOut);
    EXPECT_NE(ReadFileBytes(pathOut).find("accented"), std::string::npos) << ReadFileBytes(pathOut);
}
#endif
