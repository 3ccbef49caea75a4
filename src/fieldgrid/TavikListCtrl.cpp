// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldgrid/TavikListCtrl.h"

#include "fieldgrid/CellEdit.h"
#include "ui/InputFilter.h"
#include "ui/LongValue.h"
#include "ui/LongValueDlg.h"
#include "fieldgrid/TitleTip.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>
#include <optional>

namespace
{
// A cell lays out a few thousand characters of its text at most; a longer
// text is kept whole beside what the cell shows, and edited in a window.
constexpr int kWholeTextRole = Qt::UserRole + 0x100;

void PutText(QTreeWidgetItem* pItem, int nColumn, const QString& str)
{
    pItem->setText(nColumn, CLongValue::Shown(str));
    pItem->setData(nColumn, kWholeTextRole, CLongValue::IsLong(str.size()) ? QVariant(str) : QVariant());
}

QString WholeText(const QTreeWidgetItem* pItem, int nColumn)
{
    const QVariant whole = pItem->data(nColumn, kWholeTextRole);
    return whole.isValid() ? whole.toString() : pItem->text(nColumn);
}
} // namespace

namespace
{
// How long the mouse rests on a row before track selection picks it.
constexpr int kHoverTime = 400;
// The hot spot of the drag image.
constexpr QPoint kDragHotSpot(8, 8);
} // namespace

CTavikListCtrl::CTavikListCtrl(QWidget* pParent) : QTreeWidget(pParent)
{
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    QHeaderView* pHeader = header();
    pHeader->setStretchLastSection(false);
    pHeader->setSectionsMovable(true);
    // A column may be made as narrow as the user likes, even hidden.
    pHeader->setMinimumSectionSize(0);
    pHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column sizing looks at every row, not a sample of them.
    pHeader->setResizeContentsPrecision(-1);
    // The view itself sizes a column to content and header on a divider
    // double-click; the tips follow every change of the header.
    connect(pHeader, &QHeaderView::sectionResized, this, &CTavikListCtrl::OnHeaderChanged);
    connect(pHeader, &QHeaderView::sectionMoved, this, &CTavikListCtrl::OnHeaderChanged);
    connect(pHeader, &QHeaderView::sectionHandleDoubleClicked, this, &CTavikListCtrl::OnHeaderChanged);

    // Scrolling by the scroll bars ends an open edit first.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);

    m_pTitleTip = new CTitleTip(viewport());

    m_timerHover.setSingleShot(true);
    m_timerHover.setInterval(kHoverTime);
    connect(&m_timerHover, &QTimer::timeout, this, &CTavikListCtrl::OnHoverTimeout);
}

CTavikListCtrl::~CTavikListCtrl()
{
    // The editor must not report into a list that is going away.
    if (m_pCellEdit)
        m_pCellEdit->Detach();
    delete m_pDragImage;
}

// --- Columns ---------------------------------------------------------------

int CTavikListCtrl::InsertColumn(int nColumn, const QString& strTitle, Qt::Alignment eAlign)
{
    const int nCount = columnCount();
    nColumn = qBound(0, nColumn, nCount);
    eAlign &= Qt::AlignHorizontal_Mask;
    if (!eAlign)
        eAlign = Qt::AlignLeft;

    AbandonCellEdit();
    LockRedraw();
    std::vector<int> aWidths;
    for (int c = 0; c < nCount; ++c)
        aWidths.push_back(columnWidth(c));
    setColumnCount(nCount + 1);
    QTreeWidgetItem* pHeaderItem = headerItem();
    auto shift = [&](QTreeWidgetItem* pItem) {
        for (int c = nCount; c > nColumn; --c)
        {
            pItem->setText(c, pItem->text(c - 1));
            pItem->setData(c, kWholeTextRole, pItem->data(c - 1, kWholeTextRole));
            pItem->setTextAlignment(c, Qt::Alignment(pItem->textAlignment(c - 1)));
            pItem->setToolTip(c, pItem->toolTip(c - 1));
        }
    };
    if (nColumn < nCount)
    {
        shift(pHeaderItem);
        for (int r = 0; r < topLevelItemCount(); ++r)
        {
            QTreeWidgetItem* pItem = topLevelItem(r);
            shift(pItem);
            PutText(pItem, nColumn, QString());
        }
        for (int c = nCount; c > nColumn; --c)
            setColumnWidth(c, aWidths[c - 1]);
    }
    pHeaderItem->setText(nColumn, strTitle);
    pHeaderItem->setTextAlignment(nColumn, eAlign | Qt::AlignVCenter);
    pHeaderItem->setToolTip(nColumn, QString());
    m_aAlignments.insert(m_aAlignments.begin() + nColumn, eAlign);
    m_aHeaderTips.insert(m_aHeaderTips.begin() + nColumn, SHeaderTip());
    for (int r = 0; r < topLevelItemCount(); ++r)
        topLevelItem(r)->setTextAlignment(nColumn, eAlign | Qt::AlignVCenter);
    UnlockRedraw();
    return nColumn;
}

