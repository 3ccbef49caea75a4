// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: the history's limits, the snapshot layout, and a
// randomised run checked against states recorded independently.

#include "DocTestSupport.h"
#include "RecordingDocView.h"

#include "document/Confirmations.h"
#include "document/TavikDoc.h"
#include "document/DocView.h"
#include "document/EditOrigin.h"
#include "document/UndoStore.h"
#include "model/Archive.h"
#include "model/FieldKey.h"
#include "model/FieldKeys.h"
#include "model/FileKind.h"

#include <deque>
#include <sstream>

using namespace tavik_test;

namespace
{
struct CUndoFixture : CDocFixture
{
    // One user change: an entity with the given netname is appended.
    void Change(const std::string& strNetname) { doc.AddEntity("light", strNetname, "", CEditSource{}); }

    std::string LastNetname() const
    {
        // The empty list is handled apart because the unsigned count minus 1 would wrap round. The
        // empty string then stands for the state before the first change.
        const CEntityList& list = doc.GetEntityList();
        return list.GetCount() ? list.GetAt(list.GetCount() - 1).GetNetname() : std::string();
    }
};

} // namespace

TEST(Undo, RightAfterOpeningNothingCanBeUndoneAndOneChangeCanBe)
{
    CUndoFixture f;
    EXPECT_FALSE(f.doc.CanUndo());
    EXPECT_FALSE(f.doc.CanRedo());
    f.Change("a");
    EXPECT_TRUE(f.doc.CanUndo());
    f.doc.OnEditUndo();
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 0u);
    EXPECT_FALSE(f.doc.CanUndo());
    EXPECT_TRUE(f.doc.CanRedo());
    f.doc.OnEditRedo();
    EXPECT_EQ(f.LastNetname(), "a");
    EXPECT_TRUE(f.doc.CanUndo());
    EXPECT_FALSE(f.doc.CanRedo());
}

TEST(Undo, AHundredStepsBackByDefault)
{
    CUndoFixture f;
    for (int i = 1; i <= 101; ++i)
        f.Change(std::to_string(i));
    std::vector<std::string> aSeen;
    while (f.doc.CanUndo())
    {
        f.doc.OnEditUndo();
        aSeen.push_back(f.LastNetname());
    }
    ASSERT_EQ(aSeen.size(), 100u);
    EXPECT_EQ(aSeen.front(), "100");
    EXPECT_EQ(aSeen.back(), "1");
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 1u); // the state before "1" is gone
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), 1u);
    EXPECT_EQ(f.doc.GetUndoStore().GetRedoCount(), 100u);
}

TEST(Undo, EachStepIsNamedForUndoAndRedo)
{
    CUndoFixture f;
    EXPECT_EQ(f.doc.GetUndoName(), "");
    f.Change("a");
    EXPECT_EQ(f.doc.GetUndoName(), "New light");
    AppendEntities(f.doc, "{\n\"classname\" \"info_null\"\n}\n{\n\"classname\" \"info_null\"\n}\n");
    EXPECT_EQ(f.doc.GetUndoName(), "Paste 2 Entities");
    SetFieldValue(f.doc, 0, "goal_state", "2");
    EXPECT_EQ(f.doc.GetUndoName(), "Change of goal_state");
    f.doc.ToggleCommenting({1}, CEditSource{});
    EXPECT_EQ(f.doc.GetUndoName(), "Toggle Commenting of Entity");
    DeleteEntities(f.doc, {0, 1, 2});
    EXPECT_EQ(f.doc.GetUndoName(), "Delete 3 Entities");
    f.doc.Rename(0, "b", CEditSource{});
    EXPECT_EQ(f.doc.GetUndoName(), "Rename");

    // Undo takes the name with it to Redo, and the step before comes next.
    f.doc.OnEditUndo();
    EXPECT_EQ(f.doc.GetRedoName(), "Rename");
    EXPECT_EQ(f.doc.GetUndoName(), "Delete 3 Entities");
    f.doc.OnEditUndo();
    EXPECT_EQ(f.doc.GetRedoName(), "Delete 3 Entities");
    f.doc.OnEditRedo();
    EXPECT_EQ(f.doc.GetUndoName(), "Delete 3 Entities");
    EXPECT_EQ(f.doc.GetRedoName(), "Rename");
    while (f.doc.CanUndo())
        f.doc.OnEditUndo();
    EXPECT_EQ(f.doc.GetUndoName(), "");
    EXPECT_EQ(f.doc.GetRedoName(), "New light");
}

