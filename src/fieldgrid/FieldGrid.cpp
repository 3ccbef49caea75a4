// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldgrid/FieldGrid.h"

#include "fieldgrid/FieldDelegate.h"
#include "fieldgrid/FieldEditor.h"
#include "ui/InputFilter.h"
#include "ui/QuakeText.h"
#include "ui/LongValue.h"
#include "ui/LongValueDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace
{
// How long the mouse rests on a row before track selection picks it.
constexpr int kHoverTime = 400;
// The hot spot of the drag image.
constexpr QPoint kDragHotSpot(8, 8);
} // namespace

CFieldGrid::CFieldGrid(QWidget* pParent)
    : QTableView(pParent), m_pModel(new CFieldModel(this)), m_pDelegate(new CFieldDelegate(this))
{
    setModel(m_pModel);
    setItemDelegate(m_pDelegate);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control; within a row it is the editor's.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setDragDropOverwriteMode(false);

    QHeaderView* pRows = verticalHeader();
    pRows->hide();
    pRows->setMinimumSectionSize(1);
    pRows->setSectionResizeMode(QHeaderView::Fixed);
    UpdateRowHeight();

    QHeaderView* pHeader = horizontalHeader();
    pHeader->setStretchLastSection(false);
    pHeader->setSectionsMovable(true);
    pHeader->setHighlightSections(false);
    // A column may be made as narrow as the user likes, even hidden.
    pHeader->setMinimumSectionSize(0);
    pHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Scrolling by the scroll bars ends an open edit first.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);

    m_timerHover.setSingleShot(true);
    m_timerHover.setInterval(kHoverTime);
    connect(&m_timerHover, &QTimer::timeout, this, &CFieldGrid::OnHoverTimeout);
}

CFieldGrid::~CFieldGrid()
{
    // An editor losing its focus as the grid goes must not report into a
    // page that is going away too.
    if (m_pEditor)
        m_pEditor->Abandon();
}

// --- Columns ---------------------------------------------------------------

QString CFieldGrid::GetHeaderTip(int nColumn) const
{
    return m_pModel->headerData(nColumn, Qt::Horizontal, Qt::ToolTipRole).toString();
}

const std::array<qreal, 256>& CFieldGrid::LatinAdvances() const
{
    const QString strKey = font().key();
    if (strKey != m_strAdvancesFont)
    {
        const QFontMetricsF fm(font());
        for (int c = 0; c < 256; ++c)
            m_aAdvances[c] = fm.horizontalAdvance(QChar(static_cast<char16_t>(c)));
        m_strAdvancesFont = strKey;
    }
    return m_aAdvances;
}

int CFieldGrid::GetContentWidth(int nColumn) const
{
    const int nRows = GetItemCount();
    if (nColumn < 0 || nColumn >= GetColumnCount() || nRows == 0)
        return 0;
    // Laying out every text, as the view's own sizing does, costs most of
    // the time of loading a large entity. Every cell is plain text in the
    // grid's font with the same padding, so the sum of its characters'
    // advances finds the widest; shaping (kerning) only narrows a text, so
    // that sum is never less than what the text needs.
    const std::array<qreal, 256>& aAdvances = LatinAdvances();
    const QFontMetricsF fmOther(font());
    qreal rWidest = -1;
    int nWidestRow = 0;
    for (int r = 0; r < nRows; ++r)
    {
        const QString strText = CFieldModel::DisplayText(m_pModel->Text(r, nColumn));
        qreal rWidth = 0;
        for (const QChar ch : strText)
            rWidth += ch.unicode() < 256 ? aAdvances[ch.unicode()] : fmOther.horizontalAdvance(ch);
        if (rWidth > rWidest)
        {
            rWidest = rWidth;
            nWidestRow = r;
        }
    }
    // The delegate gives the exact cell of the widest text, and with it the
    // padding around a text.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = m_pModel->index(nWidestRow, nColumn);
    const int nCell = m_pDelegate->sizeHint(option, index).width();
    const int nText = QFontMetrics(font()).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return qMax(0, qMax(nCell, static_cast<int>(std::ceil(rWidest)) + nCell - nText));
}

