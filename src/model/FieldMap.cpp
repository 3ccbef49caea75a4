#include "model/FieldMap.h"

std::ptrdiff_t CFieldMap::Find(std::string_view strKey) const
{
    if (!m_mapIndex.empty())
    {
        auto it = m_mapIndex.find(std::string(strKey));
        return it == m_mapIndex.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    for (std::size_t i = 0; i < m_aItems.size(); ++i)
    {
        if (m_aItems[i].first == strKey)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

CField* CFieldMap::Lookup(std::string_view strKey)
{
    const std::ptrdiff_t n = Find(strKey);
    return n < 0 ? nullptr : &m_aItems[static_cast<std::size_t>(n)].second;
}

const CField* CFieldMap::Lookup(std::string_view strKey) const
{
    const std::ptrdiff_t n = Find(strKey);
    return n < 0 ? nullptr : &m_aItems[static_cast<std::size_t>(n)].second;
}

CField& CFieldMap::SetAt(std::string_view strKey, CField field)
{
    const std::ptrdiff_t n = Find(strKey);
    if (n >= 0)
    {
        CField& existing = m_aItems[static_cast<std::size_t>(n)].second;
        existing = std::move(field);
        return existing;
    }
    m_aItems.emplace_back(std::string(strKey), std::move(field));
    if (!m_mapIndex.empty())
        m_mapIndex.emplace(m_aItems.back().first, m_aItems.size() - 1);
    else if (m_aItems.size() > kIndexThreshold)
        RebuildIndex();
    return m_aItems.back().second;
}

bool CFieldMap::RemoveKey(std::string_view strKey)
{
    const std::ptrdiff_t n = Find(strKey);
    if (n < 0)
        return false;
    Erase(static_cast<std::size_t>(n));
    return true;
}

bool CFieldMap::RenameKey(std::string_view strOldKey, std::string_view strNewKey)
{
    std::ptrdiff_t nOld = Find(strOldKey);
    if (nOld < 0)
        return false;
    if (strOldKey == strNewKey)
        return true;
    const std::ptrdiff_t nOther = Find(strNewKey);
    if (nOther >= 0)
    {
        Erase(static_cast<std::size_t>(nOther));
        if (nOther < nOld)
            --nOld;
    }
    Item& item = m_aItems[static_cast<std::size_t>(nOld)];
    if (!m_mapIndex.empty())
    {
        m_mapIndex.erase(item.first);
        m_mapIndex.emplace(std::string(strNewKey), static_cast<std::size_t>(nOld));
    }
    item.first = std::string(strNewKey);
    return true;
}

void CFieldMap::RemoveAll()
{
    m_aItems.clear();
    m_mapIndex.clear();
}

void CFieldMap::Erase(std::size_t nIndex)
{
    m_aItems.erase(m_aItems.begin() + static_cast<std::ptrdiff_t>(nIndex));
    if (!m_mapIndex.empty())
        RebuildIndex();
}

void CFieldMap::RebuildIndex()
{
    m_mapIndex.clear();
    if (m_aItems.size() <= kIndexThreshold)
        return;
    m_mapIndex.reserve(m_aItems.size());
    for (std::size_t i = 0; i < m_aItems.size(); ++i)
        m_mapIndex.emplace(m_aItems[i].first, i);
}
