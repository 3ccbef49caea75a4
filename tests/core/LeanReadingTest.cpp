// SPDX-License-Identifier: GPL-3.0-or-later
// Reading lean, as the commands that only look at a map read it: through a
// window of the file, without brushes, each entity handed over and let go.
// What they show must be what a whole read shows.

#include "DocTestSupport.h"

#include "analysis/GoalGraph.h"
#include "analysis/MapCheck.h"
#include "analysis/StreamingCheck.h"
#include "catalogue/Catalogue.h"
#include "definitions/DefinitionFiles.h"
#include "model/EntityPlaces.h"
#include "model/FileStream.h"
#include "model/TextBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavik_test;

namespace
{
// The real maps and entity files of every shape the fixtures have.
const char* const kFixtures[] = {"base1-test.map", "qbspfeatures.map", "light_general.map", "tf/1popahs1xs.map",
                                 "tf/2v2.ent",     "tf/1house5b.ent",  "tf/arena.ent"};

// Goes by the suffix alone: a name that does not end in .map counts as an entity file, which fits
// the fixture names passed here.
EFileKind KindOf(const std::string& strName)
{
    return strName.ends_with(".map") ? KIND_MAP : KIND_ENT;
}

// The reference the lean reads are measured against: the text is in memory as a whole, entities
// keep their brush text, and a world's brushes can go to the hull. Places are recorded just where
// the caller passes a vector for them.
void ReadWhole(const std::string& strText, EFileKind nKind, CEntityList& list, CHullFile& hull,
               std::vector<CEntityPlaces>* pPlaces = nullptr)
{
    CWriterOptions options;
    list.m_nFileKind = nKind;
    list.m_pPlaces = pPlaces;
    CEntityReader(strText, options, hull).ParseEntityList(list);
    // The vector belongs to the caller and may go before the list does, so the list lets go of it
    // once the parse is over.
    list.m_pPlaces = nullptr;
}

// Reads as the commands that only look read: through a window of nWindow
// bytes, without brushes, each entity handed over with its places and let
// go. The list keeps the text around the entities, and no place.
void ReadLean(const std::string& strText, std::size_t nWindow, CEntityList& list, CHullFile& hull,
              const CEntityReader::CEntitySink& fnEntity)
{
    std::istringstream in(strText);
    CWriterOptions options;
    std::vector<CEntityPlaces> aNone;
    // Pointing the list at a vector is what asks for places to be recorded. With a sink they are
    // handed over beside each entity instead of being stored, so the vector must still be empty at
    // the end.
    list.m_pPlaces = &aNone;
    CEntityReader reader(in, options, hull, nWindow);
    // Has to come before the parse, which meets the first brush block while it runs.
    reader.LeaveOutBrushes();
    reader.ParseEntityList(list, fnEntity);
    list.m_pPlaces = nullptr;
    EXPECT_TRUE(aNone.empty());
}

// The entity as a lean read must give it: the same in everything but the
// brush text, which is the stand-in where it had some of its own.
void ExpectLeanCopy(const CEntity& whole, const CEntity& lean, const std::string& strWhere)
{
    EXPECT_EQ(FieldsOf(lean), FieldsOf(whole)) << strWhere;
    EXPECT_EQ(lean.GetClassname(), whole.GetClassname()) << strWhere;
    EXPECT_EQ(lean.GetNetname(), whole.GetNetname()) << strWhere;
    EXPECT_EQ(lean.GetComments(), whole.GetComments()) << strWhere;
    EXPECT_EQ(lean.m_strLeading, whole.m_strLeading) << strWhere;
    EXPECT_EQ(lean.m_bHasBrushes, whole.m_bHasBrushes) << strWhere;
    EXPECT_EQ(lean.m_bDeleted, whole.m_bDeleted) << strWhere;
    EXPECT_EQ(lean.m_bCommented, whole.m_bCommented) << strWhere;
    EXPECT_EQ(lean.m_nGameCode, whole.m_nGameCode) << strWhere;
    EXPECT_EQ(lean.m_strBrushes.View(),
              whole.m_strBrushes.empty() ? std::string_view() : CEntityReader::kBrushesLeftOut)
        << strWhere;
}

// Reads the whole list lean through a window of nWindow bytes.
void ReadLeanList(const std::string& strText, EFileKind nKind, std::size_t nWindow, CEntityList& list, CHullFile& hull,
                  std::vector<CEntityPlaces>& aPlaces)
{
    std::istringstream in(strText);
    CWriterOptions options;
    list.m_nFileKind = nKind;
    // Here the places are kept: with no sink, the parse stores one for each entity, in list order,
    // and the caller can look them up by the entity's index.
    list.m_pPlaces = &aPlaces;
    CEntityReader reader(in, options, hull, nWindow);
    reader.LeaveOutBrushes();
    reader.ParseEntityList(list);
    list.m_pPlaces = nullptr;
}

// Collects the line end stored with each field, in field order. Comparing two such vectors catches
// a wrong line end as well as a field too many or too few, which a comparison of keys and values
// would not show for line ends.
std::vector<int> FieldLineEndsOf(const CEntity& entity)
{
    std::vector<int> a;
    for (const auto& item : entity.GetFields())
        a.push_back(item.second.m_nLineEnd);
    return a;
}
} // namespace

