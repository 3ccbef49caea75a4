// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/FieldBinding.h"

#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "props/DataExchange.h"
#include "props/PropPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>

#include <algorithm>

namespace
{
// Carries values between an entity's fields and the variables behind a page's controls, with a
// kind that picks the rule for each direction. Load reads a field and, if its controls cannot show
// the value, marks it kept and says so in their tool tips; Store leaves a kept field alone until
// the user changes it. Bit controls write no field themselves: they share the value of the Flags
// binding at m_pFlags. That binding must load before them, and their SetBitsOf calls must come
// before its Store.
constexpr std::string_view kLineEscape = "\\n";

// A text that reads as 0 because no number begins it ("abc"): a box or
// list would show 0 and the next store would drop it.
bool IsNoNumber(std::string_view str)
{
    std::size_t i = 0;
    while (i < str.size() && (str[i] == ' ' || str[i] == '\t'))
        ++i;
    if (i < str.size() && (str[i] == '+' || str[i] == '-'))
        ++i;
    // After blanks and at most one sign there must be a digit. An empty text, a lone "-" and ".5"
    // therefore count as no number, while " -5x" counts as one.
    return i >= str.size() || str[i] < '0' || str[i] > '9';
}

int ListCount(const QWidget* pControl)
{
    // The cast is unchecked, so only the list kinds, whose control is a combo box, may come here.
    return static_cast<const QComboBox*>(pControl)->count();
}
} // namespace

CFieldBinding& CFieldBinding::Terminated()
{
    m_bTerminate = true;
    return *this;
}

CFieldBinding& CFieldBinding::When(std::function<bool()> fnWhen)
{
    // The condition is asked at each SetBitsOf and Store, not here, so it may depend on what the
    // controls show by then.
    m_fnWhen = std::move(fnWhen);
    return *this;
}

CFieldBinding& CFieldBinding::Inverted()
{
    m_bInvert = true;
    return *this;
}

CFieldBinding& CFieldBinding::ZeroAllowed()
{
    // Lets a checked Guarded binding store 0, which would otherwise leave the field absent.
    m_bZeroAllowed = true;
    return *this;
}

CFieldBinding& CFieldBinding::GuardedBy(QCheckBox* pCheck, CDataExchange& dx)
{
    m_pCheck = pCheck;
    // As an item of this binding, the guard counts as a change when clicked. The exchange keeps
    // the address of m_nCheck, so the binding must not move in memory after this call.
    AddItem(dx.CheckBox(pCheck, m_nCheck));
    return *this;
}

CFieldBinding& CFieldBinding::Default(int nDefault)
{
    m_nDefault = nDefault;
    return *this;
}

CFieldBinding& CFieldBinding::ZeroKept(std::function<bool()> fnWhen)
{
    // With an empty function, zero is kept without a condition.
    m_bZeroKept = true;
    m_fnZeroKept = std::move(fnWhen);
    return *this;
}

CFieldBinding& CFieldBinding::SetBits(std::vector<int> aBits)
{
    // Entry i belongs to button i, and -1 marks the button that stands for none of the bits.
    m_aBits = std::move(aBits);
    return *this;
}

CFieldBinding& CFieldBinding::Keys(std::vector<std::string> aKeys)
{
    m_aKeys = std::move(aKeys);
    return *this;
}

std::vector<std::string> CFieldBinding::GetKeys() const
{
    std::vector<std::string> aKeys = m_aKeys;
    for (const std::string* p : {&m_strKey, &m_strKey2})
    {
        if (!p->empty())
            aKeys.push_back(*p);
    }
    return aKeys;
}

bool CFieldBinding::IsTouched(const CDataExchange& dx) const
{
    return std::any_of(m_aItems.begin(), m_aItems.end(), [&](std::size_t n) { return dx.IsTouched(n); });
}

bool CFieldBinding::IsFailing(const CDataExchange& dx) const
{
    return std::any_of(m_aItems.begin(), m_aItems.end(), [&](std::size_t n) { return dx.IsFailing(n); });
}

bool CFieldBinding::SetsBits() const
{
    return m_eKind == EKind::Bit || m_eKind == EKind::RadioBits || m_eKind == EKind::BitsSlider;
}

