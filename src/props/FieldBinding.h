// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

class CDataExchange;
class CNumberEdit;
class CPropPage;
class QAbstractButton;
class QAbstractSlider;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// One row of a page's binding table: which control(s) show which field,
// how the field loads (default, presence), when it is stored and in which
// form. The kinds are the rules the pages share; a page is the list of its
// rows in store order (see CBoundPage).
//
// A row whose loaded value none of its controls can show (a state without
// a radio button, a list value without an entry, an armour value without a
// colour) shows no choice, names the value in its tool tip and leaves the
// field exactly as loaded until the user changes that very row.
class CFieldBinding
{
public:
    enum class EKind
    {
        Text, // text box; removed when empty
        Number, // integer box; removed when 0
        Guarded, // check box (field present) and integer box; stored while checked and not 0
        IntText, // text box read as an integer; removed when empty
        Flags, // hidden integer edited bit by bit; removed when 0
        Bit, // check box for one bit of a Flags row
        RadioBits, // radio buttons, each standing for one bit (or none) of a Flags row
        BitsSlider, // slider whose position is two bits of a Flags row
        List, // drop-down list read by position: value = index + offset
        GuardedList, // check box (field present) and such a list
        Skill, // editable skill list: float of the text
        State, // radio group "Active", "Inactive", "Removed"
        CheckValue, // check box standing for a field's presence with value 1
        Pair, // check box and two integer boxes stored together
        Custom, // page code: load and store functions
    };

    // How a List row stores.
    enum class EListStore
    {
        Always, // the value, whatever it is
        NotZero, // removed when the value is 0
        Selected, // removed when nothing is selected
    };

    CFieldBinding(EKind eKind, std::string strKey) : m_eKind(eKind), m_strKey(std::move(strKey)) {}

    EKind GetKind() const { return m_eKind; }
    const std::string& GetKey() const { return m_strKey; }

    // Modifiers, each returning the row.
    // Texts: the line escape is appended to a non-empty text on store.
    CFieldBinding& Terminated();
    // An extra store condition: Number, Text and Flags rows are removed
    // while it fails; Bit rows then keep their bit as loaded.
    CFieldBinding& When(std::function<bool()> fnWhen);
    // Bit rows: the box is checked when the bit is clear.
    CFieldBinding& Inverted();
    // Guarded rows: stored while checked, even when 0.
    CFieldBinding& ZeroAllowed();
    // Text rows: a check box that is checked when the field is present and
    // without which the text is removed.
    CFieldBinding& GuardedBy(QCheckBox* pCheck, CDataExchange& dx);
    // Flags rows: the default of an absent field.
    CFieldBinding& Default(int nDefault);
    // Flags rows, while fnWhen holds (always without one): a present field
    // is written whatever its value, 0 included, and never removed; an
    // absent one stays absent while its value is the default.
    CFieldBinding& ZeroKept(std::function<bool()> fnWhen = {});
    // RadioBits rows: the bits of the buttons on this sheet; an empty list
    // makes the row neither load nor store.
    CFieldBinding& SetBits(std::vector<int> aBits);

    // Custom rows: the fields the page code reads and writes.
    CFieldBinding& Keys(std::vector<std::string> aKeys);
    // Every field the row reads or writes.
    std::vector<std::string> GetKeys() const;

    // The controls whose changes count as changing this row, by their
    // exchange item numbers.
    void AddItem(std::size_t nItem) { m_aItems.push_back(nItem); }
    bool IsTouched(const CDataExchange& dx) const;
    // One of the row's controls was changed and holds what it cannot store
    // (a number box half-typed or out of range).
    bool IsFailing(const CDataExchange& dx) const;
    // The control a jump to the row's field gives the focus: the box
    // rather than the check box guarding it, the chosen radio button; null
    // when none of its controls can take the focus now.
    QWidget* FocusTarget(const CDataExchange& dx) const;
    // The loaded value could not be shown and is kept.
    bool IsKept() const { return m_bKeep; }
    // Custom rows: called by the load function for such a value.
    void KeepLoaded(std::string strRaw)
    {
        m_bKeepPending = true;
        m_strKeptRaw = std::move(strRaw);
    }

    void Load(CPropPage& page);
    void Store(CPropPage& page, const CDataExchange& dx);
    // Bit rows set their bits before any field is stored.
    bool SetsBits() const;
    void SetBitsOf(const CDataExchange& dx);
    // Bit rows: no longer kept once their flag field is written.
    void FollowFlags();

    // Values behind the controls.
    int m_nValue = 0;
    int m_nValue2 = 0;
    int m_nCheck = 0;
    double m_dValue = 0.0;
    std::string m_strValue;

    // Controls (as the kind needs them).
    QAbstractButton* m_pCheck = nullptr;
    QWidget* m_pControl = nullptr;
    QWidget* m_pControl2 = nullptr;
    std::vector<QAbstractButton*> m_aButtons;

    // Parameters.
    std::string m_strKey2;
    int m_nDefault = 0;
    std::string m_strDefault;
    int m_nOffset = 0;
    EListStore m_eListStore = EListStore::NotZero;
    double m_dOmit = 0.0;
    CFieldBinding* m_pFlags = nullptr;
    int m_nBit = 0;
    std::vector<int> m_aBits;
    std::function<void(CPropPage&)> m_fnLoad;
    std::function<void(CPropPage&)> m_fnStore;

private:
    // Shows or withdraws the "kept" note on the row's controls.
    void ShowKept(const QString& strValue);
    std::vector<QWidget*> Controls() const;

    EKind m_eKind;
    std::string m_strKey;
    std::vector<std::size_t> m_aItems;
    std::vector<std::string> m_aKeys;
    std::function<bool()> m_fnWhen;
    std::function<bool()> m_fnZeroKept;
    bool m_bZeroKept = false;
    bool m_bBitsTouched = false; // Flags rows: a bit row's control was changed
    bool m_bTerminate = false;
    bool m_bInvert = false;
    bool m_bZeroAllowed = false;
    bool m_bKeep = false;
    bool m_bKeepPending = false;
    std::string m_strKeptRaw;
    bool m_bTipSaved = false;
    std::vector<QString> m_aTips; // the controls' own tool tips
};