// Compares each entity at the moment it is handed over, since nothing of it is left after the sink
// returns. The whole read of the same text supplies the expected entity and places under the same
// running index, so an entity skipped or split at a window's edge shifts the comparison and shows
// at once.
TEST(LeanReading, EntitiesHandedOverOneByOneAreThoseOfAWholeReadWithoutTheirBrushes)
{
    // Windows small enough that entities, brush blocks and the text between
    // entities straddle their edges.
    for (const std::size_t nWindow : {std::size_t(4096), std::size_t(97), std::size_t(41), std::size_t(16)})
    {
        for (const char* pszName : kFixtures)
        {
            const std::string strText = ReadFileBytes(FixturePath(pszName));
            const EFileKind nKind = KindOf(pszName);
            CEntityList listWhole;
            CHullFile hullWhole;
            std::vector<CEntityPlaces> aPlaces;
            ReadWhole(strText, nKind, listWhole, hullWhole, &aPlaces);
            // A fixture that gave no entities would let the comparisons below pass without having
            // compared anything.
            ASSERT_GT(listWhole.GetCount(), 1u) << pszName;
            // One place for each entity the list has, none for the text after the last.
            EXPECT_EQ(aPlaces.size(), listWhole.GetCount()) << pszName;

            CHullFile hull;
            CEntityList list;
            list.m_nFileKind = nKind;
            std::size_t nHanded = 0;
            ReadLean(strText, nWindow, list, hull, [&](CEntity& entity, const CEntityPlaces* pPlaces) {
                const std::string strWhere =
                    std::string(pszName) + " window " + std::to_string(nWindow) + " entity " + std::to_string(nHanded);
                // Keeps GetAt within the whole list should the lean read hand over too many. A
                // fatal assertion in a lambda returns from the lambda alone, so reading goes on
                // and the failure is reported for each surplus entity.
                ASSERT_LT(nHanded, listWhole.GetCount()) << strWhere;
                ExpectLeanCopy(listWhole.GetAt(nHanded), entity, strWhere);
                ASSERT_NE(pPlaces, nullptr) << strWhere;
                EXPECT_EQ(pPlaces->m_open, aPlaces[nHanded].m_open) << strWhere;
                EXPECT_EQ(pPlaces->m_aFields, aPlaces[nHanded].m_aFields) << strWhere;
                // Counted after the checks, so the index used above is that of the entity in hand.
                ++nHanded;
            });
            // The sink sees surplus entities but cannot see missing ones; this total catches a
            // read that stopped early.
            EXPECT_EQ(nHanded, listWhole.GetCount()) << pszName;
            // Nothing kept: no entity, no place, no world.
            EXPECT_EQ(list.GetCount(), 0u) << pszName;
            EXPECT_EQ(hull.GetSize(), 0u) << pszName;
            EXPECT_EQ(list.m_strHeader, listWhole.m_strHeader) << pszName;
            EXPECT_EQ(list.m_strTrailer, listWhole.m_strTrailer) << pszName;
        }
    }
}

