#pragma once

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
// integer, or one out of range), leaving that member and the later ones
// as they were. Validate finds that control without pulling.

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
class QLineEdit;
class QWidget;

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

    // Check box: 0 or 1.
    void CheckBox(QCheckBox* pBox, int& nMember);
    // Radio buttons of one group: the index of the checked one, or -1.
    void RadioGroup(std::initializer_list<QAbstractButton*> aButtons, int& nMember);
    // Drop-down list read by position: the selected index, or -1.
    void ComboIndex(QComboBox* pCombo, int& nMember);
    // Drop-down read by text. Editable: the typed text (nMaxLength limits
    // typing only). Not editable: the selected entry's text; loading
    // selects the first entry that begins with the member.
    void ComboText(QComboBox* pCombo, std::string& strMember, int nMaxLength = -1);
    // Number box: an integer, with or without a range.
    void NumberBox(CNumberEdit* pEdit, int& nMember);
    void NumberBox(CNumberEdit* pEdit, int& nMember, int nMin, int nMax);
    // Text box: its text. nMaxLength limits what can be typed; a longer
    // text set by loading is kept and pulled whole.
    void TextBox(QLineEdit* pEdit, std::string& strMember, int nMaxLength = -1);

    // Members into controls.
    void Push() const;
    // Controls into members, in declaration order, up to the first failure;
    // with bPastFailures, every control that can be read is, and a failing
    // one only keeps its own member. Either way the first failure is returned.
    std::optional<CFailure> Pull(bool bPastFailures = false);
    // The first control that would fail a pull.
    std::optional<CFailure> Validate() const;

    std::size_t GetCount() const { return m_aItems.size(); }

private:
    enum class EKind
    {
        Check,
        Radio,
        ComboIndex,
        ComboText,
        Number,
        Text,
    };

    struct CItem
    {
        EKind m_eKind;
        QWidget* m_pControl;
        std::vector<QAbstractButton*> m_aButtons;
        int* m_pnMember = nullptr;
        std::string* m_pstrMember = nullptr;
    };

    void Connect(const CItem& item);
    // One control: false (and the failure) when it cannot be pulled.
    static bool PullItem(const CItem& item, bool bStore, CFailure* pFailure);
    static void PushItem(const CItem& item);

    CPropPage& m_page;
    std::vector<CItem> m_aItems;
};
