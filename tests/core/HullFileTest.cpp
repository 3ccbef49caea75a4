// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreTestSupport.h"

#include "model/TextBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include <sys/stat.h>

using namespace tavik_test;

// Checks that CHullFile holds small text in memory, moves it to a file in a private folder once it
// grows, and gives back the same bytes either way. The destructor removes file and folder, so two
// tests look at the disk again after the hull's scope has closed. Appends, cuts and reads follow
// one another on the same object, because each must build on the length the step before left.
TEST(HullFile, IsAPrivateFileInTheTemporaryFolder)
{
    CHullFile a;
    CHullFile b;
    ASSERT_TRUE(a.HasFile());
    ASSERT_TRUE(b.HasFile());
    EXPECT_NE(a.GetPath(), b.GetPath());
    EXPECT_NE(a.GetPath().parent_path(), b.GetPath().parent_path());
    // The temporary folder may be reached through a symbolic link, so both sides are resolved
    // before they are compared.
    const fs::path pathTemp = fs::weakly_canonical(fs::temp_directory_path());
    EXPECT_EQ(fs::weakly_canonical(a.GetPath()).parent_path().parent_path(), pathTemp);

    struct stat stDir
    {
    }, stFile{};
    ASSERT_EQ(::stat(a.GetPath().parent_path().c_str(), &stDir), 0);
    ASSERT_EQ(::stat(a.GetPath().c_str(), &stFile), 0);
    EXPECT_EQ(stDir.st_mode & 0777, 0700u);
    EXPECT_EQ(stFile.st_mode & 0077, 0u);
    EXPECT_EQ(stFile.st_uid, ::getuid());
}

TEST(HullFile, IsRemovedWithItsFolder)
{
    fs::path pathFile;
    {
        CHullFile hull;
        ASSERT_TRUE(hull.HasFile());
        hull.Append("{\n( 1 )\n}\n");
        pathFile = hull.GetPath();
        EXPECT_TRUE(fs::exists(pathFile));
    }
    EXPECT_FALSE(fs::exists(pathFile));
    EXPECT_FALSE(fs::exists(pathFile.parent_path()));
}

TEST(HullFile, KeepsEveryByteAppended)
{
    CHullFile hull;
    EXPECT_EQ(hull.ReadAll(), "");
    EXPECT_EQ(hull.GetSize(), 0u);

    // Well past the size at which appends go to the file.
    std::string strExpected;
    for (int i = 0; strExpected.size() < (9u << 20); ++i)
    {
        // A lone E9 byte is not valid UTF-8 and the zero byte would end a C string, so text
        // handling along the way would show as a changed or shortened line.
        std::string strLine = "( " + std::to_string(i) + " ) \xE9";
        strLine += '\0';
        strLine += "\n";
        hull.Append(strLine);
        strExpected += strLine;
    }
    EXPECT_EQ(hull.GetSize(), strExpected.size());
    // Compared inside EXPECT_TRUE, so that a failure does not print nine megabytes twice.
    EXPECT_TRUE(hull.ReadAll() == strExpected);

    std::string strPieces;
    hull.ReadPieces([&](std::string_view str) { strPieces.append(str); });
    EXPECT_TRUE(strPieces == strExpected);

    hull.Truncate();
    EXPECT_EQ(hull.GetSize(), 0u);
    EXPECT_EQ(hull.ReadAll(), "");
    hull.Append("{\n}\n");
    EXPECT_EQ(hull.ReadAll(), "{\n}\n");
}

TEST(HullFile, TheProgramHasOne)
{
    EXPECT_EQ(&HullFile(), &HullFile());
    HullFile().Append("x\n");
    EXPECT_EQ(HullFile().ReadAll(), "x\n"); // each test starts with it empty
}

TEST(HullFile, ItsFolderIsMadeOnlyWhenTheWorldFirstGoesToTheFile)
{
    CTempDir dir;
    const char* pszOldTmp = std::getenv("TMPDIR");
    // Copied because setenv may invalidate what getenv returned; after that the old pointer serves
    // just to tell unset from empty.
    const std::string strOldTmp = pszOldTmp ? pszOldTmp : "";
    ::setenv("TMPDIR", dir.Path().c_str(), 1);
    auto CountEntries = [&dir] { return std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()); };
    fs::path pathFile;
    {
        // Emptied, pointed at, copied and cut back: all of it in memory.
        const auto pBuffer = CTextBuffer::FromString("{\n( 1 )\n}\n");
        CHullFile hull;
        hull.Append("{\n( 0 )\n}\n");
        hull.Truncate();
        hull.AppendKept(pBuffer->GetText(), pBuffer);
        hull.Append("{\n( 2 )\n}\n");
        // The cut falls inside the kept block: four bytes leave "{\n( ", and the next append makes
        // it "{\n( }\n".
        hull.SetLength(4);
        hull.Append("}\n");
        EXPECT_EQ(hull.ReadAll(), "{\n( }\n");
        EXPECT_EQ(CountEntries(), 0);
        EXPECT_TRUE(hull.GetPath().empty());

        // Too much to keep buffered: the private folder and its file appear.
        const std::string strWorld(5u << 20, 'w');
        hull.Append(strWorld);
        ASSERT_EQ(CountEntries(), 1);
        pathFile = hull.GetPath();
        EXPECT_EQ(pathFile.parent_path().parent_path(), dir.Path());
        struct stat stDir
        {
        };
        ASSERT_EQ(::stat(pathFile.parent_path().c_str(), &stDir), 0);
        EXPECT_EQ(stDir.st_mode & 0777, 0700u);
        EXPECT_GT(fs::file_size(pathFile), 0u);
        EXPECT_FALSE(hull.IsMemoryOnly());
        EXPECT_TRUE(hull.ReadAll() == "{\n( }\n" + strWorld);
    }
    // The hull is gone but the test's folder is not, so zero entries means the private folder went
    // too.
    EXPECT_EQ(CountEntries(), 0);
    if (pszOldTmp)
        ::setenv("TMPDIR", strOldTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}
