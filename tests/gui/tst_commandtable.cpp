// SPDX-License-Identifier: GPL-3.0-or-later
// Rules the command table and the actions built from it keep, whatever
// the commands are: one action per entry, each delivering the keys its
// menu text shows, no key delivering two commands, every toolbar button
// a command of the table.

#include "AppFixture.h"

#include "ui/CommandTable.h"

#include <QAction>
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
    void entriesAreOneEachAndShowTheirKeys();
    void noKeyDeliversTwoCommands();
    void everyEntryHasItsActionAndEveryButtonAnEntry();
};

void TestCommandTable::entriesAreOneEachAndShowTheirKeys()
{
    std::set<int> setIDs;
    for (const CCommandInfo& info : CCommandTable::GetAll())
    {
        const QString strText = QString::fromLatin1(info.m_pszText);
        QVERIFY2(setIDs.insert(info.m_nID).second, qPrintable(strText));
        QCOMPARE(CCommandTable::Find(info.m_nID), &info);
        // The keys a menu item shows after its tab are keys it delivers,
        // but for Alt+F4, which the window system turns into closing.
        const qsizetype nTab = strText.indexOf(QLatin1Char('\t'));
        if (nTab < 0 || strText.mid(nTab + 1) == QLatin1String("Alt+F4"))
            continue;
        QVERIFY2(!info.m_aKeys.empty(), qPrintable(strText));
        QStringList aKeys;
        for (const QKeySequence& keys : info.m_aKeys)
            aKeys.append(Normalized(keys.toString(QKeySequence::PortableText)));
        QVERIFY2(aKeys.contains(Normalized(strText.mid(nTab + 1))), qPrintable(strText + " / " + aKeys.join(',')));
    }
    QVERIFY(!CCommandTable::Find(-12345));
}

void TestCommandTable::noKeyDeliversTwoCommands()
{
    std::map<QString, int> mapOwner;
    for (const CCommandInfo& info : CCommandTable::GetAll())
    {
        for (const QKeySequence& keys : info.m_aKeys)
        {
            const QString strKeys = keys.toString(QKeySequence::PortableText);
            const auto [it, bNew] = mapOwner.emplace(strKeys, info.m_nID);
            QVERIFY2(bNew || it->second == info.m_nID, qPrintable(strKeys));
        }
    }
}

void TestCommandTable::everyEntryHasItsActionAndEveryButtonAnEntry()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QCOMPARE(frame.GetActions().size(), CCommandTable::GetAll().size());
    for (const CCommandInfo& info : CCommandTable::GetAll())
    {
        QAction* pAction = frame.GetAction(info.m_nID);
        QVERIFY2(pAction, info.m_pszText);
        QCOMPARE(pAction->shortcuts(), QList<QKeySequence>(info.m_aKeys.begin(), info.m_aKeys.end()));
        QCOMPARE(pAction->isCheckable(), info.m_bCheckable);
    }
    std::set<QAction*> setActions;
    for (const auto& [nID, pAction] : frame.GetActions())
        setActions.insert(pAction);
    for (auto nBar : {CMainFrame::TOOLBAR_FILE, CMainFrame::TOOLBAR_ENTITY, CMainFrame::TOOLBAR_OPTIONS})
    {
        for (QAction* pButton : frame.GetToolBar(nBar)->actions())
            QVERIFY(pButton->isSeparator() || setActions.contains(pButton));
    }
}

QTEST_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
