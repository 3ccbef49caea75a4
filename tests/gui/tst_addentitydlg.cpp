// SPDX-License-Identifier: GPL-3.0-or-later
// The Add Entity dialog on the real widget: presets from the map type,
// the classname list, OK's enabling, the length limits and the characters
// a name may not hold.

#include "ScriptedDocHost.h"

#include "ui/Latin1.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "views/AddEntityDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace
{
QStringList Offered(const CAddEntityDlg& dlg)
{
    QStringList a;
    for (int i = 0; i < dlg.GetClassnameBox()->count(); ++i)
        a.append(dlg.GetClassnameBox()->itemText(i));
    return a;
}
} // namespace

class TestAddEntityDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        BuildClassnameLists();
    }
    void cleanup() { SetMapType(MAPTYPE_QUAKE); }

    void controls()
    {
        CAddEntityDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Add Entity"));
        QVERIFY(!dlg.parent());
        QCOMPARE(dlg.GetOkButton()->text(), QStringLiteral("&OK"));
        QVERIFY(dlg.GetOkButton()->isDefault());
        QCOMPARE(dlg.GetQuakeBox()->text(), QStringLiteral("Quake"));
        QCOMPARE(dlg.GetTeamFortressBox()->text(), QStringLiteral("TeamFortress"));
        QCOMPARE(dlg.GetQuakeIIBox()->text(), QStringLiteral("Quake II"));
        QCOMPARE(dlg.GetTeamFortressIIBox()->text(), QStringLiteral("TeamFortress II"));
        QVERIFY(!dlg.GetTeamFortressIIBox()->isEnabled());
        QVERIFY(dlg.GetClassnameBox()->isEditable());
        const QStringList aTexts = {"&Classname:", "&Netname:", "&Cancel", "Show Entities From:"};
        QString strAll;
        for (const QWidget* p : dlg.findChildren<QWidget*>())
            strAll += p->property("text").toString() + p->property("title").toString() + QLatin1Char('|');
        for (const QString& str : aTexts)
            QVERIFY2(strAll.contains(str), qPrintable(str));
    }

    void presetsFromTheMapType_data()
    {
        QTest::addColumn<int>("nMapType");
        QTest::addColumn<bool>("bQuake");
        QTest::addColumn<bool>("bTeamFortress");
        QTest::addColumn<bool>("bQuakeII");
        QTest::addColumn<bool>("bTeamFortressII");
        QTest::newRow("Quake") << 0 << true << false << false << false;
        QTest::newRow("TeamFortress") << 1 << true << true << false << false;
        QTest::newRow("Quake II") << 2 << false << false << true << false;
        QTest::newRow("TeamFortress II") << 3 << false << false << true << true;
    }

    void presetsFromTheMapType()
    {
        QFETCH(int, nMapType);
        QFETCH(bool, bQuake);
        QFETCH(bool, bTeamFortress);
        QFETCH(bool, bQuakeII);
        QFETCH(bool, bTeamFortressII);
        SetMapType(static_cast<EMapType>(nMapType));
        CAddEntityDlg dlg;
        dlg.show();
        QCOMPARE(dlg.GetQuakeBox()->isChecked(), bQuake);
        QCOMPARE(dlg.GetTeamFortressBox()->isChecked(), bTeamFortress);
        QCOMPARE(dlg.GetQuakeIIBox()->isChecked(), bQuakeII);
        QCOMPARE(dlg.GetTeamFortressIIBox()->isChecked(), bTeamFortressII);
        // The list holds the checked games' classnames, lower case, sorted.
        qsizetype nExpected = 0;
        if (bQuake)
            nExpected += static_cast<qsizetype>(QuakeClassnames.GetCount());
        if (bTeamFortress)
            nExpected += static_cast<qsizetype>(TeamFortressClassnames.GetCount());
        if (bQuakeII)
            nExpected += static_cast<qsizetype>(QuakeIIClassnames.GetCount());
        if (bTeamFortressII)
            nExpected += static_cast<qsizetype>(TeamFortressIIClassnames.GetCount());
        const QStringList aOffered = Offered(dlg);
        QCOMPARE(aOffered.size(), nExpected);
        QStringList aSorted = aOffered;
        std::sort(aSorted.begin(), aSorted.end());
        QCOMPARE(aOffered, aSorted);
        for (const QString& str : aOffered)
            QCOMPARE(str, str.toLower());
        QVERIFY(!dlg.GetOkButton()->isEnabled());
    }

    void checkBoxesRebuildTheList()
    {
        CAddEntityDlg dlg;
        dlg.SetClassname("Light_Fluoro");
        dlg.show();
        QCOMPARE(dlg.GetClassnameBox()->currentText(), QStringLiteral("light_fluoro"));
        QVERIFY(dlg.GetOkButton()->isEnabled());
        const QStringList aQuake = Offered(dlg);
        QVERIFY(aQuake.contains(QStringLiteral("item_armorinv")));
        QVERIFY(!aQuake.contains(QStringLiteral("info_tfgoal")));
        QTest::mouseClick(dlg.GetTeamFortressBox(), Qt::LeftButton);
        QVERIFY(Offered(dlg).contains(QStringLiteral("info_tfgoal")));
        // The typed classname survives the rebuild.
        QCOMPARE(dlg.GetClassnameBox()->currentText(), QStringLiteral("light_fluoro"));
        // Nothing checked: an empty list, yet a typed classname enables OK.
        QTest::mouseClick(dlg.GetTeamFortressBox(), Qt::LeftButton);
        QTest::mouseClick(dlg.GetQuakeBox(), Qt::LeftButton);
        QVERIFY(Offered(dlg).isEmpty());
        QLineEdit* pEdit = dlg.GetClassnameBox()->lineEdit();
        pEdit->clear();
        QVERIFY(!dlg.GetOkButton()->isEnabled());
        QTest::keyClicks(pEdit, QStringLiteral("My_Thing"));
        QVERIFY(dlg.GetOkButton()->isEnabled());
        QCOMPARE(pEdit->text(), QStringLiteral("my_thing"));
        QTest::keyClicks(dlg.GetNetnameEdit(), QStringLiteral("Big \"One\""));
        QCOMPARE(dlg.GetNetnameEdit()->text(), QStringLiteral("Big One"));
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetClassname(), std::string("my_thing"));
        QCOMPARE(dlg.GetNetname(), std::string("Big One"));
    }

    void choosingFromTheListEnablesOk()
    {
        CAddEntityDlg dlg;
        dlg.show();
        QVERIFY(!dlg.GetOkButton()->isEnabled());
        QComboBox* pBox = dlg.GetClassnameBox();
        const int nIndex = pBox->findText(QStringLiteral("worldspawn"));
        QVERIFY(nIndex >= 0);
        pBox->setCurrentIndex(nIndex);
        emit pBox->activated(nIndex);
        QVERIFY(dlg.GetOkButton()->isEnabled());
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.GetClassname(), std::string("worldspawn"));
        QCOMPARE(dlg.GetNetname(), std::string());
    }

    void lengthLimits()
    {
        CAddEntityDlg dlg;
        CScriptedDocHost host;
        dlg.SetHost(&host);
        dlg.show();
        QLineEdit* pEdit = dlg.GetClassnameBox()->lineEdit();
        const QString str256(256, QLatin1Char('a'));
        pEdit->setText(str256);
        QTest::keyClicks(pEdit, QStringLiteral("b"));
        QCOMPARE(pEdit->text(), str256);
        QTest::keyClicks(dlg.GetNetnameEdit(), QString(300, QLatin1Char('n')));
        QCOMPARE(dlg.GetNetnameEdit()->text().size(), 256);
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetClassname().size(), std::size_t(256));
        QVERIFY(host.m_aMessages.empty());
    }

    void longerPresetIsRefusedOnOk()
    {
        CAddEntityDlg dlg;
        CScriptedDocHost host;
        dlg.SetHost(&host);
        dlg.SetClassname(std::string(300, 'c'));
        dlg.show();
        // Shown whole, never cut.
        QLineEdit* pEdit = dlg.GetClassnameBox()->lineEdit();
        QCOMPARE(pEdit->text().size(), 300);
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(host.m_aMessages, std::vector<std::string>({"Please enter no more than 256 characters."}));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // Shortening it is allowed, growing it is not.
        pEdit->setCursorPosition(300);
        QTest::keyClick(pEdit, Qt::Key_Backspace);
        QCOMPARE(pEdit->text().size(), 299);
        QTest::keyClicks(pEdit, QStringLiteral("x"));
        QCOMPARE(pEdit->text().size(), 299);
        pEdit->setText(QString(256, QLatin1Char('c')));
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void upperHalfCharactersAreKept()
    {
        CAddEntityDlg dlg;
        dlg.show();
        QLineEdit* pEdit = dlg.GetNetnameEdit();
        pEdit->setText(QString::fromLatin1("\xC0\xFF"));
        dlg.GetClassnameBox()->lineEdit()->setText(QStringLiteral("info_null"));
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.GetNetname(), std::string("\xC0\xFF"));
    }
};

QTEST_MAIN(TestAddEntityDlg)
#include "tst_addentitydlg.moc"
