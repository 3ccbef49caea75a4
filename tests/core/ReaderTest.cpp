// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreTestSupport.h"

#include "catalogue/Catalogue.h"
#include "model/FileKind.h"
#include "model/LineEnd.h"
#include "model/TextBuffer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace tavik_test;
using namespace std::string_literals;

namespace
{
// The state one entity should have once read. The defaults stand for a live entity without brushes
// or comments, so a case writes down just what differs: {.m_strFlags = "--D"} expects a deleted
// entity with no fields, no brush text, no comment lines and nothing ahead of it. CheckCase
// compares these members whether a case sets them or not.
struct CExpEntity
{
    // Key, value and comment of each field in file order; a field out of place fails the
    // comparison. The comment is expected as one blank and the trimmed text: both //lamp and "//
    // lamp  " come out as " lamp".
    std::vector<FieldTuple> m_aFields{};
    std::string m_strFlags = "---"; // B tied to brushes, C commented out, D deleted
    // Brush blocks as the entity keeps them, with the numbering comment lines that stood before
    // each. It can be empty while the B flag is set: the world's blocks go to the hull file or are
    // dropped, and a compiled map's "*4" model sets the flag without any block.
    std::string m_strBrushes{};
    // Comment lines found inside the braces before any field, from their // to their own line end.
    // Later ones join a field's comment or a brush block instead.
    std::string m_strComments{};
    // Whole lines between the previous entity and this one, line ends included. Lines ahead of the
    // first entity that has fields are expected in m_strHeader instead, and an entity without
    // fields passes its lines on to the next one.
    std::string m_strLeading{};
};

// One text to read and all that should come of it. A member left out is still checked, against its
// default: a case that sets no header also says that nothing may land in the header. Designated
// initializers have to follow the order of declaration, so a new member must go where the cases
// can name it in turn.
struct CReadCase
{
    const char* m_pszName = "";
    // Used twice: it tells the reader how to treat the text, and each entity read must carry it as
    // its own file kind.
    EFileKind m_nKind = KIND_NONE;
    // A std::string and not a plain pointer, so that a text can hold a zero byte. The case that
    // ends in one writes its literal with the s suffix; without that, the conversion would stop at
    // the zero and the byte would not be tested.
    std::string m_strText{};
    // Deleted entities count too: "{\n}\n" takes a place here although it has no fields.
    std::vector<CExpEntity> m_aEntities{};
    // Lines before the first entity with fields. For KIND_BSP the cases expect none to be kept.
    std::string m_strHeader{};
    // What the hull file should hold afterwards. In these cases that is the world's brush blocks
    // of a KIND_MAP text, with their numbering comments.
    std::string m_strHull{};
    // Whole lines left over after the last entity with fields; the rest of a closing brace's own
    // line is not part of them.
    std::string m_strTrailer{};
    // Expected to be turned on by a short name that was expanded, such as classname i_t_g or key
    // g_a.
    bool m_bAbbreviations = false;
    // Expected to be turned on by a netname standing behind the //TK marker.
    bool m_bComments = false;
};

// Puts the three flags into one string of fixed places, so that one comparison covers them all and
// a failure prints as "BC-" against "B--" instead of three bare booleans.
std::string Flags(const CEntity& entity)
{
    // The first character is made a std::string on purpose: adding plain chars to each other would
    // add their integer codes and not join them.
    return std::string(1, entity.m_bHasBrushes ? 'B' : '-') + (entity.m_bCommented ? 'C' : '-') +
           (entity.m_bDeleted ? 'D' : '-');
}

// Reads one case and compares all that the reader touches: the entities, the list's header and
// trailer, the hull file and the options. Each call starts with fresh objects, so options begin
// turned off and no brushes or entities carry over from the case before.
void CheckCase(const CReadCase& c)
{
    // The name is attached to each failure raised in this function, which is how a failed line is
    // traced back to its case.
    SCOPED_TRACE(c.m_pszName);
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    ReadText(c.m_strText, c.m_nKind, list, options, hull);
    // This has to be an ASSERT: the loop runs to the list's count and indexes the expected
    // entities with it, so a surplus entity would be read past the end of that vector. It leaves
    // this function alone, and the caller goes on with the next case.
    ASSERT_EQ(list.GetCount(), c.m_aEntities.size());
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        SCOPED_TRACE("entity " + std::to_string(i));
        const CEntity& entity = list.GetAt(i);
        const CExpEntity& expected = c.m_aEntities[i];
        // Order, values and comments all take part in the comparison. Two cases with a repeated
        // key or a short name therefore also fix where the field stays, not just what it holds.
        EXPECT_EQ(FieldsOf(entity), expected.m_aFields);
        EXPECT_EQ(Flags(entity), expected.m_strFlags);
        EXPECT_EQ(entity.m_strBrushes, expected.m_strBrushes);
        EXPECT_EQ(entity.GetComments(), expected.m_strComments);
        EXPECT_EQ(entity.m_strLeading, expected.m_strLeading);
        EXPECT_EQ(entity.m_nFileKind, c.m_nKind);
        // The two getters must agree with a plain field lookup for each entity read, those without
        // such a field included.
        EXPECT_EQ(entity.GetClassname(), entity.GetFieldValue("classname"));
        EXPECT_EQ(entity.GetNetname(), entity.GetFieldValue("netname"));
        // The game is classified from the classname as it stands after reading. A text with i_t_g
        // must give the code of info_tfgoal, so classifying before the short name is expanded
        // would fail here.
        EXPECT_EQ(entity.m_nGameCode, ClassifyGame(entity.GetClassname()));
    }
    EXPECT_EQ(list.m_strHeader, c.m_strHeader);
    EXPECT_EQ(list.m_strTrailer, c.m_strTrailer);
    // The whole content is compared, so brushes that should have been dropped or kept with their
    // entity show up here as surplus text.
    EXPECT_EQ(hull.ReadAll(), c.m_strHull);
    // Checked in every case, so the texts without short names prove that the option stays off.
    // Classname "g_a" and key "i_t_g" are such: each is a short name on the wrong side, and
    // neither may be expanded or turn the option on.
    EXPECT_EQ(options.m_bUseAbbreviations, c.m_bAbbreviations);
    EXPECT_EQ(options.m_bUseComments, c.m_bComments);
}

