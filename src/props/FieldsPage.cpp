// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/FieldsPage.h"

#include "fieldgrid/CellEdit.h"
#include "fieldgrid/TavikListCtrl.h"
#include "model/Entity.h"
#include "model/FieldKeys.h"
#include "ui/Latin1.h"
#include "ui/Resources.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kKeyColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kCommentColumn = 2;
constexpr const char* kNewField = "New Field";
} // namespace

CFieldsPage::CFieldsPage(CTavikDoc& doc, QWidget* pParent)
    : CPropPage(doc, QStringLiteral("Fields"), pParent), m_pList(new CTavikListCtrl(this)),
      m_pInsertAction(new QAction(QStringLiteral("&Insert"), this)),
      m_pDeleteAction(new QAction(QStringLiteral("&Delete"), this))
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pList);

    m_pList->setObjectName(QStringLiteral("FieldList"));
    // The value takes whatever width key and comment leave, so the comment
    // stays in sight in a narrow pane and long values get the room.
    m_pList->SetFillColumn(kValueColumn);
    m_pList->InsertColumn(kKeyColumn, QStringLiteral("Field"));
    m_pList->InsertColumn(kValueColumn, QStringLiteral("Value"));
    m_pList->InsertColumn(kCommentColumn, QStringLiteral("Comment"));
    for (int nColumn = 0; nColumn < m_pList->GetColumnCount(); ++nColumn)
        m_pList->AddHeaderTip(nColumn);
    m_pList->AutoSizeColumns();
    m_pList->UpdateHeaderTips();

    // The menu items show the images of the commands they stand for on
    // the toolbar: New Entity and Delete.
    m_pInsertAction->setIcon(CommandIcon(nullptr, "new-entity"));
    m_pDeleteAction->setIcon(CommandIcon("edit-delete", "delete"));

    connect(m_pList, &CTavikListCtrl::fieldChanged, this, &CPropPage::OnFieldChanged);
    // Fields keep their order, so a dropped row is an edit of the entity:
    // stored at once, or the new order could be neither saved nor undone.
    connect(m_pList, &CTavikListCtrl::rowMoved, this, &CPropPage::OnFieldChanged);
    connect(m_pList, &CTavikListCtrl::insertPressed, this, &CFieldsPage::OnInsertField);
    connect(m_pList, &CTavikListCtrl::deletePressed, this, &CFieldsPage::OnDeleteField);
    connect(m_pList, &CTavikListCtrl::contextMenuRequested, this, &CFieldsPage::ShowContextMenu);
    connect(m_pInsertAction, &QAction::triggered, this, &CFieldsPage::OnInsertField);
    connect(m_pDeleteAction, &QAction::triggered, this, &CFieldsPage::OnDeleteField);
}

// An editor still open in the grid may report as the grid goes; by then
// this page is no longer there to hear it.
CFieldsPage::~CFieldsPage()
{
    disconnect(m_pList, nullptr, this, nullptr);
}

void CFieldsPage::ReadEntity()
{
    if (IsBound())
    {
        QList<QStringList> aRows;
        if (const CEntity* pEntity = GetEntity())
        {
            aRows.reserve(static_cast<qsizetype>(pEntity->GetFieldCount()));
            for (const auto& [strKey, field] : pEntity->GetFields())
                aRows.push_back({ToQString(strKey), ToQString(field.m_strValue), ToQString(field.m_strComment)});
        }
        m_pList->SetAllItems(aRows);
        m_pList->AutoSizeColumns();
    }
    CPropPage::ReadEntity();
}

void CFieldsPage::WriteEntity()
{
    if (CanStore())
    {
        // The fields the rows describe, in row order.
        const int nRows = m_pList->GetItemCount();
        std::vector<std::pair<std::string, CField>> aFields;
        aFields.reserve(static_cast<std::size_t>(nRows));
        std::unordered_map<std::string, std::size_t> mapPlace;
        for (int nRow = 0; nRow < nRows; ++nRow)
        {
            std::string strKey = ToStdString(m_pList->GetItemText(nRow, kKeyColumn));
            CField field(ToStdString(m_pList->GetItemText(nRow, kValueColumn)),
                         ToStdString(m_pList->GetItemText(nRow, kCommentColumn)));
            // An empty row stores nothing, not even over an earlier row of
            // the same key (a second "New Field" must not wipe the first).
            if (field.m_strValue.empty() && field.m_strComment.empty())
                continue;
            const auto it = mapPlace.find(strKey);
            if (it == mapPlace.end())
            {
                mapPlace.emplace(strKey, aFields.size());
                aFields.emplace_back(std::move(strKey), std::move(field));
            }
            else
            {
                // The later row decides; the field keeps the first place.
                aFields[it->second].second = std::move(field);
            }
        }

        Store().ReplaceAll(aFields);
    }
    CPropPage::WriteEntity();
}

bool CFieldsPage::HasPendingEdit() const
{
    return m_pList && m_pList->GetCellEdit();
}

void CFieldsPage::FinishEditing()
{
    m_pList->EndCellEdit();
}

void CFieldsPage::OnInsertField()
{
    if (!IsBound())
        return;
    const int nRow = m_pList->InsertItem(m_pList->GetItemCount(), QString::fromLatin1(kNewField));
    m_pList->SetItemText(nRow, kValueColumn, QString());
    m_pList->SetItemText(nRow, kCommentColumn, QString());
    // The entity gets no field for the row yet: the store drops a field
    // with an empty value and comment, so it would never survive.
    m_pList->AutoSizeColumns();
    m_pList->SetFocusedRow(nRow);
    m_pList->EditCell(nRow, kKeyColumn);
    OnFieldChanged();
}

bool CFieldsPage::FocusKey(std::string_view strKey)
{
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow)
    {
        if (ToStdString(m_pList->GetItemText(nRow, kKeyColumn)) == strKey)
        {
            m_pList->SetFocusedRow(nRow);
            m_pList->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void CFieldsPage::OnDeleteField()
{
    if (!IsBound())
        return;
    const int nRow = m_pList->GetFocusedRow();
    if (nRow >= 0)
    {
        const std::string strKey = ToStdString(m_pList->GetItemText(nRow, kKeyColumn));
        if (strKey != kClassname)
        {
            if (CanStore())
                Store().Remove(strKey);
            m_pList->DeleteItem(nRow);
            m_pList->AutoSizeColumns();
        }
    }
    OnFieldChanged();
}

void CFieldsPage::contextMenuEvent(QContextMenuEvent* pEvent)
{
    ShowContextMenu(pEvent->globalPos());
    pEvent->accept();
}

void CFieldsPage::ShowContextMenu(const QPoint& ptGlobal)
{
    QMenu menu(this);
    menu.addAction(m_pInsertAction);
    menu.addAction(m_pDeleteAction);
    menu.exec(ptGlobal);
}
