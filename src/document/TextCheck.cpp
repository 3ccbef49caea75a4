// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TextCheck.h"

#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"


bool CTextCheck::IsBlank(std::string_view strText)
{
    return strText.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

namespace
{
bool HoldsAnEntity(const CEntityList& list)
{
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        if (!list.GetAt(i).m_bDeleted)
            return true;
    }
    return false;
}

// Whether the reader finds an entity anywhere in the text. Reading stops
// at its first field, and changes neither the program's options nor its
// world: the text may yet be refused.
bool HoldsAnEntity(std::string_view strText)
{
    CWriterOptions options;
    CHullFile hull;
    return CEntityReader(strText, options, hull).HoldsAnEntity();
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

bool CTextCheck::LooksLikeEntityText(const CEntityList& list, bool bBlank, std::string& strReason)
{
    if (bBlank || HoldsAnEntity(list))
        return true;
    strReason = kNotText;
    return false;
}
