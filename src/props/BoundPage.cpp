// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/BoundPage.h"

#include "props/NumberEdit.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

// Ties a page's controls to entity keys through a table of bindings. The row methods append a
// binding each and, where the row has controls, register them with the page's DataExchange, which
// works on the values held in the binding. Loading runs from the entity through the bindings to
// the controls, and storing runs back the same way, with flag bits gathered before the first row
// is stored. Table order is store order, so the order of declaration matters, and a flag integer
// has to be declared before the rows that take a reference to it.
CBoundPage::CBoundPage(CTavikDoc& doc, const QString& strTitle, QWidget* pParent) : CPropPage(doc, strTitle, pParent) {}

CBoundPage::~CBoundPage() = default;

// The bindings sit behind unique_ptr because callers keep the returned reference and DataExchange
// is given members of the binding: neither may move when the vector grows or StoreHere reorders
// it. A null key, as Custom passes, becomes an empty one.
CFieldBinding& CBoundPage::Add(CFieldBinding::EKind eKind, const char* pszKey)
{
    m_apBindings.push_back(std::make_unique<CFieldBinding>(eKind, pszKey ? pszKey : ""));
    return *m_apBindings.back();
}

namespace
{
// The row defaults of 1 and 0 fail the test and declare a box without limits, while 0 and 32000
// pass it. Equal limits such as 5 and 5 still count as a range.
std::size_t DeclareNumber(CDataExchange& dx, CNumberEdit* pEdit, int& nMember, int nMin, int nMax)
{
    return nMin <= nMax ? dx.NumberBox(pEdit, nMember, nMin, nMax) : dx.NumberBox(pEdit, nMember);
}
} // namespace

CFieldBinding& CBoundPage::Text(QLineEdit* pEdit, const char* pszKey, int nMaxLength)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::Text, pszKey);
    b.m_pControl = pEdit;
    // AddItem records the exchange's item number for the control, which is how the binding can
    // later be matched with it in DataExchange.
    b.AddItem(DataExchange().TextBox(pEdit, b.m_strValue, nMaxLength));
    return b;
}

CFieldBinding& CBoundPage::Number(CNumberEdit* pEdit, const char* pszKey, int nMin, int nMax)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::Number, pszKey);
    b.m_pControl = pEdit;
    b.AddItem(DeclareNumber(DataExchange(), pEdit, b.m_nValue, nMin, nMax));
    return b;
}

CFieldBinding& CBoundPage::Guarded(QCheckBox* pCheck, CNumberEdit* pEdit, const char* pszKey, int nMin, int nMax)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::Guarded, pszKey);
    b.m_pCheck = pCheck;
    b.m_pControl = pEdit;
    b.AddItem(DataExchange().CheckBox(pCheck, b.m_nCheck));
    b.AddItem(DeclareNumber(DataExchange(), pEdit, b.m_nValue, nMin, nMax));
    return b;
}

// Unlike Number, this row exchanges the raw text through m_strValue, so no numeric range is
// applied at the control.
CFieldBinding& CBoundPage::IntText(QLineEdit* pEdit, const char* pszKey)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::IntText, pszKey);
    b.m_pControl = pEdit;
    b.AddItem(DataExchange().TextBox(pEdit, b.m_strValue));
    return b;
}

// Declares no control and so adds no item; the value is edited through the Bit, RadioBits and
// BitsSlider rows that are given this binding.
CFieldBinding& CBoundPage::Flags(const char* pszKey, int nDefault)
{
    return Add(CFieldBinding::EKind::Flags, pszKey).Default(nDefault);
}

CFieldBinding& CBoundPage::Bit(QCheckBox* pCheck, CFieldBinding& flags, int nBit)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::Bit, flags.GetKey().c_str());
    b.m_pCheck = pCheck;
    // A plain pointer to the integer's row: that row must belong to this page's table, or
    // ReadEntity would not load it before this one.
    b.m_pFlags = &flags;
    b.m_nBit = nBit;
    b.AddItem(DataExchange().CheckBox(pCheck, b.m_nCheck));
    return b;
}

