#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class CArchive;

// Whole-document snapshots: after every change the document is written
// into a block of memory; undoing clears it and reads the previous block.
// The first undo entry always holds the current state.
class CUndoStore
{
public:
    using Snapshot = std::vector<std::uint8_t>;

    // fnSerialize writes or reads the whole document through the archive;
    // fnClear empties it before a snapshot is read back.
    CUndoStore(std::function<void(CArchive&)> fnSerialize, std::function<void()> fnClear);

    void CheckPoint();
    void DisableCheckPoint() { ++m_nSuspended; }
    void EnableCheckPoint()
    {
        if (m_nSuspended > 0)
            --m_nSuspended;
    }
    bool IsCheckPointEnabled() const { return m_nSuspended == 0; }

    bool CanUndo() const { return m_aUndo.size() > 1; }
    bool CanRedo() const { return !m_aRedo.empty(); }
    // Both restore the document and report whether anything changed.
    bool Undo();
    bool Redo();

    void ClearUndo();
    void ClearRedo();

    std::size_t GetUndoCount() const { return m_aUndo.size(); }
    std::size_t GetRedoCount() const { return m_aRedo.size(); }
    // Most recent first; the first undo entry is the current state.
    const Snapshot& GetUndoSnapshot(std::size_t nIndex) const { return m_aUndo[nIndex]; }
    const Snapshot& GetRedoSnapshot(std::size_t nIndex) const { return m_aRedo[nIndex]; }

    int m_nUndoLevels = 4;

private:
    void PushUndo(Snapshot snapshot);
    void Restore(const Snapshot& snapshot);
    // Keeps the memory of a dropped snapshot for the next one: a block the
    // process already touched is written several times faster than fresh
    // pages, and a checkpoint follows every keystroke.
    void Recycle(Snapshot&& snapshot);

    std::function<void(CArchive&)> m_fnSerialize;
    std::function<void()> m_fnClear;
    std::deque<Snapshot> m_aUndo;
    std::deque<Snapshot> m_aRedo;
    Snapshot m_aSpare;
    int m_nSuspended = 0;
};
