// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// Faults the pages of a block of fresh memory in on helper threads, ahead
// of the one thread that writes the block from its start. A fresh page
// costs a fault of several microseconds whoever touches it first, and the
// faults of different pages run side by side. The helpers touch pages,
// never bytes, so the block may be written while they run; a refused
// request changes nothing but the speed.
class CPagePrefault
{
public:
    // Too small a block is not worth a thread.
    static constexpr std::size_t kMinBytes = std::size_t(16) << 20;

    CPagePrefault(void* pBlock, std::size_t nBytes);
    // Waits until the helpers have been through the whole block: by the
    // time its writer is done with it, that is at once.
    ~CPagePrefault();
    CPagePrefault(const CPagePrefault&) = delete;
    CPagePrefault& operator=(const CPagePrefault&) = delete;

private:
    void Run();

    std::uintptr_t m_nEnd = 0;
    std::atomic<std::uintptr_t> m_nNext{0};
    std::vector<std::thread> m_aThreads;
};