bool CTavikListCtrl::AddHeaderTip(int nColumn, const QString& strText)
{
    if (nColumn < 0 || nColumn >= columnCount())
        return false;
    m_aHeaderTips[nColumn].bOn = true;
    m_aHeaderTips[nColumn].strText = strText;
    UpdateHeaderTips();
    return true;
}

QString CTavikListCtrl::GetHeaderTip(int nColumn) const
{
    if (nColumn < 0 || nColumn >= columnCount())
        return QString();
    return headerItem()->toolTip(nColumn);
}

void CTavikListCtrl::UpdateHeaderTips()
{
    // The header places each tip over its section as sections move and
    // resize; what can go stale is a tip that shows the column's title.
    QTreeWidgetItem* pHeaderItem = headerItem();
    for (int c = 0; c < columnCount() && c < static_cast<int>(m_aHeaderTips.size()); ++c)
    {
        const SHeaderTip& tip = m_aHeaderTips[c];
        if (!tip.bOn)
            continue;
        const QString strTip = tip.strText.isNull() ? pHeaderItem->text(c) : tip.strText;
        if (pHeaderItem->toolTip(c) != strTip)
            pHeaderItem->setToolTip(c, strTip);
    }
}

const std::array<qreal, 256>& CTavikListCtrl::LatinAdvances() const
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

