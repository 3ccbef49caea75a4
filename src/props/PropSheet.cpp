// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropSheet.h"

#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "props/PropPage.h"
#include "props/PropertiesPage.h"
#include "props/SheetTable.h"

#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

// Keeps a row of tabs whose pages are built on first need, and binds the built pages to one entity
// index. The constructor puts in empty holders only; SetEntityIndex passes the index to the built
// pages, then builds the active one. A tab change goes through OnCurrentChanged, where the page
// being left may refuse before the new one is activated or built. m_nActive is the sheet's own
// record of the active tab, m_aSlots must stay in tab order, and m_bSwitching mutes the handler
// while the sheet moves tabs itself.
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
            InsertSlot(GetPageCount(), ePage, nullptr);
    }
    connect(this, &QTabWidget::currentChanged, this, &CPropSheet::OnCurrentChanged);
    // The first tab is current; its page is built once the sheet is bound
    // or asked for it: a tab put before it by then is never built for nothing.
    if (!m_aSlots.empty())
        m_nActive = 0;
}

// The pages are children of the tab widget and go with it. Leaving the
// sheet never stores here: a host that wants the page stored commits first.
CPropSheet::~CPropSheet()
{
    // Taking down the tabs can still emit currentChanged, and by then the slots the handler reads
    // are gone.
    disconnect(this, &QTabWidget::currentChanged, this, &CPropSheet::OnCurrentChanged);
}

void CPropSheet::InsertSlot(int nAt, EPage ePage, CPropPage* pPage)
{
    // Made without a parent: insertTab takes the holder over.
    auto* pHolder = new QWidget;
    auto* pLayout = new QVBoxLayout(pHolder);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_aSlots.insert(m_aSlots.begin() + nAt, CSlot{ePage, pHolder, nullptr});
    // Saved and put back rather than cleared: UpdatePropertiesPage calls this already muted and
    // must stay so afterwards.
    const bool bSwitching = m_bSwitching;
    m_bSwitching = true;
    // Inserting the first tab, or one at or before the current tab, moves the current index, hence
    // the muting.
    insertTab(nAt, pHolder, ::GetPageTitle(ePage));
    m_bSwitching = bSwitching;
    if (pPage)
        Adopt(nAt, pPage);
}

void CPropSheet::Adopt(int nIndex, CPropPage* pPage)
{
    CSlot& slot = m_aSlots[static_cast<std::size_t>(nIndex)];
    slot.m_pPage = pPage;
    pPage->SetSheet(this);
    pPage->SetSheetKind(m_nKind);
    pPage->SetEntityList(m_pList);
    // Not created yet, the page only takes the index: it loads when shown.
    pPage->SetEntityIndex(m_nIndex, false);
    slot.m_pHolder->layout()->addWidget(pPage);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    pPage->show();
}

// Null for an index out of range, so also for m_nActive at -1, and when CreatePage makes nothing;
// that failure is not remembered, and the next call tries again.
CPropPage* CPropSheet::Build(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return nullptr;
    CSlot& slot = m_aSlots[static_cast<std::size_t>(nIndex)];
    if (!slot.m_pPage)
    {
        if (CPropPage* pPage = CreatePage(slot.m_ePage, m_doc))
        {
            Adopt(nIndex, pPage);
            // The page of the current tab is active from its making, and
            // the room the sheet asks for is now its.
            if (nIndex == m_nActive)
            {
                pPage->OnSetActive();
                FollowCurrentPageSize();
            }
        }
    }
    return slot.m_pPage;
}

void CPropSheet::Activate(int nIndex)
{
    // Set before the tab moves, because ActivateBuilt relies on it. The page being left is not
    // asked through OnKillActive.
    m_nActive = nIndex;
    const bool bSwitching = m_bSwitching;
    m_bSwitching = true;
    setCurrentIndex(nIndex);
    m_bSwitching = bSwitching;
    ActivateBuilt(nIndex);
}

