// SPDX-License-Identifier: GPL-3.0-or-later
// Faulting a fresh block in ahead of its writer: the pages come in, no
// byte is changed, and a block that cannot be faulted in, or one too small
// to be worth it, is left as it was.

#include "document/PagePrefault.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// A private anonymous mapping, so that its pages start out absent.
struct CMapping
{
    std::size_t m_nBytes;
    std::uint8_t* m_p;

    CMapping(std::size_t nBytes, int nProtection) : m_nBytes(nBytes)
    {
        void* p = mmap(nullptr, nBytes, nProtection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_p = p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
    }
    ~CMapping()
    {
        if (m_p)
            munmap(m_p, m_nBytes);
    }

    std::size_t ResidentPages() const
    {
        const std::size_t nPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> a((m_nBytes + nPage - 1) / nPage);
        if (mincore(m_p, m_nBytes, a.data()) != 0)
            return 0;
        std::size_t n = 0;
        for (unsigned char c : a)
            n += c & 1;
        return n;
    }
    std::size_t Pages() const { return m_nBytes / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }
};

constexpr std::size_t kBlock = CPagePrefault::kMinBytes * 2;
} // namespace

TEST(PagePrefault, TheHelpersBringThePagesInAndChangeNoByte)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: no helpers";
    CMapping block(kBlock, PROT_READ | PROT_WRITE);
    ASSERT_TRUE(block.m_p);
    {
        CPagePrefault prefault(block.m_p, block.m_nBytes);
    }
    // Every page but those of the first slice, which the writer touches
    // first anyway.
    const std::size_t nSlice = (std::size_t(1) << 20) / static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(block.ResidentPages(), block.Pages() - nSlice);
    for (std::size_t i = 0; i < block.m_nBytes; i += 4093)
        ASSERT_EQ(block.m_p[i], 0) << "byte " << i;
}

TEST(PagePrefault, WritingWhileTheHelpersRunKeepsEveryByte)
{
    CMapping block(kBlock, PROT_READ | PROT_WRITE);
    ASSERT_TRUE(block.m_p);
    {
        CPagePrefault prefault(block.m_p, block.m_nBytes);
        for (std::size_t i = 0; i < block.m_nBytes; ++i)
            block.m_p[i] = static_cast<std::uint8_t>(i * 7 + (i >> 12));
    }
    for (std::size_t i = 0; i < block.m_nBytes; ++i)
        ASSERT_EQ(block.m_p[i], static_cast<std::uint8_t>(i * 7 + (i >> 12))) << "byte " << i;
}

TEST(PagePrefault, ABlockThatCannotBeWrittenOrIsSmallIsLeftAlone)
{
    struct CCase
    {
        const char* m_pszWhat;
        std::size_t m_nBytes;
        int m_nProtection;
    };
    const CCase aCases[] = {
        {"read-only", kBlock, PROT_READ},
        {"no access", kBlock, PROT_NONE},
        {"small", CPagePrefault::kMinBytes - 4096, PROT_READ | PROT_WRITE},
    };
    for (const CCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszWhat);
        CMapping block(c.m_nBytes, c.m_nProtection);
        ASSERT_TRUE(block.m_p);
        {
            CPagePrefault prefault(block.m_p, block.m_nBytes);
        }
        // The helpers were through when it was gone, and nothing came in.
        EXPECT_EQ(block.ResidentPages(), 0u);
    }
}
