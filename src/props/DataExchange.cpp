#include "props/DataExchange.h"

#include "ui/Latin1.h"
#include "ui/InputFilter.h"
#include "props/NumberEdit.h"
#include "props/PropPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

CDataExchange::CDataExchange(CPropPage& page) : m_page(page) {}

void CDataExchange::CheckBox(QCheckBox* pBox, int& nMember)
{
    m_aItems.push_back(CItem{EKind::Check, pBox, {}, &nMember, nullptr});
    Connect(m_aItems.back());
}

void CDataExchange::RadioGroup(std::initializer_list<QAbstractButton*> aButtons, int& nMember)
{
    QWidget* pFirst = aButtons.size() ? *aButtons.begin() : nullptr;
    m_aItems.push_back(CItem{EKind::Radio, pFirst, std::vector<QAbstractButton*>(aButtons), &nMember, nullptr});
    Connect(m_aItems.back());
}

void CDataExchange::ComboIndex(QComboBox* pCombo, int& nMember)
{
    m_aItems.push_back(CItem{EKind::ComboIndex, pCombo, {}, &nMember, nullptr});
    Connect(m_aItems.back());
}

void CDataExchange::ComboText(QComboBox* pCombo, std::string& strMember, int nMaxLength)
{
    if (pCombo->isEditable() && pCombo->lineEdit())
        CInputFilter::Install(pCombo->lineEdit(), CInputFilter::AnyText, nMaxLength);
    m_aItems.push_back(CItem{EKind::ComboText, pCombo, {}, nullptr, &strMember});
    Connect(m_aItems.back());
}

void CDataExchange::NumberBox(CNumberEdit* pEdit, int& nMember)
{
    pEdit->ClearRange();
    m_aItems.push_back(CItem{EKind::Number, pEdit, {}, &nMember, nullptr});
    Connect(m_aItems.back());
}

void CDataExchange::NumberBox(CNumberEdit* pEdit, int& nMember, int nMin, int nMax)
{
    pEdit->SetRange(nMin, nMax);
    m_aItems.push_back(CItem{EKind::Number, pEdit, {}, &nMember, nullptr});
    Connect(m_aItems.back());
}

void CDataExchange::TextBox(QLineEdit* pEdit, std::string& strMember, int nMaxLength)
{
    CInputFilter::Install(pEdit, CInputFilter::AnyText, nMaxLength);
    m_aItems.push_back(CItem{EKind::Text, pEdit, {}, nullptr, &strMember});
    Connect(m_aItems.back());
}

void CDataExchange::Connect(const CItem& item)
{
    CPropPage* pPage = &m_page;
    auto fnChanged = [pPage] { pPage->OnFieldChanged(); };
    // Only what the user does: loading the controls must not store.
    switch (item.m_eKind)
    {
    case EKind::Check:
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
        QObject::connect(pCombo, &QComboBox::activated, pPage, fnChanged);
        if (item.m_eKind == EKind::ComboText && pCombo->isEditable() && pCombo->lineEdit())
            QObject::connect(pCombo->lineEdit(), &QLineEdit::textEdited, pPage, fnChanged);
        break;
    }
    case EKind::Number:
    case EKind::Text:
        QObject::connect(static_cast<QLineEdit*>(item.m_pControl), &QLineEdit::textEdited, pPage, fnChanged);
        break;
    }
}

void CDataExchange::PushItem(const CItem& item)
{
    switch (item.m_eKind)
    {
    case EKind::Check:
        static_cast<QCheckBox*>(item.m_pControl)->setChecked(*item.m_pnMember != 0);
        break;
    case EKind::Radio:
        for (std::size_t i = 0; i < item.m_aButtons.size(); ++i)
        {
            QAbstractButton* pButton = item.m_aButtons[i];
            const bool bCheck = static_cast<int>(i) == *item.m_pnMember;
            if (pButton->isChecked() == bCheck)
                continue;
            // An exclusive button cannot be unchecked on its own.
            const bool bExclusive = pButton->autoExclusive();
            pButton->setAutoExclusive(false);
            pButton->setChecked(bCheck);
            pButton->setAutoExclusive(bExclusive);
        }
        break;
    case EKind::ComboIndex:
    {
        auto* pCombo = static_cast<QComboBox*>(item.m_pControl);
        const int n = *item.m_pnMember;
        pCombo->setCurrentIndex(n >= 0 && n < pCombo->count() ? n : -1);
        break;
    }
    case EKind::ComboText:
    {
        auto* pCombo = static_cast<QComboBox*>(item.m_pControl);
        const QString str = ToQString(*item.m_pstrMember);
        if (pCombo->isEditable() && pCombo->lineEdit())
        {
            CInputFilter::SetText(pCombo->lineEdit(), str);
        }
        else
        {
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
        CInputFilter::SetText(static_cast<QLineEdit*>(item.m_pControl), ToQString(*item.m_pstrMember));
        break;
    }
}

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
        if (bStore)
            *item.m_pstrMember = ToStdString(static_cast<QComboBox*>(item.m_pControl)->currentText());
        return true;
    case EKind::Number:
    {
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
    case EKind::Text:
        if (bStore)
            *item.m_pstrMember = ToStdString(static_cast<QLineEdit*>(item.m_pControl)->text());
        return true;
    }
    return true;
}

void CDataExchange::Push() const
{
    for (const CItem& item : m_aItems)
        PushItem(item);
}

std::optional<CDataExchange::CFailure> CDataExchange::Pull(bool bPastFailures)
{
    std::optional<CFailure> first;
    for (const CItem& item : m_aItems)
    {
        CFailure failure;
        if (PullItem(item, true, &failure))
            continue;
        if (!first)
            first = failure;
        if (!bPastFailures)
            break;
    }
    return first;
}

std::optional<CDataExchange::CFailure> CDataExchange::Validate() const
{
    for (const CItem& item : m_aItems)
    {
        CFailure failure;
        if (!PullItem(item, false, &failure))
            return failure;
    }
    return std::nullopt;
}
