// SPDX-License-Identifier: GPL-3.0-or-later
// The document's edits and their rules, without any window: what each edit
// changes, what it refuses and with which text, and that each ends in one
// commit (modified flag, one undo step, every view but the sender told).

#include "DocTestSupport.h"

#include "RecordingDocView.h"
#include "document/DocView.h"
#include "document/EditOrigin.h"
#include "document/FieldStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// The tests load the four entities of kMap straight into a document's list, make edits through the
// document, and compare the result with what the entities, the undo store and two recording views
// hold. One view is named as the sender of the edit, the other stands for the rest of the window.
// Update lists and undo counts run from the fixture's construction, so ExpectOneCommit fits only
// the first edit that commits, and later checks take a new fixture. The confirmation switches are
// shared outside the document and are reset by the CDocFixture constructor, so a test sets them
// after building its fixture.
constexpr const char* kNoBrushDelete = "You cannot delete Entities that are\ntied to brushes from a BSP file!";
constexpr const char* kNoComment = "You cannot comment out Entities from a BSP file.";
constexpr const char* kConfirmDelete = "Are you sure that you want to delete this Entity?";
constexpr const char* kConfirmBrush =
    "This Entity is tied to one or more brushes.\nAre you sure that you want to delete this Entity?";

// 0 worldspawn (brushes), 1 light, 2 func_door (brushes), 3 info_null.
constexpr const char* kMap = "{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n}\n}\n"
                             "{\n\"classname\" \"light\"\n\"netname\" \"lamp\" // by the door\n}\n"
                             "{\n\"classname\" \"func_door\"\n{\n( 2 )\n}\n}\n"
                             "{\n\"classname\" \"info_null\"\n}\n";

struct CEditFixture : CDocFixture
{
    CRecordingDocView sender;
    CRecordingDocView other;
    CEditOrigin frame; // stands for a property frame
    // Baseline taken at the end of the constructor, so undo steps left by setting up the document
    // do not count as steps of the edit under test.
    std::size_t nUndoBefore = 0;

    explicit CEditFixture(EFileKind nKind = KIND_MAP)
    {
        const std::string strPath = nKind == KIND_BSP ? PutCompiledMap("edit.bsp", kMap)
                                                      : Put(nKind == KIND_ENT ? "edit.ent" : "edit.map", kMap);
        EXPECT_TRUE(doc.OnOpenDocument(strPath));
        doc.AddView(&sender);
        doc.AddView(&other);
        nUndoBefore = doc.GetUndoStore().GetUndoCount();
    }

    // After edits that set the scene: what follows is measured from here.
    void StartHere()
    {
        doc.SetModifiedFlag(false);
        sender = CRecordingDocView();
        other = CRecordingDocView();
        nUndoBefore = doc.GetUndoStore().GetUndoCount();
    }

    CEditSource Source() { return CEditSource{&sender, &frame}; }
    const CEntity& Entity(std::size_t n) const { return doc.GetEntityList().GetAt(n); }
    std::size_t NewSteps() const { return doc.GetUndoStore().GetUndoCount() - nUndoBefore; }

    // One commit of one entity (none: of the whole list), told to every
    // view but the sender; every view hears that the document is modified.
    void ExpectOneCommit(std::optional<std::size_t> nIndex)
    {
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(NewSteps(), 1u);
        EXPECT_TRUE(sender.m_aUpdates.empty());
        ASSERT_EQ(other.m_aUpdates.size(), 1u);
        if (nIndex)
        {
            EXPECT_TRUE(other.m_aUpdates[0].IsEntity(*nIndex));
            EXPECT_EQ(other.m_aUpdates[0].m_pOrigin, &frame);
        }
        else
        {
            EXPECT_TRUE(other.m_aUpdates[0].m_bReset);
        }
        EXPECT_EQ(sender.m_aModified, std::vector<bool>{true});
        EXPECT_EQ(other.m_aModified, std::vector<bool>{true});
    }

    void ExpectNoCommit()
    {
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(NewSteps(), 0u);
        EXPECT_TRUE(other.m_aUpdates.empty());
        EXPECT_TRUE(other.m_aModified.empty());
    }
};
} // namespace

