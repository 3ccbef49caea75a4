// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RareText.h"

#include <ostream>
#include <stdexcept>

// Replaces and extends the one heap block behind a CRareText; appending builds the joined text
// first and stores it through Assign.
static_assert(sizeof(CRareText) == sizeof(char*) && alignof(CRareText) == 1);

void CRareText::Assign(std::string_view str)
{
    if (str.size() >= 0x80000000u)
        throw std::length_error("text of 2 GiB or more");
    char* pNew = nullptr;
    if (!str.empty())
    {
        // Copied before the old block goes: the text may lie in it.
        const auto n = static_cast<std::uint32_t>(str.size());
        // For "abc" this takes 7 bytes: 4 of length, then the text without a terminator.
        pNew = new char[sizeof n + n];
        std::memcpy(pNew, &n, sizeof n);
        std::memcpy(pNew + sizeof n, str.data(), n);
    }
    // If new throws above, this is not reached and the old text stays.
    delete[] Block();
    // Copied bytewise, since m_aPointer may not be aligned for a char*.
    std::memcpy(m_aPointer, &pNew, sizeof pNew);
}

CRareText& CRareText::operator+=(std::string_view str)
{
    if (!str.empty())
    {
        std::string strJoined(View());
        strJoined.append(str);
        Assign(strJoined);
    }
    return *this;
}

std::ostream& operator<<(std::ostream& out, const CRareText& text)
{
    return out << text.View();
}
