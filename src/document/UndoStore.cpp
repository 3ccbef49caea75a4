#include "document/UndoStore.h"

#include "model/Archive.h"

CUndoStore::CUndoStore(std::function<void(CArchive&)> fnSerialize, std::function<void()> fnClear)
    : m_fnSerialize(std::move(fnSerialize)), m_fnClear(std::move(fnClear))
{
}

void CUndoStore::CheckPoint()
{
    if (m_nSuspended > 0)
        return;
    Snapshot snapshot = std::move(m_aSpare);
    m_aSpare = Snapshot();
    snapshot.clear();
    // The last snapshot's size is a close guess of this one's, so the
    // block is allocated at most once instead of grown step by step.
    if (!m_aUndo.empty())
        snapshot.reserve(m_aUndo.front().size() + m_aUndo.front().size() / 8 + 4096);
    CArchive ar(snapshot);
    m_fnSerialize(ar);
    PushUndo(std::move(snapshot));
    ClearRedo();
}

void CUndoStore::Recycle(Snapshot&& snapshot)
{
    if (snapshot.capacity() > m_aSpare.capacity())
        m_aSpare = std::move(snapshot);
}

void CUndoStore::ClearUndo()
{
    while (!m_aUndo.empty())
    {
        Recycle(std::move(m_aUndo.back()));
        m_aUndo.pop_back();
    }
}

void CUndoStore::ClearRedo()
{
    while (!m_aRedo.empty())
    {
        Recycle(std::move(m_aRedo.back()));
        m_aRedo.pop_back();
    }
}

void CUndoStore::PushUndo(Snapshot snapshot)
{
    if (m_aUndo.size() > static_cast<std::size_t>(m_nUndoLevels))
    {
        Recycle(std::move(m_aUndo.back()));
        m_aUndo.pop_back();
    }
    m_aUndo.push_front(std::move(snapshot));
}

void CUndoStore::Restore(const Snapshot& snapshot)
{
    m_fnClear();
    CArchive ar(snapshot.data(), snapshot.size());
    m_fnSerialize(ar);
}

bool CUndoStore::Undo()
{
    if (m_aUndo.size() <= 1)
        return false;
    m_aRedo.push_front(std::move(m_aUndo.front()));
    m_aUndo.pop_front();
    Restore(m_aUndo.front());
    return true;
}

bool CUndoStore::Redo()
{
    if (m_aRedo.empty())
        return false;
    Snapshot snapshot = std::move(m_aRedo.front());
    m_aRedo.pop_front();
    PushUndo(std::move(snapshot));
    Restore(m_aUndo.front());
    return true;
}
