// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a compiled map writes its untouched lumps from the bytes it was
// opened with and shows the written file without reading it back: the
// document and its lumps must be what opening the written file gives.

#include "DocTestSupport.h"

#include "bsp/BspFile.h"

using namespace tavik_test;

TEST(CompiledMapSave, TheDocumentAfterASaveIsTheWrittenFileOpened)
{
    for (const char* pszFixture : {"base1-test.bsp", "q1_cube.bsp", "formats/qbspfeatures_bsp2.bsp",
                                   "formats/hl_liquids_bmodels.bsp", "formats/q2_light_group.bsp"})
    {
        SCOPED_TRACE(pszFixture);
        CDocFixture f;
        ASSERT_TRUE(f.doc.OnOpenDocument(f.Copy(pszFixture, "in.bsp")));
        // An edit, a deleted entity and a commented one, so that the shown
        // list differs from the one saved.
        CEntityList& list = f.doc.GetEntityList();
        ASSERT_GE(list.GetCount(), 2u);
        list.GetAt(1).SetField("_note", "saved once", "");
        // A point entity: removing a brush entity would renumber the models.
        for (std::size_t i = list.GetCount(); i-- > 1;)
        {
            if (!list.GetAt(i).m_bHasBrushes)
            {
                list.GetAt(i).m_bDeleted = true;
                break;
            }
        }
        f.doc.SetModifiedFlag();
        const std::string strOut = (f.dir / "out.bsp").string();
        ASSERT_TRUE(f.doc.OnSaveDocument(strOut));
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_FALSE(f.doc.CanUndo());

        CDocFixture g;
        ASSERT_TRUE(g.doc.OnOpenDocument(strOut));
        EXPECT_EQ(Dump(f.doc), Dump(g.doc));
        ASSERT_NE(f.doc.GetBspFile(), nullptr);
        const std::vector<CBspLumpInfo> aShown = f.doc.GetBspFile()->GetLumps();
        const std::vector<CBspLumpInfo> aRead = g.doc.GetBspFile()->GetLumps();
        ASSERT_EQ(aShown.size(), aRead.size());
        for (std::size_t i = 0; i < aShown.size(); ++i)
        {
            EXPECT_EQ(aShown[i].m_strName, aRead[i].m_strName);
            EXPECT_EQ(aShown[i].m_nOffset, aRead[i].m_nOffset) << aShown[i].m_strName;
            EXPECT_EQ(aShown[i].m_nLength, aRead[i].m_nLength) << aShown[i].m_strName;
            EXPECT_EQ(f.doc.GetBspFile()->GetLumpData(i), g.doc.GetBspFile()->GetLumpData(i)) << aShown[i].m_strName;
        }
        EXPECT_EQ(f.doc.GetBspFile()->GetEntityText(), g.doc.GetBspFile()->GetEntityText());

        // Saved again, from memory and from the file read, the bytes agree.
        const std::string strAgain = (f.dir / "again.bsp").string();
        const std::string strFromRead = (g.dir / "from-read.bsp").string();
        ASSERT_TRUE(f.doc.OnSaveDocument(strAgain));
        ASSERT_TRUE(g.doc.OnSaveDocument(strFromRead));
        EXPECT_EQ(ReadFileBytes(strAgain), ReadFileBytes(strOut));
        EXPECT_EQ(ReadFileBytes(strFromRead), ReadFileBytes(strOut));
    }
}

TEST(CompiledMapSave, ARunThatEndsWithItsSaveWritesTheSameBytesWithoutReadingThemBack)
{
    CDocFixture f, g;
    g.doc.DisableShowingSaved();
    std::vector<std::string> aOut;
    for (CDocFixture* p : {&f, &g})
    {
        ASSERT_TRUE(p->doc.OnOpenDocument(p->Copy("base1-test.bsp", "in.bsp")));
        CEntityList& list = p->doc.GetEntityList();
        list.GetAt(1).SetField("_note", "saved once", "");
        for (std::size_t i = list.GetCount(); i-- > 1;)
        {
            if (!list.GetAt(i).m_bHasBrushes)
            {
                list.GetAt(i).m_bDeleted = true;
                break;
            }
        }
        p->doc.SetModifiedFlag();
        aOut.push_back((p->dir / "out.bsp").string());
        ASSERT_TRUE(p->doc.OnSaveDocument(aOut.back()));
        EXPECT_FALSE(p->doc.IsModified());
    }
    EXPECT_TRUE(ReadFileBytes(aOut[0]) == ReadFileBytes(aOut[1]));
    // Not read back: the deleted entity is still held, the shown map dropped it.
    EXPECT_EQ(g.doc.GetEntityList().GetCount(), f.doc.GetEntityList().GetCount() + 1);
    // Saved again, the same bytes.
    const std::string strAgain = (g.dir / "again.bsp").string();
    ASSERT_TRUE(g.doc.OnSaveDocument(strAgain));
    EXPECT_TRUE(ReadFileBytes(strAgain) == ReadFileBytes(aOut[1]));
}
