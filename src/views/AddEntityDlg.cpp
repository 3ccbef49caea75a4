#include "views/AddEntityDlg.h"

#include "ui/Latin1.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "document/DocHost.h"
#include "ui/InputFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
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

    auto* pClassLabel = new QLabel(QStringLiteral("&Classname:"), this);
    pClassLabel->setGeometry(Dlu(7, 7, 37, 8));
    m_pClassname = new QComboBox(this);
    m_pClassname->setEditable(true);
    m_pClassname->setInsertPolicy(QComboBox::NoInsert);
    m_pClassname->setMaxVisibleItems(8);
    CInputFilter::Install(m_pClassname->lineEdit(), CInputFilter::AnyText, kMaxTextLength)->SetLowerCase(true);
    const QRect rcCombo = Dlu(7, 17, 172, 61);
    m_pClassname->setGeometry(rcCombo.x(), rcCombo.y(), rcCombo.width(), m_pClassname->sizeHint().height());
    pClassLabel->setBuddy(m_pClassname);

    auto* pNetLabel = new QLabel(QStringLiteral("&Netname:"), this);
    pNetLabel->setGeometry(Dlu(7, 35, 32, 8));
    m_pNetname = new QLineEdit(this);
    CInputFilter::Install(m_pNetname, CInputFilter::AnyText, kMaxTextLength);
    m_pNetname->setGeometry(Dlu(7, 44, 172, 14));
    pNetLabel->setBuddy(m_pNetname);

    m_pOk = new QPushButton(QStringLiteral("&OK"), this);
    m_pOk->setGeometry(Dlu(30, 64, 50, 14));
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_pCancel->setGeometry(Dlu(106, 64, 50, 14));

    auto* pGroup = new QGroupBox(QStringLiteral("Show Entities From:"), this);
    pGroup->setGeometry(Dlu(189, 7, 83, 72));
    const QPoint ptGroup = pGroup->pos();
    const auto placeCheck = [&](const char* pszText, int y, int w) {
        auto* pBox = new QCheckBox(QString::fromLatin1(pszText), pGroup);
        const QRect rc = Dlu(196, y, w, 10);
        pBox->setGeometry(rc.translated(-ptGroup));
        return pBox;
    };
    m_pQuake = placeCheck("Quake", 18, 37);
    m_pTeamFortress = placeCheck("TeamFortress", 30, 59);
    m_pQuakeII = placeCheck("Quake II", 42, 43);
    m_pTeamFortressII = placeCheck("TeamFortress II", 54, 65);
    m_pTeamFortressII->setEnabled(false);

    setFixedSize(Dlu(0, 0, 279, 86).size());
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

QRect CAddEntityDlg::Dlu(int x, int y, int w, int h) const
{
    const QFontMetrics fm(font());
    const double dx = fm.averageCharWidth() / 4.0;
    const double dy = fm.height() / 8.0;
    return QRect(static_cast<int>(x * dx), static_cast<int>(y * dy), static_cast<int>(w * dx),
                 static_cast<int>(h * dy));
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
    if (!pTooLong && (!CInputFilter::IsStorable(m_pClassname->currentText()) ||
                      !CInputFilter::IsStorable(m_pNetname->text())))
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
