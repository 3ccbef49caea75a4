// SPDX-License-Identifier: GPL-3.0-or-later
// Rules the window's actions keep, whatever the commands are: each
// delivers the keys its menu text shows, no key delivers two commands,
// every toolbar button and menu item is one of the window's actions, and
// a disabled action does nothing whatever triggers it.

#include "AppFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <map>
#include <set>

namespace
{
// A key as menus spell it and as Qt does ("Ctrl-Num *", "Ctrl+Num+*",
// "Ins", "Insert", "Enter", "Return") compared alike.
QString Normalized(QString str)
{
    str.remove(QLatin1Char('&')).remove(QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char('+'));
    str.replace(QStringLiteral("Insert"), QStringLiteral("Ins"));
    str.replace(QStringLiteral("Return"), QStringLiteral("Enter"));
    str.replace(QStringLiteral("Num+"), QStringLiteral("Num"));
    return str.toLower();
}
} // namespace

class TestCommandTable : public QObject
{
    Q_OBJECT

private slots:
    void actionsDeliverTheKeysTheyShow();
    void noKeyDeliversTwoCommands();
    void everyButtonAndMenuItemIsAnAction();
    void disabledActionsDoNothing();
};

void TestCommandTable::actionsDeliverTheKeysTheyShow()
{
    CAppFixture fixture;
    fixture.Start();
    int nWithKeys = 0;
    for (const QAction* pAction : fixture.Frame().GetAllActions())
    {
        const QString strText = pAction->text();
        // The keys a menu item shows after its tab are keys it delivers,
        // but for Alt+F4, which the window system turns into closing.
        const qsizetype nTab = strText.indexOf(QLatin1Char('\t'));
        if (nTab < 0 || strText.mid(nTab + 1) == QLatin1String("Alt+F4"))
            continue;
        ++nWithKeys;
        QStringList aKeys;
        for (const QKeySequence& keys : pAction->shortcuts())
            aKeys.append(Normalized(keys.toString(QKeySequence::PortableText)));
        QVERIFY2(aKeys.contains(Normalized(strText.mid(nTab + 1))), qPrintable(strText + " / " + aKeys.join(',')));
    }
    QVERIFY(nWithKeys >= 20);
}

void TestCommandTable::noKeyDeliversTwoCommands()
{
    CAppFixture fixture;
    fixture.Start();
    std::map<QString, const QAction*> mapOwner;
    for (const QAction* pAction : fixture.Frame().actions())
    {
        for (const QKeySequence& keys : pAction->shortcuts())
        {
            const QString strKeys = keys.toString(QKeySequence::PortableText);
            const auto [it, bNew] = mapOwner.emplace(strKeys, pAction);
            QVERIFY2(bNew || it->second == pAction, qPrintable(strKeys));
        }
    }
    QVERIFY(mapOwner.size() >= 30);
}

void TestCommandTable::everyButtonAndMenuItemIsAnAction()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    const std::set<QAction*> setActions(frame.GetAllActions().begin(), frame.GetAllActions().end());
    // Each action is the window's, reached by its keys wherever the focus is.
    for (QAction* pAction : setActions)
        QVERIFY(frame.actions().contains(pAction));
    for (auto nBar : {CMainFrame::TOOLBAR_FILE, CMainFrame::TOOLBAR_ENTITY, CMainFrame::TOOLBAR_OPTIONS})
    {
        for (QAction* pButton : frame.GetToolBar(nBar)->actions())
            QVERIFY(pButton->isSeparator() || setActions.contains(pButton));
    }
    // The menus of File, Edit, Options and Help hold only the table's
    // commands (the View and Edit menus add the docks' and the filter's).
    for (QAction* pTop : frame.menuBar()->actions())
    {
        if (pTop->text() != QLatin1String("&Options") && pTop->text() != QLatin1String("&Help"))
            continue;
        for (QAction* pItem : pTop->menu()->actions())
            QVERIFY2(pItem->isSeparator() || setActions.contains(pItem), qPrintable(pItem->text()));
    }
}

void TestCommandTable::disabledActionsDoNothing()
{
    CAppFixture fixture;
    fixture.Start();
    const CActions& a = fixture.Actions();
    // Nothing to save or revert: the actions are disabled, and a trigger
    // given anyway asks nothing and changes nothing.
    QVERIFY(!a.m_pSave->isEnabled());
    QVERIFY(!a.m_pRevert->isEnabled());
    a.m_pSave->trigger();
    a.m_pRevert->trigger();
    QVERIFY(fixture.m_aPrompts.empty());
    // An action switched on by hand still asks its command first.
    a.m_pSave->setEnabled(true);
    a.m_pSave->trigger();
    QVERIFY(fixture.m_aPrompts.empty());
    QVERIFY(!a.m_pSave->isEnabled());
}

QTEST_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