int CFieldGrid::sizeHintForColumn(int nColumn) const
{
    // What a divider's double click fits the column to.
    return GetContentWidth(nColumn);
}

void CFieldGrid::AutoSizeColumns(int nColumn)
{
    const int nCount = GetColumnCount();
    if (nColumn >= nCount)
        return;
    if (nColumn < 0 && m_nFillColumn >= 0 && m_nFillColumn < nCount)
    {
        ShareWidth();
        return;
    }
    const int nFirst = nColumn < 0 ? 0 : nColumn;
    const int nLast = nColumn < 0 ? nCount - 1 : nColumn;
    for (int c = nFirst; c <= nLast; ++c)
    {
        const int nFit = qMax(GetContentWidth(c), horizontalHeader()->sectionSizeHint(c));
        setColumnWidth(c, qMax(nFit, MIN_COLUMN_WIDTH));
    }
}

void CFieldGrid::ShareWidth()
{
    const int nCount = GetColumnCount();
    const int nAvailable = viewport()->width();
    const int nLimit = qMax(MIN_COLUMN_WIDTH, nAvailable / 3);
    int nUsed = 0;
    for (int c = 0; c < nCount; ++c)
    {
        if (c == m_nFillColumn)
            continue;
        const int nFit = qMax(GetContentWidth(c), horizontalHeader()->sectionSizeHint(c));
        const int nWidth = qBound(MIN_COLUMN_WIDTH, nFit, nLimit);
        setColumnWidth(c, nWidth);
        nUsed += nWidth;
    }
    setColumnWidth(m_nFillColumn, qMax(MIN_COLUMN_WIDTH, nAvailable - nUsed));
}

void CFieldGrid::resizeEvent(QResizeEvent* pEvent)
{
    QTableView::resizeEvent(pEvent);
    if (m_nFillColumn >= 0 && m_nFillColumn < GetColumnCount())
        ShareWidth();
}

void CFieldGrid::UpdateRowHeight()
{
    // A row as high as a line of text with the item's margins, as a list's.
    const int nMargin = style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this) + 1;
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 2 * nMargin + 2);
}

void CFieldGrid::changeEvent(QEvent* pEvent)
{
    QTableView::changeEvent(pEvent);
    if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange)
        UpdateRowHeight();
}

// --- Rows ------------------------------------------------------------------

bool CFieldGrid::SetItemText(int nRow, int nColumn, const QString& strText)
{
    // The program may set any text; a key kept unique is the editing rule.
    if (nRow < 0 || nRow >= GetItemCount() || nColumn < 0 || nColumn >= GetColumnCount())
        return false;
    if (nColumn == KEY_COLUMN && m_pModel->FindKey(strText, nRow) >= 0)
        return false;
    return m_pModel->SetText(nRow, nColumn, strText);
}

bool CFieldGrid::DeleteItem(int nRow)
{
    if (nRow < 0 || nRow >= GetItemCount())
        return false;
    if (m_pEditor && m_pEditor->GetRow() == nRow)
        AbandonCellEdit();
    QToolTip::hideText();
    return m_pModel->RemoveRow(nRow);
}

void CFieldGrid::SetAllItems(const QList<QStringList>& aRows)
{
    AbandonCellEdit();
    QToolTip::hideText();
    m_pModel->SetRows(aRows);
}

void CFieldGrid::Read(const CEntity* pEntity)
{
    AbandonCellEdit();
    QToolTip::hideText();
    m_pModel->Read(pEntity);
}