std::vector<QWidget*> CFieldBinding::Controls() const
{
    std::vector<QWidget*> a;
    // ShowKept pairs saved tool tips with this list by position, so its order and length must not
    // change once the tips are saved.
    for (QWidget* p : {static_cast<QWidget*>(m_pCheck), m_pControl, m_pControl2})
    {
        if (p)
            a.push_back(p);
    }
    for (QAbstractButton* p : m_aButtons)
        a.push_back(p);
    return a;
}

QWidget* CFieldBinding::FocusTarget(const CDataExchange& dx) const
{
    std::vector<QWidget*> aCandidates = {m_pControl, m_pControl2};
    // A checked radio button goes to the very front and the others to the back, so focus lands on
    // the current choice if it can take it.
    for (QAbstractButton* p : m_aButtons)
        aCandidates.insert(p->isChecked() ? aCandidates.begin() : aCandidates.end(), p);
    aCandidates.push_back(m_pCheck);
    // The exchange's controls come last, for bindings that hold no pointer to them. Duplicates do
    // no harm, as the first usable candidate is taken.
    for (std::size_t nItem : m_aItems)
    {
        for (QWidget* p : dx.GetControls(nItem))
            aCandidates.push_back(p);
    }
    // A widget counts as visible only while its parents are shown too, so on a hidden page this
    // finds nothing and the result is null.
    const auto it = std::find_if(aCandidates.begin(), aCandidates.end(), [](const QWidget* p) {
        return p && p->isVisible() && p->isEnabled() && (p->focusPolicy() & Qt::TabFocus);
    });
    return it != aCandidates.end() ? *it : nullptr;
}

void CFieldBinding::ShowKept(const QString& strValue)
{
    const std::vector<QWidget*> aControls = Controls();
    // The original tips are saved only once; saving again would take the note set below for the
    // original.
    if (!m_bTipSaved)
    {
        for (QWidget* p : aControls)
            m_aTips.push_back(p->toolTip());
        m_bTipSaved = true;
    }
    for (std::size_t i = 0; i < aControls.size(); ++i)
    {
        // A null string, not merely an empty one, is the sign to restore the saved tips.
        aControls[i]->setToolTip(
            strValue.isNull() ? m_aTips[i]
                              : QStringLiteral("In the entity: \"%1\". This control cannot show it, so it is kept "
                                               "as it is until you change this control.")
                                    .arg(strValue));
    }
}