// One full brush face line, put into the commented-out text and into the expected brush text
// alike, so that the two cannot drift apart.
const std::string kFace = "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base 0 0 0 1 1";

// Cases by rule. A comment line inside an entity waits for what follows it. Ahead of a brush block
// it goes with the block; ahead of a field or the closing brace it joins the field before. So "//
// one" and "// two" after the classname give it the comment " one two", and "// last" before the
// end goes to speed as " last". With no field yet, as for "// a", it becomes an entity comment
// line. Text in front of the slashes, as in "x // note", stops it from waiting, and it joins the
// field even with a block next.
const std::vector<CReadCase>& ReadCases()
{
    // Built on the first call, when a test is running and kFace has long been set up. Removing a
    // marker is repeated until none is left: "( 1 ) //TK com//TK comment ment x" loses the inner
    // marker, which leaves "( 1 ) //TK comment x", and that loses its marker too and ends as "( 1
    // ) x". The blank after the word belongs to the marker, so "//TK commentary" stays. World
    // brushes go by file kind: KIND_MAP sends them to the hull file, KIND_ENT and KIND_BSP drop
    // them, and a block read before the classname is treated as an ordinary one.
    static const std::vector<CReadCase> s_aCases = {
        {.m_pszName = "point entity",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"light\"\n\"origin\" \"0 0 0\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}, {"origin", "0 0 0", ""}}}}},
        {.m_pszName = "what follows the last closing line is kept at the end, not read as an entity",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"light\"\n}\n\n// the end\r\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}}}},
         .m_strTrailer = "\n// the end\r\n"},
        {.m_pszName = "comment lines between entities belong to the entity after them",
         .m_nKind = KIND_MAP,
         .m_strText = "// entity 0\n{\n\"classname\" \"worldspawn\"\n}\n// entity 1\r\n\n// lamp\n"
                      "  {\n\"classname\" \"light\"\n} // rest of the line\n//TK comment {\n"
                      "//TK comment \"classname\" \"info_null\"\n//TK comment }\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}}},
                         {.m_aFields = {{"classname", "light", ""}}, .m_strLeading = "// entity 1\r\n\n// lamp\n"},
                         {.m_aFields = {{"classname", "info_null", ""}}, .m_strFlags = "-C-"}},
         .m_strHeader = "// entity 0\n"},
        {.m_pszName = "before the first entity with fields is the header, a marker without a brace too",
         .m_nKind = KIND_ENT,
         .m_strText = "//TK comment \"origin\" \"1\"\n{\n}\n// Game: Quake\n{\n\"classname\" \"light\"\n}\n"
                      "//TK comment  {\n//TK comment \"classname\" \"info_null\"\n//TK comment }\n",
         .m_aEntities = {{.m_strFlags = "--D"},
                         {.m_aFields = {{"classname", "light", ""}}},
                         {.m_aFields = {{"classname", "info_null", ""}}, .m_strFlags = "-C-"}},
         .m_strHeader = "//TK comment \"origin\" \"1\"\n// Game: Quake\n"},
        {.m_pszName = "the comments of an entity without fields go to the next one",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"worldspawn\"\n}\n// a\n{\n}\n// b\n{\n\"classname\" \"light\"\n}\n"
                      "// c\n{\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}}},
                         {.m_strFlags = "--D"},
                         {.m_aFields = {{"classname", "light", ""}}, .m_strLeading = "// a\n// b\n"},
                         {.m_strFlags = "--D"}},
         .m_strTrailer = "// c\n"},
        {.m_pszName = "no line end after the last brace gives no extra entity",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"light\"\n}",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}}}}},
        {.m_pszName = "compiled map text ending in a zero byte",
         .m_nKind = KIND_BSP,
         .m_strText = "{\n\"classname\" \"worldspawn\"\n}\n// x\n{\n\"classname\" \"light\"\n}\n\0"s,
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}}},
                         {.m_aFields = {{"classname", "light", ""}}}}},
        {.m_pszName = "comment after a field on its line",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"light\" //lamp\n\"origin\" \"0 0 0\"   //   by the door  \n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", " lamp"}, {"origin", "0 0 0", " by the door"}}}}},
        {.m_pszName = "comment line after a field joins that field",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"light\"\n\"origin\" \"0 0 0\" // a\n// near the door\n"
                      "\"light\" \"300\"\n  // bright\n// really\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""},
                                        {"origin", "0 0 0", " a near the door"},
                                        {"light", "300", " bright really"}}}}},
        {.m_pszName = "comment lines before any field are entity comment lines, as they were read from their //",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n// first\r\n  //second  \n\"classname\" \"light\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}}, .m_strComments = "// first\r\n//second  \n"}}},
        {.m_pszName = "short classname and field names are expanded",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"i_t_g\"\n\"g_a\" \"1\"\n\"g_e\" \"2\"\n}\n{\n\"classname\" \"i_p_t\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "info_tfgoal", ""},
                                        {"goal_activation", "1", ""},
                                        {"goal_effects", "2", ""}}},
                         {.m_aFields = {{"classname", "info_player_teamspawn", ""}}}},
         .m_bAbbreviations = true},
        {.m_pszName = "short names elsewhere are left alone",
         .m_nKind = KIND_ENT,
         .m_strText =
             "{\n\"classname\" \"g_a\"\n\"i_t_g\" \"x\"\n\"target\" \"g_a\"\n\"G_A\" \"1\"\n\"g_a \" \"2\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "g_a", ""},
                                        {"i_t_g", "x", ""},
                                        {"target", "g_a", ""},
                                        {"G_A", "1", ""},
                                        {"g_a ", "2", ""}}}}},
        {.m_pszName = "netname behind the netname marker",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"info_tfgoal\"\n//TK \"netname\" \"blue flag\"\n\"origin\" \"1 1 1\"\n}\n",
         .m_aEntities =
             {{.m_aFields = {{"classname", "info_tfgoal", ""}, {"netname", "blue flag", ""}, {"origin", "1 1 1", ""}}}},
         .m_bComments = true},
        {.m_pszName = "commented-out first entity with a brush",
         .m_nKind = KIND_MAP,
         .m_strText = "//TK comment {\n//TK comment \"classname\" \"func_wall\"\n//TK comment {\n//TK comment " +
                      kFace + "\n//TK comment }\n//TK comment }\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_wall", ""}},
                          .m_strFlags = "BC-",
                          .m_strBrushes = "{\n" + kFace + "\n}\n"}}},
        {.m_pszName = "commented-out entity after an ordinary one",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"light\"\n}\n//TK comment {\n//TK comment \"classname\" \"info_null\" // x\n"
                      "//TK comment }\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}}},
                         {.m_aFields = {{"classname", "info_null", " x"}}, .m_strFlags = "-C-"}}},
        {.m_pszName = "markers inside brush lines are removed",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"func_wall\"\n{\n//TK comment ( 1 )//TK comment ( 2 )\n}\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_wall", ""}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "{\n( 1 )( 2 )\n}\n"}}},
        {.m_pszName = "a brush model number of a compiled map marks brushes and keeps its place",
         .m_nKind = KIND_BSP,
         .m_strText = "{\n\"classname\" \"func_door\"\n\"model\" \"*4\"\n\"speed\" \"5\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_door", ""}, {"model", "*4", ""}, {"speed", "5", ""}},
                          .m_strFlags = "B--"}}},
        {.m_pszName = "a point entity's model file in a compiled map is an ordinary field",
         .m_nKind = KIND_BSP,
         .m_strText = "{\n\"classname\" \"misc_tree\"\n\"model\" \"progs/tree.mdl\"\n}\n"
                      "{\n\"model\" \"*2\"\n}\n{\n\"model\" \"*x\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "misc_tree", ""}, {"model", "progs/tree.mdl", ""}}},
                         {.m_aFields = {{"model", "*2", ""}}, .m_strFlags = "B--"},
                         {.m_aFields = {{"model", "*x", ""}}}}},
        {.m_pszName = "model of a text map is an ordinary field",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"misc_model\"\n\"model\" \"progs/a.mdl\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "misc_model", ""}, {"model", "progs/a.mdl", ""}}}}},
        {.m_pszName = "three brush blocks and a field after them",
         .m_nKind = KIND_MAP,
         .m_strText =
             "{\n\"classname\" \"func_door\"\n{\n( 1 )\n( 2 )\n}\n{\n( 3 )\n}\n  {\n( 4 )\n  }\n\"speed\" \"100\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_door", ""}, {"speed", "100", ""}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "{\n( 1 )\n( 2 )\n}\n{\n( 3 )\n}\n{\n( 4 )\n  }\n"}}},
        {.m_pszName = "block end shares its line with the entity end or a field",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"func_wall\"\n{ ignored\n( 1 ) } \"speed\" \"7\"\n{\n( 2 )\n} "
                      "}\n{\n\"classname\" \"light\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_wall", ""}, {"speed", "7", ""}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "{\n( 1 ) }\n{\n( 2 )\n}\n"},
                         {.m_aFields = {{"classname", "light", ""}}}}},
        {.m_pszName = "entity file drops worldspawn brushes only",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"worldspawn\"\n// brush 0\n{\n( 1 )\n}\n}\n{\n\"classname\" "
                      "\"func_wall\"\n{\n( 2 )\n}\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}}, .m_strFlags = "B--"},
                         {.m_aFields = {{"classname", "func_wall", ""}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "{\n( 2 )\n}\n"}}},
        {.m_pszName = "map sends worldspawn brushes to the hull file",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n}\n{\n( 2 )\n}\n\"wad\" \"a.wad\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}, {"wad", "a.wad", ""}}, .m_strFlags = "B--"}},
         .m_strHull = "{\n( 1 )\n}\n{\n( 2 )\n}\n"},
        {.m_pszName = "compiled map text drops worldspawn brushes",
         .m_nKind = KIND_BSP,
         .m_strText = "{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n}\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}}, .m_strFlags = "B--"}}},
        {.m_pszName = "worldspawn is known by the classname read before the block",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n{\n( 1 )\n}\n\"classname\" \"worldspawn\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "{\n( 1 )\n}\n"}}},
        {.m_pszName = "numbering comment lines travel with their brush blocks",
         .m_nKind = KIND_MAP,
         .m_strText = "// Game: Quake\n// entity 0\n{\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad\" // textures\n"
                      "// brush 0\n{\n( 1 )\n}\n// brush 1\n{\n( 2 )\n}\n}\n// entity 1\n{\n"
                      "\"classname\" \"func_door\"\n\t// brush 0\n// second line\n{\n( 3 )\n}\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}, {"wad", "a.wad", " textures"}},
                          .m_strFlags = "B--"},
                         {.m_aFields = {{"classname", "func_door", ""}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "// brush 0\n// second line\n{\n( 3 )\n}\n",
                          .m_strLeading = "// entity 1\n"}},
         .m_strHeader = "// Game: Quake\n// entity 0\n",
         .m_strHull = "// brush 0\n{\n( 1 )\n}\n// brush 1\n{\n( 2 )\n}\n"},
        {.m_pszName = "held comment lines of a commented-out entity",
         .m_nKind = KIND_MAP,
         .m_strText = "//TK comment {\n//TK comment \"classname\" \"func_wall\"\n//TK comment // brush 0\n"
                      "//TK comment {\n//TK comment ( 1 )\n//TK comment }\n//TK comment // after\n//TK comment }\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_wall", " after"}},
                          .m_strFlags = "BC-",
                          .m_strBrushes = "// brush 0\n{\n( 1 )\n}\n"}}},
        {.m_pszName = "held comment lines before a field or the end follow the field rule",
         .m_nKind = KIND_ENT,
         .m_strText =
             "{\n// a\n\"classname\" \"func_door\"\n// one\n   // two\n\"speed\" \"100\"\n{\n( 1 )\n}\n// last\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_door", " one two"}, {"speed", "100", " last"}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "{\n( 1 )\n}\n",
                          .m_strComments = "// a\n"}}},
        {.m_pszName = "a comment line behind other text is not held",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"func_door\"\nx // note\n{\n( 1 )\n}\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_door", " note"}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "{\n( 1 )\n}\n"}}},
        {.m_pszName = "the program's own header is skipped, another program's kept as comments",
         .m_nKind = KIND_MAP,
         .m_strText =
             "// Edited by Tavik v2.0 RC0.2\n// https://example.org/\n//\n// mine\n"
             "// Edited by the TeamFortress editor\n// x\n// y\n\n// also mine\n{\n\"classname\" \"worldspawn\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}}}},
         .m_strHeader = "// mine\n// Edited by the TeamFortress editor\n// x\n// y\n\n// also mine\n"},
        {.m_pszName = "entity file keeps header lines in the list",
         .m_nKind = KIND_ENT,
         .m_strText = "// note\n{\n\"classname\" \"worldspawn\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}}}},
         .m_strHeader = "// note\n"},
        {.m_pszName = "compiled map text keeps no header lines",
         .m_nKind = KIND_BSP,
         .m_strText = "// note\n{\n\"classname\" \"worldspawn\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}}}}},
        {.m_pszName = "group lines are kept as the file's own",
         .m_nKind = KIND_MAP,
         .m_strText = "//TK groupname \"a\" \"b\"\n//TK spawngroupname \"c\"\n\"d\" more\n// kept\n{\n\"classname\" "
                      "\"light\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}}}},
         .m_strHeader = "//TK groupname \"a\" \"b\"\n//TK spawngroupname \"c\"\n\"d\" more\n// kept\n"},
        {.m_pszName = "blanks, a tab or a byte-order mark before the first brace do not hide the entity",
         .m_nKind = KIND_MAP,
         .m_strText = "// h\n \t{\n\"classname\" \"light\"\n}\n\t{\n\"classname\" \"info_null\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}}}, {.m_aFields = {{"classname", "info_null", ""}}}},
         .m_strHeader = "// h\n"},
        {.m_pszName = "a marker that taking another out would make is taken out too",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"func_wall\"\n{\n( 1 ) //TK com//TK comment ment x\n}\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_wall", ""}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "{\n( 1 ) x\n}\n"}}},
        {.m_pszName = "a byte-order mark before the world",
         .m_nKind = KIND_BSP,
         .m_strText = "\xEF\xBB\xBF{\n\"classname\" \"worldspawn\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "worldspawn", ""}}}}},
        {.m_pszName = "a key alone gives an empty value",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"light\"\n\"target\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}, {"target", "", ""}}}}},
        {.m_pszName = "a value without its closing quote before the brace is empty",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"origin\" \"1 2 3\"\n\"classname\" \"light\n}\n",
         .m_aEntities = {{.m_aFields = {{"origin", "1 2 3", ""}, {"classname", "", ""}}}}},
        {.m_pszName = "a quoted value runs over line ends as they were",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"trigger_once\"\n\"message\" \"line one\r\nline two\nthree\" // c\n"
                      "\"wait\" \"1\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "trigger_once", ""},
                                        {"message", "line one\r\nline two\nthree", " c"},
                                        {"wait", "1", ""}}}}},
        {.m_pszName = "a repeated key replaces value and comment in place",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"light\" \"100\" // a\n\"classname\" \"light\"\n\"light\" \"200\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"light", "200", ""}, {"classname", "light", ""}}}}},
        {.m_pszName = "slashes and braces inside quotes are text",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"trigger_once\"\n\"message\" \"http://a // { b } c\" // real\n"
                      "\"noise\" \"}\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "trigger_once", ""},
                                        {"message", "http://a // { b } c", " real"},
                                        {"noise", "}", ""}}}}},
        {.m_pszName = "a comment keeps quotes and braces",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"light\" // say \"hi\" { }\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", " say \"hi\" { }"}}}}},
        {.m_pszName = "several fields on one line and a lone slash",
         .m_nKind = KIND_ENT,
         .m_strText = "{ \"classname\" \"light\" / \"origin\" \"1 2 3\"\t\"light\"\t\"5\" }\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}, {"origin", "1 2 3", ""}, {"light", "5", ""}}}}},
        {.m_pszName = "CR LF line ends",
         .m_nKind = KIND_MAP,
         .m_strText = "// h\r\n{\r\n\"classname\" \"func_wall\" // c\r\n// brush 0\r\n{\r\n( 1 )\r\n}\r\n}\r\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_wall", " c"}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "// brush 0\r\n{\r\n( 1 )\r\n}\r\n"}},
         .m_strHeader = "// h\r\n"},
        {.m_pszName = "whole lines between entities are kept as they are, the rest of a closing line not",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"light\"\n} trailing\n// between\njunk \"a\" \"b\"\n{\n\"classname\" "
                      "\"info_null\"\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}}},
                         {.m_aFields = {{"classname", "info_null", ""}},
                          .m_strLeading = "// between\njunk \"a\" \"b\"\n"}}},
        {.m_pszName = "an empty entity is deleted",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n// only a note\n}\n{\n\"classname\" \"light\"\n}\n",
         .m_aEntities = {{.m_strFlags = "--D", .m_strComments = "// only a note\n"},
                         {.m_aFields = {{"classname", "light", ""}}}}},
        {.m_pszName = "empty text", .m_nKind = KIND_MAP, .m_strText = "", .m_aEntities = {}},
        {.m_pszName = "brush text with capital K, a near-marker and markers in later blocks",
         .m_nKind = KIND_MAP,
         .m_strText = "{\n\"classname\" \"func_wall\"\n{\n( 1 ) SKY1\n( 2 ) //TK commentary\n}\n{\n( 3 ) BLACK\n"
                      "}//TK comment \"wait\" \"2\"\n}\n"
                      "//TK comment {\n//TK comment \"classname\" \"func_door\"\n//TK comment {\n"
                      "//TK comment ( 4 ) KK\n//TK comment }\n//TK comment }\n"
                      "{\n\"classname\" \"func_wall\"\n{\n( 5 ) K\n}\n}\n",
         .m_aEntities =
             {{.m_aFields = {{"classname", "func_wall", ""}, {"wait", "2", ""}},
               .m_strFlags = "B--",
               .m_strBrushes = "{\n( 1 ) SKY1\n( 2 ) //TK commentary\n}\n{\n( 3 ) BLACK\n}\n"},
              {.m_aFields = {{"classname", "func_door", ""}}, .m_strFlags = "BC-", .m_strBrushes = "{\n( 4 ) KK\n}\n"},
              {.m_aFields = {{"classname", "func_wall", ""}}, .m_strFlags = "B--", .m_strBrushes = "{\n( 5 ) K\n}\n"}}},
        {.m_pszName = "blocks one after another, one with a marker, the last cut off by the end",
         .m_nKind = KIND_MAP,
         .m_strText =
             "{\n\"classname\" \"func_wall\"\n{\n( 1 )\n}\n{\n( 2 ) //TK comment x\n}\n{\n( 3 )\n}\n{ 4\n( 4 )\n}\n{\n",
         .m_aEntities = {{.m_aFields = {{"classname", "func_wall", ""}},
                          .m_strFlags = "B--",
                          .m_strBrushes = "{\n( 1 )\n}\n{\n( 2 ) x\n}\n{\n( 3 )\n}\n{\n( 4 )\n}\n{\n}\n"}}},
        {.m_pszName = "8-bit bytes pass unchanged",
         .m_nKind = KIND_ENT,
         .m_strText = "{\n\"classname\" \"light\"\n\"message\" \"caf\xE9 \x80\xFF\" // \xA0note\n}\n",
         .m_aEntities = {{.m_aFields = {{"classname", "light", ""}, {"message", "caf\xE9 \x80\xFF", " \xA0note"}}}}},
    };
    // Handed out by reference to a const table that lives until the program ends, so a caller may
    // keep references into it.
    return s_aCases;
}
} // namespace

