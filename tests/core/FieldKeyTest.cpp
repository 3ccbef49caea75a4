// SPDX-License-Identifier: GPL-3.0-or-later
// A field's key is a number for its text, the same number wherever and on
// whichever thread the text is met, and a field's comment takes room only
// when there is one.

#include "model/FieldKey.h"
#include "model/RareText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

TEST(FieldKey, TheSameTextIsTheSameKeyOnEveryThreadAndEveryKeyKeepsItsText)
{
    // More keys than one chunk of the table holds, met by several threads
    // at once in different orders.
    constexpr int kKeys = 150000;
    constexpr int kThreads = 4;
    std::vector<std::vector<std::uint32_t>> aIds(kThreads, std::vector<std::uint32_t>(kKeys));
    std::vector<std::thread> aThreads;
    for (int t = 0; t < kThreads; ++t)
    {
        aThreads.emplace_back([t, &aIds] {
            for (int i = 0; i < kKeys; ++i)
            {
                const int n = t % 2 == 0 ? i : kKeys - 1 - i;
                aIds[t][n] = CFieldKey("key test " + std::to_string(n)).GetId();
            }
        });
    }
    for (std::thread& thread : aThreads)
        thread.join();
    std::set<std::uint32_t> setIds;
    for (int i = 0; i < kKeys; ++i)
    {
        for (int t = 1; t < kThreads; ++t)
            ASSERT_EQ(aIds[t][i], aIds[0][i]) << i;
        setIds.insert(aIds[0][i]);
        CFieldKey key("key test " + std::to_string(i));
        ASSERT_EQ(key.GetId(), aIds[0][i]);
        ASSERT_EQ(key.View(), "key test " + std::to_string(i));
    }
    EXPECT_EQ(setIds.size(), static_cast<std::size_t>(kKeys));

    // Texts that differ only in length or case are different keys; the
    // empty key is no text at all.
    const CFieldKey a("origin"), b("origi"), c("Origin"), d(std::string("origin"));
    EXPECT_EQ(a, d);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a, "origin");
    EXPECT_TRUE(CFieldKey().empty());
    EXPECT_EQ(CFieldKey(""), CFieldKey());
    EXPECT_EQ(CFieldKey().View(), "");
    // Bytes of every value, a quote aside, are a key's text as they are.
    const std::string strOdd("\x01\xFF\0b", 4);
    EXPECT_EQ(CFieldKey(strOdd).View(), strOdd);
}

TEST(RareText, EmptyOwnsNothingAndEveryChangeKeepsTheText)
{
    CRareText text;
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text.View(), "");
    text = "by the door";
    EXPECT_EQ(text, "by the door");
    text += ' ';
    text += text.View(); // its own text appended
    EXPECT_EQ(text.View(), "by the door by the door ");
    CRareText copy(text);
    CRareText moved(std::move(text));
    EXPECT_EQ(copy, moved);
    EXPECT_TRUE(text.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty
    moved = moved.View().substr(3); // a part of itself
    EXPECT_EQ(moved.View(), "the door by the door ");
    moved.clear();
    EXPECT_TRUE(moved.empty());
    moved = std::string();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(sizeof(CRareText), sizeof(char*));
}
