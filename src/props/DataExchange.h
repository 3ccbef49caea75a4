// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class CNumberEdit;
class CPropPage;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QAbstractSlider;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The link between a page's controls and the members its ReadEntity and
// WriteEntity work on. A page declares, once and in pull order, which
// control feeds which member:
//
//     m_dx.NumberBox(m_pLight, m_nLight);
//     m_dx.TextBox(m_pMessage, m_strMessage);
//     m_dx.ComboIndex(m_pWorldType, m_nWorldType);
//
// Each declaration also makes the control's user changes (clicks, typing,
// a final selection) call the page's OnFieldChanged, so a declared control
// stores the entity at once. Push shows the members; Pull reads them back
// and stops at the first control that fails (a number box holding no
// integer, or one out of range), leaving the later members as they were.
// The failing box's member gets the box's last finished value: the one it
// was loaded with, or the one it held when its editing last ended (Return,
// or the focus leaving it). So nothing half-typed is stored: typing 1000
// into a box of 0 to 999 that held 5 stores 1, 10 and 100 on the way, then
// 5 again. Validate finds that control without pulling.
//
// The layer also remembers which controls the user changed since the page
// last loaded (touched). A control the user never changed still holds what
// was loaded, so it can neither fail a pull nor refuse leaving the page: a
// number out of its box's range read from the file is carried, not judged.
class CDataExchange
{
public:
    // A control that cannot be pulled, and the message that says why.
    struct CFailure
    {
        QWidget* m_pControl = nullptr;
        QString m_strMessage;
    };

    explicit CDataExchange(CPropPage& page);
    CDataExchange(const CDataExchange&) = delete;
    CDataExchange& operator=(const CDataExchange&) = delete;

    // Each declaration returns the control's item number.
    // Check box: 0 or 1.
    std::size_t CheckBox(QCheckBox* pBox, int& nMember);
    // Radio buttons of one group: the index of the checked one, or -1.
    std::size_t RadioGroup(std::initializer_list<QAbstractButton*> aButtons, int& nMember);
    std::size_t RadioGroup(const std::vector<QAbstractButton*>& aButtons, int& nMember);
    // Drop-down list read by position: the selected index, or -1.
    std::size_t ComboIndex(QComboBox* pCombo, int& nMember);
    // Drop-down read by text. Editable: the typed text (nMaxLength limits
    // typing only). Not editable: the selected entry's text; loading
    // selects the first entry that begins with the member.
    std::size_t ComboText(QComboBox* pCombo, std::string& strMember, int nMaxLength = -1);
    // Number box: an integer, with or without a range.
    std::size_t NumberBox(CNumberEdit* pEdit, int& nMember);
    std::size_t NumberBox(CNumberEdit* pEdit, int& nMember, int nMin, int nMax);
    // Text box: its text. nMaxLength limits what can be typed; a longer
    // text set by loading is kept and pulled whole.
    std::size_t TextBox(QLineEdit* pEdit, std::string& strMember, int nMaxLength = -1);
    // Multi-line box: its text, lines separated by CR LF.
    std::size_t MultiLineBox(QPlainTextEdit* pEdit, std::string& strMember);
    // Slider: its position.
    std::size_t Slider(QAbstractSlider* pSlider, int& nMember);

    // Pull in this order instead of declaration order (controls not named
    // keep their place after the named ones).
    void SetPullOrder(std::initializer_list<QWidget*> aControls);

    // What the user changed since the last ClearTouched (a load).
    bool IsTouched() const;
    bool IsTouched(std::size_t nItem) const;
    void ClearTouched();
    // The user changed the control and it cannot be pulled now.
    bool IsFailing(std::size_t nItem) const;

    // Members into controls.
    void Push();
    // Controls into members, in declaration order, up to the first failure;
    // with bPastFailures, every control that can be read is, and a failing
    // one only keeps its own member. Either way the first failure is returned.
    std::optional<CFailure> Pull(bool bPastFailures = false);
    // The first control that would fail a pull.
    std::optional<CFailure> Validate() const;

    std::size_t GetCount() const { return m_aItems.size(); }
    // The control of an item, or the buttons of a radio group.
    std::vector<QWidget*> GetControls(std::size_t nItem) const;

private:
    enum class EKind
    {
        Check,
        Radio,
        ComboIndex,
        ComboText,
        Number,
        Text,
        MultiLine,
        Slider,
    };

    struct CItem
    {
        EKind m_eKind;
        QWidget* m_pControl;
        std::vector<QAbstractButton*> m_aButtons;
        int* m_pnMember = nullptr;
        std::string* m_pstrMember = nullptr;
        bool m_bTouched = false;
        int m_nFinished = 0; // number boxes: the last value not half-typed
    };

    std::size_t Add(CItem item);
    void Connect(std::size_t nItem);
    // One control: false (and the failure) when it cannot be pulled.
    static bool PullItem(const CItem& item, bool bStore, CFailure* pFailure);
    static void PushItem(const CItem& item);

    CPropPage& m_page;
    std::vector<CItem> m_aItems;
    std::vector<std::size_t> m_aPullOrder; // item numbers
    mutable bool m_bPushing = false;
};
