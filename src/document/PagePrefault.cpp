// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/PagePrefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace
{
// Work is handed out in slices, so that the helpers stay just ahead of the
// writer instead of each taking a far part of the block.
constexpr std::uintptr_t kSlice = std::uintptr_t(1) << 20;
// Beyond a few helpers the kernel's own locks take the gain back.
constexpr unsigned kMaxHelpers = 3;
} // namespace

CPagePrefault::CPagePrefault(void* pBlock, std::size_t nBytes)
{
    const unsigned nCores = std::thread::hardware_concurrency();
    if (nBytes < kMinBytes || nCores < 2)
        return;
    const auto nPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto nBegin = reinterpret_cast<std::uintptr_t>(pBlock);
    // The writer takes the faults of the first slice itself.
    m_nNext = ((nBegin + kSlice) + nPage - 1) & ~(nPage - 1);
    m_nEnd = (nBegin + nBytes) & ~(nPage - 1);
    const unsigned nHelpers = std::min(kMaxHelpers, nCores - 1);
    try
    {
        for (unsigned i = 0; i < nHelpers; ++i)
            m_aThreads.emplace_back([this] { Run(); });
    }
    catch (const std::system_error&)
    {
        // Fewer helpers, or none: the writer faults the rest in itself.
    }
}

CPagePrefault::~CPagePrefault()
{
    for (std::thread& thread : m_aThreads)
        thread.join();
}

void CPagePrefault::Run()
{
    for (;;)
    {
        const std::uintptr_t nFrom = m_nNext.fetch_add(kSlice);
        if (nFrom >= m_nEnd)
            return;
        const std::uintptr_t nTo = std::min(nFrom + kSlice, m_nEnd);
        // Faulting a page in for writing leaves a page already there as it
        // is; a kernel without the request says so and the helper stops.
        if (madvise(reinterpret_cast<void*>(nFrom), nTo - nFrom, MADV_POPULATE_WRITE) != 0)
            return;
    }
}
