#include "props/PropFrame.h"

#include "catalogue/Catalogue.h"
#include "props/PropSheet.h"
#include "props/SheetTable.h"
#include "views/TavikView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

CPropFrame::CPropFrame(CTavikDoc& doc, CTavikView* pView, int nSheetKind, QWidget* pParent)
    : QWidget(pParent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_doc(doc), m_pView(pView), m_nSheetKind(FindSheetDef(nSheetKind) ? nSheetKind : int(SHEET_OTHER))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GetFrameTitle(m_nSheetKind));

    m_pSheet = CreatePropSheet(m_nSheetKind, m_doc, this);
    m_pSheet->SetNotifyTarget(nullptr, static_cast<const void*>(this));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pSheet);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    setFocusProxy(m_pSheet);
    adjustSize();

    if (pParent)
        CenterOver(pParent->window());
}

// The sheet and its pages go with the frame, unstored: closing stores.
CPropFrame::~CPropFrame() = default;

void CPropFrame::CenterOver(QWidget* pWindow)
{
    if (!pWindow)
        return;
    const QRect rcWindow = pWindow->frameGeometry();
    QRect rc(QPoint(0, 0), frameGeometry().size().expandedTo(size()));
    rc.moveCenter(rcWindow.center());
    move(rc.topLeft());
}

void CPropFrame::SetEntityIndex(int nIndex)
{
    m_pSheet->SetEntityIndex(nIndex);
}

int CPropFrame::GetEntityIndex() const
{
    return m_pSheet->GetEntityIndex();
}

void CPropFrame::SetEntityList(CEntityList* pList)
{
    m_pSheet->SetEntityList(pList);
}

CEntity* CPropFrame::GetEntity()
{
    return m_pSheet->GetEntity();
}

void CPropFrame::Refresh()
{
    m_pSheet->Refresh();
}

void CPropFrame::CommitActivePage()
{
    m_pSheet->CommitActivePage();
}

void CPropFrame::Clear()
{
    m_pSheet->Clear();
}

void CPropFrame::closeEvent(QCloseEvent* pEvent)
{
    CommitActivePage();
    if (m_pView)
        m_pView->RemoveFrame(this);
    pEvent->accept();
}

void CPropFrame::changeEvent(QEvent* pEvent)
{
    // Another window became active (a click into the main window, another
    // frame): store what was being edited before that window acts.
    if (pEvent->type() == QEvent::ActivationChange && !isActiveWindow())
        CommitActivePage();
    QWidget::changeEvent(pEvent);
}

bool CPropFrame::event(QEvent* pEvent)
{
    // Status texts of the frame's boxes belong on the main window's status
    // bar; a tool window has none of its own.
    if (pEvent->type() == QEvent::StatusTip && parentWidget())
        return QApplication::sendEvent(parentWidget(), pEvent);
    return QWidget::event(pEvent);
}
