// SPDX-License-Identifier: GPL-3.0-or-later
// The TeamFortress sheets in the program: every tab fits the entity pane
// of a 1280x800 window, and "tavik --dump" reads, changes and saves a page
// of a real map.

#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/Screenshot.h"
#include "app/TavikApp.h"
#include "catalogue/Catalogue.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "props/PageScript.h"
#include "props/PropPage.h"
#include "props/PropSheet.h"
#include "views/RightPane.h"
#include "views/TavikView.h"

#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// The indexes 153 and 154 used by the tests below are positions in this map, as are the field
// values they expect. Replacing or reordering the file means finding those entities again.
constexpr const char* kMap = "tf/2v2.ent";

// What one run of the program left behind. The members stand in the order in which RunTavik fills
// them by position, so a new member in between would shift the values.
struct CRun
{
    int m_nExit = -1;
    QString m_strOut;
    QString m_strErr;
};

// Runs the built program as a process of its own, so that command line, exit code and both output
// streams are tested as a caller of the program gets them. It blocks until the process ends or the
// time is up, and only then collects the results.
CRun RunTavik(const QStringList& aArguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is inherited; only the platform plugin is replaced. With
    // "offscreen" the program needs no display and opens no visible window while the tests run.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    // TAVIK_EXE has to be a macro that expands to a string literal, because QStringLiteral works
    // on literals only. The arguments go over as a list, so a label with spaces such as "Return
    // Behavior" needs no quoting.
    process.start(QStringLiteral(TAVIK_EXE), aArguments);
    // The limit is in milliseconds: 60000 is one minute.
    process.waitForFinished(60000);
    // Latin-1 turns each byte into exactly one character, so a byte above 0x7F in a map survives
    // the conversion and can be compared with text converted the same way.
    return CRun{process.exitCode(), QString::fromLatin1(process.readAllStandardOutput()),
                QString::fromLatin1(process.readAllStandardError())};
}
} // namespace

// The tests come in two sorts: those on layout and saving drive the window inside this process
// through CAppFixture, while the dump tests start the program with RunTavik and, where they need
// the contents of a map to compare with, load it a second time in this process.
class TestPropsTfWindow : public QObject
{
    Q_OBJECT

private slots:
    void everyTabFitsThePaneAt1280x800();
    void dumpSetAndSaveOnARealMap();
    void dumpRefusesUnclearLabels();
    void dumpOfTheFieldsTabPrintsTheRows();
    void saveSaysWhichBoxIsWrong();
};

// Walks the entity list and takes the first entity of each sheet kind it meets, selects it in the
// tree and then turns to every tab of the sheet that the pane shows. A scroll bar on the pane
// means that a page is larger than the room it gets.
void TestPropsTfWindow::everyTabFitsThePaneAt1280x800()
{
    CAppFixture f;
    // The map is opened from a copy written under the fixture's name "map.ent", which leaves the
    // file among the test data alone.
    f.Start(
        f.WriteFile(QStringLiteral("map.ent"), CAppFixture::ReadFileBytes(CAppFixture::Fixture(QLatin1String(kMap)))));
    QVERIFY(f.m_bActive);
    f.Frame().resize(1280, 800);
    // The resize reaches the child widgets through events, so they have to be handled before the
    // pane has its final size.
    QApplication::processEvents();
    CRightPane* pPane = f.Frame().GetRightPane();
    const CEntityList& list = f.App().GetDocument().GetEntityList();
    std::vector<ESheetKind> aSeen;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const ESheetKind nKind = GetSheetKind(list.GetAt(i).GetClassname());
        // The comparison relies on the order of ESheetKind: the sheets tested here must stay
        // between SHEET_GOAL and SHEET_TEAMSPAWN. Kinds already in aSeen are skipped, so a map
        // with dozens of goals still shows each sheet once.
        if (nKind < SHEET_GOAL || nKind > SHEET_TEAMSPAWN ||
            std::find(aSeen.begin(), aSeen.end(), nKind) != aSeen.end())
            continue;
        aSeen.push_back(nKind);
        // The position in the entity list is also what SelectEntity expects, hence the plain cast
        // of i.
        QVERIFY(CScreenshot::SelectEntity(*f.Frame().GetTreeView(), static_cast<int>(i)));
        QApplication::processEvents();
        // Proves that the selection has reached the pane. Otherwise the loop below would measure
        // the sheet of the entity selected before.
        QCOMPARE(pPane->GetSheetKind(), nKind);
        for (int nTab = 0; nTab < pPane->GetSheet()->GetPageCount(); ++nTab)
        {
            QVERIFY(pPane->GetSheet()->SetActivePage(nTab));
            // The new page is laid out by events as well; asked too early, the scroll bars could
            // still show the state of the page before.
            QApplication::processEvents();
            // The message names the sheet kind as its enum number and the tab counted from 0,
            // since the loop alone would not tell which page failed.
            const QString strWhere = QStringLiteral("kind %1 tab %2").arg(int(nKind)).arg(nTab);
            QVERIFY2(!pPane->horizontalScrollBar()->isVisible(), qPrintable(strWhere));
            QVERIFY2(!pPane->verticalScrollBar()->isVisible(), qPrintable(strWhere));
        }
    }
    // Keeps the test from passing without having looked at anything: if selection by kind went
    // wrong, the loop would skip entities silently and only this count would show it.
    QCOMPARE(aSeen.size(), std::size_t(4)); // no timer goal in the map
    // Turning through the tabs stores nothing that differs: looking at an entity must not mark the
    // document as changed.
    QVERIFY(!f.App().GetDocument().IsModified());
}

