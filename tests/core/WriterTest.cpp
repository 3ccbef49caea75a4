// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreTestSupport.h"

#include "model/Abbreviations.h"
#include "model/FileKind.h"
#include "model/ProgramInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// Compares the exact text written for entity lists with text spelled out by hand. Each table case
// builds a list, which one loop writes twice, once as a string and once to a stream, against the
// same expected text. The later tests cover the header, the abbreviations and text that is read,
// written and read again, to show what survives the trip. Options and hull brushes are local
// objects handed to each call; only the stream test without those arguments works on the program's
// shared ones.
struct CWriteCase
{
    // Every member has a default, so a case names only what it needs: a map, no hull text and both
    // options off unless stated. Designated initialisers must follow the declaration order, so a
    // member added here has to appear at the same place in the cases that use it.
    const char* m_pszName = "";
    EFileKind m_nKind = KIND_MAP;
    // Receives a list that is still empty but already has its file kind set and its header
    // switched off. The loop calls it unchecked, and an empty std::function throws, so no case may
    // leave it out.
    std::function<void(CEntityList&)> m_fnBuild{};
    std::string m_strExpected{};
    std::string m_strHull{};
    bool m_bAbbreviations = false;
    bool m_bComments = false;
};

// Sets the fields in the order given, each with an empty comment, and returns the new entity so
// that a case can set flags or brush text on it. Callers finish with one reference before adding
// the next entity, which avoids relying on how the list stores them.
CEntity& Add(CEntityList& list, std::initializer_list<std::pair<const char*, const char*>> aFields)
{
    CEntity& entity = list.AddNew();
    for (const auto& [pszKey, pszValue] : aFields)
        entity.SetField(pszKey, pszValue, "");
    return entity;
}

// The trailing space belongs to the marker: a line is prefixed by plain concatenation, giving //TK
// comment { for an opening brace.
const std::string kTK = "//TK comment ";