void CFieldBinding::Load(CPropPage& page)
{
    bool bKeep = false;
    std::string strRaw;
    // Turns a field's value into a list position. With offset 1, a 3 gives index 2, which a list
    // of three entries has. In a list of two it gives -1 and the field is kept. An absent field
    // whose default has no entry selects nothing and is not kept.
    const auto fnIndex = [&](int nValue, int nCount, bool bPresent) {
        const int nIndex = nValue - m_nOffset;
        if (nIndex >= 0 && nIndex < nCount)
            return nIndex;
        bKeep = bPresent;
        return -1;
    };
    switch (m_eKind)
    {
    case EKind::Text:
        // The check shows whether the field is present, whatever its text.
        m_nCheck = page.GetStringField(m_strKey, m_strValue) ? 1 : 0;
        break;
    case EKind::IntText:
        page.GetStringField(m_strKey, m_strValue);
        break;
    case EKind::Flags:
    {
        // Changes made before this load no longer count; otherwise the next Store would give up a
        // value just found to need keeping.
        m_bBitsTouched = false;
        const bool bPresent = page.GetIntField(m_strKey, m_nValue, m_nDefault);
        // A fraction or a text no bit can show ("0.8") is kept until a
        // control of one of its bits changes.
        page.GetStringField(m_strKey, strRaw);
        // No integer equals 5.5, so such a text is kept, while "5" compares equal and is not.
        bKeep = bPresent && (IsNoNumber(strRaw) || CPropPage::ParseFloat(strRaw) != static_cast<double>(m_nValue));
        break;
    }
    case EKind::Number:
    case EKind::Guarded:
    {
        const bool bPresent = page.GetIntField(m_strKey, m_nValue, m_nDefault);
        // Presence alone checks the guard, so a field holding 0 shows as checked.
        if (m_eKind == EKind::Guarded)
            m_nCheck = bPresent ? 1 : 0;
        // A fraction the integer box would drop.
        page.GetStringField(m_strKey, strRaw);
        bKeep = bPresent && (IsNoNumber(strRaw) || CPropPage::ParseFloat(strRaw) != static_cast<double>(m_nValue));
        break;
    }
    case EKind::Pair:
        m_nCheck = page.GetIntField(m_strKey, m_nValue, 0) ? 1 : 0;
        page.GetIntField(m_strKey2, m_nValue2, 0);
        break;
    case EKind::Bit:
        // Reads the value the Flags binding holds, not the field. With m_bInvert a set bit shows
        // as unchecked.
        m_nCheck = CPropPage::TestBit(m_pFlags->m_nValue, m_nBit) ^ (m_bInvert ? 1 : 0);
        break;
    case EKind::RadioBits:
    {
        if (m_aBits.empty())
            break;
        // The first button whose bit is set; else the one without a bit;
        // else none: every button stands for a bit the field does not have.
        int nIndex = -1;
        // With the bits 4, 5 and -1, a value of 32 has bit 5 set and gives index 1; a value of 0
        // falls through to the -1 entry, index 2.
        for (std::size_t i = 0; i < m_aBits.size() && nIndex < 0; ++i)
        {
            if (m_aBits[i] >= 0 && CPropPage::TestBit(m_pFlags->m_nValue, m_aBits[i]))
                nIndex = static_cast<int>(i);
        }
        if (nIndex < 0)
        {
            const auto it = std::find(m_aBits.begin(), m_aBits.end(), -1);
            if (it != m_aBits.end())
                nIndex = static_cast<int>(it - m_aBits.begin());
        }
        m_nValue = nIndex;
        break;
    }
    case EKind::BitsSlider:
        // Two neighbouring bits form a number from 0 to 3: with m_nBit 4, a value of 32 gives 2.
        // SetBitsOf splits it again into bit 4 clear and bit 5 set.
        m_nValue = (m_pFlags->m_nValue >> m_nBit) & 3;
        break;
    case EKind::List:
    {
        int nValue = 0;
        const bool bPresent = page.GetIntField(m_strKey, nValue, m_nDefault);
        // The raw text serves the check after the switch and the tool tip, since the integer no
        // longer shows what the field held.
        page.GetStringField(m_strKey, strRaw);
        m_nValue = fnIndex(nValue, ListCount(m_pControl), bPresent);
        break;
    }
    case EKind::GuardedList:
    {
        int nValue = 0;
        const bool bPresent = page.GetIntField(m_strKey, nValue, m_nDefault);
        page.GetStringField(m_strKey, strRaw);
        m_nCheck = bPresent ? 1 : 0;
        m_nValue = fnIndex(nValue, ListCount(m_pControl), bPresent);
        break;
    }
    case EKind::State:
    {
        int nValue = 0;
        // An absent field reads as 2, and Store leaves a 2 out again, so loading and storing does
        // not add the field.
        const bool bPresent = page.GetIntField(m_strKey, nValue, 2);
        page.GetStringField(m_strKey, strRaw);
        m_nValue = fnIndex(nValue, static_cast<int>(m_aButtons.size()), bPresent);
        break;
    }
    case EKind::Skill:
    {
        std::string strText;
        page.GetStringField(m_strKey, strText, m_strDefault);
        // The first entry that begins with the text, else the text itself.
        // No entry begins with a text longer than a box shows.
        const QString str = ToQString(std::string_view(strText).substr(0, CLongValue::kMaxShown + 1));
        const auto* pCombo = static_cast<const QComboBox*>(m_pControl);
        m_strValue = strText;
        for (int i = 0; i < pCombo->count(); ++i)
        {
            // An entry's whole text replaces the field's text, so that the box shows the entry.
            // Case matters here, and an empty text matches no entry.
            if (!str.isEmpty() && pCombo->itemText(i).startsWith(str))
            {
                m_strValue = ToStdString(pCombo->itemText(i));
                break;
            }
        }
        break;
    }
    case EKind::CheckValue:
    {
        int nValue = 0;
        const bool bPresent = page.GetIntField(m_strKey, nValue, 0);
        page.GetStringField(m_strKey, strRaw);
        // Any nonzero value counts as on; with m_bInvert the box is checked for 0 or an absent
        // field.
        m_nCheck = (nValue != 0) != m_bInvert ? 1 : 0;
        // Only an absent field and a 1 are what the box can store again.
        bKeep = bPresent && nValue != 1;
        break;
    }
    case EKind::Custom:
        // Cleared before the load function runs, so a keep reported by an earlier load does not
        // linger.
        m_bKeepPending = false;
        if (m_fnLoad)
            m_fnLoad(page);
        bKeep = m_bKeepPending;
        strRaw = m_strKeptRaw;
        break;
    }
    // Lists and states: a text without a number is not a value they show.
    if ((m_eKind == EKind::List || m_eKind == EKind::GuardedList || m_eKind == EKind::State) && !strRaw.empty() &&
        IsNoNumber(strRaw))
    {
        // Such a text reads as 0, which may have picked a real entry above; -1 takes that
        // selection back.
        bKeep = true;
        m_nValue = -1;
    }
    // A flag field kept as it was read: each of its bit controls says so.
    if (SetsBits() && m_pFlags->m_bKeep)
    {
        bKeep = true;
        strRaw = m_pFlags->m_strKeptRaw;
    }
    // The bit bindings loaded after this one quote this text in their own tips.
    if (m_eKind == EKind::Flags)
        m_strKeptRaw = strRaw;
    m_bKeep = bKeep;
    // Controls that never had a note are left alone, but once tips were saved a plain load must
    // put them back.
    if (bKeep || m_bTipSaved)
        ShowKept(bKeep ? CLongValue::Shown(strRaw) : QString());
}

