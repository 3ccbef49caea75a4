// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/EntityQuery.h"
#include "document/DocView.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

class CEntity;
class CTavikDoc;
class CTavikView;
class QModelIndex;

// The filter of the entity tree: only entities a query matches stay shown,
// groups left without any are hidden, and while a filter is on each group
// label carries its count. The filter follows the document (edits, Undo)
// and is dropped when the document is emptied for New or Open.
class CTreeFilter : public QObject, public CDocView
{
    Q_OBJECT

public:
    CTreeFilter(CTavikDoc& doc, CTavikView& view, QObject* pParent = nullptr);
    ~CTreeFilter() override;

    // Parses and applies; a malformed query shows nothing and is told by
    // queryError. An empty text shows every entity.
    void SetQueryText(const QString& strText);
    const QString& GetQueryText() const { return m_strText; }
    const CEntityQuery& GetQuery() const { return m_query; }
    bool IsActive() const { return !m_query.IsEmpty(); }

    int GetShownCount() const { return m_nShown; }
    int GetTotalCount() const { return m_nTotal; }

    // Selects the next (or previous) shown entity after the caret, wrapping
    // around, and shows its sheet; false when nothing is shown.
    bool Step(bool bBackward);

    // Shows the entity's item, dropping the filter when it hides the entity.
    void Reveal(int nIndex);

    // Applies the query to the whole tree again. An entity that stops
    // matching while it is selected (an edit, an undo) stays shown, marked
    // as outside the filter, until the selection leaves it; a new query
    // hides it at once.
    void Reapply() { Apply(true); }

    // CDocView
    void OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin* pOrigin) override;
    // A whole-list change comes back through the model's reset.
    void OnListReset() override {}
    void OnDocumentClosing() override;

signals:
    // The counts of the status bar: shown and live entities.
    void countsChanged(int nShown, int nTotal, bool bActive);
    // The query text was dropped (New, Open, or Reveal of a hidden entity).
    void queryCleared();
    // Empty when the query parses.
    void queryError(const QString& strMessage);

private:
    void Apply(bool bKeepSelected);
    void ApplyRows(const QModelIndex& group);
    void OnExpanded(const QModelIndex& group);
    void OnRowsInserted(const QModelIndex& parent, int nFirst, int nLast);
    void OnSelectionChanged();
    // The entity's names as the query compares them, worked out once and
    // kept until the document says the entity changed; nIndex lies within
    // the list, which Apply sizes the cache to.
    const CEntityQuery::CNames& NamesOf(std::size_t nIndex, const CEntity& entity);

    CTavikDoc& m_doc;
    CTavikView& m_view;
    QString m_strText;
    CEntityQuery m_query;
    CEntityQuery::CClassnameMatch m_classnameMatch;
    int m_nShown = 0;
    int m_nTotal = 0;
    bool m_bKeptOutside = false; // some selected item is shown although filtered out
    struct CKnownNames
    {
        bool m_bKnown = false;
        CEntityQuery::CNames m_names;
    };
    std::vector<CKnownNames> m_aNames; // by entity index
};
