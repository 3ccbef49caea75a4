// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One entity's part of an edit made in several entities at once: each key
// set to its value, or removed (no value).
struct CEntityEdit
{
    std::size_t m_nIndex = 0;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_aKeys;
};
