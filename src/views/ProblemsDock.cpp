// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ProblemsDock.h"

#include "model/EntityLabel.h"
#include "model/EntityList.h"
#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "ui/QuakeTextDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include <algorithm>

namespace
{
// Severity sorts by weight, not by name; the entity by number.
class CFindingItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Compares the numbers Fill stored in the item roles, since as text 10 would come before 9.
    // Rows of equal severity fall back to the entity number; other columns compare by their text
    // as usual.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // An item not yet in a list has no tree to ask for its sort column.
        const int nColumn = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (nColumn == CProblemsDock::COLUMN_SEVERITY || nColumn == CProblemsDock::COLUMN_ENTITY)
        {
            const int nRole = nColumn == CProblemsDock::COLUMN_SEVERITY ? Qt::UserRole : CProblemsDock::kEntityRole;
            const int a = data(nColumn, nRole).toInt();
            const int b = other.data(nColumn, nRole).toInt();
            if (a != b)
                return a < b;
            return data(CProblemsDock::COLUMN_ENTITY, CProblemsDock::kEntityRole).toInt() <
                   other.data(CProblemsDock::COLUMN_ENTITY, CProblemsDock::kEntityRole).toInt();
        }
        return QTreeWidgetItem::operator<(other);
    }
};
} // namespace

