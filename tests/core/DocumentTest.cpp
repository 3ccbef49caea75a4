// SPDX-License-Identifier: GPL-3.0-or-later
// The document: open, save under each kind, revert, append, replace,
// export, the hull file, model numbering, copy and paste, and the
// messages the user sees. Driven through a scripted host.

#include "DocTestSupport.h"
#include "RecordingDocView.h"

#include "bsp/BspFile.h"
#include "model/FileKind.h"

#include <optional>

using namespace tavik_test;

namespace
{
// Tests refer to these entities by index: 0 is the world, 1 the door and 2 the light. The world's
// brushes use "rock" and the door's "metal", so a search for either word tells whose brushes a
// file holds.
constexpr const char* kSmallMap = "// a note before the first entity\n"
                                  "{\n"
                                  "\"classname\" \"worldspawn\"\n"
                                  "\"message\" \"Small\"\n"
                                  "{\n"
                                  "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 1\n"
                                  "}\n"
                                  "}\n"
                                  "{\n"
                                  "\"classname\" \"func_door\"\n"
                                  "\"targetname\" \"door1\"\n"
                                  "{\n"
                                  "( 8 8 8 ) ( 9 8 8 ) ( 8 9 8 ) metal 0 0 0 1 1\n"
                                  "}\n"
                                  "}\n"
                                  "{\n"
                                  "\"classname\" \"light\"\n"
                                  "\"origin\" \"0 0 64\"\n"
                                  "}\n";

// Has a header line of its own, another world message and no brushes, so a test can tell what came
// from this file and what stayed from the map.
constexpr const char* kSmallEnt = "// entity file note\n"
                                  "{\n"
                                  "\"classname\" \"worldspawn\"\n"
                                  "\"message\" \"Replaced\"\n"
                                  "}\n"
                                  "{\n"
                                  "\"classname\" \"info_player_start\"\n"
                                  "\"origin\" \"1 2 3\"\n"
                                  "}\n";

} // namespace

TEST(Document, OpenTextMapFillsListHullRecentAndHistory)
{
    CDocFixture f;
    const std::string strPath = f.Put("small.map", kSmallMap);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"worldspawn", "func_door", "light"}));
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_MAP);
    EXPECT_EQ(f.doc.GetEntityList().m_strHeader, "// a note before the first entity\n");
    // Only the world's brushes go to the hull file. The door's block stays out of it.
    EXPECT_EQ(f.hull.ReadAll(), "{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 1\n}\n");
    ASSERT_EQ(f.host.m_aRecent.size(), 1u);
    // The recent list gets the kind together with the full path, while the title below is the bare
    // file name.
    EXPECT_EQ(f.host.m_aRecent[0], std::make_pair(KIND_MAP, strPath));
    EXPECT_EQ(f.doc.GetTitle(), "small.map");
    // Reading a file is not an edit: there is nothing to save and nothing to undo.
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_FALSE(f.doc.CanUndo());
    EXPECT_FALSE(f.doc.CanRedo());
    EXPECT_TRUE(f.host.m_aMessages.empty());
}

TEST(Document, OpenDecidesKindByTheExtensionInAnyCase)
{
    // "two.dots.Map" shows that the last extension decides. "plain.xmap", "bitmap" and "map" end
    // in the right letters but have no ".map" extension, so they are refused.
    struct
    {
        const char* pszName;
        bool bOk;
        EFileKind nKind;
    } aCases[] = {
        {"upper.MAP", true, KIND_MAP},    {"ARENA.ENT", true, KIND_ENT},   {"two.dots.Map", true, KIND_MAP},
        {"plain.xmap", false, KIND_NONE}, {"bitmap", false, KIND_NONE},    {"map", false, KIND_NONE},
        {"entities.ent", true, KIND_ENT}, {"notes.txt", false, KIND_NONE},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CDocFixture f;
        // The content is the same valid map in each row, so nothing but the name can make the
        // difference.
        const std::string strPath = f.Put(c.pszName, kSmallMap);
        EXPECT_EQ(f.doc.OnOpenDocument(strPath), c.bOk);
        if (c.bOk)
        {
            EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, c.nKind);
            EXPECT_TRUE(f.host.m_aMessages.empty());
        }
        else
        {
            EXPECT_EQ(f.host.m_aMessages, std::vector<std::string>{"Unsupported file type"});
            // A refused file leaves the new document empty and is not remembered as recent.
            EXPECT_EQ(f.doc.GetEntityList().GetCount(), 0u);
            EXPECT_TRUE(f.host.m_aRecent.empty());
        }
        EXPECT_FALSE(f.doc.CanUndo());
    }
}

