// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Entity.h"
#include "model/EntityPlaces.h"
#include "model/WriterOptions.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CTextBuffer;

// The document's entities in file order. Entities are only ever
// appended; deleting one sets its m_bDeleted, so an index stays valid
// for as long as the list is loaded.
class CEntityList
{
public:
    CEntityList() = default;
    ~CEntityList();
    CEntityList(CEntityList&& other) noexcept;
    CEntityList& operator=(CEntityList&& other) noexcept;
    CEntityList(const CEntityList&) = delete;
    CEntityList& operator=(const CEntityList&) = delete;

    std::size_t GetCount() const { return m_nCount; }
    CEntity& GetAt(std::size_t nIndex) { return m_aBlocks[nIndex / kBlock].get()[nIndex % kBlock]; }
    const CEntity& GetAt(std::size_t nIndex) const { return m_aBlocks[nIndex / kBlock].get()[nIndex % kBlock]; }

    // Appends a copy made by the entity's copy assignment; returns its index.
    std::size_t Add(const CEntity& entity);
    // Appends a default-constructed entity and returns it.
    CEntity& AddNew();
    // 0 destroys every entity; a smaller count drops the entities past it,
    // a larger one appends default entities.
    void SetSize(std::size_t nSize);
    // Empties the list and forgets the text the file had around its
    // entities: what opening another file starts from.
    void Clear();

    // Loading appends the archive's entities. LoadReplacing gives the
    // same as emptying the list and loading, but overwrites the entities
    // already here in place, so restoring a snapshot of a large map costs
    // little more than copying its bytes.
    void Serialize(CArchive& ar);
    void LoadReplacing(CArchive& ar);

    // Keeps a text that entities of the list borrow slices of, until the
    // list is emptied or loaded from a snapshot.
    void KeepBuffer(std::shared_ptr<const CTextBuffer> pBuffer);
    const std::vector<std::shared_ptr<const CTextBuffer>>& GetBuffers() const { return m_aBuffers; }

    // Full comparison of entities and list settings; for tests and checks.
    bool IsSameAs(const CEntityList& other) const;

    // The file the list was read from, as it was read: entities nobody
    // changed since are written from it, byte for byte, when the list is
    // saved in the same kind with the same options.
    struct CTextAsRead
    {
        std::shared_ptr<const CTextBuffer> m_pText;
        EFileKind m_nKind = KIND_NONE;
        CWriterOptions m_options;
        std::size_t m_nHullSize = 0; // what the hull file held of the world
        bool m_bByteOrderMark = false; // the file began with one
        // Read through a window rather than held: each entity is written as
        // it is handed over, while its text as read is still in the window.
        bool m_bInWindow = false;
    };
    CTextAsRead m_asRead;
    // Whether the entity's text as read lies in the file read.
    bool HoldsTextAsRead(const CEntity& entity) const;

    std::string m_strHeader; // comment lines before the first entity of a file, line ends included
    std::string m_strTrailer; // what followed the last entity's "}" line
    LineEndCode m_nLineEnd = kNoLineEnd; // the file's first line end: new lines take it
    bool m_bWriteHeader = true;
    EFileKind m_nFileKind = KIND_NONE;
    int m_nReserved = 0;
    // When set, reading appends where each entity and its fields were read
    // from (diagnostics that name a line); the list's owner owns it.
    std::vector<CEntityPlaces>* m_pPlaces = nullptr;

private:
    // Entities live in blocks that never move once made: appending never
    // copies the entities already read, so a large map is not written into
    // memory twice while it is read, and a reference stays valid. A block is
    // raw room; only the entities the list holds are constructed in it, so a
    // list of a few entities touches no more memory than they need.
    static constexpr std::size_t kBlock = 16384;
    struct CRawDeleter
    {
        void operator()(CEntity* p) const { ::operator delete(p); }
    };
    using Block = std::unique_ptr<CEntity, CRawDeleter>;

    void Load(CArchive& ar, bool bReplace);
    // An entity's text as read in a snapshot; nEnd: where the last one
    // stored ended. Loaded into no entity, it is only read past.
    void StoreTextAsRead(CArchive& ar, const CEntity& entity, std::size_t& nEnd) const;
    void LoadTextAsRead(CArchive& ar, CEntity* pEntity, std::size_t& nEnd) const;

    std::vector<Block> m_aBlocks;
    std::size_t m_nCount = 0;
    std::vector<std::shared_ptr<const CTextBuffer>> m_aBuffers;
};
