// SPDX-License-Identifier: GPL-3.0-or-later
// The three recent-file lists: order, length, canonical paths, the texts
// of their menu entries, the greyed placeholders, and entries that fail.

#include "AppFixture.h"

#include "views/TavikView.h"

#include "app/RecentFileList.h"
#include "model/FileKind.h"

#include <QMenu>
#include <QTest>

namespace
{
// A list on its own, without the program around it, for the tests on order, paths and texts. It
// starts empty, so those tests can count on seeing just what they add.
CRecentFileList MakeList()
{
    return CRecentFileList(KIND_MAP, QStringLiteral("Recent Map List"), QStringLiteral("Recent .map Files"));
}

// Copies the list in its own order, index 0 being the most recent, so that order and length can be
// checked in a single comparison.
QStringList Paths(const CRecentFileList& list)
{
    QStringList a;
    for (int i = 0; i < list.GetSize(); ++i)
        a.append(list.GetAt(i));
    return a;
}

// Shows the File menu's recent submenus as they would be on opening it.
void OpenFileMenu(CMainFrame& frame)
{
    // Emitting the signal by hand runs the slots that refresh the submenus without popping up a
    // menu. Tests must do this again after each change to a list before they look at the menu.
    emit frame.GetFileMenu()->aboutToShow();
}
} // namespace

// The first tests use a bare CRecentFileList. Those from the placeholders on start the whole
// program, because what happens to an entry that is chosen depends on the outcome of opening the
// file.
class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void MostRecentFirstAndNoDuplicates();
    void TenEntriesAtMost();
    void PathsAreMadeCanonical();
    void MenuTextsNumberAndDoubleAmpersands();
    void DisplayNames_data();
    void DisplayNames();
    void EmptyListsShowGreyedPlaceholders();
    void EntriesAppearInTheListOfTheirKind();
    void GoneFileLeavesItsListWhenChosen();
    void FailedOpenKeepsTheCurrentDocument();
    void CancelledOpenKeepsTheEntry();
};

void TestRecentFiles::MostRecentFirstAndNoDuplicates()
{
    CRecentFileList list = MakeList();
    list.Add(QStringLiteral("/maps/a.map"));
    list.Add(QStringLiteral("/maps/b.map"));
    list.Add(QStringLiteral("/maps/c.map"));
    QCOMPARE(Paths(list), (QStringList{"/maps/c.map", "/maps/b.map", "/maps/a.map"}));
    // Adding a path that is already there moves it to the front: c, b, a becomes a, c, b, and
    // nothing appears twice.
    list.Add(QStringLiteral("/maps/a.map"));
    QCOMPARE(Paths(list), (QStringList{"/maps/a.map", "/maps/c.map", "/maps/b.map"}));
    // Spelled differently but the same file once made canonical, so it moves the existing entry
    // instead of making a fourth.
    list.Add(QStringLiteral("/maps/./c.map"));
    QCOMPARE(Paths(list), (QStringList{"/maps/c.map", "/maps/a.map", "/maps/b.map"}));
    list.RemovePath(QStringLiteral("/maps/a.map"));
    QCOMPARE(Paths(list), (QStringList{"/maps/c.map", "/maps/b.map"}));
}

// Twelve files go into a list that holds ten. The newest, m12, comes first and m3 last, while m1
// and m2 have dropped off the end.
void TestRecentFiles::TenEntriesAtMost()
{
    CRecentFileList list = MakeList();
    for (int i = 1; i <= 12; ++i)
        list.Add(QStringLiteral("/maps/m%1.map").arg(i));
    QCOMPARE(list.GetSize(), 10);
    QCOMPARE(list.GetAt(0), QStringLiteral("/maps/m12.map"));
    QCOMPARE(list.GetAt(9), QStringLiteral("/maps/m3.map"));
    QCOMPARE(list.IndexOf(QStringLiteral("/maps/m2.map")), -1);
    // Moving an existing entry up does not push anything out.
    list.Add(QStringLiteral("/maps/m3.map"));
    // m3 moved from the last place to the first, which leaves m4 last. Had room been made before
    // the old entry was taken out, m4 would have been lost.
    QCOMPARE(list.GetSize(), 10);
    QCOMPARE(list.GetAt(0), QStringLiteral("/maps/m3.map"));
    QCOMPARE(list.GetAt(9), QStringLiteral("/maps/m4.map"));
}