TEST(Document, AnUnreadableTextFileIsReportedNotOpenedEmpty)
{
    CDocFixture f;
    const std::string strPath = (f.dir / "missing.map").string();
    EXPECT_FALSE(f.doc.OnOpenDocument(strPath));
    // ASSERT guards the index on the next line: with no message there would be no element to read.
    ASSERT_EQ(f.host.m_aMessages.size(), 1u);
    EXPECT_EQ(f.host.m_aMessages[0], "Unable to open " + strPath + ": No such file or directory");
    EXPECT_TRUE(f.host.m_aRecent.empty());
}

TEST(Document, OpeningTurnsWriterOptionsOffThenOnAsTheFileUsesThem)
{
    CDocFixture f;
    // Both options start switched on, so finding them off after the first open proves that the
    // open cleared them.
    f.options.m_bUseAbbreviations = f.options.m_bUseComments = true;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("plain.map", kSmallMap)));
    EXPECT_FALSE(f.options.m_bUseAbbreviations);
    EXPECT_FALSE(f.options.m_bUseComments);
    // The options are off at this point, so if they are on afterwards, this file's short classname
    // and its //TK line brought that about.
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("short.ent", "{\n\"classname\" \"i_t_g\"\n//TK \"netname\" \"flag\"\n}\n")));
    EXPECT_TRUE(f.options.m_bUseAbbreviations);
    EXPECT_TRUE(f.options.m_bUseComments);
}

TEST(Document, SaveAsMapWritesTheWorldFromTheHullAndClearsModified)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kSmallMap)));
    // Marks the document by hand; without this the check after the save would pass even if saving
    // never cleared the flag.
    f.doc.SetModifiedFlag();
    const std::string strOut = (f.dir / "out.map").string();
    ASSERT_TRUE(f.doc.OnSaveDocument(strOut));
    EXPECT_FALSE(f.doc.IsModified());
    const std::string strText = ReadFileBytes(strOut);
    // Searching backwards from position 0 can match only at the very start, so this says that the
    // file begins with the program header.
    EXPECT_EQ(strText.rfind(ProgramHeader("\n"), 0), 0u);
    // The stored note comes directly before the world, and the world's brushes are back inside its
    // braces, after its fields.
    EXPECT_NE(
        strText.find("// a note before the first entity\n{\n\"classname\" \"worldspawn\"\n\"message\" \"Small\"\n{\n"
                     "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 1\n}\n}\n"),
        std::string::npos);

    // A second fixture reads the file, so nothing left over in the first document can help the
    // comparison.
    CDocFixture g;
    ASSERT_TRUE(g.doc.OnOpenDocument(strOut));
    // The same entities; only the kind of the first document changed with the save.
    const std::string strReopened = Dump(g.doc);
    const std::string strSaved = Dump(f.doc);
    // Both dumps are cut at their first line end, which leaves the line with the kind out of the
    // comparison.
    EXPECT_EQ(strReopened.substr(strReopened.find('\n')), strSaved.substr(strSaved.find('\n')));
}

TEST(Document, SavingATextDocumentAsACompiledMapIsRefused)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kSmallMap)));
    // Set beforehand so that the last check can show that a refused save leaves the flag standing.
    f.doc.SetModifiedFlag();
    const fs::path pathOut = f.dir / "out.bsp";
    EXPECT_FALSE(f.doc.OnSaveDocument(pathOut.string()));
    EXPECT_EQ(f.host.m_aMessages, std::vector<std::string>{"Only BSPs may be saved as a BSP"});
    // The refusal comes without creating the file, not even an empty one.
    EXPECT_FALSE(fs::exists(pathOut));
    EXPECT_TRUE(f.doc.IsModified());
}