// Needs m_nActive to be nIndex already: Build activates only the page of the active tab, and would
// otherwise leave the new page inactive.
void CPropSheet::ActivateBuilt(int nIndex)
{
    if (CPropPage* pPage = m_aSlots[static_cast<std::size_t>(nIndex)].m_pPage)
    {
        pPage->OnSetActive();
        FollowCurrentPageSize();
    }
    else
        Build(nIndex);
}

std::vector<CPropPage*> CPropSheet::BuiltPages() const
{
    std::vector<CPropPage*> apPages;
    for (const CSlot& slot : m_aSlots)
    {
        if (slot.m_pPage)
            apPages.push_back(slot.m_pPage);
    }
    return apPages;
}

// The const callers GetActivePage, HasPendingEdit and FindPageForKey come through here too, so
// each of them may create a page.
CPropPage* CPropSheet::GetPage(int nIndex) const
{
    // Asked for, a page is built as its tab would build it.
    return const_cast<CPropSheet*>(this)->Build(nIndex);
}

bool CPropSheet::IsPageBuilt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPageCount() && m_aSlots[static_cast<std::size_t>(nIndex)].m_pPage;
}

QString CPropSheet::GetPageTitle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return {};
    return ::GetPageTitle(m_aSlots[static_cast<std::size_t>(nIndex)].m_ePage);
}

void CPropSheet::SetSheetKind(ESheetKind nKind)
{
    for (CPropPage* pPage : BuiltPages())
        pPage->SetSheetKind(nKind);
}

// Must run before SetEntityIndex changes m_nIndex, since the old value tells whether this is the
// first binding.
void CPropSheet::UpdatePropertiesPage(int nIndex)
{
    const CEntityList& list = m_doc.GetEntityList();
    const bool bWanted = nIndex >= 0 && static_cast<std::size_t>(nIndex) < list.GetCount() &&
                         CPropertiesPage::ServesClass(list.GetAt(static_cast<std::size_t>(nIndex)).GetClassname());
    // Unbound, the sheet has nothing to store: even an active page may go.
    const bool bFirstBinding = m_nIndex < 0;
    // Going from one described class to another keeps the same tab; the page itself rebuilds its
    // rows when it loads.
    if (bWanted == (m_pProperties != nullptr))
        return;
    m_bSwitching = true;
    if (bWanted)
    {
        // Relies on the TeamFortress kinds standing together in the enumeration.
        const bool bTeamFortress = m_nKind >= SHEET_GOAL && m_nKind <= SHEET_TEAMSPAWN;
        // With five tabs the new one goes to index 4, before the last; with none, to 0.
        const int nAt = bTeamFortress ? std::max(GetPageCount() - 1, 0) : 0;
        m_pProperties = new CPropertiesPage(m_doc);
        InsertSlot(nAt, EPage::Properties, m_pProperties);
        // The active page moves right with its tab: active 0 and an insertion at 0 give 1.
        if (m_nActive >= nAt)
            ++m_nActive;
        // A sheet showing its first entity opens on its first tab.
        if (bFirstBinding && nAt == 0)
            Activate(0);
        else
            setCurrentIndex(m_nActive);
    }
    else if (bFirstBinding || GetActivePage() != m_pProperties)
    {
        // Not reached while a bound sheet has this page active: the tab then stays, as the page
        // may still hold an edit to store.
        const auto it = std::find_if(m_aSlots.begin(), m_aSlots.end(),
                                     [this](const CSlot& slot) { return slot.m_pPage == m_pProperties; });
        const int nAt = static_cast<int>(it - m_aSlots.begin());
        const bool bWasActive = m_nActive == nAt;
        QWidget* pHolder = it->m_pHolder;
        m_aSlots.erase(it);
        removeTab(nAt);
        // removeTab only takes the holder out of the tab row; deleting it deletes the page inside
        // as well.
        delete pHolder;
        m_pProperties = nullptr;
        if (m_nActive > nAt)
            --m_nActive;
        // m_nActive now names the tab that followed, or one past the end: after removing index 2
        // of three tabs, min(2, 1) gives 1.
        if (bWasActive)
            Activate(std::min(m_nActive, GetPageCount() - 1));
        else
            setCurrentIndex(m_nActive);
    }
    m_bSwitching = false;
}

