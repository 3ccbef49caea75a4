// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/TypingOrigin.h"

#include <QWidget>

// Gives each box one lasting origin, searching only direct children so a nested box's is not
// taken.
const CEditOrigin* CTypingOrigin::Of(QWidget* pBox)
{
    auto* pOrigin = pBox->findChild<CTypingOrigin*>(QString(), Qt::FindDirectChildrenOnly);
    if (!pOrigin)
        pOrigin = new CTypingOrigin(pBox);
    return &pOrigin->m_origin;
}
