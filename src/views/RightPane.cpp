// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RightPane.h"

#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "props/PropSheet.h"
#include "props/SheetTable.h"
#include "views/TavikView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>

CRightPane::CRightPane(CTavikDoc& doc, QWidget* pParent) : QScrollArea(pParent), m_doc(doc)
{
    // The sheet fills the pane; a pane smaller than the sheet needs scrolls.
    setWidgetResizable(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    m_doc.AddView(this);
    SetSheetKind(m_nSheetKind);
}

CRightPane::~CRightPane()
{
    // The document was given this pointer in the constructor, so it must be taken back before the
    // pane dies.
    m_doc.RemoveView(this);
}

void CRightPane::DropSheet()
{
    if (!m_pSheet)
        return;
    CPropSheet* pSheet = m_pSheet;
    m_pSheet = nullptr;
    // Unbound first: whatever the sheet still reports (an editor closing
    // as it loses the focus) stores nothing.
    pSheet->Clear();
    takeWidget();
    pSheet->hide();
    pSheet->setParent(this);
    m_mapKept[pSheet->GetSheetKind()] = pSheet;
}

bool CRightPane::SetSheetKind(ESheetKind nKind)
{
    if (m_pSheet)
    {
        m_pSheet->CommitActivePage();
        DropSheet();
    }
    m_nSheetKind = nKind;
    if (nKind == SHEET_NONE)
    {
        FitMinimumToSheet();
        return true;
    }
    CPropSheet* pSheet = nullptr;
    if (const auto it = m_mapKept.find(nKind); it != m_mapKept.end())
    {
        pSheet = it->second;
        m_mapKept.erase(it);
        pSheet->Rewind();
    }
    else
        pSheet = CreatePropSheet(nKind, m_doc, nullptr);
    if (!pSheet)
    {
        m_nSheetKind = SHEET_NONE;
        FitMinimumToSheet();
        return false;
    }
    m_pSheet = pSheet;
    m_pSheet->SetNotifyTarget(this, nullptr);
    m_pSheet->SetSizedByCurrentPage(true);
    connect(m_pSheet, &CPropSheet::roomChanged, this, &CRightPane::FitMinimumToSheet, Qt::UniqueConnection);
    setWidget(m_pSheet);
    m_pSheet->show();
    FitMinimumToSheet();
    return true;
}

void CRightPane::ShowEntity(int nIndex)
{
    const CEntityList& list = m_doc.GetEntityList();
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= list.GetCount())
    {
        SetSheetKind(SHEET_NONE);
        Clear();
        return;
    }
    const ESheetKind nKind = ::GetSheetKind(list.GetAt(static_cast<std::size_t>(nIndex)).GetClassname());
    if (m_pSheet && nKind == m_nSheetKind)
    {
        m_pSheet->CommitActivePage();
        m_pSheet->Rewind();
    }
    else
        SetSheetKind(nKind);
    SetEntityIndex(nIndex);
    SetEntityList(&list);
    Refresh();
}

void CRightPane::ShowSelection(const std::vector<std::size_t>& aSelected)
{
    if (!m_pSheet || m_pSheet->GetEntityIndex() < 0 || !m_pSheet->GetEntityList())
        return;
    const CEntityList& list = *m_pSheet->GetEntityList();
    const auto nShown = static_cast<std::size_t>(m_pSheet->GetEntityIndex());
    std::vector<std::size_t> aCompanions;
    if (nShown < list.GetCount() && std::find(aSelected.begin(), aSelected.end(), nShown) != aSelected.end())
    {
        const std::string& strClass = list.GetAt(nShown).GetClassname();
        for (const std::size_t nIndex : aSelected)
        {
            if (nIndex == nShown || nIndex >= list.GetCount() || list.GetAt(nIndex).m_bDeleted)
                continue;
            // Entities of several classes: each is edited on its own.
            if (list.GetAt(nIndex).GetClassname() != strClass)
            {
                aCompanions.clear();
                break;
            }
            aCompanions.push_back(nIndex);
        }
    }
    if (aCompanions == m_pSheet->GetCompanions())
        return;
    m_pSheet->CommitActivePage();
    m_pSheet->SetCompanions(std::move(aCompanions));
    Refresh();
}

void CRightPane::Reset()
{
    DropSheet();
    // Deleted later, because the pane may be dropping them from inside one
    // of their own handlers.
    for (const auto& [nKind, pSheet] : m_mapKept)
        pSheet->deleteLater();
    m_mapKept.clear();
    SetSheetKind(SHEET_NONE);
    Clear();
}

QSize CRightPane::GetSheetRoom() const
{
    if (!m_pSheet)
        return QSize();
    // The tabs in one row without the scroll arrows, the largest page whole.
    QSize room = m_pSheet->minimumSizeHint();
    room.setWidth(std::max(room.width(), m_pSheet->tabBar()->sizeHint().width() + 2 * frameWidth()));
    return room + QSize(2 * frameWidth(), 2 * frameWidth());
}

