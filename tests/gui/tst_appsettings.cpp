// SPDX-License-Identifier: GPL-3.0-or-later
// Settings: defaults without stored values, values that cannot be read,
// and what one run leaves for the next.

#include "AppFixture.h"

#include "ui/Latin1.h"
#include "model/EntityWriter.h"
#include "model/FileKind.h"

#include <QSettings>
#include <QTest>

// Runs the application fixture against the QSettings store and checks both directions: what Start
// reads from it and what Stop writes to it. Each test clears the store before its first Start;
// tests of reading put their own value in between the two. Tests of writing call Stop first, then
// open the store themselves and look at the raw keys. The map type and the confirmation switches
// are reached through free functions, not through the fixture, so they can carry values from one
// run into the next, and several tests set or reset them for that reason.
class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void DefaultsWithoutStoredSettings();
    // Qt Test pairs this slot with the next by the _data suffix and runs the other once per row.
    void UnreadableValuesKeepTheirDefaults_data();
    void UnreadableValuesKeepTheirDefaults();
    void OptionsChosenInOneRunHoldInTheNext();
    void SettingsAreWrittenUnderTheirNames();
    void RecentListsSurviveARestart();
    void MapTypeThreeFromSettingsShowsCheckedButDisabled();
    void WriterOptionsAreNotStored();
};

void TestAppSettings::DefaultsWithoutStoredSettings()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    // Values a previous test run could have left in the process.
    SetMapType(MAPTYPE_QUAKE2);
    // The three flags get the opposite of what is expected below, so the test passes only if Start
    // assigns them; leaving them alone would fail.
    Confirmations().m_bConfirmOnDeletion = true;
    Confirmations().m_bConfirmOnBrushDeletion = false;
    Confirmations().m_bConfirmOnRevert = false;

    fixture.Start();
    QCOMPARE(GetMapType(), MAPTYPE_QUAKE);
    QCOMPARE(Confirmations().m_bConfirmOnDeletion, false);
    QCOMPARE(Confirmations().m_bConfirmOnBrushDeletion, true);
    QCOMPARE(Confirmations().m_bConfirmOnRevert, true);
    QVERIFY(fixture.App().GetHomepage().isEmpty());
    for (EFileKind nKind : {KIND_MAP, KIND_ENT, KIND_BSP})
        QCOMPARE(fixture.App().GetRecentFileList(nKind)->GetSize(), 0);

    // The menu shows the same.
    QVERIFY(fixture.Actions().m_pMapQuake->isChecked());
    QVERIFY(!fixture.Actions().m_pConfirmDelete->isChecked());
    QVERIFY(fixture.Actions().m_pConfirmBrushDelete->isChecked());
    QVERIFY(fixture.Actions().m_pConfirmRevert->isChecked());
}

void TestAppSettings::UnreadableValuesKeepTheirDefaults_data()
{
    // The values streamed into a row must follow this order and these types. With no usable stored
    // value the last four columns read 0, false, true, true.
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("nMapType");
    QTest::addColumn<bool>("bDeletion");
    QTest::addColumn<bool>("bBrushDeletion");
    QTest::addColumn<bool>("bRevert");

    QTest::newRow("map type not a number")
        << "Default Map Type" << QVariant(QStringLiteral("quake")) << 0 << false << true << true;
    // A proper number can still be refused: 7 and -1 both have to end as map type 0.
    QTest::newRow("map type out of range") << "Default Map Type" << QVariant(7) << 0 << false << true << true;
    QTest::newRow("map type negative") << "Default Map Type" << QVariant(-1) << 0 << false << true << true;
    // A readable value under the same key must get through, which shows that the rows expecting 0
    // use a key the program really reads.
    QTest::newRow("map type TeamFortress") << "Default Map Type" << QVariant(1) << 1 << false << true << true;
    QTest::newRow("deletion not a number")
        << "Confirm On Deletion" << QVariant(QStringLiteral("yes")) << 0 << false << true << true;
    QTest::newRow("deletion empty") << "Confirm On Deletion" << QVariant(QString()) << 0 << false << true << true;
    QTest::newRow("deletion on") << "Confirm On Deletion" << QVariant(1) << 0 << true << true << true;
    // The default here is true while a failed toInt() gives 0, so this row tells keeping the
    // default apart from taking the 0 as "off".
    QTest::newRow("brush deletion not a number")
        << "Confirm On Brush Deletion" << QVariant(QStringLiteral("x")) << 0 << false << true << true;
    QTest::newRow("brush deletion off") << "Confirm On Brush Deletion" << QVariant(0) << 0 << false << false << true;
    // Starts with a digit but does not convert as a whole. Taken as 0 it would switch the question
    // off; the expected true is the default.
    QTest::newRow("revert garbage") << "Confirm On Revert" << QVariant(QStringLiteral("1x")) << 0 << false << true
                                    << true;
    QTest::newRow("revert off") << "Confirm On Revert" << QVariant(0) << 0 << false << true << false;
}

