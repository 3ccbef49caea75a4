#include "model/FieldMap.h"

#include "model/Archive.h"

#include <iterator>

std::ptrdiff_t CFieldMap::Find(std::string_view strKey) const
{
    if (m_pIndex)
    {
        auto it = m_pIndex->find(std::string(strKey));
        return it == m_pIndex->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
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
    return Append(CText(strKey), std::move(field));
}

CField& CFieldMap::SetAt(CText&& strKey, CField field)
{
    const std::ptrdiff_t n = Find(strKey);
    if (n >= 0)
    {
        CField& existing = m_aItems[static_cast<std::size_t>(n)].second;
        existing = std::move(field);
        return existing;
    }
    return Append(std::move(strKey), std::move(field));
}

CFieldMap::CFieldMap(const CFieldMap& other) : m_aItems(other.m_aItems)
{
    RebuildIndex();
}

CFieldMap& CFieldMap::operator=(const CFieldMap& other)
{
    if (this != &other)
    {
        m_aItems = other.m_aItems;
        RebuildIndex();
    }
    return *this;
}

void CFieldMap::TakeItems(CFieldMap& other)
{
    std::vector<Item> aExact;
    aExact.reserve(other.m_aItems.size());
    aExact.insert(aExact.end(), std::make_move_iterator(other.m_aItems.begin()),
                  std::make_move_iterator(other.m_aItems.end()));
    m_aItems.swap(aExact);
    m_pIndex = std::move(other.m_pIndex);
    other.m_aItems.clear();
}

CField& CFieldMap::Append(CText&& strKey, CField&& field)
{
    // Most entities hold a handful of fields: starting with room for four
    // spares the reallocations of growing one by one.
    if (m_aItems.capacity() == 0)
        m_aItems.reserve(4);
    m_aItems.emplace_back(std::move(strKey), std::move(field));
    if (m_pIndex)
        m_pIndex->emplace(m_aItems.back().first, m_aItems.size() - 1);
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
    if (m_pIndex)
    {
        m_pIndex->erase(std::string(item.first));
        m_pIndex->emplace(std::string(strNewKey), static_cast<std::size_t>(nOld));
    }
    item.first = strNewKey;
    return true;
}

void CFieldMap::RemoveAll()
{
    m_aItems.clear();
    m_pIndex.reset();
}

void CFieldMap::Erase(std::size_t nIndex)
{
    m_aItems.erase(m_aItems.begin() + static_cast<std::ptrdiff_t>(nIndex));
    if (m_pIndex)
        RebuildIndex();
}

void CFieldMap::RebuildIndex()
{
    if (m_aItems.size() <= kIndexThreshold)
    {
        m_pIndex.reset();
        return;
    }
    if (!m_pIndex)
        m_pIndex = std::make_unique<std::unordered_map<std::string, std::size_t>>();
    m_pIndex->clear();
    m_pIndex->reserve(m_aItems.size());
    for (std::size_t i = 0; i < m_aItems.size(); ++i)
        m_pIndex->emplace(m_aItems[i].first, i);
}

void CFieldMap::Load(CArchive& ar, std::size_t nCount)
{
    m_pIndex.reset();
    if (nCount < m_aItems.size())
        m_aItems.resize(nCount);
    const std::size_t nReused = m_aItems.size();
    for (std::size_t i = 0; i < nCount; ++i)
    {
        Item& item = i < nReused ? m_aItems[i] : m_aItems.emplace_back();
        ar.ReadString(item.first);
        ar.ReadString(item.second.m_strValue);
        ar.ReadString(item.second.m_strComment);
    }
    RemoveDuplicateKeys();
    RebuildIndex();
}

void CFieldMap::RemoveDuplicateKeys()
{
    // An archive this program wrote holds each key once; a damaged one may
    // not, and then the later field wins at the first one's place, as when
    // the fields are set one by one.
    const std::size_t nCount = m_aItems.size();
    std::vector<bool> aDrop(nCount);
    bool bAny = false;
    if (nCount <= kIndexThreshold)
    {
        for (std::size_t i = 1; i < nCount; ++i)
        {
            for (std::size_t j = 0; j < i; ++j)
            {
                if (!aDrop[j] && m_aItems[j].first == m_aItems[i].first)
                {
                    m_aItems[j].second = std::move(m_aItems[i].second);
                    aDrop[i] = bAny = true;
                    break;
                }
            }
        }
    }
    else
    {
        std::unordered_map<std::string_view, std::size_t> mapFirst;
        mapFirst.reserve(nCount);
        for (std::size_t i = 0; i < nCount; ++i)
        {
            const auto [it, bNew] = mapFirst.emplace(m_aItems[i].first, i);
            if (!bNew)
            {
                m_aItems[it->second].second = std::move(m_aItems[i].second);
                aDrop[i] = bAny = true;
            }
        }
    }
    if (!bAny)
        return;
    std::size_t nOut = 0;
    for (std::size_t i = 0; i < nCount; ++i)
    {
        if (!aDrop[i])
        {
            if (nOut != i)
                m_aItems[nOut] = std::move(m_aItems[i]);
            ++nOut;
        }
    }
    m_aItems.resize(nOut);
}
