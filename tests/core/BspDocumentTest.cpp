// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled maps through the document: open, save back, export, and the
// lumps each document keeps for itself.

#include "DocTestSupport.h"

#include "bsp/BspFile.h"
#include "document/ModelNumbering.h"
#include "model/FileKind.h"

#include <algorithm>
#include <map>
#include <regex>

using namespace tavik_test;

namespace
{
using CBspDocFixture = CDocFixture;

// Reads the file from disk into an object separate from the one the document holds, so what a save
// really wrote can be compared with what was there before.
CBspFile LoadBsp(const std::string& strPath)
{
    CBspFile bsp;
    bsp.Load(strPath);
    return bsp;
}

// Every lump except the entities, standard and extension, by name.
std::map<std::string, std::string> GeometryLumps(const CBspFile& bsp)
{
    // Keying by name makes the comparison independent of the order of the lumps. The bytes are
    // copied into strings, so the result does not depend on bsp afterwards.
    std::map<std::string, std::string> m;
    const std::vector<CBspLumpInfo> aLumps = bsp.GetLumps();
    for (std::size_t i = 0; i < aLumps.size(); ++i)
    {
        // The entity lump is the one a save is meant to change, so it is left out and checked
        // separately by the tests.
        if (aLumps[i].m_strName != "entities")
            m[aLumps[i].m_strName] = std::string(bsp.GetLumpData(i));
    }
    return m;
}

// Gives one "classname=model" string for each entity with a "model" field, such as "func_door=*1",
// in list order. Comparing two results therefore checks the numbers, their owners and their order
// at once.
std::vector<std::string> ModelsOf(const CEntityList& list)
{
    std::vector<std::string> a;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        if (list.GetAt(i).HasField("model"))
            a.push_back(list.GetAt(i).GetClassname() + "=" + list.GetAt(i).GetFieldValue("model"));
    }
    return a;
}

// The "model" values of entity text in order, found without the reader.
std::vector<std::string> ModelRefsIn(const std::string& strText)
{
    // Matches only numbered models: "model" "*12" yields *12 without its quotes, while a value
    // that names a file is passed over.
    static const std::regex re("\"model\"[ \t]+\"(\\*[0-9]+)\"");
    std::vector<std::string> a;
    for (auto it = std::sregex_iterator(strText.begin(), strText.end(), re); it != std::sregex_iterator(); ++it)
        a.push_back((*it)[1]);
    return a;
}

// A map added here must open, save without a question while unedited, and hold an undeleted entity
// besides the first one, because the two tests that loop over the list rely on this.
const char* const kBspFixtures[] = {"base1-test.bsp",
                                    "q1_cube.bsp",
                                    "q1_detail_fence2.bsp",
                                    "formats/qbspfeatures_hexen2.bsp",
                                    "formats/qbspfeatures_bsp2.bsp",
                                    "formats/qbspfeatures_2psb.bsp",
                                    "formats/hl_liquids_bmodels.bsp",
                                    "formats/q2_light_group.bsp"};
} // namespace