TEST(DocumentEdit, DeletingAndCommentingFollowTheFileKind)
{
    struct
    {
        EFileKind m_nKind;
        std::size_t m_nIndex;
        const char* m_pszNoDelete; // null: may be deleted
        const char* m_pszNoComment;
    } const aCases[] = {
        {KIND_MAP, 2, nullptr, nullptr},           {KIND_MAP, 1, nullptr, nullptr},
        {KIND_ENT, 2, nullptr, nullptr},           {KIND_BSP, 2, kNoBrushDelete, kNoComment},
        {KIND_BSP, 0, kNoBrushDelete, kNoComment}, {KIND_BSP, 1, nullptr, kNoComment},
        {KIND_BSP, 99, nullptr, kNoComment},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(::testing::Message() << "kind " << c.m_nKind << ", entity " << c.m_nIndex);
        CEditFixture f(c.m_nKind);
        const std::optional<std::string> strDelete = f.doc.CanDelete(c.m_nIndex);
        const std::optional<std::string> strComment = f.doc.CanComment();
        EXPECT_EQ(strDelete.value_or("may"), c.m_pszNoDelete ? c.m_pszNoDelete : "may");
        EXPECT_EQ(strComment.value_or("may"), c.m_pszNoComment ? c.m_pszNoComment : "may");
    }
}

TEST(DocumentEdit, DeleteGoesInOrderUntilTheFirstRefusal)
{
    CEditFixture f(KIND_BSP);
    const CDeleteResult result = f.doc.DeleteEntities({1, 3, 2, 0}, {}, f.Source());
    EXPECT_EQ(result.m_aDeleted, (std::vector<std::size_t>{1, 3}));
    ASSERT_TRUE(result.m_refusal);
    EXPECT_EQ(result.m_refusal->m_nIndex, 2u);
    EXPECT_EQ(result.m_refusal->m_strMessage, kNoBrushDelete);
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"worldspawn", "func_door"}));
    // The document does not show the text: the caller does.
    EXPECT_TRUE(f.host.m_aMessages.empty());
    f.ExpectOneCommit(std::nullopt);
}

TEST(DocumentEdit, ADeleteThatDeletesNothingIsNoChange)
{
    CEditFixture f(KIND_BSP);
    const CDeleteResult result = f.doc.DeleteEntities({2, 1}, {}, f.Source());
    EXPECT_TRUE(result.m_aDeleted.empty());
    ASSERT_TRUE(result.m_refusal);
    EXPECT_EQ(result.m_refusal->m_nIndex, 2u);
    EXPECT_FALSE(f.Entity(1).m_bDeleted);
    f.ExpectNoCommit();

    // Nothing asked for: not even the confirmation comes.
    Confirmations().m_bConfirmOnDeletion = true;
    EXPECT_TRUE(f.doc.DeleteEntities({}, {}, f.Source()).m_aDeleted.empty());
    EXPECT_TRUE(f.host.m_aQuestions.empty());
    f.ExpectNoCommit();
}

