// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/InterruptCleanup.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace
{
// Keeps a fixed table of files and folders to delete if a signal stops the program. Add claims a
// slot and fills in the path, Remove frees it, and OnInterrupt or RemoveAll deletes what is still
// listed. The atomic state of a slot is what lets the handler run at any moment, even in the
// middle of an Add.
constexpr std::size_t kSlots = 32;
constexpr std::size_t kPathRoom = 4096;

// The handler acts on the last two only, and GetCount relies on their being the highest values.
enum ESlot : int
{
    SLOT_FREE = 0,
    SLOT_FILLING = 1,
    SLOT_FILE = 2,
    SLOT_FOLDER = 3,
};

// Fixed room filled before a slot is marked, so that the handler reads
// nothing half-written and needs no memory of its own.
std::array<std::atomic<int>, kSlots> s_aState{};
std::array<std::array<char, kPathRoom>, kSlots> s_aPaths{};
std::array<char, 64> s_aProgram{};

constexpr std::array<std::pair<int, const char*>, 4> kSignals = {{
    {SIGINT, "SIGINT"},
    {SIGTERM, "SIGTERM"},
    {SIGHUP, "SIGHUP"},
    {SIGQUIT, "SIGQUIT"},
}};

// Uses write rather than stdio, which must not be called from a signal handler.
void Put(const char* psz)
{
    const ssize_t n = ::write(STDERR_FILENO, psz, std::strlen(psz));
    (void)n;
}

void RemoveRegistered()
{
    // Files first: the hull file lies inside the folder.
    for (int nPass : {SLOT_FILE, SLOT_FOLDER})
    {
        for (std::size_t i = 0; i < kSlots; ++i)
        {
            if (s_aState[i].load(std::memory_order_acquire) != nPass)
                continue;
            if (nPass == SLOT_FILE)
                ::unlink(s_aPaths[i].data());
            else
                ::rmdir(s_aPaths[i].data());
        }
    }
}

extern "C" void OnInterrupt(int nSignal)
{
    RemoveRegistered();
    const char* pszName = "a signal";
    for (const auto& [n, psz] : kSignals)
    {
        if (n == nSignal)
            pszName = psz;
    }
    Put(s_aProgram.data());
    Put(": stopped by ");
    Put(pszName);
    Put("; no file was left half-written\n");
    // The signal is blocked while its handler runs, so the raised one waits until the handler
    // returns and then ends the program by the default action. The parent process thus sees which
    // signal it was.
    std::signal(nSignal, SIG_DFL);
    std::raise(nSignal);
}
} // namespace

void CInterruptCleanup::Install(const char* pszProgram)
{
    // The last byte is left out of the copy and stays zero, so a longer name is cut but still
    // terminated.
    std::strncpy(s_aProgram.data(), pszProgram, s_aProgram.size() - 1);
    struct sigaction action
    {
    };
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Blocking all four during the handler keeps a second signal from starting it again inside the
    // first.
    for (const auto& [n, psz] : kSignals)
        sigaddset(&action.sa_mask, n);
    for (const auto& [n, psz] : kSignals)
        sigaction(n, &action, nullptr);
    // A write past the file size limit now fails with an error the caller can handle instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

void CInterruptCleanup::RemoveAll()
{
    RemoveRegistered();
}

int CInterruptCleanup::Add(const std::string& strPath, bool bFolder)
{
    // The terminating zero needs room too, so the longest path taken has 4095 characters.
    if (strPath.size() >= kPathRoom)
        return kNoSlot;
    for (std::size_t i = 0; i < kSlots; ++i)
    {
        // Set anew for each slot, because a failed exchange overwrites it with the state it found.
        int nFree = SLOT_FREE;
        if (!s_aState[i].compare_exchange_strong(nFree, SLOT_FILLING, std::memory_order_acquire))
            continue;
        std::memcpy(s_aPaths[i].data(), strPath.c_str(), strPath.size() + 1);
        // The release store comes after the copy and pairs with the handler's acquire load:
        // whoever sees the mark sees the whole path.
        s_aState[i].store(bFolder ? SLOT_FOLDER : SLOT_FILE, std::memory_order_release);
        return static_cast<int>(i);
    }
    return kNoSlot;
}

// Only takes the path off the list; nothing is deleted from disk. kNoSlot may be passed when it is
// negative, as an index below 0 is ignored.
void CInterruptCleanup::Remove(int nSlot)
{
    if (nSlot >= 0 && static_cast<std::size_t>(nSlot) < kSlots)
        s_aState[static_cast<std::size_t>(nSlot)].store(SLOT_FREE, std::memory_order_release);
}

int CInterruptCleanup::GetCount() const
{
    int n = 0;
    for (const std::atomic<int>& state : s_aState)
        n += state.load() >= SLOT_FILE ? 1 : 0;
    return n;
}

CInterruptCleanup& InterruptCleanup()
{
    static CInterruptCleanup s_cleanup;
    return s_cleanup;
}
