// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a compiled map writes its untouched lumps from the bytes it was
// opened with and stays as it was, history included, without reading the
// file back: what it shows and its lumps must be what opening the written
// file gives.

#include "DocTestSupport.h"

#include "bsp/BspFile.h"

#include <sstream>

using namespace tavik_test;

namespace
{
// What the views show of a document: the entities not deleted, in order,
// with everything they hold.
std::string DumpShown(const CTavikDoc& doc)
{
    std::ostringstream out;
    const CEntityList& list = doc.GetEntityList();
    out << "modified=" << doc.IsModified() << " kind=" << list.m_nFileKind << '\n';
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& e = list.GetAt(i);
        if (e.m_bDeleted)
            continue;
        out << e.GetClassname() << '|' << e.GetNetname() << '|' << e.m_bHasBrushes << e.m_bCommented << e.m_nGameCode
            << '|' << e.GetComments() << '\n';
        for (const auto& [strKey, field] : e.GetFields())
            out << "  " << strKey << '=' << field.m_strValue << "//" << field.m_strComment << '\n';
    }
    return out.str();
}
} // namespace

TEST(CompiledMapSave, TheDocumentAfterASaveIsTheWrittenFileAndKeepsItsHistory)
{
    for (const char* pszFixture : {"base1-test.bsp", "q1_cube.bsp", "formats/qbspfeatures_bsp2.bsp",
                                   "formats/hl_liquids_bmodels.bsp", "formats/q2_light_group.bsp"})
    {
        SCOPED_TRACE(pszFixture);
        CDocFixture f;
        ASSERT_TRUE(f.doc.OnOpenDocument(f.Copy(pszFixture, "in.bsp")));
        // An edit through the document and a deleted entity, so that the
        // history has a step and the list holds an entity not written.
        const CEntityList& list = f.doc.GetEntityList();
        ASSERT_GE(list.GetCount(), 2u);
        SetFieldValue(f.doc, 1, "_note", "saved once");
        // A point entity: removing a brush entity would renumber the models.
        for (std::size_t i = list.GetCount(); i-- > 1;)
        {
            if (!list.GetAt(i).m_bHasBrushes)
            {
                DeleteEntities(f.doc, {i});
                break;
            }
        }
        const std::size_t nCount = list.GetCount();
        const std::string strOut = (f.dir / "out.bsp").string();
        ASSERT_TRUE(f.doc.OnSaveDocument(strOut));
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_TRUE(f.doc.CanUndo());
        EXPECT_EQ(list.GetCount(), nCount);

        CDocFixture g;
        ASSERT_TRUE(g.doc.OnOpenDocument(strOut));
        EXPECT_EQ(DumpShown(f.doc), DumpShown(g.doc));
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