// Brush blocks are passed over without their lines; windows down to a few
// bytes cut blocks, closing lines and line ends anywhere.
TEST(LeanReading, PassedOverBlocksLeaveWhatAWholeReadReads)
{
    // The cases set traps for a reader that skips to a block's end: a word in a brush line that
    // starts with a brace, a key on the closing brace's line, a comment between blocks, lines
    // ended by CR alone, blocks behind comment marks, a text that stops inside its entity, a block
    // on one line with "}{" after it, and a quote left open before a line of 300 characters,
    // longer than the largest window.
    const std::string kCases[] = {
        "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) a\n( 1 1 1 ) {fence\n}\n{\n( 2 2 2 )\n}\n}\n"
        "{\n\"classname\" \"func_wall\"\n{\n( 0 0 0 )\n} \"speed\" \"5\"\n\"lip\" \"2\"\n}\n",
        "{\r\n\"classname\" \"func_door\"\r\n{\r\n( 0 0 0 )\r\n}\r\n// between\r\n{\r\n( 1 1 1 )\r\n}\r\n}\r\n",
        "{\r\"classname\" \"func_door\"\r{\r( 0 0 0 )\r\r}\r\"a\" \"b\"\r}\r",
        "//TK comment {\n//TK comment \"classname\" \"func_door\"\n//TK comment {\n//TK comment ( 0 0 0 )\n"
        "//TK comment } //TK comment \"k\" \"v\"\n//TK comment }\n",
        "{\n\"classname\" \"func_wall\"\n{\n( 0 0 0 )\n( 1 1 1 )\n",
        "{\n\"classname\" \"func_wall\"\n{ ( 0 0 0 ) }\n}{\n\"classname\" \"light\"\n}",
        "{\n\"classname\" \"light\"\n\"message\" \"left open\n\"more\" \"x\"\n" + std::string(300, 'x') + "\n}\n",
    };
    for (const std::string& strText : kCases)
    {
        // Each text is read as both kinds, so passing over blocks is compared with a whole read of
        // the same kind, and the hull must stay empty under either.
        for (const EFileKind nKind : {KIND_MAP, KIND_ENT})
        {
            CEntityList listWhole;
            CHullFile hullWhole;
            std::vector<CEntityPlaces> aPlaces;
            ReadWhole(strText, nKind, listWhole, hullWhole, &aPlaces);
            // With a window of one byte, a CR LF pair or a brace and its line end cannot be seen
            // together; 7 cuts within the short lines, and 64 takes in several lines at a time.
            for (const std::size_t nWindow : {std::size_t(1), std::size_t(7), std::size_t(64)})
            {
                const std::string strWhere = strText.substr(0, 40) + " window " + std::to_string(nWindow);
                CHullFile hull;
                CEntityList list;
                std::vector<CEntityPlaces> aLeanPlaces;
                ReadLeanList(strText, nKind, nWindow, list, hull, aLeanPlaces);
                // Fatal, because the loop indexes both lists and both place vectors by the same i.
                ASSERT_EQ(list.GetCount(), listWhole.GetCount()) << strWhere;
                for (std::size_t i = 0; i < list.GetCount(); ++i)
                {
                    ExpectLeanCopy(listWhole.GetAt(i), list.GetAt(i), strWhere + " entity " + std::to_string(i));
                    // A field that follows a passed-over block must still carry the line end of
                    // its own line, not one left over from the block.
                    EXPECT_EQ(FieldLineEndsOf(list.GetAt(i)), FieldLineEndsOf(listWhole.GetAt(i))) << strWhere;
                    EXPECT_EQ(list.GetAt(i).m_nCloseLineEnd, listWhole.GetAt(i).m_nCloseLineEnd) << strWhere;
                    // The places count from the start of the text, so the lines of skipped blocks
                    // must still have been counted for the fields after them to agree.
                    EXPECT_EQ(aLeanPlaces[i].m_aFields, aPlaces[i].m_aFields) << strWhere;
                }
                EXPECT_EQ(list.m_strTrailer, listWhole.m_strTrailer) << strWhere;
                EXPECT_EQ(hull.GetSize(), 0u) << strWhere;
            }
        }
    }
}

// The third way to read lean: no sink and the reader's own window size. The entities stay in the
// list, and just the brush text and the world are missing.
TEST(LeanReading, AListReadWithoutBrushesKeepsEveryEntityAndNoWorld)
{
    const std::string strText = ReadFileBytes(FixturePath("base1-test.map"));
    CEntityList listWhole;
    CHullFile hullWhole;
    ReadWhole(strText, KIND_MAP, listWhole, hullWhole);
    // Without a world in the whole read, the empty hull expected at the end would prove nothing.
    ASSERT_GT(hullWhole.GetSize(), 0u);

    std::istringstream in(strText);
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    list.m_nFileKind = KIND_MAP;
    CEntityReader reader(in, options, hull);
    reader.LeaveOutBrushes();
    reader.ParseEntityList(list);
    ASSERT_EQ(list.GetCount(), listWhole.GetCount());
    std::size_t nStandIns = 0;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        ExpectLeanCopy(listWhole.GetAt(i), list.GetAt(i), "entity " + std::to_string(i));
        nStandIns += list.GetAt(i).m_strBrushes.empty() ? 0 : 1;
    }
    EXPECT_GT(nStandIns, 0u);
    EXPECT_EQ(hull.GetSize(), 0u);
}