TEST(Document, AFailedSaveKeepsTheOldFileTheKindAndTheModifiedFlag)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kSmallMap)));
    // Enough entities that the text cannot fit under the limit below.
    std::string strNulls;
    // Each entity adds at least 43 bytes, so 200 of them make more than 8,600, well over the limit
    // of 2,000.
    for (int i = 0; i < 200; ++i)
        strNulls += "{\n\"classname\" \"info_null\"\n\"netname\" \"n" + std::to_string(i) + "\"\n}\n";
    AppendEntities(f.doc, strNulls);

    // The target exists already and is an entity file, so the test can see whether a failed save
    // touches its content or changes the document's kind.
    const std::string strTarget = f.Put("target.ent", "{\n\"classname\" \"worldspawn\"\n}\n");
    const std::string strOld = ReadFileBytes(strTarget);
    {
        // The limit object lives for this one save; the block ends before the files are looked at
        // and before the next save is tried.
        CFileSizeLimit limit(2000);
        EXPECT_FALSE(f.doc.OnSaveDocument(strTarget));
    }
    ASSERT_EQ(f.host.m_aMessages.size(), 1u);
    EXPECT_EQ(f.host.m_aMessages[0].rfind("Unable to save " + strTarget + ": ", 0), 0u) << f.host.m_aMessages[0];
    // Looks for the system's reason, so that a save failing for some other cause does not pass.
    EXPECT_NE(f.host.m_aMessages[0].find("too large"), std::string::npos) << f.host.m_aMessages[0];
    EXPECT_EQ(ReadFileBytes(strTarget), strOld);
    EXPECT_TRUE(f.doc.IsModified());
    // The target's extension stands for an entity file, but a save that failed must not turn the
    // document into one.
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_MAP);
    // No temporary file is left beside the target.
    std::size_t nFiles = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(f.dir.Path()))
        ++nFiles;
    // The two are small.map and target.ent.
    EXPECT_EQ(nFiles, 2u);

    // The next failure is checked by its own count and text, so the earlier message has to go.
    f.host.m_aMessages.clear();
    const std::string strNoDir = (f.dir / "no-such-folder" / "x.map").string();
    EXPECT_FALSE(f.doc.OnSaveDocument(strNoDir));
    ASSERT_EQ(f.host.m_aMessages.size(), 1u);
    EXPECT_EQ(f.host.m_aMessages[0], "Unable to save " + strNoDir + ": No such file or directory");
}

TEST(Document, RevertReopensTheFileAsOneOperationWithoutAsking)
{
    CDocFixture f;
    const std::string strPath = f.Put("small.map", kSmallMap);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    // Gives Revert something to throw away: the light's origin, which is "0 0 64" in the file.
    SetFieldValue(f.doc, 2, "origin", "9 9 9");
    ASSERT_TRUE(f.doc.CanRevert());
    // The view joins after the edit, so what it records comes from the revert alone.
    CRecordingDocView view;
    f.doc.AddView(&view);

    EXPECT_TRUE(f.doc.Revert());
    // The view is taken off before the first ASSERT, which may leave the test early. It is
    // destroyed before the document, which must not be left holding a pointer to it.
    f.doc.RemoveView(&view);
    // The document goes back by itself, asking nothing.
    EXPECT_TRUE(f.host.m_aQuestions.empty());
    EXPECT_GE(view.m_nClosing, 1);
    ASSERT_FALSE(view.m_aUpdates.empty());
    // The last update has to be a full reset, since the entities a view knew have been replaced.
    EXPECT_TRUE(view.m_aUpdates.back().m_bReset);
    // Exactly one change of the modified flag is announced, to false; a flicker through other
    // states would make the list longer.
    EXPECT_EQ(view.m_aModified, std::vector<bool>{false});
    EXPECT_EQ(f.doc.GetPathName(), strPath);
    EXPECT_EQ(f.doc.GetEntityList().GetAt(2).GetFieldValue("origin"), "0 0 64");
    EXPECT_FALSE(f.doc.IsModified());
    // The edit made before the revert cannot be reached by undo any more.
    EXPECT_FALSE(f.doc.CanUndo());
    // The world brushes are read once, not twice.
    EXPECT_EQ(f.hull.ReadAll(), "{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 1\n}\n");
}

