// SPDX-License-Identifier: GPL-3.0-or-later
// Entities read from a file keep their longer values and brush text as
// slices of the file's bytes, which the entity list keeps (keys are kept
// once for the process, short values in the field itself); an edit gives
// the edited text memory of its own, and letting go of the document lets
// go of the bytes.

#include "DocTestSupport.h"

#include "model/EntityReader.h"
#include "model/FileKind.h"
#include "model/TextBuffer.h"

#include <fstream>
#include <memory>

using namespace tavik_test;

namespace
{
const std::string kEntities = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"q.wad\"\n"
                              "\"message\" \"the first room of the test\"\n}\n"
                              "{\n\"classname\" \"light\"\n\"light\" \"200\"\n}\n"
                              "{\n\"classname\" \"func_door_secret\"\n\"targetname\" \"d1\"\n"
                              "// brush 0\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base 0 0 0 1 1\n}\n}\n";

bool LiesIn(std::string_view str, std::string_view strBuffer)
{
    return str.data() >= strBuffer.data() && str.data() + str.size() <= strBuffer.data() + strBuffer.size();
}

// Every value of the entity longer than a field holds itself, and its
// brush text, is a slice of the buffer; no key lies in it.
void ExpectBorrowed(const CEntity& entity, std::string_view strBuffer)
{
    for (const auto& [strKey, field] : entity.GetFields())
    {
        EXPECT_FALSE(LiesIn(strKey, strBuffer)) << strKey;
        const bool bLong = field.m_strValue.size() > 12;
        EXPECT_EQ(field.m_strValue.IsBorrowed(), bLong) << field.m_strValue;
        EXPECT_EQ(LiesIn(field.m_strValue, strBuffer), bLong) << field.m_strValue;
    }
    if (!entity.m_strBrushes.empty())
    {
        EXPECT_TRUE(entity.m_strBrushes.IsBorrowed() && LiesIn(entity.m_strBrushes, strBuffer));
    }
}
} // namespace

TEST(BorrowedText, UntouchedEntitiesReadFromTheFileAndAnEditedOneOwnsItsText)
{
    // A small file is read into a string, a large one into pages of its own: both are kept.
    std::string strLarge = kEntities;
    while (strLarge.size() < CTextBuffer::kLargeFile)
        strLarge += "{\n\"classname\" \"info_null\"\n\"origin\" \"1 2 3\"\n}\n";
    for (const auto& [strName, strText] : {std::pair{"small.map", kEntities}, std::pair{"large.map", strLarge}})
    {
        SCOPED_TRACE(strName);
        CDocFixture f;
        const std::string strPath = f.Put(strName, strText);
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        const CEntityList& list = f.doc.GetEntityList();
        ASSERT_EQ(list.GetBuffers().size(), 1u);
        const std::string_view strBuffer = list.GetBuffers()[0]->GetText();
        ASSERT_GE(list.GetCount(), 3u);
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            ExpectBorrowed(list.GetAt(i), strBuffer);
        EXPECT_TRUE(list.GetAt(2).GetClassname().IsBorrowed());
        EXPECT_EQ(list.GetAt(2).m_strBrushes, "// brush 0\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base 0 0 0 1 1\n}\n");

        SetFieldValue(f.doc, 1, "light", "300");
        SetFieldValue(f.doc, 1, "classname", "light_flame");
        const CEntity& light = list.GetAt(1);
        const CField* pField = light.LookupField("light");
        ASSERT_NE(pField, nullptr);
        EXPECT_FALSE(pField->m_strValue.IsBorrowed());
        EXPECT_FALSE(LiesIn(pField->m_strValue, strBuffer));
        EXPECT_EQ(pField->m_strValue, "300");
        EXPECT_FALSE(light.GetClassname().IsBorrowed());
        EXPECT_EQ(light.GetClassname(), "light_flame");
        // Every other entity still borrows.
        ExpectBorrowed(list.GetAt(0), strBuffer);
        ExpectBorrowed(list.GetAt(2), strBuffer);

        // A copy owns all of its text, so it outlives the list it came from.
        CEntityList listCopy;
        listCopy.Add(list.GetAt(2));
        const CEntity& copy = listCopy.GetAt(0);
        EXPECT_TRUE(copy.IsSameAs(list.GetAt(2)));
        EXPECT_FALSE(copy.m_strBrushes.IsBorrowed());
        for (const auto& [strKey, field] : copy.GetFields())
            EXPECT_FALSE(field.m_strValue.IsBorrowed()) << strKey;

        // Saved and read again, the edit is there and nothing else moved.
        const std::string strSaved = (f.dir / ("saved-" + std::string(strName))).string();
        ASSERT_TRUE(f.doc.OnSaveDocument(strSaved));
        CDocFixture g;
        ASSERT_TRUE(g.doc.OnOpenDocument(strSaved));
        EXPECT_TRUE(g.doc.GetEntityList().IsSameAs(list));
    }
}

