// SPDX-License-Identifier: GPL-3.0-or-later
// The line that closes a brush block, read and written: what follows the
// block's "}" is read with its markers taken out, however the block itself
// was copied; a world written behind markers gets them on every line.

#include "CoreTestSupport.h"

#include "model/FileKind.h"

#include <sstream>

using namespace tavik_test;

namespace
{
// Puts a '\r' before each '\n', so "a\nb" becomes "a\r\nb". Pass it text with bare '\n' only: a
// line that already ends in CR LF would come out with two '\r'.
std::string WithCrLf(const std::string& str)
{
    std::string strOut;
    for (char c : str)
    {
        if (c == '\n')
            strOut += '\r';
        strOut += c;
    }
    return strOut;
}
} // namespace

TEST(BlockEnd, MarkersAfterTheClosingBraceAreTakenOutForEveryKindOfBlock)
{
    struct
    {
        const char* pszName;
        std::string strText;
        const char* pszClassname;
        const char* pszBrushes; // the entity's own, line ends as read
        // Brush text of a worldspawn goes to the hull file and not to the entity, so in each row
        // one of pszBrushes and pszHull is empty and the other holds the block.
        const char* pszHull;
    } const aCases[] = {
        {"a plain block", "{\n\"classname\" \"func_door\"\n{\n( 1 )\n} //TK comment \"target\" \"t1\"\n}\n",
         "func_door", "{\n( 1 )\n}\n", ""},
        {"a plain block with CR LF",
         WithCrLf("{\n\"classname\" \"func_door\"\n{\n( 1 )\n} //TK comment \"target\" \"t1\"\n}\n"), "func_door",
         "{\r\n( 1 )\r\n}\r\n", ""},
        {"a block holding a marker",
         "{\n\"classname\" \"func_door\"\n{\n//TK comment ( 1 )\n} //TK comment \"target\" \"t1\"\n}\n", "func_door",
         "{\n( 1 )\n}\n", ""},
        {"the closing brace on the last block line",
         "{\n\"classname\" \"func_door\"\n{\n( 1 ) }//TK comment //TK comment \"target\" \"t1\"\n}\n", "func_door",
         "{\n( 1 ) }\n", ""},
        {"a world block", "{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n} //TK comment \"target\" \"t1\"\n}\n",
         "worldspawn", "", "{\n( 1 )\n}\n"},
    };
    for (const auto& c : aCases)
    {
        // Window 0 stands for the reader that gets the whole string; 3 and 64 go to the one that
        // reads a stream. As 3 is less than the length of "//TK comment", a marker cannot fit in
        // one such window.
        for (std::size_t nWindow : {0u, 3u, 64u})
        {
            SCOPED_TRACE(std::string(c.pszName) + " window " + std::to_string(nWindow));
            // Options, hull and list are made anew for each window, since a flag or hull text left
            // from the run before would show up in the checks below.
            CWriterOptions options;
            CHullFile hull;
            CEntityList list;
            list.m_nFileKind = KIND_MAP;
            std::istringstream in(c.strText);
            if (nWindow == 0)
                CEntityReader(c.strText, options, hull).ParseEntityList(list);
            else
                CEntityReader(in, options, hull, nWindow).ParseEntityList(list);
            ASSERT_EQ(list.GetCount(), 1u);
            const CEntity& entity = list.GetAt(0);
            // A marker behind the block's "}" marks neither the entity as commented nor, as
            // checked last, the options as using comments.
            EXPECT_FALSE(entity.m_bCommented);
            EXPECT_TRUE(entity.m_bHasBrushes);
            // The "target" pair stands on the same line as the brace, so it is found only if
            // reading goes on behind the marker, or behind two in a row as in the fourth row.
            EXPECT_EQ(FieldsOf(entity),
                      (std::vector<FieldTuple>{{"classname", c.pszClassname, ""}, {"target", "t1", ""}}));
            EXPECT_EQ(entity.m_strBrushes, c.pszBrushes);
            EXPECT_EQ(hull.ReadAll(), c.pszHull);
            EXPECT_FALSE(options.m_bUseComments);
        }
    }
}

TEST(BlockEnd, ACommentedWorldPutsTheMarkerBeforeEveryLineAfterTheHull)
{
    // The hull's last line has no line end; the world's own brush text
    // follows it on lines of its own.
    CWriterOptions options;
    CHullFile hull;
    hull.Append("{\n( w )\n}");
    CEntity world("worldspawn", "", "{\n( 1 )\n}\n");
    world.m_bCommented = true;
    world.m_nFileKind = KIND_MAP;
    // The order is fields, hull text, the world's own brushes, closing brace. The hull's final "}"
    // has to get a line end from the writer, or the next "{" would join its line and miss its
    // marker.
    EXPECT_EQ(WriteEntity(world, options, hull), "//TK comment {\n"
                                                 "//TK comment \"classname\" \"worldspawn\"\n"
                                                 "//TK comment {\n"
                                                 "//TK comment ( w )\n"
                                                 "//TK comment }\n"
                                                 "//TK comment {\n"
                                                 "//TK comment ( 1 )\n"
                                                 "//TK comment }\n"
                                                 "//TK comment }\n");
}