TEST(BspDocument, EveryCompiledMapOpensAndSavesBackWithItsGeometryAndModelNumbersUntouched)
{
    for (const char* pszFixture : kBspFixtures)
    {
        SCOPED_TRACE(pszFixture);
        CBspDocFixture f;
        const std::string strPath = f.Copy(pszFixture, "map.bsp");
        // Loaded before the document is opened, because the saves below write over this same path
        // and the first state would be lost.
        const CBspFile original = LoadBsp(strPath);
        const std::vector<std::string> aOriginalModels = ModelRefsIn(original.GetEntityText());
        // Only base1-test.bsp is required to have numbered models; the others may have none.
        // Without this, comparing the numbers at the end could pass with two empty lists for every
        // map.
        ASSERT_FALSE(aOriginalModels.empty() && std::string(pszFixture) == "base1-test.bsp");
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_BSP);
        EXPECT_EQ(f.host.m_aRecent.back(), std::make_pair(KIND_BSP, strPath));
        std::vector<std::string> aClassnames;
        const CEntityList& list = f.doc.GetEntityList();
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            aClassnames.push_back(list.GetAt(i).GetClassname());
        const std::vector<std::string> aModels = ModelsOf(list);

        // The second save starts from the document as reopened after the first, so a change that
        // builds up from one save to the next shows too.
        for (int nSave = 0; nSave < 2; ++nSave)
        {
            // Nothing was edited, so the flag is set by hand; otherwise the check that saving
            // clears it would prove nothing.
            f.doc.SetModifiedFlag();
            EXPECT_TRUE(f.doc.GetSaveQuestions(strPath).IsEmpty()); // the numbers match the models
            ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
            EXPECT_TRUE(f.host.m_aMessages.empty());
            EXPECT_FALSE(f.doc.IsModified());
            EXPECT_FALSE(f.doc.CanUndo()); // reopened from the written file
            EXPECT_EQ(ModelsOf(f.doc.GetEntityList()), aModels);
        }

        const CBspFile written = LoadBsp(strPath);
        EXPECT_EQ(GeometryLumps(written), GeometryLumps(original));
        const std::string& strText = written.GetEntityText();
        // Must stop the test here, since back() may not be called on an empty string.
        ASSERT_FALSE(strText.empty());
        // The last character is a zero byte and the first zero byte found is that same one, so the
        // text has exactly one terminator even after two saves.
        EXPECT_EQ(strText.back(), '\0');
        EXPECT_EQ(strText.find('\0'), strText.size() - 1);
        // Both lists come from the raw lump text by pattern, so a mistake made alike in reading
        // and writing entities cannot hide here.
        EXPECT_EQ(ModelRefsIn(strText), aOriginalModels);
        std::vector<std::string> aWrittenClassnames;
        for (std::size_t i = 0; i < f.doc.GetEntityList().GetCount(); ++i)
            aWrittenClassnames.push_back(f.doc.GetEntityList().GetAt(i).GetClassname());
        EXPECT_EQ(aWrittenClassnames, aClassnames);
    }
}

TEST(BspDocument, AnEditInEveryFormatKeepsEveryOtherLumpEntityAndField)
{
    for (const char* pszFixture : kBspFixtures)
    {
        SCOPED_TRACE(pszFixture);
        CBspDocFixture f;
        const std::string strPath = f.Copy(pszFixture, "map.bsp");
        const CBspFile original = LoadBsp(strPath);
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        const CEntityList& list = f.doc.GetEntityList();
        ASSERT_GE(list.GetCount(), 2u);
        // A new field on the world and one on the last entity.
        SetFieldValue(f.doc, 0, "message", "edited in place");
        // Entities at the end of the list may be marked deleted, so the search goes backwards to
        // the last one that is not. Reaching 0 would mean the world, which already has its edit,
        // and the assertion below rejects that.
        std::size_t nLast = list.GetCount() - 1;
        while (nLast > 0 && list.GetAt(nLast).m_bDeleted)
            --nLast;
        ASSERT_GT(nLast, 0u);
        SetFieldValue(f.doc, nLast, "wait", "3");
        // Taken after both edits but before the save, because saving replaces the list with one
        // read from the written file.
        const std::string strExpected = Dump(f.doc);

        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_TRUE(f.host.m_aMessages.empty());
        const CBspFile written = LoadBsp(strPath);
        EXPECT_EQ(written.GetFormat().m_strName, original.GetFormat().m_strName);
        EXPECT_EQ(GeometryLumps(written), GeometryLumps(original));
        // Reopened from the file: everything as it was before the save but the flag.
        const std::string strAfter = Dump(f.doc);
        // Each dump is cut at its first line end, so the first lines may differ while all that
        // follows must be equal.
        EXPECT_EQ(strAfter.substr(strAfter.find('\n')), strExpected.substr(strExpected.find('\n')));
    }
}

TEST(BspDocument, EntityTextPastSixtyFourKilobytesIsSavedWholeAndReopens)
{
    CBspDocFixture f;
    const std::string strPath = f.Copy("q1_cube.bsp", "big.bsp");
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    const std::size_t nBefore = f.doc.GetEntityList().GetCount();
    std::string strMarkers;
    // The shortest of these entities takes 76 bytes, so 2000 of them come to at least 152,000,
    // well past 65,536. The running number in "netname" tells them apart afterwards.
    for (int i = 0; i < 2000; ++i)
        strMarkers += "{\n\"classname\" \"info_notnull\"\n\"netname\" \"marker number " + std::to_string(i) +
                      "\"\n\"origin\" \"" + std::to_string(i) + " 0 0\"\n}\n";
    AppendEntities(f.doc, strMarkers);
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    // Measured in the file itself, as the document's list could be whole even if the lump had been
    // cut.
    EXPECT_GT(LoadBsp(strPath).GetEntityText().size(), 65536u);
    const CEntityList& list = f.doc.GetEntityList();
    ASSERT_GE(list.GetCount(), nBefore + 2000);
    std::vector<std::string> aMarkers;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        if (!list.GetAt(i).m_bDeleted && list.GetAt(i).GetClassname() == "info_notnull")
            aMarkers.push_back(list.GetAt(i).GetNetname());
    }
    // The exact count together with the first and last names shows that nothing was lost at either
    // end. It relies on the map having no info_notnull of its own.
    ASSERT_EQ(aMarkers.size(), 2000u);
    EXPECT_EQ(aMarkers.front(), "marker number 0");
    EXPECT_EQ(aMarkers.back(), "marker number 1999");
}