const std::vector<CWriteCase>& WriteCases()
{
    static const std::vector<CWriteCase> s_aCases = {
        {.m_pszName = "commented-out light",
         .m_fnBuild =
             [](CEntityList& list) {
                 // The marker goes on every line of the entity, braces included, so three lines
                 // come out with three markers.
                 Add(list, {{"classname", "light"}}).m_bCommented = true;
             },
         .m_strExpected = kTK + "{\n" + kTK + "\"classname\" \"light\"\n" + kTK + "}\n"},
        {.m_pszName = "fields in their order",
         .m_fnBuild =
             [](CEntityList& list) {
                 // The classname gets no special place: it was set second and is written second.
                 Add(list, {{"z", "1"}, {"classname", "light"}, {"a", "2"}});
             },
         .m_strExpected = "{\n\"z\" \"1\"\n\"classname\" \"light\"\n\"a\" \"2\"\n}\n"},
        {.m_pszName = "abbreviations on",
         .m_nKind = KIND_ENT,
         .m_fnBuild =
             [](CEntityList& list) {
                 // Only classname values and field names are shortened, each by its own table. So
                 // goal_effects becomes g_e as a key but stays whole as the value of team_drop,
                 // and a key that happens to be i_t_g is left alone, since that short form belongs
                 // to classnames.
                 Add(list, {{"classname", "info_tfgoal"},
                            {"goal_effects", "1"},
                            {"team_drop", "goal_effects"},
                            {"i_t_g", "x"}});
                 // Names match as a whole. Replacing just the leading info_tfgoal would give
                 // i_t_g_timer instead of i_t_t.
                 Add(list, {{"classname", "info_tfgoal_timer"}});
             },
         .m_strExpected = "{\n\"classname\" \"i_t_g\"\n\"g_e\" \"1\"\n\"d_t\" \"goal_effects\"\n\"i_t_g\" \"x\"\n}\n"
                          "{\n\"classname\" \"i_t_t\"\n}\n",
         .m_bAbbreviations = true},
        {.m_pszName = "abbreviations off",
         .m_nKind = KIND_ENT,
         .m_fnBuild =
             [](CEntityList& list) {
                 Add(list, {{"classname", "info_tfgoal"}, {"goal_effects", "1"}});
             },
         .m_strExpected = "{\n\"classname\" \"info_tfgoal\"\n\"goal_effects\" \"1\"\n}\n"},
        {.m_pszName = "abbreviations apply to compiled map text too",
         .m_nKind = KIND_BSP,
         .m_fnBuild =
             [](CEntityList& list) {
                 Add(list, {{"classname", "info_player_teamspawn"}, {"broadcast", "b"}});
             },
         .m_strExpected = "{\n\"classname\" \"i_p_t\"\n\"b_b\" \"b\"\n}\n",
         .m_bAbbreviations = true},
        {.m_pszName = "hidden netnames",
         .m_fnBuild =
             [](CEntityList& list) {
                 // With the comments option on, the netname line of this classname goes behind
                 // //TK, while item_tfgoal below keeps its netname as an ordinary field.
                 Add(list, {{"classname", "info_tfgoal"}, {"netname", "flag"}});
                 Add(list, {{"classname", "item_tfgoal"}, {"netname", "key"}});
                 // Both markers stack when the entity is commented out as well: the entity's
                 // marker comes first on the line, then the one for the netname.
                 Add(list, {{"classname", "info_null"}, {"netname", "n"}}).m_bCommented = true;
             },
         .m_strExpected = "{\n\"classname\" \"info_tfgoal\"\n//TK \"netname\" \"flag\"\n}\n"
                          "{\n\"classname\" \"item_tfgoal\"\n\"netname\" \"key\"\n}\n" +
                          kTK + "{\n" + kTK + "\"classname\" \"info_null\"\n" + kTK + "//TK \"netname\" \"n\"\n" + kTK +
                          "}\n",
         .m_bComments = true},
        {.m_pszName = "netnames stay plain without the option",
         .m_fnBuild =
             [](CEntityList& list) {
                 Add(list, {{"classname", "info_tfgoal"}, {"netname", "flag"}});
             },
         .m_strExpected = "{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"flag\"\n}\n"},
        {.m_pszName = "compiled map text: no hidden netname, no brushes",
         .m_nKind = KIND_BSP,
         .m_fnBuild =
             [](CEntityList& list) {
                 Add(list, {{"classname", "worldspawn"}});
                 // Everything that would add text in a map is present here: brushes on the entity,
                 // hull text and the comments option. For a compiled map none of it may show, and
                 // the netname stays a plain field.
                 CEntity& door = Add(list, {{"classname", "func_door"}, {"netname", "gate"}});
                 door.m_strBrushes = "{\n( 1 )\n}\n";
                 door.m_bHasBrushes = true;
             },
         .m_strExpected =
             "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"func_door\"\n\"netname\" \"gate\"\n}\n",
         .m_strHull = "{\n( 0 )\n}\n",
         .m_bComments = true},
        {.m_pszName = "field comment",
         .m_fnBuild =
             [](CEntityList& list) {
                 // The stored comment keeps its own leading space. The writer puts two spaces, the
                 // slashes and one more space before it, hence two spaces between the slashes and
                 // lamp. A field with an empty comment gets no slashes at all.
                 CEntity& light = list.AddNew();
                 light.SetField("classname", "light", " lamp");
                 light.SetField("origin", "0 0 0", "");
             },
         .m_strExpected = "{\n\"classname\" \"light\"  //  lamp\n\"origin\" \"0 0 0\"\n}\n"},
        {.m_pszName = "entity comment lines come first and are not prefixed",
         .m_fnBuild =
             [](CEntityList& list) {
                 CEntity& light = Add(list, {{"classname", "light"}});
                 light.AppendComment("note");
                 light.m_bCommented = true;
             },
         .m_strExpected = kTK + "{\n//note\n" + kTK + "\"classname\" \"light\"\n" + kTK + "}\n"},
        {.m_pszName = "the first worldspawn written gets the hull file, any gets brush text of its own",
         .m_fnBuild =
             [](CEntityList& list) {
                 // A deleted worldspawn must not use up the hull text. It goes to the second one,
                 // ahead of that entity's own brushes; the third is commented out and gets
                 // nothing, and the fourth writes only its own ( 2 ). Taking the first worldspawn
                 // in the list instead of the first one written would lose the world's brushes.
                 Add(list, {{"classname", "worldspawn"}}).m_bDeleted = true;
                 Add(list, {{"classname", "worldspawn"}}).m_strBrushes = "{\n( own )\n}\n";
                 Add(list, {{"classname", "worldspawn"}}).m_bCommented = true;
                 Add(list, {{"classname", "worldspawn"}}).m_strBrushes = "{\n( 2 )\n}\n";
             },
         .m_strExpected = "{\n\"classname\" \"worldspawn\"\n// brush 0\n{\n( 1 )\n}\n{\n( own )\n}\n}\n" + kTK + "{\n" +
                          kTK + "\"classname\" \"worldspawn\"\n" + kTK +
                          "}\n{\n\"classname\" \"worldspawn\"\n{\n( 2 )\n}\n}\n",
         .m_strHull = "// brush 0\n{\n( 1 )\n}\n"},
        {.m_pszName = "an empty hull file gives a worldspawn without brushes",
         .m_fnBuild =
             [](CEntityList& list) {
                 Add(list, {{"classname", "worldspawn"}});
             },
         .m_strExpected = "{\n\"classname\" \"worldspawn\"\n}\n"},
        {.m_pszName = "an entity file carries no brushes, the world's nor an entity's own",
         .m_nKind = KIND_ENT,
         .m_fnBuild =
             [](CEntityList& list) {
                 // Brush text is set in both places it can come from, the entities and the hull,
                 // so a leak from either would show up in the expected text.
                 Add(list, {{"classname", "worldspawn"}}).m_strBrushes = "{\n( 0 )\n}\n";
                 Add(list, {{"classname", "func_wall"}}).m_strBrushes = "// brush 0\n{\n( 1 )\n}\n";
             },
         .m_strExpected = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"func_wall\"\n}\n",
         .m_strHull = "// brush 0\n{\n( 2 )\n}\n"},
        {.m_pszName = "brush text as stored, or behind the marker line by line",
         .m_fnBuild =
             [](CEntityList& list) {
                 Add(list, {{"classname", "func_wall"}}).m_strBrushes = "// brush 0\n{\n( 1 )\n}\n";
                 CEntity& hidden = Add(list, {{"classname", "func_wall"}});
                 // For a commented-out entity the brush text is split into lines and each gets the
                 // marker; the visible entity above has its text copied unchanged, numbering line
                 // included.
                 hidden.m_strBrushes = "{\n( 2 )\n}\n";
                 hidden.m_bCommented = true;
                 CEntity& unterminated = Add(list, {{"classname", "func_wall"}});
                 // This text has no final line end and the writer supplies none, so the brush's
                 // closing brace and the entity's marked closing brace share a line.
                 unterminated.m_strBrushes = "{\n( 3 )\n}";
                 unterminated.m_bCommented = true;
             },
         .m_strExpected = "{\n\"classname\" \"func_wall\"\n// brush 0\n{\n( 1 )\n}\n}\n" + kTK + "{\n" + kTK +
                          "\"classname\" \"func_wall\"\n" + kTK + "{\n" + kTK + "( 2 )\n" + kTK + "}\n" + kTK + "}\n" +
                          kTK + "{\n" + kTK + "\"classname\" \"func_wall\"\n" + kTK + "{\n" + kTK + "( 3 )\n" + kTK +
                          "}" + kTK + "}\n"},
        {.m_pszName = "deleted entities are left out",
         .m_fnBuild =
             [](CEntityList& list) {
                 Add(list, {{"classname", "light"}}).m_bDeleted = true;
                 Add(list, {{"classname", "info_null"}});
                 // A deleted entity without any fields leaves no trace either, not even an empty
                 // pair of braces.
                 list.AddNew().m_bDeleted = true;
             },
         .m_strExpected = "{\n\"classname\" \"info_null\"\n}\n"},
        {.m_pszName = "values and keys are written without escaping",
         .m_nKind = KIND_ENT,
         .m_fnBuild =
             [](CEntityList& list) {
                 // The inner quotes go out bare, the backslash and n stay two characters, and an
                 // empty key is still written as a pair of quotes.
                 Add(list, {{"classname", "light"}, {"message", "say \"hi\""}, {"", "\\n"}});
             },
         .m_strExpected = "{\n\"classname\" \"light\"\n\"message\" \"say \"hi\"\"\n\"\" \"\\n\"\n}\n"},
    };
    return s_aCases;
}
} // namespace