int CTavikListCtrl::GetContentWidth(int nColumn) const
{
    const int nRows = topLevelItemCount();
    if (nColumn < 0 || nColumn >= columnCount() || nRows == 0)
        return 0;
    // Laying out every text, as the view's own sizing does, costs most of
    // the time of loading a large entity. Every cell is plain text in the
    // list's font with the same padding, so the sum of its characters'
    // advances finds the widest; shaping (kerning) only narrows a text, so
    // that sum is never less than what the text needs.
    const std::array<qreal, 256>& aAdvances = LatinAdvances();
    const QFontMetricsF fmOther(font());
    qreal rWidest = -1;
    int nWidestRow = 0;
    for (int r = 0; r < nRows; ++r)
    {
        const QString strText = topLevelItem(r)->text(nColumn);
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
    const QModelIndex index = indexFromItem(topLevelItem(nWidestRow), nColumn);
    const int nCell = itemDelegateForIndex(index)->sizeHint(option, index).width();
    const int nText = QFontMetrics(font()).horizontalAdvance(topLevelItem(nWidestRow)->text(nColumn));
    return qMax(0, qMax(nCell, static_cast<int>(std::ceil(rWidest)) + nCell - nText));
}

void CTavikListCtrl::AutoSizeColumns(int nColumn)
{
    const int nCount = columnCount();
    if (nColumn >= nCount)
        return;
    if (nColumn < 0 && m_nFillColumn >= 0 && m_nFillColumn < nCount)
    {
        ShareWidth();
        return;
    }
    const int nFirst = nColumn < 0 ? 0 : nColumn;
    const int nLast = nColumn < 0 ? nCount - 1 : nColumn;
    LockRedraw();
    for (int c = nFirst; c <= nLast; ++c)
    {
        const int nContent = GetContentWidth(c);
        const int nContentAndHeader = qMax(nContent, header()->sectionSizeHint(c));
        setColumnWidth(c, qMax(qMax(nContent, nContentAndHeader), MIN_COLUMN_WIDTH));
    }
    UnlockRedraw();
    UpdateHeaderTips();
}

void CTavikListCtrl::ShareWidth()
{
    const int nCount = columnCount();
    const int nAvailable = viewport()->width();
    const int nLimit = qMax(MIN_COLUMN_WIDTH, nAvailable / 3);
    LockRedraw();
    int nUsed = 0;
    for (int c = 0; c < nCount; ++c)
    {
        if (c == m_nFillColumn)
            continue;
        const int nFit = qMax(GetContentWidth(c), header()->sectionSizeHint(c));
        const int nWidth = qBound(MIN_COLUMN_WIDTH, nFit, nLimit);
        setColumnWidth(c, nWidth);
        nUsed += nWidth;
    }
    setColumnWidth(m_nFillColumn, qMax(MIN_COLUMN_WIDTH, nAvailable - nUsed));
    UnlockRedraw();
    UpdateHeaderTips();
}

void CTavikListCtrl::resizeEvent(QResizeEvent* pEvent)
{
    QTreeWidget::resizeEvent(pEvent);
    if (m_nFillColumn >= 0 && m_nFillColumn < columnCount())
        ShareWidth();
}

void CTavikListCtrl::OnHeaderChanged()
{
    UpdateHeaderTips();
    if (m_pTitleTip)
        m_pTitleTip->Hide();
}

// --- Rows ------------------------------------------------------------------

void CTavikListCtrl::ApplyAlignment(QTreeWidgetItem* pItem) const
{
    for (int c = 0; c < static_cast<int>(m_aAlignments.size()); ++c)
        if (m_aAlignments[c] != Qt::AlignLeft)
            pItem->setTextAlignment(c, m_aAlignments[c] | Qt::AlignVCenter);
}

int CTavikListCtrl::InsertItem(int nRow, const QString& strKey)
{
    nRow = qBound(0, nRow, topLevelItemCount());
    auto* pItem = new QTreeWidgetItem();
    PutText(pItem, KEY_COLUMN, strKey);
    ApplyAlignment(pItem);
    insertTopLevelItem(nRow, pItem);
    if (m_pCellEdit && m_pCellEdit->GetRow() >= nRow)
        m_pCellEdit->SetRow(m_pCellEdit->GetRow() + 1);
    return nRow;
}

bool CTavikListCtrl::SetItemText(int nRow, int nColumn, const QString& strText)
{
    QTreeWidgetItem* pItem = topLevelItem(nRow);
    if (!pItem || nColumn < 0 || nColumn >= columnCount())
        return false;
    PutText(pItem, nColumn, strText);
    return true;
}

QString CTavikListCtrl::GetItemText(int nRow, int nColumn) const
{
    const QTreeWidgetItem* pItem = topLevelItem(nRow);
    if (!pItem || nColumn < 0 || nColumn >= columnCount())
        return QString();
    return WholeText(pItem, nColumn);
}

bool CTavikListCtrl::DeleteItem(int nRow)
{
    if (nRow < 0 || nRow >= topLevelItemCount())
        return false;
    if (m_pCellEdit)
    {
        if (m_pCellEdit->GetRow() == nRow)
            AbandonCellEdit();
        else if (m_pCellEdit->GetRow() > nRow)
            m_pCellEdit->SetRow(m_pCellEdit->GetRow() - 1);
    }
    m_pTitleTip->Hide();
    delete takeTopLevelItem(nRow);
    return true;
}

void CTavikListCtrl::DeleteAllItems()
{
    AbandonCellEdit();
    m_pTitleTip->Hide();
    clear();
}

void CTavikListCtrl::SetAllItems(const QList<QStringList>& aRows)
{
    AbandonCellEdit();
    m_pTitleTip->Hide();
    LockRedraw();
    clear();
    QList<QTreeWidgetItem*> aItems;
    aItems.reserve(aRows.size());
    for (const QStringList& aTexts : aRows)
    {
        auto* pItem = new QTreeWidgetItem(aTexts);
        for (int c = 0; c < aTexts.size(); ++c)
        {
            if (CLongValue::IsLong(aTexts[c].size()))
                PutText(pItem, c, aTexts[c]);
        }
        ApplyAlignment(pItem);
        aItems.append(pItem);
    }
    addTopLevelItems(aItems);
    UnlockRedraw();
}

bool CTavikListCtrl::MoveItem(int nRow, int nDropRow)
{
    const int nCount = topLevelItemCount();
    if (nRow < 0 || nRow >= nCount || nDropRow < 0 || nDropRow > nCount)
        return false;
    // Landing before the row below it, or before itself, leaves it put.
    const int nTo = nDropRow > nRow ? nDropRow - 1 : nDropRow;
    if (nTo == nRow)
        return true;

    QTreeWidgetItem* pItem = topLevelItem(nRow);
    const bool bFocused = currentItem() == pItem;
    const bool bSelected = pItem->isSelected();
    QTreeWidgetItem* pFocused = currentItem();
    takeTopLevelItem(nRow);
    insertTopLevelItem(nTo, pItem);

    const QModelIndex index = indexFromItem(pItem);
    if (bFocused)
        selectionModel()->setCurrentIndex(index, bSelected
                                                     ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                     : QItemSelectionModel::NoUpdate);
    else
    {
        if (pFocused && currentItem() != pFocused)
            selectionModel()->setCurrentIndex(indexFromItem(pFocused), QItemSelectionModel::NoUpdate);
        if (bSelected)
            selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    if (m_pCellEdit)
    {
        const int nEditRow = m_pCellEdit->GetRow();
        if (nEditRow == nRow)
            m_pCellEdit->SetRow(nTo);
        else if (nRow < nEditRow && nEditRow <= nTo)
            m_pCellEdit->SetRow(nEditRow - 1);
        else if (nTo <= nEditRow && nEditRow < nRow)
            m_pCellEdit->SetRow(nEditRow + 1);
    }
    return true;
}

int CTavikListCtrl::GetFocusedRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void CTavikListCtrl::SetFocusedRow(int nRow)
{
    QTreeWidgetItem* pItem = topLevelItem(nRow);
    if (pItem)
        setCurrentItem(pItem);
    else
    {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

// --- Editing ---------------------------------------------------------------

CCellEdit* CTavikListCtrl::EditCell(int nRow, int nColumn)
{
    if (m_pCellEdit)
    {
        // One editor at a time. Ending this one may open its follow-up
        // (the value after a key, or the key again); that one wins.
        m_pCellEdit->End();
        if (m_pCellEdit)
            return nullptr;
    }
    QTreeWidgetItem* pItem = topLevelItem(nRow);
    if (!pItem || nColumn < 0 || nColumn >= columnCount() || !isVisible())
        return nullptr;

    // The row into view (partly is enough), without moving sideways.
    const QModelIndex index = indexFromItem(pItem, nColumn);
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
    if (CLongValue::IsLong(WholeText(pItem, nColumn).size()))
    {
        EditInWindow(nRow, nColumn);
        return nullptr;
    }

    // A column too narrow to type in gets no editor.
    const int nWidth = columnWidth(nColumn);
    if (isColumnHidden(nColumn) || nWidth < 5)
        return nullptr;

    // The column into view sideways when its left edge is outside.
    int nLeft = columnViewportPosition(nColumn);
    if (nLeft < 0 || nLeft > rectClient.right())
    {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + nLeft);
        nLeft = columnViewportPosition(nColumn);
        rectCell = visualRect(index);
    }

    // Over the cell, but not beyond the client area.
    const int nRight = qMin(nLeft + nWidth, rectClient.width());
    auto* pEdit = new CCellEdit(this, nRow, nColumn, pItem->text(nColumn));
    // Aligned as the column.
    const Qt::Alignment eAlign =
        nColumn < static_cast<int>(m_aAlignments.size()) ? m_aAlignments[nColumn] : Qt::Alignment(Qt::AlignLeft);
    pEdit->setAlignment(eAlign | Qt::AlignVCenter);
    pEdit->setGeometry(nLeft, rectCell.top(), qMax(nRight - nLeft, 1), rectCell.height());
    connect(pEdit, &CCellEdit::refused, this, &CTavikListCtrl::statusMessage);

    m_pTitleTip->Hide();
    m_pCellEdit = pEdit;
    pEdit->show();
    pEdit->setFocus(Qt::OtherFocusReason);
    pEdit->selectAll();
    return pEdit;
}

void CTavikListCtrl::EditInWindow(int nRow, int nColumn)
{
    const QString strOld = GetItemText(nRow, nColumn);
    CLongValueDlg dlg(headerItem()->text(nColumn), strOld, false, window());
    if (dlg.exec() != QDialog::Accepted || !dlg.IsEditable() || dlg.GetValue() == strOld)
        return;
    const QString strNew = dlg.GetValue();
    if (nColumn == KEY_COLUMN)
    {
        for (int r = 0; r < topLevelItemCount(); ++r)
        {
            if (strNew.isEmpty() || (r != nRow && WholeText(topLevelItem(r), KEY_COLUMN) == strNew))
            {
                emit statusMessage(CInputFilter::DuplicateKeyText());
                return;
            }
        }
    }
    SetItemText(nRow, nColumn, strNew);
    AutoSizeColumns();
    emit fieldChanged();
}

CCellEdit* CTavikListCtrl::GetCellEdit() const
{
    return m_pCellEdit;
}

void CTavikListCtrl::EndCellEdit()
{
    CCellEdit* pEdit = m_pCellEdit;
    if (!pEdit)
        return;
    setFocus(Qt::OtherFocusReason);
    // Without an active window the focus change reports nothing.
    if (pEdit == m_pCellEdit && !pEdit->IsEnded())
        pEdit->End();
}

void CTavikListCtrl::AbandonCellEdit()
{
    if (CCellEdit* pEdit = m_pCellEdit)
    {
        m_pCellEdit = nullptr;
        pEdit->Abandon();
    }
}

void CTavikListCtrl::OnEndCellEdit(CCellEdit* pEdit)
{
    if (pEdit == m_pCellEdit)
        m_pCellEdit = nullptr;
    if (!pEdit->EndedByDeactivation())
    {
        ApplyCellEdit(pEdit);
        pEdit->deleteLater();
        return;
    }
    // The window is being deactivated, perhaps closed or destroyed: no
    // widget may be made now and the page may be half gone. The edit is
    // applied once that is over, to the cell wherever its row went, if
    // the list still exists then.
    const QPersistentModelIndex index(model()->index(pEdit->GetRow(), pEdit->GetColumn()));
    const QPointer<CCellEdit> pGuard(pEdit);
    QTimer::singleShot(0, this, [this, pGuard, index] {
        if (!pGuard)
            return;
        if (index.isValid())
        {
            pGuard->SetRow(index.row());
            ApplyCellEdit(pGuard);
        }
        pGuard->deleteLater();
    });
}

void CTavikListCtrl::MoveCellEdit(CCellEdit* pEdit, int nStep)
{
    if (pEdit != m_pCellEdit)
        return;
    const int nNext = pEdit->GetColumn() + nStep;
    m_nNextEditColumn = nNext >= 0 && nNext < columnCount() ? nNext : -1;
    EndCellEdit();
    m_nNextEditColumn = -1;
}

void CTavikListCtrl::ApplyCellEdit(CCellEdit* pEdit)
{
    const int nRow = pEdit->GetRow();
    const int nColumn = pEdit->GetColumn();
    if (nRow < 0 || nRow >= topLevelItemCount() || nColumn < 0 || nColumn >= columnCount())
        return;
    std::optional<QString> strText;
    if (!pEdit->IsCancelled())
        strText = pEdit->text();

    if (nColumn != KEY_COLUMN)
    {
        // Any text, an empty one included.
        if (strText)
            SetItemText(nRow, nColumn, *strText);
        AutoSizeColumns();
    }
    else
    {
        // A key may never be left equal to another row's key, not even by
        // cancelling: the key editor opens again.
        const QString strKey = strText ? *strText : GetItemText(nRow, KEY_COLUMN);
        for (int r = 0; r < topLevelItemCount(); ++r)
        {
            if (r != nRow && WholeText(topLevelItem(r), KEY_COLUMN) == strKey)
            {
                CInputFilter::SendRefusal(this, CInputFilter::DuplicateKeyText());
                emit statusMessage(CInputFilter::DuplicateKeyText());
                EditCell(nRow, KEY_COLUMN);
                return;
            }
        }
        if (strText && !strText->isEmpty())
        {
            SetItemText(nRow, KEY_COLUMN, *strText);
            EditCell(nRow, VALUE_COLUMN);
        }
    }
    // Tab asked for a cell beside this one; the key rules' editor comes first.
    const int nNext = m_nNextEditColumn;
    m_nNextEditColumn = -1;
    if (nNext >= 0 && !m_pCellEdit && nNext < columnCount())
        EditCell(nRow, nNext);
    emit fieldChanged();
}

int CTavikListCtrl::CellFromPoint(const QPoint& pt, QRect* pRect, int* pColumn) const
{
    const QRect rectClient = viewport()->rect();
    if (pt.x() < 0 || pt.x() > rectClient.right() || columnCount() == 0)
        return -1;
    const QModelIndex index = indexAt(pt);
    if (!index.isValid())
        return -1;
    if (pRect)
    {
        QRect rect = visualRect(index);
        rect.setRight(qMin(rect.right(), rectClient.right()));
        *pRect = rect;
    }
    if (pColumn)
        *pColumn = index.column();
    return index.row();
}

int CTavikListCtrl::RowAtY(int y) const
{
    const int nLength = header()->length();
    if (nLength <= 0)
        return -1;
    // Any x inside the columns will do.
    const int x = qBound(-horizontalOffset(), 0, nLength - horizontalOffset() - 1);
    const QModelIndex index = indexAt(QPoint(x, y));
    return index.isValid() ? index.row() : -1;
}

int CTavikListCtrl::TextMargin() const
{
    // Where the view's items start their text.
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

// --- Look and feel -----------------------------------------------------------

void CTavikListCtrl::SetTrackSelect(bool bOn)
{
    m_bTrackSelect = bOn;
    if (!bOn)
        m_timerHover.stop();
}

void CTavikListCtrl::SetUnderlineHot(bool bOn)
{
    m_bUnderlineHot = bOn;
    viewport()->update();
}

void CTavikListCtrl::SetHotRow(int nRow)
{
    if (nRow == m_nHotRow)
        return;
    m_nHotRow = nRow;
    if (m_bUnderlineHot)
        viewport()->update();
    if (m_bTrackSelect && nRow >= 0)
        m_timerHover.start();
    else
        m_timerHover.stop();
}

void CTavikListCtrl::OnHoverTimeout()
{
    if (!m_bTrackSelect || m_bDragging || m_nHotRow < 0 || m_nHotRow >= topLevelItemCount() ||
        QApplication::mouseButtons() != Qt::NoButton)
        return;
    if (GetFocusedRow() != m_nHotRow)
        SetFocusedRow(m_nHotRow);
}

void CTavikListCtrl::drawRow(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_bUnderlineHot && index.row() == m_nHotRow && !index.parent().isValid())
    {
        QStyleOptionViewItem optionHot(option);
        optionHot.font.setUnderline(true);
        optionHot.fontMetrics = QFontMetrics(optionHot.font);
        QTreeWidget::drawRow(pPainter, optionHot, index);
        return;
    }
    QTreeWidget::drawRow(pPainter, option, index);
}

// --- Redraw lock ---------------------------------------------------------------

void CTavikListCtrl::LockRedraw()
{
    if (m_nRedrawLock++ == 0)
        setUpdatesEnabled(false);
}

void CTavikListCtrl::UnlockRedraw()
{
    if (--m_nRedrawLock < 1)
    {
        m_nRedrawLock = 0;
        setUpdatesEnabled(true);
        viewport()->update();
        header()->viewport()->update();
    }
}

// --- Events ------------------------------------------------------------------

bool CTavikListCtrl::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject == verticalScrollBar() || pObject == horizontalScrollBar())
    {
        switch (pEvent->type())
        {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            EndCellEdit();
            m_pTitleTip->Hide();
            break;
        default:
            break;
        }
    }
    return QTreeWidget::eventFilter(pObject, pEvent);
}

bool CTavikListCtrl::event(QEvent* pEvent)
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
    return QTreeWidget::event(pEvent);
}