TEST(BspDocument, ACompiledMapThatCannotBeOpenedIsReportedAndTheProgramGoesOn)
{
    // The byte strings are built with explicit lengths because they contain zero bytes, which
    // would end a plain C string. In the second, 0x2e followed by three zeros is 46 in
    // little-endian order, the number in the expected message; with its 160 bytes of filling it is
    // 168 bytes long, so it is refused for its version and not for its length.
    struct
    {
        const char* pszName;
        std::string strBytes;
        const char* pszMessagePart;
    } aCases[] = {
        {"short.bsp", std::string("\x1d\0\0", 3),
         "short.bsp is too short to be a compiled map: 3 bytes do not hold its header"},
        {"q3.bsp", std::string("IBSP\x2e\0\0\0", 8) + std::string(160, '\0'),
         "is Quake III IBSP 46; the formats supported are"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CBspDocFixture f;
        const fs::path path = f.dir / c.pszName;
        WriteFileBytes(path, c.strBytes);
        EXPECT_FALSE(f.doc.OnOpenDocument(path.string()));
        // A failed open gives exactly one message, leaves the list empty and does not enter the
        // file among the recent ones.
        ASSERT_EQ(f.host.m_aMessages.size(), 1u);
        EXPECT_NE(f.host.m_aMessages[0].find(c.pszMessagePart), std::string::npos) << f.host.m_aMessages[0];
        EXPECT_EQ(f.doc.GetEntityList().GetCount(), 0u);
        EXPECT_TRUE(f.host.m_aRecent.empty());
    }
    CBspDocFixture f;
    const std::string strMissing = (f.dir / "missing.bsp").string();
    EXPECT_FALSE(f.doc.OnOpenDocument(strMissing));
    // The whole message is compared here, including the system's own wording for a file that does
    // not exist.
    EXPECT_EQ(f.host.m_aMessages,
              std::vector<std::string>{"Error opening " + strMissing + ": No such file or directory"});
}

TEST(BspDocument, ExportNumbersModelsInTheDocumentAndKeepsItACompiledMap)
{
    CBspDocFixture f;
    const std::string strPath = f.Copy("base1-test.bsp", "base1.bsp");
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    const std::string strOut = (f.dir / "base1.ent").string();
    // Export returns false here although the file is written, as reading it back shows. Append and
    // Replace do the same, while OnOpenDocument and OnSaveDocument return true when they succeed.
    EXPECT_FALSE(f.doc.Export(strOut));
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_BSP);
    const std::vector<std::string> aModels = ModelsOf(f.doc.GetEntityList());
    ASSERT_FALSE(aModels.empty());
    // Model 0 of a compiled map is the world, so the numbers given to brush entities start at *1.
    EXPECT_NE(aModels[0].find("=*1"), std::string::npos);
    EXPECT_NE(ReadFileBytes(strOut).find("\"model\" \"*1\""), std::string::npos);
    // Unlike a save under another name, an export leaves the document's path as it was, so the
    // next save still goes to the compiled map.
    EXPECT_EQ(f.doc.GetPathName(), strPath);
}

TEST(BspDocument, AppendingAnotherCompiledMapTakesOnlyItsEntities)
{
    CBspDocFixture f;
    const std::string strOwn = f.Copy("q1_cube.bsp", "own.bsp");
    const std::string strOther = f.Copy("q1_detail_fence2.bsp", "other.bsp");
    // The reference is the document's own map: the saved file must have these lumps and none from
    // the appended one.
    const CBspFile original = LoadBsp(strOwn);
    ASSERT_TRUE(f.doc.OnOpenDocument(strOwn));
    const std::size_t nOwn = f.doc.GetEntityList().GetCount();
    EXPECT_FALSE(f.doc.Append(strOther));
    EXPECT_GT(f.doc.GetEntityList().GetCount(), nOwn);
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_BSP);

    const std::string strOut = (f.dir / "saved.bsp").string();
    ASSERT_TRUE(f.doc.OnSaveDocument(strOut));
    EXPECT_EQ(GeometryLumps(LoadBsp(strOut)), GeometryLumps(original));
}

