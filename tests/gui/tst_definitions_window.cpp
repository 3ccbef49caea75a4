// SPDX-License-Identifier: GPL-3.0-or-later
// The definitions in the window: Options > Entity Definitions... keeps
// files per map type in the settings, a definition file beside a map is
// offered once, and the status bar names the definitions in force.

#include "AppFixture.h"

#include "app/DefinitionSettings.h"
#include "app/DefinitionsDlg.h"
#include "definitions/DefinitionsInForce.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <functional>

namespace
{
// Tests compare this same path with what the dialog lists and what the settings return, so a match
// also shows that neither one rewrote the path.
QString Definitions(const QString& strFile)
{
    return CAppFixture::Fixture(QStringLiteral("definitions/") + strFile);
}

// What the status bar says of the definitions.
QString StatusText(CAppFixture& f)
{
    // Returns the first label with the prefix and keeps the prefix in the result, so expected
    // texts have to begin with "Definitions: " too.
    for (const QLabel* pLabel : f.Frame().statusBar()->findChildren<QLabel*>())
    {
        if (pLabel->text().startsWith(QStringLiteral("Definitions: ")))
            return pLabel->text();
    }
    // Equals no expected text, so a missing label fails the caller's comparison with a readable
    // value.
    return QStringLiteral("<no label>");
}

// Copies the texts in row order, so the result can still be checked after the dialog has closed.
QStringList Listed(const CDefinitionsDlg& dlg)
{
    QStringList a;
    for (int i = 0; i < dlg.GetFileList()->count(); ++i)
        a.append(dlg.GetFileList()->item(i)->text());
    return a;
}

// The text is matched exactly, with its mnemonic ampersand: "&Add..." finds the button, "Add..."
// gives null.
QPushButton* Button(QWidget& dlg, const QString& strText)
{
    for (QPushButton* p : dlg.findChildren<QPushButton*>())
    {
        if (p->text() == strText)
            return p;
    }
    return nullptr;
}

// Opens Options > Entity Definitions... and lets fnUse work the dialog while it is open.
bool RunDefinitionsDialog(CAppFixture& f, const std::function<void(CDefinitionsDlg&)>& fnUse)
{
    // Stays false if no definitions dialog was the active modal widget when the timer fired, so a
    // dialog that never opened fails the caller's QVERIFY.
    bool bSeen = false;
    // Queued before the trigger, because the modal dialog holds up the code after it; the timer
    // then fires from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* pDialog = qobject_cast<CDefinitionsDlg*>(QApplication::activeModalWidget());
        if (!pDialog)
            return;
        bSeen = true;
        fnUse(*pDialog);
        // A failed check inside fnUse returns from fnUse alone and leaves the dialog open.
        // Rejecting it here ends the modal loop, which would otherwise hold the test.
        if (pDialog->isVisible())
            pDialog->reject();
    });
    if (!Trigger(f.Actions().m_pEntityDefinitions))
        return false;
    return bSeen;
}
} // namespace