void CTavikListCtrl::keyPressEvent(QKeyEvent* pEvent)
{
    m_pTitleTip->Hide();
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
    default:
    {
        // Typing on a row types into its value, as in a spreadsheet.
        const QString strText = pEvent->text();
        const bool bTyping = !(pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                             strText.size() == 1 && strText.at(0).isPrint();
        if (bTyping && m_bLabelEditing && GetFocusedRow() >= 0 && columnCount() > VALUE_COLUMN)
        {
            if (CCellEdit* pEdit = EditCell(GetFocusedRow(), VALUE_COLUMN))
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
    QTreeWidget::keyPressEvent(pEvent);
}

void CTavikListCtrl::NoteMousePress(QMouseEvent* pEvent)
{
    m_pTitleTip->Hide();
    m_nPressRow = -1;
    m_bPressOnFocused = false;
    if (pEvent->button() != Qt::LeftButton)
        return;
    const QPoint pt = pEvent->position().toPoint();
    const int nRow = CellFromPoint(pt);
    m_nPressRow = nRow;
    m_ptPress = pt;
    // The focus came to the list before the press: an edit that this
    // click ended has been reported already, and an editor it reopened
    // keeps the click from opening another.
    m_bPressOnFocused = nRow >= 0 && nRow == GetFocusedRow() && !m_pCellEdit;
}

void CTavikListCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    NoteMousePress(pEvent);
    QTreeWidget::mousePressEvent(pEvent);
}

void CTavikListCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // The second click of a double click counts as a click of its own.
    NoteMousePress(pEvent);
    QTreeWidget::mouseDoubleClickEvent(pEvent);
}

void CTavikListCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    if (m_bDragging)
    {
        MoveDrag(pEvent->globalPosition().toPoint());
        return;
    }
    if (pEvent->buttons() & Qt::LeftButton)
    {
        if (m_nPressRow >= 0)
        {
            // A row held down moves with the mouse instead of the
            // selection following it.
            if ((pt - m_ptPress).manhattanLength() >= QApplication::startDragDistance())
                BeginDrag(m_nPressRow, pt);
            return;
        }
        QTreeWidget::mouseMoveEvent(pEvent);
        return;
    }
    QTreeWidget::mouseMoveEvent(pEvent);
    if (pEvent->buttons() == Qt::NoButton)
    {
        SetHotRow(RowAtY(pt.y()) >= 0 && CellFromPoint(pt) >= 0 ? RowAtY(pt.y()) : -1);
        if (pEvent->modifiers() == Qt::NoModifier)
            TrackTitleTip(pt);
        else
            m_pTitleTip->Hide();
    }
}

void CTavikListCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (m_bDragging && pEvent->button() == Qt::LeftButton)
    {
        EndDrag(pEvent->globalPosition().toPoint());
        m_nPressRow = -1;
        m_bPressOnFocused = false;
        return;
    }
    QTreeWidget::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton)
        return;
    const int nPressRow = m_nPressRow;
    const bool bOnFocused = m_bPressOnFocused;
    m_nPressRow = -1;
    m_bPressOnFocused = false;
    // A click on the focused row edits the clicked cell.
    int nColumn = -1;
    const int nRow = CellFromPoint(pEvent->position().toPoint(), nullptr, &nColumn);
    if (bOnFocused && m_bLabelEditing && !m_pCellEdit && nRow >= 0 && nRow == nPressRow)
        EditCell(nRow, nColumn);
}

void CTavikListCtrl::leaveEvent(QEvent* pEvent)
{
    SetHotRow(-1);
    // Where the tip takes the mouse, the list sees it leave for the tip.
    if (!m_pTitleTip->isVisible() || !m_pTitleTip->geometry().contains(QCursor::pos()))
        m_pTitleTip->Hide();
    QTreeWidget::leaveEvent(pEvent);
}

void CTavikListCtrl::wheelEvent(QWheelEvent* pEvent)
{
    EndCellEdit();
    m_pTitleTip->Hide();
    QTreeWidget::wheelEvent(pEvent);
}

