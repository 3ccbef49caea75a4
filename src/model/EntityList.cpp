// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntityList.h"

#include "model/Archive.h"
#include "model/TextBuffer.h"

#include <algorithm>
#include <new>
#include <utility>

// Holds entities in blocks of raw memory, building and destroying them in place, so that an entity
// keeps its address while the list grows. AddNew builds and SetSize destroys, and the first
// m_nCount slots are the live ones. The list also keeps the buffers that its entities' texts may
// be slices of, so these must outlast the entities. In a snapshot each entity is followed by the
// place of its text as read within the file's text.
std::size_t CEntityList::Add(const CEntity& entity)
{
    AddNew() = entity;
    return m_nCount - 1;
}

void CEntityList::Clear()
{
    SetSize(0);
    m_strHeader.clear();
    m_strTrailer.clear();
    m_nLineEnd = kNoLineEnd;
    m_asRead = {};
}

// Entities are built by placement new, so freeing the blocks would not run their destructors.
// SetSize does that while the blocks are still there.
CEntityList::~CEntityList()
{
    SetSize(0);
}

// The other list's count must drop to 0 along with its blocks, or its destructor would reach for
// entities it no longer has.
CEntityList::CEntityList(CEntityList&& other) noexcept
    : m_asRead(std::move(other.m_asRead)), m_strHeader(std::move(other.m_strHeader)),
      m_strTrailer(std::move(other.m_strTrailer)), m_nLineEnd(other.m_nLineEnd), m_bWriteHeader(other.m_bWriteHeader),
      m_nFileKind(other.m_nFileKind), m_nReserved(other.m_nReserved), m_aBlocks(std::move(other.m_aBlocks)),
      m_nCount(std::exchange(other.m_nCount, 0)), m_aBuffers(std::move(other.m_aBuffers))
{
    other.m_aBlocks.clear();
    other.m_aBuffers.clear();
}

CEntityList& CEntityList::operator=(CEntityList&& other) noexcept
{
    if (this != &other)
    {
        // The old entities must be destroyed before their blocks and buffers are replaced below.
        SetSize(0);
        m_strHeader = std::move(other.m_strHeader);
        m_strTrailer = std::move(other.m_strTrailer);
        m_nLineEnd = other.m_nLineEnd;
        m_bWriteHeader = other.m_bWriteHeader;
        m_nFileKind = other.m_nFileKind;
        m_nReserved = other.m_nReserved;
        m_asRead = std::move(other.m_asRead);
        m_aBlocks = std::move(other.m_aBlocks);
        other.m_aBlocks.clear();
        m_nCount = std::exchange(other.m_nCount, 0);
        m_aBuffers = std::move(other.m_aBuffers);
        other.m_aBuffers.clear();
    }
    return *this;
}

CEntity& CEntityList::AddNew()
{
    if (m_nCount == m_aBlocks.size() * kBlock)
        m_aBlocks.emplace_back(static_cast<CEntity*>(::operator new(kBlock * sizeof(CEntity))));
    // The quotient picks the block and the remainder the slot: were kBlock 64, entity 140 would be
    // slot 12 of block 2.
    CEntity* pEntity = new (m_aBlocks[m_nCount / kBlock].get() + m_nCount % kBlock) CEntity();
    // Counted only once built, so that a constructor that throws leaves no empty slot among the
    // live ones.
    ++m_nCount;
    return *pEntity;
}

void CEntityList::SetSize(std::size_t nSize)
{
    while (m_nCount < nSize)
        AddNew();
    while (m_nCount > nSize)
    {
        GetAt(--m_nCount).~CEntity();
    }
    // Blocks wholly past the end go, so a closed map does not keep its memory.
    m_aBlocks.resize((nSize + kBlock - 1) / kBlock);
    // The buffers go only after the last entity, whose texts may still have been slices of them.
    if (nSize == 0)
    {
        m_aBuffers.clear();
        m_asRead = {};
    }
}

void CEntityList::KeepBuffer(std::shared_ptr<const CTextBuffer> pBuffer)
{
    // A buffer handed in again is not added twice, as one reference is enough to keep it alive.
    if (std::find(m_aBuffers.begin(), m_aBuffers.end(), pBuffer) == m_aBuffers.end())
        m_aBuffers.push_back(std::move(pBuffer));
}

bool CEntityList::HoldsTextAsRead(const CEntity& entity) const
{
    const std::string_view str = entity.GetTextAsRead();
    if (str.empty() || m_asRead.m_bInWindow)
        return !str.empty();
    if (!m_asRead.m_pText)
        return false;
    const std::string_view strFile = m_asRead.m_pText->GetText();
    // Compares addresses and not characters, so equal text that lies elsewhere does not count as
    // part of the file.
    return str.data() >= strFile.data() && str.data() + str.size() <= strFile.data() + strFile.size();
}

namespace
{
// An entity's text as read goes into a snapshot as where it lies in the
// file, not as its bytes: its length and whether it holds the world (0
// when it has none), then how far it starts past the last one's end.
constexpr std::size_t kLongestAsRead = 0x7FFFFFFE;
} // namespace