// The list compares paths as text, so the same file must always be spelled the same way. Relative
// paths are completed with the current directory, "sub/.." cancels out, and doubled slashes and
// "/./" shrink to one slash.
void TestRecentFiles::PathsAreMadeCanonical()
{
    const QString strCwd = QDir::currentPath();
    QCOMPARE(CRecentFileList::CanonicalPath(QStringLiteral("x.map")), strCwd + QStringLiteral("/x.map"));
    QCOMPARE(CRecentFileList::CanonicalPath(QStringLiteral("sub/../y.map")), strCwd + QStringLiteral("/y.map"));
    QCOMPARE(CRecentFileList::CanonicalPath(QStringLiteral("/maps//dm/./e1m1.map")),
             QStringLiteral("/maps/dm/e1m1.map"));
    // Letter case is kept: the file system tells names apart by it.
    QCOMPARE(CRecentFileList::CanonicalPath(QStringLiteral("/Maps/E1M1.map")), QStringLiteral("/Maps/E1M1.map"));

    CRecentFileList list = MakeList();
    // The relative and the full spelling name the same file, so the second Add finds the first
    // entry and the size stays 1.
    list.Add(QStringLiteral("x.map"));
    list.Add(strCwd + QStringLiteral("/x.map"));
    QCOMPARE(list.GetSize(), 1);
    QCOMPARE(list.GetAt(0), strCwd + QStringLiteral("/x.map"));
}

void TestRecentFiles::MenuTextsNumberAndDoubleAmpersands()
{
    CRecentFileList list = MakeList();
    // Added from 10 down to 1, because the last one added comes first: m1 ends up at index 0 and
    // m10 at index 9, so the numbers in the file names match the menu.
    for (int i = 10; i >= 1; --i)
        list.Add(QStringLiteral("/q/m%1.map").arg(i));
    QCOMPARE(list.GetMenuText(0, QStringLiteral("/elsewhere")), QStringLiteral("&1 /q/m1.map"));
    QCOMPARE(list.GetMenuText(8, QStringLiteral("/elsewhere")), QStringLiteral("&9 /q/m9.map"));
    // The shortcut is a single digit, so the tenth entry is given 0 instead of 10.
    QCOMPARE(list.GetMenuText(9, QStringLiteral("/elsewhere")), QStringLiteral("&0 /q/m10.map"));

    CRecentFileList amp = MakeList();
    amp.Add(QStringLiteral("/q/R&D/a&b.map"));
    // In a menu text a single ampersand marks the shortcut letter. Those in the path are doubled
    // to show as themselves, which leaves the one before the number as the only mark.
    QCOMPARE(amp.GetMenuText(0, QStringLiteral("/elsewhere")), QStringLiteral("&1 /q/R&&D/a&&b.map"));
    // With the file's folder as current directory the name alone is enough, and its ampersand is
    // doubled all the same.
    QCOMPARE(amp.GetMenuText(0, QStringLiteral("/q/R&D")), QStringLiteral("&1 a&&b.map"));

    // In a real menu the ampersand shows as itself: the mnemonic is the number.
    QMenu menu;
    // UpdateMenu is given a placeholder for an empty list and the actions to fill. As this list
    // has an entry, the menu must hold that entry only and not the placeholder.
    QAction placeholder(QStringLiteral("Recent .map Files"));
    QAction entry;
    amp.UpdateMenu(menu, placeholder, {&entry}, QStringLiteral("/elsewhere"));
    QCOMPARE(menu.actions().size(), 1);
    QCOMPARE(menu.actions().first(), &entry);
    QCOMPARE(entry.text(), QStringLiteral("&1 /q/R&&D/a&&b.map"));
}