TEST(BorrowedText, LettingGoOfTheDocumentOrRestoringASnapshotLetsGoOfTheFile)
{
    std::weak_ptr<const CTextBuffer> pKept;
    {
        CDocFixture f;
        ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("a.map", kEntities)));
        pKept = f.doc.GetEntityList().GetBuffers().at(0);
        ASSERT_FALSE(pKept.expired());
        // Opening another file, or a new document, lets go of the first one.
        ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("b.map", kEntities)));
        EXPECT_TRUE(pKept.expired());
        pKept = f.doc.GetEntityList().GetBuffers().at(0);
        f.doc.OnNewDocument();
        EXPECT_TRUE(pKept.expired());

        ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("c.map", kEntities)));
        pKept = f.doc.GetEntityList().GetBuffers().at(0);
        const std::string strBefore = Dump(f.doc);
        SetFieldValue(f.doc, 1, "light", "300");
        // Undo reads every field from the snapshot into memory of its own;
        // the file stays only as the text the unchanged entities are
        // written from, until the document lets go of it.
        f.doc.OnEditUndo();
        EXPECT_EQ(Dump(f.doc), strBefore);
        EXPECT_TRUE(f.doc.GetEntityList().GetBuffers().empty());
        EXPECT_EQ(f.doc.GetEntityList().m_asRead.m_pText, pKept.lock());
        f.doc.OnNewDocument();
        EXPECT_TRUE(pKept.expired());

        ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("d.map", kEntities)));
        pKept = f.doc.GetEntityList().GetBuffers().at(0);
    }
    EXPECT_TRUE(pKept.expired());
}

TEST(BorrowedText, AKeptBufferReadsAsACopiedText)
{
    // Lines whose markers are taken out are made again in the reader's own
    // memory: what follows a brush's "}" on such a line, a comment held
    // from it, and a block line with a line end of its own must be copied.
    std::vector<std::string> aTexts = {
        kEntities,
        "{\n\"classname\" \"func_wall\"\n{\n( 1 )\n}//TK comment \"message\" \"hi\" // note\n"
        "{\n( 2 )\n}//TK comment \"wait\" \"2\"\n}\n",
        "//TK comment {\n//TK comment \"classname\" \"func_wall\"\n//TK comment // brush 0\n"
        "//TK comment {\n//TK comment ( 1 )\n//TK comment }\n//TK comment }\n",
        "{\r\n\"classname\" \"func_wall\"\r\n{\r\n( 1 )\r\n}\r\n}\r\n",
        "{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n}\n}\n{\n\"classname\" \"func_wall\"\n  {\n( 2 ) }\n{\n( 3 )",
        "{\n\"g_a\" \"1\"\n\"classname\" \"i_t_g\"\n//TK \"netname\" \"n\"\n}\n",
        "{\r\"classname\" \"func_wall\"\r// brush 0\r{\r( 1 )\r}\r}\r",
        "{ \"classname\" \"light\" } { \"classname\" \"func_wall\"\n// b\n{\n( 1 )\n} }\n",
        "{\n\"message\" \"two\nlines\"\n\"classname\" \"light\"\n}\n",
    };
    for (const char* pszFixture : {"base1-test.map", "qbspfeatures.map", "tf/1popahs1xs.map"})
        aTexts.push_back(ReadFileBytes(FixturePath(pszFixture)));
    for (const std::string& strText : aTexts)
    {
        for (EFileKind nKind : {KIND_MAP, KIND_ENT, KIND_BSP})
        {
            SCOPED_TRACE(strText.substr(0, 60) + " as kind " + std::to_string(static_cast<int>(nKind)));
            CHullFile hullCopied, hullKept;
            CWriterOptions optionsCopied, optionsKept;
            CEntityList listCopied, listKept;
            ReadText(strText, nKind, listCopied, optionsCopied, hullCopied);
            listKept.m_nFileKind = nKind;
            CEntityReader(CTextBuffer::FromString(strText), optionsKept, hullKept).ParseEntityList(listKept);
            EXPECT_TRUE(listKept.IsSameAs(listCopied));
            EXPECT_EQ(hullKept.ReadAll(), hullCopied.ReadAll());
            EXPECT_EQ(optionsKept.m_bUseAbbreviations, optionsCopied.m_bUseAbbreviations);
            EXPECT_EQ(optionsKept.m_bUseComments, optionsCopied.m_bUseComments);
            // Written anew, both give the same text.
            for (std::size_t i = 0; i < listKept.GetCount(); ++i)
                listKept.GetAt(i).ForgetTextAsRead();
            EXPECT_EQ(WriteText(listKept, optionsCopied, hullKept), WriteText(listCopied, optionsCopied, hullCopied));
        }
    }
}

