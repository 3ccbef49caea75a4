// SPDX-License-Identifier: GPL-3.0-or-later
// The filter language: which entities of a small map each query keeps,
// and where a malformed query is said to be wrong.

#include "CoreTestSupport.h"

#include "analysis/EntityQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// 0 worldspawn, 1 light, 2 light_flame (netname with a space), 3 info_tfgoal,
// 4 info_tfgoal (mixed-case value), 5 commented light, 6 deleted (empty block).
const std::string kMap = "{\n\"classname\" \"worldspawn\"\n\"message\" \"Red = Blue?\"\n}\n"
                         "{\n\"classname\" \"light\"\n\"light\" \"300\"\n\"targetname\" \"lamp\"\n}\n"
                         "{\n\"classname\" \"light_flame_large_yellow\"\n\"netname\" \"big fire\"\n}\n"
                         "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"12\"\n\"netname\" \"Blue Flag\"\n}\n"
                         "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"3\"\n\"team_no\" \"2\"\n}\n"
                         "//TK comment {\n//TK comment \"classname\" \"light\"\n//TK comment }\n"
                         "{\n}\n";

// Each test gets a new fixture and reads the map afresh, so a test may edit m_list without
// disturbing the others.
class EntityQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reading needs writer options and a hull to fill, but the queries use neither, so both
        // end with SetUp.
        CWriterOptions options;
        CHullFile hull;
        ReadText(kMap, KIND_ENT, m_list, options, hull);
        // The expected results are lists of indices, so the count and the two flags are checked
        // first. A fatal failure here keeps the test body from running against the wrong entities.
        ASSERT_EQ(m_list.GetCount(), 7u);
        ASSERT_TRUE(m_list.GetAt(5).m_bCommented);
        ASSERT_TRUE(m_list.GetAt(6).m_bDeleted);
    }

    std::vector<std::size_t> Matching(const CEntityQuery& query) const
    {
        std::vector<std::size_t> a;
        for (std::size_t i = 0; i < m_list.GetCount(); ++i)
        {
            if (query.Matches(m_list.GetAt(i)))
                a.push_back(i);
        }
        return a;
    }

    CEntityList m_list;
};
} // namespace

TEST_F(EntityQuery, KeepsTheEntitiesEachQueryDescribes)
{
    struct
    {
        const char* m_pszQuery;
        std::vector<std::size_t> m_aMatches;
    } const aCases[] = {
        {"", {0, 1, 2, 3, 4, 5}},
        {"   ", {0, 1, 2, 3, 4, 5}},
        {"light", {1, 2, 5}},
        {"LIGHT", {1, 2, 5}},
        {"classname=light", {1, 5}},
        {"classname=Light", {}},
        {"goal_no=12", {3}},
        {"goal_no=1", {}},
        {"netname~flag", {3}},
        {"netname~FLAG", {3}},
        {"team_no?", {4}},
        {"!team_no?", {0, 1, 2, 3, 5}},
        {"!light", {0, 3, 4}},
        {"!!light", {1, 2, 5}},
        {"tfgoal goal_no=3", {4}},
        {"light|tfgoal", {1, 2, 3, 4, 5}},
        {"light | tfgoal", {1, 2, 3, 4, 5}},
        // '|' binds closer than a space: (light or goal 12) and has a targetname.
        {"light|goal_no=12 targetname?", {1}},
        {"goal_no=12|goal_no=3 !team_no?", {3}},
        {"\"netname=big fire\"", {2}},
        {"netname=\"big fire\"", {2}},
        {"netname=big", {}},
        // The first '=' or '~' splits; what follows belongs to the value.
        {"message=\"Red = Blue?\"", {0}},
        {"message~=", {0}},
        // A quoted '?' is text, not the has-key mark.
        {"message~\"blue?\"", {0}},
        {"nokey?", {}},
        {"!nokey=1", {0, 1, 2, 3, 4, 5}},
        // A bare word finds what a mapper calls an entity: its netname or
        // targetname as well as its classname.
        {"fire", {2}},
        {"FLAG", {3}},
        {"lamp", {1}},
        {"!lamp", {0, 2, 3, 4, 5}},
        {"amp|fire", {1, 2}},
        {"lamp targetname=lamp", {1}},
        // Keys (and classnames after classname=) stay exact.
        {"netname=flag", {}},
        {"classname=tfgoal", {}},
    };
    for (const auto& c : aCases)
    {
        const CEntityQuery query(c.m_pszQuery);
        ASSERT_TRUE(query.IsValid()) << c.m_pszQuery << ": " << query.GetError()->Describe();
        EXPECT_EQ(Matching(query), c.m_aMatches) << "query: " << c.m_pszQuery;
    }
    EXPECT_TRUE(CEntityQuery("").IsEmpty());
    EXPECT_TRUE(CEntityQuery().IsEmpty());
    EXPECT_FALSE(CEntityQuery("light").IsEmpty());
}

