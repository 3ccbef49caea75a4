// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TextCheck.h"

#include "model/EntityList.h"
#include "model/EntityReader.h"


namespace
{
bool IsBlank(std::string_view strText)
{
    return strText.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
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
    // A blank file is a map not yet written; any other text must hold an
    // entity, or it is notes, a script or a log under a map's name.
    if (IsBlank(strText) || HoldsAnEntity(strText))
        return true;
    strReason = kNotText;
    return false;
}