int CFieldGrid::GetFocusedRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void CFieldGrid::SetFocusedRow(int nRow)
{
    if (nRow >= 0 && nRow < GetItemCount())
    {
        const int nColumn = currentIndex().isValid() ? currentIndex().column() : KEY_COLUMN;
        selectionModel()->setCurrentIndex(m_pModel->index(nRow, nColumn),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    else
    {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

// --- Editing ---------------------------------------------------------------

CFieldEditor* CFieldGrid::EditCell(int nRow, int nColumn)
{
    if (m_pEditor)
    {
        // One editor at a time. Ending this one may open its follow-up
        // (the value after a key, or the key again); that one wins.
        m_pEditor->End();
        if (m_pEditor)
            return nullptr;
    }
    if (nRow < 0 || nRow >= GetItemCount() || nColumn < 0 || nColumn >= GetColumnCount() || !isVisible())
        return nullptr;

    // Scroll ranges follow column widths only a moment later.
    updateGeometries();
    // The row into view (partly is enough), without moving sideways.
    const QModelIndex index = m_pModel->index(nRow, nColumn);
    const QRect rectClient = viewport()->rect();
    QRect rectCell = visualRect(index);
    if (rectCell.bottom() < 0 || rectCell.top() > rectClient.bottom())
    {
        const int nH = horizontalScrollBar()->value();
        scrollTo(index, QAbstractItemView::EnsureVisible);
        horizontalScrollBar()->setValue(nH);
        rectCell = visualRect(index);
        if (rectCell.bottom() < 0 || rectCell.top() > rectClient.bottom() || rectCell.height() <= 0)
            return nullptr;
    }

    // A text the cell shows only the beginning of is edited in its own window.
    if (CLongValue::IsLong(m_pModel->Text(nRow, nColumn).size()))
    {
        EditInWindow(nRow, nColumn);
        return nullptr;
    }

    // A column too narrow to type in gets no editor.
    if (isColumnHidden(nColumn) || columnWidth(nColumn) < 5)
        return nullptr;

    // The column into view sideways when its left edge is outside.
    const int nLeft = columnViewportPosition(nColumn);
    if (nLeft < 0 || nLeft > rectClient.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + nLeft);

    QToolTip::hideText();
    // The delegate's editor becomes m_pEditor as it is made.
    if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr))
        return nullptr;
    return GetCellEdit();
}

void CFieldGrid::EditInWindow(int nRow, int nColumn)
{
    const QString strOld = GetItemText(nRow, nColumn);
    // A value too long to be made a text is only seen, and kept.
    if (nColumn == VALUE_COLUMN && m_pModel->KeptLength(nRow) >= 0)
    {
        CLongValueDlg(m_pModel->headerData(nColumn, Qt::Horizontal).toString(), strOld, false, window(),
                      m_pModel->KeptLength(nRow))
            .exec();
        return;
    }
    CLongValueDlg dlg(m_pModel->headerData(nColumn, Qt::Horizontal).toString(), strOld, false, window());
    if (dlg.exec() != QDialog::Accepted || !dlg.IsEditable() || dlg.GetValue() == strOld)
        return;
    const QString strNew = dlg.GetValue();
    if (nColumn == KEY_COLUMN && (strNew.isEmpty() || m_pModel->FindKey(strNew, nRow) >= 0))
    {
        emit statusMessage(CInputFilter::DuplicateKeyText());
        return;
    }
    m_pModel->SetText(nRow, nColumn, strNew);
    AutoSizeColumns();
    emit fieldChanged();
}

void CFieldGrid::OnEditorCreated(CFieldEditor* pEditor)
{
    m_pEditor = pEditor;
}

CFieldEditor* CFieldGrid::GetCellEdit() const
{
    return m_pEditor && !m_pEditor->IsEnded() ? m_pEditor.data() : nullptr;
}

void CFieldGrid::EndCellEdit()
{
    CFieldEditor* pEditor = m_pEditor;
    if (!pEditor)
        return;
    setFocus(Qt::OtherFocusReason);
    // Without an active window the focus change reports nothing.
    if (pEditor == m_pEditor && !pEditor->IsEnded())
        pEditor->End();
}

void CFieldGrid::AbandonCellEdit()
{
    if (CFieldEditor* pEditor = m_pEditor)
    {
        m_pEditor = nullptr;
        pEditor->Abandon();
        CloseEditorWidget(pEditor);
    }
}

void CFieldGrid::CloseEditorWidget(QWidget* pEditor)
{
    m_bClosing = true;
    QTableView::closeEditor(pEditor, QAbstractItemDelegate::NoHint);
    m_bClosing = false;
}

void CFieldGrid::commitData(QWidget*)
{
    // Nothing goes into the model but by ApplyEdit's rules.
}

void CFieldGrid::closeEditor(QWidget* pEditor, QAbstractItemDelegate::EndEditHint)
{
    // The view ends an edit of its own accord (the current row changed):
    // it ends as a click elsewhere would end it.
    auto* pField = qobject_cast<CFieldEditor*>(pEditor);
    if (m_bClosing || !pField)
        QTableView::closeEditor(pEditor, QAbstractItemDelegate::NoHint);
    else if (!pField->IsEnded())
        pField->End();
}

void CFieldGrid::OnEditorEnded(CFieldEditor* pEditor)
{
    if (pEditor == m_pEditor)
        m_pEditor = nullptr;
    const QPersistentModelIndex index(pEditor->GetIndex());
    std::optional<QString> strText;
    if (!pEditor->IsCancelled())
        strText = CQuakeText::FromBox(pEditor->text());
    const int nNext = m_nNextEditColumn;
    m_nNextEditColumn = -1;
    const bool bDeactivated = pEditor->EndedByDeactivation();
    CloseEditorWidget(pEditor);
    if (!index.isValid())
        return;
    if (!bDeactivated)
    {
        ApplyEdit(index.row(), index.column(), strText, nNext);
        return;
    }
    // The window is being switched away from: opening the next editor now
    // would fight the switch. The text is applied once it is over, unless
    // the grid or the row is gone by then.
    QTimer::singleShot(0, this, [this, index, strText] {
        if (index.isValid())
            ApplyEdit(index.row(), index.column(), strText, -1);
    });
}

void CFieldGrid::MoveEditor(CFieldEditor* pEditor, int nStep)
{
    if (pEditor != m_pEditor)
        return;
    const int nNext = pEditor->GetColumn() + nStep;
    m_nNextEditColumn = nNext >= 0 && nNext < GetColumnCount() ? nNext : -1;
    EndCellEdit();
    m_nNextEditColumn = -1;
}

void CFieldGrid::ApplyEdit(int nRow, int nColumn, const std::optional<QString>& strText, int nNextColumn)
{
    if (nRow < 0 || nRow >= GetItemCount() || nColumn < 0 || nColumn >= GetColumnCount())
        return;
    if (nColumn != KEY_COLUMN)
    {
        // Any text, an empty one included.
        if (strText)
            m_pModel->SetText(nRow, nColumn, *strText);
        AutoSizeColumns();
    }
    else
    {
        // A key may never be left equal to another row's key, not even by
        // cancelling: the key editor opens again.
        const QString strKey = strText ? *strText : GetItemText(nRow, KEY_COLUMN);
        if (m_pModel->FindKey(strKey, nRow) >= 0)
        {
            CInputFilter::SendRefusal(this, CInputFilter::DuplicateKeyText());
            emit statusMessage(CInputFilter::DuplicateKeyText());
            EditCell(nRow, KEY_COLUMN);
            return;
        }
        if (strText && !strText->isEmpty())
        {
            m_pModel->SetText(nRow, KEY_COLUMN, *strText);
            EditCell(nRow, VALUE_COLUMN);
        }
    }
    // Tab asked for a cell beside this one; the key rules' editor comes first.
    if (nNextColumn >= 0 && !m_pEditor && nNextColumn < GetColumnCount())
        EditCell(nRow, nNextColumn);
    emit fieldChanged();
}

int CFieldGrid::CellFromPoint(const QPoint& pt, int* pColumn) const
{
    if (pt.x() < 0 || pt.x() > viewport()->rect().right())
        return -1;
    const QModelIndex index = indexAt(pt);
    if (!index.isValid())
        return -1;
    if (pColumn)
        *pColumn = index.column();
    return index.row();
}

int CFieldGrid::RowAtY(int y) const
{
    const int nRow = rowAt(y);
    return nRow >= 0 && nRow < GetItemCount() ? nRow : -1;
}

// --- Look and feel -----------------------------------------------------------

void CFieldGrid::SetTrackSelect(bool bOn)
{
    m_bTrackSelect = bOn;
    if (!bOn)
        m_timerHover.stop();
}

void CFieldGrid::SetHotRow(int nRow)
{
    if (nRow == m_nHotRow)
        return;
    m_nHotRow = nRow;
    viewport()->update();
    if (m_bTrackSelect && nRow >= 0)
        m_timerHover.start();
    else
        m_timerHover.stop();
}

void CFieldGrid::OnHoverTimeout()
{
    // An open edit goes on under the mouse: moving the current row would end it.
    if (!m_bTrackSelect || IsDragging() || m_pEditor || m_nHotRow < 0 || m_nHotRow >= GetItemCount() ||
        QApplication::mouseButtons() != Qt::NoButton)
        return;
    if (GetFocusedRow() != m_nHotRow)
        SetFocusedRow(m_nHotRow);
}

// --- Events ------------------------------------------------------------------

bool CFieldGrid::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject == verticalScrollBar() || pObject == horizontalScrollBar())
    {
        switch (pEvent->type())
        {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            EndCellEdit();
            QToolTip::hideText();
            break;
        default:
            break;
        }
    }
    return QTableView::eventFilter(pObject, pEvent);
}

