// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AddEntityDlg.h"

#include "ui/Latin1.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "document/DocHost.h"
#include "ui/InputFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace
{
const char* const kTooLong = "Please enter no more than 256 characters.";

void AppendNames(QStringList& aNames, const CClassnameList& list)
{
    for (const std::string& strName : list.GetNames())
        aNames.append(ToQString(strName).toLower());
}
} // namespace

CAddEntityDlg::CAddEntityDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Add Entity"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Laid out by the font: labels are never cut, and the boxes widen
    // with the dialog.
    auto* pClassLabel = new QLabel(QStringLiteral("&Classname:"), this);
    m_pClassname = new QComboBox(this);
    m_pClassname->setEditable(true);
    m_pClassname->setInsertPolicy(QComboBox::NoInsert);
    m_pClassname->setMaxVisibleItems(8);
    m_pClassname->setMinimumContentsLength(24);
    m_pClassname->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CInputFilter::Install(m_pClassname->lineEdit(), CInputFilter::AnyText, kMaxTextLength)->SetLowerCase(true);
    pClassLabel->setBuddy(m_pClassname);

    auto* pNetLabel = new QLabel(QStringLiteral("&Netname:"), this);
    m_pNetname = new QLineEdit(this);
    CInputFilter::Install(m_pNetname, CInputFilter::AnyText, kMaxTextLength);
    pNetLabel->setBuddy(m_pNetname);

    m_pOk = new QPushButton(QStringLiteral("&OK"), this);
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto* pGroup = new QGroupBox(QStringLiteral("Show Entities From:"), this);
    m_pQuake = new QCheckBox(QStringLiteral("Quake"), pGroup);
    m_pTeamFortress = new QCheckBox(QStringLiteral("TeamFortress"), pGroup);
    m_pQuakeII = new QCheckBox(QStringLiteral("Quake II"), pGroup);
    m_pTeamFortressII = new QCheckBox(QStringLiteral("TeamFortress II"), pGroup);
    m_pTeamFortressII->setEnabled(false);
    auto* pGames = new QVBoxLayout(pGroup);
    for (QCheckBox* pBox : {m_pQuake, m_pTeamFortress, m_pQuakeII, m_pTeamFortressII})
        pGames->addWidget(pBox, 0, Qt::AlignLeft);
    pGames->addStretch(1);

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(m_pOk);
    pButtons->addWidget(m_pCancel);
    pButtons->addStretch(1);

    auto* pNames = new QVBoxLayout;
    pNames->addWidget(pClassLabel);
    pNames->addWidget(m_pClassname);
    pNames->addWidget(pNetLabel);
    pNames->addWidget(m_pNetname);
    pNames->addStretch(1);
    pNames->addLayout(pButtons);

    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pNames, 1);
    pLayout->addWidget(pGroup, 0);
    // Wider at will, never shorter than its contents.
    pLayout->setSizeConstraint(QLayout::SetMinimumSize);

    setTabOrder(m_pClassname, m_pNetname);
    setTabOrder(m_pNetname, m_pOk);
    setTabOrder(m_pOk, m_pCancel);
    setTabOrder(m_pCancel, m_pQuake);
    setTabOrder(m_pQuake, m_pTeamFortress);
    setTabOrder(m_pTeamFortress, m_pQuakeII);

    switch (GetMapType())
    {
    case MAPTYPE_TEAMFORTRESS:
        m_bQuake = m_bTeamFortress = true;
        break;
    case MAPTYPE_QUAKE2:
        m_bQuakeII = true;
        break;
    case MAPTYPE_TEAMFORTRESS2:
        m_bQuakeII = m_bTeamFortressII = true;
        break;
    default:
        m_bQuake = true;
        break;
    }

    for (QCheckBox* pBox : {m_pQuake, m_pTeamFortress, m_pQuakeII, m_pTeamFortressII})
        connect(pBox, &QCheckBox::clicked, this, &CAddEntityDlg::OnGameClicked);
    connect(m_pClassname, &QComboBox::editTextChanged, this, &CAddEntityDlg::OnClassnameChanged);
    connect(m_pClassname, qOverload<int>(&QComboBox::activated), this, [this](int) { m_pOk->setEnabled(true); });
    connect(m_pOk, &QPushButton::clicked, this, &CAddEntityDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CAddEntityDlg::reject);
}

void CAddEntityDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    LoadControls();
    RebuildList();
    m_pOk->setEnabled(!m_pClassname->currentText().isEmpty());
}

void CAddEntityDlg::LoadControls()
{
    m_pQuake->setChecked(m_bQuake);
    m_pTeamFortress->setChecked(m_bTeamFortress);
    m_pQuakeII->setChecked(m_bQuakeII);
    m_pTeamFortressII->setChecked(m_bTeamFortressII);
    // A preset longer than the limit is shown whole; OK refuses it.
    m_pClassname->setEditText(ToQString(m_strClassname).toLower());
    m_pNetname->setText(ToQString(m_strNetname));
}

void CAddEntityDlg::ReadControls()
{
    m_bQuake = m_pQuake->isChecked();
    m_bTeamFortress = m_pTeamFortress->isChecked();
    m_bQuakeII = m_pQuakeII->isChecked();
    m_bTeamFortressII = m_pTeamFortressII->isChecked();
    m_strClassname = ToStdString(m_pClassname->currentText());
    m_strNetname = ToStdString(m_pNetname->text());
}

void CAddEntityDlg::RebuildList()
{
    ReadControls();
    const QString strText = m_pClassname->currentText();
    QStringList aNames;
    if (m_bQuake)
        AppendNames(aNames, QuakeClassnames);
    if (m_bTeamFortress)
        AppendNames(aNames, TeamFortressClassnames);
    if (m_bQuakeII)
        AppendNames(aNames, QuakeIIClassnames);
    if (m_bTeamFortressII)
        AppendNames(aNames, TeamFortressIIClassnames);
    std::sort(aNames.begin(), aNames.end());
    const QSignalBlocker blocker(m_pClassname);
    m_pClassname->clear();
    m_pClassname->addItems(aNames);
    m_pClassname->setCurrentIndex(-1);
    m_pClassname->setEditText(strText);
}

void CAddEntityDlg::OnGameClicked()
{
    RebuildList();
}

void CAddEntityDlg::OnClassnameChanged(const QString& strText)
{
    m_pOk->setEnabled(!strText.isEmpty());
}

void CAddEntityDlg::accept()
{
    QWidget* pTooLong = nullptr;
    if (m_pClassname->currentText().size() > kMaxTextLength)
        pTooLong = m_pClassname;
    else if (m_pNetname->text().size() > kMaxTextLength)
        pTooLong = m_pNetname;
    if (!pTooLong &&
        (!CInputFilter::IsStorable(m_pClassname->currentText()) || !CInputFilter::IsStorable(m_pNetname->text())))
        return;
    if (pTooLong)
    {
        if (m_pHost)
            m_pHost->ShowMessage(kTooLong);
        else
            QMessageBox::warning(this, QStringLiteral("Tavik"), QString::fromLatin1(kTooLong));
        pTooLong->setFocus();
        return;
    }
    ReadControls();
    QDialog::accept();
}
