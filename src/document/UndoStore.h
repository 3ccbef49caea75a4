// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CArchive;

// Whole-document snapshots: after every change the document is written
// into a block of memory; undoing clears it and reads the previous block.
// The first undo entry always holds the current state.
//
// Beside each snapshot the store keeps one number of state that lives
// outside the document's archive and must follow it (the document uses it
// for the length of the hull file, which only grows between New and Open).
class CUndoStore
{
public:
    using Snapshot = std::vector<std::uint8_t>;
    using OutsideState = std::size_t;

    // fnSerialize writes or reads the whole document through the archive;
    // fnClear empties it before a snapshot is read back. fnGetOutside and
    // fnSetOutside, when given, read and restore the outside state.
    CUndoStore(std::function<void(CArchive&)> fnSerialize, std::function<void()> fnClear,
               std::function<OutsideState()> fnGetOutside = {}, std::function<void(OutsideState)> fnSetOutside = {});

    // With bReplaceLatest the newest step takes the current state instead
    // of a new step being added (keystrokes that make one step); the state
    // the history started from is never replaced. strName says what the
    // step did, as Undo and Redo name it ("Delete 3 Entities").
    void CheckPoint(bool bReplaceLatest = false, std::string_view strName = {});
    // The first CheckPoint of a history just cleared, written on a thread
    // of its own while fnMeanwhile runs here: fnMeanwhile may read the
    // document and ask this store what it can undo, but change neither.
    void StartBeside(const std::function<void()>& fnMeanwhile);
    void DisableCheckPoint() { ++m_nSuspended; }
    void EnableCheckPoint()
    {
        if (m_nSuspended > 0)
            --m_nSuspended;
    }
    bool IsCheckPointEnabled() const { return m_nSuspended == 0; }

    bool CanUndo() const { return m_aUndo.size() > 1; }
    bool CanRedo() const { return !m_aRedo.empty(); }
    // What Undo or Redo would take back or do again; empty when it cannot,
    // or when the step was not named.
    std::string_view GetUndoName() const { return CanUndo() ? std::string_view(m_aUndo.front().m_strName) : ""; }
    std::string_view GetRedoName() const { return CanRedo() ? std::string_view(m_aRedo.front().m_strName) : ""; }
    // Both restore the document and report whether anything changed.
    bool Undo();
    bool Redo();

    void ClearUndo();
    void ClearRedo();

    std::size_t GetUndoCount() const { return m_aUndo.size(); }
    std::size_t GetRedoCount() const { return m_aRedo.size(); }
    // Most recent first; the first undo entry is the current state.
    const Snapshot& GetUndoSnapshot(std::size_t nIndex) const { return m_aUndo[nIndex].m_aBytes; }
    const Snapshot& GetRedoSnapshot(std::size_t nIndex) const { return m_aRedo[nIndex].m_aBytes; }
    // Every snapshot, undo and redo, to be changed in place (never resized);
    // bCurrent for the one that holds the current state.
    void ForEachSnapshot(const std::function<void(Snapshot& aBytes, bool bCurrent)>& fn);

    // How many steps back can be undone, 1 to kMaxUndoLevels; fewer while
    // the snapshots would pass kMemoryBound bytes.
    static constexpr int kDefaultUndoLevels = 100;
    static constexpr int kMaxUndoLevels = 100;
    static constexpr std::size_t kMemoryBound = std::size_t(512) << 20;
    void SetUndoLevels(int nLevels);
    int GetUndoLevels() const { return m_nUndoLevels; }
    // The bytes the undo snapshots hold, and the most they may.
    std::size_t GetUndoBytes() const { return m_nUndoBytes; }
    void SetMemoryBound(std::size_t nBytes);

private:
    struct CEntry
    {
        Snapshot m_aBytes;
        OutsideState m_nOutside = 0;
        std::string m_strName; // the step that led to this state
    };

    // A block for the next snapshot, the memory of a dropped one if any.
    CEntry TakeSpare();
    // The document into the entry; nLastSize: the size of the snapshot
    // before, when there is one.
    void Write(CEntry& entry, std::optional<std::size_t> nLastSize) const;
    void PushUndo(CEntry entry);
    // Drops the oldest steps past the levels and the memory bound.
    void TrimUndo();
    void DropOldestUndo();
    void Restore(const CEntry& entry);
    // Keeps the memory of a dropped snapshot for the next one: a block the
    // process already touched is written several times faster than fresh
    // pages, and a checkpoint follows every keystroke.
    void Recycle(Snapshot&& snapshot);

    std::function<void(CArchive&)> m_fnSerialize;
    std::function<void()> m_fnClear;
    std::function<OutsideState()> m_fnGetOutside;
    std::function<void(OutsideState)> m_fnSetOutside;
    std::deque<CEntry> m_aUndo;
    std::deque<CEntry> m_aRedo;
    Snapshot m_aSpare;
    int m_nSuspended = 0;
    int m_nUndoLevels = kDefaultUndoLevels;
    std::size_t m_nUndoBytes = 0;
    std::size_t m_nMemoryBound = kMemoryBound;
};