// The entities of a map of another format replace the document's own; the
// file is written in the document's format with its own geometry.
TEST(BspDocument, ReplacingFromAnotherFormatKeepsTheDocumentsFormat)
{
    // The first of each pair is the map that is opened and the second the one whose entities
    // replace its own; the two differ in format.
    const std::pair<const char*, const char*> aCases[] = {
        {"formats/qbspfeatures_bsp2.bsp", "formats/q2_light_group.bsp"},
        {"formats/q2_light_group.bsp", "formats/hl_liquids_bmodels.bsp"},
        {"formats/qbspfeatures_hexen2.bsp", "q1_cube.bsp"},
    };
    for (const auto& [pszOwn, pszOther] : aCases)
    {
        SCOPED_TRACE(pszOwn);
        CBspDocFixture f;
        const std::string strOwn = f.Copy(pszOwn, "own.bsp");
        const CBspFile original = LoadBsp(strOwn);
        const CBspFile other = LoadBsp(FixturePath(pszOther).string());
        ASSERT_TRUE(f.doc.OnOpenDocument(strOwn));
        f.host.m_aYesNo = {true}; // a models count that differs is asked about
        EXPECT_FALSE(f.doc.Replace(FixturePath(pszOther).string()));
        const std::string strOut = (f.dir / "saved.bsp").string();
        // Saves through the helper that deals with the questions, using the answer queued above,
        // since the new entities may not fit the number of models in the file.
        ASSERT_TRUE(SaveAsking(f.doc, f.host, strOut));
        const CBspFile written = LoadBsp(strOut);
        EXPECT_EQ(written.GetFormat().m_strName, original.GetFormat().m_strName);
        EXPECT_EQ(GeometryLumps(written), GeometryLumps(original));
        // Counts the quoted key in raw entity text, going on one character after each hit. A count
        // is compared and not the text, because model numbers and layout may change when the
        // entities are written into another map.
        const auto Classnames = [](std::string_view str) {
            std::size_t n = 0;
            for (std::size_t nAt = str.find("\"classname\""); nAt != std::string_view::npos;
                 nAt = str.find("\"classname\"", nAt + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(Classnames(written.GetEntityText()), Classnames(other.GetEntityText()));
    }
}

TEST(BspDocument, SavingAsATextMapNumbersModelsAndChangesTheKind)
{
    CBspDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Copy("base1-test.bsp", "base1.bsp")));
    const std::string strOut = (f.dir / "base1.map").string();
    ASSERT_TRUE(f.doc.OnSaveDocument(strOut));
    // Here the kind changes with the save, whereas an export from the same compiled map leaves it
    // at KIND_BSP.
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_MAP);
    EXPECT_FALSE(ModelsOf(f.doc.GetEntityList()).empty());
    EXPECT_NE(ReadFileBytes(strOut).find("\"model\" \"*1\""), std::string::npos);
}

TEST(BspDocument, DeletedEntitiesAreNotWrittenIntoTheLumpButStillNumbered)
{
    CBspDocFixture f;
    const std::string strPath = f.Copy("base1-test.bsp", "base1.bsp");
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    // Deletion of brush entities is refused in a compiled map; numbering
    // a list that holds a deleted one is what matters here.
    CEntityList list;
    // Works on a list of its own, so the deleted mark and the new numbers are set there and not
    // through the document.
    for (std::size_t i = 0; i < f.doc.GetEntityList().GetCount(); ++i)
        list.Add(f.doc.GetEntityList().GetAt(i));
    std::size_t nFirstBrush = 0;
    // The world is passed over even if it has brushes, since its geometry is model 0 and it takes
    // no number. If nothing is found the index ends at the count, which the assertion below
    // catches.
    while (nFirstBrush < list.GetCount() &&
           (!list.GetAt(nFirstBrush).m_bHasBrushes || list.GetAt(nFirstBrush).GetClassname() == "worldspawn"))
        ++nFirstBrush;
    ASSERT_LT(nFirstBrush, list.GetCount());
    list.GetAt(nFirstBrush).m_bDeleted = true;
    NumberModels(list, f.doc.GetBspFile()->GetModelCount());
    std::size_t nSecond = nFirstBrush + 1;
    while (nSecond < list.GetCount() && !list.GetAt(nSecond).m_bHasBrushes)
        ++nSecond;
    ASSERT_LT(nSecond, list.GetCount());
    // The deleted entity still uses up *1. If it were skipped, this one would get *1 and every
    // later brush entity would point at the model of the one before it.
    EXPECT_EQ(list.GetAt(nSecond).GetFieldValue("model"), "*2");
}

