// SPDX-License-Identifier: GPL-3.0-or-later
// The document's file operations as values: each failure comes back with
// its kind and the exact text the window shows, and the operation itself
// shows nothing.

#include "DocTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <unistd.h>

using namespace tavik_test;

namespace
{
// Two entities without a brush block, enough for the cases that just need some document to be
// open.
constexpr const char* kSmallMap = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n}\n";
// The world carries a brush block here, so the hull file has content that a failed append or
// replace could disturb.
const std::string kBrushMap = "{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n}\n}\n{\n\"classname\" \"light\"\n}\n";

// A map-named link to a file every read of which fails; empty when the
// system has none.
std::string FailingFile(const CTempDir& dir, const std::string& strName)
{
    // The link lends its own name to the system file, so strName must end in the extension whose
    // reader the test wants. Opening /proc/self/mem works, but a read from its start asks for
    // address 0, which is not mapped, and fails with an input/output error.
    const fs::path path = dir / strName;
    // A link that cannot be made, for example because the name is taken, gives the same empty
    // answer as a system without the file. The callers then skip instead of failing.
    if (!fs::exists("/proc/self/mem") || ::symlink("/proc/self/mem", path.c_str()) != 0)
        return {};
    return path.string();
}
} // namespace

// Each row runs in a fixture of its own with a text map already open. A CDocResult holds an error
// after a failure and is empty after success, which is why ASSERT_FALSE around a call means that
// it worked.
TEST(DocumentFile, FailuresComeBackWithTheirKindAndText)
{
    struct
    {
        const char* m_pszName;
        // Takes the fixture as an argument because the paths lie in its folder, and the fixture is
        // made later, in the loop.
        std::function<CDocResult(CDocFixture&)> m_fnRun;
        EDocError m_nKind;
        // A function for the same reason: the expected message can contain the full path.
        std::function<std::string(CDocFixture&)> m_fnText;
    } const aCases[] = {
        {"open a missing file", [](CDocFixture& f) { return f.doc.Open((f.dir / "gone.map").string()); },
         EDocError::CannotOpen,
         [](CDocFixture& f) {
             return "Unable to open " + (f.dir / "gone.map").string() + ": No such file or directory";
         }},
        {"open another kind", [](CDocFixture& f) { return f.doc.Open(f.Put("notes.txt", kSmallMap)); },
         EDocError::Unsupported, [](CDocFixture&) { return std::string("Unsupported file type"); }},
        {"save a text map as a compiled map", [](CDocFixture& f) { return f.doc.Save((f.dir / "out.bsp").string()); },
         EDocError::Unsupported, [](CDocFixture&) { return std::string("Only BSPs may be saved as a BSP"); }},
        {"save as another kind", [](CDocFixture& f) { return f.doc.Save((f.dir / "out.txt").string()); },
         EDocError::Unsupported, [](CDocFixture&) { return std::string("Unsupported file type"); }},
        {"export as a compiled map", [](CDocFixture& f) { return f.doc.Export((f.dir / "out.bsp").string()); },
         EDocError::Unsupported, [](CDocFixture&) { return std::string("Unsupported Export File Type"); }},
        {"append a missing file", [](CDocFixture& f) { return f.doc.Append((f.dir / "gone.ent").string()); },
         EDocError::CannotOpen,
         [](CDocFixture& f) {
             // The reason comes first, then a second line saying what became of the append. A
             // failed Open has no such line.
             return "Unable to open " + (f.dir / "gone.ent").string() +
                    ": No such file or directory\nNo entities were appended.";
         }},
        {"replace from a missing file", [](CDocFixture& f) { return f.doc.Replace((f.dir / "gone.ent").string()); },
         EDocError::CannotOpen,
         [](CDocFixture& f) {
             return "Unable to open " + (f.dir / "gone.ent").string() +
                    ": No such file or directory\nThe entities were not replaced.";
         }},
        {"append another kind", [](CDocFixture& f) { return f.doc.Append(f.Put("notes.txt", kSmallMap)); },
         EDocError::Unsupported, [](CDocFixture&) { return std::string("Unsupported file type"); }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        CDocFixture f;
        ASSERT_FALSE(f.doc.Open(f.Put("small.map", kSmallMap)));
        const CDocResult result = c.m_fnRun(f);
        // ASSERT ends the test here on an empty result, since the next lines read through it.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_nKind, c.m_nKind);
        EXPECT_EQ(result->m_strMessage, c.m_fnText(f));
        EXPECT_TRUE(f.host.m_aMessages.empty());
    }
}

TEST(DocumentFile, CompiledMapAndWriteFailuresAreToldApart)
{
    CDocFixture f;
    // The length is given because the text holds zero bytes: without it the string would end after
    // the first byte. With it the file is 3 bytes long, too short even for a four-byte number.
    const CDocResult bad = f.doc.Open(f.Put("short.bsp", std::string("\x1d\0\0", 3)));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->m_nKind, EDocError::CompiledMapUnloadable);
    // Only the file name is looked for, so the loader may word the rest as it likes.
    EXPECT_NE(bad->m_strMessage.find("short.bsp"), std::string::npos) << bad->m_strMessage;

    ASSERT_FALSE(f.doc.Open(f.Put("small.map", kSmallMap)));
    // The parent folder is never created, so no file can be made at this path.
    const std::string strOut = (f.dir / "no-such-folder" / "out.map").string();
    const CDocResult unwritten = f.doc.Save(strOut);
    ASSERT_TRUE(unwritten);
    EXPECT_EQ(unwritten->m_nKind, EDocError::CannotWrite);
    // The system's reason follows the colon and is left open here.
    EXPECT_TRUE(unwritten->m_strMessage.starts_with("Unable to save " + strOut + ": ")) << unwritten->m_strMessage;
    EXPECT_TRUE(f.host.m_aMessages.empty());
}