void TestAppSettings::UnreadableValuesKeepTheirDefaults()
{
    // QFETCH finds a column by the variable's name and type, so both must match the addColumn
    // calls.
    QFETCH(QString, strName);
    QFETCH(QVariant, value);
    QFETCH(int, nMapType);
    QFETCH(bool, bDeletion);
    QFETCH(bool, bBrushDeletion);
    QFETCH(bool, bRevert);

    CAppFixture fixture;
    CAppFixture::ClearSettings();
    {
        // The block destroys this object before Start; its destructor writes out any pending
        // change.
        QSettings settings(QStringLiteral("Brannock"), QStringLiteral("Tavik"));
        settings.setValue(QStringLiteral("Settings/") + strName, value);
    }
    fixture.Start();
    // All four settings are compared in every row, so a bad value under one key must not disturb
    // the other three.
    QCOMPARE(static_cast<int>(GetMapType()), nMapType);
    QCOMPARE(Confirmations().m_bConfirmOnDeletion, bDeletion);
    QCOMPARE(Confirmations().m_bConfirmOnBrushDeletion, bBrushDeletion);
    QCOMPARE(Confirmations().m_bConfirmOnRevert, bRevert);
}

void TestAppSettings::OptionsChosenInOneRunHoldInTheNext()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    fixture.Start();
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pMapTeamFortress));
    // Each confirmation is toggled once from its default: false, true, true becomes true, false,
    // false. A run that stored nothing would therefore fail all three comparisons after the
    // restart.
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pConfirmDelete));
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pConfirmBrushDelete));
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pConfirmRevert));
    fixture.Stop();

    // A new program in the same process starts from what the last one read
    // unless the settings say otherwise.
    CAppFixture::ResetSwitches();
    fixture.Start();
    QCOMPARE(GetMapType(), MAPTYPE_TEAMFORTRESS);
    QCOMPARE(Confirmations().m_bConfirmOnDeletion, true);
    QCOMPARE(Confirmations().m_bConfirmOnBrushDeletion, false);
    QCOMPARE(Confirmations().m_bConfirmOnRevert, false);
    QVERIFY(fixture.Actions().m_pMapTeamFortress->isChecked());
    QVERIFY(!fixture.Actions().m_pMapQuake->isChecked());

    // Changes of a run that does not end normally are not kept.
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pMapQuake2));
    // Reads the store over the running program: the TeamFortress written by the last Stop replaces
    // the Quake 2 just chosen, which no Stop has written.
    fixture.App().ReadSettings();
    QCOMPARE(GetMapType(), MAPTYPE_TEAMFORTRESS);
}

void TestAppSettings::SettingsAreWrittenUnderTheirNames()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    fixture.Start();
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pMapQuake2));
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pConfirmDelete));
    fixture.Stop();

    QSettings settings(QStringLiteral("Brannock"), QStringLiteral("Tavik"));
    QCOMPARE(settings.value(QStringLiteral("Settings/Default Map Type")).toInt(), 2);
    QCOMPARE(settings.value(QStringLiteral("Settings/Confirm On Deletion")).toInt(), 1);
    // Never touched in this run, yet expected as 1. A missing key would give 0, so options left at
    // their defaults must be written too.
    QCOMPARE(settings.value(QStringLiteral("Settings/Confirm On Brush Deletion")).toInt(), 1);
    QCOMPARE(settings.value(QStringLiteral("Settings/Confirm On Revert")).toInt(), 1);
    QVERIFY(settings.value(QStringLiteral("Settings/Homepage")).toString().isEmpty());
}

