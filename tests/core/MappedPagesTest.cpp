// SPDX-License-Identifier: GPL-3.0-or-later
// A large map is read through a mapping whose pages the reader and the
// writer give back to the system once passed: what they read again still
// reads as the file, the map is never resident whole, and nothing but the
// mapping is ever given back.

#include "CoreTestSupport.h"

#include "model/FileKind.h"
#include "model/TextBuffer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <streambuf>

using namespace tavik_test;

namespace
{
// The resident bytes of the mapping that holds p, from the system's own
// account of this process's memory.
std::size_t ResidentBytesAt(const void* p)
{
    std::ifstream in("/proc/self/smaps");
    const auto nAt = reinterpret_cast<std::uintptr_t>(p);
    std::string strLine;
    bool bInside = false;
    while (std::getline(in, strLine))
    {
        std::uintptr_t nStart = 0, nEnd = 0;
        char cDash = 0;
        std::istringstream line(strLine);
        if (line >> std::hex >> nStart >> cDash >> nEnd && cDash == '-')
        {
            bInside = nAt >= nStart && nAt < nEnd;
            continue;
        }
        if (bInside && strLine.starts_with("Rss:"))
            return std::stoul(strLine.substr(4)) * 1024;
    }
    ADD_FAILURE() << "no mapping holds the address";
    return 0;
}

// The process's resident bytes now, and the most since the peak was last
// reset (false when the system does not let it be reset).
std::size_t StatusBytes(std::string_view strField)
{
    std::ifstream in("/proc/self/status");
    std::string strLine;
    while (std::getline(in, strLine))
    {
        if (strLine.starts_with(strField))
            return std::stoul(strLine.substr(strField.size())) * 1024;
    }
    ADD_FAILURE() << "no " << strField;
    return 0;
}

bool ResetPeakResident()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return out.good();
}

// A map of about nSize bytes in the layouts the reader treats apart: a
// world whose brushes go to the hull file, brush entities with numbered
// brushes, point entities with field comments, a commented-out entity.
std::string MakeMap(std::size_t nSize)
{
    const std::string kBrush = "{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base 0 0 0 1 1\n"
                               "( 0 0 64 ) ( 0 1 64 ) ( 1 0 64 ) base 0 0 0 1 1\n}\n";
    std::string str = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"q.wad\"\n";
    for (int i = 0; str.size() < nSize / 2; ++i)
        str += "// brush " + std::to_string(i) + "\n" + kBrush;
    str += "}\n";
    for (int i = 0; str.size() < nSize; ++i)
    {
        const std::string strN = std::to_string(i);
        str += "{\n\"classname\" \"func_door\"\n\"targetname\" \"d" + strN + "\"  // door " + strN + "\n// brush 0\n" +
               kBrush + "// brush 1\n" + kBrush + "}\n";
        str += "{\n\"classname\" \"light\"\n\"origin\" \"" + strN + " 0 0\"\n\"light\" \"200\"\n}\n";
        if (i % 100 == 0)
            str += "//TK comment {\n//TK comment \"classname\" \"info_null\"\n//TK comment }\n";
    }
    return str;
}

// Takes what is written and notes the most of the mapping resident at
// any write.
class CResidentWatch : public std::streambuf
{
public:
    explicit CResidentWatch(const void* pMapped) : m_pMapped(pMapped) {}

    std::string m_strOut;
    std::size_t m_nMostResident = 0;
    int m_nWrites = 0;

protected:
    std::streamsize xsputn(const char* p, std::streamsize n) override
    {
        m_nMostResident = std::max(m_nMostResident, ResidentBytesAt(m_pMapped));
        ++m_nWrites;
        m_strOut.append(p, static_cast<std::size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            m_strOut += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }

private:
    const void* m_pMapped;
};
} // namespace