bool CFieldGrid::event(QEvent* pEvent)
{
    // The keys the grid acts on itself are not the window's shortcuts here:
    // Insert adds a field rather than an entity, Delete removes a field,
    // Enter edits the focused row.
    if (pEvent->type() == QEvent::ShortcutOverride)
    {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bPlain = (pKey->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        switch (pKey->key())
        {
        case Qt::Key_Insert:
        case Qt::Key_Delete:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (bPlain)
            {
                pKey->accept();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QTableView::event(pEvent);
}

void CFieldGrid::keyPressEvent(QKeyEvent* pEvent)
{
    QToolTip::hideText();
    const bool bPlain = (pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (pEvent->key())
    {
    case Qt::Key_Insert:
        if (bPlain)
        {
            emit insertPressed();
            pEvent->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (bPlain)
        {
            emit deletePressed();
            pEvent->accept();
            return;
        }
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (bPlain && m_bLabelEditing && GetFocusedRow() >= 0)
        {
            EditCell(GetFocusedRow(), KEY_COLUMN);
            pEvent->accept();
            return;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The focus chain's, not the view's cell navigation.
        pEvent->ignore();
        return;
    default:
    {
        // Typing on a row types into its value, as in a spreadsheet.
        const QString strText = pEvent->text();
        const bool bTyping = !(pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                             strText.size() == 1 && strText.at(0).isPrint();
        if (bTyping && m_bLabelEditing && GetFocusedRow() >= 0)
        {
            if (CFieldEditor* pEdit = EditCell(GetFocusedRow(), VALUE_COLUMN))
            {
                // The editor starts with its text selected: the character
                // replaces it, through the editor's own filter.
                QKeyEvent key(QEvent::KeyPress, pEvent->key(), pEvent->modifiers(), strText);
                QApplication::sendEvent(pEdit, &key);
                pEvent->accept();
                return;
            }
        }
        break;
    }
    }
    QTableView::keyPressEvent(pEvent);
}

void CFieldGrid::NoteMousePress(QMouseEvent* pEvent)
{
    QToolTip::hideText();
    m_nPressRow = -1;
    m_bPressOnFocused = false;
    m_bPressDragged = false;
    if (pEvent->button() != Qt::LeftButton)
        return;
    const int nRow = CellFromPoint(pEvent->position().toPoint());
    m_nPressRow = nRow;
    // The focus came to the grid before the press: an edit that this
    // click ended has been reported already, and an editor it reopened
    // keeps the click from opening another.
    m_bPressOnFocused = nRow >= 0 && nRow == GetFocusedRow() && !m_pEditor;
}

void CFieldGrid::mousePressEvent(QMouseEvent* pEvent)
{
    NoteMousePress(pEvent);
    QTableView::mousePressEvent(pEvent);
}

void CFieldGrid::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // The second click of a double click counts as a click of its own.
    NoteMousePress(pEvent);
    QTableView::mouseDoubleClickEvent(pEvent);
}

void CFieldGrid::mouseMoveEvent(QMouseEvent* pEvent)
{
    QTableView::mouseMoveEvent(pEvent);
    if (pEvent->buttons() == Qt::NoButton)
    {
        const QPoint pt = pEvent->position().toPoint();
        SetHotRow(CellFromPoint(pt) >= 0 ? RowAtY(pt.y()) : -1);
    }
}

void CFieldGrid::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // Where the platform hands the release of a drag on, it neither selects
    // nor clicks.
    if (m_bPressDragged)
    {
        m_bPressDragged = false;
        m_nPressRow = -1;
        pEvent->accept();
        return;
    }
    QTableView::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton)
        return;
    const int nPressRow = m_nPressRow;
    const bool bOnFocused = m_bPressOnFocused;
    m_nPressRow = -1;
    m_bPressOnFocused = false;
    // A click on the focused row edits the clicked cell.
    int nColumn = -1;
    const int nRow = CellFromPoint(pEvent->position().toPoint(), &nColumn);
    if (bOnFocused && m_bLabelEditing && !m_pEditor && nRow >= 0 && nRow == nPressRow)
        EditCell(nRow, nColumn);
}

void CFieldGrid::leaveEvent(QEvent* pEvent)
{
    SetHotRow(-1);
    QTableView::leaveEvent(pEvent);
}

void CFieldGrid::wheelEvent(QWheelEvent* pEvent)
{
    EndCellEdit();
    QToolTip::hideText();
    QTableView::wheelEvent(pEvent);
}

void CFieldGrid::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QToolTip::hideText();
    static const QMetaMethod signal = QMetaMethod::fromSignal(&CFieldGrid::contextMenuRequested);
    if (!isSignalConnected(signal))
    {
        pEvent->ignore();
        return;
    }
    emit contextMenuRequested(pEvent->globalPos());
    pEvent->accept();
}

void CFieldGrid::hideEvent(QHideEvent* pEvent)
{
    SetHotRow(-1);
    QTableView::hideEvent(pEvent);
}

// --- Dragging rows ---------------------------------------------------------------

void CFieldGrid::startDrag(Qt::DropActions)
{
    // The press that began the drag is no click.
    m_nPressRow = -1;
    m_bPressOnFocused = false;
    m_bPressDragged = true;
    const QModelIndexList aRows = selectionModel()->selectedRows();
    if (aRows.isEmpty())
        return;
    EndCellEdit();
    QToolTip::hideText();
    SetHotRow(-1);
    const QModelIndex index = aRows.first();
    auto* pDrag = new QDrag(this);
    pDrag->setMimeData(m_pModel->mimeData({index}));
    // The image of the row as it shows.
    const QRect rectCell = visualRect(index);
    pDrag->setPixmap(viewport()->grab(QRect(0, rectCell.top(), viewport()->width(), rectCell.height())));
    pDrag->setHotSpot(kDragHotSpot);
    // The drop has moved the row already (see dropEvent); the view must
    // not remove anything afterwards, as it would for a move between views.
    pDrag->exec(Qt::MoveAction, Qt::MoveAction);
}

int CFieldGrid::DraggedRow(const QDropEvent* pEvent) const
{
    return m_pModel->DraggedRow(pEvent->mimeData());
}

void CFieldGrid::dragEnterEvent(QDragEnterEvent* pEvent)
{
    dragMoveEvent(pEvent);
}

void CFieldGrid::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (DraggedRow(pEvent) < 0)
    {
        pEvent->ignore();
        return;
    }
    // The view draws the drop indicator and scrolls near the edges.
    if (pEvent->type() == QEvent::DragEnter)
        QTableView::dragEnterEvent(static_cast<QDragEnterEvent*>(pEvent));
    else
        QTableView::dragMoveEvent(pEvent);
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
}

void CFieldGrid::dropEvent(QDropEvent* pEvent)
{
    const int nFrom = DraggedRow(pEvent);
    QDragLeaveEvent leave;
    QTableView::dragLeaveEvent(&leave);
    // Only a grid's own rows take a drop: a row from another grid would
    // move a field between entities, which a drag must not.
    if (nFrom < 0)
    {
        pEvent->ignore();
        return;
    }
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
    const int nRow = RowAtY(pEvent->position().toPoint().y() + DROP_OFFSET);
    const int nDropRow = nRow >= 0 ? nRow : GetItemCount();
    const int nTo = nDropRow > nFrom ? nDropRow - 1 : nDropRow;
    if (nTo != nFrom && MoveItem(nFrom, nDropRow))
        emit rowMoved(nFrom, nTo);
}
