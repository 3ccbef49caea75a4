#include "model/EntityList.h"

#include "model/Archive.h"

std::size_t CEntityList::Add(const CEntity& entity)
{
    AddNew() = entity;
    return m_nCount - 1;
}

CEntity& CEntityList::AddNew()
{
    if (m_nCount == m_aBlocks.size() * kBlock)
        m_aBlocks.push_back(std::make_unique<CEntity[]>(kBlock));
    return GetAt(m_nCount++);
}

void CEntityList::SetSize(std::size_t nSize)
{
    while (m_nCount < nSize)
        AddNew();
    // Slots past the end are left as fresh entities, ready to be appended to.
    for (std::size_t i = nSize; i < m_nCount; ++i)
        GetAt(i) = CEntity();
    m_nCount = nSize;
    // Blocks wholly past the end go, so a closed map does not keep its memory.
    m_aBlocks.resize((nSize + kBlock - 1) / kBlock);
}

void CEntityList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteUInt(static_cast<std::uint32_t>(m_nCount));
        for (std::size_t i = 0; i < m_nCount; ++i)
            GetAt(i).Serialize(ar);
        ar.WriteInt(m_nReserved);
        ar.WriteInt(m_nFileKind);
        ar.WriteBool(m_bWriteHeader);
        ar.WriteString(m_strHeader);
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
    // An entity takes at least 28 bytes in the archive.
    if (nCount > ar.GetRemaining() / 28)
        throw CArchiveException("archive holds an impossible entity count");
    std::size_t nFirst = m_nCount;
    if (bReplace)
    {
        if (nCount < m_nCount)
            SetSize(nCount);
        nFirst = 0;
    }
    for (std::size_t i = nFirst; i < nFirst + nCount; ++i)
    {
        CEntity& entity = i < m_nCount ? GetAt(i) : AddNew();
        entity.Serialize(ar);
    }
    m_nReserved = ar.ReadInt();
    m_nFileKind = ar.ReadInt();
    m_bWriteHeader = ar.ReadBool();
    ar.ReadString(m_strHeader);
}

bool CEntityList::IsSameAs(const CEntityList& other) const
{
    if (m_nCount != other.m_nCount || m_strHeader != other.m_strHeader ||
        m_bWriteHeader != other.m_bWriteHeader || m_nFileKind != other.m_nFileKind ||
        m_nReserved != other.m_nReserved)
        return false;
    for (std::size_t i = 0; i < m_nCount; ++i)
    {
        if (!GetAt(i).IsSameAs(other.GetAt(i)))
            return false;
    }
    return true;
}