TEST(MappedPages, ALargeMapIsNeverResidentWholeAndWritesBackAsTheFile)
{
    constexpr std::size_t kSize = std::size_t(24) << 20;
    // The file is what a first save of the text writes, so that reading it
    // and writing it again must give it back byte for byte.
    std::string strFile;
    {
        CEntityList list;
        CWriterOptions options;
        CHullFile hull;
        ReadText(MakeMap(kSize), KIND_MAP, list, options, hull);
        strFile = WriteText(list, options, hull);
    }
    CTempDir dir;
    WriteFileBytes(dir / "big.map", strFile);

    std::string strReason;
    const std::shared_ptr<const CTextBuffer> pBuffer = CTextBuffer::Load(dir / "big.map", strReason);
    ASSERT_TRUE(pBuffer && pBuffer->IsMapped()) << strReason;
    const void* pMapped = pBuffer->GetText().data();
    CEntityList list;
    list.m_nFileKind = KIND_MAP;
    CWriterOptions options;
    CHullFile hull;
    CEntityReader(pBuffer, options, hull).ParseEntityList(list);
    // Every page passed went back; the world is still pointed at, not copied.
    EXPECT_LT(ResidentBytesAt(pMapped), kSize / 8);
    EXPECT_GT(hull.GetKeptSize(), kSize / 3);


    // The world of half the file goes out in steps, each given back before
    // the next is read; so does the rest.
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        SCOPED_TRACE(nRound == 0 ? "first write" : "second write");
        CResidentWatch watch(pMapped);
        std::ostream out(&watch);
        FormatEntityList(out, list, options, hull);
        EXPECT_TRUE(watch.m_strOut == strFile);
        EXPECT_GT(watch.m_nWrites, 8);
        EXPECT_LT(watch.m_nMostResident, kSize / 3);
        EXPECT_LT(ResidentBytesAt(pMapped), kSize / 8);
    }
    // Pages given back read as the file, and the entities are those of a
    // read of the text held in memory.
    EXPECT_TRUE(pBuffer->GetText() == strFile);
    CEntityList listCopied;
    CWriterOptions optionsCopied;
    CHullFile hullCopied;
    ReadText(strFile, KIND_MAP, listCopied, optionsCopied, hullCopied);
    EXPECT_TRUE(list.IsSameAs(listCopied));
    EXPECT_TRUE(hull.ReadAll() == hullCopied.ReadAll());
}