TEST(LeanReading, AFileStreamGivesTheFileOnceAndTellsBlanksAndRefusals)
{
    CTempDir dir;
    const std::string strText = ReadFileBytes(FixturePath("qbspfeatures.map"));
    const fs::path path = dir / "m.map";
    WriteFileBytes(path, strText);
    std::string strReason;
    std::unique_ptr<CFileStream> pStream = CFileStream::Open(path, strReason);
    ASSERT_TRUE(pStream) << strReason;
    // Read in pieces of odd sizes, one byte through the single-byte path.
    std::string strRead;
    std::istream& in = pStream->Stream();
    // A single get takes one byte and leaves the position behind it. The block reads that follow
    // must go on from the second byte, without repeating or losing any.
    strRead += static_cast<char>(in.get());
    char aPiece[777];
    // Reads through the stream buffer until it gives nothing more. As 777 is no power of two, the
    // pieces drift against whatever buffer size lies beneath and end at changing offsets in it.
    for (std::streamsize n; (n = in.rdbuf()->sgetn(aPiece, sizeof aPiece)) > 0;)
        strRead.append(aPiece, static_cast<std::size_t>(n));
    EXPECT_EQ(strRead, strText);
    EXPECT_FALSE(pStream->HasReadError());
    EXPECT_FALSE(pStream->IsBlankSoFar());

    // A file cut while it is read ends the stream where it was cut: what
    // was read stays as read, and nothing fails.
    pStream = CFileStream::Open(path, strReason);
    ASSERT_TRUE(pStream);
    std::string strHead(1000, '\0');
    ASSERT_EQ(pStream->Stream().rdbuf()->sgetn(strHead.data(), 1000), 1000);
    ASSERT_EQ(::truncate(path.c_str(), 1500), 0);
    std::string strRest(strText.size(), '\0');
    // Asks for as many bytes as the file once had. 1000 were taken before the cut at 1500, so 500
    // remain; a larger count would mean bytes from beyond the new end.
    EXPECT_EQ(pStream->Stream().rdbuf()->sgetn(strRest.data(), static_cast<std::streamsize>(strRest.size())), 500);
    EXPECT_EQ(strHead, strText.substr(0, 1000));
    EXPECT_FALSE(pStream->HasReadError());

    WriteFileBytes(dir / "blank.map", " \t\r\n\n");
    pStream = CFileStream::Open(dir / "blank.map", strReason);
    ASSERT_TRUE(pStream);
    // IsBlankSoFar speaks of the bytes read up to now, so the stream is drained first to make the
    // answer one about the whole file.
    while (pStream->Stream().get() != std::char_traits<char>::eof())
    {
    }
    EXPECT_TRUE(pStream->IsBlankSoFar());

    // Refused as a whole read refuses them, for the same reason.
    const fs::path pathFifo = dir / "fifo.map";
    ASSERT_EQ(::mkfifo(pathFifo.c_str(), 0600), 0);
    // A directory, a pipe without a writer, a device without an end and a path that does not
    // exist. Opening the pipe in the ordinary way would wait for a writer, and reading the device
    // would not finish, so a refusal that came too late would hang the test.
    for (const fs::path& pathNot : {dir.Path(), pathFifo, fs::path("/dev/zero"), dir / "gone.map"})
    {
        std::string strStreamReason, strLoadReason;
        EXPECT_FALSE(CFileStream::Open(pathNot, strStreamReason)) << pathNot;
        EXPECT_FALSE(CTextBuffer::Load(pathNot, strLoadReason)) << pathNot;
        EXPECT_EQ(strStreamReason, strLoadReason) << pathNot;
        // Two empty reasons would be equal too, so the text must also be there.
        EXPECT_FALSE(strStreamReason.empty()) << pathNot;
    }
}

TEST(LeanReading, ADocumentReadLeanShowsTheSameEntitiesAndRefusesToWriteText)
{
    for (const char* pszName : kFixtures)
    {
        CDocFixture whole, lean;
        // Set before Open, since it decides how that read treats the brushes.
        lean.doc.ReadLean();
        const std::string strPath =
            whole.Copy(pszName, "in" + std::string(KindOf(pszName) == KIND_MAP ? ".map" : ".ent"));
        // A CDocResult is empty on success and holds the error otherwise, so ASSERT_FALSE here
        // means the file opened.
        ASSERT_FALSE(whole.doc.Open(strPath)) << pszName;
        ASSERT_FALSE(lean.doc.Open(strPath)) << pszName;
        const CEntityList& listWhole = whole.doc.GetEntityList();
        const CEntityList& listLean = lean.doc.GetEntityList();
        ASSERT_EQ(listLean.GetCount(), listWhole.GetCount()) << pszName;
        for (std::size_t i = 0; i < listLean.GetCount(); ++i)
            ExpectLeanCopy(listWhole.GetAt(i), listLean.GetAt(i),
                           std::string(pszName) + " entity " + std::to_string(i));
        EXPECT_EQ(lean.hull.GetSize(), 0u) << pszName;

        // Brushes it never read cannot be written: the old file stays.
        const std::string strBefore = ReadFileBytes(strPath);
        // The opened file itself, a new map and a new entity file. The refusal depends neither on
        // the kind written nor on the kind read, as the .ent fixtures pass through here too.
        for (const std::string& strOut : {strPath, (lean.dir / "out.map").string(), (lean.dir / "out.ent").string()})
        {
            const CDocResult result = lean.doc.Save(strOut);
            ASSERT_TRUE(result) << strOut;
            EXPECT_EQ(result->m_nKind, EDocError::CannotWrite);
            EXPECT_EQ(result->m_strMessage, "Unable to save " + strOut + ": the map was read without its brushes");
        }
        EXPECT_TRUE(lean.doc.Export((lean.dir / "x.map").string()));
        // Both the refused saves and the refused export must leave the source byte for byte as it
        // was, which shows that the refusal comes before the target is opened for writing.
        EXPECT_EQ(ReadFileBytes(strPath), strBefore);
        EXPECT_FALSE(fs::exists(lean.dir / "out.map"));
    }
}