// Goes from reading to writing. The first run only prints a page, the second sets two controls and
// saves to another file, and then both files are loaded and compared field by field, so that a
// change to a field nobody asked for is found too.
void TestPropsTfWindow::dumpSetAndSaveOnARealMap()
{
    QTemporaryDir dir;
    const QString strIn = dir.filePath(QStringLiteral("2v2.ent"));
    QVERIFY(QFile::copy(CAppFixture::Fixture(QLatin1String(kMap)), strIn));
    const QString strOut = dir.filePath(QStringLiteral("out.ent"));

    // Looking: the Return Behavior page of the red flag.
    CRun run = RunTavik({QStringLiteral("--dump"), QStringLiteral("--select"), QStringLiteral("153"),
                         QStringLiteral("--tab"), QStringLiteral("Return Behavior"), strIn});
    QCOMPARE(run.m_nExit, 0);
    // A dump line has four parts separated by tabs: the sort of control, its name as group and
    // label joined by a slash, its value, and whether it is enabled. For a radio button the value
    // 1 means chosen.
    QVERIFY(run.m_strOut.contains(QStringLiteral("radio\tIf Carrier dies:/Carrier drops Item\t1\tenabled\n")));
    QVERIFY(run.m_strOut.contains(QStringLiteral("number\tReturn If:/Item is untouched for...\t60\tenabled\n")));
    QCOMPARE(run.m_strOut.count(QLatin1Char('\n')), 16); // every control of the page

    // Each --set takes LABEL=VALUE and may be given more than once. The label can stand without
    // its group as long as it is unique on the page, and --save names the file to write, so the
    // input file stays as it was.
    run = RunTavik({QStringLiteral("--dump"), QStringLiteral("--select"), QStringLiteral("153"),
                    QStringLiteral("--tab"), QStringLiteral("Return Behavior"), QStringLiteral("--set"),
                    QStringLiteral("Carrier keeps Item=1"), QStringLiteral("--set"),
                    QStringLiteral("Item is untouched for...=45"), QStringLiteral("--save"), strOut, strIn});
    QCOMPARE(run.m_nExit, 0);
    QVERIFY(run.m_strOut.contains(QStringLiteral("radio\tIf Carrier dies:/Carrier keeps Item\t1\tenabled\n")));

    // The saved file: the fields of the two controls changed, and the
    // page's messages end with the line escape as the page stores them.
    CAppFixture before;
    // Two fixtures live side by side, one on the input and one on the saved file, because the
    // references old and now point into their documents and must stay valid to the end of the
    // test.
    before.Start(strIn);
    CAppFixture after;
    after.Start(strOut);
    const CEntity& old = before.App().GetDocument().GetEntityList().GetAt(153);
    const CEntity& now = after.App().GetDocument().GetEntityList().GetAt(153);
    QCOMPARE(now.GetFieldValue("pausetime"), std::string("45"));
    const int nOld = std::stoi(old.GetFieldValue("goal_activation"));
    // Choosing the other radio button clears bit 4 and sets bit 256, and the remaining bits must
    // come through untouched. An old value of 5, for example, would become (5 & ~4) | 256 = 257.
    QCOMPARE(std::stoi(now.GetFieldValue("goal_activation")), (nOld & ~4) | 256);
    // With equal counts, the loop over the old fields also rules out that the page added a field
    // of its own: each old key is checked below, and there is no room for another.
    QCOMPARE(now.GetFields().GetCount(), old.GetFields().GetCount());
    for (std::size_t i = 0; i < old.GetFields().GetCount(); ++i)
    {
        const std::string strKey(std::string_view(old.GetFields().GetAt(i).first));
        if (strKey == "pausetime" || strKey == "goal_activation")
            continue;
        std::string strExpected = old.GetFieldValue(strKey);
        // These are the keys of the messages on this page. Here the escape is the two characters
        // backslash and n, not a line break, which is why the literals double the backslash.
        const bool bMessage = strKey == "team_drop" || strKey == "non_team_drop" || strKey == "netname_team_drop" ||
                              strKey == "netname_non_team_drop" || strKey == "noise3" || strKey == "noise4";
        // A value that already ends with the escape is expected unchanged, so saving does not pile
        // up a second one. "Flag lost" becomes "Flag lost\n", and "Flag lost\n" stays as it is.
        if (bMessage && !strExpected.ends_with("\\n"))
            strExpected += "\\n";
        QCOMPARE(now.GetFieldValue(strKey), strExpected);
    }
}

