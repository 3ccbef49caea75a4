// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropFrame.h"

#include "ui/Latin1.h"
#include "catalogue/Catalogue.h"
#include "model/Entity.h"
#include "props/PropSheet.h"
#include "props/SheetTable.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QVBoxLayout>

CPropFrame::CPropFrame(CTavikDoc& doc, ESheetKind nSheetKind, QWidget* pParent)
    : QWidget(pParent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_doc(doc), m_nSheetKind(FindSheetDef(nSheetKind) ? nSheetKind : SHEET_OTHER)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GetFrameTitle(m_nSheetKind));

    m_pSheet = CreatePropSheet(m_nSheetKind, m_doc, this);
    m_pSheet->SetNotifyTarget(nullptr, &m_origin);
    // The sheet fills the frame, which the user may size as he likes.
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pSheet);
    setFocusProxy(m_pSheet);
    // Room for a grid of a few dozen fields at first, in the font's terms;
    // the user sizes it from there and the tree remembers that.
    const QFontMetrics fm(font());
    resize(sizeHint().expandedTo(QSize(fm.averageCharWidth() * 72, fm.lineSpacing() * 26)));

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
    UpdateTitle();
}

void CPropFrame::UpdateTitle()
{
    // Several frames are told apart by the entity they show.
    QString strTitle = GetFrameTitle(m_nSheetKind);
    if (const CEntity* pEntity = m_pSheet->GetEntity())
    {
        const std::string& strName = pEntity->GetNetname().empty() ? pEntity->GetClassname() : pEntity->GetNetname();
        if (!strName.empty())
            strTitle += QStringLiteral(" \u2014 ") + ToQString(strName);
    }
    setWindowTitle(strTitle);
}

int CPropFrame::GetEntityIndex() const
{
    return m_pSheet->GetEntityIndex();
}

void CPropFrame::SetEntityList(const CEntityList* pList)
{
    m_pSheet->SetEntityList(pList);
    UpdateTitle();
}

const CEntity* CPropFrame::GetEntity()
{
    return m_pSheet->GetEntity();
}

void CPropFrame::Refresh()
{
    m_pSheet->Refresh();
    UpdateTitle();
}

void CPropFrame::CommitActivePage()
{
    m_pSheet->CommitActivePage();
}

bool CPropFrame::HasPendingEdit() const
{
    return m_pSheet && m_pSheet->HasPendingEdit();
}

void CPropFrame::Clear()
{
    m_pSheet->Clear();
}

void CPropFrame::keyPressEvent(QKeyEvent* pEvent)
{
    // Escape that no box used closes the frame, storing it on the way.
    if (pEvent->key() == Qt::Key_Escape && (pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
    {
        pEvent->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

void CPropFrame::closeEvent(QCloseEvent* pEvent)
{
    CommitActivePage();
    emit closing(this);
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
    // The main window's shortcuts reach this tool window too. Those that
    // act on the entities selected in the tree (Delete, New Entity,
    // Properties, commenting, the entity clipboard) must not fire from keys
    // typed here, where they mean the focused box's own editing; the
    // document's commands (Undo, Redo, Save, ...) still do.
    if (pEvent->type() == QEvent::ShortcutOverride && IsTreeCommandKey(*static_cast<QKeyEvent*>(pEvent)))
    {
        pEvent->accept();
        return true;
    }
    return QWidget::event(pEvent);
}

bool CPropFrame::IsTreeCommandKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int nKey = event.key();
    switch (modifiers)
    {
    case Qt::NoModifier:
        return nKey == Qt::Key_Delete || nKey == Qt::Key_Insert || nKey == Qt::Key_Return || nKey == Qt::Key_Enter ||
               nKey == Qt::Key_Escape;
    case Qt::ShiftModifier:
        return nKey == Qt::Key_Delete || nKey == Qt::Key_Insert;
    case Qt::ControlModifier:
        return nKey == Qt::Key_X || nKey == Qt::Key_C || nKey == Qt::Key_V || nKey == Qt::Key_Insert;
    case Qt::AltModifier:
        return nKey == Qt::Key_Slash;
    default:
        return false;
    }
}