CFieldBinding& CBoundPage::RadioBits(std::initializer_list<QAbstractButton*> aButtons, CFieldBinding& flags,
                                     std::vector<int> aBits)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::RadioBits, flags.GetKey().c_str());
    b.m_aButtons = aButtons;
    b.m_pFlags = &flags;
    b.SetBits(std::move(aBits));
    b.AddItem(DataExchange().RadioGroup(aButtons, b.m_nValue));
    return b;
}

CFieldBinding& CBoundPage::BitsSlider(QAbstractSlider* pSlider, CFieldBinding& flags, int nLowBit)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::BitsSlider, flags.GetKey().c_str());
    b.m_pControl = pSlider;
    b.m_pFlags = &flags;
    b.m_nBit = nLowBit;
    b.AddItem(DataExchange().Slider(pSlider, b.m_nValue));
    return b;
}

CFieldBinding& CBoundPage::List(QComboBox* pCombo, const char* pszKey, int nOffset, int nDefault,
                                CFieldBinding::EListStore eStore)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::List, pszKey);
    b.m_pControl = pCombo;
    b.m_nOffset = nOffset;
    b.m_nDefault = nDefault;
    b.m_eListStore = eStore;
    b.AddItem(DataExchange().ComboIndex(pCombo, b.m_nValue));
    return b;
}

CFieldBinding& CBoundPage::GuardedList(QCheckBox* pCheck, QComboBox* pCombo, const char* pszKey, int nOffset,
                                       int nDefault)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::GuardedList, pszKey);
    b.m_pCheck = pCheck;
    b.m_pControl = pCombo;
    b.m_nOffset = nOffset;
    b.m_nDefault = nDefault;
    b.AddItem(DataExchange().CheckBox(pCheck, b.m_nCheck));
    b.AddItem(DataExchange().ComboIndex(pCombo, b.m_nValue));
    return b;
}

// Exchanges the combo's text and not its index, so the value lands in m_strValue, unlike in List.
CFieldBinding& CBoundPage::Skill(QComboBox* pCombo, const char* pszKey, const char* pszDefault, double dOmit)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::Skill, pszKey);
    b.m_pControl = pCombo;
    b.m_strDefault = pszDefault;
    b.m_dOmit = dOmit;
    b.AddItem(DataExchange().ComboText(pCombo, b.m_strValue, 30));
    return b;
}

CFieldBinding& CBoundPage::State(std::initializer_list<QAbstractButton*> aButtons, const char* pszKey)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::State, pszKey);
    b.m_aButtons = aButtons;
    b.m_nOffset = 1;
    b.AddItem(DataExchange().RadioGroup(aButtons, b.m_nValue));
    return b;
}

CFieldBinding& CBoundPage::CheckValue(QCheckBox* pCheck, const char* pszKey, bool bCheckedWhenAbsent)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::CheckValue, pszKey);
    b.m_pCheck = pCheck;
    b.AddItem(DataExchange().CheckBox(pCheck, b.m_nCheck));
    if (bCheckedWhenAbsent)
        b.Inverted();
    return b;
}

// One row covers two keys with a single check box, and the same limits apply to both number boxes.
CFieldBinding& CBoundPage::Pair(QCheckBox* pCheck, CNumberEdit* pEdit, CNumberEdit* pEdit2, const char* pszKey,
                                const char* pszKey2, int nMin, int nMax)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::Pair, pszKey);
    b.m_strKey2 = pszKey2;
    b.m_pCheck = pCheck;
    b.m_pControl = pEdit;
    b.m_pControl2 = pEdit2;
    b.AddItem(DataExchange().CheckBox(pCheck, b.m_nCheck));
    b.AddItem(DeclareNumber(DataExchange(), pEdit, b.m_nValue, nMin, nMax));
    b.AddItem(DeclareNumber(DataExchange(), pEdit2, b.m_nValue2, nMin, nMax));
    return b;
}

CFieldBinding& CBoundPage::Custom(std::initializer_list<std::size_t> aItems, std::function<void(CPropPage&)> fnLoad,
                                  std::function<void(CPropPage&)> fnStore)
{
    CFieldBinding& b = Add(CFieldBinding::EKind::Custom, nullptr);
    for (std::size_t n : aItems)
        b.AddItem(n);
    b.m_fnLoad = std::move(fnLoad);
    b.m_fnStore = std::move(fnStore);
    return b;
}

