// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/EntityCheck.h"
#include "analysis/TfReferences.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// The names and numbers of a map's entities as the check's rules ask for
// them, gathered entity by entity in order: the first owner of a number is
// the first one added. TName is what is kept of a name: a view while the
// entities stand still, a copy when they go before the findings ask.
template <class TName>
class CMapFacts : public CEntityCheck::CMap
{
public:
    void Add(std::size_t nIndex, const CEntityCheck::CFacts& facts)
    {
        for (const CEntityCheck::CLink& link : facts.m_aLinks)
        {
            if (!link.m_strKey.empty())
                m_setPointedAt.emplace(link.m_strValue);
            else if (!link.m_strValue.empty())
                m_setTargetnames.emplace(link.m_strValue);
        }
        for (const CEntityCheck::CNumber& number : facts.m_aOwned)
            m_aOwners[static_cast<std::size_t>(number.m_nKind)].emplace(number.m_nNumber, nIndex);
        if (facts.m_bTeamFortress && !m_nFirstTf)
            m_nFirstTf = nIndex;
        if (facts.m_bDetection && !m_nFirstDetection)
            m_nFirstDetection = nIndex;
    }

    bool HasTargetname(std::string_view strName) const override { return m_setTargetnames.contains(strName); }
    bool IsPointedAt(std::string_view strName) const override { return m_setPointedAt.contains(strName); }
    std::optional<std::size_t> FirstOwner(int nKind, long long nNumber) const override
    {
        const auto& mapOwners = m_aOwners[static_cast<std::size_t>(nKind)];
        const auto it = mapOwners.find(nNumber);
        return it == mapOwners.end() ? std::nullopt : std::optional<std::size_t>(it->second);
    }
    std::optional<std::size_t> FirstDetection() const override { return m_nFirstDetection; }
    std::optional<std::size_t> FirstTeamFortress() const override { return m_nFirstTf; }

private:
    // Looked up by views, without a string made for each question.
    struct CHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view str) const { return std::hash<std::string_view>()(str); }
    };
    std::unordered_set<TName, CHash, std::equal_to<>> m_setTargetnames;
    std::unordered_set<TName, CHash, std::equal_to<>> m_setPointedAt;
    std::array<std::unordered_map<long long, std::size_t>, TARGET_KINDS> m_aOwners;
    std::optional<std::size_t> m_nFirstTf;
    std::optional<std::size_t> m_nFirstDetection;
};