// Runs the whole table in one test. A fatal failure in CheckCase returns from that function only,
// so the cases after it still run and report.
TEST(Reader, Cases)
{
    for (const CReadCase& c : ReadCases())
        CheckCase(c);
}

// Puts very long runs in each place where a line's text is kept: header, field value, field
// comment and brush line. The message line alone has 11 + 100000 + 5 + 50000 = 150016 characters,
// so a reader that went through a line buffer of fixed size would cut or split it.
TEST(Reader, LongLinesAreReadWhole)
{
    // Lengths differ from place to place, and so do the letters, so a failure shows which part was
    // cut or mixed up with another.
    const std::string strValue(100000, 'v');
    const std::string strComment(50000, 'c');
    // 20004 characters with its brackets. It needs no valid plane, since brush lines are kept as
    // text.
    const std::string strBrush = "( " + std::string(20000, '1') + " )";
    // Goes through CheckCase, so the flags, hull file and options are checked for this text as
    // well. The field comment is expected with one blank in front, the header line exactly as
    // written.
    CheckCase({.m_pszName = "long lines",
               .m_nKind = KIND_MAP,
               .m_strText = "// " + strComment + "\n{\n\"classname\" \"func_wall\"\n\"message\" \"" + strValue +
                            "\" // " + strComment + "\n{\n" + strBrush + "\n}\n}\n",
               .m_aEntities = {{.m_aFields = {{"classname", "func_wall", ""}, {"message", strValue, " " + strComment}},
                                .m_strFlags = "B--",
                                .m_strBrushes = "{\n" + strBrush + "\n}\n"}},
               .m_strHeader = "// " + strComment + "\n"});
}