// Duplicates are kept: rows that share a key, such as a flag integer and its bits, can each
// contribute it.
std::vector<std::string> CBoundPage::GetKeys() const
{
    std::vector<std::string> aKeys;
    for (const auto& pBinding : m_apBindings)
    {
        for (std::string& strKey : pBinding->GetKeys())
            aKeys.push_back(std::move(strKey));
    }
    return aKeys;
}

bool CBoundPage::EditsKey(std::string_view strKey) const
{
    const std::vector<std::string> aKeys = GetKeys();
    return std::find(aKeys.begin(), aKeys.end(), strKey) != aKeys.end();
}

bool CBoundPage::FocusKey(std::string_view strKey)
{
    for (const auto& pBinding : m_apBindings)
    {
        const std::vector<std::string> aKeys = pBinding->GetKeys();
        if (std::find(aKeys.begin(), aKeys.end(), strKey) == aKeys.end())
            continue;
        // A matching row without a control to focus does not end the search, since a later row may
        // share its key: a flag integer has no control, but its bit rows do.
        if (QWidget* pControl = pBinding->FocusTarget(DataExchange()))
        {
            pControl->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

std::vector<std::string> CBoundPage::GetKeptKeys() const
{
    std::vector<std::string> aKeys;
    for (const auto& pBinding : m_apBindings)
    {
        if (!pBinding->IsKept())
            continue;
        for (std::string& strKey : pBinding->GetKeys())
            aKeys.push_back(std::move(strKey));
    }
    return aKeys;
}

void CBoundPage::StoreHere(CFieldBinding& binding)
{
    const auto it = std::find_if(m_apBindings.begin(), m_apBindings.end(),
                                 [&](const std::unique_ptr<CFieldBinding>& p) { return p.get() == &binding; });
    // Rotating by one keeps the other rows in order: A, F, B, C becomes A, B, C, F when F is
    // moved. Rows declared later still go behind it, and a binding from another page changes
    // nothing.
    if (it != m_apBindings.end())
        std::rotate(it, it + 1, m_apBindings.end());
}

void CBoundPage::OnSetActive()
{
    AdaptToSheetKind();
    CPropPage::OnSetActive();
}

void CBoundPage::ReadEntity()
{
    if (IsBound())
    {
        // Flag integers first: their bit rows read them.
        for (const auto& pBinding : m_apBindings)
        {
            if (pBinding->GetKind() == CFieldBinding::EKind::Flags)
                pBinding->Load(*this);
        }
        for (const auto& pBinding : m_apBindings)
        {
            if (pBinding->GetKind() != CFieldBinding::EKind::Flags)
                pBinding->Load(*this);
        }
        // One exchange for the whole table, once every binding holds its loaded value; sooner, it
        // would show stale values for rows not yet loaded.
        UpdateData(false);
        ApplyEnableRules();
    }
    CPropPage::ReadEntity();
}

void CBoundPage::WriteEntity()
{
    if (CanStore() && IsTouched())
    {
        UpdateData(true);
        // Needs a pass of its own: a flag integer usually stands before its bit rows, so setting
        // bits and storing in one loop would store the integer before those bits were in it.
        for (const auto& pBinding : m_apBindings)
        {
            if (pBinding->SetsBits())
                pBinding->SetBitsOf(DataExchange());
        }
        for (const auto& pBinding : m_apBindings)
            pBinding->Store(*this, DataExchange());
        // Waits until every row is stored, so that it does not depend on where a flag integer
        // stands in the table.
        for (const auto& pBinding : m_apBindings)
            pBinding->FollowFlags();
    }
    // The base class gets its turn even when the page was untouched or could not store.
    CPropPage::WriteEntity();
}

// The values are fetched before the enable rules run, so the rules see the change just made.
// WriteEntity then fetches them again if it stores, as it can also be called on its own. The
// notification comes last because the store may have been skipped.
void CBoundPage::OnFieldChanged()
{
    UpdateData(true);
    ApplyEnableRules();
    WriteEntity();
    NotifyUnlessStored();
}