void CEntityList::StoreTextAsRead(CArchive& ar, const CEntity& entity, std::size_t& nEnd) const
{
    const std::string_view str = entity.GetTextAsRead();
    const std::size_t nAt = HoldsTextAsRead(entity) ? str.data() - m_asRead.m_pText->GetText().data() : 0;
    // Places are stored as distances forward, so a text that starts before the last one's end is
    // stored as having none. nEnd then stays put, and the next distance counts from the last text
    // stored.
    if (!HoldsTextAsRead(entity) || str.size() > kLongestAsRead || nAt < nEnd || nAt - nEnd > 0xFFFFFFFFu)
    {
        ar.WriteCount(0);
        return;
    }
    // The 1 added keeps 0 free to mean no text: 100 bytes that hold the world give 100 * 2 + 1 + 1
    // = 202. The limit on the size keeps the sum within 32 bits.
    ar.WriteCount(static_cast<std::uint32_t>((str.size() << 1 | (entity.IsWorldAsRead() ? 1 : 0)) + 1));
    ar.WriteCount(static_cast<std::uint32_t>(nAt - nEnd));
    nEnd = nAt + str.size();
}

void CEntityList::LoadTextAsRead(CArchive& ar, CEntity* pEntity, std::size_t& nEnd) const
{
    const std::uint32_t nCode = ar.ReadCount();
    if (nCode == 0)
        return;
    const std::size_t nLength = (nCode - 1) >> 1;
    const std::size_t nAt = nEnd + ar.ReadCount();
    const std::string_view strFile = m_asRead.m_pText ? m_asRead.m_pText->GetText() : std::string_view();
    // Both counts have been read by now, so the archive stays in step even when the text is not
    // used. The length is compared only once nAt is known to lie within the file, so the
    // subtraction cannot wrap.
    if (!pEntity || nAt > strFile.size() || nLength > strFile.size() - nAt)
        return;
    pEntity->KeepTextAsRead(strFile.substr(nAt, nLength), ((nCode - 1) & 1) != 0);
    nEnd = nAt + nLength;
}

void CEntityList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteUInt(static_cast<std::uint32_t>(m_nCount));
        std::size_t nEnd = 0;
        for (std::size_t i = 0; i < m_nCount; ++i)
        {
            GetAt(i).Serialize(ar);
            StoreTextAsRead(ar, GetAt(i), nEnd);
        }
        ar.WriteInt(m_nReserved);
        ar.WriteInt(static_cast<int>(m_nFileKind));
        ar.WriteBool(m_bWriteHeader);
        ar.WriteString(m_strHeader);
        ar.WriteString(m_strTrailer);
        ar.WriteUInt(m_nLineEnd);
        return;
    }
    Load(ar, false);
}

void CEntityList::LoadReplacing(CArchive& ar)
{
    Load(ar, true);
}

void CEntityList::Load(CArchive& ar, bool bReplace)
{
    const std::uint32_t nCount = ar.ReadUInt();
    // An entity takes at least 10 bytes in the archive.
    if (nCount > ar.GetRemaining() / 10)
        throw CArchiveException("archive holds an impossible entity count");
    // Appending starts after the entities already here. Replacing starts at 0 and loads into the
    // existing ones; only surplus entities are destroyed first, and the loop adds those that are
    // short.
    std::size_t nFirst = m_nCount;
    if (bReplace)
    {
        if (nCount < m_nCount)
            SetSize(nCount);
        nFirst = 0;
    }
    std::size_t nEnd = 0;
    for (std::size_t i = nFirst; i < nFirst + nCount; ++i)
    {
        CEntity& entity = i < m_nCount ? GetAt(i) : AddNew();
        // This must come before LoadTextAsRead, because loading an entity forgets its text as
        // read.
        entity.Serialize(ar);
        // Appended entities came from another list and its file.
        LoadTextAsRead(ar, bReplace ? &entity : nullptr, nEnd);
    }
    m_nReserved = ar.ReadInt();
    m_nFileKind = static_cast<EFileKind>(ar.ReadInt());
    m_bWriteHeader = ar.ReadBool();
    ar.ReadString(m_strHeader);
    ar.ReadString(m_strTrailer);
    m_nLineEnd = static_cast<LineEndCode>(ar.ReadUInt() & 0xFF);
    // Every text of every entity was just read into memory of its own.
    if (bReplace)
        m_aBuffers.clear();
}

bool CEntityList::IsSameAs(const CEntityList& other) const
{
    if (m_nCount != other.m_nCount || m_strHeader != other.m_strHeader || m_strTrailer != other.m_strTrailer ||
        m_nLineEnd != other.m_nLineEnd || m_bWriteHeader != other.m_bWriteHeader || m_nFileKind != other.m_nFileKind ||
        m_nReserved != other.m_nReserved)
        return false;
    for (std::size_t i = 0; i < m_nCount; ++i)
    {
        if (!GetAt(i).IsSameAs(other.GetAt(i)))
            return false;
    }
    return true;
}