// Each case is a run of its own that pairs one acceptable --set with one that must be refused. The
// run has to fail as a whole: exit code 1, a single complaint, nothing printed and no file
// written.
void TestPropsTfWindow::dumpRefusesUnclearLabels()
{
    QTemporaryDir dir;
    const QString strIn = dir.filePath(QStringLiteral("2v2.ent"));
    QVERIFY(QFile::copy(CAppFixture::Fixture(QLatin1String(kMap)), strIn));
    const QString strOut = dir.filePath(QStringLiteral("out.ent"));
    struct CCase
    {
        // The LABEL=VALUE argument. The cases cover a label that fits two controls, one that fits
        // none, a radio value other than 0 or 1, typed characters that the box drops ("45.5"
        // leaves "455"), a number above the limit of 3600, and switching a radio button off
        // directly, which leaves it at 1.
        const char* m_pszSet;
        // A part of the text expected on the error stream, not the whole line.
        const char* m_pszSaid;
    };
    // A box that drops what it refuses, or holds what it cannot store,
    // does not show VALUE: nothing is saved either.
    for (const CCase& c :
         {CCase{"Owner=x", "\"Owner\" names several controls: \"Return Messages/Owner\", \"Dropped Messages:/Owner\""},
          CCase{"Nothing=1", "no control is labelled \"Nothing\""}, CCase{"Carrier keeps Item=2", "takes 0 or 1"},
          CCase{"Item is untouched for...=45.5", "\"Return If:/Item is untouched for...\" shows \"455\", not \"45.5\""},
          CCase{"Item is untouched for...=-5", "\"Return If:/Item is untouched for...\" shows \"5\", not \"-5\""},
          CCase{"Item is untouched for...=4e2", "\"Return If:/Item is untouched for...\" shows \"42\", not \"4e2\""},
          CCase{"Item is untouched for...=4000",
                "\"Return If:/Item is untouched for...\" does not take \"4000\": Please enter an integer between 0 and "
                "3600."},
          CCase{"Carrier drops Item=0", "\"If Carrier dies:/Carrier drops Item\" shows \"1\", not \"0\""}})
    {
        // The good setting comes first, so it has already been dealt with when the second one
        // fails. The checks below show that it does not reach a file on its own.
        const CRun run = RunTavik({QStringLiteral("--dump"), QStringLiteral("--select"), QStringLiteral("153"),
                                   QStringLiteral("--tab"), QStringLiteral("Return Behavior"), QStringLiteral("--set"),
                                   QStringLiteral("Dropped by player=1"), QStringLiteral("--set"),
                                   QLatin1String(c.m_pszSet), QStringLiteral("--save"), strOut, strIn});
        QCOMPARE(run.m_nExit, 1);
        QVERIFY2(run.m_strErr.contains(QLatin1String(c.m_pszSaid)), qPrintable(run.m_strErr));
        // Counts the prefix of the program's messages: the one problem is reported once and sets
        // off no further complaints.
        QCOMPARE(run.m_strErr.count(QStringLiteral("tavik: ")), 1);
        QVERIFY(run.m_strOut.isEmpty());
        // All cases share this path, so it must still be free after each of them; the first run to
        // write it fails here with its own case.
        QVERIFY(!QFile::exists(strOut));
    }
}

