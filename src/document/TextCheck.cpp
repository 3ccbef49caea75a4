// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TextCheck.h"

#include "model/EntityList.h"
#include "model/EntityReader.h"

#include <algorithm>

namespace
{
bool IsControl(unsigned char ch)
{
    // Tabs, line ends and form feeds are what text files hold.
    return (ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r' && ch != '\f' && ch != '\v') || ch == 0x7f;
}

// Whether the reader finds an entity anywhere in the text.
bool HoldsAnEntity(std::string_view strText)
{
    CEntityList list;
    CEntityReader(strText).ParseEntityList(list);
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        if (!list.GetAt(i).m_bDeleted)
            return true;
    }
    return false;
}
} // namespace

bool CTextCheck::LooksLikeEntityText(std::string_view strText, std::string& strReason)
{
    const std::string_view strSample = strText.substr(0, std::min(strText.size(), kSampleSize));
    std::size_t nControl = 0;
    bool bNul = false;
    for (const char ch : strSample)
    {
        const auto uch = static_cast<unsigned char>(ch);
        bNul = bNul || uch == 0;
        nControl += IsControl(uch) ? 1 : 0;
    }
    const bool bText = !bNul && nControl * 100 <= strSample.size() * kControlPercent;
    if (bText || HoldsAnEntity(strText))
        return true;
    strReason = kNotText;
    return false;
}