void CTavikListCtrl::contextMenuEvent(QContextMenuEvent* pEvent)
{
    m_pTitleTip->Hide();
    static const QMetaMethod signal = QMetaMethod::fromSignal(&CTavikListCtrl::contextMenuRequested);
    if (!isSignalConnected(signal))
    {
        pEvent->ignore();
        return;
    }
    emit contextMenuRequested(pEvent->globalPos());
    pEvent->accept();
}

void CTavikListCtrl::hideEvent(QHideEvent* pEvent)
{
    m_pTitleTip->Hide();
    SetHotRow(-1);
    QTreeWidget::hideEvent(pEvent);
}

void CTavikListCtrl::scrollContentsBy(int dx, int dy)
{
    m_pTitleTip->Hide();
    QTreeWidget::scrollContentsBy(dx, dy);
}

// --- Title tips ------------------------------------------------------------------

void CTavikListCtrl::TrackTitleTip(const QPoint& pt)
{
    QRect rectCell;
    int nColumn = -1;
    const int nRow = CellFromPoint(pt, &rectCell, &nColumn);
    if (m_pTitleTip->isVisible() && (nRow != m_nTipRow || nColumn != m_nTipColumn))
        m_pTitleTip->Hide();
    if (nRow < 0)
    {
        m_nTipRow = m_nTipColumn = -1;
        return;
    }
    m_nTipRow = nRow;
    m_nTipColumn = nColumn;
    rectCell.setTop(rectCell.top() - 1);
    m_pTitleTip->Show(rectCell, topLevelItem(nRow)->text(nColumn), TextMargin());
}

