// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/MapCheck.h"

#include <QDockWidget>

#include <functional>
#include <unordered_map>
#include <vector>

class CEntityList;
class QTreeWidget;
class QTreeWidgetItem;

// The "Problems" dock: the map check's findings as a sortable list, kept
// by entity: a change replaces the rows of the entities it concerns and
// leaves the others alone. Double-clicking one asks for its entity and the
// field it is about.
class CProblemsDock : public QDockWidget
{
    Q_OBJECT

public:
    enum EColumn
    {
        COLUMN_SEVERITY,
        COLUMN_ENTITY,
        COLUMN_CLASSNAME,
        COLUMN_KEY,
        COLUMN_TEXT,
    };
    // Item data roles that carry a finding's entity index and key.
    static constexpr int kEntityRole = Qt::UserRole + 1;
    static constexpr int kKeyRole = Qt::UserRole + 2;

    explicit CProblemsDock(QWidget* pParent = nullptr);

    // Replaces the list; the sort order the user chose stays.
    void SetFindings(const std::vector<CFinding>& aFindings, const CEntityList& list);
    // Replaces the rows of each entity given by its findings, in place where
    // the number of rows stays (the entity's name may have changed).
    void UpdateEntities(const std::vector<std::size_t>& aEntities,
                        const std::function<const std::vector<CFinding>&(std::size_t)>& fnFindings,
                        const CEntityList& list);
    // The entities that have rows.
    std::vector<std::size_t> GetEntities() const;
    void Clear();
    QTreeWidget* GetList() const { return m_pList; }

signals:
    void findingActivated(int nEntity, const QString& strKey);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void OnItemActivated(QTreeWidgetItem* pItem);

    QTreeWidget* m_pList;
    // The rows of each entity, in the order of its findings.
    std::unordered_map<std::size_t, std::vector<QTreeWidgetItem*>> m_mapRows;
};
