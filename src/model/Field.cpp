// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Field.h"

#include "model/Archive.h"

// Saves or loads the value, then the comment, in the same order both ways; m_nLineEnd and
// m_nSpelling are not archived, so loading leaves them unchanged.
void CField::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteString(m_strValue);
        ar.WriteString(m_strComment.View());
    }
    else
    {
        ar.ReadString(m_strValue);
        m_strComment = ar.ReadStringView();
    }
}