TEST(DocumentEdit, DeletePutsTheConfirmationsThatAreOnAndFollowsTheAnswers)
{
    struct
    {
        bool m_bConfirmDelete;
        bool m_bConfirmBrush;
        std::vector<bool> m_aAnswers;
        std::vector<std::string> m_aQuestions;
        std::vector<std::size_t> m_aDeleted;
    } const aCases[] = {
        // Brush entities are confirmed one by one; point entities never.
        {false, true, {true}, {kConfirmBrush}, {1, 2, 3}},
        {false, true, {false}, {kConfirmBrush}, {1}},
        {false, false, {}, {}, {1, 2, 3}},
        // The delete question comes once, first; No ends everything.
        {true, true, {true, true}, {kConfirmDelete, kConfirmBrush}, {1, 2, 3}},
        {true, true, {false}, {kConfirmDelete}, {}},
        {true, false, {true}, {kConfirmDelete}, {1, 2, 3}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(::testing::Message() << "confirm delete " << c.m_bConfirmDelete << ", brushes "
                                          << c.m_bConfirmBrush << ", answers " << c.m_aAnswers.size());
        CEditFixture f(KIND_MAP);
        Confirmations().m_bConfirmOnDeletion = c.m_bConfirmDelete;
        Confirmations().m_bConfirmOnBrushDeletion = c.m_bConfirmBrush;
        // The questions asked as the window asks them, up to the first No;
        // the document itself asks nothing.
        std::vector<bool> aAnswers;
        std::vector<std::string> aAsked;
        for (const std::string& strQuestion : f.doc.DeleteQuestions({1, 2, 3}))
        {
            ASSERT_LT(aAnswers.size(), c.m_aAnswers.size());
            aAsked.push_back(strQuestion);
            aAnswers.push_back(c.m_aAnswers[aAnswers.size()]);
            if (!aAnswers.back())
                break;
        }
        const CDeleteResult result = f.doc.DeleteEntities({1, 2, 3}, aAnswers, f.Source());
        EXPECT_EQ(aAsked, c.m_aQuestions);
        EXPECT_TRUE(f.host.m_aQuestions.empty());
        EXPECT_EQ(result.m_aDeleted, c.m_aDeleted);
        // A declined question refuses without a text to show.
        EXPECT_EQ(result.m_refusal.has_value(), c.m_aDeleted.size() < 3);
        if (result.m_refusal)
        {
            EXPECT_EQ(result.m_refusal->m_strMessage, "");
        }
        EXPECT_EQ(f.NewSteps(), c.m_aDeleted.empty() ? 0u : 1u);
        EXPECT_TRUE(f.host.m_aMessages.empty());
    }
}

TEST(DocumentEdit, ToggleCommentingFlipsEachEntityGiven)
{
    CEditFixture f;
    ASSERT_EQ(f.doc.ToggleCommenting({3}, f.Source()), std::nullopt);
    ASSERT_TRUE(f.Entity(3).m_bCommented);
    f.StartHere();
    EXPECT_EQ(f.doc.ToggleCommenting({1, 3}, f.Source()), std::nullopt);
    EXPECT_TRUE(f.Entity(1).m_bCommented);
    EXPECT_FALSE(f.Entity(3).m_bCommented);
    EXPECT_FALSE(f.Entity(2).m_bCommented);
    f.ExpectOneCommit(std::nullopt);

    // One entity: the views hear which.
    CEditFixture g;
    EXPECT_EQ(g.doc.ToggleCommenting({2}, g.Source()), std::nullopt);
    EXPECT_TRUE(g.Entity(2).m_bCommented);
    g.ExpectOneCommit(2);

    // Nothing given: no change.
    CEditFixture h;
    EXPECT_EQ(h.doc.ToggleCommenting({}, h.Source()), std::nullopt);
    h.ExpectNoCommit();
}

TEST(DocumentEdit, ACompiledMapRefusesCommentingAndStaysUnchanged)
{
    CEditFixture f(KIND_BSP);
    // Both entities are without brushes, so the refusal can only come from the file kind. It is
    // returned as text, and neither entity is flipped before it.
    EXPECT_EQ(f.doc.ToggleCommenting({1, 3}, f.Source()), std::string(kNoComment));
    EXPECT_FALSE(f.Entity(1).m_bCommented);
    EXPECT_FALSE(f.Entity(3).m_bCommented);
    EXPECT_TRUE(f.host.m_aMessages.empty());
    f.ExpectNoCommit();
}

TEST(DocumentEdit, AddAndRename)
{
    SetMapType(MAPTYPE_TEAMFORTRESS);
    CEditFixture f;
    const std::size_t nAdded = f.doc.AddEntity("info_tfgoal", "blue flag", "", f.Source());
    EXPECT_EQ(nAdded, 4u);
    const CEntity& added = f.Entity(nAdded);
    EXPECT_EQ(added.GetClassname(), "info_tfgoal");
    EXPECT_EQ(added.GetNetname(), "blue flag");
    EXPECT_FALSE(added.HasField("origin"));
    EXPECT_EQ(added.m_nGameCode, GAME_TEAMFORTRESS);
    EXPECT_FALSE(added.m_bHasBrushes);
    f.ExpectOneCommit(4);
    SetMapType(MAPTYPE_QUAKE);
    EXPECT_EQ(f.Entity(f.doc.AddEntity("light", "", "8 -16 24", f.Source())).GetFieldValue("origin"), "8 -16 24");

    // A netname field already there keeps its place and its comment.
    CEditFixture g;
    g.doc.Rename(1, "lantern", g.Source());
    EXPECT_EQ(g.Entity(1).GetNetname(), "lantern");
    EXPECT_EQ(g.Entity(1).GetFieldComment("netname"), " by the door");
    EXPECT_EQ(g.Entity(1).GetFields().begin()->first, "classname");
    g.ExpectOneCommit(1);
    g.doc.Rename(3, "spot", CEditSource{});
    EXPECT_EQ(g.Entity(3).GetFieldComment("netname"), "");
    EXPECT_EQ(g.Entity(3).GetNetname(), "spot");
    // No sender: every view hears of it.
    EXPECT_EQ(g.sender.m_aUpdates.size(), 1u);
}

TEST(DocumentEdit, AStoreCommitsOnceAndOnlyWhenItChangedSomething)
{
    CEditFixture f;
    {
        CFieldStore store = f.doc.BeginStore(1);
        store.SetValue("light", "300");
        store.SetValue("netname", "lantern"); // rewritten in place, without its comment
        store.Remove("missing");
        f.doc.EndStore(store, f.Source());
    }
    const CEntity& light = f.Entity(1);
    EXPECT_EQ(light.GetFieldValue("light"), "300");
    EXPECT_EQ(light.GetNetname(), "lantern");
    EXPECT_EQ(light.GetFieldComment("netname"), "");
    f.ExpectOneCommit(1);

    // Nothing changed: no undo step, the views not told.
    CEditFixture g;
    CFieldStore unchanged = g.doc.BeginStore(3);
    unchanged.Remove("missing");
    unchanged.ReplaceAll({{"classname", CField("info_null", "")}});
    EXPECT_FALSE(unchanged.HasChanges());
    g.doc.EndStore(unchanged, g.Source());
    g.ExpectNoCommit();
}

TEST(DocumentEdit, AnAbandonedStoreLeavesTheEntityAsItWas)
{
    CEditFixture f;
    const std::vector<FieldTuple> aBefore = FieldsOf(f.Entity(1));
    CFieldStore store = f.doc.BeginStore(1);
    store.SetValue("light", "300");
    store.Remove("netname");
    store.ReplaceAll({{"light", CField("5", "")}, {"classname", CField("light", "")}});
    store.SetValue("style", "2");
    // The page reads what it stored so far...
    EXPECT_EQ(f.Entity(1).GetFieldValue("style"), "2");
    EXPECT_FALSE(f.Entity(1).HasField("netname"));
    // ...and the refused store takes all of it back, comment and order
    // included, without a commit.
    f.doc.AbandonStore(store);
    EXPECT_EQ(FieldsOf(f.Entity(1)), aBefore);
    EXPECT_EQ(f.Entity(1).GetFieldComment("netname"), " by the door");
    EXPECT_FALSE(store.HasChanges());
    f.ExpectNoCommit();
    // Ending it now commits nothing either.
    f.doc.EndStore(store, f.Source());
    f.ExpectNoCommit();
}

TEST(DocumentEdit, ReplacingAllFieldsKeepsTheGivenOrder)
{
    CEditFixture f;
    CFieldStore store = f.doc.BeginStore(1);
    // The Fields grid after a row was moved up.
    store.ReplaceAll({{"netname", CField("lamp", " by the door")}, {"classname", CField("light", "")}});
    EXPECT_TRUE(store.HasChanges());
    f.doc.EndStore(store, f.Source());
    std::vector<std::string> aKeys;
    for (const auto& [strKey, field] : f.Entity(1).GetFields())
        aKeys.push_back(strKey);
    EXPECT_EQ(aKeys, (std::vector<std::string>{"netname", "classname"}));
    EXPECT_EQ(f.Entity(1).GetFieldComment("netname"), " by the door");
    f.ExpectOneCommit(1);
}

TEST(DocumentEdit, AStoreReachesNoDeletedOrMissingEntity)
{
    for (std::size_t nIndex : {std::size_t(2), std::size_t(99)})
    {
        SCOPED_TRACE(nIndex);
        CEditFixture f;
        DeleteEntities(f.doc, {2});
        ASSERT_TRUE(f.Entity(2).m_bDeleted);
        f.StartHere();
        CFieldStore store = f.doc.BeginStore(nIndex);
        store.SetValue("speed", "5");
        store.Remove("classname");
        f.doc.EndStore(store, f.Source());
        EXPECT_EQ(f.Entity(2).GetFieldValue("classname"), "func_door");
        EXPECT_FALSE(f.Entity(2).HasField("speed"));
        f.ExpectNoCommit();
    }
}

TEST(DocumentEdit, PasteIsOneCommitOfTheWholeList)
{
    CEditFixture f;
    EXPECT_EQ(f.doc.PasteEntities("{\r\n\"classname\" \"light\"\r\n}\r\n{\n}\n", f.Source()), 2u);
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 6u);
    EXPECT_TRUE(f.Entity(5).m_bDeleted); // no fields
    f.ExpectOneCommit(std::nullopt);
}

