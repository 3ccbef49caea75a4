// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file so that the old one survives: long names, a full disk,
// the permissions of the file replaced, large saves written ahead.

#include "CoreTestSupport.h"

#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "model/SafeFileWriter.h"

#include <algorithm>
#include <vector>

using namespace tavik_test;

namespace
{
// Saves files through CSafeFileWriter and checks both what ends up in the target and what else
// lies in its folder. A save is Open, writes to the stream it returns, then Commit; until Commit
// succeeds the old file must stay as it was, and a writer destroyed without it must leave no
// temporary file. WriteThrough does a whole save in one piece, while WriteInPieces feeds an open
// stream in chosen sizes to test the buffering. Counting the files in the folder shows leftovers,
// and CFileSizeLimit stands in for a full disk.
bool WriteThrough(const fs::path& path, const std::string& strText, std::string& strError)
{
    CSafeFileWriter writer(path);
    std::ostream* pOut = writer.Open(strError);
    if (!pOut)
        return false;
    // The stream's state isn't asked here: a failed write has to come out through Commit, which
    // gives the reason.
    pOut->write(strText.data(), static_cast<std::streamsize>(strText.size()));
    return writer.Commit(strError);
}

std::size_t CountFiles(const fs::path& dir)
{
    std::size_t n = 0;
    // directory_iterator also returns names that start with a dot, so a forgotten temporary file
    // is counted. Subfolders count as one and aren't entered.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++n;
    return n;
}
} // namespace

TEST(SafeFileWriter, NamesUpToTheFileSystemsLimitCanBeSaved)
{
    CTempDir dir;
    // 255 bytes is the usual limit for one name. The temporary file's name is made from the
    // target's, as in ".level.map.tavik-7.tmp", which adds 13 characters; for 250 and 255 that
    // would no longer fit without shortening.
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
        // The limit holds for this block only, so the checks below run without it. 5000 bytes
        // against a limit of 1000 must fail.
        CFileSizeLimit limit(1000);
        EXPECT_FALSE(WriteThrough(path, std::string(5000, 'x'), strError));
    }
    EXPECT_EQ(strError, "File too large");
    EXPECT_EQ(ReadFileBytes(path), "the old file");
    EXPECT_EQ(CountFiles(dir.Path()), 1u);

    // The same for a compiled map.
    CBspFile bsp;
    // Loaded before the limit is set, so only the write can fail. CBspFile reports by exception;
    // if none came, strMessage would stay empty and the comparison below would fail.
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
    // map.ent from the first half and map.bsp, and no temporary file.
    EXPECT_EQ(CountFiles(dir.Path()), 2u);
}

TEST(SafeFileWriter, AReplacedFileKeepsItsPermissions)
{
    CTempDir dir;
    const fs::path path = dir / "shared.map";
    WriteFileBytes(path, "old");
    // Mode 0640, which is neither the usual 0644 of a new file nor the 0600 of a private one, so a
    // save that didn't carry the permissions over would most likely show.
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
    // Renaming onto the link itself would turn it into a plain file and leave real.map old. The
    // link must remain, and the folder it leads to must hold no leftover.
    EXPECT_TRUE(fs::is_symlink(pathLink));
    EXPECT_EQ(ReadFileBytes(pathReal), "new");
    EXPECT_EQ(CountFiles(dir / "maps"), 1u);
}

namespace
{
// Lines that each say where they are, so that bytes out of place show.
std::string NumberedText(std::size_t nBytes)
{
    std::string str;
    str.reserve(nBytes + 32);
    // Stops after the first line that reaches nBytes, so the result may be longer by part of a
    // line. The 32 bytes reserved above leave room for it.
    for (std::size_t n = 0; str.size() < nBytes; ++n)
        str += "line " + std::to_string(n) + "\n";
    return str;
}

// Writes the text in pieces whose sizes come from the table in turn; a
// piece of size 1 goes as one character. Each piece is handed over from
// room that is written over as soon as the call returns, as a caller
// reusing its buffer does. The writer is left open.
void WriteInPieces(std::ostream& out, const std::string& strText, const std::vector<std::size_t>& aSizes)
{
    std::string strRoom;
    for (std::size_t nAt = 0, i = 0; nAt < strText.size(); ++i)
    {
        // The sizes repeat from the start and the last piece is cut to what is left: 5000
        // characters with sizes 1, 37 and 4096 go out as 1, 37, 4096, 1, 37 and 828.
        const std::size_t nSize = std::min(aSizes[i % aSizes.size()], strText.size() - nAt);
        if (nSize == 1)
            out.put(strText[nAt]);
        else
        {
            strRoom.assign(strText, nAt, nSize);
            out.write(strRoom.data(), static_cast<std::streamsize>(nSize));
            // A stream that kept a pointer to the piece instead of its bytes would write "#" to
            // the file, and the comparison in the calling test would fail.
            std::fill(strRoom.begin(), strRoom.end(), '#');
        }
        nAt += nSize;
    }
}
} // namespace