// --- Dragging rows ---------------------------------------------------------------

void CTavikListCtrl::BeginDrag(int nRow, const QPoint& pt)
{
    m_pTitleTip->Hide();
    SetHotRow(-1);
    m_bDragging = true;
    m_nDragRow = nRow;
    m_nDropRow = -1;
    m_pDropTarget = viewport();
    m_ptLastDrag = pt;

    // The image of the row as it shows, following the mouse.
    const QRect rectRow = QRect(0, visualRect(indexFromItem(topLevelItem(nRow), 0)).top(), viewport()->width(),
                                visualRect(indexFromItem(topLevelItem(nRow), 0)).height());
    delete m_pDragImage;
    m_pDragImage = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                           Qt::WindowDoesNotAcceptFocus);
    m_pDragImage->setAttribute(Qt::WA_ShowWithoutActivating);
    m_pDragImage->setPixmap(viewport()->grab(rectRow));
    m_pDragImage->setWindowOpacity(0.7);
    m_pDragImage->adjustSize();
    const QPoint ptGlobal = viewport()->mapToGlobal(pt);
    m_pDragImage->move(ptGlobal - kDragHotSpot);
    m_pDragImage->show();
}

void CTavikListCtrl::MoveDrag(const QPoint& ptGlobal)
{
    if (m_pDragImage)
        m_pDragImage->move(ptGlobal - kDragHotSpot);
    // The common case, over this list, needs no search of the screen.
    QWidget* pTarget = nullptr;
    if (viewport()->rect().contains(viewport()->mapFromGlobal(ptGlobal)))
        pTarget = viewport();
    else
    {
        const bool bShown = m_pDragImage && m_pDragImage->isVisible();
        if (bShown)
            m_pDragImage->hide();
        pTarget = QApplication::widgetAt(ptGlobal);
        if (bShown)
            m_pDragImage->show();
    }
    m_pDropTarget = pTarget;
    m_ptLastDrag = pTarget ? pTarget->mapFromGlobal(ptGlobal) : QPoint();
}

void CTavikListCtrl::EndDrag(const QPoint& ptGlobal)
{
    MoveDrag(ptGlobal);
    m_bDragging = false;
    delete m_pDragImage;
    m_pDragImage = nullptr;

    // Only a list's own rows take a drop; a drop on another list's rows
    // would have to move a field between entities, which a drag must not.
    if (m_pDropTarget != viewport())
        return;
    const int nRow = RowAtY(m_ptLastDrag.y() + DROP_OFFSET);
    m_nDropRow = nRow >= 0 ? nRow : topLevelItemCount();
    const int nFrom = m_nDragRow;
    const int nTo = m_nDropRow > nFrom ? m_nDropRow - 1 : m_nDropRow;
    if (nTo != nFrom && MoveItem(nFrom, m_nDropRow))
        emit rowMoved(nFrom, nTo);
}
