// Text files that open but cannot be read: a folder with a map's name,
// and a file whose reading the system fails. Each is reported with the
// path and the reason; nothing escapes the document.

#include "DocTestSupport.h"

#include <unistd.h>

using namespace tavik_test;

namespace
{
const std::string kSmallMap = "{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n}\n}\n{\n\"classname\" \"light\"\n}\n";

// A map-named link to a file every read of which fails; empty when the
// system has none.
std::string FailingFile(const CTempDir& dir, const std::string& strName)
{
    const fs::path path = dir / strName;
    if (!fs::exists("/proc/self/mem") || ::symlink("/proc/self/mem", path.c_str()) != 0)
        return {};
    return path.string();
}
} // namespace

TEST(TextReadFailure, OpenReportsAFolderAndAFailedReadWithPathAndReason)
{
    CDocFixture f;
    const fs::path pathFolder = f.dir / "folder.map";
    fs::create_directory(pathFolder);
    EXPECT_FALSE(f.doc.OnOpenDocument(pathFolder.string()));
    EXPECT_EQ(f.host.m_aMessages, std::vector<std::string>{"Unable to open " + pathFolder.string() + ": Is a directory"});
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 0u);
    EXPECT_TRUE(f.host.m_aRecent.empty());

    const std::string strFailing = FailingFile(f.dir, "memory.map");
    if (strFailing.empty())
        GTEST_SKIP() << "no file whose reading fails";
    f.host.m_aMessages.clear();
    EXPECT_FALSE(f.doc.OnOpenDocument(strFailing));
    EXPECT_EQ(f.host.m_aMessages, std::vector<std::string>{"Unable to read " + strFailing + ": Input/output error"});
    EXPECT_TRUE(f.host.m_aRecent.empty());
    EXPECT_FALSE(f.doc.CanUndo());
}

TEST(TextReadFailure, AppendAndReplaceFromAFolderLeaveTheDocumentAlone)
{
    for (bool bReplace : {false, true})
    {
        SCOPED_TRACE(bReplace ? "replace" : "append");
        CDocFixture f;
        ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kSmallMap)));
        const std::string strBefore = Dump(f.doc);
        const std::string strHull = f.hull.ReadAll();
        const fs::path pathFolder = f.dir / "folder.ent";
        fs::create_directory(pathFolder);
        f.host.m_aOpenNames = {pathFolder.string()};
        bReplace ? f.doc.OnFileReplace() : f.doc.OnFileAppend();
        ASSERT_EQ(f.host.m_aMessages.size(), 1u);
        EXPECT_TRUE(f.host.m_aMessages[0].starts_with("Unable to open " + pathFolder.string() + ": Is a directory"))
            << f.host.m_aMessages[0];
        EXPECT_EQ(Dump(f.doc), strBefore);
        EXPECT_EQ(f.hull.ReadAll(), strHull);
        EXPECT_FALSE(f.doc.CanUndo());
    }
}

TEST(TextReadFailure, AFailedReadDuringAppendIsReported)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kSmallMap)));
    const std::string strFailing = FailingFile(f.dir, "memory.ent");
    if (strFailing.empty())
        GTEST_SKIP() << "no file whose reading fails";
    f.host.m_aOpenNames = {strFailing};
    f.doc.OnFileAppend();
    EXPECT_EQ(f.host.m_aMessages, std::vector<std::string>{"Unable to read " + strFailing + ": Input/output error"});
    // The entities already there are kept.
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"worldspawn", "light"}));
}
