// SPDX-License-Identifier: GPL-3.0-or-later
// The window at twice the scale on a 1920x1080 screen (960x540 to the
// program), both docks open: the sheet keeps the room it needs.
#include "AppFixture.h"

#include "app/AnalysisPanels.h"
#include "props/PropSheet.h"
#include "views/ProblemsDock.h"
#include "views/RightPane.h"

#include <QDockWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace
{
// 154 is a capture goal.
constexpr int kGoal = 154;

// What of the sheet is out of sight, or nothing; with bTall, the page may
// scroll up and down.
QString HiddenPartOf(CMainFrame& frame, bool bTall = false)
{
    CRightPane* pPane = frame.GetRightPane();
    CPropSheet* pSheet = pPane->GetSheet();
    if (!pSheet)
        return QStringLiteral("no sheet");
    if ((!bTall && pPane->verticalScrollBar()->isVisible()) || pPane->horizontalScrollBar()->isVisible())
        return QStringLiteral("the pane scrolls its sheet (%1)").arg(pSheet->tabText(pSheet->currentIndex()));
    const QTabBar* pBar = pSheet->tabBar();
    for (int nTab = 0; nTab < pBar->count(); ++nTab)
    {
        if (!pBar->rect().contains(pBar->tabRect(nTab)))
            return QStringLiteral("tab %1 is out of sight").arg(pBar->tabText(nTab));
    }
    return QString();
}
} // namespace

class TestWindowScale : public QObject
{
    Q_OBJECT

private slots:
    void sheetKeepsItsRoomBesideBothDocks();
};

void TestWindowScale::sheetKeepsItsRoomBesideBothDocks()
{
    CAppFixture f;
    f.Start(CAppFixture::Fixture(QStringLiteral("tf/2v2.ent")));
    QVERIFY(f.m_bActive);
    CMainFrame& frame = f.Frame();
    QCOMPARE(frame.devicePixelRatio(), 2.0);
    QCOMPARE(frame.screen()->availableGeometry().size(), QSize(960, 540));
    // The first window takes the screen it cannot have 1280x800 of.
    QCOMPARE(frame.size(), QSize(960, 540));
    // Both docks open from the View menu, as a user opens them.
    CAnalysisPanels& panels = *frame.GetAnalysisPanels();
    panels.GetProblemsDock()->toggleViewAction()->trigger();
    panels.GetGraphDock()->toggleViewAction()->trigger();
    ClickTreeEntity(f, kGoal);
    panels.RefreshNow();
    QApplication::processEvents();
    CPropSheet* pSheet = frame.GetRightPane()->GetSheet();
    QVERIFY(pSheet);
    QCOMPARE(pSheet->GetEntityIndex(), kGoal);
    // The docks share the bottom; the one in front shows rows, not half the window.
    QDockWidget* pFront =
        panels.GetProblemsDock()->visibleRegion().isEmpty() ? panels.GetGraphDock() : panels.GetProblemsDock();
    QVERIFY2(pFront->height() <= frame.height() / 3, qPrintable(QString::number(pFront->height())));
    panels.GetProblemsDock()->raise();
    QTRY_VERIFY(!panels.GetProblemsDock()->visibleRegion().isEmpty());
    QTreeWidget* pList = panels.GetProblemsDock()->GetList();
    QVERIFY(pList->topLevelItemCount() >= 3);
    QVERIFY2(pList->viewport()->height() >= 3 * pList->visualItemRect(pList->topLevelItem(0)).height(),
             qPrintable(QString::number(pList->viewport()->height())));
    // Every page of the sheet in sight with every tab, when it takes no more
    // than two thirds of the screen's height; the docks give way to it. A
    // taller one scrolls up and down only, the pane as tall as that allows.
    const int nMost = frame.screen()->availableGeometry().height() * 2 / 3;
    CRightPane* pPane = frame.GetRightPane();
    int nTall = 0;
    for (int nPage = 0; nPage < pSheet->GetPageCount(); ++nPage)
    {
        QVERIFY(pSheet->SetActivePage(nPage));
        QApplication::processEvents();
        const QString strPage = pSheet->tabText(nPage);
        const bool bTall = pPane->GetSheetRoom().height() > nMost;
        const QString strHidden = HiddenPartOf(frame, bTall);
        QVERIFY2(strHidden.isEmpty(), qPrintable(strHidden));
        if (bTall)
        {
            ++nTall;
            QVERIFY2(pPane->height() >= nMost, qPrintable(strPage));
        }
    }
    // The goal's tallest pages are taller than that at this scale.
    QVERIFY(nTall > 0 && nTall < pSheet->GetPageCount());
}

// Twice the scale and a 1920x1080 screen must be set before the
// application starts.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString strScreens = dir.filePath(QStringLiteral("screens.json"));
    {
        QFile file(strScreens);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + strScreens).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestWindowScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_scale.moc"