// The rows go through the steps of shortening a path to at most 30 characters: the whole path,
// then the root and as many trailing folders as fit, then the name alone, then a cut name. A file
// in the current directory is shown by its name before any of this.
void TestRecentFiles::DisplayNames_data()
{
    QTest::addColumn<QString>("strPath");
    QTest::addColumn<QString>("strCurrentDir");
    QTest::addColumn<QString>("strShown");

    QTest::newRow("short path whole") << "/maps/dm3.map"
                                      << "/home"
                                      << "/maps/dm3.map";
    QTest::newRow("in current directory") << "/home/mapper/quake/id1/maps/dm3.map"
                                          << "/home/mapper/quake/id1/maps"
                                          << "dm3.map";
    // Counts 11 + 11 + 8 = 30 characters, the longest path that is still shown whole.
    QTest::newRow("exactly 30") << "/abcdefghij/klmnopqrst/uvw.map"
                                << "/"
                                << "/abcdefghij/klmnopqrst/uvw.map";
    // The full path has 35 characters. "/..." with the last four parts makes 27; adding "/mapper"
    // would make 34, which is too long.
    QTest::newRow("long path keeps root and tail") << "/home/mapper/quake/id1/maps/dm3.map"
                                                   << "/tmp"
                                                   << "/.../quake/id1/maps/dm3.map";
    // The name has 25 characters, and with "/.../" in front it comes to exactly 30.
    QTest::newRow("only the name fits after the root") << "/home/mapper/averyveryverylongname.map"
                                                       << "/tmp"
                                                       << "/.../averyveryverylongname.map";
    // This name has 29 characters. It fits alone, but with the five of "/.../" it would make 34,
    // so the root is left out.
    QTest::newRow("name alone") << "/home/mapper/averyveryveryverylongname.map"
                                << "/tmp"
                                << "averyveryveryverylongname.map";
    // Not even the name fits, so its first 27 characters are kept and three dots fill it up to 30.
    QTest::newRow("name cut") << "/maps/a_name_that_is_much_longer_than_thirty.map"
                              << "/tmp"
                              << "a_name_that_is_much_longer_...";
}

void TestRecentFiles::DisplayNames()
{
    QFETCH(QString, strPath);
    QFETCH(QString, strCurrentDir);
    QFETCH(QString, strShown);
    CRecentFileList list = MakeList();
    list.Add(strPath);
    const QString strName = list.GetDisplayName(0, strCurrentDir);
    QCOMPARE(strName, strShown);
    // Holds for each row, so a new row with a wrong expectation cannot slip past the limit.
    QVERIFY(strName.size() <= 30);
}