TEST(DocumentEdit, AnEditOfSeveralEntitiesIsOneStepAndTouchesNothingElse)
{
    // Three lights: the keys not edited keep their bytes (spelling, comment,
    // place) through the edit and its undo and redo.
    constexpr const char* kLights = "{\n\"classname\" \"worldspawn\"\n}\n"
                                    "{\n\"classname\" \"light\"\n\"light\" \"200\" // bright\n\"style\" \"0\"\n}\n"
                                    "{\n\"classname\" \"light\"\n\"style\"   \"00\"\n\"light\" \"300\"\n}\n"
                                    "{\n\"classname\" \"light\"\n\"light\" \"250\"\n\"wait\" \"2\"\n}\n";
    CEditFixture f;
    const std::string strPath = f.Put("lights.map", kLights);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    f.StartHere();
    // Saved in place, as the user saves.
    const std::string& strOut = strPath;
    ASSERT_FALSE(f.doc.Save(strOut));
    const std::string strBefore = ReadFileBytes(strOut);
    EXPECT_EQ(strBefore, ProgramHeader("\n") + kLights);
    const std::string strDumpBefore = Dump(f.doc);

    const auto fnSet = [](std::size_t n, std::optional<std::string> str) {
        return CEntityEdit{n, {{"light", std::move(str)}}};
    };
    // The third already holds the value: two entities change, in one step.
    const std::vector<std::size_t> aChanged =
        f.doc.EditEntities({fnSet(1, "250"), fnSet(2, "250"), fnSet(3, "250")}, f.Source());
    EXPECT_EQ(aChanged, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(f.NewSteps(), 1u);
    EXPECT_EQ(f.doc.GetUndoName(), "Change of light in 2 Entities");
    EXPECT_TRUE(f.sender.m_aUpdates.empty());
    ASSERT_EQ(f.other.m_aUpdates.size(), 1u);
    EXPECT_EQ(f.other.m_aUpdates[0].m_aIndices, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(f.other.m_aUpdates[0].m_pOrigin, &f.frame);
    // The value in its place, without its comment; every other key as it was read.
    EXPECT_EQ(FieldsOf(f.Entity(1)),
              (std::vector<FieldTuple>{{"classname", "light", ""}, {"light", "250", ""}, {"style", "0", ""}}));
    EXPECT_EQ(FieldsOf(f.Entity(2)),
              (std::vector<FieldTuple>{{"classname", "light", ""}, {"style", "00", ""}, {"light", "250", ""}}));
    ASSERT_FALSE(f.doc.Save(strOut));
    // Byte for byte the file as it was saved before, but for the two lines
    // of the key edited; the entities edited are written anew, so their
    // other lines take the writer's spacing.
    std::string strExpected = strBefore;
    for (auto [pszLine, pszNow] : {std::pair{"\"light\" \"200\" // bright\n", "\"light\" \"250\"\n"},
                                   std::pair{"\"style\"   \"00\"\n", "\"style\" \"00\"\n"},
                                   std::pair{"\"light\" \"300\"\n", "\"light\" \"250\"\n"}})
    {
        const std::size_t nAt = strExpected.find(pszLine);
        ASSERT_NE(nAt, std::string::npos) << strBefore;
        strExpected.replace(nAt, std::strlen(pszLine), pszNow);
    }
    EXPECT_EQ(ReadFileBytes(strOut), strExpected);

    // Undo takes both back at once, Redo does both again.
    f.doc.OnEditUndo();
    EXPECT_EQ(Dump(f.doc).substr(Dump(f.doc).find('\n')), strDumpBefore.substr(strDumpBefore.find('\n')));
    ASSERT_FALSE(f.doc.Save(strOut));
    EXPECT_EQ(ReadFileBytes(strOut), strBefore);
    f.doc.OnEditRedo();
    EXPECT_EQ(f.Entity(1).GetFieldValue("light"), "250");
    EXPECT_EQ(f.Entity(2).GetFieldValue("light"), "250");
    EXPECT_EQ(f.Entity(1).GetFieldValue("style"), "0");

    // Removing, and each entity with its own value; a deleted entity, a
    // value no file can hold and an edit that changes nothing are passed over.
    f.StartHere();
    DeleteEntities(f.doc, {3});
    f.StartHere();
    EXPECT_EQ(f.doc.EditEntities({CEntityEdit{1, {{"style", std::nullopt}, {"wait", "3"}}},
                                  CEntityEdit{2, {{"style", std::nullopt}, {"light", "say \"hi\""}}},
                                  CEntityEdit{3, {{"style", "9"}}}},
                                 f.Source()),
              (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(f.doc.GetUndoName(), "Change of 2 Fields in 2 Entities");
    EXPECT_FALSE(f.Entity(1).HasField("style"));
    EXPECT_EQ(f.Entity(1).GetFieldValue("wait"), "3");
    EXPECT_FALSE(f.Entity(2).HasField("style"));
    EXPECT_EQ(f.Entity(2).GetFieldValue("light"), "250");
    EXPECT_FALSE(f.Entity(3).HasField("style"));
    f.StartHere();
    EXPECT_TRUE(f.doc.EditEntities({CEntityEdit{1, {{"style", std::nullopt}}}, fnSet(2, "250")}, f.Source()).empty());
    f.ExpectNoCommit();
}