// Several files may be read with the same options, so a file without short names or marked
// netnames must not undo what an earlier one turned on. The test reads such a text twice, once
// with both options on and once with both off.
TEST(Reader, OptionsAreOnlyEverTurnedOn)
{
    CWriterOptions options;
    // Set by hand, as if an earlier file had turned both on.
    options.m_bUseAbbreviations = true;
    options.m_bUseComments = true;
    CHullFile hull;
    CEntityList list;
    // The classname is spelled out and the netname has no marker, so this text gives no reason to
    // turn either option on.
    ReadText("{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"x\"\n}\n", KIND_ENT, list, options, hull);
    EXPECT_TRUE(options.m_bUseAbbreviations);
    EXPECT_TRUE(options.m_bUseComments);

    // The same text with options that start off. Without this half, a reader that turned both on
    // for any text would pass the test.
    CWriterOptions off;
    ReadText("{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"x\"\n}\n", KIND_ENT, list, off, hull);
    EXPECT_FALSE(off.m_bUseAbbreviations);
    EXPECT_FALSE(off.m_bUseComments);
}

// Reads three texts into one list and one hull file, then clears the list. Each step builds on the
// state left by the one before, so the order of the reads matters: the expected counts, indexes
// and header texts all add up along the way.
TEST(Reader, ListIsAppendedToAndHeadersAdded)
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    // An entity and a header that were there before any reading; both must survive the reads
    // below, the entity at index 0.
    list.AddNew().SetField("classname", "info_null", "");
    list.m_strHeader = "// old\n";
    ReadText("// new\n{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n}\n}\n", KIND_MAP, list, options, hull);
    // Fatal on a mismatch, because the lines below index the list up to 1.
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0).GetClassname(), "info_null");
    EXPECT_EQ(list.GetAt(1).GetClassname(), "worldspawn");
    // No comment is lost: a map's header lines join the ones stored.
    EXPECT_EQ(list.m_strHeader, "// old\n// new\n");

    // A second map's world keeps its brushes with it.
    ReadText("{\n\"classname\" \"worldspawn\"\n{\n( 2 )\n}\n}\n", KIND_MAP, list, options, hull);
    // The one set by hand plus two worlds. A second worldspawn is added as an entity of its own at
    // index 2 and is not merged into the first.
    EXPECT_EQ(list.GetCount(), 3u);
    // The hull file still holds the first world's block alone. The second world's block is found
    // in its own entity, so the two worlds' brushes do not run together.
    EXPECT_EQ(hull.ReadAll(), "{\n( 1 )\n}\n");
    EXPECT_EQ(list.GetAt(2).m_strBrushes, "{\n( 2 )\n}\n");
    // This text has no lines ahead of its entity, so the header must come through unchanged, not
    // emptied or doubled.
    EXPECT_EQ(list.m_strHeader, "// old\n// new\n");

    // An entity file adds to the header it finds.
    ReadText("// more\n{\n\"classname\" \"light\"\n}\n", KIND_ENT, list, options, hull);
    // Header texts stand in the order in which the files were read.
    EXPECT_EQ(list.m_strHeader, "// old\n// new\n// more\n");
    // Clear forgets what lay around the entities, the file's line end too.
    list.m_strTrailer = "// end\n";
    // The trailer and line end are given values first, so that the checks after Clear cannot pass
    // merely because nothing had been set. By now the list also holds four entities and three
    // header lines.
    list.m_nLineEnd = EncodeLineEnd("\r\n");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.m_strHeader, "");
    EXPECT_EQ(list.m_strTrailer, "");
    // kNoLineEnd is the value that stands for no line end known, so the next file read into the
    // list is not bound to the CR LF of the last.
    EXPECT_EQ(list.m_nLineEnd, kNoLineEnd);
}

