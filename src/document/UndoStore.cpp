// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/UndoStore.h"

#include "document/PagePrefault.h"
#include "model/Archive.h"

#include <exception>
#include <optional>
#include <system_error>
#include <thread>

CUndoStore::CUndoStore(std::function<void(CArchive&)> fnSerialize, std::function<void()> fnClear,
                       std::function<OutsideState()> fnGetOutside, std::function<void(OutsideState)> fnSetOutside)
    : m_fnSerialize(std::move(fnSerialize)), m_fnClear(std::move(fnClear)), m_fnGetOutside(std::move(fnGetOutside)),
      m_fnSetOutside(std::move(fnSetOutside))
{
}

void CUndoStore::ForEachSnapshot(const std::function<void(Snapshot& aBytes, bool bCurrent)>& fn)
{
    for (std::size_t i = 0; i < m_aUndo.size(); ++i)
        fn(m_aUndo[i].m_aBytes, i == 0);
    for (CEntry& entry : m_aRedo)
        fn(entry.m_aBytes, false);
}

void CUndoStore::CheckPoint(bool bReplaceLatest, std::string_view strName)
{
    if (m_nSuspended > 0)
        return;
    if (bReplaceLatest && m_aUndo.size() > 1)
    {
        m_nUndoBytes -= m_aUndo.front().m_aBytes.size();
        Recycle(std::move(m_aUndo.front().m_aBytes));
        m_aUndo.pop_front();
    }
    CEntry entry = TakeSpare();
    Write(entry, m_aUndo.empty() ? std::nullopt : std::optional<std::size_t>(m_aUndo.front().m_aBytes.size()));
    entry.m_strName = strName;
    PushUndo(std::move(entry));
    ClearRedo();
}

void CUndoStore::StartBeside(const std::function<void()>& fnMeanwhile)
{
    if (m_nSuspended > 0 || !m_aUndo.empty())
    {
        CheckPoint();
        fnMeanwhile();
        return;
    }
    CEntry entry = TakeSpare();
    std::exception_ptr pError;
    std::thread writer;
    try
    {
        writer = std::thread([&] {
            try
            {
                Write(entry, std::nullopt);
            }
            catch (...)
            {
                pError = std::current_exception();
            }
        });
    }
    catch (const std::system_error&)
    {
        Write(entry, std::nullopt); // no thread to spare: written first
    }
    fnMeanwhile();
    if (writer.joinable())
        writer.join();
    if (pError)
        std::rethrow_exception(pError);
    PushUndo(std::move(entry));
    ClearRedo();
}

CUndoStore::CEntry CUndoStore::TakeSpare()
{
    CEntry entry;
    entry.m_aBytes = std::move(m_aSpare);
    m_aSpare = Snapshot();
    entry.m_aBytes.clear();
    return entry;
}

void CUndoStore::Write(CEntry& entry, std::optional<std::size_t> nLastSize) const
{
    // The last snapshot's size is a close guess of this one's; the first
    // (a whole map just opened) is counted, which only adds up lengths.
    // Either way the block is allocated at most once instead of grown and
    // copied, with room for later steps of a document that grew a little
    // (pages never written are never touched).
    std::size_t nSize = 0;
    if (nLastSize)
    {
        nSize = *nLastSize;
    }
    else
    {
        CArchive arSize(nSize);
        m_fnSerialize(arSize);
    }
    const std::size_t nCapacity = entry.m_aBytes.capacity();
    entry.m_aBytes.reserve(nSize + nSize / 8 + 4096);
    {
        // A block just allocated is fresh memory; one reused was touched.
        // Only the bytes expected are faulted in, not the room to spare.
        std::optional<CPagePrefault> prefault;
        if (entry.m_aBytes.capacity() != nCapacity)
            prefault.emplace(entry.m_aBytes.data(), nSize);
        CArchive ar(entry.m_aBytes);
        m_fnSerialize(ar);
    }
    if (m_fnGetOutside)
        entry.m_nOutside = m_fnGetOutside();
}

void CUndoStore::Recycle(Snapshot&& snapshot)
{
    if (snapshot.capacity() > m_aSpare.capacity())
        m_aSpare = std::move(snapshot);
}

void CUndoStore::ClearUndo()
{
    while (!m_aUndo.empty())
        DropOldestUndo();
}

void CUndoStore::DropOldestUndo()
{
    m_nUndoBytes -= m_aUndo.back().m_aBytes.size();
    Recycle(std::move(m_aUndo.back().m_aBytes));
    m_aUndo.pop_back();
}

void CUndoStore::SetUndoLevels(int nLevels)
{
    m_nUndoLevels = nLevels < 1 ? 1 : nLevels > kMaxUndoLevels ? kMaxUndoLevels : nLevels;
    TrimUndo();
}

void CUndoStore::SetMemoryBound(std::size_t nBytes)
{
    m_nMemoryBound = nBytes;
    TrimUndo();
}

void CUndoStore::TrimUndo()
{
    // The current state and one step back stay whatever their size.
    while (m_aUndo.size() > static_cast<std::size_t>(m_nUndoLevels) + 1 ||
           (m_aUndo.size() > 2 && m_nUndoBytes > m_nMemoryBound))
        DropOldestUndo();
}

void CUndoStore::ClearRedo()
{
    while (!m_aRedo.empty())
    {
        Recycle(std::move(m_aRedo.back().m_aBytes));
        m_aRedo.pop_back();
    }
}

void CUndoStore::PushUndo(CEntry entry)
{
    m_nUndoBytes += entry.m_aBytes.size();
    m_aUndo.push_front(std::move(entry));
    TrimUndo();
}

void CUndoStore::Restore(const CEntry& entry)
{
    m_fnClear();
    CArchive ar(entry.m_aBytes.data(), entry.m_aBytes.size());
    m_fnSerialize(ar);
    if (m_fnSetOutside)
        m_fnSetOutside(entry.m_nOutside);
}

bool CUndoStore::Undo()
{
    if (m_aUndo.size() <= 1)
        return false;
    m_nUndoBytes -= m_aUndo.front().m_aBytes.size();
    m_aRedo.push_front(std::move(m_aUndo.front()));
    m_aUndo.pop_front();
    Restore(m_aUndo.front());
    return true;
}

bool CUndoStore::Redo()
{
    if (m_aRedo.empty())
        return false;
    CEntry entry = std::move(m_aRedo.front());
    m_aRedo.pop_front();
    PushUndo(std::move(entry));
    Restore(m_aUndo.front());
    return true;
}
