// The document's file operations as values: each failure comes back with
// its kind and the exact text the window shows, and the operation itself
// shows nothing.

#include "DocTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tavik_test;

namespace
{
constexpr const char* kSmallMap = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n}\n";
}

TEST(DocumentFile, FailuresComeBackWithTheirKindAndText)
{
    struct
    {
        const char* m_pszName;
        std::function<CDocResult(CDocFixture&)> m_fnRun;
        EDocError m_nKind;
        std::function<std::string(CDocFixture&)> m_fnText;
    } const aCases[] = {
        {"open a missing file", [](CDocFixture& f) { return f.doc.Open((f.dir / "gone.map").string()); },
         EDocError::CannotOpen,
         [](CDocFixture& f) { return "Unable to open " + (f.dir / "gone.map").string() + ": No such file or directory"; }},
        {"open another kind", [](CDocFixture& f) { return f.doc.Open(f.Put("notes.txt", kSmallMap)); },
         EDocError::Unsupported, [](CDocFixture&) { return std::string("Unsupported file type"); }},
        {"save a text map as a compiled map",
         [](CDocFixture& f) { return f.doc.Save((f.dir / "out.bsp").string()); }, EDocError::Unsupported,
         [](CDocFixture&) { return std::string("Only BSPs may be saved as a BSP"); }},
        {"save as another kind", [](CDocFixture& f) { return f.doc.Save((f.dir / "out.txt").string()); },
         EDocError::Unsupported, [](CDocFixture&) { return std::string("Unsupported file type"); }},
        {"export as a compiled map", [](CDocFixture& f) { return f.doc.Export((f.dir / "out.bsp").string()); },
         EDocError::Unsupported, [](CDocFixture&) { return std::string("Unsupported Export File Type"); }},
        {"append a missing file", [](CDocFixture& f) { return f.doc.Append((f.dir / "gone.ent").string()); },
         EDocError::CannotOpen,
         [](CDocFixture& f) {
             return "Unable to open " + (f.dir / "gone.ent").string() +
                    ": No such file or directory\nNo entities were appended.";
         }},
        {"replace from a missing file", [](CDocFixture& f) { return f.doc.Replace((f.dir / "gone.ent").string()); },
         EDocError::CannotOpen,
         [](CDocFixture& f) {
             return "Unable to open " + (f.dir / "gone.ent").string() +
                    ": No such file or directory\nThe entities were not replaced.";
         }},
        {"append another kind", [](CDocFixture& f) { return f.doc.Append(f.Put("notes.txt", kSmallMap)); },
         EDocError::Unsupported, [](CDocFixture&) { return std::string("Unsupported file type"); }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        CDocFixture f;
        ASSERT_FALSE(f.doc.Open(f.Put("small.map", kSmallMap)));
        const CDocResult result = c.m_fnRun(f);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_nKind, c.m_nKind);
        EXPECT_EQ(result->m_strMessage, c.m_fnText(f));
        EXPECT_TRUE(f.host.m_aMessages.empty());
    }
}

TEST(DocumentFile, CompiledMapAndWriteFailuresAreToldApart)
{
    CDocFixture f;
    const CDocResult bad = f.doc.Open(f.Put("short.bsp", std::string("\x1d\0\0", 3)));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->m_nKind, EDocError::CompiledMapUnloadable);
    EXPECT_NE(bad->m_strMessage.find("short.bsp"), std::string::npos) << bad->m_strMessage;

    ASSERT_FALSE(f.doc.Open(f.Put("small.map", kSmallMap)));
    const std::string strOut = (f.dir / "no-such-folder" / "out.map").string();
    const CDocResult unwritten = f.doc.Save(strOut);
    ASSERT_TRUE(unwritten);
    EXPECT_EQ(unwritten->m_nKind, EDocError::CannotWrite);
    EXPECT_TRUE(unwritten->m_strMessage.starts_with("Unable to save " + strOut + ": ")) << unwritten->m_strMessage;
    EXPECT_TRUE(f.host.m_aMessages.empty());
}

TEST(DocumentFile, TheMenuFormsShowTheSameTextAndSucceedQuietly)
{
    CDocFixture f;
    const std::string strMap = f.Put("small.map", kSmallMap);
    EXPECT_TRUE(f.doc.OnOpenDocument(strMap));
    EXPECT_FALSE(f.doc.Save((f.dir / "copy.ent").string()));
    EXPECT_FALSE(f.doc.Export((f.dir / "copy.map").string()));
    EXPECT_TRUE(f.host.m_aMessages.empty());

    EXPECT_FALSE(f.doc.OnSaveDocument((f.dir / "out.txt").string()));
    f.host.m_aOpenNames.push_back((f.dir / "gone.ent").string());
    f.doc.OnFileAppend();
    EXPECT_EQ(f.host.m_aMessages,
              (std::vector<std::string>{"Unsupported file type", "Unable to open " + (f.dir / "gone.ent").string() +
                                                                     ": No such file or directory\n"
                                                                     "No entities were appended."}));
}
