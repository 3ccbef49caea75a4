// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A tabbed property sheet: the pages of one sheet kind, in one scrolling
// row of tabs, bound together to one entity. The sheet owns its pages.
// Choosing a tab stores the page being left (refused while one of its
// controls fails validation) and loads the new one. A page is built when
// its tab is first shown or someone asks for it: most selections only
// ever show the first tab, and a sheet of several hundred controls would
// otherwise be built for each.

#include "catalogue/Catalogue.h"
#include "document/EditSource.h"
#include "props/SheetTable.h"

#include <QString>
#include <QTabWidget>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

class CDocView;
class CEntity;
class CEntityList;
class CPropPage;
class CTavikDoc;

class CPropSheet : public QTabWidget
{
    Q_OBJECT

public:
    // Builds the pages of the kind's row of the sheet table; the first
    // becomes the active page.
    CPropSheet(CTavikDoc& doc, ESheetKind nKind, QWidget* pParent = nullptr);
    ~CPropSheet() override;

    CTavikDoc& GetDocument() const { return m_doc; }
    ESheetKind GetSheetKind() const { return m_nKind; }
    // The frame title of the kind.
    const QString& GetCaption() const { return m_strCaption; }

    virtual void SetSheetKind(ESheetKind nKind);
    // Every built page from the last to the first; only the active page
    // stores its previous binding first.
    virtual void SetEntityIndex(int nIndex);
    // Makes the sheet as a new one would be for another entity: every page
    // unbound unstored (commit first to keep an edit), the first tab
    // active. Pages already built stay built and load on their next showing.
    void Rewind();
    virtual void SetEntityList(const CEntityList* pList);
    // WriteEntity of the active page (an edit still open in it ends first).
    virtual void CommitActivePage();
    // An edit open in the active page that is not stored yet.
    bool HasPendingEdit() const;
    // ReadEntity of the active page.
    virtual void Refresh();
    virtual void Clear();
    // The binding the pages share.
    virtual const CEntity* GetEntity() const;
    virtual const CEntityList* GetEntityList() const;
    virtual int GetEntityIndex() const;

    int GetPageCount() const { return static_cast<int>(m_aSlots.size()); }
    // The page of the tab, built now if it was not yet.
    CPropPage* GetPage(int nIndex) const;
    // Whether the page of the tab has been built.
    bool IsPageBuilt(int nIndex) const;
    // The tab title, without building the page.
    QString GetPageTitle(int nIndex) const;
    CPropPage* GetActivePage() const { return GetPage(m_nActive); }
    int GetActiveIndex() const { return m_nActive; }
    // Switches tabs as the user would: false when the active page refused
    // to be left (or there is no such page).
    bool SetActivePage(int nIndex);
    bool SetActivePage(const QString& strTitle);
    int FindPage(const QString& strTitle) const;
    // The first page, in tab order, that edits the field; the last page
    // ("Fields", which shows every field) when none does.
    int FindPageForKey(std::string_view strKey) const;
    // Shows that page and gives the focus to the field's control there (to
    // the page itself when none can take it); false when the page being
    // left refused.
    bool FocusKey(std::string_view strKey);

    // Other entities of the bound entity's class edited along with it by
    // the pages that can (the selected entities, in the entity pane).
    // Binding another entity first stores the page for them all, then
    // forgets them.
    void SetCompanions(std::vector<std::size_t> aIndices) { m_aCompanions = std::move(aIndices); }
    const std::vector<std::size_t>& GetCompanions() const { return m_aCompanions; }

    // With it on, the sheet asks the room of its current page instead of
    // that of its largest: a host that scrolls then scrolls only a page
    // that itself does not fit.
    void SetSizedByCurrentPage(bool bOn);

signals:
    // The room the sheet asks for changed with its page.
    void roomChanged();

public:
    // Who the document names when a page of this sheet stores a change:
    // the entity pane as sender, a property frame as origin.
    void SetNotifyTarget(CDocView* pSender, const CEditOrigin* pOrigin);
    const CEditSource& GetEditSource() const { return m_source; }

private:
    // One tab: the page once built, inside a holder that stands in the
    // tab's place from the start.
    struct CSlot
    {
        EPage m_ePage;
        QWidget* m_pHolder;
        CPropPage* m_pPage;
    };

    void InsertSlot(int nAt, EPage ePage, CPropPage* pPage);
    // Puts a page built elsewhere into its tab, bound as the sheet is.
    void Adopt(int nIndex, CPropPage* pPage);
    CPropPage* Build(int nIndex);
    // Makes the tab current and its page active, storing nothing.
    void Activate(int nIndex);
    // The page of the tab made current: activated, or built (and so active).
    void ActivateBuilt(int nIndex);
    // The pages built so far.
    std::vector<CPropPage*> BuiltPages() const;
    // Gives the sheet a Properties tab when the definitions in force
    // describe the class of the entity it is bound to: first on sheets of
    // their own, after the TeamFortress tabs (before Fields) on theirs.
    void UpdatePropertiesPage(int nIndex);
    void OnCurrentChanged(int nIndex);
    void FollowCurrentPageSize();

    CTavikDoc& m_doc;
    ESheetKind m_nKind;
    QString m_strCaption;
    std::vector<CSlot> m_aSlots;
    CPropPage* m_pProperties = nullptr;
    const CEntityList* m_pList = nullptr;
    int m_nIndex = -1;
    int m_nActive = -1;
    bool m_bSwitching = false;
    bool m_bSizedByCurrentPage = false;
    CEditSource m_source;
    std::vector<std::size_t> m_aCompanions;
};
