// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A view of the document: told when the document changed and when it is
// about to drop its entities.
class CDocView
{
public:
    virtual ~CDocView() = default;

    // nHint 0: the whole entity list may have changed; n > 0: entity n - 1
    // changed. pHint names the property frame that made the change, if any.
    virtual void OnUpdate(CDocView* pSender, int nHint, const void* pHint) = 0;
    // Before New, Open and Replace empty the list: the tree clears itself
    // and closes its frames, the entity pane drops its sheet unstored.
    virtual void OnDocumentClearing() = 0;
};
