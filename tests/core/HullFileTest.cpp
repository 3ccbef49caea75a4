#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

using namespace tavik_test;

TEST(HullFile, IsAPrivateFileInTheTemporaryFolder)
{
    CHullFile a;
    CHullFile b;
    ASSERT_TRUE(a.HasFile());
    ASSERT_TRUE(b.HasFile());
    EXPECT_NE(a.GetPath(), b.GetPath());
    EXPECT_NE(a.GetPath().parent_path(), b.GetPath().parent_path());
    const fs::path pathTemp = fs::weakly_canonical(fs::temp_directory_path());
    EXPECT_EQ(fs::weakly_canonical(a.GetPath()).parent_path().parent_path(), pathTemp);

    struct stat stDir{}, stFile{};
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
        std::string strLine = "( " + std::to_string(i) + " ) \xE9";
        strLine += '\0';
        strLine += "\n";
        hull.Append(strLine);
        strExpected += strLine;
    }
    EXPECT_EQ(hull.GetSize(), strExpected.size());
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