TEST(Writer, Cases)
{
    for (const CWriteCase& c : WriteCases())
    {
        SCOPED_TRACE(c.m_pszName);
        CEntityList list;
        list.m_nFileKind = c.m_nKind;
        // The header contains the program version, so leaving it off keeps the expected texts down
        // to the entities alone.
        list.m_bWriteHeader = false;
        c.m_fnBuild(list);
        CWriterOptions options;
        options.m_bUseAbbreviations = c.m_bAbbreviations;
        options.m_bUseComments = c.m_bComments;
        CHullFile hull;
        hull.Append(c.m_strHull);
        // Filled before the first write, deleted entities included, so that indexes match when the
        // fields are compared afterwards.
        CEntityList before;
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            before.Add(list.GetAt(i));
        EXPECT_EQ(WriteText(list, options, hull), c.m_strExpected);
        // Writing never changes the stored entities, apart from their kind.
        for (std::size_t i = 0; i < list.GetCount(); ++i)
        {
            EXPECT_EQ(FieldsOf(list.GetAt(i)), FieldsOf(before.GetAt(i)));
            // Writing sets the kind of the entities it puts out to that of the list. Deleted ones
            // are passed over, so nothing is expected of theirs.
            if (!list.GetAt(i).m_bDeleted)
            {
                EXPECT_EQ(list.GetAt(i).m_nFileKind, c.m_nKind);
            }
        }
        // The stream form writes the same.
        std::ostringstream out;
        // This is a second write of the same list and hull. It also shows that handing out the
        // hull text starts afresh each time: a worldspawn that got it in the first write gets it
        // again.
        FormatEntityList(out, list, options, hull);
        EXPECT_EQ(out.str(), c.m_strExpected);
    }
}