void TestRecentFiles::EmptyListsShowGreyedPlaceholders()
{
    CAppFixture fixture;
    // Done before Start, so that the program does not begin with entries stored by an earlier
    // test.
    CAppFixture::ClearSettings();
    fixture.Start();
    OpenFileMenu(fixture.Frame());
    // The titles carry a shortcut mark of their own, each on a different letter, whereas the
    // placeholder inside the menu has none.
    const struct
    {
        EFileKind m_nKind;
        const char* m_pszTitle;
        const char* m_pszPlaceholder;
    } aLists[] = {{KIND_MAP, "Recent .map &Files", "Recent .map Files"},
                  {KIND_ENT, "Recent .en&t Files", "Recent .ent Files"},
                  {KIND_BSP, "Recent .&bsp Files", "Recent .bsp Files"}};
    for (const auto& list : aLists)
    {
        QMenu* pMenu = fixture.Frame().GetRecentMenu(list.m_nKind);
        QVERIFY(pMenu);
        QCOMPARE(pMenu->title(), QString::fromLatin1(list.m_pszTitle));
        // Both the submenu's entry in the File menu and the placeholder inside it are greyed, so
        // an empty list can neither be opened nor chosen from.
        QVERIFY(!pMenu->menuAction()->isEnabled());
        QCOMPARE(pMenu->actions().size(), 1);
        QCOMPARE(pMenu->actions().first()->text(), QString::fromLatin1(list.m_pszPlaceholder));
        QVERIFY(!pMenu->actions().first()->isEnabled());
    }

    // A file opened fills its own list only.
    const QString strMap = fixture.WriteFile(QStringLiteral("one.map"), PointEntity("worldspawn"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    // Opening the file changed the list, but the menu is only brought up to date when it is about
    // to be shown.
    OpenFileMenu(fixture.Frame());
    QMenu* pMaps = fixture.Frame().GetRecentMenu(KIND_MAP);
    QVERIFY(pMaps->menuAction()->isEnabled());
    QCOMPARE(pMaps->actions().size(), 1);
    QAction* pEntry = pMaps->actions().first();
    // The first index of m_aapRecent is the kind of file, with 0 for .map, 1 for .ent and 2 for
    // .bsp as the tests here use it; the second is the place in that list. The menu shows these
    // very actions, not copies.
    QCOMPARE(pEntry, fixture.Actions().m_aapRecent[0][0]);
    QVERIFY(pEntry->text().startsWith(QStringLiteral("&1 ")));
    QVERIFY(pEntry->text().endsWith(QStringLiteral("one.map")));
    QVERIFY(pEntry->isEnabled());
    // The folder is named where the shortened menu text leaves it out.
    QCOMPARE(
        pEntry->statusTip(),
        QStringLiteral("Open this document from %1").arg(QDir::toNativeSeparators(QFileInfo(strMap).absolutePath())));
    QCOMPARE(pEntry->toolTip(), QDir::toNativeSeparators(strMap));
    QVERIFY(pMaps->toolTipsVisible());
    QVERIFY(!fixture.Frame().GetRecentMenu(KIND_ENT)->menuAction()->isEnabled());
    QVERIFY(!fixture.Frame().GetRecentMenu(KIND_BSP)->menuAction()->isEnabled());
}

void TestRecentFiles::EntriesAppearInTheListOfTheirKind()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    fixture.Start();
    const QString strEnt = fixture.WriteFile(QStringLiteral("e.ent"), PointEntity("light"));
    const QString strBsp = CAppFixture::Fixture(QStringLiteral("q1_cube.bsp"));
    QCOMPARE(fixture.App().OpenDocumentFile(strEnt), CTavikApp::OPEN_DONE);
    QCOMPARE(fixture.App().OpenDocumentFile(strBsp), CTavikApp::OPEN_DONE);
    QCOMPARE(Paths(*fixture.App().GetRecentFileList(KIND_ENT)), QStringList{strEnt});
    // The path of a test file may not be in canonical form, so it is converted before comparing;
    // the list stores the converted path.
    QCOMPARE(Paths(*fixture.App().GetRecentFileList(KIND_BSP)), QStringList{CRecentFileList::CanonicalPath(strBsp)});
    QCOMPARE(fixture.App().GetRecentFileList(KIND_MAP)->GetSize(), 0);
}

// Opens a and then b, so a.map is the second entry, and removes it from disk before choosing it.
// Its entry must go, with one message that names the file, and b must stay open.
void TestRecentFiles::GoneFileLeavesItsListWhenChosen()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    fixture.Start();
    const QString strA = fixture.WriteFile(QStringLiteral("a.map"), PointEntity("info_player_start", "A"));
    const QString strB = fixture.WriteFile(QStringLiteral("b.map"), PointEntity("info_player_start", "B"));
    QCOMPARE(fixture.App().OpenDocumentFile(strA), CTavikApp::OPEN_DONE);
    QCOMPARE(fixture.App().OpenDocumentFile(strB), CTavikApp::OPEN_DONE);
    QVERIFY(QFile::remove(strA));

    OpenFileMenu(fixture.Frame());
    QMenu* pMaps = fixture.Frame().GetRecentMenu(KIND_MAP);
    QCOMPARE(pMaps->actions().size(), 2);
    QAction* pGone = pMaps->actions().at(1);
    QVERIFY(pGone->text().endsWith(QStringLiteral("a.map")));
    // Chosen through the menu's own action, so the whole way from the click to the cleaned list is
    // covered.
    pGone->trigger();

    const CRecentFileList& maps = *fixture.App().GetRecentFileList(KIND_MAP);
    QCOMPARE(Paths(maps), QStringList{strB});
    const std::vector<CAppFixture::CPrompt> aMessages = fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
    QCOMPARE(aMessages.size(), std::size_t(1));
    QVERIFY(aMessages[0].m_strText.contains(strA));
    // The document that was open stays open.
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strB);
    QCOMPARE(fixture.Doc().GetEntityList().GetCount(), std::size_t(1));

    OpenFileMenu(fixture.Frame());
    QCOMPARE(pMaps->actions().size(), 1);
    // The second action served a.map and has nothing to show now. It must be disabled as well as
    // gone from the menu, since the action itself lives on.
    QVERIFY(!fixture.Actions().m_aapRecent[0][1]->isEnabled());
}

