// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropPage.h"

#include "ui/Latin1.h"
#include "ui/QuakeText.h"
#include "document/DocHost.h"
#include "document/TavikDoc.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "props/PageScript.h"
#include "props/PropSheet.h"
#include "props/TypingOrigin.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace
{
// The characters isspace accepts in the C locale, spelled out so that the current locale cannot
// change how a field parses.
bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}
} // namespace

// A new page is unbound: no index, no list and not yet created. It neither loads nor stores until
// it has been given a list and an index and has been activated once.
CPropPage::CPropPage(CTavikDoc& doc, const QString& strTitle, QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_strTitle(strTitle), m_dx(*this)
{
}

// No WriteEntity runs here; a host that wants the last edits kept commits the page beforehand.
CPropPage::~CPropPage() = default;

// The entity is looked up afresh on each call, so a list that has shrunk below the index yields
// null. The sign is tested before the cast, which would turn -1 into a huge index.
const CEntity* CPropPage::GetEntity() const
{
    if (m_nIndex < 0 || !m_pList || static_cast<std::size_t>(m_nIndex) >= m_pList->GetCount())
        return nullptr;
    return &m_pList->GetAt(static_cast<std::size_t>(m_nIndex));
}

// The index is not compared with the size of the list here; GetEntity and CanStore do that
// themselves.
bool CPropPage::IsBound() const
{
    return m_nIndex >= 0 && m_pList && m_bCreated;
}

bool CPropPage::CanStore() const
{
    if (!IsBound() || static_cast<std::size_t>(m_nIndex) >= m_pList->GetCount())
        return false;
    return !m_pList->GetAt(static_cast<std::size_t>(m_nIndex)).m_bDeleted;
}

void CPropPage::SetEntityIndex(int nIndex, bool bWriteFirst)
{
    // This has to come before the index changes, because CanStore checks the entity m_nIndex
    // names. Without bWriteFirst, Load takes back whatever is still unstored.
    if (bWriteFirst)
        WriteEntity();
    m_nIndex = nIndex;
    Load();
}

void CPropPage::Load()
{
    // Changes a store made but nobody committed are taken back first: the
    // entity the page reads is the document's.
    if (m_store)
        m_doc.AbandonStore(*m_store);
    m_store.reset();
    ReadEntity();
}

void CPropPage::ReadEntity()
{
    if (!IsBound())
        return;
    // An override reads its fields first and calls this last, so the touched marks set while it
    // fills the controls are cleared as well.
    m_store.reset();
    // What the controls show now is the entity again.
    m_dx.ClearTouched();
}

// Opened on first use, so a page that changes nothing never begins a store. Call it only after
// CanStore, as StoreField does: an index of -1 would be cast to a huge number.
CFieldStore& CPropPage::Store()
{
    if (!m_store)
        m_store.emplace(m_doc.BeginStore(static_cast<std::size_t>(m_nIndex)));
    return *m_store;
}

void CPropPage::WriteEntity()
{
    std::optional<CFieldStore> store;
    // The store leaves the member before EndStore runs. Should the document's notifications lead
    // back to Load, it finds no open store to abandon.
    store.swap(m_store);
    m_bStored = false;
    if (!store || !CanStore() || !store->HasChanges())
        return;
    m_doc.EndStore(*store, StoreSource());
    // Set after EndStore, so that a nested WriteEntity which finds nothing to store cannot leave
    // the flag false.
    m_bStored = true;
}

CEditSource CPropPage::StoreSource() const
{
    CEditSource source = Source();
    // Typed into a box of this page: keystrokes in it join one undo step
    // until the focus leaves it.
    QWidget* pFocus = QApplication::focusWidget();
    // Both casts are needed: a spin box holds the focus itself, on behalf of the line edit inside
    // it. With the focus on another kind of control, such as a check box, the source stays as the
    // sheet gave it.
    if (pFocus && isAncestorOf(pFocus) && (qobject_cast<QLineEdit*>(pFocus) || qobject_cast<QAbstractSpinBox*>(pFocus)))
        source.m_pTyping = CTypingOrigin::Of(pFocus);
    return source;
}

CEditSource CPropPage::Source() const
{
    return m_pSheet ? m_pSheet->GetEditSource() : CEditSource{};
}

// Relies on m_bStored, so it must follow the WriteEntity it reports on with no other store between
// them.
void CPropPage::NotifyUnlessStored()
{
    // An unbound page has nothing to report.
    if (m_bStored || m_nIndex < 0 || !m_pList)
        return;
    m_doc.AnnounceEntity(static_cast<std::size_t>(m_nIndex), Source());
}

bool CPropPage::UpdateData(bool bSaveAndValidate)
{
    if (!bSaveAndValidate)
    {
        m_dx.Push();
        return true;
    }
    // Pull hands back a failure or nothing, so an empty result means success. The flag is true
    // only while CommitPage is storing.
    return !m_dx.Pull(m_bPullPastFailures).has_value();
}

void CPropPage::CommitPage()
{
    // Closes an open cell edit first, or its text would miss the store below.
    FinishEditing();
    // The page is stored on its way out (another entity chosen, a frame
    // closed or left): nothing can be refused any more, so whatever the
    // boxes hold that can be read is kept, and only a box that fails keeps
    // its field as it was.
    m_bPullPastFailures = true;
    WriteEntity();
    m_bPullPastFailures = false;
}

void CPropPage::OnFieldChanged()
{
    // The result is ignored: a failed pull does not keep WriteEntity from running.
    UpdateData(true);
    WriteEntity();
    NotifyUnlessStored();
}

void CPropPage::OnSetActive()
{
    // Must precede Load, since ReadEntity does nothing while IsBound is false.
    m_bCreated = true;
    Load();
}

bool CPropPage::OnKillActive()
{
    FinishEditing();
    // Checked after FinishEditing, so that text just typed is validated too, and before
    // WriteEntity, so that a refusal stores nothing. The failure is kept for ReportInvalidControl.
    m_failure = m_dx.Validate();
    if (m_failure)
    {
        // Refused: the leave stores nothing, and what the page had put into
        // the entity without storing is taken back.
        if (m_store)
            m_doc.AbandonStore(*m_store);
        m_store.reset();
        return false;
    }
    WriteEntity();
    return true;
}

QString CPropPage::DescribeFailure(const CDataExchange::CFailure& failure)
{
    QString strText;
    if (auto* pEdit = qobject_cast<QLineEdit*>(failure.m_pControl))
        strText = CQuakeText::FromBox(pEdit->text());
    const QString strLabel = failure.m_pControl ? CPageScript::LabelOf(*this, failure.m_pControl) : QString();
    const QString strHolds =
        strText.isEmpty() ? QStringLiteral("is empty") : QStringLiteral("holds \"%1\"").arg(strText);
    // All four texts go into one arg call, which replaces the markers in a single pass; a "%2"
    // typed into the box is therefore shown as typed.
    return QStringLiteral("On the %1 page, \"%2\" %3. %4").arg(m_strTitle, strLabel, strHolds, failure.m_strMessage);
}

std::optional<CDataExchange::CFailure> CPropPage::FindInvalidControl() const
{
    return m_dx.Validate();
}

bool CPropPage::ReportIfInvalid()
{
    m_failure = m_dx.Validate();
    if (!m_failure)
        return false;
    ReportInvalidControl();
    return true;
}

void CPropPage::ReportInvalidControl()
{
    if (!m_failure)
        return;
    // Copied and cleared before the message appears, so each failure is reported once and a
    // further call does nothing. The focus is set after the message, to leave the user in the
    // failing box.
    const CDataExchange::CFailure failure = *m_failure;
    m_failure.reset();
    m_doc.GetHost().ShowMessage(ToStdString(DescribeFailure(failure)));
    if (QWidget* pControl = failure.m_pControl)
    {
        pControl->setFocus(Qt::OtherFocusReason);
        if (auto* pEdit = qobject_cast<QLineEdit*>(pControl))
            pEdit->selectAll();
    }
}

const CField* CPropPage::FindField(std::string_view strKey) const
{
    const CEntity* pEntity = GetEntity();
    return pEntity ? pEntity->LookupField(strKey) : nullptr;
}

bool CPropPage::GetStringField(std::string_view strKey, std::string& strValue, std::string_view strDefault) const
{
    const CField* pField = FindField(strKey);
    strValue = pField ? std::string_view(pField->m_strValue) : strDefault;
    return pField != nullptr;
}

bool CPropPage::GetIntField(std::string_view strKey, int& nValue, int nDefault) const
{
    const CField* pField = FindField(strKey);
    nValue = pField ? ParseInt(pField->m_strValue) : nDefault;
    return pField != nullptr;
}

bool CPropPage::GetFloatField(std::string_view strKey, double& dValue, double dDefault) const
{
    const CField* pField = FindField(strKey);
    dValue = pField ? ParseFloat(pField->m_strValue) : dDefault;
    return pField != nullptr;
}

// Gives 0 or 1: for value 6 and bit 1, 6 & 2 is 2, shifted down to 1. Bit 30 is the highest
// allowed because 31 is the sign bit.
int CPropPage::TestBit(int nValue, int nBit)
{
    return (nValue & (1 << nBit)) >> nBit;
}

void CPropPage::SetBit(int& nValue, int nBit, bool bOn)
{
    if (bOn)
        nValue |= 1 << nBit;
    else
        nValue &= ~(1 << nBit);
}

// fnSame runs only on an existing field and fnText only when a text is really written. Removing a
// field that does not exist opens no store, so it makes no edit.
template <typename TSame, typename TText>
void CPropPage::StoreField(std::string_view strKey, bool bWrite, TSame fnSame, TText fnText)
{
    if (!CanStore())
        return;
    const CEntity& entity = *GetEntity();
    const CField* pField = entity.LookupField(strKey);
    if (bWrite)
    {
        // A value that reads as the one to store is left as it stands,
        // comment included.
        if (pField && fnSame(pField->m_strValue))
            return;
        Store().SetValue(strKey, fnText());
        return;
    }
    if (pField)
        Store().Remove(strKey);
}

void CPropPage::SetStringField(std::string_view strKey, std::string_view strValue, bool bEnabled)
{
    StoreField(
        strKey, bEnabled && !strValue.empty(), [&](const std::string& str) { return str == strValue; },
        [&] { return std::string(strValue); });
}

// Compares numbers, not texts: storing 7 over "007" leaves "007" and its comment alone.
void CPropPage::SetIntField(std::string_view strKey, int nValue, bool bEnabled)
{
    StoreField(
        strKey, bEnabled, [&](const std::string& str) { return ParseInt(str) == nValue; },
        [&] { return FormatInt(nValue); });
}

void CPropPage::SetFloatField(std::string_view strKey, double dValue, bool bEnabled)
{
    StoreField(
        strKey, bEnabled, [&](const std::string& str) { return ParseFloat(str) == dValue; },
        [&] { return FormatFloat(dValue); });
}

// Takes one sign at most and stops at the first character that is no digit: " -12abc" gives -12,
// "+-5" gives 0.
int CPropPage::ParseInt(std::string_view str)
{
    std::size_t i = 0;
    while (i < str.size() && IsBlank(str[i]))
        ++i;
    bool bNegative = false;
    if (i < str.size() && (str[i] == '+' || str[i] == '-'))
        bNegative = str[i++] == '-';
    long long nValue = 0;
    for (; i < str.size() && IsDigit(str[i]); ++i)
    {
        nValue = nValue * 10 + (str[i] - '0');
        // Capping at INT_MAX + 1 in each round keeps the next multiplication within long long, and
        // still lets "-2147483648" come out exactly. The positive case is brought down to INT_MAX
        // below.
        if (nValue > static_cast<long long>(INT_MAX) + 1)
            nValue = static_cast<long long>(INT_MAX) + 1;
    }
    if (bNegative)
        nValue = -nValue;
    if (nValue > INT_MAX)
        return INT_MAX;
    if (nValue < INT_MIN)
        return INT_MIN;
    return static_cast<int>(nValue);
}

// Finds the longest decimal prefix by hand, then converts just that part: " -1.5e3x" passes
// "1.5e3" on and returns -1500. ".5" and "5." are numbers too.
double CPropPage::ParseFloat(std::string_view str)
{
    std::size_t i = 0;
    while (i < str.size() && IsBlank(str[i]))
        ++i;
    bool bNegative = false;
    if (i < str.size() && (str[i] == '+' || str[i] == '-'))
        bNegative = str[i++] == '-';
    const std::size_t nMantissa = i;
    std::size_t nDigits = 0;
    while (i < str.size() && IsDigit(str[i]))
        ++i, ++nDigits;
    if (i < str.size() && str[i] == '.')
    {
        ++i;
        while (i < str.size() && IsDigit(str[i]))
            ++i, ++nDigits;
    }
    if (nDigits == 0)
        return 0.0;
    // An exponent counts only when digits follow its letter and sign.
    if (i < str.size() && (str[i] == 'e' || str[i] == 'E'))
    {
        // Looks ahead with a second index, so that "2e+" or "2em" falls back to plain 2.
        std::size_t j = i + 1;
        if (j < str.size() && (str[j] == '+' || str[j] == '-'))
            ++j;
        if (j < str.size() && IsDigit(str[j]))
        {
            while (j < str.size() && IsDigit(str[j]))
                ++j;
            i = j;
        }
    }
    // from_chars takes neither blanks nor a plus sign, and never the locale.
    std::string strNumber(str.substr(nMantissa, i - nMantissa));
    double dValue = 0.0;
    const auto result =
        std::from_chars(strNumber.data(), strNumber.data() + strNumber.size(), dValue, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Too large becomes infinite, too small zero, as strtod answers:
        // decide by the decimal magnitude of the number.
        const std::size_t nExp = strNumber.find_first_of("eE");
        const std::string_view strMantissa = std::string_view(strNumber).substr(0, nExp);
        // Counts the power of ten with the mantissa written as 0.d. "1e400" gives 400 + 1 = 401
        // and so infinity; "0.001e-400" gives -400 - 2 = -402 and so zero. ParseInt clamps the
        // exponent, so the sum cannot overflow.
        long long nMagnitude = nExp == std::string::npos ? 0 : ParseInt(std::string_view(strNumber).substr(nExp + 1));
        const std::size_t nPoint = std::min(strMantissa.find('.'), strMantissa.size());
        const std::size_t nFirst = strMantissa.find_first_of("123456789");
        if (nFirst != std::string_view::npos)
            nMagnitude += nFirst < nPoint ? static_cast<long long>(nPoint - nFirst)
                                          : -static_cast<long long>(nFirst - nPoint - 1);
        dValue = nMagnitude > 0 ? HUGE_VAL : 0.0;
    }
    // The sign was cut off before the conversion and returns here, also for an infinity or a zero.
    return bNegative ? -dValue : dValue;
}

std::string CPropPage::FormatInt(int nValue)
{
    // The longest int, "-2147483648", has 11 characters, so to_chars cannot run out of room. It
    // writes no terminator; the end comes from result.ptr.
    char sz[16];
    const auto result = std::to_chars(sz, sz + sizeof(sz), nValue);
    return std::string(sz, result.ptr);
}

// Digits beyond the sixth are lost: 0.1234567 becomes "0.123457" and 1234567 becomes
// "1.23457e+06".
std::string CPropPage::FormatFloat(double dValue)
{
    // "%g": six significant digits, the shorter notation, no trailing zeros.
    char sz[64];
    const auto result = std::to_chars(sz, sz + sizeof(sz), dValue, std::chars_format::general, 6);
    return std::string(sz, result.ptr);
}
