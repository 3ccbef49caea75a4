// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

class CEditOrigin;

// A view of the document, told what changed. Every edit tells all views
// but the one that made it (its sender).
class CDocView
{
public:
    virtual ~CDocView() = default;

    // The entities at these indices changed, or were added at the end.
    // pOrigin names the property frame the edit came from, if any: that
    // frame already shows it.
    virtual void OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin* pOrigin) = 0;
    // Any entity may have changed, been added or been removed: read the
    // whole list again.
    virtual void OnListReset() = 0;
    // The document became modified, or unmodified (saved, opened, undone).
    virtual void OnModifiedChanged(bool bModified) { static_cast<void>(bModified); }
    // Before New, Open and Replace empty the list: the tree clears itself
    // and closes its frames, the entity pane drops its sheet unstored.
    virtual void OnDocumentClosing() = 0;
};
