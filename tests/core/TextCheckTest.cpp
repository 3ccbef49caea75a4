// SPDX-License-Identifier: GPL-3.0-or-later
// Which files opened as maps or entity files are text at all.

#include "document/TextCheck.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

// Hands byte strings to CTextCheck::LooksLikeEntityText and checks both the verdict and the reason
// it gives. The table pairs each input with whether it opens: blank input passes, while readable
// text without an entity is refused just as binary data is.
TEST(TextCheck, EntitiesOrBlankPassOtherBytesAreRefused)
{
    const std::string strControls(200, '\x01');
    // Grows by 7 bytes a turn and stops at 262150, just past 256 KiB. It holds no NUL, so the
    // entity put after it must still be found.
    std::string strNoise;
    while (strNoise.size() <= 256 * 1024)
        strNoise += "\x02\x03\x04\x05\x06\x07\n";
    struct CCase
    {
        const char* m_pszName;
        std::string m_strBytes;
        bool m_bOpens;
    } const aCases[] = {
        {"empty", "", true},
        {"blank lines", " \r\n\t\n", true},
        {"text without entities", "just some notes\n\tindented\r\n", false},
        {"comments only", "// a map to come\n// with lights\n", false},
        {"a map", "{\n\"classname\" \"worldspawn\"\n}\n", true},
        {"NUL bytes only", std::string(1000, '\0'), false},
        {"mostly control characters", strControls + "abc", false},
        {"a few control characters", "{\n\"classname\" \"light\"\n\"message\" \"\x1b[1m\"\n}\n", true},
        {"an entity before NUL bytes", "{\n\"classname\" \"light\"\n}\n" + std::string(500, '\0'), true},
        {"an entity after much noise", strNoise + "{\n\"classname\" \"x\"\n}\n", true},
        // The reader stops at a NUL: what follows is not read, so not found.
        {"an entity after NUL bytes", std::string(500, '\0') + "{\n\"classname\" \"light\"\n}\n", false},
        {"a brace without fields", std::string(300, '\0') + "{ }", false},
    };
    for (const CCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        std::string strReason;
        EXPECT_EQ(CTextCheck::LooksLikeEntityText(c.m_strBytes, strReason), c.m_bOpens);
        // The reason has to stay empty for input that opens, and each refusal gives the same text.
        EXPECT_EQ(strReason, c.m_bOpens ? "" : CTextCheck::kNotText);
    }
}
