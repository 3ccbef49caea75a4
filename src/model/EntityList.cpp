#include "model/EntityList.h"

#include "model/Archive.h"

std::size_t CEntityList::Add(const CEntity& entity)
{
    m_aEntities.emplace_back() = entity;
    return m_aEntities.size() - 1;
}

CEntity& CEntityList::AddNew()
{
    return m_aEntities.emplace_back();
}

void CEntityList::SetSize(std::size_t nSize)
{
    if (nSize == 0)
    {
        // Release the storage too: a closed map should not keep its memory.
        std::vector<CEntity>().swap(m_aEntities);
        return;
    }
    m_aEntities.resize(nSize);
}

void CEntityList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteUInt(static_cast<std::uint32_t>(m_aEntities.size()));
        for (CEntity& entity : m_aEntities)
            entity.Serialize(ar);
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
    std::size_t nFirst = m_aEntities.size();
    if (bReplace)
    {
        if (nCount < m_aEntities.size())
            m_aEntities.resize(nCount);
        nFirst = 0;
    }
    m_aEntities.reserve(nFirst + nCount);
    for (std::size_t i = nFirst; i < nFirst + nCount; ++i)
    {
        CEntity& entity = i < m_aEntities.size() ? m_aEntities[i] : m_aEntities.emplace_back();
        entity.Serialize(ar);
    }
    m_nReserved = ar.ReadInt();
    m_nFileKind = ar.ReadInt();
    m_bWriteHeader = ar.ReadBool();
    ar.ReadString(m_strHeader);
}

bool CEntityList::IsSameAs(const CEntityList& other) const
{
    if (m_aEntities.size() != other.m_aEntities.size() || m_strHeader != other.m_strHeader ||
        m_bWriteHeader != other.m_bWriteHeader || m_nFileKind != other.m_nFileKind ||
        m_nReserved != other.m_nReserved)
        return false;
    for (std::size_t i = 0; i < m_aEntities.size(); ++i)
    {
        if (!m_aEntities[i].IsSameAs(other.m_aEntities[i]))
            return false;
    }
    return true;
}
