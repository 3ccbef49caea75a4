// Writing a file so that the old one survives: long names, a full disk,
// the permissions of the file replaced.

#include "CoreTestSupport.h"

#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "model/SafeFileWriter.h"

using namespace tavik_test;

namespace
{
bool WriteThrough(const fs::path& path, const std::string& strText, std::string& strError)
{
    CSafeFileWriter writer(path);
    std::ostream* pOut = writer.Open(strError);
    if (!pOut)
        return false;
    pOut->write(strText.data(), static_cast<std::streamsize>(strText.size()));
    return writer.Commit(strError);
}

std::size_t CountFiles(const fs::path& dir)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++n;
    return n;
}
} // namespace

TEST(SafeFileWriter, NamesUpToTheFileSystemsLimitCanBeSaved)
{
    CTempDir dir;
    for (std::size_t nLength : {1u, 200u, 250u, 255u})
    {
        SCOPED_TRACE(nLength);
        const fs::path path = dir / std::string(nLength, 'n');
        WriteFileBytes(path, "old");
        std::string strError;
        ASSERT_TRUE(WriteThrough(path, "new text", strError)) << strError;
        EXPECT_EQ(ReadFileBytes(path), "new text");
        fs::remove(path);
        EXPECT_EQ(CountFiles(dir.Path()), 0u);
    }
}

TEST(SafeFileWriter, AFullDiskLeavesTheOldFileAndSaysWhy)
{
    CTempDir dir;
    const fs::path path = dir / "map.ent";
    WriteFileBytes(path, "the old file");
    std::string strError;
    {
        CFileSizeLimit limit(1000);
        EXPECT_FALSE(WriteThrough(path, std::string(5000, 'x'), strError));
    }
    EXPECT_EQ(strError, "File too large");
    EXPECT_EQ(ReadFileBytes(path), "the old file");
    EXPECT_EQ(CountFiles(dir.Path()), 1u);

    // The same for a compiled map.
    CBspFile bsp;
    bsp.Load(FixturePath("q1_detail_fence2.bsp"));
    const fs::path pathBsp = dir / "map.bsp";
    WriteFileBytes(pathBsp, "old compiled map");
    std::string strMessage;
    {
        CFileSizeLimit limit(4096);
        try
        {
            bsp.Write(pathBsp);
        }
        catch (const CBspError& e)
        {
            strMessage = e.what();
        }
    }
    EXPECT_EQ(strMessage, "Error writing " + pathBsp.string() + ": File too large");
    EXPECT_EQ(ReadFileBytes(pathBsp), "old compiled map");
    EXPECT_EQ(CountFiles(dir.Path()), 2u);
}

TEST(SafeFileWriter, AReplacedFileKeepsItsPermissions)
{
    CTempDir dir;
    const fs::path path = dir / "shared.map";
    WriteFileBytes(path, "old");
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, perms, fs::perm_options::replace);
    std::string strError;
    ASSERT_TRUE(WriteThrough(path, "new", strError)) << strError;
    EXPECT_EQ(fs::status(path).permissions(), perms);
}

TEST(SafeFileWriter, SavingThroughALinkReplacesTheFileItLeadsTo)
{
    CTempDir dir;
    fs::create_directory(dir / "maps");
    const fs::path pathReal = dir / "maps" / "real.map";
    const fs::path pathLink = dir / "link.map";
    WriteFileBytes(pathReal, "old");
    fs::create_symlink(pathReal, pathLink);
    std::string strError;
    ASSERT_TRUE(WriteThrough(pathLink, "new", strError)) << strError;
    EXPECT_TRUE(fs::is_symlink(pathLink));
    EXPECT_EQ(ReadFileBytes(pathReal), "new");
    EXPECT_EQ(CountFiles(dir / "maps"), 1u);
}