TEST(Document, RevertNeedsAFileToGoBackTo)
{
    CDocFixture f;
    // A new document with one added entity: it is modified but has no path, so there is no file to
    // go back to.
    f.doc.AddEntity("light", "", "", CEditSource{});
    EXPECT_FALSE(f.doc.CanRevert());
    EXPECT_FALSE(f.doc.Revert());
    // The refused revert keeps the entity and the modified flag, so no work is lost.
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 1u);
    EXPECT_TRUE(f.doc.IsModified());

    // A file gone since: said, and a new document remains.
    const std::string strPath = f.Put("gone.map", kSmallMap);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    SetFieldValue(f.doc, 1, "speed", "5");
    // The file disappears after it was opened, so the document still has a path but reading it
    // again fails.
    fs::remove(strPath);
    EXPECT_FALSE(f.doc.Revert());
    // Messages are not cleared in between, so a count of one also shows that the first refusal was
    // silent.
    EXPECT_EQ(f.host.m_aMessages.size(), 1u);
    // This failure, unlike the first, does not keep the old content: path, entities and modified
    // flag are all those of a new document.
    EXPECT_TRUE(f.doc.GetPathName().empty());
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 0u);
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(Document, AppendMapAddsASecondWorldAndItsBrushesAndItsHeader)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kSmallMap)));
    const std::string strOther =
        f.Put("other.map", "// other header\n{\n\"classname\" \"worldspawn\"\n{\n( 5 5 5 ) x\n}\n}\n");
    // An empty result means success, hence ASSERT_FALSE.
    ASSERT_FALSE(f.doc.Append(strOther));
    // The appended world goes to the end as an entity of its own and is not merged with the first.
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"worldspawn", "func_door", "light", "worldspawn"}));
    // The header lines of both files are joined in the order of reading.
    EXPECT_EQ(f.doc.GetEntityList().m_strHeader, "// a note before the first entity\n// other header\n");
    // The second world keeps its brushes with it.
    EXPECT_EQ(f.hull.ReadAll(), "{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 1\n}\n");
    EXPECT_EQ(f.doc.GetEntityList().GetAt(3).m_strBrushes, "{\n( 5 5 5 ) x\n}\n");
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_MAP);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_TRUE(f.doc.CanUndo());
    // The appended file counts as recently used, although the document keeps its own kind.
    EXPECT_EQ(f.host.m_aRecent.back(), std::make_pair(KIND_MAP, strOther));

    // An entity file's header lines join the stored ones.
    ASSERT_FALSE(f.doc.Append(f.Put("more.ent", kSmallEnt)));
    EXPECT_EQ(f.doc.GetEntityList().m_strHeader,
              "// a note before the first entity\n// other header\n// entity file note\n");
}

TEST(Document, AppendOrReplaceThatCannotReadLeavesTheDocumentAlone)
{
    struct
    {
        const char* pszName;
        // Keeps a missing file apart from an empty one, which an empty string could not do.
        std::optional<std::string> strContent; // nothing: the file does not exist
        const char* pszMessagePart;
    } aCases[] = {
        {"gone.ent", std::nullopt, "Unable to open "},
        {"notes.txt", std::string("{ }"), "Unsupported file type"},
        {"short.bsp", std::string("\x1d\0\0\0", 4), "short.bsp is too short to be a compiled map: 4 bytes"},
        {"quake3.bsp", std::string("IBSP\x2e\0\0\0", 8), " is Quake III IBSP 46; "},
    };
    // Each bad file is tried with both operations, in a new fixture each time, so no row depends
    // on what an earlier one left behind.
    for (bool bReplace : {false, true})
    {
        for (const auto& c : aCases)
        {
            SCOPED_TRACE(std::string(c.pszName) + (bReplace ? " replace" : " append"));
            CDocFixture f;
            ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kSmallMap)));
            const std::string strBefore = Dump(f.doc);
            const std::string strHull = f.hull.ReadAll();
            const std::string strPath = (f.dir / c.pszName).string();
            // The file is written only if the row has content; otherwise the path points to
            // nothing.
            if (c.strContent)
                f.Put(c.pszName, *c.strContent);
            const CDocResult result = bReplace ? f.doc.Replace(strPath) : f.doc.Append(strPath);
            ASSERT_TRUE(result);
            EXPECT_NE(result->m_strMessage.find(c.pszMessagePart), std::string::npos) << result->m_strMessage;
            // The error is handed back to the caller, and nothing is shown from inside the
            // operation.
            EXPECT_TRUE(f.host.m_aMessages.empty());
            EXPECT_EQ(Dump(f.doc), strBefore);
            EXPECT_EQ(f.hull.ReadAll(), strHull);
            EXPECT_FALSE(f.doc.CanUndo());
            // The one entry belongs to small.map; a file that could not be read is not added.
            EXPECT_EQ(f.host.m_aRecent.size(), 1u);
        }
    }
}