// Each test starts the application in a fixture of its own and watches three places agree: the
// settings, the definitions in force and the status bar. Session files are the exception to that
// separation, being set through a static call, so they are cleared between tests.
class TestDefinitionsWindow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each test function, failed ones included, so the session files of one
    // test do not decide the definitions of the next.
    void cleanup() { CDefinitionSettings::SetSessionFiles({}); }

    // Works the dialog twice, once ended with OK and once with Cancel, then restarts the
    // application to see what was kept.
    void optionsKeepFilesPerMapType()
    {
        CAppFixture f;
        f.Start();
        QCOMPARE(StatusText(f), QStringLiteral("Definitions: Built-in Quake names"));
        // Filled while the dialog is open and compared after it has closed, where a failing check
        // leaves the test itself and not just the lambda.
        QStringList aQuake;
        QStringList aTeamFortress;
        QVERIFY(RunDefinitionsDialog(f, [&](CDefinitionsDlg& dlg) {
            QCOMPARE(dlg.GetMapTypeCombo()->currentText(), QStringLiteral("Quake"));
            QVERIFY(Listed(dlg).isEmpty());
            // Add asks for the file through the window's open dialog.
            f.AnswerDialog(Definitions(QStringLiteral("Quake.fgd")));
            QTest::mouseClick(Button(dlg, QStringLiteral("&Add...")), Qt::LeftButton);
            aQuake = Listed(dlg);
            // Each map type has its own list.
            dlg.GetMapTypeCombo()->setCurrentIndex(static_cast<int>(MAPTYPE_TEAMFORTRESS));
            QVERIFY(Listed(dlg).isEmpty());
            // The answer has to be given before the click, since mouseClick runs the whole Add
            // command before it returns.
            f.AnswerDialog(Definitions(QStringLiteral("Teamfortress.fgd")));
            QTest::mouseClick(Button(dlg, QStringLiteral("&Add...")), Qt::LeftButton);
            f.AnswerDialog(Definitions(QStringLiteral("Quake2.fgd")));
            QTest::mouseClick(Button(dlg, QStringLiteral("&Add...")), Qt::LeftButton);
            // The open dialog cancelled: nothing added.
            QTest::mouseClick(Button(dlg, QStringLiteral("&Add...")), Qt::LeftButton);
            // Three clicks on Add but two answers: Teamfortress.fgd and Quake2.fgd are listed, the
            // third click added nothing.
            QCOMPARE(Listed(dlg).size(), 2);
            // Row 1 is Quake2.fgd, the second one added, so Teamfortress.fgd is what remains.
            dlg.GetFileList()->setCurrentRow(1);
            QTest::mouseClick(Button(dlg, QStringLiteral("&Remove")), Qt::LeftButton);
            aTeamFortress = Listed(dlg);
            // Switching back before OK shows that the dialog holds the edits of each map type
            // while another one is displayed.
            dlg.GetMapTypeCombo()->setCurrentIndex(static_cast<int>(MAPTYPE_QUAKE));
            QCOMPARE(Listed(dlg), aQuake);
            dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        }));
        QCOMPARE(aQuake, QStringList{Definitions(QStringLiteral("Quake.fgd"))});
        QCOMPARE(aTeamFortress, QStringList{Definitions(QStringLiteral("Teamfortress.fgd"))});
        // One request for Quake and three for Team Fortress, the cancelled one counted as well.
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_OPEN).size(), std::size_t(4));
        // Kept in the settings, and in force at once.
        QCOMPARE(CDefinitionSettings::GetFiles(MAPTYPE_QUAKE), aQuake);
        QCOMPARE(CDefinitionSettings::GetFiles(MAPTYPE_TEAMFORTRESS), aTeamFortress);
        QCOMPARE(CDefinitionSettings::GetFiles(MAPTYPE_QUAKE2), QStringList());
        // Two map types have a file by now, but only the list of the current one, Quake, is
        // loaded.
        QCOMPARE(DefinitionsInForce().GetSources().size(), std::size_t(1));
        QCOMPARE(StatusText(f), QStringLiteral("Definitions: Quake.fgd"));
        QVERIFY(Trigger(f.Actions().m_pMapTeamFortress));
        QCOMPARE(StatusText(f), QStringLiteral("Definitions: Teamfortress.fgd"));

        // Cancel keeps the settings as they were.
        QVERIFY(RunDefinitionsDialog(f, [&](CDefinitionsDlg& dlg) {
            // The list holds a single file, so removing row 0 empties it; Cancel then has to drop
            // that edit.
            dlg.GetFileList()->setCurrentRow(0);
            QTest::mouseClick(Button(dlg, QStringLiteral("&Remove")), Qt::LeftButton);
            QVERIFY(Listed(dlg).isEmpty());
            dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        }));
        QCOMPARE(CDefinitionSettings::GetFiles(MAPTYPE_TEAMFORTRESS), aTeamFortress);

        // The next start reads them back.
        f.Stop();
        // The same fixture starts again, so what it finds can only come from what was stored; the
        // map type chosen before the stop returns as well.
        f.Start();
        QCOMPARE(GetMapType(), MAPTYPE_TEAMFORTRESS);
        QCOMPARE(StatusText(f), QStringLiteral("Definitions: Teamfortress.fgd"));
        // Quake2.fgd was only ever listed under Team Fortress, so Quake II has no files and falls
        // back to its built-in names.
        QVERIFY(Trigger(f.Actions().m_pMapQuake2));
        QCOMPARE(StatusText(f), QStringLiteral("Definitions: Built-in Quake II names"));
    }

    // Uses three folders in turn: one whose offer is declined, one whose offer is accepted, and
    // one opened when files are already set.
    void aDefinitionFileBesideTheMapIsOfferedOnce()
    {
        CAppFixture f;
        f.Start();
        const std::string strFgd = CAppFixture::ReadFileBytes(Definitions(QStringLiteral("Quake.fgd")));
        f.WriteFile(QStringLiteral("mine/quake.fgd"), strFgd);
        const QString strMine = f.WriteFile(QStringLiteral("mine/a.map"), PointEntity("light"));
        // A second map in the same folder shows that the refusal is remembered for the folder and
        // not for the map.
        const QString strOther = f.WriteFile(QStringLiteral("mine/b.map"), PointEntity("info_null"));
        // Declined: not asked again for that folder, and nothing set.
        QCOMPARE(f.App().OpenDocumentFile(strMine), CTavikApp::OPEN_DONE);
        // No button was queued for this question, and the fixture's answer then counts as a
        // refusal.
        const auto aAsked = f.PromptsOf(CQtDocHost::PROMPT_YESNO);
        QCOMPARE(aAsked.size(), std::size_t(1));
        QVERIFY2(aAsked[0].m_strText.contains(QStringLiteral("quake.fgd")), qPrintable(aAsked[0].m_strText));
        QCOMPARE(CDefinitionSettings::GetFiles(MAPTYPE_QUAKE), QStringList());
        QCOMPARE(f.App().OpenDocumentFile(strOther), CTavikApp::OPEN_DONE);
        QCOMPARE(f.App().OpenDocumentFile(strMine), CTavikApp::OPEN_DONE);
        // Still one question after two more openings, of the sibling map and of the first map
        // again.
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(1));
        QCOMPARE(StatusText(f), QStringLiteral("Definitions: Built-in Quake names"));

        // Accepted in another folder: the file serves the map type from then on.
        f.WriteFile(QStringLiteral("theirs/mod.def"),
                    CAppFixture::ReadFileBytes(Definitions(QStringLiteral("Rubicon2.def"))));
        const QString strTheirs = f.WriteFile(QStringLiteral("theirs/c.map"), PointEntity("light"));
        // Queued before the map is opened, because the question comes up during OpenDocumentFile.
        f.m_aButtons.push_back(CQtDocHost::BUTTON_YES);
        QCOMPARE(f.App().OpenDocumentFile(strTheirs), CTavikApp::OPEN_DONE);
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(2));
        // The setting holds the full path, so it does not depend on which map is open later.
        QCOMPARE(CDefinitionSettings::GetFiles(MAPTYPE_QUAKE),
                 QStringList{QFileInfo(strTheirs).absolutePath() + QStringLiteral("/mod.def")});
        QCOMPARE(StatusText(f), QStringLiteral("Definitions: mod.def"));
        // With files set, no folder is offered any more.
        f.WriteFile(QStringLiteral("third/other.fgd"), strFgd);
        // This folder was never asked about, so a count that stays at 2 is due to the files
        // already set.
        QCOMPARE(f.App().OpenDocumentFile(f.WriteFile(QStringLiteral("third/d.map"), PointEntity("light"))),
                 CTavikApp::OPEN_DONE);
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(2));
    }

    void theStatusBarNamesTheDefinitionsAndTheirFaults()
    {
        CAppFixture f;
        // Files given for the run stand for the settings' whatever the map type.
        const QString strBroken =
            f.WriteFile(QStringLiteral("broken.fgd"), "@PointClass = lamp : \"Lamp\" [ light(integer) : \"Light\" ]\n"
                                                      "@PointClass = torch : \"Torch\" [ light(bogus_type : \"x\" ]\n"
                                                      "@PointClass = candle : \"Candle\" []\n");
        // Set before Start, so the first load already uses them.
        CDefinitionSettings::SetSessionFiles({Definitions(QStringLiteral("Quake.fgd")), strBroken});
        f.Start();
        QCOMPARE(StatusText(f), QStringLiteral("Definitions: Quake.fgd, broken.fgd (1 fault)"));
        // candle follows the malformed torch, so finding it shows that reading goes on after a
        // fault. In broken.fgd light is just a key of lamp, so the class light has to come from
        // Quake.fgd.
        QVERIFY(DefinitionsInForce().FindEntityClass("candle"));
        QVERIFY(DefinitionsInForce().FindEntityClass("light"));
        QVERIFY(Trigger(f.Actions().m_pMapQuake2));
        QCOMPARE(StatusText(f), QStringLiteral("Definitions: Quake.fgd, broken.fgd (1 fault)"));
        // Changing the map type read the files again, and said what is wrong with them.
        const auto aMessages = f.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
        QVERIFY(!aMessages.empty());
        // The torch class is on the second line of broken.fgd, hence the 2 after the file name.
        QVERIFY2(aMessages.back().m_strText.contains(QStringLiteral("broken.fgd:2:")),
                 qPrintable(aMessages.back().m_strText));
    }
};

QTEST_MAIN(TestDefinitionsWindow)
#include "tst_definitions_window.moc"
