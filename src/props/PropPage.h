// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "document/EditSource.h"
#include "document/FieldStore.h"
#include "props/DataExchange.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>

class CEntity;
class CField;
class CEntityList;
class CPropSheet;
class CTavikDoc;

// One page of a property sheet: a set of controls bound to one entity of
// the document by entity list and index (never by a pointer kept across
// calls). Pages have no OK or Apply: every change of a control stores the
// page (OnFieldChanged), and so do leaving the tab, deactivating the host
// and switching the host to another entity.
//
// Pages with controls derive from CBoundPage, which declares them in a
// table of field bindings; the Fields grid derives from this class
// directly. ReadEntity and WriteEntity end by calling the base, whose store
// is the document's edit: one undo step, the views told.
//
// A page whose layout depends on the sheet kind adapts its controls in an
// OnSetActive override before calling the base, which loads. The page is
// added to its sheets in the sheet table.
class CPropPage : public QWidget
{
    Q_OBJECT

public:
    CPropPage(CTavikDoc& doc, const QString& strTitle, QWidget* pParent = nullptr);
    ~CPropPage() override;

    // The tab title.
    const QString& GetTitle() const { return m_strTitle; }
    CTavikDoc& GetDocument() const { return m_doc; }
    CPropSheet* GetSheet() const { return m_pSheet; }
    void SetSheet(CPropSheet* pSheet) { m_pSheet = pSheet; }
    ESheetKind GetSheetKind() const { return m_nSheetKind; }
    void SetSheetKind(ESheetKind nKind) { m_nSheetKind = nKind; }

    // Binding.
    // The entity at the index, or null without index or list.
    virtual const CEntity* GetEntity() const;
    virtual const CEntityList* GetEntityList() const { return m_pList; }
    virtual int GetEntityIndex() const { return m_nIndex; }
    // With bWriteFirst the previous binding is stored first; then the page
    // loads the new one.
    virtual void SetEntityIndex(int nIndex, bool bWriteFirst);
    virtual void SetEntityList(const CEntityList* pList) { m_pList = pList; }
    virtual void Clear() { m_nIndex = -1; }
    // Page-specific load and store; the base steps drop the changes not
    // yet stored, or store them as one edit of the document.
    virtual void ReadEntity();
    virtual void WriteEntity();
    // What the hosts call to load: changes not yet stored are rolled back
    // (the entity is as it was), then the page reads the entity.
    void Load();
    // Every control change: pull and store.
    virtual void OnFieldChanged();
    // Ends an edit still open in a control so that the coming store sees
    // it (a grid cell being typed into); run before the sheet commits the
    // page and before the page is left.
    virtual void FinishEditing() {}
    // Stores the page as its host lets go of it or of its entity.
    void CommitPage();
    // True while such an edit is open: its text is not in the entity yet.
    virtual bool HasPendingEdit() const { return false; }
    // Whether one of the page's own controls reads or writes the field.
    virtual bool EditsKey(std::string_view) const { return false; }
    // Gives the focus to the control that edits the field; false when the
    // page has none that can take it.
    virtual bool FocusKey(std::string_view) { return false; }

    // The sheet's activation steps. Activation loads. Leaving stores and is
    // refused (false) while a control fails validation; the sheet then
    // stays on the page and calls ReportInvalidControl, which shows the
    // validation message and gives that control the focus.
    virtual void OnSetActive();
    virtual bool OnKillActive();
    void ReportInvalidControl();
    // A control the user changed that holds what it cannot store, and the
    // message that names it, its page and what is wrong.
    std::optional<CDataExchange::CFailure> FindInvalidControl() const;
    QString DescribeFailure(const CDataExchange::CFailure& failure);
    // Shows that message and gives the control the focus; false when every
    // control holds what it can store.
    bool ReportIfInvalid();

    // A page's "window" exists from its first activation on: only then does
    // it load and store.
    bool IsCreated() const { return m_bCreated; }
    // Index, list and window: the page may load.
    bool IsBound() const;
    // Bound to an entity inside the list that is not deleted: it may store.
    bool CanStore() const;
    // Changes made since the page last loaded or stored.
    bool IsMarkedModified() const { return m_store && m_store->HasChanges(); }
    // The user changed one of the page's controls since it last loaded.
    bool IsTouched() const { return m_dx.IsTouched(); }

    // Field fetches: true when the field exists; otherwise the default.
    bool GetStringField(std::string_view strKey, std::string& strValue, std::string_view strDefault = {}) const;
    bool GetIntField(std::string_view strKey, int& nValue, int nDefault = 0) const;
    bool GetFloatField(std::string_view strKey, double& dValue, double dDefault = 0.0) const;
    // Bit operations on flag fields, bits 0 to 30.
    static int TestBit(int nValue, int nBit);
    static void SetBit(int& nValue, int nBit, bool bOn);
    // Field stores: set when enabled (and, for text, not empty), otherwise
    // removed; a field that already holds the value is left untouched; a
    // rewritten field loses its comment.
    void SetStringField(std::string_view strKey, std::string_view strValue, bool bEnabled);
    void SetIntField(std::string_view strKey, int nValue, bool bEnabled);
    void SetFloatField(std::string_view strKey, double dValue, bool bEnabled);

    // The value conversions of the fields, independent of the C locale:
    // integers as atoi reads them (blanks, sign, leading digits; 0 without
    // digits; clamped on overflow), floats as strtod reads a decimal number,
    // and the texts "%d" and "%g" write.
    static int ParseInt(std::string_view str);
    static double ParseFloat(std::string_view str);
    static std::string FormatInt(int nValue);
    static std::string FormatFloat(double dValue);

    // Controls into members without any message (true when all pulled), or
    // members into controls.
    bool UpdateData(bool bSaveAndValidate);
    CDataExchange& DataExchange() { return m_dx; }
    const CDataExchange& DataExchange() const { return m_dx; }

protected:
    // The bound entity's field, or null.
    const CField* FindField(std::string_view strKey) const;
    // Where a WriteEntity puts its changes; opened by the first of them.
    CFieldStore& Store();
    // Whom a store names to the document: the sheet's sender and origin,
    // and the box typed into when the focus is in one of this page's.
    CEditSource StoreSource() const;
    // After a control change: the views hear of the bound entity even when
    // the store found nothing to change (the store itself tells them when
    // it changed something).
    void NotifyUnlessStored();
    // The rule the three setters share: write the text unless the field
    // already reads as the value, or, when not writing, remove the field.
    template <typename TSame, typename TText>
    void StoreField(std::string_view strKey, bool bWrite, TSame fnSame, TText fnText);

private:
    CTavikDoc& m_doc;
    QString m_strTitle;
    CDataExchange m_dx;
    CPropSheet* m_pSheet = nullptr;
    const CEntityList* m_pList = nullptr;
    int m_nIndex = -1;
    ESheetKind m_nSheetKind = SHEET_NONE;
    bool m_bPullPastFailures = false;
    bool m_bCreated = false;
    std::optional<CFieldStore> m_store;
    bool m_bStored = false; // by the last WriteEntity
    std::optional<CDataExchange::CFailure> m_failure; // of the last OnKillActive

    CEditSource Source() const;
};