// Takes entities one by one from a single reader, then from a stream. One call skips what stands
// before the opening brace, reads to the closing one and drops the rest of that line, so the next
// call starts at the beginning of a line.
TEST(Reader, ParseEntityReadsOneEntityAtATime)
{
    // Has text ahead of the first brace and behind the first closing brace; neither may end up in
    // an entity or disturb the next one.
    const std::string strText = "junk {\n\"classname\" \"light\"\n} rest\n{\n\"classname\" \"info_null\"\n}\n";
    CWriterOptions options;
    CHullFile hull;
    CEntityReader reader(strText, options, hull);
    CEntity first;
    reader.ParseEntity(first);
    // Exactly one key: "junk" and "rest" have made no field.
    EXPECT_EQ(KeysOf(first), std::vector<std::string>{"classname"});
    EXPECT_EQ(first.GetClassname(), "light");
    // The first entity takes 7 + 20 + 7 characters, line ends counted, so the reader must stand at
    // 34, on the second opening brace. Stopping right behind the closing brace would leave it at "
    // rest".
    EXPECT_EQ(reader.GetPosition(), strText.find("{\n\"classname\" \"info_null\""));
    CEntity second;
    reader.ParseEntity(second);
    EXPECT_EQ(second.GetClassname(), "info_null");
    // The last line end is consumed along with its entity. A loop that runs until AtEnd therefore
    // does not go round once more for an empty entity.
    EXPECT_TRUE(reader.AtEnd());
    // Reading at the end is allowed and gives an entity without fields. The call itself reports
    // nothing, so a caller has to ask AtEnd.
    CEntity none;
    reader.ParseEntity(none);
    EXPECT_EQ(none.GetFieldCount(), 0u);

    // The stream form leaves the stream just after the entity it read.
    std::istringstream in(strText);
    CEntity a, b;
    // No reader is kept between the two calls; the stream's position is all that connects them. If
    // the first call read ahead and did not put the rest back, the second would miss info_null.
    ParseEntity(in, a);
    ParseEntity(in, b);
    EXPECT_EQ(a.GetClassname(), "light");
    EXPECT_EQ(b.GetClassname(), "info_null");
}

