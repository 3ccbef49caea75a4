// Undo and redo: the history's limits, the snapshot layout, and a
// randomised run checked against states recorded independently.

#include "DocTestSupport.h"

#include "document/Confirmations.h"
#include "document/TavikDoc.h"
#include "document/DocView.h"
#include "document/UndoStore.h"
#include "model/Archive.h"
#include "model/FileKind.h"

#include <deque>
#include <sstream>

using namespace tavik_test;

namespace
{
struct CUndoFixture : CDocFixture
{
    // One user change: an entity with the given netname is appended.
    void Change(const std::string& strNetname)
    {
        doc.GetEntityList().Add(CEntity("light", strNetname, ""));
        doc.SetModifiedFlag();
        doc.CheckPoint();
    }

    std::string LastNetname() const
    {
        const CEntityList& list = doc.GetEntityList();
        return list.GetCount() ? list.GetAt(list.GetCount() - 1).GetNetname() : std::string();
    }
};

// Counts how often the views were told, and with which hints.
class CRecordingView : public CDocView
{
public:
    std::vector<int> m_aHints;
    int m_nClearing = 0;
    void OnUpdate(CDocView*, int nHint, const void*) override { m_aHints.push_back(nHint); }
    void OnDocumentClearing() override { ++m_nClearing; }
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

TEST(Undo, FourStepsBackAtMost)
{
    CUndoFixture f;
    for (const char* psz : {"1", "2", "3", "4", "5"})
        f.Change(psz);
    std::vector<std::string> aSeen;
    while (f.doc.CanUndo())
    {
        f.doc.OnEditUndo();
        aSeen.push_back(f.LastNetname());
    }
    EXPECT_EQ(aSeen, (std::vector<std::string>{"4", "3", "2", "1"}));
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 1u); // the state before "1" is gone
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), 1u);
    EXPECT_EQ(f.doc.GetUndoStore().GetRedoCount(), 4u);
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
    for (int i = 0; i < 6; ++i)
        f.doc.GetEntityList().Add(CEntity("light", "x" + std::to_string(i), ""));
    f.doc.CheckPoint();
    const std::string strBefore = Dump(f.doc);

    // A delete of many entities, each of which would take its own checkpoint.
    f.doc.DisableCheckPoint();
    for (std::size_t i = 0; i < f.doc.GetEntityList().GetCount(); ++i)
    {
        f.doc.GetEntityList().GetAt(i).m_bDeleted = true;
        f.doc.CheckPoint();
    }
    f.doc.SetModifiedFlag();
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
    f.Change("a");
    EXPECT_TRUE(f.doc.IsModified());
    f.doc.OnEditUndo();
    EXPECT_FALSE(f.doc.IsModified()); // as it was right after New
    f.doc.OnEditRedo();
    EXPECT_TRUE(f.doc.IsModified());
}

TEST(Undo, UndoAndRedoTellEveryViewHintZeroEvenWhenNothingChanged)
{
    CUndoFixture f;
    CRecordingView view;
    f.doc.AddView(&view);
    f.doc.OnEditUndo();
    f.doc.OnEditRedo();
    EXPECT_EQ(view.m_aHints, (std::vector<int>{0, 0}));
    EXPECT_EQ(f.host.m_nWaitCount, 2);
    EXPECT_EQ(f.host.m_nWaitDepth, 0);
    f.doc.RemoveView(&view);
}

TEST(Undo, SnapshotIsTheModifiedFlagThenTheListArchive)
{
    CUndoFixture f;
    f.doc.GetEntityList().Add(CEntity("light", "", ""));
    f.doc.SetModifiedFlag();
    f.doc.CheckPoint();
    const CUndoStore::Snapshot& snapshot = f.doc.GetUndoStore().GetUndoSnapshot(0);

    std::vector<std::uint8_t> aExpected = {1, 0, 0, 0};
    CArchive ar(aExpected);
    f.doc.GetEntityList().Serialize(ar);
    EXPECT_EQ(snapshot, aExpected);
    // The list part, byte by byte: one entity with one field, then the
    // list's reserved value, kind, header flag and empty header.
    const std::vector<std::uint8_t> aHead = {1, 0, 0, 0,                                        // modified
                                             1, 0, 0, 0,                                        // entities
                                             1, 0, 0, 0,                                        // fields
                                             9, 'c', 'l', 'a', 's', 's', 'n', 'a', 'm', 'e', 5, 'l', 'i', 'g', 'h', 't', 0};
    ASSERT_GE(snapshot.size(), aHead.size());
    EXPECT_EQ(std::vector<std::uint8_t>(snapshot.begin(), snapshot.begin() + static_cast<std::ptrdiff_t>(aHead.size())), aHead);
    const std::vector<std::uint8_t> aTail = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(snapshot.end() - static_cast<std::ptrdiff_t>(aTail.size()), snapshot.end()), aTail);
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
            CEntityList& list = f.doc.GetEntityList();
            if (nOp < 5)
            {
                // An edit of some kind, then its checkpoint.
                const std::size_t nCount = list.GetCount();
                switch (rng() % 4)
                {
                case 0:
                    list.Add(CEntity(rng() % 2 ? "light" : "func_door", "n" + std::to_string(rng() % 100),
                                     rng() % 2 ? "{\n( 1 2 3 )\n}\n" : ""));
                    break;
                case 1:
                    if (nCount)
                        list.GetAt(rng() % nCount).SetField("k" + std::to_string(rng() % 5), std::to_string(rng()), rng() % 3 ? "" : " c");
                    break;
                case 2:
                    if (nCount)
                        list.GetAt(rng() % nCount).m_bDeleted = true;
                    break;
                default:
                    if (nCount)
                        list.GetAt(rng() % nCount).m_bCommented ^= true;
                    break;
                }
                f.doc.SetModifiedFlag(rng() % 4 != 0);
                f.doc.CheckPoint();
                if (aUndo.size() > 4)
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