TEST(Writer, TheProgramHeaderNamesTheBuildsVersion)
{
    // The version is the one the build was made with, not a copy of it.
    EXPECT_EQ(ProgramVersion(), TAVIK_PROJECT_VERSION);
    const std::string strOwn = ProgramHeader("\n");
    // The macro has to be a string literal, because it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(strOwn, "// Edited by Tavik " TAVIK_PROJECT_VERSION
                      "\n// entities written by Tavik, an entity editor for Quake-family maps\n//\n");
    EXPECT_EQ(strOwn.substr(0, 18), "// Edited by Tavik");
    // The line end passed in must be used for every line of the header, including the bare slashes
    // that close it.
    EXPECT_EQ(ProgramHeader("\r\n"), "// Edited by Tavik " TAVIK_PROJECT_VERSION
                                     "\r\n// entities written by Tavik, an entity editor for Quake-family maps"
                                     "\r\n//\r\n");
    EXPECT_EQ(strOwn.find("http"), std::string::npos);
}

// Each row writes a single worldspawn with default options and an empty hull, so rows differ only
// in what stands before the entity.
TEST(Writer, HeaderByKind)
{
    const std::string strOwn = ProgramHeader("\n");
    const std::string strBody = "{\n\"classname\" \"worldspawn\"\n}\n";
    // These two lines count as a level editor's own only while they lead the header. With //
    // entity 0 after them the program's header goes in after the second line; with // mine in
    // front, nothing leads and it goes to the very top.
    const std::string strPeer = "// Game: Quake\n// Format: Valve\n";
    struct
    {
        EFileKind m_nKind;
        bool m_bWriteHeader;
        std::string m_strHeader;
        std::string m_strExpected;
    } const aCases[] = {
        // A level editor's own lines stay first; what follows them comes
        // after the program's header.
        {KIND_MAP, true, "// Game: Quake\n", "// Game: Quake\n" + strOwn + strBody},
        {KIND_MAP, true, strPeer + "// entity 0\n", strPeer + strOwn + "// entity 0\n" + strBody},
        {KIND_MAP, true, "// mine\n// Game: Quake\n", strOwn + "// mine\n// Game: Quake\n" + strBody},
        {KIND_MAP, true, "// Game: Quake\r\n// x\r\n", "// Game: Quake\r\n" + strOwn + "// x\r\n" + strBody},
        {KIND_MAP, true, "// Game: Quake", "// Game: Quake\n" + strOwn + strBody},
        // An entity file keeps its comments too.
        {KIND_ENT, true, strPeer, strPeer + strOwn + strBody},
        {KIND_NONE, true, "", strOwn + strBody},
        {KIND_BSP, true, "// Game: Quake\n", strBody},
        {KIND_MAP, false, "", strBody},
        {KIND_ENT, false, "", strBody},
    };
    for (const auto& c : aCases)
    {
        CEntityList list;
        list.m_nFileKind = c.m_nKind;
        list.m_bWriteHeader = c.m_bWriteHeader;
        list.m_strHeader = c.m_strHeader;
        Add(list, {{"classname", "worldspawn"}});
        CWriterOptions options;
        CHullFile hull;
        EXPECT_EQ(WriteText(list, options, hull), c.m_strExpected)
            << "kind " << c.m_nKind << " header " << c.m_bWriteHeader << " " << c.m_strHeader;
    }
}

