// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/FieldsPage.h"

#include "fieldgrid/FieldGrid.h"
#include "model/Entity.h"
#include "model/FieldKeys.h"
#include "ui/Latin1.h"
#include "ui/Resources.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <string>

namespace
{
constexpr int kKeyColumn = CFieldGrid::KEY_COLUMN;
constexpr int kValueColumn = CFieldGrid::VALUE_COLUMN;
constexpr int kCommentColumn = CFieldGrid::COMMENT_COLUMN;
constexpr const char* kNewField = "New Field";
} // namespace

CFieldsPage::CFieldsPage(CTavikDoc& doc, QWidget* pParent)
    : CPropPage(doc, QStringLiteral("Fields"), pParent), m_pGrid(new CFieldGrid(this)),
      m_pInsertAction(new QAction(QStringLiteral("&Insert"), this)),
      m_pDeleteAction(new QAction(QStringLiteral("&Delete"), this))
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pGrid);

    m_pGrid->setObjectName(QStringLiteral("FieldList"));
    // The value takes whatever width key and comment leave, so the comment
    // stays in sight in a narrow pane and long values get the room.
    m_pGrid->SetFillColumn(kValueColumn);
    m_pGrid->AutoSizeColumns();

    // The menu items show the images of the commands they stand for on
    // the toolbar: New Entity and Delete.
    m_pInsertAction->setIcon(CommandIcon(nullptr, "new-entity"));
    m_pDeleteAction->setIcon(CommandIcon("edit-delete", "delete"));

    connect(m_pGrid, &CFieldGrid::fieldChanged, this, &CPropPage::OnFieldChanged);
    // Fields keep their order, so a dropped row is an edit of the entity:
    // stored at once, or the new order could be neither saved nor undone.
    connect(m_pGrid, &CFieldGrid::rowMoved, this, &CPropPage::OnFieldChanged);
    connect(m_pGrid, &CFieldGrid::insertPressed, this, &CFieldsPage::OnInsertField);
    connect(m_pGrid, &CFieldGrid::deletePressed, this, &CFieldsPage::OnDeleteField);
    connect(m_pGrid, &CFieldGrid::contextMenuRequested, this, &CFieldsPage::ShowContextMenu);
    connect(m_pInsertAction, &QAction::triggered, this, &CFieldsPage::OnInsertField);
    connect(m_pDeleteAction, &QAction::triggered, this, &CFieldsPage::OnDeleteField);
}

// An editor still open in the grid may report as the grid goes; by then
// this page is no longer there to hear it.
CFieldsPage::~CFieldsPage()
{
    disconnect(m_pGrid, nullptr, this, nullptr);
}

void CFieldsPage::ReadEntity()
{
    if (IsBound())
    {
        m_pGrid->Read(GetEntity());
        m_pGrid->AutoSizeColumns();
    }
    CPropPage::ReadEntity();
}

void CFieldsPage::WriteEntity()
{
    if (CanStore())
    {
        Store().ReplaceAll(m_pGrid->GetModel()->Fields());
    }
    CPropPage::WriteEntity();
}

bool CFieldsPage::HasPendingEdit() const
{
    return m_pGrid && m_pGrid->GetCellEdit();
}

void CFieldsPage::FinishEditing()
{
    m_pGrid->EndCellEdit();
}

void CFieldsPage::OnInsertField()
{
    if (!IsBound())
        return;
    const int nRow = m_pGrid->InsertItem(m_pGrid->GetItemCount(), QString::fromLatin1(kNewField));
    m_pGrid->SetItemText(nRow, kValueColumn, QString());
    m_pGrid->SetItemText(nRow, kCommentColumn, QString());
    // The entity gets no field for the row yet: the store drops a field
    // with an empty value and comment, so it would never survive.
    m_pGrid->AutoSizeColumns();
    m_pGrid->SetFocusedRow(nRow);
    m_pGrid->EditCell(nRow, kKeyColumn);
    OnFieldChanged();
}

bool CFieldsPage::FocusKey(std::string_view strKey)
{
    for (int nRow = 0; nRow < m_pGrid->GetItemCount(); ++nRow)
    {
        if (ToStdString(m_pGrid->GetItemText(nRow, kKeyColumn)) == strKey)
        {
            m_pGrid->SetFocusedRow(nRow);
            m_pGrid->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void CFieldsPage::OnDeleteField()
{
    if (!IsBound())
        return;
    const int nRow = m_pGrid->GetFocusedRow();
    if (nRow >= 0)
    {
        const std::string strKey = ToStdString(m_pGrid->GetItemText(nRow, kKeyColumn));
        if (strKey != kClassname)
        {
            if (CanStore())
                Store().Remove(strKey);
            m_pGrid->DeleteItem(nRow);
            m_pGrid->AutoSizeColumns();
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