TEST(Undo, ANewChangeClearsRedo)
{
    CUndoFixture f;
    f.Change("a");
    f.Change("b");
    f.doc.OnEditUndo();
    EXPECT_TRUE(f.doc.CanRedo());
    f.Change("c");
    EXPECT_FALSE(f.doc.CanRedo());
    f.doc.OnEditUndo();
    EXPECT_EQ(f.LastNetname(), "a");
}

TEST(Undo, ASuspendedBracketTakesOneStep)
{
    CUndoFixture f;
    std::string strLights;
    for (int i = 0; i < 6; ++i)
        strLights += "{\n\"classname\" \"light\"\n\"netname\" \"x" + std::to_string(i) + "\"\n}\n";
    AppendEntities(f.doc, strLights);
    const std::string strBefore = Dump(f.doc);

    // A delete of many entities, each of which would take its own checkpoint.
    f.doc.DisableCheckPoint();
    for (std::size_t i = 0; i < f.doc.GetEntityList().GetCount(); ++i)
        DeleteEntities(f.doc, {i});
    f.doc.EnableCheckPoint();
    f.doc.CheckPoint();
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), 3u);
    f.doc.OnEditUndo();
    EXPECT_EQ(Dump(f.doc), strBefore);

    // Brackets nest, and one Enable too many does not disable the next bracket.
    f.doc.DisableCheckPoint();
    f.doc.DisableCheckPoint();
    f.doc.EnableCheckPoint();
    f.doc.CheckPoint();
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), 2u);
    f.doc.EnableCheckPoint();
    f.doc.EnableCheckPoint();
    f.doc.CheckPoint();
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), 3u);
    f.doc.DisableCheckPoint();
    f.doc.CheckPoint();
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), 3u);
    f.doc.EnableCheckPoint();
}

TEST(Undo, RestoresTheModifiedFlagStoredWithTheSnapshot)
{
    CUndoFixture f;
    CRecordingDocView view;
    f.doc.AddView(&view);
    f.Change("a");
    EXPECT_TRUE(f.doc.IsModified());
    f.Change("b"); // already modified: nothing to tell
    f.doc.OnEditUndo();
    f.doc.OnEditUndo();
    EXPECT_FALSE(f.doc.IsModified()); // as it was right after New
    f.doc.OnEditRedo();
    EXPECT_TRUE(f.doc.IsModified());
    f.doc.SetModifiedFlag(false);
    f.doc.SetModifiedFlag(false);
    EXPECT_EQ(view.m_aModified, (std::vector<bool>{true, false, true, false}));
    f.doc.RemoveView(&view);
}

// After a save only the saved state matches the file: undoing past it is a
// change to save again, redoing back to it is none. A compiled map keeps
// its history through a save as a text file does.
TEST(Undo, AfterASaveOnlyTheSavedStateIsUnmodified)
{
    for (const char* pszFixture : {"tf/2v2.ent", "base1-test.bsp"})
    {
        SCOPED_TRACE(pszFixture);
        CDocFixture f;
        const std::string strName = fs::path(pszFixture).filename().string();
        const std::string strPath = f.Copy(pszFixture, strName);
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        SetFieldValue(f.doc, 1, "_note", "first");
        SetFieldValue(f.doc, 1, "_note", "second");
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_FALSE(f.doc.IsModified());
        f.doc.OnEditUndo();
        EXPECT_EQ(f.doc.GetEntityList().GetAt(1).GetFieldValue("_note"), "first");
        EXPECT_TRUE(f.doc.IsModified());
        f.doc.OnEditUndo();
        EXPECT_FALSE(f.doc.GetEntityList().GetAt(1).HasField("_note"));
        EXPECT_TRUE(f.doc.IsModified());
        f.doc.OnEditRedo();
        f.doc.OnEditRedo();
        EXPECT_EQ(f.doc.GetEntityList().GetAt(1).GetFieldValue("_note"), "second");
        EXPECT_FALSE(f.doc.IsModified());
    }
}

TEST(Undo, UndoAndRedoResetEveryViewsListEvenWhenNothingChanged)
{
    CUndoFixture f;
    CRecordingDocView view;
    f.doc.AddView(&view);
    f.doc.OnEditUndo();
    f.doc.OnEditRedo();
    ASSERT_EQ(view.m_aUpdates.size(), 2u);
    EXPECT_TRUE(view.m_aUpdates[0].m_bReset);
    EXPECT_TRUE(view.m_aUpdates[1].m_bReset);
    EXPECT_EQ(f.host.m_nWaitCount, 2);
    EXPECT_EQ(f.host.m_nWaitDepth, 0);
    f.doc.RemoveView(&view);
}