void CFieldBinding::FollowFlags()
{
    // Meant to follow the Store of the Flags binding. A change to one bit ends the keeping of the
    // whole field there, and this lets the other bit controls drop their note as well.
    if (SetsBits() && m_bKeep && !m_pFlags->m_bKeep)
    {
        m_bKeep = false;
        ShowKept(QString());
    }
}

void CFieldBinding::SetBitsOf(const CDataExchange& dx)
{
    // Tells the Flags binding that the user changed one of its bits, which is what its Store needs
    // to give up a kept text.
    if (IsTouched(dx))
        m_pFlags->m_bBitsTouched = true;
    int& nFlags = m_pFlags->m_nValue;
    switch (m_eKind)
    {
    case EKind::Bit:
        // If the condition fails, the bit stays as it is and is not cleared. An untouched box
        // writes back the bit it was loaded from.
        if (!m_fnWhen || m_fnWhen())
            CPropPage::SetBit(nFlags, m_nBit, (m_nCheck != 0) != m_bInvert);
        break;
    case EKind::RadioBits:
        // No button checked: the bits stay as loaded; so they do while the
        // buttons are untouched.
        if (m_aBits.empty() || m_nValue < 0 || m_nValue >= static_cast<int>(m_aBits.size()) || !IsTouched(dx))
            break;
        // Clearing the whole group first leaves at most one of its bits set. A field loaded with
        // two of them set keeps both as long as the buttons are untouched.
        for (int nBit : m_aBits)
        {
            if (nBit >= 0)
                CPropPage::SetBit(nFlags, nBit, false);
        }
        if (m_aBits[static_cast<std::size_t>(m_nValue)] >= 0)
            CPropPage::SetBit(nFlags, m_aBits[static_cast<std::size_t>(m_nValue)], true);
        break;
    case EKind::BitsSlider:
        CPropPage::SetBit(nFlags, m_nBit, (m_nValue & 1) != 0);
        CPropPage::SetBit(nFlags, m_nBit + 1, (m_nValue & 2) != 0);
        break;
    default:
        break;
    }
}