TEST(MappedPages, NothingButTheMappingIsEverGivenBack)
{
    // Memory of the program's own that was given back would read as zeros
    // afterwards: large enough blocks to hold whole pages each.
    const std::string kPattern = "{\n\"classname\" \"light\"\n\"origin\" \"1 2 3\"\n}\n";
    std::string strHeld;
    while (strHeld.size() < (std::size_t(3) << 20))
        strHeld += kPattern;
    const std::string strHeldCopy = strHeld;

    // A text held in memory: its bytes exist nowhere else.
    const std::shared_ptr<const CTextBuffer> pHeld = CTextBuffer::FromString(strHeld);
    const std::string_view strHeldView = pHeld->GetText();
    pHeld->GiveBack(strHeldView.data(), strHeldView.data() + strHeldView.size());
    pHeld->Populate(strHeldView.data(), strHeldView.data() + strHeldView.size());
    EXPECT_TRUE(pHeld->GetText() == strHeldCopy);

    // A mapped file asked to give back a range that lies elsewhere, or
    // reaches past it, gives back only its own pages.
    CTempDir dir;
    const std::string strMapped = strHeldCopy + "{\n\"classname\" \"worldspawn\"\n}\n";
    WriteFileBytes(dir / "mapped.map", strMapped);
    std::string strReason;
    const std::shared_ptr<const CTextBuffer> pMapped = CTextBuffer::Load(dir / "mapped.map", strReason);
    ASSERT_TRUE(pMapped && pMapped->IsMapped()) << strReason;
    std::string strOwn = strHeldCopy;
    pMapped->GiveBack(strOwn.data(), strOwn.data() + strOwn.size());
    pMapped->GiveBack(strHeldView.data(), strHeldView.data() + strHeldView.size());
    EXPECT_TRUE(strOwn == strHeldCopy);
    EXPECT_TRUE(pHeld->GetText() == strHeldCopy);
    const std::string_view strMappedView = pMapped->GetText();
    const char* pMappedEnd = strMappedView.data() + strMappedView.size();
    pMapped->Populate(strOwn.data(), strOwn.data() + strOwn.size());
    pMapped->Populate(strMappedView.data(), pMappedEnd);
    EXPECT_GT(ResidentBytesAt(strMappedView.data()), strMapped.size() / 2);
    pMapped->GiveBack(strMappedView.data(), pMappedEnd);
    EXPECT_LT(ResidentBytesAt(strMappedView.data()), strMapped.size() / 4);
    EXPECT_TRUE(pMapped->GetText() == strMapped);
    EXPECT_FALSE(pMapped->Holds(strOwn.data()));
    EXPECT_TRUE(pMapped->Holds(strMappedView.data() + strMappedView.size()));

    // A list that holds the mapped file's entities, one of them given a
    // long text of its own by an edit, and the entities of the text held
    // in memory: written as a stream, each keeps every byte.
    CEntityList list;
    list.m_nFileKind = KIND_MAP;
    CWriterOptions options;
    CHullFile hull;
    CEntityReader(pMapped, options, hull).ParseEntityList(list);
    const std::size_t nFromMapped = list.GetCount();
    CEntityReader(pHeld, options, hull).ParseEntityList(list);
    ASSERT_EQ(list.GetBuffers().size(), 2u);
    CEntity& edited = list.GetAt(1);
    edited.SetField("message", strHeldCopy, "");
    const CField* pMessage = edited.LookupField("message");
    ASSERT_TRUE(pMessage && !pMessage->m_strValue.IsBorrowed());

    std::ostringstream out;
    FormatEntityList(out, list, options, hull);
    EXPECT_TRUE(pMessage->m_strValue == strHeldCopy);
    EXPECT_TRUE(pHeld->GetText() == strHeldCopy);
    EXPECT_TRUE(strOwn == strHeldCopy);
    // The output is the edited entity's text once, and every entity of
    // both files as written from copies of them.
    CEntityList listCopied;
    CWriterOptions optionsCopied;
    CHullFile hullCopied;
    ReadText(strMapped, KIND_MAP, listCopied, optionsCopied, hullCopied);
    CEntityReader(strHeldCopy, optionsCopied, hullCopied).ParseEntityList(listCopied);
    ASSERT_EQ(listCopied.GetCount(), list.GetCount());
    ASSERT_GT(nFromMapped, 1u);
    listCopied.GetAt(1).SetField("message", strHeldCopy, "");
    EXPECT_TRUE(out.str() == WriteText(listCopied, optionsCopied, hullCopied));
}

TEST(MappedPages, ReadingAWorldOfManyBrushesNeverHasMuchOfItResident)
{
    // One world, block after block with nothing that would make the reader
    // copy anything, and far behind it the only commented-out entity.
    constexpr std::size_t kSize = std::size_t(32) << 20;
    std::string strMap = "{\n\"classname\" \"worldspawn\"\n";
    for (int i = 0; strMap.size() < kSize; ++i)
        strMap += "// brush " + std::to_string(i) + "\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) e1u1/metal 0 0 0 1 1\n}\n";
    strMap += "}\n//TK comment {\n//TK comment \"classname\" \"light\"\n//TK comment }\n";
    CTempDir dir;
    WriteFileBytes(dir / "world.map", strMap);

    std::string strReason;
    const std::shared_ptr<const CTextBuffer> pBuffer = CTextBuffer::Load(dir / "world.map", strReason);
    ASSERT_TRUE(pBuffer && pBuffer->IsMapped()) << strReason;
    CEntityList list;
    list.m_nFileKind = KIND_MAP;
    CWriterOptions options;
    CHullFile hull;
    if (!ResetPeakResident())
        GTEST_SKIP() << "the system keeps no resettable peak of resident memory";
    const std::size_t nBefore = StatusBytes("VmRSS:");
    CEntityReader(pBuffer, options, hull).ParseEntityList(list);
    const std::size_t nPeak = StatusBytes("VmHWM:");
    EXPECT_LT(nPeak - std::min(nPeak, nBefore), kSize / 3);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_TRUE(list.GetAt(1).m_bCommented);
    EXPECT_EQ(hull.GetKeptSize(), strMap.find("}\n//TK") - strMap.find("// brush 0"));
}