TEST_F(EntityQuery, MalformedQuerySaysWhatAndWhereAndMatchesNothing)
{
    // Positions count from 0 and point at the character to blame, not at the end of the text. In
    // "light || tfgoal" the first bar, at 6, is fine; the second, at 7, has no term before it.
    struct
    {
        const char* m_pszQuery;
        std::size_t m_nPosition;
        const char* m_pszMessage;
    } const aCases[] = {
        {"light \"big fire", 6, "the quote opened here is not closed"},
        {"netname=\"big", 8, "the quote opened here is not closed"},
        {"light !", 6, "'!' needs a term after it"},
        {"!| light", 0, "'!' needs a term after it"},
        {"| light", 0, "'|' needs a term before it"},
        {"light || tfgoal", 7, "'|' needs a term before it"},
        {"light |", 6, "'|' needs a term after it"},
        {"light =x", 6, "'=' needs a key before it"},
        {"~x", 0, "'~' needs a key before it"},
        {"netname~", 7, "'~' needs a text after it"},
        {"?", 0, "'?' needs a key before it"},
        {"team?no", 4, "'?' goes right after a key, at the end of the term"},
    };
    for (const auto& c : aCases)
    {
        const CEntityQuery query(c.m_pszQuery);
        ASSERT_FALSE(query.IsValid()) << c.m_pszQuery;
        EXPECT_EQ(query.GetError()->m_nPosition, c.m_nPosition) << c.m_pszQuery;
        EXPECT_EQ(query.GetError()->m_strMessage, c.m_pszMessage) << c.m_pszQuery;
        // An empty query keeps everything and a malformed one nothing, so the two must not be
        // mistaken for each other.
        EXPECT_FALSE(query.IsEmpty()) << c.m_pszQuery;
        EXPECT_EQ(Matching(query), std::vector<std::size_t>{}) << c.m_pszQuery;
    }
    // The user reads columns counted from 1: the '!' at position 2 is reported as column 3.
    EXPECT_EQ(CEntityQuery("a !").GetError()->Describe(), "column 3: '!' needs a term after it");
}

TEST_F(EntityQuery, EightBitTextIsComparedExactly)
{
    CEntity& entity = m_list.GetAt(2);
    entity.SetField("message", "\xC4\xE2 flag", "");
    // Only ASCII letters fold; a byte above 127 is not a letter with a case.
    EXPECT_TRUE(CEntityQuery("message~\xC4\xE2").Matches(entity));
    // In Latin-1 the bytes 0xC4 and 0xE4 are the capital and small form of one letter. A case fold
    // that followed the locale could match them; this one must not.
    EXPECT_FALSE(CEntityQuery("message~\xE4\xE2").Matches(entity));
    EXPECT_TRUE(CEntityQuery("message~FLAG").Matches(entity));
}