TEST(Writer, TheHeaderReadsBackAsTheSameHeader)
{
    CEntityList list;
    list.m_nFileKind = KIND_MAP;
    list.m_strHeader = "// Game: Quake\n// Format: Valve\n";
    Add(list, {{"classname", "worldspawn"}});
    CWriterOptions options;
    CHullFile hull;
    const std::string strText = WriteText(list, options, hull);
    CEntityList again;
    ReadText(strText, KIND_MAP, again, options, hull);
    // The program's own lines must not end up in the stored header, or the next write would put
    // them out twice.
    EXPECT_EQ(again.m_strHeader, list.m_strHeader);
    ASSERT_EQ(again.GetCount(), 1u);
    EXPECT_EQ(WriteText(again, options, hull), strText);
}

TEST(Writer, ATrailingCommentSurvivesRewriting)
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    ReadText("{\n\"classname\" \"light\" // lamp\n}\n", KIND_ENT, list, options, hull);
    list.m_bWriteHeader = false;
    ASSERT_EQ(list.GetAt(0).GetFieldComment("classname"), " lamp");
    const std::string strOnce = WriteText(list, options, hull);
    // The text now has two spaces after the slashes where the input had one, yet both must read as
    // the same comment. Otherwise the gap would grow with every save.
    EXPECT_EQ(strOnce, "{\n\"classname\" \"light\"  //  lamp\n}\n");
    CEntityList again;
    ReadText(strOnce, KIND_ENT, again, options, hull);
    again.m_bWriteHeader = false;
    EXPECT_EQ(again.GetAt(0).GetFieldComment("classname"), " lamp");
    EXPECT_EQ(WriteText(again, options, hull), strOnce);
}

TEST(Writer, AValueWithAQuoteDoesNotReadBackTheSame)
{
    CEntityList list;
    list.m_nFileKind = KIND_ENT;
    Add(list, {{"classname", "light"}, {"message", "say \"hi\" now"}});
    CWriterOptions options;
    CHullFile hull;
    CEntityList again;
    ReadText(WriteText(list, options, hull), KIND_ENT, again, options, hull);
    ASSERT_EQ(again.GetCount(), 1u);
    // Only the difference is checked, not what the value turns into; the count above shows that
    // the entity itself still reads as one.
    EXPECT_NE(again.GetAt(0).GetFieldValue("message"), "say \"hi\" now");
}

