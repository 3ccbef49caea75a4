// SPDX-License-Identifier: GPL-3.0-or-later
// The definition readers: the real files of six games, damaged copies of
// them, and the pieces of both formats one by one.

#include "CoreTestSupport.h"

#include "catalogue/BuiltinDefinitions.h"
#include "catalogue/Catalogue.h"
#include "definitions/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// The path is returned as a string because LoadDefinitionFiles is given its files as a list of
// strings.
std::string DefinitionFixture(const std::string& strName)
{
    return FixturePath("definitions/" + strName).string();
}

// Flattens the errors to their printed form, in order, so that one comparison covers position,
// wording and number, and a failure prints the messages themselves. A read without faults gives an
// empty list.
std::vector<std::string> ErrorTexts(const CEntityDefinitions& defs)
{
    std::vector<std::string> a;
    for (const CDefinitionError& error : defs.GetErrors())
        a.push_back(error.ToString());
    return a;
}

// The order of GetKeys is kept, inherited keys included, so the tests that use this also fix where
// a base's keys stand among the class's own.
std::vector<std::string> KeyNames(const CEntityDefinitions& defs, const std::string& strClass)
{
    std::vector<std::string> a;
    for (const CKeyDefinition& key : defs.GetKeys(strClass))
        a.push_back(key.m_strName);
    return a;
}

// Joins value and text, so the flag 1 with the text "Start off" becomes "1=Start off". The default
// mark and the long description of an option are left out and have to be checked apart.
std::vector<std::string> OptionValues(const CKeyDefinition& key)
{
    std::vector<std::string> a;
    for (const CKeyOption& option : key.m_aOptions)
        a.push_back(option.m_strValue + "=" + option.m_strText);
    return a;
}

// The point and solid classes of every file, counted with grep over its
// text (lines beginning with @PointClass or @SolidClass in any case;
// QUAKED headers with '?' or a size), not with the reader.
struct CFileCount
{
    const char* m_pszFile;
    std::size_t m_nPoint;
    std::size_t m_nSolid;
    // Base classes are counted apart because they are no entity classes. The .def row has 0 here.
    std::size_t m_nBase;
};
// A row must be counted anew when its fixture changes. Quake.fgd, for example, has 76 point and 24
// solid classes, which makes 100 entity classes, and its 11 bases are not among them.
const CFileCount kFileCounts[] = {
    {"Quake.fgd", 76, 24, 11},     {"Teamfortress.fgd", 95, 22, 14}, {"Quake2.fgd", 122, 25, 10},
    {"HalfLife.fgd", 142, 51, 25}, {"Hexen2.fgd", 212, 52, 19},      {"Rubicon2.def", 93, 30, 0},
};
} // namespace

TEST(Definitions, EveryRealFileReadsWithItsClasses)
{
    for (const CFileCount& count : kFileCounts)
    {
        SCOPED_TRACE(count.m_pszFile);
        // Each file is loaded alone, so a base class that only another game defines cannot hide an
        // unresolved name.
        const CEntityDefinitions defs = LoadDefinitionFiles({DefinitionFixture(count.m_pszFile)});
        EXPECT_EQ(ErrorTexts(defs), std::vector<std::string>{});
        EXPECT_EQ(defs.CountClasses(CLASS_POINT), count.m_nPoint);
        EXPECT_EQ(defs.CountClasses(CLASS_SOLID), count.m_nSolid);
        EXPECT_EQ(defs.CountClasses(CLASS_BASE), count.m_nBase);
        // The sum shows that bases stay out of the entity classes: for Hexen2.fgd it is 212 + 52 =
        // 264, without the 19 bases.
        EXPECT_EQ(defs.GetEntityClasses().size(), count.m_nPoint + count.m_nSolid);
    }
}