TEST(LeanReading, TextsThatStraddleTheWindowGiveTheEntitiesOfAWholeRead)
{
    // Values read on over lines, ended by a brace or by nothing, with each
    // kind of line end, and the text between entities, through windows
    // smaller than their lines.
    const std::string strLong(150, 'x');
    // The line of 150 characters exceeds the largest window, 41, so it spans several refills. It
    // stands in turn after a value that is not closed, in the middle of a value that closes two
    // lines later, at the end of a text that stops inside a value, and outside the entities, both
    // between them and after the last.
    const std::string aTexts[] = {
        "{\r\n\"classname\" \"light\"\r\n\"message\" \"never closed\r\n" + strLong +
            "\r\n}\r\n{\r\n\"a\" \"b\"\r\n}\r\n",
        "{\n\"classname\" \"light\"\n\"message\" \"over\n" + strLong + "\nlines\" \"tail\"\n}\n",
        "{\r\"classname\" \"light\"\r\"message\" \"cut " + strLong,
        "{\n\"classname\" \"a\"\n}\n" + strLong + "\n\n{\n\"classname\" \"b\"\n}\ntrailing " + strLong,
    };
    for (const std::string& strText : aTexts)
    {
        CEntityList whole;
        CHullFile hullWhole;
        std::vector<CEntityPlaces> aPlaces;
        ReadWhole(strText, KIND_ENT, whole, hullWhole, &aPlaces);
        ASSERT_GT(whole.GetCount(), 0u) << strText;
        // The fourth text ends in words that belong to no entity; they must not get a place of
        // their own.
        EXPECT_EQ(aPlaces.size(), whole.GetCount()) << strText;
        for (const std::size_t nWindow : {std::size_t(8), std::size_t(16), std::size_t(41)})
        {
            CHullFile hull;
            CEntityList list;
            list.m_nFileKind = KIND_ENT;
            std::size_t n = 0;
            ReadLean(strText, nWindow, list, hull, [&](CEntity& entity, const CEntityPlaces* pPlaces) {
                const std::string strWhere = "window " + std::to_string(nWindow) + " entity " + std::to_string(n);
                ASSERT_LT(n, whole.GetCount()) << strWhere;
                EXPECT_TRUE(entity.IsSameAs(whole.GetAt(n))) << strWhere << " of " << strText;
                EXPECT_EQ(pPlaces->m_open, aPlaces[n].m_open) << strWhere;
                EXPECT_EQ(pPlaces->m_aFields, aPlaces[n].m_aFields) << strWhere;
                ++n;
            });
            EXPECT_EQ(n, whole.GetCount()) << strText;
        }
    }
}

// The table does not say which texts are refused: the whole document decides, and the lean one
// must follow it in kind and message, or in the number of entities where both open.
TEST(LeanReading, ALeanDocumentRefusesWhatAWholeOneRefusesWithTheSameText)
{
    // The string for binary.ent is split after \x7f because E is a hexadecimal digit and would be
    // taken into the escape. Joined by the compiler, the pieces give the four bytes an ELF file
    // starts with.
    const struct
    {
        const char* m_pszName;
        const char* m_pszText;
    } aCases[] = {
        {"notes.map", "hello, these are notes\n"},
        {"binary.ent", "\x7f"
                       "ELF\x01\x02"},
        {"blank.map", " \n\t\n"},
        {"empty-entities.ent", "{}\n{ }\n"},
        {"one.map", "{\n\"classname\" \"worldspawn\"\n}\n"},
    };
    for (const auto& c : aCases)
    {
        CDocFixture whole, lean;
        lean.doc.ReadLean();
        const std::string strPath = whole.Put(c.m_pszName, c.m_pszText);
        const CDocResult resultWhole = whole.doc.Open(strPath);
        const CDocResult resultLean = lean.doc.Open(strPath);
        ASSERT_EQ(bool(resultLean), bool(resultWhole)) << c.m_pszName;
        if (resultWhole)
        {
            EXPECT_EQ(resultLean->m_nKind, resultWhole->m_nKind) << c.m_pszName;
            EXPECT_EQ(resultLean->m_strMessage, resultWhole->m_strMessage) << c.m_pszName;
            // A lean read may have met entities before the text is refused; none of them may stay
            // in the document.
            EXPECT_EQ(lean.doc.GetEntityList().GetCount(), 0u) << c.m_pszName;
        }
        else
            EXPECT_EQ(lean.doc.GetEntityList().GetCount(), whole.doc.GetEntityList().GetCount()) << c.m_pszName;
    }
}