// When an entity is read by itself there is no list to take the file kind from, so the entity's
// own kind decides what becomes of world brushes. The same text is read as both kinds into the
// same hull file.
TEST(Reader, ParseEntityUsesTheEntitysFileKind)
{
    const std::string strText = "{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n}\n}\n";
    CWriterOptions options;
    CHullFile hull;
    CEntity ent;
    // Must be set before parsing, because the brush block is dealt with while the text is being
    // read.
    ent.m_nFileKind = KIND_ENT;
    CEntityReader(strText, options, hull).ParseEntity(ent);
    // Checked between the two reads on purpose: the hull file is shared, and after the second read
    // it is no longer empty.
    EXPECT_EQ(hull.ReadAll(), "");
    CEntity map;
    map.m_nFileKind = KIND_MAP;
    CEntityReader(strText, options, hull).ParseEntity(map);
    EXPECT_EQ(hull.ReadAll(), "{\n( 1 )\n}\n");
    // The brushes have gone to the hull file, but the entity must still know that it has some.
    EXPECT_TRUE(map.m_bHasBrushes);
}

// The rule for both forms: a literal that matches in full is consumed, and one that does not
// leaves the position where it was. Callers can thus try one marker after another at the same
// place.
TEST(Reader, MatchLiteral)
{
    // 14 characters: 5 for "//TK ", 8 for "comment " and 1 for the brace. The positions below
    // follow from that.
    const std::string strText = "//TK comment {";
    CWriterOptions options;
    CHullFile hull;
    CEntityReader reader(strText, options, hull);
    // Shares its first 5 characters with the text and differs at the sixth, so a match that
    // advanced while comparing would be caught standing at 5.
    EXPECT_FALSE(reader.MatchLiteral("//TK groupname "));
    EXPECT_EQ(reader.GetPosition(), 0u);
    EXPECT_TRUE(reader.MatchLiteral("//TK "));
    EXPECT_EQ(reader.GetPosition(), 5u);
    EXPECT_FALSE(reader.MatchLiteral("comment {x")); // runs past the end
    EXPECT_EQ(reader.GetPosition(), 5u);
    // The 9 characters left match exactly up to the end, which must count as a match; the same
    // literal with one more character has just failed.
    EXPECT_TRUE(reader.MatchLiteral("comment {"));
    EXPECT_TRUE(reader.AtEnd());
    // At the end there is nothing left to compare, and the answer is a plain no.
    EXPECT_FALSE(reader.MatchLiteral("x"));

    // The stream form, which has to read characters in order to compare them and so must go back
    // after a mismatch.
    std::istringstream in(strText);
    EXPECT_FALSE(MatchLiteral(in, "//TK x"));
    EXPECT_EQ(in.tellg(), std::streampos(0));
    EXPECT_TRUE(MatchLiteral(in, "//TK "));
    EXPECT_EQ(in.tellg(), std::streampos(5));
    EXPECT_FALSE(MatchLiteral(in, "comment {x"));
    // The failed literal ran into the end of the stream. tellg answers -1 when the stream is in a
    // failed state, so getting 5 shows that the position was restored and that the stream can
    // still be read.
    EXPECT_EQ(in.tellg(), std::streampos(5));
}