TEST(BorrowedText, TheWorldOfAnOpenMapIsPointedAtUntilSomethingElseJoinsIt)
{
    const std::string kWorld = "// brush 0\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) w 0 0 0 1 1\n}\n"
                               "// brush 1\n{\n( 2 2 2 ) ( 3 2 2 ) ( 2 3 2 ) w 0 0 0 1 1\n}\n";
    CDocFixture f;
    const std::string strPath =
        f.Put("world.map", "{\n\"classname\" \"worldspawn\"\n" + kWorld + "}\n{\n\"classname\" \"light\"\n}\n");
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    EXPECT_EQ(f.hull.GetKeptSize(), kWorld.size());
    EXPECT_EQ(f.hull.ReadAll(), kWorld);
    std::weak_ptr<const CTextBuffer> pKept = f.doc.GetEntityList().GetBuffers().at(0);

    // Saved unchanged, the file comes back byte for byte, header aside.
    const std::string strSaved = (f.dir / "saved.map").string();
    ASSERT_TRUE(f.doc.OnSaveDocument(strSaved));
    const std::string strWritten = ReadFileBytes(strSaved);
    EXPECT_NE(strWritten.find("\"classname\" \"worldspawn\"\n" + kWorld + "}\n"), std::string::npos);

    // A map appended to an open one without a world brings its world
    // into the hull file, pointed at too; Undo and Redo take it out and
    // bring it back.
    CDocFixture g;
    ASSERT_TRUE(g.doc.OnOpenDocument(g.Put("light.map", "{\n\"classname\" \"light\"\n}\n")));
    ASSERT_FALSE(g.doc.Append(strPath));
    EXPECT_EQ(g.hull.GetKeptSize(), kWorld.size());
    EXPECT_EQ(g.hull.ReadAll(), kWorld);
    g.doc.OnEditUndo();
    EXPECT_EQ(g.hull.ReadAll(), "");
    g.doc.OnEditRedo();
    EXPECT_EQ(g.hull.ReadAll(), kWorld);

    // Replacing the entities lets the list go of the file; the world it
    // brought stays pointed at until a new document.
    ASSERT_FALSE(f.doc.Replace(f.Put("light.ent", "{\n\"classname\" \"light\"\n}\n")));
    EXPECT_FALSE(pKept.expired());
    EXPECT_EQ(f.hull.ReadAll(), kWorld);
    f.doc.OnNewDocument();
    EXPECT_EQ(f.hull.ReadAll(), "");
    EXPECT_TRUE(pKept.expired());
}

TEST(BorrowedText, AHullFileKeepsItsOrderWhenPointedAtAndCopiedTextMix)
{
    const auto pBuffer = CTextBuffer::FromString("abcdefghij");
    const std::string_view str = pBuffer->GetText();
    CHullFile hull;
    hull.AppendKept(str.substr(0, 3), pBuffer);
    hull.AppendKept(str.substr(3, 2), pBuffer); // follows on: still one slice
    EXPECT_EQ(hull.GetKeptSize(), 5u);
    hull.Append("123");
    hull.AppendKept(str.substr(5, 2), pBuffer); // after a copy: copied
    EXPECT_EQ(hull.GetKeptSize(), 5u);
    EXPECT_EQ(hull.ReadAll(), "abcde123fg");
    hull.SetLength(4);
    EXPECT_EQ(hull.ReadAll(), "abcd");
    hull.SetLength(100);
    EXPECT_EQ(hull.ReadAll(), "abcde123fg");
    hull.SetLength(4);
    hull.Append("XY"); // what lay past the length is dropped first
    EXPECT_EQ(hull.ReadAll(), "abcdXY");
    EXPECT_EQ(hull.GetKeptSize(), 4u);
    hull.Truncate();
    EXPECT_EQ(hull.ReadAll(), "");
    EXPECT_EQ(hull.GetKeptSize(), 0u);
}