// A compiled map stores its entities without brush text, so a lean document, which refuses to save
// a .map, can still write this one. Running both documents through the same steps shows that
// neither the file nor what the user is told depends on how the source was read.
TEST(LeanReading, ReplacingACompiledMapsEntitiesLeanWritesTheSameFileAndNote)
{
    for (const char* pszName : kFixtures)
    {
        CDocFixture whole, lean;
        lean.doc.ReadLean();
        const std::string strBsp = whole.Copy("base1-test.bsp", "map.bsp");
        const std::string strSource =
            whole.Copy(pszName, "src" + std::string(KindOf(pszName) == KIND_MAP ? ".map" : ".ent"));
        for (CDocFixture* pFixture : {&whole, &lean})
        {
            ASSERT_FALSE(pFixture->doc.Open(strBsp)) << pszName;
            ASSERT_FALSE(pFixture->doc.Replace(strSource)) << pszName;
            // Saved whatever the numbering says.
            const std::string strOut = (pFixture->dir / "out.bsp").string();
            CSaveQuestions answers = pFixture->doc.GetSaveQuestions(strOut);
            for (const CSaveQuestions::SQuestion& question : answers.GetQuestions())
            {
                // Kept with the host so that the questions can be compared at the end: a lean read
                // that lost a number could ask something else and yet write the same file.
                pFixture->host.m_aQuestions.push_back(question.m_strText);
                // Each question is answered yes in the object that Save is then given, so the save
                // goes through with all of them agreed to.
                answers.Agree(question.m_nWhich);
            }
            ASSERT_FALSE(pFixture->doc.Save(strOut, answers)) << pszName;
        }
        EXPECT_EQ(ReadFileBytes(lean.dir / "out.bsp"), ReadFileBytes(whole.dir / "out.bsp")) << pszName;
        EXPECT_EQ(lean.host.m_aNotes, whole.host.m_aNotes) << pszName;
        EXPECT_EQ(lean.host.m_aQuestions, whole.host.m_aQuestions) << pszName;
    }
}

namespace
{
// The findings of a check of entities handed over one by one and let go,
// beside the places each entity's fields were read at.
struct CLeanCheck
{
    std::vector<CPlacedFinding> m_aFindings;
    // Indexed by severity. SEVERITY_NOTE is the highest index, hence one more element than its
    // value.
    std::array<std::size_t, SEVERITY_NOTE + 1> m_aCounts{};
    // One element per entity in the order handed over, so a finding's m_nEntity finds the places
    // of its entity after the entity itself is gone.
    std::vector<CEntityPlaces> m_aPlaces;
};

// Runs the streaming check as a command would: entities go in through Add one at a time, and
// Finish settles what had to wait. Findings with a severity value above nKeepUpTo are left out of
// the result, but the counts still include them. With SEVERITY_ERROR, a warning is counted and not
// returned.
CLeanCheck CheckLean(const std::string& strText, EFileKind nKind, EMapType nMapType, const CEntityDefinitions* pDefs,
                     int nKeepUpTo)
{
    CLeanCheck result;
    CStreamingCheck check(nMapType, pDefs, nKeepUpTo);
    {
        // A small window, so that entities straddle its edges.
        CHullFile hull;
        // List and hull live in this inner scope and are gone before Finish is called, so the
        // check has to work from what it kept for itself.
        CEntityList list;
        list.m_nFileKind = nKind;
        std::size_t nIndex = 0;
        ReadLean(strText, 4096, list, hull, [&](CEntity& entity, const CEntityPlaces* pPlaces) {
            check.Add(nIndex++, entity, pPlaces);
            // Copied, as the places are lent for the length of the call.
            result.m_aPlaces.push_back(*pPlaces);
        });
    }
    result.m_aFindings = check.Finish();
    // Taken after Finish, because findings that waited for the last entity enter the counts there.
    result.m_aCounts = check.GetCounts();
    return result;
}
} // namespace

