// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A line and a byte column in a text, both counted from 1.
struct CTextPlace
{
    std::size_t m_nLine = 0;
    std::size_t m_nColumn = 0;

    bool operator==(const CTextPlace&) const = default;
};

// Where an entity was read from: its "{" and the opening quote of each
// field as read, in reading order, under the key the entity holds it by.
struct CEntityPlaces
{
    CTextPlace m_open;
    std::vector<std::pair<std::string, CTextPlace>> m_aFields;

    // The place of the field last read under the key, or the "{".
    CTextPlace Of(std::string_view strKey) const
    {
        for (auto it = m_aFields.rbegin(); it != m_aFields.rend(); ++it)
        {
            if (it->first == strKey)
                return it->second;
        }
        return m_open;
    }
};