// One "field" line per row of the grid: key, value, comment.
void TestPropsTfWindow::dumpOfTheFieldsTabPrintsTheRows()
{
    const CRun run =
        RunTavik({QStringLiteral("--dump"), QStringLiteral("--select"), QStringLiteral("153"), QStringLiteral("--tab"),
                  QStringLiteral("Fields"), CAppFixture::Fixture(QLatin1String(kMap))});
    QCOMPARE(run.m_nExit, 0);
    // The expected rows are built from the same map loaded in this process, in the order of the
    // entity's field list. The grid therefore has to keep that order, and Latin-1 on both sides
    // keeps the bytes comparable.
    CAppFixture f;
    f.Start(CAppFixture::Fixture(QLatin1String(kMap)));
    const CEntity& flag = f.Doc().GetEntityList().GetAt(153);
    QString strExpected;
    for (std::size_t i = 0; i < flag.GetFields().GetCount(); ++i)
    {
        const auto& [strKey, field] = flag.GetFields().GetAt(i);
        strExpected += QStringLiteral("field\t") + QString::fromLatin1(std::string(std::string_view(strKey))) +
                       QLatin1Char('\t') + QString::fromLatin1(std::string(std::string_view(field.m_strValue))) +
                       QLatin1Char('\t') + QString::fromLatin1(std::string(std::string_view(field.m_strComment))) +
                       QLatin1Char('\n');
    }
    // An empty expectation would match the end of any output, so the entity must have a fair
    // number of fields for the next check to mean something.
    QVERIFY(flag.GetFields().GetCount() > 10);
    // Only the end is compared, which leaves the dump free to print other lines of the page before
    // the rows.
    QVERIFY2(run.m_strOut.endsWith(strExpected), qPrintable(run.m_strOut));
    // A row without a comment keeps its last tab, so a reader can count on the same number of
    // columns in each row.
    QVERIFY(run.m_strOut.contains(QStringLiteral("field\tclassname\titem_tfgoal\t\n")));
}

// A box left half-typed or out of range: Save says which and saves nothing
// until it is put right.
void TestPropsTfWindow::saveSaysWhichBoxIsWrong()
{
    // Works on a copy because this test really saves. One box gets a value above its limit and
    // another a good one, so the refused save has both an error to report and a real change to
    // hold back.
    CAppFixture f;
    const QString strPath = f.FilePath(QStringLiteral("2v2.ent"));
    QVERIFY(QFile::copy(CAppFixture::Fixture(QLatin1String(kMap)), strPath));
    f.Start(strPath);
    QVERIFY(CScreenshot::SelectEntity(*f.Frame().GetTreeView(), 154));
    CRightPane& pane = *f.Frame().GetRightPane();
    QVERIFY(pane.SetActiveTab(QStringLiteral("Basic")));
    CPropPage* pPage = pane.GetSheet()->GetActivePage();
    QString strError;
    // Set reports failure, yet the text stays in the box; the message checked below quotes it.
    // This is the state a user leaves behind by typing 1000 where 999 is the most.
    QVERIFY(!CPageScript::Set(*pPage, QStringLiteral("Team 1"), QStringLiteral("1000"), strError));
    QVERIFY(CPageScript::Set(*pPage, QStringLiteral("Team 2"), QStringLiteral("7"), strError));
    // The bytes are kept to prove that the refused save did not touch the file, not even with the
    // valid change to Team 2.
    const std::string strBefore = CAppFixture::ReadFileBytes(strPath);
    QVERIFY(!f.App().DoFileSave());
    // Exactly one message is expected, naming the page, the control with its group, the text it
    // holds and the accepted range.
    const std::vector<CAppFixture::CPrompt> aSaid = f.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
    QCOMPARE(aSaid.size(), std::size_t(1));
    QCOMPARE(aSaid[0].m_strText,
             QStringLiteral("On the Basic page, \"Scores/Team 1\" holds \"1000\". Please enter an integer between 0 "
                            "and 999."));
    QCOMPARE(CAppFixture::ReadFileBytes(strPath), strBefore);
    // The refusal must not clear the modified flag, or the pending change could be lost on closing
    // without a question.
    QVERIFY(f.Doc().IsModified());

    QVERIFY(CPageScript::Set(*pPage, QStringLiteral("Team 1"), QStringLiteral("100"), strError));
    QVERIFY(f.App().DoFileSave());
    QVERIFY(!f.Doc().IsModified());
    // A second fixture reads the file afresh, so the values checked are those on disk and not
    // those still in memory. The 7 entered before the refusal must be there as well.
    CAppFixture g;
    g.Start(strPath);
    const CEntity& goal = g.Doc().GetEntityList().GetAt(154);
    QCOMPARE(goal.GetFieldValue("increase_team1"), std::string("100"));
    QCOMPARE(goal.GetFieldValue("increase_team2"), std::string("7"));
}

QTEST_MAIN(TestPropsTfWindow)
#include "tst_props_tfwindow.moc"