// Runs 7 pairs of map type and definitions over 13 files, 91 whole checks in all, and compares
// each with two lean ones. The files are also checked under types they were not made for, which
// brings out findings that a fitting type would not give.
TEST(LeanReading, ACheckOfEntitiesHandedOverOneByOneFindsWhatTheWholeListCheckFinds)
{
    BuildClassnameLists();
    // Every text map and entity file of the fixtures, under each map type
    // and the definitions it was made for. Findings that wait for the
    // whole map (links, TeamFortress numbers, the detection entity) must be
    // among them, placed where their entity's field was read.
    const char* const aFiles[] = {"base1-test.map",
                                  "qbspfeatures.map",
                                  "light_general.map",
                                  "formats/q2_light_group.map",
                                  "formats/hl_liquids_bmodels.map",
                                  "tf/1popahs1xs.map",
                                  "tf/07.ent",
                                  "tf/16cubes.ent",
                                  "tf/1house5b.ent",
                                  "tf/1popahs1xs.ent",
                                  "tf/2v2.ent",
                                  "tf/3on3fort1.ent",
                                  "tf/arena.ent"};
    const struct
    {
        EMapType m_nMapType;
        const char* m_pszDefinitions; // null: the built-in classnames
    } aChecks[] = {
        {MAPTYPE_QUAKE, nullptr},
        {MAPTYPE_TEAMFORTRESS, nullptr},
        {MAPTYPE_QUAKE2, nullptr},
        {MAPTYPE_QUAKE, "Quake.fgd"},
        {MAPTYPE_QUAKE2, "Quake2.fgd"},
        {MAPTYPE_QUAKE, "HalfLife.fgd"},
        {MAPTYPE_TEAMFORTRESS, "Teamfortress.fgd"},
    };
    // Counts findings that cannot be settled until the last entity has been read. If none
    // occurred, the test would have compared just those an entity answers alone.
    std::size_t nLate = 0;
    for (const auto& c : aChecks)
    {
        std::optional<CEntityDefinitions> defs;
        if (c.m_pszDefinitions)
        {
            defs = LoadDefinitionFiles({FixturePath("definitions/" + std::string(c.m_pszDefinitions)).string()});
            // Both checks would use the same half-read definitions and agree with each other, so a
            // file with errors has to stop the test here.
            ASSERT_TRUE(defs->GetErrors().empty()) << c.m_pszDefinitions;
        }
        const CEntityDefinitions* pDefs = defs ? &*defs : nullptr;
        for (const char* pszName : aFiles)
        {
            const std::string strText = ReadFileBytes(FixturePath(pszName));
            CEntityList list;
            CHullFile hull;
            ReadWhole(strText, KindOf(pszName), list, hull);
            const std::vector<CFinding> aWhole = CMapCheck::Run(list, c.m_nMapType, pDefs);
            const std::vector<std::size_t> aCounts = CMapCheck::Count(aWhole);
            const std::string strWhere = std::string(pszName) + " under map type " + std::to_string(int(c.m_nMapType)) +
                                         " and " + (c.m_pszDefinitions ? c.m_pszDefinitions : "no definitions");

            // Kept whole, and errors only (as check --quiet prints them).
            for (const int nKeepUpTo : {int(SEVERITY_NOTE), int(SEVERITY_ERROR)})
            {
                const CLeanCheck lean = CheckLean(strText, KindOf(pszName), c.m_nMapType, pDefs, nKeepUpTo);
                // The same counts are expected at both keep levels, so leaving findings out must
                // not change the totals.
                EXPECT_EQ(std::vector<std::size_t>(lean.m_aCounts.begin(), lean.m_aCounts.end()), aCounts) << strWhere;
                std::vector<CFinding> aExpected;
                for (const CFinding& finding : aWhole)
                {
                    // Lower values are more severe, so this keeps errors alone or everything up to
                    // notes. Filtering in order leaves the sequence the lean result must have,
                    // late findings sorted in among the early ones.
                    if (finding.m_nSeverity <= nKeepUpTo)
                        aExpected.push_back(finding);
                }
                ASSERT_EQ(lean.m_aFindings.size(), aExpected.size()) << strWhere;
                for (std::size_t i = 0; i < aExpected.size(); ++i)
                {
                    const CFinding& expected = aExpected[i];
                    const std::string strFinding =
                        strWhere + " finding " + std::to_string(i) + ": " + expected.m_strText;
                    const CPlacedFinding& placed = lean.m_aFindings[i];
                    EXPECT_EQ(placed.m_finding, expected) << strFinding;
                    // The expected place is looked up by the finding's key among the places its
                    // entity was read with. A finding made in Finish must have brought that place
                    // along, since it cannot ask the entity any more.
                    EXPECT_EQ(placed.m_place, lean.m_aPlaces[expected.m_nEntity].Of(expected.m_strKey)) << strFinding;
                    EXPECT_GT(placed.m_place.m_nLine, 0u) << strFinding;
                    // The classname travels with the finding for the same reason; here the whole
                    // list still has the entity to compare it with.
                    EXPECT_EQ(placed.m_strClassname, list.GetAt(expected.m_nEntity).GetClassname().View())
                        << strFinding;
                    const std::string& strFound = expected.m_strText;
                    // The condition adds one or nothing. The texts are those of unanswered links,
                    // missing goals and a missing detection entity, each of which a later entity
                    // could still have answered.
                    nLate += strFound.starts_with("nothing points at") || strFound.starts_with("no entity has") ||
                             strFound.starts_with("no goal") || strFound.starts_with("the map has TeamFortress");
                }
            }
        }
    }
    EXPECT_GT(nLate, 0u);
}