void CPropSheet::SetEntityIndex(int nIndex)
{
    if (!m_aCompanions.empty() && nIndex != GetEntityIndex())
    {
        // Runs while the old index and companions still stand; cleared first, the edit would reach
        // the bound entity alone.
        CommitActivePage();
        m_aCompanions.clear();
    }
    UpdatePropertiesPage(nIndex);
    m_nIndex = nIndex;
    for (int i = GetPageCount() - 1; i >= 0; --i)
    {
        if (CPropPage* pPage = m_aSlots[static_cast<std::size_t>(i)].m_pPage)
            pPage->SetEntityIndex(nIndex, i == m_nActive);
    }
    // Comes after m_nIndex is set, so that a page built here is bound to the new entity.
    Build(m_nActive);
}

void CPropSheet::SetEntityList(const CEntityList* pList)
{
    m_pList = pList;
    for (CPropPage* pPage : BuiltPages())
        pPage->SetEntityList(pList);
}

void CPropSheet::Rewind()
{
    // The index of -1 makes the next SetEntityIndex a first binding, which may drop even an active
    // Properties tab.
    Clear();
    SetEntityList(nullptr);
    if (!m_aSlots.empty())
        Activate(0);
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
    m_nIndex = -1;
    const std::vector<CPropPage*> apPages = BuiltPages();
    for (auto it = apPages.rbegin(); it != apPages.rend(); ++it)
        (*it)->Clear();
}

// Null also when the index lies past the end of the list.
const CEntity* CPropSheet::GetEntity() const
{
    if (m_nIndex < 0 || !m_pList || static_cast<std::size_t>(m_nIndex) >= m_pList->GetCount())
        return nullptr;
    return &m_pList->GetAt(static_cast<std::size_t>(m_nIndex));
}

const CEntityList* CPropSheet::GetEntityList() const
{
    return m_pList;
}

int CPropSheet::GetEntityIndex() const
{
    return m_nIndex;
}

int CPropSheet::FindPage(const QString& strTitle) const
{
    for (int i = 0; i < GetPageCount(); ++i)
    {
        if (GetPageTitle(i) == strTitle)
            return i;
    }
    return -1;
}

bool CPropSheet::SetActivePage(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return false;
    // OnCurrentChanged runs inside this call, so m_nActive then tells whether the old page let go.
    // For the tab already current nothing is emitted and the result is true.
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
        // The tab widget has already moved when the signal arrives, so refusing means moving it
        // back.
        setCurrentIndex(m_nActive);
        m_bSwitching = false;
        pOld->ReportInvalidControl();
        return;
    }
    m_nActive = nIndex;
    ActivateBuilt(nIndex);
}

void CPropSheet::SetSizedByCurrentPage(bool bOn)
{
    m_bSizedByCurrentPage = bOn;
    if (!bOn)
    {
        // FollowCurrentPageSize does nothing once this is off, so the Ignored policies it gave the
        // other holders are undone here.
        for (const CSlot& slot : m_aSlots)
            slot.m_pHolder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    FollowCurrentPageSize();
}

void CPropSheet::FollowCurrentPageSize()
{
    if (!m_bSizedByCurrentPage)
        return;
    // A page that ignores its size hints counts for nothing in the stack's.
    for (std::size_t i = 0; i < m_aSlots.size(); ++i)
    {
        const QSizePolicy::Policy nPolicy =
            static_cast<int>(i) == m_nActive ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_aSlots[i].m_pHolder->setSizePolicy(nPolicy, nPolicy);
    }
    updateGeometry();
    emit roomChanged();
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

// Builds each page it asks, up to the first that edits the key. Without tabs the result is -1,
// which SetActivePage refuses.
int CPropSheet::FindPageForKey(std::string_view strKey) const
{
    for (int i = 0; i < GetPageCount(); ++i)
    {
        if (GetPage(i)->EditsKey(strKey))
            return i;
    }
    return GetPageCount() - 1;
}
