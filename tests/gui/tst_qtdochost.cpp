// SPDX-License-Identifier: GPL-3.0-or-later
// The program's document host on real message boxes and file dialogs:
// titles, icons, buttons, filters, answers, and the wait cursor.

#include "AppFixture.h"

#include "ui/FileNames.h"
#include "app/QtDocHost.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace
{
// Runs fnInspect on the modal window once it is up (the box or dialog
// runs its own event loop meanwhile).
void WhenModal(std::function<void(QWidget*)> fnInspect)
{
    // A zero timer fires as soon as an event loop runs, and here that is the loop of the dialog
    // itself. WhenModal must therefore be called before the call that opens the dialog, because
    // that call blocks until the dialog is answered.
    QTimer::singleShot(0, [fnInspect] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal)
        {
            // One more try after 10 ms for a window that is not up yet. The second time the
            // pointer is handed on even if it is null, so each inspector has to cope with that;
            // qobject_cast turns null into null and they return.
            QTimer::singleShot(10, [fnInspect] { fnInspect(QApplication::activeModalWidget()); });
            return;
        }
        fnInspect(pModal);
    });
}

// A copy of what the box showed, taken while it was open, because the box is no longer there to
// ask when the host's call returns.
struct CBoxSeen
{
    QString m_strTitle;
    QString m_strText;
    QMessageBox::Icon m_nIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons m_buttons;
    Qt::TextFormat m_nFormat = Qt::AutoText;
    QMessageBox::StandardButton m_nDefault = QMessageBox::NoButton;
};

// Looks at the box, then presses nButton on it (Enter for NoButton).
void AnswerBox(CBoxSeen& seen, QMessageBox::StandardButton nButton)
{
    // The reference to seen is used later, from inside the box's event loop, so the caller's
    // object must live until the question has been answered.
    WhenModal([&seen, nButton](QWidget* pWidget) {
        auto* pBox = qobject_cast<QMessageBox*>(pWidget);
        if (!pBox)
            return;
        seen.m_strTitle = pBox->windowTitle();
        seen.m_strText = pBox->text();
        seen.m_nIcon = pBox->icon();
        seen.m_buttons = pBox->standardButtons();
        seen.m_nFormat = pBox->textFormat();
        seen.m_nDefault = pBox->standardButton(pBox->defaultButton());
        // Pressing Enter leaves the choice to the box, which is how the tests find out what the
        // default button really answers.
        if (nButton == QMessageBox::NoButton)
            QTest::keyClick(pBox, Qt::Key_Return);
        else
            pBox->button(nButton)->click();
    });
}
} // namespace

// Most tests follow one pattern: arrange the answer first, then make the blocking call on the
// host, then compare what was recorded with what was asked for.
class TestQtDocHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void FiltersTranslate_data();
    void FiltersTranslate();
    void MessageBoxIsTitledWithWarningAndOk();
    void QuestionsAnswerYesNoAndCancel();
    void OpenDialogTakesTheRequest();
    void SaveDialogReportsTheChosenFilter();
    void WaitCursorNests();
};

void TestQtDocHost::initTestCase()
{
    // Test mode points the standard locations of Qt to separate test folders, so the user's own
    // settings and data are not used.
    QStandardPaths::setTestModeEnabled(true);
}

