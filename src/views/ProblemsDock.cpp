// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ProblemsDock.h"

#include "model/EntityLabel.h"
#include "model/EntityList.h"
#include "ui/Latin1.h"
#include "ui/LongValue.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace
{
// Severity sorts by weight, not by name; the entity by number.
class CFindingItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override
    {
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
    m_pList->setObjectName(QStringLiteral("problemsList"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->setHeaderLabels({QStringLiteral("Severity"), QStringLiteral("Entity"), QStringLiteral("Classname"),
                              QStringLiteral("Key"), QStringLiteral("Problem")});
    m_pList->setSortingEnabled(true);
    m_pList->sortByColumn(COLUMN_SEVERITY, Qt::AscendingOrder);
    m_pList->header()->setStretchLastSection(true);
    setWidget(m_pList);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, &CProblemsDock::OnItemActivated);
    m_pList->installEventFilter(this);
}

void CProblemsDock::SetFindings(const std::vector<CFinding>& aFindings, const CEntityList& list)
{
    // Filling a sorted list sorts on every insertion.
    m_pList->setSortingEnabled(false);
    m_pList->clear();
    QList<QTreeWidgetItem*> aItems;
    aItems.reserve(static_cast<qsizetype>(aFindings.size()));
    for (const CFinding& finding : aFindings)
    {
        auto* pItem = new CFindingItem;
        pItem->setText(COLUMN_SEVERITY, ToQString(SeverityName(finding.m_nSeverity)));
        pItem->setData(COLUMN_SEVERITY, Qt::UserRole, finding.m_nSeverity);
        // Named as the tree names it; the number is the command line's.
        pItem->setToolTip(COLUMN_ENTITY, QStringLiteral("Entity %1").arg(finding.m_nEntity));
        pItem->setText(COLUMN_ENTITY, finding.m_nEntity < list.GetCount()
                                          ? CLongValue::Shown(CEntityLabel::Of(list.GetAt(finding.m_nEntity)).Text())
                                          : QString::number(finding.m_nEntity));
        pItem->setData(COLUMN_ENTITY, kEntityRole, static_cast<int>(finding.m_nEntity));
        pItem->setData(COLUMN_ENTITY, kKeyRole, ToQString(finding.m_strKey));
        if (finding.m_nEntity < list.GetCount())
            pItem->setText(COLUMN_CLASSNAME, CLongValue::Shown(list.GetAt(finding.m_nEntity).GetClassname()));
        pItem->setText(COLUMN_KEY, CLongValue::Shown(finding.m_strKey));
        pItem->setText(COLUMN_TEXT, CLongValue::Shown(finding.m_strText));
        aItems << pItem;
    }
    m_pList->addTopLevelItems(aItems);
    m_pList->setSortingEnabled(true);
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
        if ((pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) && m_pList->currentItem())
        {
            pKey->accept();
            if (pEvent->type() == QEvent::KeyPress)
                OnItemActivated(m_pList->currentItem());
            return true;
        }
    }
    return QDockWidget::eventFilter(pObject, pEvent);
}

void CProblemsDock::OnItemActivated(QTreeWidgetItem* pItem)
{
    if (!pItem)
        return;
    emit findingActivated(pItem->data(COLUMN_ENTITY, kEntityRole).toInt(),
                          pItem->data(COLUMN_ENTITY, kKeyRole).toString());
}
