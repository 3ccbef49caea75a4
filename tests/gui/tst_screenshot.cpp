// SPDX-License-Identifier: GPL-3.0-or-later
// tavik --screenshot: the window with a map open and its tree expanded,
// drawn into a PNG, in this process and by the program itself (offscreen
// and, where xvfb-run is installed, on a virtual X display).

#include "AppFixture.h"

#include "analysis/MapCheck.h"
#include "app/AnalysisPanels.h"
#include "app/Screenshot.h"
#include "catalogue/MapType.h"
#include "document/TavikDoc.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "props/PropFrame.h"
#include "props/PropSheet.h"
#include "views/GoalGraphView.h"
#include "views/ProblemsDock.h"
#include "views/RightPane.h"
#include "views/PropFrames.h"
#include "views/TavikView.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTreeWidget>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

namespace
{
// The path is relative to the folder of the test program, so it holds only while both keep their
// places in the build tree. Callers check the file first and skip the test when it is not there.
QString Program()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../src/app/tavik"));
}

// A rough test that something was drawn: one flat colour gives 1 and an image that could not be
// loaded gives 0, while callers ask for more than 20. Every third pixel in both directions is
// enough and keeps it quick: 1280x800 takes 427 * 267 = 114009 samples.
int CountColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
    {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

// Runs the program and answers its exit code (-1 when it did not finish).
int Run(const QString& strProgram, const QStringList& aArguments, const QProcessEnvironment& env, QString& strOutput)
{
    QProcess process;
    process.setProcessEnvironment(env);
    // Error output joins the normal output, so strOutput holds the program's messages when a check
    // has to print them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strProgram, aArguments);
    // The limit is one minute. The wait also fails when the program could not be started. In both
    // cases strOutput keeps what it held before the call.
    if (!process.waitForFinished(60000))
    {
        process.kill();
        // Waits for the killed process to be gone before the QProcess object is destroyed.
        process.waitForFinished();
        return -1;
    }
    strOutput = QString::fromLocal8Bit(process.readAll());
    // After a crash the exit code means nothing, so that is -1 too. The program's own codes, such
    // as the 2 for an unreadable map, stay distinct from it.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The picture of the window holds the widget as it is drawn now.
bool PictureShows(const QImage& picture, CMainFrame& frame, const QWidget& widget)
{
    // The widget's place is worked out in the frame's coordinates, and one rectangle then cuts
    // both images. It is used as pixels of the picture, so the comparison relies on a display
    // scale of 1.
    const QRect rc(widget.mapTo(&frame, QPoint(0, 0)), widget.size());
    // The loaded PNG and the fresh grab may store their pixels in different formats. Bringing both
    // to RGB32 leaves only the colours to be compared.
    return picture.copy(rc).convertToFormat(QImage::Format_RGB32) ==
           frame.grab(rc).toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

// Most slots call CScreenshot::Take in this process. The window stays open after it, so they can
// compare the picture with the live widgets. The two ProgramWrites slots and the keyboard session
// start the built program instead, judge it by its exit code and the files it leaves, and are
// skipped when the program or a tool is not there.
class TestScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void PictureOfTheOpenMapWithExpandedTree();
    void SelectedEntityAndTab();
    void UnknownEntityOrTabIsAnError();
    void SizesAndOverNamesRead_data();
    void SizesAndOverNamesRead();
    void PictureAtAGivenSizeWithAWindowOver();
    void StatusBarCountsTheFindingsOfTheOpenMap_data();
    void StatusBarCountsTheFindingsOfTheOpenMap();
    void EitherDockInFront();
    void ProgramWritesThePictureOffscreen();
    void ProgramWritesThePictureUnderXvfb();
    void KeyboardSessionUnderXvfbSavesWhatWasTyped();
};

void TestScreenshot::PictureOfTheOpenMapWithExpandedTree()
{
    CAppFixture fixture;
    fixture.Start();
    CScreenshotRequest request;
    request.m_strPng = fixture.FilePath(QStringLiteral("base1.png"));
    request.m_strMap = CAppFixture::Fixture(QStringLiteral("base1-test.map"));
    QString strError;
    // Take answers false on failure and puts the reason into strError, which QVERIFY2 prints.
    QVERIFY2(CScreenshot::Take(fixture.App(), request, strError), qPrintable(strError));

    const QImage image(request.m_strPng);
    // The image is read back from the file, so this also fails for a missing or broken PNG, whose
    // size would be empty.
    QCOMPARE(image.size(), fixture.Frame().size());
    QVERIFY(CountColours(image) > 20);
    CTavikView& tree = *fixture.Frame().GetTreeView();
    // Without this check an empty tree would pass, as the loop below would have nothing to look
    // at.
    QVERIFY(tree.model()->rowCount() > 5);
    for (int i = 0; i < tree.model()->rowCount(); ++i)
        QVERIFY(tree.isExpanded(tree.model()->index(i, 0)));
    // The title is asked of the platform window, where Qt has already replaced the [*]
    // placeholder. It shows no mark, so opening the map and expanding the tree did not modify the
    // document.
    QCOMPARE(fixture.Frame().windowHandle()->title(), QStringLiteral("base1-test.map \u2014 Tavik"));
}

void TestScreenshot::SelectedEntityAndTab()
{
    CAppFixture fixture;
    fixture.Start();
    CScreenshotRequest request;
    request.m_strPng = fixture.FilePath(QStringLiteral("world.png"));
    request.m_strMap = CAppFixture::Fixture(QStringLiteral("base1-test.map"));
    // The selection is optional, so entity 0 is a real choice and not the same as none.
    request.m_nSelect = 0; // worldspawn
    request.m_strTab = QStringLiteral("Fields");
    QString strError;
    QVERIFY2(CScreenshot::Take(fixture.App(), request, strError), qPrintable(strError));
    QVERIFY(QFileInfo::exists(request.m_strPng));

    CRightPane& pane = *fixture.Frame().GetRightPane();
    QCOMPARE(pane.GetEntityIndex(), 0);
    QVERIFY(pane.GetSheet());
    // Tab texts can carry an & for their shortcut key, which is taken out before comparing. The
    // request names the tab without it.
    QCOMPARE(pane.GetSheet()->tabText(pane.GetSheet()->currentIndex()).remove(QLatin1Char('&')),
             QStringLiteral("Fields"));
}

void TestScreenshot::UnknownEntityOrTabIsAnError()
{
    CAppFixture fixture;
    fixture.Start();
    CScreenshotRequest request;
    request.m_strPng = fixture.FilePath(QStringLiteral("none.png"));
    request.m_strMap = CAppFixture::Fixture(QStringLiteral("base1-test.map"));
    // An index far beyond the entities of the map. The error has to name it, and no picture may be
    // written.
    request.m_nSelect = 100000;
    QString strError;
    QVERIFY(!CScreenshot::Take(fixture.App(), request, strError));
    QVERIFY(strError.contains(QStringLiteral("100000")));
    QVERIFY(!QFileInfo::exists(request.m_strPng));

    // The index is made valid again; otherwise the request would still fail for the entity and the
    // tab name would go untested.
    request.m_nSelect = 0;
    request.m_strTab = QStringLiteral("No Such Tab");
    QVERIFY(!CScreenshot::Take(fixture.App(), request, strError));
    QVERIFY(strError.contains(QStringLiteral("No Such Tab")));
    QVERIFY(!QFileInfo::exists(request.m_strPng));
}

void TestScreenshot::ProgramWritesThePictureOffscreen()
{
    const QString strProgram = Program();
    // A build without the program is no failure of the screenshot code, so the test is skipped.
    if (!QFileInfo(strProgram).isExecutable())
        QSKIP("the tavik program is not built");
    // The folder is removed with everything in it when the test returns, whichever way it ends.
    QTemporaryDir dir;
    const QString strPng = dir.filePath(QStringLiteral("shot.png"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A 1920x1080 screen: the first window takes two thirds of it, and
    // no less than 1280x800.
    const QString strScreens = dir.filePath(QStringLiteral("screens.json"));
    {
        // The inner block closes the file, and so writes it out, before the program is started and
        // reads it.
        QFile file(strScreens);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The two raw strings join into one JSON text. Equal dpi values and a dpr of 1 rule out
        // scaling, so window sizes and picture pixels agree.
        file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    // Qt's offscreen platform takes its screens from this file instead of its built-in one.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + strScreens);
    // Its settings go to a throw-away home, and stay untouched there.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    QString strOutput;
    const int nExit = Run(strProgram,
                          {QStringLiteral("--screenshot"), strPng, QStringLiteral("--select"), QStringLiteral("0"),
                           CAppFixture::Fixture(QStringLiteral("base1-test.map"))},
                          env, strOutput);
    QVERIFY2(nExit == 0, qPrintable(strOutput));
    const QImage image(strPng);
    // Two thirds of 1920x1080 are 1280x720. The width just meets its minimum, and the height is
    // raised from 720 to 800.
    QCOMPARE(image.size(), QSize(1280, 800));
    QVERIFY(CountColours(image) > 20);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("config/Brannock/Tavik.conf"))));

    // A map that cannot be read is trouble (status 2) and writes no picture.
    const QString strBad = dir.filePath(QStringLiteral("bad.png"));
    // Comparing with exactly 2 keeps a crash or a timeout from passing, since Run answers -1 for
    // those.
    QVERIFY(Run(strProgram, {QStringLiteral("--screenshot"), strBad, dir.filePath(QStringLiteral("missing.map"))}, env,
                strOutput) == 2);
    // The message has to name the file. It is found here whichever stream it went to, because Run
    // merges both.
    QVERIFY(strOutput.contains(QStringLiteral("missing.map")));
    QVERIFY(!QFileInfo::exists(strBad));
}

void TestScreenshot::SizesAndOverNamesRead_data()
{
    // A text that is not a size has to give a default QSize, which is invalid with -1 for both
    // sides. In the "zero" row that differs from QSize(0, 800): a size with an empty side is
    // refused as a whole, not passed on.
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QSize>("size");
    QTest::newRow("plain") << "1280x800" << QSize(1280, 800);
    // The letter between the numbers may be of either case.
    QTest::newRow("capital X") << "640X480" << QSize(640, 480);
    QTest::newRow("no height") << "1280x" << QSize();
    QTest::newRow("zero") << "0x800" << QSize();
    QTest::newRow("words") << "big" << QSize();
    QTest::newRow("negative") << "-5x10" << QSize();
}

void TestScreenshot::SizesAndOverNamesRead()
{
    QFETCH(QString, strText);
    QFETCH(QSize, size);
    QCOMPARE(CScreenshotRequest::ParseSize(strText), size);
    QCOMPARE(CScreenshotRequest::ParseOver(QStringLiteral("frame")), CScreenshotRequest::OVER_FRAME);
    QCOMPARE(CScreenshotRequest::ParseOver(QStringLiteral("add-entity")), CScreenshotRequest::OVER_ADD_ENTITY);
    // An unknown name gives an empty answer, so the caller can tell it from a real choice.
    QVERIFY(!CScreenshotRequest::ParseOver(QStringLiteral("dialog")));
}

void TestScreenshot::PictureAtAGivenSizeWithAWindowOver()
{
    CAppFixture fixture;
    fixture.Start();
    // One request serves all the pictures of this test. Each step changes only some fields, and
    // the size and the map stay set throughout.
    CScreenshotRequest request;
    request.m_strMap = CAppFixture::Fixture(QStringLiteral("base1-test.map"));
    request.m_size = QSize(1280, 800);
    request.m_strPng = fixture.FilePath(QStringLiteral("plain.png"));
    QString strError;
    QVERIFY2(CScreenshot::Take(fixture.App(), request, strError), qPrintable(strError));
    const QImage plain(request.m_strPng);
    QCOMPARE(plain.size(), QSize(1280, 800));

    // The frame of the selected entity, drawn where it opened with a
    // caption of its title above it.
    request.m_nSelect = 0;
    request.m_nOver = CScreenshotRequest::OVER_FRAME;
    request.m_strPng = fixture.FilePath(QStringLiteral("frame.png"));
    QVERIFY2(CScreenshot::Take(fixture.App(), request, strError), qPrintable(strError));
    // The frame is still open after Take, so its real position can be used to find its caption in
    // the picture.
    CPropFrame* pFrame = fixture.Frame().GetTreeView()->GetFrames().GetOpenFrame(0);
    QVERIFY(pFrame);
    const QImage framed(request.m_strPng);
    QCOMPARE(framed.size(), QSize(1280, 800));
    // Both geometries are in screen coordinates, so their difference is the frame's place in the
    // picture. The point lies 4 pixels above the frame and 4 in from its right edge, in the
    // caption but away from the start of its text. With the window at (100, 50) and a frame 400
    // wide at (300, 200) it is (200, 150) + (396, -4) = (596, 146).
    const QPoint ptCaption =
        pFrame->geometry().topLeft() - fixture.Frame().geometry().topLeft() + QPoint(pFrame->width() - 4, -4);
    // The caption is filled with the highlight colour of the frame's palette, so an exact match
    // shows that it was drawn there.
    QCOMPARE(framed.pixelColor(ptCaption), pFrame->palette().color(QPalette::Highlight));
    QVERIFY(framed != plain);

    // The Add Entity dialog, and a frame that needs an entity.
    request.m_nOver = CScreenshotRequest::OVER_ADD_ENTITY;
    request.m_strPng = fixture.FilePath(QStringLiteral("add.png"));
    QVERIFY2(CScreenshot::Take(fixture.App(), request, strError), qPrintable(strError));
    QCOMPARE(QImage(request.m_strPng).size(), QSize(1280, 800));
    // The request still carries entity 0 from the steps above. Only after the reset does it ask
    // for a frame with nothing to show in it.
    request.m_nSelect.reset();
    request.m_nOver = CScreenshotRequest::OVER_FRAME;
    request.m_strPng = fixture.FilePath(QStringLiteral("none.png"));
    QVERIFY(!CScreenshot::Take(fixture.App(), request, strError));
    QVERIFY(!QFileInfo::exists(request.m_strPng));
}

void TestScreenshot::StatusBarCountsTheFindingsOfTheOpenMap_data()
{
    QTest::addColumn<QString>("strMap");
    // The column is a plain int so that -1 can stand for no window over the main one. The test
    // sets m_nOver only for values from 0 up.
    QTest::addColumn<int>("nOver");
    QTest::addColumn<QString>("strFilter");
    QTest::addColumn<bool>("bDocks");
    QTest::newRow("plain") << "base1-test.map" << -1 << QString() << false;
    QTest::newRow("frame over") << "base1-test.map" << int(CScreenshotRequest::OVER_FRAME) << QString() << false;
    QTest::newRow("add entity over") << "tf/3on3fort1.ent" << int(CScreenshotRequest::OVER_ADD_ENTITY) << QString()
                                     << false;
    // The filter narrows the tree only. The expected numbers are still those of the whole
    // document.
    QTest::newRow("filtered") << "tf/3on3fort1.ent" << -1 << QStringLiteral("tfgoal") << false;
    QTest::newRow("docks") << "tf/3on3fort1.ent" << -1 << QString() << true;
}

void TestScreenshot::StatusBarCountsTheFindingsOfTheOpenMap()
{
    QFETCH(QString, strMap);
    QFETCH(int, nOver);
    QFETCH(QString, strFilter);
    QFETCH(bool, bDocks);
    CAppFixture fixture;
    fixture.Start();
    CScreenshotRequest request;
    request.m_strMap = CAppFixture::Fixture(strMap);
    request.m_size = QSize(1280, 800);
    request.m_strPng = fixture.FilePath(QStringLiteral("counted.png"));
    // Each row selects an entity, since the row with a frame over the window cannot do without
    // one.
    request.m_nSelect = 1;
    if (nOver >= 0)
        request.m_nOver = static_cast<CScreenshotRequest::EOver>(nOver);
    request.m_strFilter = strFilter;
    request.m_bDocks = bDocks;
    QString strError;
    QVERIFY2(CScreenshot::Take(fixture.App(), request, strError), qPrintable(strError));

    // What the check finds in the document the picture shows.
    const std::vector<std::size_t> aCounts =
        CMapCheck::Count(CMapCheck::Run(fixture.Doc().GetEntityList(), GetMapType()));
    // With no findings at all, a label that was never brought up to date could pass, so the map
    // has to have at least one.
    QVERIFY(aCounts[SEVERITY_ERROR] + aCounts[SEVERITY_WARNING] > 0);
    // Only 1 goes without the s: "1 error", but "0 errors" and "3 errors".
    const auto Plural = [](std::size_t n, const QString& strWord) {
        return QStringLiteral("%1 %2%3").arg(n).arg(strWord, n == 1 ? QString() : QStringLiteral("s"));
    };
    const QLabel& label = *fixture.Frame().GetAnalysisPanels()->GetProblemCountLabel();
    QCOMPARE(label.text(), Plural(aCounts[SEVERITY_ERROR], QStringLiteral("error")) + QStringLiteral(", ") +
                               Plural(aCounts[SEVERITY_WARNING], QStringLiteral("warning")));
    // The picture holds the label as it reads now.
    QVERIFY(label.isVisible());
    const QImage picture(request.m_strPng);
    QCOMPARE(picture.size(), QSize(1280, 800));
    // The text check above would also pass if the label were updated after the picture was taken.
    // Comparing the pixels rules that out.
    QVERIFY(PictureShows(picture, fixture.Frame(), label));
}

void TestScreenshot::EitherDockInFront()
{
    // Each pass has its own fixture, so the dock brought to the front in the first cannot
    // influence the second.
    for (const bool bGraph : {false, true})
    {
        CAppFixture fixture;
        fixture.Start();
        CScreenshotRequest request;
        request.m_strMap = CAppFixture::Fixture(QStringLiteral("tf/2v2.ent"));
        request.m_size = QSize(1280, 800);
        request.m_strPng = fixture.FilePath(QStringLiteral("docks.png"));
        request.m_bDocks = true;
        request.m_bGraphInFront = bGraph;
        QString strError;
        QVERIFY2(CScreenshot::Take(fixture.App(), request, strError), qPrintable(strError));
        CAnalysisPanels& panels = *fixture.Frame().GetAnalysisPanels();
        // The graph view and the problem list are of different types. The cast to QWidget* gives
        // both branches of the choice a common one.
        QWidget* pFront = bGraph ? static_cast<QWidget*>(panels.GetGraphView()) : panels.GetProblemsDock()->GetList();
        QWidget* pBehind = bGraph ? panels.GetProblemsDock()->GetList() : static_cast<QWidget*>(panels.GetGraphView());
        // The visible region is empty for a widget that is wholly hidden, such as one on a tab
        // behind another. The two checks together show which dock is in front.
        QVERIFY(!pFront->visibleRegion().isEmpty());
        QVERIFY(pBehind->visibleRegion().isEmpty());
        QVERIFY(PictureShows(QImage(request.m_strPng), fixture.Frame(), *pFront));
    }
}

void TestScreenshot::ProgramWritesThePictureUnderXvfb()
{
    const QString strProgram = Program();
    if (!QFileInfo(strProgram).isExecutable())
        QSKIP("the tavik program is not built");
    const QString strXvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (strXvfbRun.isEmpty())
        QSKIP("xvfb-run is not installed");
    QTemporaryDir dir;
    const QString strPng = dir.filePath(QStringLiteral("xvfb.png"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // xvfb-run gives the program a DISPLAY of its own. A platform, X display or Wayland session
    // left over from the caller could send the window somewhere else.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    QString strOutput;
    // With -a xvfb-run looks for a free display number, so runs side by side do not collide. The
    // string after -s goes to the X server and sets a 1024x768 screen with 24 bits of colour.
    const int nExit =
        Run(strXvfbRun,
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"), strProgram,
             QStringLiteral("--screenshot"), strPng, CAppFixture::Fixture(QStringLiteral("q1_detail_fence2.bsp"))},
            env, strOutput);
    QVERIFY2(nExit == 0, qPrintable(strOutput));
    const QImage image(strPng);
    QVERIFY(!image.isNull());
    // Only lower bounds are checked here: this screen is smaller than the 1280x800 that the
    // offscreen test expects exactly.
    QVERIFY(image.width() >= 840 && image.height() >= 428);
    QVERIFY(CountColours(image) > 20);
}

void TestScreenshot::KeyboardSessionUnderXvfbSavesWhatWasTyped()
{
    const QString strProgram = Program();
    if (!QFileInfo(strProgram).isExecutable())
        QSKIP("the tavik program is not built");
    const QString strXvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    // The session needs both tools, one for the display and one to send the keys.
    if (strXvfbRun.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xvfb-run or xdotool is not installed");
    // TAVIK_FIXTURES is a string literal that joins with the rest at compile time. The script lies
    // in the gui folder beside the fixtures.
    const QString strScript = QStringLiteral(TAVIK_FIXTURES "/../gui/xvfb-keyboard-session.sh");
    QVERIFY(QFileInfo::exists(strScript));

    CAppFixture fixture;
    const std::string strOriginal =
        CAppFixture::ReadFileBytes(CAppFixture::Fixture(QStringLiteral("light_general.map")));
    QVERIFY(!strOriginal.empty());
    // Both files start with the same bytes. The program edits one through the keyboard and this
    // process edits the other through the document, so any difference at the end comes from the
    // editing or the saving.
    const QString strTyped = fixture.WriteFile(QStringLiteral("typed.map"), strOriginal);
    const QString strExpected = fixture.WriteFile(QStringLiteral("expected.map"), strOriginal);

    // What the keys must come to, made through the document: the first
    // entity of the first group gets "450" as its third field's value and
    // a field "_note" "keyboard only" commented "typed".
    fixture.Start(strExpected);
    CTavikView& tree = *fixture.Frame().GetTreeView();
    // The keys reach entities through the tree, so the entity is looked up there as well. The
    // first one of the first group need not be number 0 in the document.
    const CEntityTreeModel::CNode* pGroup = tree.GetModel()->First();
    QVERIFY(pGroup && !pGroup->m_aChildren.empty());
    const std::size_t nEntity = static_cast<std::size_t>(pGroup->m_aChildren.front()->GetEntityIndex());
    const CEntity& entity = fixture.Doc().GetEntityList().GetAt(nEntity);
    // Needed before the step to the third field, as moving an iterator past the end is undefined.
    QVERIFY(entity.GetFieldCount() >= 3);
    auto itThird = std::next(entity.GetFields().begin(), 2);
    // Key and comment are copied before the edit, since changing the fields could invalidate the
    // iterator that leads to them.
    const std::string strKey = itThird->first;
    const std::string strComment = itThird->second.m_strComment;
    // The comment is passed back in unchanged, because only the value is meant to differ.
    tavik_test::SetFieldWithComment(fixture.Doc(), nEntity, strKey, "450", strComment);
    tavik_test::SetFieldWithComment(fixture.Doc(), nEntity, "_note", "keyboard only", "typed");
    // Saves directly through the document, to its own path and without a dialog.
    QVERIFY(fixture.Doc().OnSaveDocument(ToStdPath(strExpected)));
    fixture.Stop();
    const std::string strWanted = CAppFixture::ReadFileBytes(strExpected);
    // Makes sure that the edit reached the expected file; otherwise the final comparison could be
    // against a file without it.
    QVERIFY(strWanted.find("\"450\"") != std::string::npos);

    // An empty settings folder, so the session does not depend on the settings of whoever runs the
    // test.
    QTemporaryDir dirConfig;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dirConfig.path());
    QString strOutput;
    // The script runs inside the virtual display and gets the program and the file to edit as its
    // two arguments.
    const int nExit = Run(strXvfbRun,
                          {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                           QStringLiteral("sh"), strScript, strProgram, strTyped},
                          env, strOutput);
    QVERIFY2(nExit == 0, qPrintable(strOutput));
    const std::string strSaved = CAppFixture::ReadFileBytes(strTyped);
    // Comes before the comparison to tell a session that saved nothing from one that saved
    // something else.
    QVERIFY2(strSaved != strOriginal, "the session saved nothing");
    // The files have to agree byte for byte, so the order of fields, the comments and the
    // untouched entities count as well as the typed values.
    QCOMPARE(strSaved, strWanted);
}

QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