void CRightPane::FitMinimumToSheet()
{
    // The docks and the tree give way to the page first; a page larger than
    // most of the screen scrolls rather than push the window past its edge.
    QSize room = GetSheetRoom().expandedTo(QSize(kMinimumWidth, 0));
    if (const QScreen* pScreen = screen())
    {
        const QSize sizeScreen = pScreen->availableGeometry().size();
        // The tabs stay whole beside the scroll bar of a page cut short.
        if (room.height() > sizeScreen.height() * 2 / 3)
            room.rwidth() += verticalScrollBar()->sizeHint().width();
        room = room.boundedTo(QSize(sizeScreen.width() * 4 / 5, sizeScreen.height() * 2 / 3));
    }
    setMinimumSize(room);
}

void CRightPane::SetEntityIndex(int nIndex)
{
    if (m_pSheet)
        m_pSheet->SetEntityIndex(nIndex);
}

int CRightPane::GetEntityIndex() const
{
    return m_pSheet ? m_pSheet->GetEntityIndex() : -1;
}

const CEntity* CRightPane::GetEntity()
{
    return m_pSheet ? m_pSheet->GetEntity() : nullptr;
}

void CRightPane::SetEntityList(const CEntityList* pList)
{
    if (m_pSheet)
        m_pSheet->SetEntityList(pList);
}

void CRightPane::Refresh()
{
    if (m_pSheet)
        m_pSheet->Refresh();
}

bool CRightPane::HasPendingEdit() const
{
    return m_pSheet && m_pSheet->HasPendingEdit();
}

void CRightPane::CommitActivePage()
{
    if (m_pSheet)
        m_pSheet->CommitActivePage();
}

void CRightPane::Clear()
{
    if (m_pSheet)
        m_pSheet->Clear();
}

bool CRightPane::SetActiveTab(const QString& strTitle)
{
    return m_pSheet && m_pSheet->SetActivePage(strTitle);
}

bool CRightPane::SetActiveTabForKey(std::string_view strKey)
{
    return m_pSheet && m_pSheet->SetActivePage(m_pSheet->FindPageForKey(strKey));
}

bool CRightPane::FocusKey(std::string_view strKey)
{
    return m_pSheet && m_pSheet->FocusKey(strKey);
}

void CRightPane::OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin*)
{
    if (m_pSheet && m_pSheet->GetEntityIndex() >= 0 &&
        std::find(aIndices.begin(), aIndices.end(), static_cast<std::size_t>(m_pSheet->GetEntityIndex())) !=
            aIndices.end())
        OnListReset();
}

void CRightPane::OnListReset()
{
    if (!m_pSheet)
        return;
    const int nIndex = m_pSheet->GetEntityIndex();
    const CEntityList* pList = m_pSheet->GetEntityList();
    if (!pList)
        return;
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < pList->GetCount() &&
        !pList->GetAt(static_cast<std::size_t>(nIndex)).m_bDeleted)
    {
        Refresh();
        return;
    }
    DropSheet();
    SetSheetKind(SHEET_NONE);
    Clear();
}

void CRightPane::OnDocumentClosing()
{
    Reset();
}

void CRightPane::closeEvent(QCloseEvent* pEvent)
{
    CommitActivePage();
    QScrollArea::closeEvent(pEvent);
}

bool CRightPane::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ParentChange || pEvent->type() == QEvent::Show)
        WatchWindow();
    return QScrollArea::event(pEvent);
}

void CRightPane::WatchWindow()
{
    // A pane that is its own window needs no filter: its closeEvent commits.
    QWidget* pWindow = window() != this ? window() : nullptr;
    if (pWindow == m_pWindow)
        return;
    if (m_pWindow)
        m_pWindow->removeEventFilter(this);
    m_pWindow = pWindow;
    if (m_pWindow)
        m_pWindow->installEventFilter(this);
}

bool CRightPane::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // A child pane hears no close request of its own: the main window's is
    // its. An edit still open in the page (a cell being typed into) is
    // stored before the window asks whether to save the changes.
    if (pObject == m_pWindow && pEvent->type() == QEvent::Close)
        CommitActivePage();
    return QScrollArea::eventFilter(pObject, pEvent);
}

void CRightPane::focusInEvent(QFocusEvent* pEvent)
{
    QScrollArea::focusInEvent(pEvent);
    // Focus is passed on to the sheet with its original reason, so tabbing in stays distinct from
    // a click.
    if (m_pSheet)
        m_pSheet->setFocus(pEvent->reason());
}

bool CRightPane::focusNextPrevChild(bool bNext)
{
    // The window's own chain would go from the sheet's first control to
    // whatever was made before it (a dock, a toolbar), never to the tree.
    if (!bNext)
    {
        QWidget* pFocus = QApplication::focusWidget();
        QWidget* pPrevious = pFocus ? pFocus->previousInFocusChain() : nullptr;
        while (pPrevious && pPrevious != pFocus &&
               !((pPrevious->focusPolicy() & Qt::TabFocus) && pPrevious->isVisible() && pPrevious->isEnabled() &&
                 !pPrevious->focusProxy()))
            pPrevious = pPrevious->previousInFocusChain();
        if (pFocus && isAncestorOf(pFocus) && pPrevious && !isAncestorOf(pPrevious))
        {
            emit leftBackward();
            return true;
        }
    }
    return QScrollArea::focusNextPrevChild(bNext);
}
