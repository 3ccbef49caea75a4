// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/DataExchange.h"

#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "ui/InputFilter.h"
#include "props/NumberEdit.h"
#include "props/PropPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

// Ties each declared control to one int or string member by pointer and moves values both ways. A
// declaration goes through Add, which appends an item, puts it last in the pull order and connects
// the control's signals. A user's change marks the item touched and then tells the page; Push sets
// a flag that silences those handlers. Pull, Validate and IsFailing read a control through the
// same PullItem, so they agree on what fails. Controls and members are held as plain pointers and
// must live as long as they are used here.
CDataExchange::CDataExchange(CPropPage& page) : m_page(page) {}

std::size_t CDataExchange::Add(CItem item)
{
    // Items are only appended, so an item number stays valid for good. The pull order and the
    // signal handlers rely on that, as the vector may move its items when it grows.
    m_aItems.push_back(std::move(item));
    m_aPullOrder.push_back(m_aItems.size() - 1);
    Connect(m_aItems.size() - 1);
    return m_aItems.size() - 1;
}

std::size_t CDataExchange::CheckBox(QCheckBox* pBox, int& nMember)
{
    return Add(CItem{EKind::Check, pBox, {}, &nMember, nullptr});
}

std::size_t CDataExchange::RadioGroup(std::initializer_list<QAbstractButton*> aButtons, int& nMember)
{
    return RadioGroup(std::vector<QAbstractButton*>(aButtons), nMember);
}

std::size_t CDataExchange::RadioGroup(const std::vector<QAbstractButton*>& aButtons, int& nMember)
{
    // The first button stands for the group as its control, so SetPullOrder knows the group by
    // that button. An empty list leaves the control null.
    QWidget* pFirst = aButtons.empty() ? nullptr : aButtons.front();
    // One group each, even where several share a frame.
    auto* pGroup = new QButtonGroup(&m_page);
    // A button's place in this list is the value the member gets, so reordering the buttons
    // changes what is stored.
    for (QAbstractButton* pButton : aButtons)
        pGroup->addButton(pButton);
    return Add(CItem{EKind::Radio, pFirst, aButtons, &nMember, nullptr});
}

std::size_t CDataExchange::ComboIndex(QComboBox* pCombo, int& nMember)
{
    return Add(CItem{EKind::ComboIndex, pCombo, {}, &nMember, nullptr});
}

std::size_t CDataExchange::ComboText(QComboBox* pCombo, std::string& strMember, int nMaxLength)
{
    // A list that cannot be typed in has no line edit to filter, and nMaxLength has no effect on
    // it.
    if (pCombo->isEditable() && pCombo->lineEdit())
        CInputFilter::Install(pCombo->lineEdit(), CInputFilter::AnyText, nMaxLength);
    return Add(CItem{EKind::ComboText, pCombo, {}, nullptr, &strMember});
}

std::size_t CDataExchange::NumberBox(CNumberEdit* pEdit, int& nMember)
{
    pEdit->ClearRange();
    return Add(CItem{EKind::Number, pEdit, {}, &nMember, nullptr});
}

std::size_t CDataExchange::NumberBox(CNumberEdit* pEdit, int& nMember, int nMin, int nMax)
{
    pEdit->SetRange(nMin, nMax);
    return Add(CItem{EKind::Number, pEdit, {}, &nMember, nullptr});
}

std::size_t CDataExchange::TextBox(QLineEdit* pEdit, std::string& strMember, int nMaxLength)
{
    CInputFilter::Install(pEdit, CInputFilter::AnyText, nMaxLength);
    return Add(CItem{EKind::Text, pEdit, {}, nullptr, &strMember});
}

std::size_t CDataExchange::MultiLineBox(QPlainTextEdit* pEdit, std::string& strMember)
{
    return Add(CItem{EKind::MultiLine, pEdit, {}, nullptr, &strMember});
}

std::size_t CDataExchange::Slider(QAbstractSlider* pSlider, int& nMember)
{
    return Add(CItem{EKind::Slider, pSlider, {}, &nMember, nullptr});
}

