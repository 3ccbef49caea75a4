// SPDX-License-Identifier: GPL-3.0-or-later
// Save As, Save and New: the filters and extension rules of the save
// dialog, what a failed save leaves behind, and the question about
// unsaved changes.

#include "AppFixture.h"

#include "document/Confirmations.h"

#include "ui/Latin1.h"
#include "model/FileKind.h"

#include <QTest>

namespace
{
// A file that cannot be opened reads as an empty array, the same as an empty file. A check that
// the contents hold some text therefore also proves that the file is there, while a check that
// they lack some text does not.
QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The two slots with a _data partner test static string functions and need no window. The others
// each build their own CAppFixture, so recorded prompts, queued answers and the document do not
// carry over from one test to the next. Answers have to be queued before Trigger, because the
// dialogs are asked and answered while the action runs; the prompts are looked at afterwards.
class TestSaveAs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // added there.
    void ExtensionRules_data();
    void ExtensionRules();
    void InitialNameLosesItsExtension_data();
    void InitialNameLosesItsExtension();
    void CompiledMapSavedWithBspFilterAndNoExtension();
    void NameWithExtensionKeepsItWhateverTheFilter();
    void TextDocumentGetsTheTextFilters();
    void FailedSaveLeavesTheOldFile();
    void CancelSavesNothing();
    void SaveWithoutNameAsksForOne();
    void NewAsksToSaveChanges();
    void RevertAsksBeforeTheDocumentGoesBack();
};

// nFilter counts from 1, and bBsp tells which of the two filter lists it counts in. The same
// number can so mean different things: "/m/dm" with filter 2 becomes "/m/dm.bsp" for a compiled
// map, but "/m/dm.ent" for a text document.
void TestSaveAs::ExtensionRules_data()
{
    QTest::addColumn<QString>("strChosen");
    QTest::addColumn<int>("nFilter");
    QTest::addColumn<bool>("bBsp");
    QTest::addColumn<QString>("strSaved");

    // Filters of a compiled map: map, bsp, ent, all.
    QTest::newRow("bsp: map filter") << "/m/dm" << 1 << true << "/m/dm.map";
    QTest::newRow("bsp: bsp filter") << "/m/dm" << 2 << true << "/m/dm.bsp";
    QTest::newRow("bsp: ent filter") << "/m/dm" << 3 << true << "/m/dm.ent";
    // The last filter of either list adds nothing, so a bare name stays bare.
    QTest::newRow("bsp: all files") << "/m/dm" << 4 << true << "/m/dm";
    // An extension in the chosen name wins over the filter: filter 2 would add .bsp, but the
    // result is neither "/m/dm.bsp" nor "/m/dm.map.bsp".
    QTest::newRow("bsp: own extension kept") << "/m/dm.map" << 2 << true << "/m/dm.map";
    QTest::newRow("bsp: ent kept under bsp filter") << "/m/dm.ent" << 2 << true << "/m/dm.ent";
    // An extension need not be one of the editor's own kinds to count as one.
    QTest::newRow("bsp: odd extension kept") << "/m/dm.txt" << 1 << true << "/m/dm.txt";
    // Only a dot after the last slash starts an extension. A search through the whole path would
    // find the one in "m.v2" and leave the file without its .bsp.
    QTest::newRow("bsp: dot in folder only") << "/m.v2/dm" << 2 << true << "/m.v2/dm.bsp";
    // Filters of a map or entity file: map, ent, all.
    QTest::newRow("text: map filter") << "/m/dm" << 1 << false << "/m/dm.map";
    QTest::newRow("text: ent filter") << "/m/dm" << 2 << false << "/m/dm.ent";
    QTest::newRow("text: all files") << "/m/dm" << 3 << false << "/m/dm";
    // The naming rule does not judge whether the document can be written in that format. The
    // refusal comes later, in the save itself, as FailedSaveLeavesTheOldFile shows.
    QTest::newRow("text: bsp name kept") << "/m/dm.bsp" << 1 << false << "/m/dm.bsp";
    // A leading dot starts an extension too, so filter 2 does not turn the name into
    // "/m/.map.ent".
    QTest::newRow("text: hidden-looking name has one") << "/m/.map" << 2 << false << "/m/.map";
}

