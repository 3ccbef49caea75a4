// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/FieldBinding.h"
#include "props/PropPage.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// A page described by a table of bindings (CFieldBinding), declared in the
// order the page stores its fields:
//
//     CFieldBinding& flags = Flags("goal_activation");
//     Bit(m_pGlowing, flags, 9);
//     Number(m_pGoalNo, "goal_no", 0, 32000);
//     Text(m_pName, "netname", 256);
//
// Loading fetches every row (hidden flag integers first), shows the values
// and applies the page's enable rules. Storing sets the bits of the flag
// integers, then stores every row in table order.
//
// Looking changes nothing: a page the user has not changed since it loaded
// stores nothing at all, whoever asks it to (leaving the tab, another
// entity, a closing frame). Once the user changed a control the whole page
// stores by its rules, except rows that keep a value they cannot show.
class CBoundPage : public CPropPage
{
    Q_OBJECT

public:
    CBoundPage(CTavikDoc& doc, const QString& strTitle, QWidget* pParent = nullptr);
    ~CBoundPage() override;

    void ReadEntity() override;
    void WriteEntity() override;
    void OnFieldChanged() override;
    void OnSetActive() override;

    std::size_t GetBindingCount() const { return m_apBindings.size(); }
    // The fields the page's rows read and write, and those of rows that
    // keep a value they cannot show.
    std::vector<std::string> GetKeys() const;
    std::vector<std::string> GetKeptKeys() const;
    bool EditsKey(std::string_view strKey) const override;
    bool FocusKey(std::string_view strKey) override;

protected:
    // Rows of the table. Ranges: nMin > nMax means none.
    CFieldBinding& Text(QLineEdit* pEdit, const char* pszKey, int nMaxLength = -1);
    CFieldBinding& Number(CNumberEdit* pEdit, const char* pszKey, int nMin = 1, int nMax = 0);
    CFieldBinding& Guarded(QCheckBox* pCheck, CNumberEdit* pEdit, const char* pszKey, int nMin = 1, int nMax = 0);
    CFieldBinding& IntText(QLineEdit* pEdit, const char* pszKey);
    CFieldBinding& Flags(const char* pszKey, int nDefault = 0);
    CFieldBinding& Bit(QCheckBox* pCheck, CFieldBinding& flags, int nBit);
    CFieldBinding& RadioBits(std::initializer_list<QAbstractButton*> aButtons, CFieldBinding& flags,
                             std::vector<int> aBits);
    CFieldBinding& BitsSlider(QAbstractSlider* pSlider, CFieldBinding& flags, int nLowBit);
    CFieldBinding& List(QComboBox* pCombo, const char* pszKey, int nOffset, int nDefault,
                        CFieldBinding::EListStore eStore);
    CFieldBinding& GuardedList(QCheckBox* pCheck, QComboBox* pCombo, const char* pszKey, int nOffset, int nDefault);
    CFieldBinding& Skill(QComboBox* pCombo, const char* pszKey, const char* pszDefault, double dOmit);
    CFieldBinding& State(std::initializer_list<QAbstractButton*> aButtons, const char* pszKey);
    CFieldBinding& CheckValue(QCheckBox* pCheck, const char* pszKey, bool bCheckedWhenAbsent);
    CFieldBinding& Pair(QCheckBox* pCheck, CNumberEdit* pEdit, CNumberEdit* pEdit2, const char* pszKey,
                        const char* pszKey2, int nMin = 1, int nMax = 0);
    // Page code; its controls are declared on the page's DataExchange and
    // named by their item numbers.
    CFieldBinding& Custom(std::initializer_list<std::size_t> aItems, std::function<void(CPropPage&)> fnLoad,
                          std::function<void(CPropPage&)> fnStore);

    // Moves a row (a flag integer declared early for its bit rows) to the
    // end of the table so far: it stores after the rows declared before.
    void StoreHere(CFieldBinding& binding);

    // Run after every exchange between controls and values.
    virtual void ApplyEnableRules() {}
    // Run on activation, before loading: shows, hides or disables controls
    // by sheet kind.
    virtual void AdaptToSheetKind() {}

private:
    CFieldBinding& Add(CFieldBinding::EKind eKind, const char* pszKey);

    std::vector<std::unique_ptr<CFieldBinding>> m_apBindings;
};