TEST_F(EntityQuery, ClassnameWorkedOutOnceAgreesWithEachEntity)
{
    // Classname terms alone, field terms alone, both in one alternative,
    // negated ones, and a malformed query.
    const char* const apszQueries[] = {
        "",
        "light",
        "!light",
        "light|tfgoal",
        "light targetname?",
        "light|goal_no=12 targetname?",
        "!light|team_no?",
        "tfgoal !team_no?",
        "worldspawn|netname~fire",
        "!info !light",
        "nokey?",
        "light \"big fire",
        "fire",
        "!fire",
        "lamp|tfgoal",
        "!flag info",
        "g_a?|i_t_g",
        "FIRE",
        "!light|fire",
        "!fire|light",
        "ght !ire",
        "light|!ght fire",
        "Lamp",
    };
    for (const char* pszQuery : apszQueries)
    {
        const CEntityQuery query(pszQuery);
        CEntityQuery::CClassnameMatch match;
        for (std::size_t i = 0; i < m_list.GetCount(); ++i)
        {
            const CEntity& entity = m_list.GetAt(i);
            query.MatchClassname(entity.GetClassname(), match);
            const bool bMatches = query.Matches(entity);
            EXPECT_EQ(match.CanMatch() && match.Matches(entity), bMatches) << pszQuery << ", entity " << i;
            // The same with the names a caller keeps, worked out beforehand.
            const CEntityQuery::CNames names = CEntityQuery::CNames::Of(entity);
            EXPECT_EQ(match.CanMatch() && match.Matches(entity, &names), bMatches) << pszQuery << ", entity " << i;
            // A classname that leaves no word open needs no names: none will do.
            if (match.CanMatch() && !match.NeedsNames())
            {
                const CEntityQuery::CNames none;
                EXPECT_EQ(match.Matches(entity, &none), bMatches) << pszQuery << ", entity " << i;
            }
            if (bMatches)
            {
                EXPECT_TRUE(match.CanMatch()) << pszQuery << ", entity " << i;
            }
        }
    }

    // A classname that rules the query out leaves nothing to ask an entity;
    // one that settles it leaves only whether the entity is deleted.
    CEntityQuery::CClassnameMatch match;
    const CEntityQuery notLight("!light");
    notLight.MatchClassname("light_flame_large_yellow", match);
    EXPECT_FALSE(match.CanMatch());
    // A word the classname lacks may still be in the entity's names.
    const CEntityQuery lightAndTarget("light targetname?");
    lightAndTarget.MatchClassname("worldspawn", match);
    EXPECT_TRUE(match.CanMatch());
    EXPECT_FALSE(match.Matches(m_list.GetAt(0)));
    const CEntityQuery goalOnly("goal_no?");
    goalOnly.MatchClassname("light", match);
    EXPECT_TRUE(match.CanMatch());
    EXPECT_FALSE(match.Matches(m_list.GetAt(1)));
    const CEntityQuery lightOrTarget("light|targetname?");
    lightOrTarget.MatchClassname("worldspawn", match);
    EXPECT_TRUE(match.CanMatch());
    EXPECT_FALSE(match.Matches(m_list.GetAt(0)));
    lightOrTarget.MatchClassname("light", match);
    EXPECT_TRUE(match.CanMatch());
    EXPECT_TRUE(match.Matches(m_list.GetAt(1)));
    EXPECT_FALSE(match.Matches(m_list.GetAt(6)));
    // Only a word the classname leaves open sends an entity's names to be read.
    lightAndTarget.MatchClassname("light", match);
    EXPECT_FALSE(match.NeedsNames());
    lightAndTarget.MatchClassname("worldspawn", match);
    EXPECT_TRUE(match.NeedsNames());
    const CEntityQuery notFire("!fire targetname?");
    notFire.MatchClassname("light", match);
    EXPECT_TRUE(match.NeedsNames());
    notFire.MatchClassname("light_fire", match);
    EXPECT_FALSE(match.CanMatch());
    const CEntityQuery malformed("light \"big");
    malformed.MatchClassname("light", match);
    EXPECT_FALSE(match.CanMatch());
}

TEST(EntityQueryNames, ShortTeamFortressNamesFindTheirLongFormsAndBack)
{
    // One entity read with short names, one with long ones: a query in
    // either spelling finds both.
    const std::string strMap = "{\n\"classname\" \"i_t_g\"\n\"g_a\" \"1\"\n\"g_e\" \"2\"\n}\n"
                               "{\n\"classname\" \"info_tfgoal\"\n\"goal_activation\" \"1\"\n}\n"
                               "{\n\"classname\" \"light\"\n\"g_a_x\" \"1\"\n}\n";
    CEntityList list;
    CWriterOptions options;
    CHullFile hull;
    ReadText(strMap, KIND_ENT, list, options, hull);
    ASSERT_EQ(list.GetCount(), 3u);
    struct
    {
        const char* m_pszQuery;
        std::vector<std::size_t> m_aMatches;
    } const aCases[] = {
        {"g_a?", {0, 1}},
        {"goal_activation?", {0, 1}},
        {"g_a=1", {0, 1}},
        {"g_a~1", {0, 1}},
        {"!g_a?", {2}},
        {"goal_effects=2", {0}},
        {"g_e?", {0}},
        {"classname=i_t_g", {0, 1}},
        {"classname=info_tfgoal", {0, 1}},
        {"g_a_x?", {2}},
    };
    for (const auto& c : aCases)
    {
        const CEntityQuery query(c.m_pszQuery);
        ASSERT_TRUE(query.IsValid()) << c.m_pszQuery;
        std::vector<std::size_t> aMatches;
        for (std::size_t i = 0; i < list.GetCount(); ++i)
        {
            if (query.Matches(list.GetAt(i)))
                aMatches.push_back(i);
        }
        EXPECT_EQ(aMatches, c.m_aMatches) << "query: " << c.m_pszQuery;
    }
}