void TestSaveAs::ExtensionRules()
{
    QFETCH(QString, strChosen);
    QFETCH(int, nFilter);
    QFETCH(bool, bBsp);
    QFETCH(QString, strSaved);
    // The function works on the text alone; the folders in the rows need not exist.
    QCOMPARE(CTavikApp::MakeSaveAsName(strChosen, nFilter, bBsp), strSaved);
}

void TestSaveAs::InitialNameLosesItsExtension_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QString>("strInitial");
    QTest::newRow("path") << "/maps/dm3.map"
                          << "/maps/dm3";
    // Only the last extension goes: "dm3.old.map" keeps its ".old".
    QTest::newRow("two dots") << "/maps/dm3.old.map"
                              << "/maps/dm3.old";
    // The counterpart of the folder row in ExtensionRules_data: cutting at the last dot of the
    // whole path would leave "/maps".
    QTest::newRow("dot in folder") << "/maps.v1/dm3"
                                   << "/maps.v1/dm3";
    // A document without a path offers its title to the dialog, and a name without a dot passes
    // through unchanged.
    QTest::newRow("title") << "Untitled"
                           << "Untitled";
}

void TestSaveAs::InitialNameLosesItsExtension()
{
    QFETCH(QString, strName);
    QFETCH(QString, strInitial);
    QCOMPARE(CTavikApp::StripExtension(strName), strInitial);
}

void TestSaveAs::CompiledMapSavedWithBspFilterAndNoExtension()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strBsp = fixture.FilePath(QStringLiteral("cube.bsp"));
    // The test works on a copy in the fixture's folder, so the stored map stays as it is and the
    // saved files land beside the copy.
    QVERIFY(QFile::copy(CAppFixture::Fixture(QStringLiteral("q1_cube.bsp")), strBsp));
    QCOMPARE(fixture.App().OpenDocumentFile(strBsp), CTavikApp::OPEN_DONE);

    // The answer is a bare name with the second filter of a compiled map, so "copy" has to become
    // "copy.bsp".
    fixture.AnswerDialog(fixture.FilePath(QStringLiteral("copy")), 2);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pSaveAs));

    const std::vector<CAppFixture::CPrompt> aSaves = fixture.PromptsOf(CQtDocHost::PROMPT_SAVE);
    // A failed QCOMPARE returns from the test, so the aSaves[0] below is not reached with an empty
    // list.
    QCOMPARE(aSaves.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(aSaves[0].m_request.m_strFilter), QLatin1String(CTavikApp::kSaveFilterBsp));
    // The dialog starts with the full path less its extension, "cube.bsp" giving "cube". With the
    // extension left in, it would count as the user's own and the filter would have no effect.
    QCOMPARE(FromStdPath(aSaves[0].m_request.m_strInitialName), fixture.FilePath(QStringLiteral("cube")));
    // A default extension added by the dialog would likewise look like one the user had typed, so
    // the request carries none and MakeSaveAsName alone decides.
    QVERIFY(aSaves[0].m_request.m_strDefaultExt.empty());

    const QString strSaved = fixture.FilePath(QStringLiteral("copy.bsp"));
    QVERIFY(QFileInfo::exists(strSaved));
    // The extension has to be settled before the file is written; no file may be left under the
    // bare name.
    QVERIFY(!QFileInfo::exists(fixture.FilePath(QStringLiteral("copy"))));
    // The length is given because the literal holds zero bytes; without it the array would end
    // after the first byte.
    QCOMPARE(ReadAll(strSaved).left(4), QByteArray("\x1d\0\0\0", 4));
    // A save under a new name moves the document there: path, title, file kind and window title
    // follow the new file.
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strSaved);
    QCOMPARE(fixture.Doc().GetTitle(), std::string("copy.bsp"));
    QCOMPARE(fixture.Doc().GetEntityList().m_nFileKind, KIND_BSP);
    QVERIFY(!fixture.Doc().IsModified());
    // windowTitle() returns the text as it was set, with Qt's [*] placeholder. The placeholder is
    // there whether or not the document is modified; only the displayed title turns it into a mark
    // or drops it.
    QCOMPARE(fixture.Frame().windowTitle(), QStringLiteral("copy.bsp[*] \u2014 Tavik"));
    QVERIFY(fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE).empty());
}

