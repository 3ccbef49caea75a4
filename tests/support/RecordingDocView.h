// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A document view that records everything the document tells it.

#include "document/DocView.h"

#include <cstddef>
#include <vector>

class CRecordingDocView : public CDocView
{
public:
    struct CUpdate
    {
        bool m_bReset = false; // the whole list; no indices then
        std::vector<std::size_t> m_aIndices;
        const CEditOrigin* m_pOrigin = nullptr;

        // One entity changed, that one.
        bool IsEntity(std::size_t nIndex) const { return !m_bReset && m_aIndices == std::vector<std::size_t>{nIndex}; }
    };

    void OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin* pOrigin) override
    {
        m_aUpdates.push_back(CUpdate{false, aIndices, pOrigin});
    }
    void OnListReset() override { m_aUpdates.push_back(CUpdate{true, {}, nullptr}); }
    void OnModifiedChanged(bool bModified) override { m_aModified.push_back(bModified); }
    void OnDocumentClosing() override { ++m_nClosing; }

    std::vector<CUpdate> m_aUpdates;
    std::vector<bool> m_aModified;
    int m_nClosing = 0;
};