TEST(SafeFileWriter, ALargeSaveComesOutInOrderWhateverTheSizesOfItsPieces)
{
    CTempDir dir;
    const fs::path path = dir / "big.map";
    const std::string strText = NumberedText(24u << 20);
    const std::vector<std::vector<std::size_t>> aaSizes = {
        {1, 37, 4096}, // small ones
        {300001, 1u << 20, (1u << 20) + 7, 1}, // a buffer's size and around it
        {100, 5u << 20, 70000, (2u << 20) - 1, 4u << 20}, // several buffers at once between small ones
        {24u << 20}, // one piece
    };
    for (const ELargePieces nLarge : {ELargePieces::Copied, ELargePieces::Direct})
    {
        for (const std::vector<std::size_t>& aSizes : aaSizes)
        {
            SCOPED_TRACE(aSizes.front());
            SCOPED_TRACE(nLarge == ELargePieces::Direct ? "direct" : "copied");
            WriteFileBytes(path, "old");
            CSafeFileWriter writer(path);
            std::string strError;
            std::ostream* pOut = writer.Open(strError, nLarge);
            ASSERT_NE(pOut, nullptr) << strError;
            WriteInPieces(*pOut, strText, aSizes);
            ASSERT_TRUE(writer.Commit(strError)) << strError;
            EXPECT_TRUE(ReadFileBytes(path) == strText);
            EXPECT_EQ(CountFiles(dir.Path()), 1u);
        }
    }
}

TEST(SafeFileWriter, ALargePieceAskedToGoDirectIsInTheFileWhenTheCallReturns)
{
    CTempDir dir;
    const fs::path path = dir / "map.bsp";
    const std::string strSmall = NumberedText(1000);
    const std::string strLarge = NumberedText(512u << 10);
    // The temporary file beside the target holds what has reached the file;
    // one without a name yet is found among this process's descriptors.
    const auto WrittenSoFar = [&dir] {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
        {
            if (entry.path().filename().string().starts_with(".map.bsp.tavik-"))
                return ReadFileBytes(entry.path());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
        {
            std::error_code ec;
            if (fs::read_symlink(entry.path(), ec).string().starts_with((dir / "#").string()))
                return ReadFileBytes(entry.path());
        }
        return std::string("(no temporary file)");
    };
    struct CCase
    {
        ELargePieces m_nLarge;
        bool m_bInFile; // the small piece and the large one, right after the call
    };
    for (const CCase& c : {CCase{ELargePieces::Direct, true}, CCase{ELargePieces::Copied, false}})
    {
        SCOPED_TRACE(c.m_bInFile ? "direct" : "copied");
        CSafeFileWriter writer(path);
        std::string strError;
        std::ostream* pOut = writer.Open(strError, c.m_nLarge);
        ASSERT_NE(pOut, nullptr) << strError;
        pOut->write(strSmall.data(), static_cast<std::streamsize>(strSmall.size()));
        pOut->write(strLarge.data(), static_cast<std::streamsize>(strLarge.size()));
        EXPECT_TRUE((WrittenSoFar() == strSmall + strLarge) == c.m_bInFile);
        pOut->write(strSmall.data(), static_cast<std::streamsize>(strSmall.size()));
        ASSERT_TRUE(writer.Commit(strError)) << strError;
        EXPECT_TRUE(ReadFileBytes(path) == strSmall + strLarge + strSmall);
    }
}

TEST(SafeFileWriter, AWriteThatFailsWhileTheNextIsPreparedFailsTheSaveWithItsReason)
{
    CTempDir dir;
    const fs::path path = dir / "big.map";
    const std::string strText = NumberedText(20u << 20);
    // The limit falls early, half way and near the end.
    for (const rlim_t nLimit : {rlim_t(1u << 20) + 10, rlim_t(7u << 20), rlim_t(19u << 20)})
    {
        SCOPED_TRACE(nLimit);
        WriteFileBytes(path, "the old file");
        std::string strError;
        {
            // Declared before the writer and so destroyed after it: the writer's clean-up still
            // runs under the limit.
            CFileSizeLimit limit(nLimit);
            CSafeFileWriter writer(path);
            std::ostream* pOut = writer.Open(strError);
            ASSERT_NE(pOut, nullptr) << strError;
            WriteInPieces(*pOut, strText, {5000, 1u << 16, 3u << 20});
            EXPECT_FALSE(writer.Commit(strError));
        }
        EXPECT_EQ(strError, "File too large");
        EXPECT_EQ(ReadFileBytes(path), "the old file");
        EXPECT_EQ(CountFiles(dir.Path()), 1u);
    }
}

TEST(SafeFileWriter, AnAbandonedLargeSaveLeavesTheOldFileAndTheNextSaveWorks)
{
    CTempDir dir;
    const fs::path path = dir / "big.map";
    WriteFileBytes(path, "the old file");
    const std::string strText = NumberedText(10u << 20);
    {
        CSafeFileWriter writer(path);
        std::string strError;
        std::ostream* pOut = writer.Open(strError);
        ASSERT_NE(pOut, nullptr) << strError;
        WriteInPieces(*pOut, strText, {4096});
        // Beside the old file, a hidden one, unless the new file has no name yet.
        EXPECT_EQ(CountFiles(dir.Path()), writer.IsUnnamed() ? 1u : 2u);
    }
    EXPECT_EQ(ReadFileBytes(path), "the old file");
    EXPECT_EQ(CountFiles(dir.Path()), 1u);

    std::string strError;
    ASSERT_TRUE(WriteThrough(path, strText, strError)) << strError;
    EXPECT_TRUE(ReadFileBytes(path) == strText);
    EXPECT_EQ(CountFiles(dir.Path()), 1u);
}