void TestSaveAs::NameWithExtensionKeepsItWhateverTheFilter()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strBsp = fixture.FilePath(QStringLiteral("cube.bsp"));
    QVERIFY(QFile::copy(CAppFixture::Fixture(QStringLiteral("q1_cube.bsp")), strBsp));
    QCOMPARE(fixture.App().OpenDocumentFile(strBsp), CTavikApp::OPEN_DONE);

    // The name and the filter disagree here: .map against the second filter, bsp. The name decides
    // the format as well as the path.
    fixture.AnswerDialog(fixture.FilePath(QStringLiteral("cube.map")), 2);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pSaveAs));
    const QString strSaved = fixture.FilePath(QStringLiteral("cube.map"));
    QVERIFY(QFileInfo::exists(strSaved));
    // Guards against the filter's extension being put behind the typed one, as in "cube.map.bsp".
    QVERIFY(!QFileInfo::exists(strSaved + QStringLiteral(".bsp")));
    QVERIFY(ReadAll(strSaved).contains("\"classname\" \"worldspawn\""));
    // The document was opened from a .bsp, so its kind has to change with the save.
    QCOMPARE(fixture.Doc().GetEntityList().m_nFileKind, KIND_MAP);
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strSaved);
    // Saved files join the list of their kind.
    QCOMPARE(fixture.App().GetRecentFileList(KIND_MAP)->GetAt(0), strSaved);
}

void TestSaveAs::TextDocumentGetsTheTextFilters()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strMap = fixture.WriteFile(QStringLiteral("lights.map"), PointEntity("light", "lamp"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    // A freshly opened document is unmodified. The flag is set so that the checks at the end show
    // that the save cleared it.
    fixture.Doc().SetModifiedFlag(true);

    // In the text list the second filter is ent, so "lights" is saved as "lights.ent".
    fixture.AnswerDialog(fixture.FilePath(QStringLiteral("lights")), 2);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pSaveAs));
    const std::vector<CAppFixture::CPrompt> aSaves = fixture.PromptsOf(CQtDocHost::PROMPT_SAVE);
    QCOMPARE(aSaves.size(), std::size_t(1));
    // The filter list follows the kind of the open document, not the name chosen: a .map file is
    // not offered the list of a compiled map.
    QCOMPARE(QString::fromStdString(aSaves[0].m_request.m_strFilter), QLatin1String(CTavikApp::kSaveFilterText));
    QCOMPARE(FromStdPath(aSaves[0].m_request.m_strInitialName), fixture.FilePath(QStringLiteral("lights")));

    const QString strEnt = fixture.FilePath(QStringLiteral("lights.ent"));
    QVERIFY(ReadAll(strEnt).contains("\"netname\" \"lamp\""));
    QCOMPARE(fixture.Doc().GetTitle(), std::string("lights.ent"));
    QCOMPARE(fixture.Doc().GetEntityList().m_nFileKind, KIND_ENT);
    QVERIFY(!fixture.Doc().IsModified());
    QVERIFY(!fixture.Actions().m_pSave->isEnabled());
}