TEST(Undo, SnapshotIsTheModifiedFlagThenTheListArchive)
{
    CUndoFixture f;
    f.doc.AddEntity("light", "", "", CEditSource{});
    const CUndoStore::Snapshot& snapshot = f.doc.GetUndoStore().GetUndoSnapshot(0);

    // The modified flag, then the list as it archives itself.
    std::vector<std::uint8_t> aExpected;
    CArchive ar(aExpected);
    f.doc.Serialize(ar);
    ASSERT_GE(aExpected.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(aExpected.begin(), aExpected.begin() + 4),
              (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(snapshot, aExpected);
    // The list part, byte by byte: one entity with one field, then the
    // list's reserved value, kind, header flag, empty header and trailer,
    // no line end read; last the abbreviations' state.
    std::vector<std::uint8_t> aHead = {1, 0, 0, 0, // modified
                                       1, 0, 0, 0, // entities
                                       1}; // fields
    CArchive arKey(aHead);
    arKey.WriteCount(CFieldKey(kClassname).GetId()); // the key by its number
    aHead.insert(aHead.end(), {5, 'l', 'i', 'g', 'h', 't', 0});
    ASSERT_GE(snapshot.size(), aHead.size());
    EXPECT_EQ(std::vector<std::uint8_t>(snapshot.begin(), snapshot.begin() + static_cast<std::ptrdiff_t>(aHead.size())),
              aHead);
    const std::vector<std::uint8_t> aTail = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(snapshot.end() - static_cast<std::ptrdiff_t>(aTail.size()), snapshot.end()),
              aTail);
}

TEST(Undo, TheFirstSnapshotOfAnOpenedMapIsItsArchiveAndUndoComesBackToIt)
{
    CUndoFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Copy("base1-test.map", "open.map")));
    const std::string strOpened = Dump(f.doc);
    const CUndoStore::Snapshot& snapshot = f.doc.GetUndoStore().GetUndoSnapshot(0);
    // The modified flag, then the list as it archives itself.
    std::vector<std::uint8_t> aExpected;
    CArchive ar(aExpected);
    f.doc.Serialize(ar);
    ASSERT_GE(aExpected.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(aExpected.begin(), aExpected.begin() + 4),
              (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(snapshot, aExpected);
    // At least three bytes a field: key, value and comment.
    std::size_t nFields = 0;
    for (std::size_t i = 0; i < f.doc.GetEntityList().GetCount(); ++i)
        nFields += f.doc.GetEntityList().GetAt(i).GetFieldCount();
    EXPECT_GT(nFields, 1000u);
    EXPECT_GE(snapshot.size(), nFields * 3);

    SetFieldValue(f.doc, 1, "netname", "changed");
    f.Change("more");
    f.doc.OnEditUndo();
    f.doc.OnEditUndo();
    EXPECT_EQ(Dump(f.doc), strOpened);
    EXPECT_FALSE(f.doc.CanUndo());
}

TEST(Undo, RandomEditsUndosAndRedosAlwaysLeaveTheClaimedState)
{
    for (unsigned nSeed = 1; nSeed <= 20; ++nSeed)
    {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        CUndoFixture f;
        std::mt19937 rng(nSeed);
        // The states the history should hold, recorded by dumping the
        // document: most recent first, as the user would walk them.
        std::deque<std::string> aUndo = {Dump(f.doc)};
        std::deque<std::string> aRedo;
        for (int nStep = 0; nStep < 200; ++nStep)
        {
            const int nOp = static_cast<int>(rng() % 10);
            const CEntityList& list = f.doc.GetEntityList();
            if (nOp < 5)
            {
                // An edit of some kind, then its checkpoint.
                const std::size_t nCount = list.GetCount();
                switch (rng() % 4)
                {
                case 0:
                {
                    // Sometimes with a brush, sometimes with a comment.
                    const std::string strClassname = rng() % 2 ? "light" : "func_door";
                    const std::string strNetname = "n" + std::to_string(rng() % 100);
                    const std::string strComment = rng() % 3 ? "" : " // c";
                    const std::string strBrush = rng() % 2 ? "{\n( 1 2 3 )\n}\n" : "";
                    AppendEntities(f.doc, "{\n\"classname\" \"" + strClassname + "\"\n\"netname\" \"" + strNetname +
                                              "\"" + strComment + "\n" + strBrush + "}\n");
                    break;
                }
                case 1:
                {
                    // A deleted entity takes no store: then an entity comes instead.
                    const std::size_t nIndex = nCount ? rng() % nCount : 0;
                    if (nCount && !list.GetAt(nIndex).m_bDeleted)
                        SetFieldValue(f.doc, nIndex, "k" + std::to_string(rng() % 5), std::to_string(rng()));
                    else
                        f.Change("first");
                    break;
                }
                case 2:
                    if (nCount)
                        DeleteEntities(f.doc, {rng() % nCount});
                    else
                        f.Change("first");
                    break;
                default:
                    if (nCount)
                        f.doc.ToggleCommenting({rng() % nCount}, CEditSource{});
                    else
                        f.Change("first");
                    break;
                }
                if (aUndo.size() > static_cast<std::size_t>(CUndoStore::kDefaultUndoLevels))
                    aUndo.pop_back();
                aUndo.push_front(Dump(f.doc));
                aRedo.clear();
            }
            else if (nOp < 8)
            {
                f.doc.OnEditUndo();
                if (aUndo.size() > 1)
                {
                    aRedo.push_front(aUndo.front());
                    aUndo.pop_front();
                }
            }
            else
            {
                f.doc.OnEditRedo();
                if (!aRedo.empty())
                {
                    if (aUndo.size() > 4)
                        aUndo.pop_back();
                    aUndo.push_front(aRedo.front());
                    aRedo.pop_front();
                }
            }
            ASSERT_EQ(Dump(f.doc), aUndo.front()) << "after step " << nStep;
            ASSERT_EQ(f.doc.CanUndo(), aUndo.size() > 1);
            ASSERT_EQ(f.doc.CanRedo(), !aRedo.empty());
        }
    }
}

namespace
{
// A store over one number, each snapshot padded to a given size.
struct CCounterStore
{
    int m_nValue = 0;
    std::size_t m_nPadding = 0;
    // Both callbacks capture this, so a fixture must stay where it was built: in a copy they would
    // still work on the original. Reading must follow the order of writing, the number and then
    // the padding.
    CUndoStore m_store{[this](CArchive& ar) {
                           if (ar.IsStoring())
                           {
                               ar.WriteInt(m_nValue);
                               const std::string strPad(m_nPadding, 'x');
                               ar.WriteString(strPad);
                           }
                           else
                           {
                               m_nValue = ar.ReadInt();
                               ar.ReadString();
                           }
                       },
                       [this] { m_nValue = -1; }};

    void Change(int nValue, bool bReplaceLatest = false)
    {
        m_nValue = nValue;
        m_store.CheckPoint(bReplaceLatest);
    }
    // Collects the value after each step back, newest first. The value held at the start is not in
    // the result, and the loop ends when only the oldest state is left.
    std::vector<int> UndoAll()
    {
        std::vector<int> a;
        while (m_store.Undo())
            a.push_back(m_nValue);
        return a;
    }
};
} // namespace

TEST(Undo, LevelsAreASettingFromOneToAHundred)
{
    CCounterStore s;
    EXPECT_EQ(s.m_store.GetUndoLevels(), 100);
    s.m_store.SetUndoLevels(10);
    s.Change(0);
    for (int i = 1; i <= 12; ++i)
        s.Change(i);
    EXPECT_EQ(s.UndoAll(), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // Fewer levels drop the oldest steps at once; the limits hold.
    for (int i = 1; i <= 12; ++i)
        s.Change(i);
    s.m_store.SetUndoLevels(2);
    EXPECT_EQ(s.UndoAll(), (std::vector<int>{11, 10}));
    s.m_store.SetUndoLevels(0);
    EXPECT_EQ(s.m_store.GetUndoLevels(), 1);
    s.m_store.SetUndoLevels(500);
    EXPECT_EQ(s.m_store.GetUndoLevels(), CUndoStore::kMaxUndoLevels);
}

TEST(Undo, TheMemoryBoundKeepsAtLeastOneStep)
{
    CCounterStore s;
    s.m_nPadding = 1000;
    // The level limit is set far above the seven states so that the memory bound alone decides
    // what is dropped.
    s.m_store.SetUndoLevels(100);
    s.m_store.SetMemoryBound(3500);
    s.Change(0);
    for (int i = 1; i <= 6; ++i)
        s.Change(i);
    // Three snapshots of about 1000 bytes fit; the rest went.
    EXPECT_LE(s.m_store.GetUndoBytes(), std::size_t(3500));
    EXPECT_EQ(s.m_store.GetUndoCount(), 3u);
    // However large a snapshot, one step back is kept.
    s.m_nPadding = 10000;
    // One such snapshot already exceeds the bound. Both the current state and the one before it
    // are kept regardless, so after 8 the store can still return to 7.
    s.Change(7);
    s.Change(8);
    EXPECT_EQ(s.UndoAll(), (std::vector<int>{7}));
}

TEST(Undo, ReplacingTheLatestStepNeverReplacesTheFirstState)
{
    CCounterStore s;
    s.Change(0);
    // On the first state alone, a replacing checkpoint still adds a step.
    s.Change(1, true);
    // Now a step lies above the first state, so 15 replaces 1 and 150 then replaces 15, leaving
    // only 150 and 0.
    s.Change(15, true);
    s.Change(150, true);
    EXPECT_EQ(s.m_store.GetUndoCount(), 2u);
    s.Change(7);
    EXPECT_EQ(s.UndoAll(), (std::vector<int>{150, 0}));
    EXPECT_EQ(s.m_store.GetRedoCount(), 2u);
}

TEST(Undo, KeystrokesInOneBoxMakeOneStepUntilTheBoxIsLeft)
{
    CUndoFixture f;
    f.doc.SetUndoLevels(10);
    f.doc.AddEntity("light", "", "", CEditSource{});
    const CEditOrigin boxA;
    const CEditOrigin boxB;
    const auto fnType = [&](const CEditOrigin* pBox, const char* pszValue) {
        CFieldStore store = f.doc.BeginStore(0);
        store.SetValue("light", pszValue);
        f.doc.EndStore(store, CEditSource{nullptr, nullptr, pBox});
    };
    const std::size_t nStart = f.doc.GetUndoStore().GetUndoCount();
    fnType(&boxA, "1");
    fnType(&boxA, "15");
    fnType(&boxA, "150");
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), nStart + 1);
    // Another box, or the same one after leaving it, is a new step; so is
    // an edit that comes from no box.
    fnType(&boxB, "x");
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), nStart + 2);
    f.doc.EndTyping();
    fnType(&boxB, "xy");
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), nStart + 3);
    f.doc.Rename(0, "lamp", {});
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), nStart + 4);
    fnType(&boxB, "xyz");
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), nStart + 5);
    // Undo takes the keystrokes of box A back at once.
    fnType(&boxA, "1");
    fnType(&boxA, "15");
    f.doc.OnEditUndo();
    EXPECT_EQ(f.doc.GetEntityList().GetAt(0).GetFieldValue("light"), "xyz");
    // After an Undo the next keystroke starts its own step.
    fnType(&boxA, "9");
    f.doc.OnEditUndo();
    EXPECT_EQ(f.doc.GetEntityList().GetAt(0).GetFieldValue("light"), "xyz");
}

