// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropSheet.h"

#include "document/TavikDoc.h"
#include "props/PropPage.h"
#include "props/SheetTable.h"

#include <QTabBar>

CPropSheet::CPropSheet(CTavikDoc& doc, ESheetKind nKind, QWidget* pParent)
    : QTabWidget(pParent), m_doc(doc), m_nKind(nKind), m_strCaption(GetFrameTitle(nKind))
{
    // One row of tabs that scrolls, never stacked rows.
    setUsesScrollButtons(true);
    tabBar()->setExpanding(false);
    setElideMode(Qt::ElideNone);
    setDocumentMode(false);

    if (const CSheetDef* pDef = FindSheetDef(nKind))
    {
        for (EPage ePage : pDef->m_aPages)
        {
            if (CPropPage* pPage = CreatePage(ePage, doc))
                AddPage(pPage);
        }
    }
    SetSheetKind(nKind);
    connect(this, &QTabWidget::currentChanged, this, &CPropSheet::OnCurrentChanged);
    if (!m_apPages.empty())
    {
        m_nActive = 0;
        setCurrentIndex(0);
        m_apPages.front()->OnSetActive();
    }
}

// The pages are children of the tab widget and go with it. Leaving the
// sheet never stores here: a host that wants the page stored commits first.
CPropSheet::~CPropSheet()
{
    disconnect(this, &QTabWidget::currentChanged, this, &CPropSheet::OnCurrentChanged);
}

void CPropSheet::AddPage(CPropPage* pPage)
{
    pPage->SetSheet(this);
    m_apPages.push_back(pPage);
    addTab(pPage, pPage->GetTitle());
}

CPropPage* CPropSheet::GetPage(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return nullptr;
    return m_apPages[static_cast<std::size_t>(nIndex)];
}

void CPropSheet::SetSheetKind(ESheetKind nKind)
{
    for (CPropPage* pPage : m_apPages)
        pPage->SetSheetKind(nKind);
}

void CPropSheet::SetEntityIndex(int nIndex)
{
    for (int i = GetPageCount() - 1; i >= 0; --i)
        m_apPages[static_cast<std::size_t>(i)]->SetEntityIndex(nIndex, i == m_nActive);
}

void CPropSheet::SetEntityList(const CEntityList* pList)
{
    for (CPropPage* pPage : m_apPages)
        pPage->SetEntityList(pList);
}

void CPropSheet::CommitActivePage()
{
    if (CPropPage* pPage = GetActivePage())
        pPage->CommitPage();
}

void CPropSheet::Refresh()
{
    if (CPropPage* pPage = GetActivePage())
        pPage->Load();
}

void CPropSheet::Clear()
{
    for (int i = GetPageCount() - 1; i >= 0; --i)
        m_apPages[static_cast<std::size_t>(i)]->Clear();
}

const CEntity* CPropSheet::GetEntity() const
{
    return m_apPages.empty() ? nullptr : m_apPages.front()->GetEntity();
}

const CEntityList* CPropSheet::GetEntityList() const
{
    return m_apPages.empty() ? nullptr : m_apPages.front()->GetEntityList();
}

int CPropSheet::GetEntityIndex() const
{
    return m_apPages.empty() ? -1 : m_apPages.front()->GetEntityIndex();
}

int CPropSheet::FindPage(const QString& strTitle) const
{
    for (int i = 0; i < GetPageCount(); ++i)
    {
        if (m_apPages[static_cast<std::size_t>(i)]->GetTitle() == strTitle)
            return i;
    }
    return -1;
}

bool CPropSheet::SetActivePage(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return false;
    setCurrentIndex(nIndex);
    return m_nActive == nIndex;
}

bool CPropSheet::SetActivePage(const QString& strTitle)
{
    return SetActivePage(FindPage(strTitle));
}

void CPropSheet::OnCurrentChanged(int nIndex)
{
    if (m_bSwitching || nIndex == m_nActive || nIndex < 0)
        return;
    CPropPage* pOld = GetActivePage();
    if (pOld && !pOld->OnKillActive())
    {
        // Stay on the page until its controls can be read.
        m_bSwitching = true;
        setCurrentIndex(m_nActive);
        m_bSwitching = false;
        pOld->ReportInvalidControl();
        return;
    }
    m_nActive = nIndex;
    if (CPropPage* pNew = GetActivePage())
        pNew->OnSetActive();
}

void CPropSheet::SetNotifyTarget(CDocView* pSender, const CEditOrigin* pOrigin)
{
    m_source = CEditSource{pSender, pOrigin};
}

bool CPropSheet::HasPendingEdit() const
{
    const CPropPage* pPage = GetActivePage();
    return pPage && pPage->HasPendingEdit();
}

int CPropSheet::FindPageForKey(std::string_view strKey) const
{
    for (int i = 0; i < GetPageCount(); ++i)
    {
        if (GetPage(i)->EditsKey(strKey))
            return i;
    }
    return GetPageCount() - 1;
}