// The stream forms work on the program's own options and hull file.
TEST(Reader, StreamFormUsesTheProcessWideState)
{
    // Touches each piece of shared state once: a world brush for the hull file, the short
    // classname i_t_g for one option and a marked netname for the other.
    std::istringstream in(
        "{\n\"classname\" \"worldspawn\"\n{\n( 9 )\n}\n}\n{\n\"classname\" \"i_t_g\"\n//TK \"netname\" \"n\"\n}\n");
    CEntityList list;
    // ParseEntityList takes no file kind, so the list must carry it beforehand. KIND_MAP is what
    // sends the world's block to the hull file.
    list.m_nFileKind = KIND_MAP;
    ParseEntityList(in, list);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(1).GetClassname(), "info_tfgoal");
    // The call was given neither options nor a hull file, so the results are looked up through the
    // process-wide accessors.
    EXPECT_TRUE(WriterOptions().m_bUseAbbreviations);
    EXPECT_TRUE(WriterOptions().m_bUseComments);
    // Compares the whole process-wide hull file, so the test counts on no brushes having been put
    // there earlier in the same process.
    EXPECT_EQ(HullFile().ReadAll(), "{\n( 9 )\n}\n");
}

// Builds one text of nine entities and the fields expected from it, then reads it through both
// constructors of the reader. Each entity is looked up and edited right after it is copied out,
// before the next one is looked at, so an edit that spilled into a neighbour would show in the
// final comparison.
TEST(Reader, EntitiesOfEveryFieldCountKeepTheirFieldsAndFindThem)
{
    // Read one after another, from a kept buffer and from a text: a large
    // entity's key index and a repeated key behave as when set one by one.
    std::string strText;
    // Holds the eight entities that have fields; the empty one is left out here and skipped when
    // reading back.
    std::vector<std::vector<FieldTuple>> aExpected;
    // Large and small counts take turns, 33 before 2 and 40 before 1, so that anything left over
    // from a large entity would show in the small one after it. The 0 puts an empty entity in the
    // middle.
    for (int nCount : {1, 3, 4, 5, 0, 33, 2, 40, 1})
    {
        strText += "{\n";
        std::vector<FieldTuple> aFields;
        for (int i = 0; i < nCount; ++i)
        {
            // A count of 3 gives the keys classname, k1 and k2 with the values v0, v1 and v2.
            const std::string strKey = i == 0 ? "classname" : "k" + std::to_string(i);
            strText += "\"" + strKey + "\" \"v" + std::to_string(i) + "\"\n";
            aFields.emplace_back(strKey, "v" + std::to_string(i), "");
        }
        // Counts of 1 and 2 go without the repeated key. For the others aFields[1] is surely
        // there, which the assignment below needs.
        if (nCount > 2)
        {
            strText += "\"k1\" \"again\"\n"; // the later value, at the first one's place
            // With a count of 3 the expected fields are classname v0, k1 again, k2 v2: still
            // three, because the repeated line adds none.
            std::get<1>(aFields[1]) = "again";
        }
        strText += "}\n";
        // An entity without fields is read as a deleted one, so it is not among those expected.
        if (nCount > 0)
            aExpected.push_back(aFields);
    }
    // One pass through a CTextBuffer, one through the string itself; both must give the same
    // entities.
    for (bool bKept : {true, false})
    {
        SCOPED_TRACE(bKept ? "kept buffer" : "text");
        // New for each pass, since reading appends and the entities of the first pass have been
        // edited.
        CEntityList list;
        list.m_nFileKind = KIND_MAP;
        CWriterOptions options;
        CHullFile hull;
        if (bKept)
            CEntityReader(CTextBuffer::FromString(strText), options, hull).ParseEntityList(list);
        else
            CEntityReader(strText, options, hull).ParseEntityList(list);
        std::vector<std::vector<FieldTuple>> aRead;
        for (std::size_t i = 0; i < list.GetCount(); ++i)
        {
            CEntity& entity = list.GetAt(i);
            // This is the entity with a count of 0. It has a place in the list but no counterpart
            // in aExpected.
            if (entity.m_bDeleted)
                continue;
            // Copied before the edits below, so that aRead keeps the fields as they were read.
            aRead.push_back(FieldsOf(entity));
            // Looks up each key by name, which for the large entities goes through the key index
            // and not just through the order of the fields.
            for (const auto& [strKey, strValue, strComment] : aRead.back())
            {
                const CField* pField = entity.LookupField(strKey);
                // Fatal, because the pointer is used on the next line.
                ASSERT_NE(pField, nullptr) << strKey;
                EXPECT_EQ(pField->m_strValue, strValue);
            }
            // Must be worked out before the edits, since the first of them creates k1 where it was
            // missing. An entity with classname alone gains k1 and added and goes from 1 field to
            // 3; one read with 33 gains only added and ends with 34.
            const std::size_t nNew = entity.HasField("k1") ? 1 : 2;
            entity.SetField("k1", "set", "");
            entity.SetField("added", "1", "");
            EXPECT_EQ(entity.GetFieldValue("k1"), "set");
            EXPECT_EQ(entity.GetFieldValue("added"), "1");
            EXPECT_EQ(entity.GetFieldCount(), aRead.back().size() + nNew);
        }
        // Compares count, order, values and comments of all entities at once, after the edits, on
        // the copies taken before them.
        EXPECT_EQ(aRead, aExpected);
    }
}