void CDataExchange::SetPullOrder(std::initializer_list<QWidget*> aControls)
{
    // With items 0, 1 and 2, naming the controls of 2 and 0 gives the order 2, 0, 1. Only items
    // declared so far are found, so this call has to follow the declarations it reorders.
    std::vector<std::size_t> aOrder;
    for (QWidget* pControl : aControls)
    {
        for (std::size_t i = 0; i < m_aItems.size(); ++i)
        {
            if (m_aItems[i].m_pControl == pControl)
                aOrder.push_back(i);
        }
    }
    // Adds the items not named, in declaration order; without this they would not be pulled at
    // all.
    for (std::size_t i = 0; i < m_aItems.size(); ++i)
    {
        if (std::find(aOrder.begin(), aOrder.end(), i) == aOrder.end())
            aOrder.push_back(i);
    }
    m_aPullOrder = aOrder;
}

bool CDataExchange::IsTouched() const
{
    return std::any_of(m_aItems.begin(), m_aItems.end(), [](const CItem& item) { return item.m_bTouched; });
}

bool CDataExchange::IsTouched(std::size_t nItem) const
{
    // A number past the end counts as untouched, and IsFailing relies on this check before it
    // indexes the items.
    return nItem < m_aItems.size() && m_aItems[nItem].m_bTouched;
}

void CDataExchange::ClearTouched()
{
    // Only the marks go. The values that number boxes fall back on are renewed by Push.
    for (CItem& item : m_aItems)
        item.m_bTouched = false;
}

std::vector<QWidget*> CDataExchange::GetControls(std::size_t nItem) const
{
    if (nItem >= m_aItems.size())
        return {};
    const CItem& item = m_aItems[nItem];
    // A radio group's first button comes twice, once as the item's control and once from the
    // button list, so callers must cope with a duplicate.
    std::vector<QWidget*> a(item.m_aButtons.begin(), item.m_aButtons.end());
    if (item.m_pControl)
        a.insert(a.begin(), item.m_pControl);
    return a;
}

bool CDataExchange::IsFailing(std::size_t nItem) const
{
    return IsTouched(nItem) && !PullItem(m_aItems[nItem], false, nullptr);
}

void CDataExchange::Connect(std::size_t nItem)
{
    // The handlers capture the item number and not the reference below, which a later Add could
    // leave dangling. The page is the context object of each connection, so Qt drops them when the
    // page is destroyed.
    CPropPage* pPage = &m_page;
    const CItem& item = m_aItems[nItem];
    // Only what the user does: loading the controls must not store. The
    // signals that loading also raises are ignored while pushing.
    auto fnChanged = [this, pPage, nItem] {
        if (m_bPushing)
            return;
        // The mark is set before the page hears of the change, because a pull started from there
        // passes over the failures of untouched items.
        m_aItems[nItem].m_bTouched = true;
        pPage->OnFieldChanged();
    };
    switch (item.m_eKind)
    {
    case EKind::Check:
        // Qt raises clicked for a click but not for setChecked, so loading the box does not look
        // like a change.
        QObject::connect(static_cast<QCheckBox*>(item.m_pControl), &QAbstractButton::clicked, pPage, fnChanged);
        break;
    case EKind::Radio:
        for (QAbstractButton* pButton : item.m_aButtons)
            QObject::connect(pButton, &QAbstractButton::clicked, pPage, fnChanged);
        break;
    case EKind::ComboIndex:
    case EKind::ComboText:
    {
        auto* pCombo = static_cast<QComboBox*>(item.m_pControl);
        // Choosing an entry raises activated, but typing alone does not, so an editable box needs
        // textEdited as well.
        QObject::connect(pCombo, &QComboBox::activated, pPage, fnChanged);
        if (item.m_eKind == EKind::ComboText && pCombo->isEditable() && pCombo->lineEdit())
            QObject::connect(pCombo->lineEdit(), &QLineEdit::textEdited, pPage, fnChanged);
        break;
    }
    case EKind::Number:
    {
        auto* pEdit = static_cast<CNumberEdit*>(item.m_pControl);
        QObject::connect(pEdit, &QLineEdit::textEdited, pPage, fnChanged);
        // The end of an edit makes what the box holds the value to fall
        // back on, when it holds one.
        QObject::connect(pEdit, &QLineEdit::editingFinished, pPage, [this, pEdit, nItem] {
            int nValue = 0;
            // With 12 typed and finished in a box of 0 to 999, this keeps 12. If 1200 is typed
            // next, GetValue fails, 12 stays, and Pull puts it back.
            if (pEdit->GetValue(nValue))
                m_aItems[nItem].m_nFinished = nValue;
        });
        break;
    }
    case EKind::Text:
        QObject::connect(static_cast<QLineEdit*>(item.m_pControl), &QLineEdit::textEdited, pPage, fnChanged);
        break;
    case EKind::MultiLine:
        // Qt raises textChanged, and valueChanged of a slider, for changes made by code too. For
        // these two only the pushing flag tells a load from the user, so setting them outside Push
        // counts as a change.
        QObject::connect(static_cast<QPlainTextEdit*>(item.m_pControl), &QPlainTextEdit::textChanged, pPage, fnChanged);
        break;
    case EKind::Slider:
        QObject::connect(static_cast<QAbstractSlider*>(item.m_pControl), &QAbstractSlider::valueChanged, pPage,
                         fnChanged);
        break;
    }
}