// Checks inheritance on real classes: the order of the merged keys, the options of flags and
// choices, and the types and defaults that reach a class through its bases.
TEST(Definitions, QuakeLightAndDoorHaveTheirInheritedKeys)
{
    const CEntityDefinitions defs = LoadDefinitionFiles({DefinitionFixture("Quake.fgd")});
    // light_globe: base(Appearflags, Light, Target, Targetname), then its own spawnflags.
    EXPECT_EQ(KeyNames(defs, "light_globe"), (std::vector<std::string>{"spawnflags", "light", "wait", "delay", "mangle",
                                                                       "style", "target", "killtarget", "targetname"}));
    const CKeyDefinition* pFlags = defs.FindKey("light_globe", "spawnflags");
    ASSERT_NE(pFlags, nullptr);
    EXPECT_EQ(pFlags->m_nType, KEY_FLAGS);
    // Flags come out by rising bit value, in one list under one key, although light_globe has
    // spawnflags of its own besides its bases.
    EXPECT_EQ(OptionValues(*pFlags), (std::vector<std::string>{"1=Start off", "256=Not on Easy", "512=Not on Normal",
                                                               "1024=Not on Hard", "2048=Not in Deathmatch"}));
    const CKeyDefinition* pStyle = defs.FindKey("light", "style");
    ASSERT_NE(pStyle, nullptr);
    EXPECT_EQ(pStyle->m_nType, KEY_CHOICES);
    EXPECT_EQ(pStyle->m_strDescription, "Appearance");
    EXPECT_EQ(pStyle->m_strDefault, "0");
    // The size is asserted before the indexing below, since a shorter list would be read past its
    // end.
    ASSERT_EQ(pStyle->m_aOptions.size(), 12u);
    // The second option has the value 10, so a place in the list must not be taken for the value.
    // Values are held as text.
    EXPECT_EQ(pStyle->m_aOptions[1].m_strValue, "10");
    EXPECT_EQ(pStyle->m_aOptions[1].m_strText, "Fluorescent flicker");
    const CKeyDefinition* pLight = defs.FindKey("light", "light");
    ASSERT_NE(pLight, nullptr);
    EXPECT_EQ(pLight->m_nType, KEY_INTEGER);
    EXPECT_EQ(pLight->m_strDefault, "300");

    const CKeyDefinition* pSounds = defs.FindKey("func_door", "sounds");
    ASSERT_NE(pSounds, nullptr);
    EXPECT_EQ(OptionValues(*pSounds),
              (std::vector<std::string>{"0=Silent", "1=Stone", "2=Machine", "3=Stone Chain", "4=Screechy Metal"}));
    // The two types are the ends of a link: target holds the name of another entity, targetname
    // the name by which others refer to this one.
    EXPECT_EQ(defs.FindKey("func_door", "target")->m_nType, KEY_TARGET_DESTINATION);
    EXPECT_EQ(defs.FindKey("func_door", "targetname")->m_nType, KEY_TARGET_SOURCE);
    EXPECT_EQ(defs.FindKey("func_door", "wait")->m_strDefault, "3");
    const CClassDefinition* pDoor = defs.FindEntityClass("func_door");
    ASSERT_NE(pDoor, nullptr);
    EXPECT_EQ(pDoor->m_nKind, CLASS_SOLID);
    EXPECT_EQ(pDoor->m_strDescription, "Basic door");
    EXPECT_EQ(defs.FindEntityClass("Appearflags"), nullptr) << "a base class is no entity class";
    // FindClass still finds the base, whereas FindEntityClass just above does not.
    EXPECT_NE(defs.FindClass("Appearflags"), nullptr);

    // A model given as an expression is kept as written.
    const CClassDefinition* pCells = defs.FindEntityClass("item_cells");
    ASSERT_NE(pCells, nullptr);
    ASSERT_EQ(pCells->m_aProperties.size(), 1u);
    EXPECT_EQ(pCells->m_aProperties[0].first, "model");
    // Only a piece of the expression is looked for, enough to show that the condition was kept and
    // not reduced to a single model path.
    EXPECT_NE(pCells->m_aProperties[0].second.find("spawnflags & 1 ->"), std::string::npos);
}

