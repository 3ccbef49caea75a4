// Comments that would not survive saving as the plain rules store them:
// each is read, written, read and written again, and must keep its text
// and give the same file both times.

#include "CoreTestSupport.h"

#include "model/FileKind.h"

using namespace tavik_test;

TEST(CommentStability, CommentsThatLookLikeMarkersOrAreEmptyStayPut)
{
    struct
    {
        const char* pszName;
        const char* pszText;
        const char* pszComments;     // entity comment lines after the first read
        const char* pszFieldComment; // comment of "origin" after the first read
    } aCases[] = {
        {"an entity comment starting TK", "{\n// TK x\n\"classname\" \"light\"\n\"origin\" \"1 2 3\"\n}\n", "// TK x\n", ""},
        {"an entity comment starting TK comment", "{\n// TK comment y\n\"classname\" \"light\"\n\"origin\" \"0 0 0\"\n}\n",
         "// TK comment y\n", ""},
        {"an empty comment after a field", "{\n\"classname\" \"light\"\n\"origin\" \"0 0 0\"\n//\n// note\n}\n", "", " note"},
        {"an empty comment on the field's line", "{\n\"classname\" \"light\"\n\"origin\" \"0 0 0\" //\n}\n", "", ""},
        {"an empty comment before any field", "{\n//\n\"classname\" \"light\"\n\"origin\" \"0 0 0\"\n}\n", "//\n", ""},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CWriterOptions options;
        CHullFile hull;
        CEntityList first;
        ReadText(c.pszText, KIND_ENT, first, options, hull);
        ASSERT_GE(first.GetCount(), 1u);
        EXPECT_EQ(first.GetAt(0).GetComments(), c.pszComments);
        EXPECT_EQ(first.GetAt(0).GetFieldComment("origin"), c.pszFieldComment);
        EXPECT_FALSE(first.GetAt(0).m_bCommented);
        EXPECT_FALSE(options.m_bUseComments);

        const std::string strFirst = WriteText(first, options, hull);
        CEntityList second;
        ReadText(strFirst, KIND_ENT, second, options, hull);
        ExpectSameEntity(second.GetAt(0), first.GetAt(0), "read back");
        EXPECT_FALSE(options.m_bUseComments);
        EXPECT_EQ(WriteText(second, options, hull), strFirst);
    }
}