void CFieldBinding::Store(CPropPage& page, const CDataExchange& dx)
{
    // Changed by the user: what the controls show now is the value. A box
    // that holds no value it can store changes nothing yet.
    if (m_bKeep && (m_eKind == EKind::Flags ? m_bBitsTouched : IsTouched(dx) && !IsFailing(dx)))
    {
        m_bKeep = false;
        ShowKept(QString());
    }
    const bool bWhen = !m_fnWhen || m_fnWhen();
    switch (m_eKind)
    {
    case EKind::Text:
        // "Hi" gets a backslash and an n at its end, as two characters. A text that already ends
        // so is left alone, so repeated stores do not pile them up.
        if (m_bTerminate && !m_strValue.empty() && !std::string_view(m_strValue).ends_with(kLineEscape))
            m_strValue += kLineEscape;
        page.SetStringField(m_strKey, m_strValue, bWhen && (!m_pCheck || m_nCheck != 0));
        break;
    case EKind::IntText:
        // An emptied box makes the field absent, while a typed 0 is stored as 0.
        if (m_strValue.empty())
            page.SetStringField(m_strKey, m_strValue, false);
        else
            page.SetIntField(m_strKey, CPropPage::ParseInt(m_strValue), true);
        break;
    case EKind::Flags:
        if (m_bKeep)
            break;
        if (m_bZeroKept && (!m_fnZeroKept || m_fnZeroKept()))
        {
            // Present now, also when an earlier store of this page wrote it.
            std::string strNow;
            // A present field may thus hold 0, while an absent one is not created as long as the
            // value equals the default.
            if (page.GetStringField(m_strKey, strNow) || m_nValue != m_nDefault)
                page.SetIntField(m_strKey, m_nValue, bWhen);
            break;
        }
        page.SetIntField(m_strKey, m_nValue, bWhen && m_nValue != 0);
        break;
    case EKind::Number:
        if (!m_bKeep)
            page.SetIntField(m_strKey, m_nValue, bWhen && m_nValue != 0);
        break;
    case EKind::Guarded:
        // Unchecking the guard removes the field even when its value is still kept, as when the
        // number box holds nothing it can store.
        if (!m_bKeep || m_nCheck == 0)
            page.SetIntField(m_strKey, m_nValue, m_nCheck != 0 && (m_bZeroAllowed || m_nValue != 0));
        break;
    case EKind::Pair:
    {
        // The two fields are stored together or not at all: 5 and 0 leaves both absent, even with
        // the box checked.
        const bool bBoth = m_nCheck != 0 && m_nValue != 0 && m_nValue2 != 0;
        page.SetIntField(m_strKey, m_nValue, bBoth);
        page.SetIntField(m_strKey2, m_nValue2, bBoth);
        break;
    }
    case EKind::List:
        // Nothing selected is what loading showed for a value without an
        // entry: the field stays as it is.
        if (m_nValue < 0)
        {
            // The Selected mode is the exception: with no kept value, an empty selection makes the
            // field absent.
            if (m_eListStore == EListStore::Selected && !m_bKeep)
                page.SetIntField(m_strKey, 0, false);
            break;
        }
        // Undoes the offset taken off while loading, so index 2 with offset 1 stores 3. In NotZero
        // mode a result of 0 leaves the field absent.
        page.SetIntField(m_strKey, m_nValue + m_nOffset,
                         m_eListStore != EListStore::NotZero || m_nValue + m_nOffset != 0);
        break;
    case EKind::GuardedList:
        // An unchecked guard drops the field whatever is selected; a checked one with no selection
        // leaves it as it is.
        if (m_nCheck == 0)
            page.SetIntField(m_strKey, 0, false);
        else if (m_nValue >= 0)
            page.SetIntField(m_strKey, m_nValue + m_nOffset, true);
        break;
    case EKind::State:
        if (m_nValue >= 0)
            page.SetIntField(m_strKey, m_nValue + m_nOffset, m_nValue + m_nOffset != 2);
        break;
    case EKind::Skill:
    {
        // The number is parsed from the box's text, whether chosen or typed, and a result exactly
        // equal to m_dOmit leaves the field absent.
        const double dValue = CPropPage::ParseFloat(m_strValue);
        page.SetFloatField(m_strKey, dValue, dValue != m_dOmit);
        break;
    }
    case EKind::CheckValue:
        if (m_bKeep)
            break;
        // The field ends up as 1 or absent. With m_bInvert it is the unchecked box that stores the
        // 1.
        page.SetIntField(m_strKey, 1, (m_nCheck != 0) != m_bInvert);
        break;
    case EKind::Custom:
        // This runs even while m_bKeep is set, so the store function itself has to spare a value
        // that is being kept.
        if (m_fnStore)
            m_fnStore(page);
        break;
    case EKind::Bit:
    case EKind::RadioBits:
    case EKind::BitsSlider:
        break;
    }
}
