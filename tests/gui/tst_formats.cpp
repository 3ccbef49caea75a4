// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled maps of every format in the editor: the status bar names the
// format of the open map, the desktop's file types tell them apart.

#include "AppFixture.h"

#include "app/AnalysisPanels.h"
#include "document/NullDocHost.h"
#include "model/FileKind.h"
#include "props/PropSheet.h"
#include "views/EntityTreeModel.h"
#include "views/FilterBox.h"
#include "views/RightPane.h"
#include "views/TavikView.h"
#include "views/TreeFilter.h"

#include <QDir>
#include <QLabel>
#include <QMimeDatabase>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace
{
const QString kFormatsDir = QStringLiteral("formats/");

// The file types as the desktop reads them once installed: a private data
// folder holding only this program's package.
QTemporaryDir& MimeDataDir()
{
    static QTemporaryDir s_dir;
    return s_dir;
}
} // namespace

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void statusBarNamesTheFormat_data();
    void statusBarNamesTheFormat();
    void mimeTypesFollowTheHeader_data();
    void mimeTypesFollowTheHeader();
    void replaceFromTheSourceMapSaysWhatItLeftOut();
    void savingACompiledMapKeepsWhereTheUserWas();
};

void TestFormats::statusBarNamesTheFormat_data()
{
    QTest::addColumn<QString>("strFile");
    QTest::addColumn<QString>("strFormat");
    QTest::newRow("BSP29") << "q1_cube.bsp"
                           << "BSP29";
    QTest::newRow("Hexen II") << kFormatsDir + "qbspfeatures_hexen2.bsp"
                              << "Hexen II BSP29";
    QTest::newRow("BSP2") << kFormatsDir + "qbspfeatures_bsp2.bsp"
                          << "BSP2";
    QTest::newRow("2PSB") << kFormatsDir + "qbspfeatures_2psb.bsp"
                          << "2PSB";
    QTest::newRow("Half-Life") << kFormatsDir + "hl_liquids_bmodels.bsp"
                               << "HL BSP30";
    QTest::newRow("Quake II") << kFormatsDir + "q2_light_group.bsp"
                              << "Quake II IBSP38";
}