TEST(DocumentFile, TheMenuFormsShowTheSameTextAndSucceedQuietly)
{
    CDocFixture f;
    const std::string strMap = f.Put("small.map", kSmallMap);
    // Mind the opposite senses: OnOpenDocument and OnSaveDocument return true for success, while
    // Save and Export return a result that tests false for success.
    EXPECT_TRUE(f.doc.OnOpenDocument(strMap));
    EXPECT_FALSE(f.doc.Save((f.dir / "copy.ent").string()));
    EXPECT_FALSE(f.doc.Export((f.dir / "copy.map").string()));
    EXPECT_TRUE(f.host.m_aMessages.empty());

    EXPECT_FALSE(f.doc.OnSaveDocument((f.dir / "out.txt").string()));
    EXPECT_EQ(f.host.m_aMessages, std::vector<std::string>{"Unsupported file type"});
    // Append only reports: the window shows it.
    const CDocResult append = f.doc.Append((f.dir / "gone.ent").string());
    ASSERT_TRUE(append);
    EXPECT_EQ(append->m_nKind, EDocError::CannotOpen);
    EXPECT_EQ(append->m_strMessage, "Unable to open " + (f.dir / "gone.ent").string() +
                                        ": No such file or directory\nNo entities were appended.");
    // Still the one message from the refused save above, so Append added none of its own.
    EXPECT_EQ(f.host.m_aMessages.size(), 1u);
}

// Text files that open but cannot be read: a folder with a map's name,
// and a file whose reading the system fails. Each is reported with the
// path and the reason; nothing escapes the document.
TEST(DocumentFile, OpenReportsAFolderAndAFailedReadWithPathAndReason)
{
    CDocFixture f;
    // The name ends in .map so that the folder passes the check of the file kind and the failure
    // comes from opening it.
    const fs::path pathFolder = f.dir / "folder.map";
    fs::create_directory(pathFolder);
    EXPECT_FALSE(f.doc.OnOpenDocument(pathFolder.string()));
    EXPECT_EQ(f.host.m_aMessages,
              std::vector<std::string>{"Unable to open " + pathFolder.string() + ": Is a directory"});
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 0u);
    EXPECT_TRUE(f.host.m_aRecent.empty());

    const std::string strFailing = FailingFile(f.dir, "memory.map");
    // The skip leaves the test at this point. The folder checks above have already run and still
    // count.
    if (strFailing.empty())
        GTEST_SKIP() << "no file whose reading fails";
    // Drops the folder's message, so that the comparison below sees the second failure alone.
    f.host.m_aMessages.clear();
    EXPECT_FALSE(f.doc.OnOpenDocument(strFailing));
    // The wording moves from "open" to "read" because this file does open and fails afterwards.
    EXPECT_EQ(f.host.m_aMessages, std::vector<std::string>{"Unable to read " + strFailing + ": Input/output error"});
    EXPECT_TRUE(f.host.m_aRecent.empty());
    EXPECT_FALSE(f.doc.CanUndo());
}

TEST(DocumentFile, AppendAndReplaceFromAFolderLeaveTheDocumentAlone)
{
    // Both operations must keep the same promise, so one body tests them in turn, each with a
    // fresh document.
    for (bool bReplace : {false, true})
    {
        SCOPED_TRACE(bReplace ? "replace" : "append");
        CDocFixture f;
        ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kBrushMap)));
        // The dump and the hull text are taken before the attempt. Both are needed, as the world's
        // brushes are kept in the hull file.
        const std::string strBefore = Dump(f.doc);
        const std::string strHull = f.hull.ReadAll();
        const fs::path pathFolder = f.dir / "folder.ent";
        fs::create_directory(pathFolder);
        const CDocResult result = bReplace ? f.doc.Replace(pathFolder.string()) : f.doc.Append(pathFolder.string());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_nKind, EDocError::CannotOpen);
        // Only the start is compared, because append and replace end their messages with different
        // second lines.
        EXPECT_TRUE(result->m_strMessage.starts_with("Unable to open " + pathFolder.string() + ": Is a directory"))
            << result->m_strMessage;
        EXPECT_EQ(Dump(f.doc), strBefore);
        EXPECT_EQ(f.hull.ReadAll(), strHull);
        // A failed attempt must not leave an undo step that would undo nothing.
        EXPECT_FALSE(f.doc.CanUndo());
    }
}

TEST(DocumentFile, AFailedReadDuringAppendIsReported)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kBrushMap)));
    // Ends in .ent, so the failure is met while reading an entity file into an open map.
    const std::string strFailing = FailingFile(f.dir, "memory.ent");
    if (strFailing.empty())
        GTEST_SKIP() << "no file whose reading fails";
    const CDocResult result = f.doc.Append(strFailing);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_nKind, EDocError::CannotRead);
    // The whole text is compared: unlike a file that cannot be opened, a failed read brings no
    // second line about the append.
    EXPECT_EQ(result->m_strMessage, "Unable to read " + strFailing + ": Input/output error");
    // The entities already there are kept.
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"worldspawn", "light"}));
}