// Cuts and patches two real files around func_door, then checks three things for each copy: the
// first error with its position, the class counts, and one class on either side of the damage.
TEST(Definitions, DamagedCopiesGiveALocatedErrorAndKeepTheOtherClasses)
{
    // Read as bytes, so the carriage returns stay in the text. The search for the closing brackets
    // below depends on them.
    const std::string strQuake = ReadFileBytes(DefinitionFixture("Quake.fgd"));
    // The " : " and the description in the search text keep it from stopping at a longer name such
    // as func_door_secret.
    const std::size_t nDoor = strQuake.find("func_door : \"Basic door\"");
    ASSERT_NE(nDoor, std::string::npos);
    // The search starts at func_door, so that the speed key of an earlier class is not the one
    // changed.
    const std::size_t nSpeed = strQuake.find("speed(integer)", nDoor);
    // Finds the bracket that ends a key's list, followed directly by the one that ends the class.
    // The pattern is 7 characters long; the unclosed.fgd case puts back its first 4 and skips all
    // 7, which drops the class's own bracket.
    const std::size_t nClose = strQuake.find("\t]\r\n]\r\n", nDoor);
    ASSERT_NE(nClose, std::string::npos);
    const std::string strRubicon = ReadFileBytes(DefinitionFixture("Rubicon2.def"));
    // The space after the name keeps func_door_secret from matching.
    const std::size_t nRubiconDoor = strRubicon.find("/*QUAKED func_door ");
    // The unclosed.def case leaves out the two characters found here, so the block runs on into
    // the next QUAKED header.
    const std::size_t nRubiconDoorEnd = strRubicon.find("*/", nRubiconDoor);

    // The counts show how far each fault reaches. Quake.fgd has 76 point and 24 solid classes:
    // cutting the file leaves 71 and 6, a lost bracket costs func_door alone (76 and 23), and an
    // unknown type costs nothing (76 and 24). A bad colour in the .def file drops its class, so 30
    // solid classes become 29.
    struct
    {
        const char* m_pszName;
        std::string m_strText;
        // The position is that of the faulty piece. In unknown.fgd column 8 is where "velocity"
        // starts, after one leading character and the six of "speed(". In colour.def column 20 is
        // the opening parenthesis of the colour.
        std::string m_strError;
        std::size_t m_nPoint, m_nSolid;
        const char* m_pszKeptBefore;
        const char* m_pszKeptAfter; // null: the file ends at the damage
    } const aCases[] = {
        {"cut.fgd", strQuake.substr(0, nDoor + 200),
         "cut.fgd:408:1: error: '[' of func_door is not closed before the end of the file", 71, 6, "light", nullptr},
        {"unclosed.fgd", strQuake.substr(0, nClose) + "\t]\r\n" + strQuake.substr(nClose + 7),
         "unclosed.fgd:408:1: error: '[' of func_door is not closed before '@SolidClass'", 76, 23, "light",
         "func_door_secret"},
        {"unknown.fgd", strQuake.substr(0, nSpeed) + "speed(velocity)" + strQuake.substr(nSpeed + 14),
         "unknown.fgd:409:8: error: unknown type 'velocity' of speed; its value is edited as text", 76, 24, "light",
         "func_door_secret"},
        {"cut.def", strRubicon.substr(0, nRubiconDoor + 300),
         "cut.def:367:1: error: the QUAKED block is not closed with */ before the end of the file", 29, 9,
         "func_bossgate", nullptr},
        {"unclosed.def", strRubicon.substr(0, nRubiconDoorEnd) + strRubicon.substr(nRubiconDoorEnd + 2),
         "unclosed.def:367:1: error: the QUAKED block is not closed with */ before the next QUAKED block", 93, 29,
         "func_bossgate", "func_door_secret"},
        {"colour.def",
         strRubicon.substr(0, nRubiconDoor) + "/*QUAKED func_door (0 .5 x) ? START_OPEN" +
             strRubicon.substr(strRubicon.find('\n', nRubiconDoor) - 1),
         "colour.def:367:20: error: the colour holds 'x', not only numbers", 93, 29, "func_bossgate",
         "func_door_secret"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        // The copy is read from memory under an invented name, which then begins the expected
        // error text.
        const CEntityDefinitions defs = ReadDefinitionText(c.m_strText, c.m_pszName);
        // Must hold before front() is called below, which is undefined on an empty list.
        ASSERT_FALSE(defs.GetErrors().empty());
        // Only the first error is compared, so the test leaves open whether others follow from the
        // same damage.
        EXPECT_EQ(defs.GetErrors().front().ToString(), c.m_strError);
        EXPECT_EQ(defs.CountClasses(CLASS_POINT), c.m_nPoint);
        EXPECT_EQ(defs.CountClasses(CLASS_SOLID), c.m_nSolid);
        EXPECT_NE(defs.FindEntityClass(c.m_pszKeptBefore), nullptr);
        if (c.m_pszKeptAfter)
        {
            EXPECT_NE(defs.FindEntityClass(c.m_pszKeptAfter), nullptr);
            // The class after the damage still has its inherited keys.
            EXPECT_FALSE(defs.GetKeys(c.m_pszKeptAfter).empty());
        }
    }
}

// Puts the accepted spellings into one text that must read without an error, then checks class by
// class and key by key what each became.
TEST(Definitions, FgdForms)
{
    // Covers directives in any letter case, strings joined with '+', a parenthesis inside a quoted
    // string, a property with empty parentheses or none, absent descriptions and defaults, a
    // readonly key, an input line, and classes with an empty body or no body at all.
    const std::string strText = "// a comment @PointClass = nothing\n"
                                "@BASECLASS = Named [ targetname(target_source) : \"Name\" ]\n"
                                "@baseclass color(1 2 3) size(-8 -8 -8, 8 8 8) = Flagged\n"
                                "[\n"
                                "  spawnflags(flags) = [ 1 : \"One\" : 1 2 : \"Two\" : 0 : \"the second\" ]\n"
                                "  note(string) : \"Kept\" : \"a\" + \"b\"\n"
                                "]\n"
                                "@PointClass base(Named, Flagged) iconsprite(\"s(1).spr\") studio() halfgridsnap\n"
                                "  model({{ spawnflags & 1 -> \"a.mdl\", \"b.mdl\" }}) = thing : \"A th\" + \"ing\"\n"
                                "[\n"
                                "  spawnflags(Flags) = [ 4 : \"Four\" : 0 ]\n"
                                "  a(string) : \"Text\" : \"x y\" : \"Long \" + \"text\"\n"
                                "  b(integer) : \"Whole\" : -3\n"
                                "  c(float) : \"Real\" : 0.5\n"
                                "  d(choices) : \"Pick\" : \"v1\" = [ \"v1\" : \"First\" 2 : \"Second\" ]\n"
                                "  e(color255) : \"Colour\" : \"255 128 0\"\n"
                                "  f(color1) : \"Colour one\"\n"
                                "  g(target_destination) : \"Target\"\n"
                                "  h(sound) : \"Sound\"\n"
                                "  i(studio) : \"Model\"\n"
                                "  j(sprite) : \"Sprite\"\n"
                                "  k(decal) : \"Decal\"\n"
                                "  l(angle) : \"Angle\"\n"
                                "  m(integer) : : 7\n"
                                "  n(string) : \"No default\" :\n"
                                "  o(string) readonly : \"Fixed\"\n"
                                "  input Toggle(void) : \"another engine's input\"\n"
                                "]\n"
                                "@SolidClass = wall : \"A wall\" []\n"
                                "@solidclass = bare\n"
                                "@PointClass = last [ key(string) ]\n";
    const CEntityDefinitions defs = ReadDefinitionText(strText, "forms.fgd");
    EXPECT_EQ(ErrorTexts(defs), std::vector<std::string>{});
    // The two bases are Named and Flagged, the point classes thing and last, the solid classes
    // wall and bare.
    EXPECT_EQ(defs.CountClasses(CLASS_BASE), 2u);
    EXPECT_EQ(defs.CountClasses(CLASS_POINT), 2u);
    EXPECT_EQ(defs.CountClasses(CLASS_SOLID), 2u);
    EXPECT_EQ(defs.FindClass("nothing"), nullptr) << "a comment holds no class";

    const CClassDefinition* pThing = defs.FindEntityClass("thing");
    ASSERT_NE(pThing, nullptr);
    EXPECT_EQ(pThing->m_strDescription, "A thing");
    EXPECT_EQ(pThing->m_aBases, (std::vector<std::string>{"Named", "Flagged"}));
    // The four are iconsprite, studio, halfgridsnap and model, in the order written. base(...) is
    // not among them; its names go to m_aBases.
    ASSERT_EQ(pThing->m_aProperties.size(), 4u);
    // The outer parentheses are dropped and the quotes kept. The parenthesis in "s(1).spr" must
    // not end the property early.
    EXPECT_EQ(pThing->m_aProperties[0], (std::pair<std::string, std::string>{"iconsprite", "\"s(1).spr\""}));
    EXPECT_EQ(pThing->m_aProperties[2].first, "halfgridsnap");
    EXPECT_EQ(pThing->m_aProperties[3].second, "{{ spawnflags & 1 -> \"a.mdl\", \"b.mdl\" }}");
    // Colour and size have fields of their own, with the text as written, including the comma
    // between the two corners.
    EXPECT_EQ(defs.FindClass("Flagged")->m_strColor, "1 2 3");
    EXPECT_EQ(defs.FindClass("Flagged")->m_strSize, "-8 -8 -8, 8 8 8");

    // Keys follow the order of the bases, Named before Flagged, and then the class's own.
    // spawnflags is in both Flagged and thing, appears once, and keeps the base's place. The input
    // line gives no key.
    EXPECT_EQ(KeyNames(defs, "thing"),
              (std::vector<std::string>{"targetname", "spawnflags", "note", "a", "b", "c", "d", "e", "f", "g", "h", "i",
                                        "j", "k", "l", "m", "n", "o"}));
    struct
    {
        const char* m_pszKey;
        EKeyType m_nType;
        const char* m_pszType;
        const char* m_pszDescription;
        // For spawnflags this is the value of the flags that are on by default: flag 1 is on, 2
        // and 4 are off, so it is "1". For note the joined strings "a" and "b" give "ab".
        const char* m_pszDefault;
    } const aKeys[] = {
        {"targetname", KEY_TARGET_SOURCE, "target_source", "Name", ""},
        {"spawnflags", KEY_FLAGS, "flags", "", "1"},
        {"note", KEY_STRING, "string", "Kept", "ab"},
        {"a", KEY_STRING, "string", "Text", "x y"},
        {"b", KEY_INTEGER, "integer", "Whole", "-3"},
        {"c", KEY_FLOAT, "float", "Real", "0.5"},
        {"d", KEY_CHOICES, "choices", "Pick", "v1"},
        {"e", KEY_COLOR255, "color255", "Colour", "255 128 0"},
        {"f", KEY_COLOR1, "color1", "Colour one", ""},
        {"g", KEY_TARGET_DESTINATION, "target_destination", "Target", ""},
        {"h", KEY_SOUND, "sound", "Sound", ""},
        {"i", KEY_STUDIO, "studio", "Model", ""},
        {"j", KEY_SPRITE, "sprite", "Sprite", ""},
        {"k", KEY_DECAL, "decal", "Decal", ""},
        {"l", KEY_ANGLE, "angle", "Angle", ""},
        {"m", KEY_INTEGER, "integer", "", "7"},
        {"n", KEY_STRING, "string", "No default", ""},
        {"o", KEY_STRING, "string", "Fixed", ""},
    };
    for (const auto& k : aKeys)
    {
        SCOPED_TRACE(k.m_pszKey);
        const CKeyDefinition* pKey = defs.FindKey("thing", k.m_pszKey);
        // A null here ends the whole test, not just this round of the loop, so the keys after it
        // go unchecked.
        ASSERT_NE(pKey, nullptr);
        EXPECT_EQ(pKey->m_nType, k.m_nType);
        EXPECT_EQ(pKey->TypeText(), k.m_pszType);
        EXPECT_EQ(pKey->m_strDescription, k.m_pszDescription);
        EXPECT_EQ(pKey->m_strDefault, k.m_pszDefault);
    }
    // The third string after the type is the long description; the second, "x y", is the default
    // checked in the table.
    EXPECT_EQ(defs.FindKey("thing", "a")->m_strLongDescription, "Long text");
    EXPECT_TRUE(defs.FindKey("thing", "o")->m_bReadOnly);
    // A quoted value and a bare number come out alike, as plain text without quotes.
    EXPECT_EQ(OptionValues(*defs.FindKey("thing", "d")), (std::vector<std::string>{"v1=First", "2=Second"}));
    // The class's own flag joins those of its base, in bit order.
    const CKeyDefinition& flags = *defs.FindKey("thing", "spawnflags");
    EXPECT_EQ(OptionValues(flags), (std::vector<std::string>{"1=One", "2=Two", "4=Four"}));
    // The third part of a flag line says whether it is on by default: "1 : "One" : 1" sets the
    // mark.
    EXPECT_TRUE(flags.m_aOptions[0].m_bDefault);
    // A string after the on-or-off number of a flag is its long description.
    EXPECT_EQ(flags.m_aOptions[1].m_strLongDescription, "the second");
    // A key may end right after its type; its description is then empty, and no error is reported.
    EXPECT_EQ(defs.FindKey("last", "key")->m_strDescription, "");
    // A class without brackets is complete and simply has no keys.
    EXPECT_TRUE(defs.GetKeys("bare").empty());
}

// Each text holds one fault. The test fixes the exact error and which classes survive it, which
// shows where reading resumes.
TEST(Definitions, FgdFaultsAreLocated)
{
    struct
    {
        const char* m_pszText;
        // The full list is compared, so a fault must give exactly one error and no further ones
        // behind it. Columns count from 1: in the case of the unknown base, 29 is the place of the
        // class name a, not of Missing inside base(...).
        std::vector<std::string> m_aErrors;
        // A fault in the meaning keeps its class: an unknown base or a flag that is no number
        // leaves a in place. A fault in the structure, such as a missing colon or an open
        // parenthesis, drops the class, and reading goes on at the next directive. An open string
        // ends with its line, so there both a and b remain.
        std::vector<std::string> m_aClasses;
    } const aCases[] = {
        {"@PointClass = a []\n@PointClas = b []\n@PointClass = c []\n",
         {"f.fgd:2:1: error: unknown directive @PointClas"},
         {"a", "c"}},
        {"@PointClass base(Missing) = a []\n",
         {"f.fgd:1:29: error: class a names the base class Missing, which no file defines"},
         {"a"}},
        {"@PointClass = a [ k(string) : \"x\" ]\nstray\n@PointClass = b []\n",
         {"f.fgd:2:1: error: expected @BaseClass, @PointClass, @SolidClass or @include, found 'stray'"},
         {"a", "b"}},
        {"@PointClass = a [ k(choices) = [ 0 \"no colon\" ] ]\n@SolidClass = b []\n",
         {"f.fgd:1:36: error: expected ':' after the value 0, found a string"},
         {"b"}},
        {"@PointClass = a [ k(flags) = [ one : \"bit\" ] ]\n",
         {"f.fgd:1:32: error: the flag one of k is not a number"},
         {"a"}},
        {"@PointClass size(1 2 3 = a []\n@PointClass = b []\n",
         {"f.fgd:1:17: error: '(' is not closed before '@PointClass'"},
         {"b"}},
        {"@PointClass = a : [ ]\n", {"f.fgd:1:19: error: expected the description of a after ':', found '['"}, {}},
        {"@PointClass = a : \"never closed\n@PointClass = b []\n",
         {"f.fgd:1:19: error: the string is not closed"},
         {"a", "b"}},
        {"@include \"nowhere.fgd\"\n@PointClass = a []\n",
         {"f.fgd:1:10: error: cannot read the included file \"nowhere.fgd\""},
         {"a"}},
    };
    for (const auto& c : aCases)
    {
        // The cases have no names, so the text itself marks a failure.
        SCOPED_TRACE(c.m_pszText);
        const CEntityDefinitions defs = ReadDefinitionText(c.m_pszText, "f.fgd");
        EXPECT_EQ(ErrorTexts(defs), c.m_aErrors);
        std::vector<std::string> aNames;
        for (const CClassDefinition* pClass : defs.GetEntityClasses())
            aNames.push_back(pClass->m_strName);
        EXPECT_EQ(aNames, c.m_aClasses);
    }
}

// Two files include each other, which checks both how an included path is resolved and that a
// circle comes to an end.
TEST(Definitions, IncludeReadsTheNamedFileBesideTheIncluder)
{
    CTempDir dir;
    // With the files in different folders, "../main.fgd" leads to the right file only if it is
    // taken from the folder of base.fgd.
    fs::create_directory(dir / "sub");
    WriteFileBytes(dir / "sub" / "base.fgd", "@BaseClass = Named [ targetname(target_source) : \"Name\" ]\n"
                                             "@include \"../main.fgd\"\n");
    WriteFileBytes(dir / "main.fgd", "@include \"sub/base.fgd\"\n"
                                     "@PointClass base(Named) = thing : \"Thing\" [ k(integer) : \"K\" ]\n");
    const CEntityDefinitions defs = LoadDefinitionFiles({(dir / "main.fgd").string()});
    // base.fgd including main.fgd again is refused, and nothing is read twice.
    ASSERT_EQ(defs.GetErrors().size(), 1u);
    // Only a part of the message is compared, because the full text starts with the path of the
    // temporary folder, which differs from run to run. Column 10 is the opening quote after
    // "@include ".
    EXPECT_NE(defs.GetErrors()[0].ToString().find("base.fgd:2:10: error: \"../main.fgd\" includes itself"),
              std::string::npos)
        << defs.GetErrors()[0].ToString();
    // The targetname key comes from the included file, so Named is still usable although that file
    // also caused the error.
    EXPECT_EQ(KeyNames(defs, "thing"), (std::vector<std::string>{"targetname", "k"}));
    // main.fgd is reached twice but listed once.
    EXPECT_EQ(defs.GetSources().size(), 2u);
}

TEST(Definitions, LaterFilesReplaceClassesAndUnreadableFilesAreErrors)
{
    CTempDir dir;
    WriteFileBytes(dir / "game.fgd", "@PointClass = a : \"game a\" []\n@PointClass = b : \"game b\" []\n");
    WriteFileBytes(dir / "mod.def", "/*QUAKED a (1 0 0) (-8 -8 -8) (8 8 8)\nmod a\n*/\n");
    const std::string strMissing = (dir / "missing.fgd").string();
    // The order of the list decides which definition wins: mod.def comes after game.fgd, so its
    // class a replaces the earlier one, even across the two formats.
    const CEntityDefinitions defs =
        LoadDefinitionFiles({(dir / "game.fgd").string(), (dir / "mod.def").string(), strMissing});
    // Two and not three: the second a takes over the entry of the first and its place ahead of b.
    ASSERT_EQ(defs.GetEntityClasses().size(), 2u);
    EXPECT_EQ(defs.GetEntityClasses()[0]->m_strDescription, "mod a");
    EXPECT_EQ(defs.GetEntityClasses()[1]->m_strDescription, "game b");
    ASSERT_EQ(defs.GetErrors().size(), 1u);
    // No text was read, so the position is 1:1. The end of the message is the system's own wording
    // for a file that does not exist. The two files before it are loaded all the same.
    EXPECT_EQ(defs.GetErrors()[0].ToString(),
              strMissing + ":1:1: error: cannot read the file: No such file or directory");
}

// Reads one point class with every part filled in and one solid class with almost none, using
// carriage returns at the line ends, which must not show up in any value.
TEST(Definitions, QuakedBlocks)
{
    const std::string strText = "/*QUAKED light (0 1 0) (-8 -8 -8) (8 8 8) START_OFF x LOUD\r\n"
                                "{ model(\":progs/light.mdl\"); }\r\n"
                                "~ 3\r\n"
                                "A light.\r\n"
                                "\r\n"
                                "Flags:\r\n"
                                "\"start_off\"\r\n"
                                " starts dark\r\n"
                                "\"x\"\r\n"
                                " unused\r\n"
                                "Keys:\r\n"
                                "\"light\" brightness\r\n"
                                "\"style\"\r\n"
                                " 0 = normal\r\n"
                                " 1 = flicker\r\n"
                                "*/\r\n"
                                "/*QUAKED func_thing (0 .5 .8) ?\r\n"
                                "\"speed\" how fast\r\n"
                                "*/\r\n";
    const CEntityDefinitions defs = ReadDefinitionText(strText, "mod.def");
    EXPECT_EQ(ErrorTexts(defs), std::vector<std::string>{});
    const CClassDefinition* pLight = defs.FindEntityClass("light");
    ASSERT_NE(pLight, nullptr);
    EXPECT_EQ(pLight->m_nKind, CLASS_POINT);
    EXPECT_EQ(pLight->m_strColor, "0 1 0");
    // The two corners stand in separate parentheses in the header and are joined with a comma, the
    // same form the FGD reader gives for size.
    EXPECT_EQ(pLight->m_strSize, "-8 -8 -8, 8 8 8");
    // The "~ 3" line and the Flags and Keys sections are kept out of the description.
    EXPECT_EQ(pLight->m_strDescription, "A light.");
    ASSERT_EQ(pLight->m_aProperties.size(), 1u);
    // Unlike an FGD property, the block is stored with its braces and what they hold.
    EXPECT_EQ(pLight->m_aProperties[0].second, "{ model(\":progs/light.mdl\"); }");
    // spawnflags is made from the words after the size and stands before the keys of the text.
    EXPECT_EQ(KeyNames(defs, "light"), (std::vector<std::string>{"spawnflags", "light", "style"}));
    const CKeyDefinition& flags = *defs.FindKey("light", "spawnflags");
    // "x" keeps the place of bit 2 without naming it.
    EXPECT_EQ(OptionValues(flags), (std::vector<std::string>{"1=START_OFF", "4=LOUD"}));
    // The text names the flag "start_off" while the header has START_OFF, so the two are matched
    // without regard to case. The leading space of the line is removed.
    EXPECT_EQ(flags.m_aOptions[0].m_strLongDescription, "starts dark");
    EXPECT_EQ(defs.FindKey("light", "light")->m_strDescription, "brightness");
    // Nothing follows "style" on its own line, so the first line below it serves as the short
    // description, and the long one holds both lines.
    EXPECT_EQ(defs.FindKey("light", "style")->m_strDescription, "0 = normal");
    EXPECT_EQ(defs.FindKey("light", "style")->m_strLongDescription, "0 = normal\n1 = flicker");
    const CClassDefinition* pThing = defs.FindEntityClass("func_thing");
    ASSERT_NE(pThing, nullptr);
    // A '?' in place of the two corners makes the class solid.
    EXPECT_EQ(pThing->m_nKind, CLASS_SOLID);
    // There are no flag words after the '?', so no spawnflags key is made up, and "speed" is found
    // without a Keys heading.
    EXPECT_EQ(KeyNames(defs, "func_thing"), std::vector<std::string>{"speed"});
}

// The built-in lists know class names and nothing else, so each class must be found but have no
// keys, description or source file.
TEST(Definitions, BuiltInListsServeByNameAlone)
{
    // Called once, ahead of the BuiltinDefinitions calls in the loop.
    BuildClassnameLists();
    struct
    {
        EMapType m_nMapType;
        std::size_t m_nCount;
        const char* m_pszKnown;
        // Taken from another game's list, to show that the lists are kept apart: info_tfgoal is
        // known to Team Fortress but not to Quake or Quake 2.
        const char* m_pszUnknown;
    } const aCases[] = {
        {MAPTYPE_QUAKE, 97, "light", "info_tfgoal"},
        {MAPTYPE_TEAMFORTRESS, 102, "info_tfgoal", "monster_tank"},
        {MAPTYPE_QUAKE2, 146, "monster_tank", "info_tfgoal"},
        {MAPTYPE_TEAMFORTRESS2, 155, "trigger_resupply", "monster_ogre"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_nMapType));
        const CEntityDefinitions defs = BuiltinDefinitions(c.m_nMapType);
        EXPECT_EQ(defs.CountClasses(CLASS_NAMED), c.m_nCount);
        // Equal to the count of CLASS_NAMED above, so no class of another kind is in the set.
        EXPECT_EQ(defs.GetClasses().size(), c.m_nCount);
        ASSERT_NE(defs.FindEntityClass(c.m_pszKnown), nullptr);
        EXPECT_TRUE(defs.GetKeys(c.m_pszKnown).empty());
        EXPECT_EQ(defs.FindEntityClass(c.m_pszKnown)->m_strDescription, "");
        EXPECT_EQ(defs.FindEntityClass(c.m_pszUnknown), nullptr);
        EXPECT_TRUE(defs.GetSources().empty());
    }
}
