// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropSheet.h"

#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "props/PropPage.h"
#include "props/PropertiesPage.h"
#include "props/SheetTable.h"

#include <QTabBar>

#include <algorithm>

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

void CPropSheet::UpdatePropertiesPage(int nIndex)
{
    const CEntityList& list = m_doc.GetEntityList();
    const bool bWanted = nIndex >= 0 && static_cast<std::size_t>(nIndex) < list.GetCount() &&
                         CPropertiesPage::ServesClass(list.GetAt(static_cast<std::size_t>(nIndex)).GetClassname());
    const bool bFirstBinding = GetEntityIndex() < 0;
    if (bWanted == (m_pProperties != nullptr))
        return;
    m_bSwitching = true;
    if (bWanted)
    {
        const bool bTeamFortress = m_nKind >= SHEET_GOAL && m_nKind <= SHEET_TEAMSPAWN;
        const int nAt = bTeamFortress ? std::max(GetPageCount() - 1, 0) : 0;
        m_pProperties = new CPropertiesPage(m_doc);
        m_pProperties->SetSheet(this);
        m_pProperties->SetSheetKind(m_nKind);
        m_pProperties->SetEntityList(GetEntityList());
        m_apPages.insert(m_apPages.begin() + nAt, m_pProperties);
        insertTab(nAt, m_pProperties, m_pProperties->GetTitle());
        if (m_nActive >= nAt)
            ++m_nActive;
        // A sheet showing its first entity opens on its first tab.
        if (bFirstBinding && nAt == 0)
        {
            m_nActive = 0;
            m_pProperties->OnSetActive();
        }
        setCurrentIndex(m_nActive);
    }
    else if (GetActivePage() != m_pProperties)
    {
        const int nAt =
            static_cast<int>(std::find(m_apPages.begin(), m_apPages.end(), m_pProperties) - m_apPages.begin());
        m_apPages.erase(m_apPages.begin() + nAt);
        removeTab(nAt);
        if (m_nActive > nAt)
            --m_nActive;
        delete m_pProperties;
        m_pProperties = nullptr;
        setCurrentIndex(m_nActive);
    }
    m_bSwitching = false;
}

void CPropSheet::SetEntityIndex(int nIndex)
{
    UpdatePropertiesPage(nIndex);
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

bool CPropSheet::FocusKey(std::string_view strKey)
{
    const int nPage = FindPageForKey(strKey);
    if (!SetActivePage(nPage))
        return false;
    CPropPage* pPage = GetPage(nPage);
    if (!pPage->FocusKey(strKey))
        pPage->setFocus(Qt::OtherFocusReason);
    return true;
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
