// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/PropPage.h"

class CFieldGrid;
class QAction;

// "Fields": every field of the entity in a grid of key, value and comment,
// edited in place. It is the last tab of every sheet and the one place
// where every field, and every field comment, can be reached. The grid's
// row order is the order the fields are stored in: a row dragged to a new
// place is stored at once and moves its field in the saved file too.
class CFieldsPage : public CPropPage
{
    Q_OBJECT

public:
    explicit CFieldsPage(CTavikDoc& doc, QWidget* pParent = nullptr);
    ~CFieldsPage() override;

    // Rows from the entity's fields, in the entity's order.
    void ReadEntity() override;
    // The entity's fields from the rows, first to last. A key met again in
    // a later row takes that row's value and comment; a row whose value and
    // comment are both empty stores no field. Only a store that changes
    // the entity (a field, its order, its comment) marks the page modified
    // and so takes an undo step; every change still tells the views.
    void WriteEntity() override;
    // An open cell editor ends keeping its text, as a click elsewhere would.
    void FinishEditing() override;
    bool HasPendingEdit() const override;
    // The field's row becomes the focused one.
    bool FocusKey(std::string_view strKey) override;

    // Appends a "New Field" row and opens its key for editing. The row
    // holds no field until it gets a value or a comment.
    void OnInsertField();
    // Removes the focused row's field; never the classname.
    void OnDeleteField();

    CFieldGrid* GetGrid() const { return m_pGrid; }
    QAction* GetInsertAction() const { return m_pInsertAction; }
    QAction* GetDeleteAction() const { return m_pDeleteAction; }

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void ShowContextMenu(const QPoint& ptGlobal);

    CFieldGrid* m_pGrid;
    QAction* m_pInsertAction;
    QAction* m_pDeleteAction;
};