TEST(Document, ReplaceFromAnEntityFileKeepsTheWorldGeometry)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("small.map", kSmallMap)));
    ASSERT_FALSE(f.doc.Replace(f.Put("new.ent", kSmallEnt)));
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"worldspawn", "info_player_start"}));
    // The document remains a map even though its entities now come from an entity file.
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_MAP);

    const std::string strOut = (f.dir / "out.map").string();
    ASSERT_TRUE(f.doc.OnSaveDocument(strOut));
    // The new world's message is followed by the old world's brushes. The entity file has none, so
    // the geometry already held must survive the replacement.
    EXPECT_NE(
        ReadFileBytes(strOut).find("\"message\" \"Replaced\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 1\n}\n}\n"),
        std::string::npos);
}

TEST(Document, ExportWritesAnEntityFileAndLeavesPathAndModifiedAlone)
{
    CDocFixture f;
    const std::string strPath = f.Put("small.map", kSmallMap);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    const std::string strOut = (f.dir / "small.ent").string();
    // Success again, so the result is empty. What follows checks what an export leaves alone, in
    // contrast to a save.
    ASSERT_FALSE(f.doc.Export(strOut));
    const std::string strText = ReadFileBytes(strOut);
    EXPECT_NE(strText.find("a note before"), std::string::npos); // entity files keep the stored header too
    // An entity file carries no brushes, the world's nor other entities'.
    EXPECT_EQ(strText.find("rock"), std::string::npos);
    EXPECT_EQ(strText.find("metal"), std::string::npos);
    // Read back and exported again, it is the same file.
    CDocFixture g;
    ASSERT_TRUE(g.doc.OnOpenDocument(strOut));
    const std::string strAgain = (g.dir / "again.ent").string();
    // Exporting the export must give the same bytes, header lines included, so repeated exports do
    // not pile up headers.
    ASSERT_FALSE(g.doc.Export(strAgain));
    EXPECT_EQ(ReadFileBytes(strAgain), strText);
    // The document still belongs to the map it was opened from, so the next plain save goes there
    // and not to the exported file.
    EXPECT_EQ(f.doc.GetPathName(), strPath);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.doc.GetEntityList().m_nFileKind, KIND_MAP);
    // The exported file is listed with its own kind, not with the document's.
    EXPECT_EQ(f.host.m_aRecent.back(), std::make_pair(KIND_ENT, strOut));

    // The error is checked by kind as well as by text, because export has its own wording for a
    // type it cannot write.
    const CDocResult result = f.doc.Export((f.dir / "x.bsp").string());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_nKind, EDocError::Unsupported);
    EXPECT_EQ(result->m_strMessage, "Unsupported Export File Type");
}

TEST(Document, DefaultSaveNameIsThePathOrTheTitleCutAtTheFirstOddCharacter)
{
    CDocFixture f;
    EXPECT_EQ(f.doc.GetDefaultSaveName(), "Untitled");
    // A blank, #, % and ; each stand at index 2, so each title is cut to "My".
    for (const char* psz : {"My map", "My#map", "My%map", "My;map"})
    {
        f.doc.SetTitle(psz);
        EXPECT_EQ(f.doc.GetDefaultSaveName(), "My") << psz;
    }
    // Once there is a path it is taken whole, and the blank in "a b.map" cuts nothing.
    f.doc.SetPathName("/maps/a b.map");
    EXPECT_EQ(f.doc.GetDefaultSaveName(), "/maps/a b.map");
}

TEST(Document, CopyLeavesEntityCommentsBehindAndPasteAppendsAtTheEnd)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("c.ent", "{\n// about the light\n\"classname\" \"light\"  // lamp\n"
                                                    "\"netname\" \"lamp1\"\n}\n")));
    const std::string strText = f.doc.CopyEntities({0});
    // The comment line inside the entity is gone, but the comment after a field stays. It is
    // stored with its leading blank, as " lamp", and written after "// ", which gives the two
    // blanks seen here.
    EXPECT_EQ(strText, "{\n\"classname\" \"light\"  //  lamp\n\"netname\" \"lamp1\"\n}\n");

    // Returns the number of entities added. The copy keeps its netname, so two entities share
    // "lamp1" afterwards.
    EXPECT_EQ(f.doc.PasteEntities(strText), 1u);
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"light", "light"}));
    EXPECT_EQ(f.doc.GetEntityList().GetAt(1).GetNetname(), "lamp1");
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_TRUE(f.doc.CanUndo());
}

