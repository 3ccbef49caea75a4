// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a delete did: the entities it deleted, in the order asked, and the
// first one it would not delete with the text to show (empty when the
// user declined a question).
struct CDeleteResult
{
    struct CRefusal
    {
        std::size_t m_nIndex = 0;
        std::string m_strMessage;
    };

    std::vector<std::size_t> m_aDeleted;
    std::optional<CRefusal> m_refusal;
};