void CDataExchange::PushItem(const CItem& item)
{
    switch (item.m_eKind)
    {
    case EKind::Check:
        // Any nonzero member checks the box, and the next pull writes it back as 1.
        static_cast<QCheckBox*>(item.m_pControl)->setChecked(*item.m_pnMember != 0);
        break;
    case EKind::Radio:
        // The member is an index into the buttons; -1 or an index past the end leaves none
        // checked.
        for (std::size_t i = 0; i < item.m_aButtons.size(); ++i)
        {
            QAbstractButton* pButton = item.m_aButtons[i];
            const bool bCheck = static_cast<int>(i) == *item.m_pnMember;
            if (pButton->isChecked() == bCheck)
                continue;
            // An exclusive button cannot be unchecked on its own.
            QButtonGroup* pGroup = pButton->group();
            // The setting found here is put back after the change, since a button or group need
            // not be exclusive. Going from button 2 to button 0 checks 0 first, and both stay
            // checked until the loop reaches 2.
            const bool bExclusive = pGroup ? pGroup->exclusive() : pButton->autoExclusive();
            if (pGroup)
                pGroup->setExclusive(false);
            else
                pButton->setAutoExclusive(false);
            pButton->setChecked(bCheck);
            if (pGroup)
                pGroup->setExclusive(bExclusive);
            else
                pButton->setAutoExclusive(bExclusive);
        }
        break;
    case EKind::ComboIndex:
    {
        auto* pCombo = static_cast<QComboBox*>(item.m_pControl);
        const int n = *item.m_pnMember;
        // An index the list does not have clears the selection, and a later pull then stores -1 in
        // place of that index.
        pCombo->setCurrentIndex(n >= 0 && n < pCombo->count() ? n : -1);
        break;
    }
    case EKind::ComboText:
    {
        auto* pCombo = static_cast<QComboBox*>(item.m_pControl);
        if (pCombo->isEditable() && pCombo->lineEdit())
        {
            CLongValue::SetText(pCombo->lineEdit(), std::string_view(*item.m_pstrMember));
        }
        else
        {
            // No entry begins with a text longer than a box shows.
            const QString str = ToQString(std::string_view(*item.m_pstrMember).substr(0, CLongValue::kMaxShown + 1));
            // The first match wins: for the member "1", an entry "10" placed before "1" is the one
            // selected.
            int nFound = -1;
            for (int i = 0; i < pCombo->count() && nFound < 0; ++i)
            {
                if (pCombo->itemText(i).startsWith(str, Qt::CaseInsensitive))
                    nFound = i;
            }
            pCombo->setCurrentIndex(nFound);
        }
        break;
    }
    case EKind::Number:
        static_cast<CNumberEdit*>(item.m_pControl)->SetValue(*item.m_pnMember);
        break;
    case EKind::Text:
        CLongValue::SetText(static_cast<QLineEdit*>(item.m_pControl), std::string_view(*item.m_pstrMember));
        break;
    case EKind::MultiLine:
        CLongValue::SetText(static_cast<QPlainTextEdit*>(item.m_pControl), std::string_view(*item.m_pstrMember));
        break;
    case EKind::Slider:
        static_cast<QAbstractSlider*>(item.m_pControl)->setValue(*item.m_pnMember);
        break;
    }
}