// Here the file exists but its contents are no map. The open fails only while reading, which is
// the harder case for keeping the old document: path, title, entities, modified flag, window title
// and tree are all checked.
void TestRecentFiles::FailedOpenKeepsTheCurrentDocument()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    fixture.Start();
    const QString strGood = fixture.WriteFile(QStringLiteral("good.map"), PointEntity("light", "lamp"));
    const QString strBad = fixture.WriteFile(QStringLiteral("broken.bsp"), std::string("not a compiled map"));
    QCOMPARE(fixture.App().OpenDocumentFile(strGood), CTavikApp::OPEN_DONE);
    // Put into the list directly, because a file that cannot be opened would not get there by
    // being opened.
    fixture.App().AddToRecentFileList(KIND_BSP, strBad);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_aapRecent[2][0]));

    QCOMPARE(fixture.App().GetRecentFileList(KIND_BSP)->GetSize(), 0);
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE).size(), std::size_t(1));
    CTavikDoc& doc = fixture.Doc();
    // The document shown before is still there, as it was.
    QCOMPARE(FromStdPath(doc.GetPathName()), strGood);
    QCOMPARE(doc.GetTitle(), std::string("good.map"));
    QCOMPARE(doc.GetEntityList().GetCount(), std::size_t(1));
    QCOMPARE(doc.GetEntityList().GetAt(0).GetNetname(), std::string("lamp"));
    QVERIFY(!doc.IsModified());
    // Qt returns the title with its "[*]" placeholder still in it; the mark for a changed document
    // is put in only when the title is displayed.
    QCOMPARE(fixture.Frame().windowTitle(), QStringLiteral("good.map[*] \u2014 Tavik"));
    QVERIFY(fixture.Frame().GetTreeView()->GetModel()->FindGroup("light"));
}

// A cancelled question is not a failed open. The entry that was chosen stays in the list at its
// old place, unlike the entries in the two tests above.
void TestRecentFiles::CancelledOpenKeepsTheEntry()
{
    CAppFixture fixture;
    CAppFixture::ClearSettings();
    fixture.Start();
    const QString strA = fixture.WriteFile(QStringLiteral("a.ent"), PointEntity("light", "A"));
    const QString strB = fixture.WriteFile(QStringLiteral("b.ent"), PointEntity("light", "B"));
    QCOMPARE(fixture.App().OpenDocumentFile(strA), CTavikApp::OPEN_DONE);
    QCOMPARE(fixture.App().OpenDocumentFile(strB), CTavikApp::OPEN_DONE);
    // The flag alone is enough to make the program ask before it replaces the document; no edit is
    // needed.
    fixture.Doc().SetModifiedFlag(true);

    // The answer must be waiting before the action is triggered, since the question is asked and
    // answered within that call.
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_CANCEL);
    // Index [1][1] is the second .ent entry. b.ent was opened last and is first, so this is a.ent.
    QVERIFY(Trigger(fixture.Frame().GetActions().m_aapRecent[1][1]));
    const std::vector<CAppFixture::CPrompt> aQuestions = fixture.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL);
    QCOMPARE(aQuestions.size(), std::size_t(1));
    QCOMPARE(aQuestions[0].m_strText, QStringLiteral("Save changes to b.ent?"));
    QCOMPARE(Paths(*fixture.App().GetRecentFileList(KIND_ENT)), (QStringList{strB, strA}));
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strB);
    QVERIFY(fixture.Doc().IsModified());

    // No: the changes go, the other file opens and moves to the top.
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_NO);
    // The cancelled attempt left the order alone, so the same action still stands for a.ent. After
    // the open the two entries have changed places.
    QVERIFY(Trigger(fixture.Frame().GetActions().m_aapRecent[1][1]));
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strA);
    QCOMPARE(Paths(*fixture.App().GetRecentFileList(KIND_ENT)), (QStringList{strA, strB}));
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