TEST(Document, PastingTextWithoutAnEntityChangesNothing)
{
    // Plain words, two pairs of braces without a field, and no text at all: none of them yields an
    // entity, so there must be no edit and no undo step either.
    for (const char* pszText : {"just words\r\nno entity here", "{ }\n{\n}\n", ""})
    {
        SCOPED_TRACE(pszText);
        CDocFixture f;
        EXPECT_EQ(f.doc.PasteEntities(pszText), 0u);
        EXPECT_EQ(f.doc.GetEntityList().GetCount(), 0u);
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_FALSE(f.doc.CanUndo());
    }
}

TEST(Document, PasteStopsAtANulAndTakesCrLfAsLf)
{
    CDocFixture f;
    // The length carries the string past the zero byte at index 33. Without it the string itself
    // would end there, and the test could not show that pasting does.
    const std::string strText("{\r\n\"classname\" \"light\"  // x\r\n}\r\n\0{\n\"classname\" \"hidden\"\n}\n", 50);
    f.doc.PasteEntities(strText);
    EXPECT_EQ(f.Classnames(), std::vector<std::string>{"light"});
    // The comment keeps its leading blank but no carriage return from the CR LF line end.
    EXPECT_EQ(f.doc.GetEntityList().GetAt(0).GetFieldComment("classname"), " x");
}

TEST(Document, AFileChangedOnDiskSinceItWasOpenedIsOverwrittenOnlyWhenTheUserSaysSo)
{
    const std::string strOther = "{\n\"classname\" \"worldspawn\"\n\"message\" \"written by another program\"\n}\n";
    struct
    {
        const char* pszName;
        bool bChange;
        // The answers the scripted user gives, in order. Their number is also the number of
        // questions expected.
        std::deque<bool> aAnswers;
        bool bSaved;
    } const aCases[] = {
        {"unchanged: no question", false, {}, true},
        {"changed, the user keeps the other program's file", true, {false}, false},
        {"changed, the user overwrites it", true, {true}, true},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CDocFixture f;
        const std::string strPath = f.Put("level.map", kSmallMap);
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        // Rewritten behind the document's back, after it was opened, with text that is easy to
        // recognise later.
        if (c.bChange)
            WriteFileBytes(strPath, strOther);
        f.host.m_aYesNo = c.aAnswers;
        f.doc.SetModifiedFlag();
        EXPECT_EQ(SaveAsking(f.doc, f.host, strPath), c.bSaved);
        // One question for each scripted answer, so the unchanged file must be saved without
        // asking.
        EXPECT_EQ(f.host.m_aQuestions.size(), c.aAnswers.size());
        // Guards the index below: the unchanged row has no question to look at.
        if (!c.aAnswers.empty())
        {
            EXPECT_EQ(f.host.m_aQuestions[0], strPath + " was changed on disk since it was opened, by another "
                                                        "program.\n\nOverwrite it with this document?");
        }
        // Compares two truths: the other program's text is still there exactly when the file was
        // changed and the save did not go ahead. For the overwritten file both sides are false.
        EXPECT_EQ(ReadFileBytes(strPath) == strOther, c.bChange && !c.bSaved);
        // Declining leaves the document modified, so the user's edits still count as unsaved.
        EXPECT_EQ(f.doc.IsModified(), !c.bSaved);

        // The document's own save is no change by another program.
        if (c.bSaved)
        {
            // Saving must refresh what the document remembers of the file; otherwise its own write
            // would look like a foreign change and bring up a question.
            EXPECT_TRUE(SaveAsking(f.doc, f.host, strPath));
            EXPECT_EQ(f.host.m_aQuestions.size(), c.aAnswers.size());
        }
        // Nor is another name asked about.
        EXPECT_TRUE(SaveAsking(f.doc, f.host, (f.dir / "copy.map").string()));
        EXPECT_EQ(f.host.m_aQuestions.size(), c.aAnswers.size());
    }
}