CProblemsDock::CProblemsDock(QWidget* pParent) : QDockWidget(QStringLiteral("Problems"), pParent)
{
    setObjectName(QStringLiteral("problemsDock"));
    m_pList = new QTreeWidget(this);
    // Names and values as the game draws them, as in the tree.
    m_pList->setItemDelegate(new CQuakeTextDelegate(m_pList));
    m_pList->setObjectName(QStringLiteral("problemsList"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->setHeaderLabels({QStringLiteral("Severity"), QStringLiteral("Entity"), QStringLiteral("Classname"),
                              QStringLiteral("Key"), QStringLiteral("Problem")});
    m_pList->setSortingEnabled(true);
    m_pList->sortByColumn(COLUMN_SEVERITY, Qt::AscendingOrder);
    m_pList->header()->setStretchLastSection(true);
    // Room for a name with its origin, as the tree shows one without a netname.
    m_pList->header()->resizeSection(COLUMN_ENTITY, m_pList->fontMetrics().averageCharWidth() * 32);
    setWidget(m_pList);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, &CProblemsDock::OnItemActivated);
    // Lets eventFilter see the list's keys before the list does.
    m_pList->installEventFilter(this);
}

namespace
{
// Used for new rows and for rows changed in place, so it writes every column, even where the text
// is empty.
void Fill(QTreeWidgetItem& item, const CFinding& finding, const CEntityList& list)
{
    item.setText(CProblemsDock::COLUMN_SEVERITY, ToQString(SeverityName(finding.m_nSeverity)));
    item.setData(CProblemsDock::COLUMN_SEVERITY, Qt::UserRole, finding.m_nSeverity);
    // Named as the tree names it; the number is the command line's.
    item.setToolTip(CProblemsDock::COLUMN_ENTITY, QStringLiteral("Entity %1").arg(finding.m_nEntity));
    // A finding may carry an index past the end of the list; its row then shows the bare number
    // and no classname.
    const bool bInList = finding.m_nEntity < list.GetCount();
    item.setText(CProblemsDock::COLUMN_ENTITY,
                 bInList ? CLongValue::Shown(CEntityLabel::Of(list.GetAt(finding.m_nEntity)).Text())
                         : QString::number(finding.m_nEntity));
    // The shown text is a name, so operator< and OnItemActivated read the index from this role.
    item.setData(CProblemsDock::COLUMN_ENTITY, CProblemsDock::kEntityRole, static_cast<int>(finding.m_nEntity));
    item.setData(CProblemsDock::COLUMN_ENTITY, CProblemsDock::kKeyRole, ToQString(finding.m_strKey));
    item.setText(CProblemsDock::COLUMN_CLASSNAME,
                 bInList ? CLongValue::Shown(list.GetAt(finding.m_nEntity).GetClassname()) : QString());
    item.setText(CProblemsDock::COLUMN_KEY, CLongValue::Shown(finding.m_strKey));
    item.setText(CProblemsDock::COLUMN_TEXT, CLongValue::Shown(finding.m_strText));
}
} // namespace

// The map holds bare pointers to items the list owns and deletes here, so the two have to be
// emptied together.
void CProblemsDock::Clear()
{
    m_mapRows.clear();
    m_pList->clear();
}

// Groups the findings by entity and lets UpdateEntities build all rows anew, as Clear has left
// none to reuse.
void CProblemsDock::SetFindings(const std::vector<CFinding>& aFindings, const CEntityList& list)
{
    Clear();
    std::unordered_map<std::size_t, std::vector<CFinding>> mapByEntity;
    std::vector<std::size_t> aEntities;
    for (const CFinding& finding : aFindings)
    {
        std::vector<CFinding>& aOfEntity = mapByEntity[finding.m_nEntity];
        // Tested before the push, so each entity is listed once, in order of first appearance:
        // findings for 5, 2, 5 give the entities 5, 2, with two findings under 5.
        if (aOfEntity.empty())
            aEntities.push_back(finding.m_nEntity);
        aOfEntity.push_back(finding);
    }
    // The return type is spelled out because a deduced one would return a copy, and the reference
    // handed on would dangle.
    UpdateEntities(
        aEntities, [&](std::size_t nEntity) -> const std::vector<CFinding>& { return mapByEntity[nEntity]; }, list);
}

void CProblemsDock::UpdateEntities(const std::vector<std::size_t>& aEntities,
                                   const std::function<const std::vector<CFinding>&(std::size_t)>& fnFindings,
                                   const CEntityList& list)
{
    // Rows changed in place move to their sorted places one by one; new
    // rows would each sort the whole list: sorting waits for the last.
    bool bAdding = false;
    // A first pass that changes nothing: one entity with more findings than rows, say 3 against 2,
    // is enough to hold sorting back. fnFindings is called again for the same entities below and
    // has to give the same findings.
    for (std::size_t nEntity : aEntities)
    {
        const auto it = m_mapRows.find(nEntity);
        bAdding = bAdding || fnFindings(nEntity).size() > (it == m_mapRows.end() ? 0 : it->second.size());
    }
    const bool bSorting = m_pList->isSortingEnabled();
    if (bAdding)
        m_pList->setSortingEnabled(false);
    QList<QTreeWidgetItem*> aNew;
    for (std::size_t nEntity : aEntities)
    {
        const std::vector<CFinding>& aFindings = fnFindings(nEntity);
        // This adds an empty entry for an entity without rows; it is erased below if it stays
        // empty, so that GetEntities names only entities that have rows.
        std::vector<QTreeWidgetItem*>& aRows = m_mapRows[nEntity];
        // Deleting an item also takes it out of the list. Going from 3 findings to 1 deletes the
        // last two rows and refills the first.
        while (aRows.size() > aFindings.size())
        {
            delete aRows.back();
            aRows.pop_back();
        }
        for (std::size_t i = 0; i < aFindings.size(); ++i)
        {
            // Past the existing rows, each turn appends exactly one, so aRows[i] is valid below.
            // New rows are filled before they enter the list.
            if (i == aRows.size())
            {
                aRows.push_back(new CFindingItem);
                aNew << aRows.back();
            }
            Fill(*aRows[i], aFindings[i], list);
        }
        if (aRows.empty())
            m_mapRows.erase(nEntity);
    }
    // The list takes ownership of the new items. Switching sorting back on below then sorts them
    // all at once.
    m_pList->addTopLevelItems(aNew);
    if (bAdding)
        m_pList->setSortingEnabled(bSorting);
}

std::vector<std::size_t> CProblemsDock::GetEntities() const
{
    std::vector<std::size_t> aEntities;
    aEntities.reserve(m_mapRows.size());
    for (const auto& [nEntity, aRows] : m_mapRows)
        aEntities.push_back(nEntity);
    // The map has no order of its own; the result is ascending.
    std::sort(aEntities.begin(), aEntities.end());
    return aEntities;
}

bool CProblemsDock::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // Enter opens the current finding as a double click does; activation by
    // a single click, where a style has it, would fire on every selection.
    // The window's Enter command (Properties) would take the key first.
    const bool bKey = pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::ShortcutOverride;
    if (pObject == m_pList && bKey)
    {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Without a current row the key goes on to its usual handling.
        if ((pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) && m_pList->currentItem())
        {
            pKey->accept();
            // Accepting the ShortcutOverride only claims the key, which then arrives as a
            // KeyPress. Acting on both would emit findingActivated twice.
            if (pEvent->type() == QEvent::KeyPress)
                OnItemActivated(m_pList->currentItem());
            return true;
        }
    }
    return QDockWidget::eventFilter(pObject, pEvent);
}

// Reads both roles from the entity column, where Fill puts them, whichever column was clicked.
void CProblemsDock::OnItemActivated(QTreeWidgetItem* pItem)
{
    if (!pItem)
        return;
    emit findingActivated(pItem->data(COLUMN_ENTITY, kEntityRole).toInt(),
                          pItem->data(COLUMN_ENTITY, kKeyRole).toString());
}
