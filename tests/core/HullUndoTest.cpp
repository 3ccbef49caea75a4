// SPDX-License-Identifier: GPL-3.0-or-later
// The world brushes that an Append or a Paste brings into the hull file go
// when that change is undone, come back when it is redone, and never reach
// a later save of the state before it.

#include "DocTestSupport.h"

#include "model/FileKind.h"

using namespace tavik_test;

namespace
{
// A map without a world of its own: an appended world's brushes fill the
// hull file (a second world would keep its brushes with it).
const char* const kOwnMap = "{\n\"classname\" \"func_wall\"\n{\n( own )\n}\n}\n";
const char* const kOtherMap = "{\n\"classname\" \"worldspawn\"\n{\n( other )\n}\n}\n";
const char* const kOwnWorld = "";
const char* const kBothWorlds = "{\n( other )\n}\n";
} // namespace

TEST(HullUndo, UndoingAnAppendTakesItsWorldBrushesOutAndRedoPutsThemBack)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("own.map", kOwnMap)));
    ASSERT_FALSE(f.doc.Append(f.Put("other.map", kOtherMap)));
    EXPECT_EQ(f.hull.ReadAll(), kBothWorlds);

    f.doc.OnEditUndo();
    EXPECT_EQ(f.hull.ReadAll(), kOwnWorld);
    const std::string strOut = (f.dir / "saved.map").string();
    ASSERT_TRUE(f.doc.OnSaveDocument(strOut));
    const std::string strSaved = ReadFileBytes(strOut);
    EXPECT_EQ(strSaved.find("other"), std::string::npos);
    EXPECT_NE(strSaved.find("( own )"), std::string::npos);

    f.doc.OnEditRedo();
    EXPECT_EQ(f.hull.ReadAll(), kBothWorlds);
}

TEST(HullUndo, ANewChangeAfterUndoDropsTheUndoneBrushesForGood)
{
    CDocFixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("own.map", kOwnMap)));
    ASSERT_FALSE(f.doc.Append(f.Put("other.map", kOtherMap)));
    f.doc.OnEditUndo();
    // A pasted worldspawn's brushes take the place of the undone ones.
    f.doc.PasteEntities("{\n\"classname\" \"worldspawn\"\n{\n( pasted )\n}\n}\n");
    EXPECT_EQ(f.hull.ReadAll(), "{\n( pasted )\n}\n");
    EXPECT_FALSE(f.doc.CanRedo());
    f.doc.OnEditUndo();
    EXPECT_EQ(f.hull.ReadAll(), kOwnWorld);
}

TEST(HullUndo, TheLengthHoldsAlsoWhenTheWorldWentToTheFile)
{
    // More than the hull keeps in memory before it writes to its file.
    CHullFile hull;
    const std::string strFirst(5u << 20, 'a');
    const std::string strSecond(3u << 20, 'b');
    hull.Append(strFirst);
    hull.Append(strSecond);
    ASSERT_EQ(hull.GetSize(), strFirst.size() + strSecond.size());
    hull.SetLength(strFirst.size() - 10);
    EXPECT_EQ(hull.ReadAll(), strFirst.substr(0, strFirst.size() - 10));
    hull.SetLength(strFirst.size() + strSecond.size());
    EXPECT_EQ(hull.ReadAll(), strFirst + strSecond);
    hull.SetLength(100);
    hull.Append("tail");
    EXPECT_EQ(hull.ReadAll(), std::string(100, 'a') + "tail");
    hull.SetLength(1u << 30);
    EXPECT_EQ(hull.GetSize(), 104u);
}