void TestFormats::statusBarNamesTheFormat()
{
    QFETCH(QString, strFile);
    QFETCH(QString, strFormat);
    CAppFixture f;
    f.Start();
    QLabel* pLabel = f.Frame().GetFormatLabel();
    QVERIFY(pLabel);
    QVERIFY(!pLabel->isVisible()); // nothing open

    const QString strCopy = f.FilePath(QStringLiteral("map.bsp"));
    QVERIFY(QFile::copy(CAppFixture::Fixture(strFile), strCopy));
    QCOMPARE(f.App().OpenDocumentFile(strCopy), CTavikApp::OPEN_DONE);
    QCOMPARE(f.Doc().GetEntityList().m_nFileKind, KIND_BSP);
    QVERIFY(pLabel->isVisible());
    QCOMPARE(pLabel->text(), strFormat);
    QCOMPARE(pLabel->parentWidget(), static_cast<QWidget*>(f.Frame().statusBar()));

    // Saved under a new name, it stays in its own format.
    tavik_test::SetFieldValue(f.Doc(), 0, "message", "saved again");
    const QString strSaved = f.FilePath(QStringLiteral("saved.bsp"));
    QVERIFY(f.Doc().OnSaveDocument(ToStdPath(strSaved)));
    QCOMPARE(pLabel->text(), strFormat);
    QCOMPARE(CAppFixture::ReadFileBytes(strSaved).substr(0, 4), CAppFixture::ReadFileBytes(strCopy).substr(0, 4));

    // A text map has no format to show.
    const QString strMap = f.WriteFile(QStringLiteral("small.map"), "{\n\"classname\" \"worldspawn\"\n}\n");
    QCOMPARE(f.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    QVERIFY(!pLabel->isVisible());
}

void TestFormats::mimeTypesFollowTheHeader_data()
{
    QTest::addColumn<QString>("strFile");
    QTest::addColumn<QString>("strType");
    QTest::newRow("BSP29") << "q1_cube.bsp"
                           << "application/x-quake-bsp";
    QTest::newRow("Hexen II") << kFormatsDir + "qbspfeatures_hexen2.bsp"
                              << "application/x-quake-bsp";
    QTest::newRow("BSP2") << kFormatsDir + "qbspfeatures_bsp2.bsp"
                          << "application/x-quake-bsp";
    QTest::newRow("2PSB") << kFormatsDir + "qbspfeatures_2psb.bsp"
                          << "application/x-quake-bsp";
    QTest::newRow("Half-Life") << kFormatsDir + "hl_liquids_bmodels.bsp"
                               << "application/x-halflife-bsp";
    QTest::newRow("Quake II") << kFormatsDir + "q2_light_group.bsp"
                              << "application/x-quake2-bsp";
}

void TestFormats::mimeTypesFollowTheHeader()
{
    QFETCH(QString, strFile);
    QFETCH(QString, strType);
    QMimeDatabase db;
    QVERIFY2(db.mimeTypeForName(strType).isValid(), "the package was not read");
    // The bytes alone name the kind of data, which the type only refines:
    // a file is taken for one Tavik opens by its header and its name.
    QFile file(CAppFixture::Fixture(strFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QMimeType byData = db.mimeTypeForData(file.read(64));
    QCOMPARE(byData.name(), strType + QStringLiteral("-data"));
    QVERIFY(db.mimeTypeForName(strType).inherits(byData.name()));
    QCOMPARE(db.mimeTypeForFile(CAppFixture::Fixture(strFile)).name(), strType);
}

int main(int argc, char** argv)
{
    // The database is read once, on first use: the folder must be in place first.
    const QString strPackages = MimeDataDir().filePath(QStringLiteral("mime/packages"));
    QDir().mkpath(strPackages);
    QFile::copy(QStringLiteral(TAVIK_FIXTURES "/../../resources/tavik-mime.xml"),
                strPackages + QStringLiteral("/tavik.xml"));
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", MimeDataDir().path().toLocal8Bit() + ':' +
                                 (dirs.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : dirs));
    QApplication app(argc, argv);
    TestFormats test;
    return QTest::qExec(&test, argc, argv);
}

// Replace Entities With from the map the compiled map was made from: the
// entities the compiler merged into the world stay out, and the status bar
// says how many.
void TestFormats::replaceFromTheSourceMapSaysWhatItLeftOut()
{
    CAppFixture f;
    f.Start();
    const QString strCopy = f.FilePath(QStringLiteral("base1.bsp"));
    QVERIFY(QFile::copy(CAppFixture::Fixture(QStringLiteral("base1-test.bsp")), strCopy));
    QCOMPARE(f.App().OpenDocumentFile(strCopy), CTavikApp::OPEN_DONE);
    f.AnswerDialog(CAppFixture::Fixture(QStringLiteral("base1-test.map")));
    QVERIFY(Trigger(f.Frame().GetActions().m_pReplace));
    QCOMPARE(f.Frame().statusBar()->currentMessage(),
             QStringLiteral("Left out 1 entity a compiler merges into the world: 1 func_group."));
    QVERIFY(f.PromptsOf(CQtDocHost::PROMPT_MESSAGE).empty());
    const CEntityList& list = f.Doc().GetEntityList();
    QVERIFY(list.GetCount() > 1);
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        QVERIFY(list.GetAt(i).GetClassname() != "func_group");
}

// Save of a compiled map leaves the window as it was: the history, the
// selected entity, the filter, the expanded groups and the open tab stay,
// and what is shown is what the file now holds.
void TestFormats::savingACompiledMapKeepsWhereTheUserWas()
{
    CAppFixture f;
    f.Start();
    const QString strPath = f.FilePath(QStringLiteral("base1.bsp"));
    QVERIFY(QFile::copy(CAppFixture::Fixture(QStringLiteral("base1-test.bsp")), strPath));
    QCOMPARE(f.App().OpenDocumentFile(strPath), CTavikApp::OPEN_DONE);
    CTavikView& tree = *f.Frame().GetTreeView();
    CEntityTreeModel& model = *tree.GetModel();
    CRightPane& pane = *f.Frame().GetRightPane();
    CFilterBox& box = *f.Frame().findChild<CFilterBox*>(QStringLiteral("filterBox"));

    box.setText(QStringLiteral("light|func_door"));
    QVERIFY(f.Frame().GetAnalysisPanels()->GetFilter()->IsActive());
    CEntityTreeModel::CNode* pLights = model.FindGroup("light");
    CEntityTreeModel::CNode* pDoors = model.FindGroup("func_door");
    QVERIFY(pLights && pDoors);
    tree.expand(model.IndexFromNode(pLights));
    tree.collapse(model.IndexFromNode(pDoors));
    QVERIFY(!pLights->m_aChildren.empty());
    CEntityTreeModel::CNode* pLight = pLights->m_aChildren.front();
    tree.SetCaretItem(pLight);
    const int nLight = pLight->GetEntityIndex();
    QCOMPARE(pane.GetEntityIndex(), nLight);
    QVERIFY(pane.SetActiveTab(QStringLiteral("Fields")));

    CFieldStore store = f.Doc().BeginStore(static_cast<std::size_t>(nLight));
    store.SetValue("_note", "before the save");
    f.Doc().EndStore(store, {});
    QVERIFY(f.Doc().IsModified());
    QVERIFY(f.App().DoFileSave());

    QVERIFY(!f.Doc().IsModified());
    QVERIFY(f.Doc().CanUndo());
    QCOMPARE(box.text(), QStringLiteral("light|func_door"));
    QVERIFY(f.Frame().GetAnalysisPanels()->GetFilter()->IsActive());
    pLights = model.FindGroup("light");
    pDoors = model.FindGroup("func_door");
    QVERIFY(pLights && pDoors);
    QVERIFY(tree.isExpanded(model.IndexFromNode(pLights)));
    QVERIFY(!tree.isExpanded(model.IndexFromNode(pDoors)));
    QVERIFY(tree.GetCaretItem() && tree.GetCaretItem()->GetEntityIndex() == nLight);
    QCOMPARE(pane.GetEntityIndex(), nLight);
    CPropSheet* pSheet = pane.GetSheet();
    QVERIFY(pSheet);
    QCOMPARE(pSheet->tabText(pSheet->currentIndex()), QStringLiteral("Fields"));

    // The file holds what is shown.
    CNullDocHost host;
    CTavikDoc saved(host);
    QVERIFY(saved.OnOpenDocument(ToStdPath(strPath)));
    QCOMPARE(saved.GetEntityList().GetCount(), f.Doc().GetEntityList().GetCount());
    for (std::size_t i = 0; i < saved.GetEntityList().GetCount(); ++i)
        QVERIFY(saved.GetEntityList().GetAt(i).GetFields() == f.Doc().GetEntityList().GetAt(i).GetFields());

    // The step before the save can still be undone.
    f.Doc().OnEditUndo();
    QVERIFY(!f.Doc().GetEntityList().GetAt(static_cast<std::size_t>(nLight)).HasField("_note"));
}

#include "tst_formats.moc"