// Both tables, written out here independently: short forms read as long
// ones and are written short only while the option is on.
TEST(Writer, AbbreviationTablesBothWays)
{
    struct
    {
        const char* m_pszShort;
        const char* m_pszLong;
    } const aClassnames[] =
        {
            {"i_p_t", "info_player_teamspawn"},
            {"i_t_g", "info_tfgoal"},
            {"i_t_t", "info_tfgoal_timer"},
        },
            aFieldNames[] = {
                {"g_a", "goal_activation"},
                {"g_e", "goal_effects"},
                {"t_s_h", "team_str_home"},
                {"t_s_m", "team_str_moved"},
                {"t_s_c", "team_str_carried"},
                {"n_s_h", "non_team_str_home"},
                {"n_s_m", "non_team_str_moved"},
                {"n_s_c", "non_team_str_carried"},
                {"b_b", "broadcast"},
                {"b_t", "team_broadcast"},
                {"b_n", "non_team_broadcast"},
                {"b_o", "owners_team_broadcast"},
                {"n_b", "netname_broadcast"},
                {"n_t", "netname_team_broadcast"},
                {"n_n", "netname_non_team_broadcast"},
                {"n_o", "netname_owners_team_broadcast"},
                {"d_t", "team_drop"},
                {"d_n", "non_team_drop"},
                {"d_n_t", "netname_team_drop"},
                {"d_n_n", "netname_non_team_drop"},
            };
    // The sizes catch an entry added to the program's tables but not here; the loops below catch
    // one that is missing or spelled differently.
    EXPECT_EQ(ClassnameAbbreviations().size(), std::size(aClassnames));
    EXPECT_EQ(FieldNameAbbreviations().size(), std::size(aFieldNames));

    // Takes the same entity in short and long spelling. A failed ASSERT leaves only this lambda,
    // so the remaining table entries are still checked.
    auto check = [](const std::string& strShortText, const std::string& strLongText, const std::string& strKey,
                    const std::string& strValue) {
        SCOPED_TRACE(strShortText);
        CWriterOptions options;
        CHullFile hull;
        CEntityList list;
        ReadText(strShortText, KIND_ENT, list, options, hull);
        list.m_bWriteHeader = false;
        ASSERT_EQ(list.GetCount(), 1u);
        // Entities hold long names whatever the file used: after reading g_a the value is found
        // under goal_activation, and a classname read as i_t_g is info_tfgoal.
        EXPECT_EQ(list.GetAt(0).GetFieldValue(strKey), strValue);
        EXPECT_TRUE(options.m_bUseAbbreviations);
        EXPECT_EQ(WriteText(list, options, hull), strShortText);
        // The option alone leaves a name as it was read; asking every name
        // to follow it spells them all its way.
        options.m_bUseAbbreviations = false;
        EXPECT_EQ(WriteText(list, options, hull), strShortText);
        // An entity remembers how its names were spelled when read, and that outranks the option.
        // Only once this is dropped does the option decide, here giving the long text.
        list.GetAt(0).ForgetSpellings();
        EXPECT_EQ(WriteText(list, options, hull), strLongText);
        // The same from the long side.
        CEntityList listLong;
        ReadText(strLongText, KIND_ENT, listLong, options, hull);
        listLong.m_bWriteHeader = false;
        options.m_bUseAbbreviations = true;
        EXPECT_EQ(WriteText(listLong, options, hull), strLongText);
        listLong.GetAt(0).ForgetSpellings();
        EXPECT_EQ(WriteText(listLong, options, hull), strShortText);
    };
    for (const auto& a : aClassnames)
    {
        check(std::string("{\n\"classname\" \"") + a.m_pszShort + "\"\n}\n",
              std::string("{\n\"classname\" \"") + a.m_pszLong + "\"\n}\n", "classname", a.m_pszLong);
    }
    for (const auto& a : aFieldNames)
    {
        // The classname item_tfgoal has no short form, so the field name is the only thing that
        // can change between the two texts.
        check(std::string("{\n\"classname\" \"item_tfgoal\"\n\"") + a.m_pszShort + "\" \"3\"\n}\n",
              std::string("{\n\"classname\" \"item_tfgoal\"\n\"") + a.m_pszLong + "\" \"3\"\n}\n", a.m_pszLong, "3");
    }
}

// The stream forms without options and hull work on the program's own.
TEST(Writer, StreamFormUsesTheProcessWideState)
{
    WriterOptions().m_bUseAbbreviations = true;
    // This appends to the shared hull, so the expected text holds only if that hull was empty
    // before.
    HullFile().Append("{\n( w )\n}\n");
    CEntityList list;
    list.m_nFileKind = KIND_MAP;
    list.m_bWriteHeader = false;
    Add(list, {{"classname", "worldspawn"}});
    Add(list, {{"classname", "info_tfgoal"}});
    std::ostringstream out;
    FormatEntityList(out, list);
    EXPECT_EQ(out.str(), "{\n\"classname\" \"worldspawn\"\n{\n( w )\n}\n}\n{\n\"classname\" \"i_t_g\"\n}\n");
    std::ostringstream one;
    FormatEntity(one, list.GetAt(1));
    EXPECT_EQ(one.str(), "{\n\"classname\" \"i_t_g\"\n}\n");
}

// A map saved by another editor: brush numbering lines stay in place, and
// entity numbering lines between entities with the entity after them.
TEST(Writer, NumberingCommentsAreWrittenBackBeforeTheirBlocks)
{
    const std::string strIn =
        "{\n\"classname\" \"worldspawn\"\n// brush 0\n{\n( 1 )\n}\n// brush 1\n{\n( 2 )\n}\n}\n// entity 1\n"
        "{\n\"classname\" \"func_door\"\n// brush 0\n{\n( 3 )\n}\n}\n";
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    // The hull goes to the read and the write alike, because the writer takes the world's brushes
    // from it as well as from the entity.
    ReadText(strIn, KIND_MAP, list, options, hull);
    list.m_bWriteHeader = false;
    EXPECT_EQ(WriteText(list, options, hull), strIn);
}