// The first state of a history is written beside the views reading the
// list again: the snapshot is the one a checkpoint writes, and a view told
// meanwhile finds nothing to undo.
TEST(Undo, TheFirstStateWrittenBesideTheViewsIsTheCheckpointsState)
{
    CUndoFixture f;
    const std::string strMap = f.Put("hand.map", "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) w\n}\n}\n"
                                                 "{\n\"classname\" \"info_tfgoal\"\n\"g_a\" \"4\"\n}\n");
    ASSERT_TRUE(f.doc.OnOpenDocument(strMap));
    ASSERT_EQ(f.doc.GetUndoStore().GetUndoCount(), 1u);
    const CUndoStore::Snapshot aBeside = f.doc.GetUndoStore().GetUndoSnapshot(0);

    // The same state written by a checkpoint of its own.
    CUndoStore store([&](CArchive& ar) { f.doc.Serialize(ar); }, [] {});
    store.CheckPoint();
    EXPECT_EQ(store.GetUndoSnapshot(0), aBeside);

    CUndoStore beside([&](CArchive& ar) { f.doc.Serialize(ar); }, [] {});
    bool bCouldUndo = true;
    beside.StartBeside([&] { bCouldUndo = beside.CanUndo(); });
    EXPECT_FALSE(bCouldUndo);
    ASSERT_EQ(beside.GetUndoCount(), 1u);
    EXPECT_EQ(beside.GetUndoSnapshot(0), aBeside);
    // A history already under way takes a checkpoint as ever.
    beside.StartBeside([] {});
    EXPECT_EQ(beside.GetUndoCount(), 2u);

    // The history starts from the file as read: one change goes back to it.
    f.Change("a");
    f.doc.OnEditUndo();
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoSnapshot(0), aBeside);
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 2u);
}
