// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// An ordered list of classnames with exact, case-sensitive membership.
// The order is the one the Add Entity dialog offers; the set keeps
// classification cheap while a large map is read.
class CClassnameList
{
public:
    void Add(std::string_view strName);
    bool Contains(std::string_view strName) const;
    bool IsEmpty() const { return m_aNames.empty(); }
    std::size_t GetCount() const { return m_aNames.size(); }
    const std::string& GetAt(std::size_t nIndex) const { return m_aNames[nIndex]; }
    const std::vector<std::string>& GetNames() const { return m_aNames; }

private:
    struct CHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::string> m_aNames;
    std::unordered_set<std::string, CHash, std::equal_to<>> m_setNames;
};