TEST(BspDocument, OpeningATextFileLetsGoOfTheCompiledMapBeforeIt)
{
    CBspDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Copy("base1-test.bsp", "base1.bsp")));
    ASSERT_NE(f.doc.GetBspFile(), nullptr);
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Copy("base1-test.map", "base1.map")));
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_MAP);
    // The compiled map must be gone once a text map is open, or its lumps would outlive the
    // entities they belong to.
    EXPECT_EQ(f.doc.GetBspFile(), nullptr);
    // And a compiled map opened after it is shown whole again.
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Copy("base1-test.bsp", "again.bsp")));
    ASSERT_NE(f.doc.GetBspFile(), nullptr);
    // More than one model means the world and at least one brush model, so the geometry was loaded
    // again and not just the entities.
    EXPECT_GT(f.doc.GetBspFile()->GetModelCount(), 1u);
}

TEST(BspDocument, AfterFileNewTheOldLumpsAreGoneAndSavingAsACompiledMapIsRefused)
{
    CBspDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Copy("base1-test.bsp", "base1.bsp")));
    ASSERT_TRUE(f.doc.OnNewDocument());
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_BSP); // the kind stays
    EXPECT_EQ(f.doc.GetBspFile(), nullptr);
    // Gives the new document something to save, so the refusal below is due to the lack of a
    // compiled map and not to an empty list.
    f.doc.AddEntity("worldspawn", "", "", CEditSource{});
    const fs::path pathOut = f.dir / "new.bsp";
    EXPECT_FALSE(f.doc.OnSaveDocument(pathOut.string()));
    EXPECT_EQ(f.host.m_aMessages, std::vector<std::string>{"This document holds no compiled map to save the entities "
                                                           "into: a new document cannot be saved as a BSP"});
    // The refusal comes before anything is created at the path, so no empty or partial file is
    // left behind.
    EXPECT_FALSE(fs::exists(pathOut));
    // The same document can still be saved as entity text, which needs no lumps.
    EXPECT_TRUE(f.doc.OnSaveDocument((f.dir / "new.ent").string()));
}

// Appending a text map to a compiled map leaves the merged entities out
// too; a text map takes them all.
TEST(BspDocument, OnlyACompiledMapLeavesOutWhatTheCompilerMerges)
{
    CBspDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Copy("q1_cube.bsp", "own.bsp")));
    const std::size_t nOwn = f.doc.GetEntityList().GetCount();
    EXPECT_FALSE(f.doc.Append(FixturePath("base1-test.map").string()));
    // The user is told what was left out, with a total and a count for the classname.
    EXPECT_EQ(f.host.m_aNotes,
              std::vector<std::string>{"Left out 1 entity a compiler merges into the world: 1 func_group."});
    const std::vector<std::string> aClassnames = f.Classnames();
    EXPECT_EQ(std::count(aClassnames.begin(), aClassnames.end(), "func_group"), 0);
    // Shows that the rest of the text map did arrive, as the absence of func_group alone would
    // also hold if nothing had been appended.
    EXPECT_GT(aClassnames.size(), nOwn);

    CBspDocFixture text;
    ASSERT_TRUE(text.doc.OnOpenDocument(text.Copy("light_general.map", "own.map")));
    EXPECT_FALSE(text.doc.Replace(FixturePath("qbspfeatures.map").string()));
    const std::vector<std::string> aText = text.Classnames();
    // In a text map all twelve func_detail entities stay and no note is given, because merging
    // them is left to the compiler that will read the saved map.
    EXPECT_EQ(std::count(aText.begin(), aText.end(), "func_detail"), 12);
    EXPECT_TRUE(text.host.m_aNotes.empty());
}