// With bStore false this only tests, which Validate and IsFailing need. Number boxes are the one
// kind that can fail; pFailure may be null when the caller does not need the reason.
bool CDataExchange::PullItem(const CItem& item, bool bStore, CFailure* pFailure)
{
    switch (item.m_eKind)
    {
    case EKind::Check:
        if (bStore)
            *item.m_pnMember = static_cast<QCheckBox*>(item.m_pControl)->isChecked() ? 1 : 0;
        return true;
    case EKind::Radio:
        if (bStore)
        {
            int nChecked = -1;
            for (std::size_t i = 0; i < item.m_aButtons.size() && nChecked < 0; ++i)
            {
                if (item.m_aButtons[i]->isChecked())
                    nChecked = static_cast<int>(i);
            }
            *item.m_pnMember = nChecked;
        }
        return true;
    case EKind::ComboIndex:
        if (bStore)
            *item.m_pnMember = static_cast<QComboBox*>(item.m_pControl)->currentIndex();
        return true;
    case EKind::ComboText:
        if (bStore && !CLongValue::Keeps(static_cast<QComboBox*>(item.m_pControl)->lineEdit()))
        {
            // Without a line edit the member takes the selected entry's whole text, not just the
            // beginning that selected it. With nothing selected it becomes empty.
            const auto* pCombo = static_cast<QComboBox*>(item.m_pControl);
            *item.m_pstrMember =
                ToStdString(pCombo->lineEdit() ? CLongValue::Text(pCombo->lineEdit()) : pCombo->currentText());
        }
        return true;
    case EKind::Number:
    {
        // The value goes through a local, so a failed read leaves the member alone; falling back
        // to the finished value is left to Pull.
        int nValue = 0;
        QString strMessage;
        if (!static_cast<CNumberEdit*>(item.m_pControl)->GetValue(nValue, &strMessage))
        {
            if (pFailure)
                *pFailure = CFailure{item.m_pControl, strMessage};
            return false;
        }
        if (bStore)
            *item.m_pnMember = nValue;
        return true;
    }
    // A box that keeps a value too long for it leaves the member as it is.
    case EKind::Text:
        if (bStore && !CLongValue::Keeps(item.m_pControl))
            *item.m_pstrMember = ToStdString(CLongValue::Text(static_cast<QLineEdit*>(item.m_pControl)));
        return true;
    case EKind::MultiLine:
        if (bStore && !CLongValue::Keeps(item.m_pControl))
        {
            // The box separates lines with LF; the page's text uses CR LF.
            QString str = CLongValue::Text(static_cast<QPlainTextEdit*>(item.m_pControl));
            str.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            *item.m_pstrMember = ToStdString(str);
        }
        return true;
    case EKind::Slider:
        if (bStore)
            *item.m_pnMember = static_cast<QAbstractSlider*>(item.m_pControl)->value();
        return true;
    }
    return true;
}

void CDataExchange::Push()
{
    // If a signal raised while pushing leads to another Push, the inner call must leave the flag
    // set for the rest of the outer one.
    const bool bWasPushing = m_bPushing;
    m_bPushing = true;
    for (CItem& item : m_aItems)
    {
        PushItem(item);
        // A loaded value outside the box's range counts as finished too, so a failed edit can
        // bring it back unchanged.
        if (item.m_eKind == EKind::Number)
            item.m_nFinished = *item.m_pnMember;
    }
    m_bPushing = bWasPushing;
}

std::optional<CDataExchange::CFailure> CDataExchange::Pull(bool bPastFailures)
{
    std::optional<CFailure> first;
    for (std::size_t nItem : m_aPullOrder)
    {
        const CItem& item = m_aItems[nItem];
        CFailure failure;
        // The read comes first, so untouched controls are stored as well when they can be read.
        // Only the failure of an untouched one is passed over, and its member stays as loaded.
        if (PullItem(item, true, &failure) || !item.m_bTouched)
            continue;
        // This has to come before the break below, so that the failing member already holds its
        // fallback when the pull stops there.
        if (item.m_eKind == EKind::Number)
            *item.m_pnMember = item.m_nFinished;
        if (!first)
            first = failure;
        if (!bPastFailures)
            break;
    }
    return first;
}

std::optional<CDataExchange::CFailure> CDataExchange::Validate() const
{
    // Walking the pull order makes this name the same control that Pull would report first.
    for (std::size_t nItem : m_aPullOrder)
    {
        const CItem& item = m_aItems[nItem];
        CFailure failure;
        if (item.m_bTouched && !PullItem(item, false, &failure))
            return failure;
    }
    return std::nullopt;
}