// The filters come in one string, as names and patterns in turn separated by bars. Qt wants a list
// in which each name carries its patterns in brackets, and the rows pin down that translation.
void TestQtDocHost::FiltersTranslate_data()
{
    QTest::addColumn<QString>("strFilter");
    QTest::addColumn<QStringList>("aFilters");
    QTest::newRow("open") << QString::fromLatin1(CTavikApp::kOpenFilter)
                          << QStringList{"All supported files (*.map *.bsp *.ent)", "Quake Map files (*.map)",
                                         "Compiled maps: Quake, BSP2, 2PSB, Hexen II, Half-Life, Quake II (*.bsp)",
                                         "Entity files (*.ent)", "All files (*)"};
    QTest::newRow("text save") << QString::fromLatin1(CTavikApp::kSaveFilterText)
                               << QStringList{"Quake Map files (*.map)", "Entity files (*.ent)", "All files (*)"};
    // A name without its patterns gets them added, and the semicolon between them becomes a space:
    // "Maps" with "*.map;*.MAP" gives "Maps (*.map *.MAP)".
    QTest::newRow("name without patterns") << "Maps|*.map;*.MAP||" << QStringList{"Maps (*.map *.MAP)"};
    // After "A (*.a)" and "*.a" the next name is empty, which ends the list, so the B pair behind
    // it is not read.
    QTest::newRow("stops at the empty name") << "A (*.a)|*.a||B|*.b|" << QStringList{"A (*.a)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestQtDocHost::FiltersTranslate()
{
    QFETCH(QString, strFilter);
    QFETCH(QStringList, aFilters);
    QCOMPARE(CQtDocHost::TranslateFilter(strFilter), aFilters);
}

void TestQtDocHost::MessageBoxIsTitledWithWarningAndOk()
{
    CQtDocHost host;
    CBoxSeen seen;
    // Has to come before ShowMessage, which does not return until the box is closed.
    AnswerBox(seen, QMessageBox::Ok);
    // The text is passed as bytes. It holds markup and a byte above 0x7F, the two things that
    // could be shown differently from how they were written.
    host.ShowMessage("Unable to open <b>x</b>.map: \xE9");
    QCOMPARE(seen.m_strTitle, QStringLiteral("Tavik"));
    QCOMPARE(seen.m_nIcon, QMessageBox::Warning);
    QCOMPARE(seen.m_buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Shown as written, markup included; the byte is its Latin-1 character.
    QCOMPARE(seen.m_nFormat, Qt::PlainText);
    QCOMPARE(seen.m_strText, QStringLiteral("Unable to open <b>x</b>.map: \u00E9"));
}

// One CBoxSeen serves all the questions, since each answer overwrites all its members. Each
// question needs its own AnswerBox call, because a prepared answer is used up by one box.
void TestQtDocHost::QuestionsAnswerYesNoAndCancel()
{
    CQtDocHost host;
    CBoxSeen seen;
    AnswerBox(seen, QMessageBox::Yes);
    QVERIFY(host.AskYesNo("Are you sure that you want to delete this Entity?"));
    QCOMPARE(seen.m_buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.m_nIcon, QMessageBox::Warning);
    QCOMPARE(seen.m_strTitle, QStringLiteral("Tavik"));

    AnswerBox(seen, QMessageBox::No);
    QVERIFY(!host.AskYesNo("Again?"));

    // Enter gives the default: Yes, but No where Yes loses something.
    AnswerBox(seen, QMessageBox::NoButton);
    QVERIFY(host.AskYesNo("Delete?"));
    QCOMPARE(seen.m_nDefault, QMessageBox::Yes);
    AnswerBox(seen, QMessageBox::NoButton);
    // The same Enter key now answers No, so a hasty key press does not overwrite a file that
    // changed on disk.
    QVERIFY(!host.AskYesNoDefaultNo("a.map was changed on disk. Overwrite it?"));
    QCOMPARE(seen.m_nDefault, QMessageBox::No);
    QCOMPARE(seen.m_buttons, QMessageBox::Yes | QMessageBox::No);

    AnswerBox(seen, QMessageBox::Cancel);
    // Here the answer has three values, so the host returns a button code instead of a bool, and
    // Cancel can be told apart from No.
    QCOMPARE(host.AskYesNoCancel(QStringLiteral("Save changes to a.map?")), CQtDocHost::BUTTON_CANCEL);
    QCOMPARE(seen.m_buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(seen.m_strText, QStringLiteral("Save changes to a.map?"));
    AnswerBox(seen, QMessageBox::No);
    QCOMPARE(host.AskYesNoCancel(QStringLiteral("Save changes to a.map?")), CQtDocHost::BUTTON_NO);
}

// Fills in each part of the request, reads the settings back from the open dialog, and then picks
// a file through the dialog as a user would.
void TestQtDocHost::OpenDialogTakesTheRequest()
{
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("pick me.ent"));
    {
        QFile file(strPath);
        // The file has to exist: the request demands it, and the dialog would not accept a missing
        // one in that mode. The inner block closes it before the dialog looks at the folder.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    CQtDocHost host;
    CFileDialogRequest request;
    request.m_strTitle = "Import From...";
    request.m_strFilter = "Entity files (*.ent)|*.ent|Quake Map files (*.map)|*.map|All files (*.*)|*.*||";
    request.m_strDefaultExt = "ent";
    request.m_strInitialName = "*.map";
    request.m_bMustExist = true;
    request.m_strInitialDir = ToStdPath(dir.path());

    QString strTitle, strSelectedFilter, strSuffix, strStartDir;
    QStringList aFilters;
    // Both start at the opposite of what is expected below. If the inspector never ran, the
    // comparisons would fail instead of passing on the initial values.
    QFileDialog::FileMode nMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode nAccept = QFileDialog::AcceptSave;
    WhenModal([&](QWidget* pWidget) {
        auto* pDialog = qobject_cast<QFileDialog*>(pWidget);
        if (!pDialog)
            return;
        strTitle = pDialog->windowTitle();
        aFilters = pDialog->nameFilters();
        strSelectedFilter = pDialog->selectedNameFilter();
        strSuffix = pDialog->defaultSuffix();
        nMode = pDialog->fileMode();
        nAccept = pDialog->acceptMode();
        strStartDir = pDialog->directory().absolutePath();
        pDialog->setDirectory(dir.path());
        pDialog->selectFile(strPath);
        // QFileDialog makes accept protected, while it is public in QDialog. The cast gets at it,
        // and as the function is virtual, the file dialog's own version still runs with its
        // checks.
        static_cast<QDialog*>(pDialog)->accept();
    });
    const std::optional<QString> strChosen = host.AskOpenFile(request);
    QCOMPARE(strTitle, QStringLiteral("Import From..."));
    QCOMPARE(strStartDir, QDir(dir.path()).absolutePath());
    // The pattern "*.*" arrives as "*", because under Qt "*.*" would match only names that contain
    // a dot.
    QCOMPARE(aFilters, (QStringList{"Entity files (*.ent)", "Quake Map files (*.map)", "All files (*)"}));
    // A wildcard initial name picks its filter rather than a file.
    QCOMPARE(strSelectedFilter, QStringLiteral("Quake Map files (*.map)"));
    QCOMPARE(strSuffix, QStringLiteral("ent"));
    QCOMPARE(nMode, QFileDialog::ExistingFile);
    QCOMPARE(nAccept, QFileDialog::AcceptOpen);
    QVERIFY(strChosen);
    QCOMPARE(*strChosen, strPath);

    // Cancel answers nothing.
    WhenModal([](QWidget* pWidget) {
        if (auto* pDialog = qobject_cast<QFileDialog*>(pWidget))
            pDialog->reject();
    });
    // The same request again, this time rejected: the optional has to come back empty, which sets
    // Cancel apart from a chosen path.
    QVERIFY(!host.AskOpenFile(request));
}

// Starts with a suggested name, switches the filter inside the dialog and accepts. The host must
// return the path and, through nFilter, which filter was selected at the end.
void TestQtDocHost::SaveDialogReportsTheChosenFilter()
{
    QTemporaryDir dir;
    CQtDocHost host;
    CFileDialogRequest request;
    request.m_strFilter = CTavikApp::kSaveFilterBsp;
    // A full path as initial name carries the folder as well, so no separate initial folder is set
    // in this request.
    request.m_strInitialName = ToStdPath(dir.filePath(QStringLiteral("cube")));

    QString strTitle, strInitial;
    QFileDialog::AcceptMode nAccept = QFileDialog::AcceptOpen;
    WhenModal([&](QWidget* pWidget) {
        auto* pDialog = qobject_cast<QFileDialog*>(pWidget);
        if (!pDialog)
            return;
        strTitle = pDialog->windowTitle();
        nAccept = pDialog->acceptMode();
        const QStringList aSelected = pDialog->selectedFiles();
        strInitial = aSelected.isEmpty() ? QString() : aSelected.first();
        pDialog->selectNameFilter(
            QStringLiteral("Compiled maps: Quake, BSP2, 2PSB, Hexen II, Half-Life, Quake II (*.bsp)"));
        static_cast<QDialog*>(pDialog)->accept();
    });
    int nFilter = 0;
    const std::optional<QString> strChosen = host.AskSaveFile(request, nFilter);
    // The request leaves the title empty, so this is the host's own title for saving.
    QCOMPARE(strTitle, QStringLiteral("Save As"));
    QCOMPARE(nAccept, QFileDialog::AcceptSave);
    QCOMPARE(strInitial, dir.filePath(QStringLiteral("cube")));
    QVERIFY(strChosen);
    // No default extension: the application adds the filter's.
    QCOMPARE(*strChosen, dir.filePath(QStringLiteral("cube")));
    // nFilter went in as 0, so the 2 must have come from the filter chosen in the dialog.
    QCOMPARE(nFilter, 2);
}

// Begin and end calls are counted, and only the outermost pair changes the cursor. The depth runs
// 0, 1, 2, 1, 0 through the calls below, and the extra end at the close leaves it at 0 rather than
// -1.
void TestQtDocHost::WaitCursorNests()
{
    CQtDocHost host;
    // Also makes sure that no cursor was left over from a test before, as the override cursor
    // belongs to the whole application.
    QVERIFY(!QApplication::overrideCursor());
    host.BeginWaitCursor();
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.BeginWaitCursor();
    host.EndWaitCursor();
    // The inner end has been called, but the outer operation is still running, so the cursor must
    // stay.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(host.GetWaitDepth(), 1);
    host.EndWaitCursor();
    QVERIFY(!QApplication::overrideCursor());
    // An unmatched end changes nothing.
    host.EndWaitCursor();
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(host.GetWaitDepth(), 0);
}

QTEST_MAIN(TestQtDocHost)
#include "tst_qtdochost.moc"