void TestAppSettings::RecentListsSurviveARestart()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    fixture.Start();
    const QString strMap = fixture.WriteFile(QStringLiteral("a.map"), PointEntity("worldspawn"));
    const QString strEnt1 = fixture.WriteFile(QStringLiteral("b.ent"), PointEntity("light"));
    const QString strEnt2 = fixture.WriteFile(QStringLiteral("c.ent"), PointEntity("light"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    QCOMPARE(fixture.App().OpenDocumentFile(strEnt1), CTavikApp::OPEN_DONE);
    QCOMPARE(fixture.App().OpenDocumentFile(strEnt2), CTavikApp::OPEN_DONE);
    fixture.Stop();

    {
        QSettings settings(QStringLiteral("Brannock"), QStringLiteral("Tavik"));
        QCOMPARE(settings.value(QStringLiteral("Recent Map List/File1")).toString(), strMap);
        // The newest file comes first: b.ent was opened before c.ent, so c.ent is File1 and b.ent
        // is File2.
        QCOMPARE(settings.value(QStringLiteral("Recent Ent List/File1")).toString(), strEnt2);
        QCOMPARE(settings.value(QStringLiteral("Recent Ent List/File2")).toString(), strEnt1);
        // Asks for the key itself, because value() would give an empty string for a missing entry
        // as well as for an empty one.
        QVERIFY(!settings.contains(QStringLiteral("Recent Ent List/File3")));
        QVERIFY(!settings.contains(QStringLiteral("Recent BSP List/File1")));
    }

    fixture.Start();
    const CRecentFileList& ents = *fixture.App().GetRecentFileList(KIND_ENT);
    QCOMPARE(ents.GetSize(), 2);
    // Stored names count from 1 and the list from 0, so File1 comes back at index 0 and the order
    // is kept.
    QCOMPARE(ents.GetAt(0), strEnt2);
    QCOMPARE(ents.GetAt(1), strEnt1);
    QCOMPARE(fixture.App().GetRecentFileList(KIND_MAP)->GetAt(0), strMap);
}

void TestAppSettings::MapTypeThreeFromSettingsShowsCheckedButDisabled()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    {
        QSettings settings(QStringLiteral("Brannock"), QStringLiteral("Tavik"));
        // Unlike 7 in the table above, 3 is accepted from the store, although the menu does not
        // let the user pick it.
        settings.setValue(QStringLiteral("Settings/Default Map Type"), 3);
    }
    fixture.Start();
    QCOMPARE(GetMapType(), MAPTYPE_TEAMFORTRESS2);
    QAction* pTf2 = fixture.Actions().m_pMapTeamFortress2;
    QVERIFY(pTf2->isChecked());
    QVERIFY(!pTf2->isEnabled());
    QVERIFY(!fixture.Actions().m_pMapQuake->isChecked());
    // Nothing can choose it, not even a stale enabled action.
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pMapQuake));
    QVERIFY(!Trigger(fixture.Frame().GetActions().m_pMapTeamFortress2));
    // QAction::trigger() does nothing on a disabled action, so it is enabled by force to reach the
    // code behind it. That code must keep Quake and put the action back to disabled and unchecked.
    pTf2->setEnabled(true);
    pTf2->trigger();
    QCOMPARE(GetMapType(), MAPTYPE_QUAKE);
    QVERIFY(!pTf2->isEnabled());
    QVERIFY(!pTf2->isChecked());
}

void TestAppSettings::WriterOptionsAreNotStored()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    fixture.Start();
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pUseAbbreviations));
    // Proves the option was on in this run, so its absence from the store is not just an option
    // never set.
    QVERIFY(WriterOptions().m_bUseAbbreviations);
    fixture.Stop();
    QSettings settings(QStringLiteral("Brannock"), QStringLiteral("Tavik"));
    for (const QString& strKey : settings.allKeys())
        QVERIFY2(!strKey.contains(QStringLiteral("Abbreviation")), qPrintable(strKey));
    // The exact list also catches an option stored under some other name in a group of its own. No
    // file was opened, so no recent list group is expected either.
    QCOMPARE(settings.childGroups(), (QStringList{QStringLiteral("Settings"), QStringLiteral("Window")}));
}

QTEST_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