void TestSaveAs::FailedSaveLeavesTheOldFile()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strMap = fixture.WriteFile(QStringLiteral("a.map"), PointEntity("light", "lamp"));
    // The contents are plain text that no save would produce, so a replaced, emptied or removed
    // file shows up in the comparison below.
    const QString strOld = fixture.WriteFile(QStringLiteral("old.bsp"), std::string("an older file"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    fixture.Doc().SetModifiedFlag(true);

    // A map cannot become a compiled map: refused, and the file that was
    // there is neither replaced nor removed.
    fixture.AnswerDialog(strOld, 1);
    // Trigger answers true although the save is refused: it tells that the action ran, not how it
    // ended. The outcome has to be read from the prompts, the files and the document.
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pSaveAs));
    std::vector<CAppFixture::CPrompt> aMessages = fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
    QCOMPARE(aMessages.size(), std::size_t(1));
    QCOMPARE(aMessages[0].m_strText, QStringLiteral("Only BSPs may be saved as a BSP"));
    QCOMPARE(ReadAll(strOld), QByteArray("an older file"));
    // After a refusal the document still belongs to "a.map" and still counts as modified, so the
    // changes are not taken for saved.
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strMap);
    QVERIFY(fixture.Doc().IsModified());

    // A folder that does not exist.
    const QString strNowhere = fixture.FilePath(QStringLiteral("no/such/dir/x.map"));
    fixture.AnswerDialog(strNowhere, 1);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pSaveAs));
    aMessages = fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
    // The fixture keeps its prompts for the whole test, so this is the refusal above plus one new
    // message.
    QCOMPARE(aMessages.size(), std::size_t(2));
    QVERIFY(!QFileInfo::exists(strNowhere));
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strMap);
    QCOMPARE(fixture.Frame().windowTitle(), QStringLiteral("a.map[*] \u2014 Tavik"));
    // Both failures have to leave the wait count balanced; anything above 0 would be a wait begun
    // for a save and not ended on its way out.
    QCOMPARE(fixture.App().GetHost().GetWaitDepth(), 0);
}

void TestSaveAs::CancelSavesNothing()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strMap = fixture.WriteFile(QStringLiteral("a.map"), PointEntity("light"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    const QByteArray before = ReadAll(strMap);
    fixture.Doc().SetModifiedFlag(true);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pSaveAs)); // the dialog answers Cancel
    // One prompt shows that the dialog was really reached, so the unchanged file comes from the
    // Cancel and not from an action that did nothing.
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_SAVE).size(), std::size_t(1));
    QCOMPARE(ReadAll(strMap), before);
    QVERIFY(fixture.Doc().IsModified());
    // The listing catches any stray file the cancelled save might have made. Folders and hidden
    // files are not part of it.
    QCOMPARE(QDir(fixture.FilePath(QString())).entryList(QDir::Files), QStringList{QStringLiteral("a.map")});
}

void TestSaveAs::SaveWithoutNameAsksForOne()
{
    CAppFixture fixture;
    fixture.Start();
    // An unmodified document has nothing to save.
    QVERIFY(!fixture.Actions().m_pSave->isEnabled());
    // Trigger answers false for the disabled action, and the check below makes sure that no dialog
    // came up either.
    QVERIFY(!Trigger(fixture.Frame().GetActions().m_pSave));
    QVERIFY(fixture.PromptsOf(CQtDocHost::PROMPT_SAVE).empty());

    // Adding an entity marks the document as modified, which enables Save.
    fixture.Doc().AddEntity("info_null", "", "", CEditSource{});
    fixture.AnswerDialog(fixture.FilePath(QStringLiteral("fresh")), 1);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pSave));
    const std::vector<CAppFixture::CPrompt> aSaves = fixture.PromptsOf(CQtDocHost::PROMPT_SAVE);
    QCOMPARE(aSaves.size(), std::size_t(1));
    // Without a path there is only the title to offer, with no folder in front of it.
    QCOMPARE(aSaves[0].m_request.m_strInitialName, std::string("Untitled"));
    const QString strSaved = fixture.FilePath(QStringLiteral("fresh.map"));
    QVERIFY(QFileInfo::exists(strSaved));
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strSaved);

    // With a name, Save writes there without asking.
    fixture.Doc().SetModifiedFlag(true);
    // With the file gone, its existence after the second save proves that the save wrote it.
    QVERIFY(QFile::remove(strSaved));
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pSave));
    // The count still includes the dialog of the first save, so 1 means that the second one did
    // not ask.
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_SAVE).size(), std::size_t(1));
    QVERIFY(QFileInfo::exists(strSaved));
    QVERIFY(!fixture.Doc().IsModified());
}