TEST(LeanReading, ALaterEntityWithdrawsTheFindingsThatWaitedForIt)
{
    // Each question first asked before the entity that answers it, once
    // answered and once not: what the whole check finds in both orders.
    const std::string strWorld = "{\n\"classname\" \"worldspawn\"\n}\n";
    // Each pair holds a question and its answer: a target and its name, the same the other way
    // round, a goal and the one it activates, an item number and its item, TeamFortress goals and
    // the detection entity, and two owners of one number.
    const struct
    {
        const char* m_pszFirst;
        const char* m_pszLater;
    } aCases[] = {
        {"\"classname\" \"trigger_once\"\n\"target\" \"door\"", "\"classname\" \"func_door\"\n\"targetname\" \"door\""},
        {"\"classname\" \"func_door\"\n\"targetname\" \"door\"", "\"classname\" \"trigger_once\"\n\"target\" \"door\""},
        {"\"classname\" \"info_tfgoal\"\n\"goal_no\" \"1\"\n\"activate_goal_no\" \"2\"",
         "\"classname\" \"info_tfgoal\"\n\"goal_no\" \"2\""},
        {"\"classname\" \"info_tfgoal\"\n\"goal_no\" \"1\"\n\"items\" \"3\"",
         "\"classname\" \"item_tfgoal\"\n\"goal_no\" \"3\""},
        {"\"classname\" \"info_tfgoal\"\n\"goal_no\" \"1\"", "\"classname\" \"info_tfdetect\""},
        {"\"classname\" \"info_tfgoal\"\n\"goal_no\" \"4\"", "\"classname\" \"info_tfgoal\"\n\"goal_no\" \"4\""},
    };
    for (const auto& c : aCases)
    {
        const std::string strFirst = std::string("{\n") + c.m_pszFirst + "\n}\n";
        const std::string strLater = std::string("{\n") + c.m_pszLater + "\n}\n";
        // Question then answer, question alone, answer then question, and the question twice. In
        // the first pair, the door withdraws the complaint about the target when it follows and
        // prevents it when it comes first; alone, the trigger keeps its finding, and twice, both
        // triggers do.
        for (const std::string& strText : {strWorld + strFirst + strLater, strWorld + strFirst,
                                           strWorld + strLater + strFirst, strWorld + strFirst + strFirst})
        {
            CEntityList list;
            CHullFile hull;
            ReadWhole(strText, KIND_ENT, list, hull);
            const std::vector<CFinding> aWhole = CMapCheck::Run(list, MAPTYPE_TEAMFORTRESS);
            const CLeanCheck lean = CheckLean(strText, KIND_ENT, MAPTYPE_TEAMFORTRESS, nullptr, SEVERITY_NOTE);
            // The whole check gives findings without places, so the places are dropped here.
            // Comparing the vectors then covers the order as well as the content.
            std::vector<CFinding> aLean;
            for (const CPlacedFinding& placed : lean.m_aFindings)
                aLean.push_back(placed.m_finding);
            EXPECT_EQ(aLean, aWhole) << strText;
        }
    }
}

// Feeds the builder entities that are gone after each call, so nodes and edges have to rest on
// what Add copied. References to goals that come later in the file can be joined no sooner than
// Finish.
TEST(LeanReading, AGoalGraphOfEntitiesHandedOverOneByOneIsTheWholeListsGraph)
{
    std::size_t nEdges = 0;
    for (const char* pszName : {"tf/07.ent", "tf/16cubes.ent", "tf/1house5b.ent", "tf/1popahs1xs.map", "tf/2v2.ent",
                                "tf/3on3fort1.ent", "tf/arena.ent", "base1-test.map"})
    {
        const std::string strText = ReadFileBytes(FixturePath(pszName));
        CEntityList list;
        CHullFile hull;
        ReadWhole(strText, KindOf(pszName), list, hull);
        const CGoalGraph whole = CGoalGraph::Build(list);

        CGoalGraph::CBuilder builder;
        CHullFile hullLean;
        CEntityList listLean;
        listLean.m_nFileKind = KindOf(pszName);
        std::size_t nIndex = 0;
        // The running index must match the entity's index in the whole list, because nodes carry
        // it and the comparison of the two graphs includes it.
        ReadLean(strText, 4096, listLean, hullLean,
                 [&](CEntity& entity, const CEntityPlaces*) { builder.Add(nIndex++, entity); });
        EXPECT_EQ(listLean.GetCount(), 0u) << pszName;
        const CGoalGraph lean = builder.Finish();
        EXPECT_EQ(lean, whole) << pszName;
        // Summed over the files, so a map without goals may contribute none as long as some other
        // file gives edges to compare.
        nEdges += whole.GetEdges().size();
    }
    EXPECT_GT(nEdges, 0u);
}
