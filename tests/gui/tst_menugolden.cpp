// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of the commands, compared line by line with a file
// written down once: the menu bar and its menus, the toolbars in order,
// the tree's context menus, and every key the window answers, each with
// text, keys, status tip, tool tip, image and the enabled and checked state
// in four situations (nothing open, a group chosen, an entity chosen, the
// entity pane active with entities on the clipboard).
// Set TAVIK_WRITE_GOLDEN to a path to write what the program shows there.

#include "AppFixture.h"

#include "views/RightPane.h"
#include "views/TavikView.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace
{
// Backslashes are doubled before tabs are replaced; the other way round, the backslash of a fresh
// \t would be doubled too. So a real tab comes out as \t and a backslash followed by a t as \\t,
// and the two stay apart in the golden file.
QString Escaped(QString str)
{
    return str.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\t'), QStringLiteral("\\t"));
}

// Portable text keeps the key names the same on every platform and in every language. An action
// without shortcuts gives an empty string, shown as keys=[].
QString Keys(const QAction& action)
{
    QStringList a;
    for (const QKeySequence& keys : action.shortcuts())
        a.append(keys.toString(QKeySequence::PortableText));
    return a.join(QLatin1Char(','));
}

// One action becomes one line, ending for example in "icon=1 enabled checkable checked". The last
// two words bring their own leading blank, so nothing trails when they are absent. Where no tool
// tip was set, Qt derives one from the text, and that is what is written.
QString Describe(const QAction& action)
{
    return QStringLiteral("\"%1\" keys=[%2] tip=\"%3\" tooltip=\"%4\" icon=%5 %6%7%8")
        .arg(Escaped(action.text()), Keys(action), Escaped(action.statusTip()), Escaped(action.toolTip()))
        .arg(action.icon().isNull() ? 0 : 1)
        .arg(action.isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
        .arg(action.isCheckable() ? QStringLiteral(" checkable") : QString())
        .arg(action.isChecked() ? QStringLiteral(" checked") : QString());
}

// Walks submenus by recursion, two more blanks for each level. The menus are read without being
// opened, so the states are those the actions hold at the moment of the call.
void DumpMenu(const QMenu& menu, const QString& strIndent, QStringList& aLines)
{
    for (const QAction* pAction : menu.actions())
    {
        if (pAction->isSeparator())
            aLines.append(strIndent + QStringLiteral("-"));
        else if (pAction->menu())
        {
            aLines.append(strIndent + QStringLiteral("menu ") + Describe(*pAction));
            DumpMenu(*pAction->menu(), strIndent + QStringLiteral("  "), aLines);
        }
        else
            aLines.append(strIndent + Describe(*pAction));
    }
}

void DumpWindow(CMainFrame& frame, const QString& strSituation, QStringList& aLines)
{
    aLines.append(QStringLiteral("== ") + strSituation);
    for (const QAction* pTop : frame.menuBar()->actions())
    {
        // Each entry of the menu bar must have a menu, as the next line dereferences it.
        aLines.append(QStringLiteral("menu \"%1\"").arg(pTop->text()));
        DumpMenu(*pTop->menu(), QStringLiteral("  "), aLines);
    }
    for (auto nBar : {CMainFrame::TOOLBAR_FILE, CMainFrame::TOOLBAR_ENTITY, CMainFrame::TOOLBAR_OPTIONS})
    {
        const QToolBar* pBar = frame.GetToolBar(nBar);
        aLines.append(QStringLiteral("toolbar %1 \"%2\"").arg(pBar->objectName(), pBar->windowTitle()));
        for (const QAction* pAction : pBar->actions())
            aLines.append(pAction->isSeparator() ? QStringLiteral("  -") : QStringLiteral("  ") + Describe(*pAction));
    }
    // Every key the window answers, also those on no menu; in the order of
    // their descriptions, as the window keeps them in no order of its own.
    QStringList aKeyed;
    // Only actions added to the window itself are listed here.
    for (const QAction* pAction : frame.actions())
    {
        if (!pAction->shortcuts().isEmpty())
            aKeyed.append(QStringLiteral("  ") + Describe(*pAction));
    }
    std::sort(aKeyed.begin(), aKeyed.end());
    aLines.append(QStringLiteral("keys"));
    aLines.append(aKeyed);
    CTavikView* pTree = frame.GetTreeView();
    CTavikView::CNode* pCaret = pTree->GetCaretItem();
    const auto dumpContextMenu = [&](CTavikView::CNode* pHit, const QString& strWhere) {
        aLines.append(QStringLiteral("context menu of ") + strWhere);
        // The menu belongs to this function once created and is deleted when the lambda returns.
        const std::unique_ptr<QMenu> pMenu(pTree->CreateContextMenu(pHit));
        DumpMenu(*pMenu, QStringLiteral("  "), aLines);
    };
    dumpContextMenu(nullptr, QStringLiteral("empty space"));
    // Without a caret item a second call would only repeat the menu of the empty space.
    if (pCaret)
        dumpContextMenu(pCaret, QStringLiteral("the chosen item"));
}

QString GoldenPath()
{
    return QStringLiteral(TAVIK_GUI_SOURCE "/menus.golden");
}
} // namespace

class TestMenuGolden : public QObject
{
    Q_OBJECT

private slots:
    void windowShowsTheWrittenDownCommands();
};

// The four situations build on each other in one window, so their order is part of what the golden
// file records.
void TestMenuGolden::windowShowsTheWrittenDownCommands()
{
    CAppFixture fixture;
    fixture.m_aButtons.assign(8, CQtDocHost::BUTTON_NO);
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QStringList aLines;
    // Runs the event loop for a moment, so that pending updates reach the actions before they are
    // read.
    QTest::qWait(20);
    DumpWindow(frame, QStringLiteral("nothing open"), aLines);

    const QString strMap =
        fixture.WriteFile(QStringLiteral("golden.map"),
                          PointEntity("light") + PointEntity("info_tfgoal", "flag") + PointEntity("light", "lamp"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    CTavikView& tree = *frame.GetTreeView();
    tree.setFocus(Qt::OtherFocusReason);
    tree.FocusFirstItem();
    QTest::qWait(20);
    DumpWindow(frame, QStringLiteral("a group chosen"), aLines);
    // Right opens the group and Down steps to its first child; the check below stops the test if
    // the caret is still on a group.
    QTest::keyClick(&tree, Qt::Key_Right);
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::qWait(20);
    QVERIFY(tree.GetCaretItem() && !tree.GetCaretItem()->IsGroup());
    DumpWindow(frame, QStringLiteral("an entity chosen"), aLines);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(PointEntity("light").c_str()));
    frame.GetRightPane()->setFocus(Qt::OtherFocusReason);
    QTest::qWait(20);
    DumpWindow(frame, QStringLiteral("the entity pane active, an entity on the clipboard"), aLines);

    const QString strShown = aLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QByteArray strWrite = qgetenv("TAVIK_WRITE_GOLDEN");
    // Written before the comparison, so the file is there even when the test then fails. Leaving
    // the block closes it, which matters if the path is that of the golden file read next.
    if (!strWrite.isEmpty())
    {
        QFile out(QString::fromLocal8Bit(strWrite));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(strShown.toUtf8());
    }
    QFile golden(GoldenPath());
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(GoldenPath()));
    // The file is opened without text mode, so carriage returns would stay and make lines differ.
    // A final newline gives an empty last element: "a\nb\n" splits into three.
    const QStringList aGolden = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'));
    const QStringList aShown = strShown.split(QLatin1Char('\n'));
    // Goes only as far as the shorter list and stops at the first difference, which says more than
    // two unequal counts. Lines missing or added at the end are caught by the size comparison
    // afterwards.
    for (qsizetype i = 0; i < std::min(aGolden.size(), aShown.size()); ++i)
        QVERIFY2(aGolden[i] == aShown[i],
                 qPrintable(QStringLiteral("line %1\nwritten: %2\nshown:   %3").arg(i + 1).arg(aGolden[i], aShown[i])));
    QCOMPARE(aShown.size(), aGolden.size());
}

QTEST_MAIN(TestMenuGolden)
#include "tst_menugolden.moc"