void TestSaveAs::NewAsksToSaveChanges()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strMap = fixture.WriteFile(QStringLiteral("a.map"), PointEntity("light", "lamp"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    // The new value is the marker for the rest of the test: the file holds "changed" only once it
    // has been saved.
    tavik_test::SetFieldValue(fixture.Doc(), 0, "netname", "changed");

    // Cancel: nothing happens.
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_CANCEL);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pNew));
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL).back().m_strText,
             QStringLiteral("Save changes to a.map?"));
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strMap);
    QVERIFY(!ReadAll(strMap).contains("changed"));

    // Yes: saved first, then the new document.
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_YES);
    // The order matters: a document cleared before the save would write an empty map over "a.map".
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pNew));
    QVERIFY(ReadAll(strMap).contains("\"netname\" \"changed\""));
    QVERIFY(fixture.Doc().GetPathName().empty());
    QCOMPARE(fixture.Doc().GetEntityList().GetCount(), std::size_t(0));
    QCOMPARE(fixture.Frame().windowTitle(), QStringLiteral("Untitled[*] \u2014 Tavik"));

    // No on an untitled document: nothing is saved.
    fixture.Doc().AddEntity("info_null", "", "", CEditSource{});
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_NO);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pNew));
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL).back().m_strText,
             QStringLiteral("Save changes to Untitled?"));
    // The list covers the whole test so far, so it also shows that the earlier Yes wrote to
    // "a.map" without asking for a name.
    QVERIFY(fixture.PromptsOf(CQtDocHost::PROMPT_SAVE).empty());
    QCOMPARE(fixture.Doc().GetEntityList().GetCount(), std::size_t(0));

    // Yes on an untitled document asks for a name; cancelling that keeps it.
    fixture.Doc().AddEntity("info_null", "", "", CEditSource{});
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_YES);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pNew));
    // No file name was queued, so the dialog answers Cancel. That has to stop New as well; going
    // on would lose the entity the user asked to save.
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_SAVE).size(), std::size_t(1));
    QCOMPARE(fixture.Doc().GetEntityList().GetCount(), std::size_t(1));
    QVERIFY(fixture.Doc().IsModified());
}

void TestSaveAs::RevertAsksBeforeTheDocumentGoesBack()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strMap = fixture.WriteFile(QStringLiteral("r.map"), PointEntity("light", "lamp"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    const std::string strQuestion =
        "Are you sure that you want to revert back\nto your last saved version of this file?";
    // Confirmations() gives access to settings that do not belong to the fixture, so a copy is
    // kept and written back at the end.
    const CConfirmations before = Confirmations();
    Confirmations().m_bConfirmOnRevert = true;

    // No: the window asked, the document was not called.
    tavik_test::SetFieldValue(fixture.Doc(), 0, "netname", "changed");
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_NO);
    fixture.Actions().m_pRevert->trigger();
    // Revert asks with Yes and No only, so its prompts are counted under PROMPT_YESNO, apart from
    // the three-button question of New.
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(1));
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNO).back().m_strText, QString::fromStdString(strQuestion));
    QCOMPARE(fixture.Doc().GetEntityList().GetAt(0).GetNetname(), std::string("changed"));
    QVERIFY(fixture.Doc().IsModified());

    // Yes: the file again, unmodified.
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_YES);
    fixture.Actions().m_pRevert->trigger();
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(2));
    // The value comes from the file again, since "changed" was never saved.
    QCOMPARE(fixture.Doc().GetEntityList().GetAt(0).GetNetname(), std::string("lamp"));
    QVERIFY(!fixture.Doc().IsModified());
    QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strMap);

    // Without the confirmation nothing is asked.
    Confirmations().m_bConfirmOnRevert = false;
    tavik_test::SetFieldValue(fixture.Doc(), 0, "netname", "again");
    fixture.Actions().m_pRevert->trigger();
    // The count stays at 2, while the check below shows that the revert itself still took place.
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(2));
    QCOMPARE(fixture.Doc().GetEntityList().GetAt(0).GetNetname(), std::string("lamp"));
    Confirmations() = before;
}

// Supplies main() with an application object and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSaveAs)
#include "tst_saveas.moc"
