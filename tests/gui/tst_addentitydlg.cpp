// SPDX-License-Identifier: GPL-3.0-or-later
// The Add Entity dialog on the real widget: presets from the map type,
// the classname list, OK's enabling, the length limits and the characters
// a name may not hold; the classes of the definitions in force with their
// descriptions and kinds, the origin box and the default properties, and
// the entity New Entity makes from them.

#include "PropsTestSupport.h"
#include "ScriptedDocHost.h"

#include "ui/Latin1.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "definitions/DefinitionFiles.h"
#include "definitions/DefinitionsInForce.h"
#include "model/Entity.h"
#include "views/AddEntityDlg.h"
#include "views/EntityTreeModel.h"
#include "views/TavikView.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

namespace
{
// Reads the rows in the order the box holds them and keeps duplicates, so the callers can check
// the sorting and that a name is offered once.
QStringList Offered(const CAddEntityDlg& dlg)
{
    QStringList a;
    for (int i = 0; i < dlg.GetClassnameBox()->count(); ++i)
        a.append(dlg.GetClassnameBox()->itemText(i));
    return a;
}

// Puts the fixture's classes in force for the whole process, so it has to run before the dialog
// under test is built. A failed check returns from this helper only: the failure is recorded, yet
// the calling test goes on without the definitions. cleanup() puts an empty set back.
void UseQuakeDefinitions()
{
    CEntityDefinitions defs = LoadDefinitionFiles({std::string(TAVIK_FIXTURES) + "/definitions/Quake.fgd"});
    // Checked before the move below, which leaves defs in an unspecified state.
    QVERIFY(defs.GetErrors().empty());
    SetDefinitionsInForce(std::move(defs));
}

// The text of a column of the list's row for a classname; "<none>" without such a row.
QString Column(const CAddEntityDlg& dlg, const QString& strClass, int nColumn, int nRole = Qt::DisplayRole)
{
    // Goes to the model because the box's itemText() gives the text of one column only, while a
    // row here also carries a description and a tool tip.
    const QAbstractItemModel* pModel = dlg.GetClassnameBox()->model();
    for (int i = 0; i < pModel->rowCount(); ++i)
    {
        if (pModel->index(i, CAddEntityDlg::COLUMN_CLASS).data().toString() == strClass)
            return pModel->index(i, nColumn).data(nRole).toString();
    }
    // A marker no class has, so that a missing row is not taken for a row whose description is
    // empty. The last check of listsTheClassesOfTheDefinitionsInForce() depends on that
    // difference.
    return QStringLiteral("<none>");
}

// Replaces the classname with real key presses, so the box sees what a user's typing causes, which
// setText() would not fully reproduce. Selecting everything first makes the one Delete enough
// whatever the box held.
void TypeClassname(CAddEntityDlg& dlg, const QString& strClass)
{
    QLineEdit* pEdit = dlg.GetClassnameBox()->lineEdit();
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Delete);
    QTest::keyClicks(pEdit, strClass);
}

// Copies keys and values in the order the entity lists them. The copy stays as it was when the
// entity changes later, so it serves as a snapshot to compare with after an undo, and the
// comparison covers the order of the fields too.
std::vector<std::pair<std::string, std::string>> FieldsOf(const CEntity& entity)
{
    std::vector<std::pair<std::string, std::string>> a;
    for (const auto& [strKey, field] : entity.GetFields())
        a.emplace_back(strKey, field.m_strValue);
    return a;
}
} // namespace

// Every private slot is a test run by Qt Test, apart from initTestCase(), cleanup() and the _data
// slot that feeds the test of the same name. The map type and the definitions in force belong to
// the process and not to a dialog, so a test sets them before it builds its dialog.
class TestAddEntityDlg : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The lists built here are also the source of the counts
    // expected in presetsFromTheMapType().
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        BuildClassnameLists();
    }
    // Runs after every test function and every data row, failed ones included. Without it the
    // definitions or the map type of one test would decide the presets of the next, such as the
    // Quake list checkBoxesRebuildTheList() starts from.
    void cleanup()
    {
        SetMapType(MAPTYPE_QUAKE);
        SetDefinitionsInForce(CEntityDefinitions());
    }

    void controls()
    {
        CAddEntityDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Add Entity"));
        QVERIFY(!dlg.parent());
        QCOMPARE(dlg.GetOkButton()->text(), QStringLiteral("&OK"));
        QVERIFY(dlg.GetOkButton()->isDefault());
        QCOMPARE(dlg.GetQuakeBox()->text(), QStringLiteral("Quake"));
        QCOMPARE(dlg.GetTeamFortressBox()->text(), QStringLiteral("TeamFortress"));
        QCOMPARE(dlg.GetQuakeIIBox()->text(), QStringLiteral("Quake II"));
        QCOMPARE(dlg.GetTeamFortressIIBox()->text(), QStringLiteral("TeamFortress II"));
        QVERIFY(!dlg.GetTeamFortressIIBox()->isEnabled());
        QVERIFY(dlg.GetClassnameBox()->isEditable());
        const QStringList aTexts = {"&Classname:", "&Netname:", "&Cancel", "Show Entities From:"};
        QString strAll;
        // Collects the texts and titles of all child widgets, so the captions are found without
        // knowing which widget carries them. A widget without such a property adds an empty
        // string, and the bar keeps the captions of two neighbours from running together into a
        // false match.
        for (const QWidget* p : dlg.findChildren<QWidget*>())
            strAll += p->property("text").toString() + p->property("title").toString() + QLatin1Char('|');
        for (const QString& str : aTexts)
            QVERIFY2(strAll.contains(str), qPrintable(str));
    }

    // One row for each map type with the boxes expected to be checked. A TeamFortress type checks
    // its base game as well: type 1 gives Quake and TeamFortress, type 3 gives Quake II and
    // TeamFortress II. The numbers are cast to EMapType, so they must stay in step with its
    // values.
    void presetsFromTheMapType_data()
    {
        QTest::addColumn<int>("nMapType");
        QTest::addColumn<bool>("bQuake");
        QTest::addColumn<bool>("bTeamFortress");
        QTest::addColumn<bool>("bQuakeII");
        QTest::addColumn<bool>("bTeamFortressII");
        QTest::newRow("Quake") << 0 << true << false << false << false;
        QTest::newRow("TeamFortress") << 1 << true << true << false << false;
        QTest::newRow("Quake II") << 2 << false << false << true << false;
        QTest::newRow("TeamFortress II") << 3 << false << false << true << true;
    }

    void presetsFromTheMapType()
    {
        QFETCH(int, nMapType);
        QFETCH(bool, bQuake);
        QFETCH(bool, bTeamFortress);
        QFETCH(bool, bQuakeII);
        QFETCH(bool, bTeamFortressII);
        // Has to come before the dialog is built, as the presets are expected to follow the map
        // type in force.
        SetMapType(static_cast<EMapType>(nMapType));
        CAddEntityDlg dlg;
        dlg.show();
        QCOMPARE(dlg.GetQuakeBox()->isChecked(), bQuake);
        QCOMPARE(dlg.GetTeamFortressBox()->isChecked(), bTeamFortress);
        QCOMPARE(dlg.GetQuakeIIBox()->isChecked(), bQuakeII);
        QCOMPARE(dlg.GetTeamFortressIIBox()->isChecked(), bTeamFortressII);
        // The list holds the checked games' classnames, lower case, sorted.
        qsizetype nExpected = 0;
        if (bQuake)
            nExpected += static_cast<qsizetype>(QuakeClassnames.GetCount());
        if (bTeamFortress)
            nExpected += static_cast<qsizetype>(TeamFortressClassnames.GetCount());
        if (bQuakeII)
            nExpected += static_cast<qsizetype>(QuakeIIClassnames.GetCount());
        if (bTeamFortressII)
            nExpected += static_cast<qsizetype>(TeamFortressIIClassnames.GetCount());
        const QStringList aOffered = Offered(dlg);
        // The plain sum of the counts also says that no name is merged between checked games: for
        // type 1 the box must hold as many rows as both lists together.
        QCOMPARE(aOffered.size(), nExpected);
        QStringList aSorted = aOffered;
        std::sort(aSorted.begin(), aSorted.end());
        QCOMPARE(aOffered, aSorted);
        for (const QString& str : aOffered)
            QCOMPARE(str, str.toLower());
        // Presets fill the list but choose no classname, so there is nothing to accept yet.
        QVERIFY(!dlg.GetOkButton()->isEnabled());
    }

    void checkBoxesRebuildTheList()
    {
        CAddEntityDlg dlg;
        // Given in mixed case on purpose: the box must show it in lower case, and a preset
        // classname alone must be enough to enable OK.
        dlg.SetClassname("Light_Fluoro");
        dlg.show();
        QCOMPARE(dlg.GetClassnameBox()->currentText(), QStringLiteral("light_fluoro"));
        QVERIFY(dlg.GetOkButton()->isEnabled());
        const QStringList aQuake = Offered(dlg);
        QVERIFY(aQuake.contains(QStringLiteral("item_armorinv")));
        QVERIFY(!aQuake.contains(QStringLiteral("info_tfgoal")));
        QTest::mouseClick(dlg.GetTeamFortressBox(), Qt::LeftButton);
        QVERIFY(Offered(dlg).contains(QStringLiteral("info_tfgoal")));
        // The typed classname survives the rebuild.
        QCOMPARE(dlg.GetClassnameBox()->currentText(), QStringLiteral("light_fluoro"));
        // Nothing checked: an empty list, yet a typed classname enables OK.
        QTest::mouseClick(dlg.GetTeamFortressBox(), Qt::LeftButton);
        // The box checked by the presets goes last, after TeamFortress was switched off again,
        // which leaves no source for the list.
        QTest::mouseClick(dlg.GetQuakeBox(), Qt::LeftButton);
        QVERIFY(Offered(dlg).isEmpty());
        QLineEdit* pEdit = dlg.GetClassnameBox()->lineEdit();
        // Clearing from code is no keystroke, yet OK has to follow it.
        pEdit->clear();
        QVERIFY(!dlg.GetOkButton()->isEnabled());
        QTest::keyClicks(pEdit, QStringLiteral("My_Thing"));
        QVERIFY(dlg.GetOkButton()->isEnabled());
        QCOMPARE(pEdit->text(), QStringLiteral("my_thing"));
        // Entity text puts values between double quotes, so a quote inside a name would end it
        // early. The typed quotes are dropped and the rest is kept, including the space.
        QTest::keyClicks(dlg.GetNetnameEdit(), QStringLiteral("Big \"One\""));
        QCOMPARE(dlg.GetNetnameEdit()->text(), QStringLiteral("Big One"));
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetClassname(), std::string("my_thing"));
        QCOMPARE(dlg.GetNetname(), std::string("Big One"));
    }

    void choosingFromTheListEnablesOk()
    {
        CAddEntityDlg dlg;
        dlg.show();
        QVERIFY(!dlg.GetOkButton()->isEnabled());
        QComboBox* pBox = dlg.GetClassnameBox();
        // findText() answers -1 for a missing name, hence the check before the index is used.
        const int nIndex = pBox->findText(QStringLiteral("worldspawn"));
        QVERIFY(nIndex >= 0);
        pBox->setCurrentIndex(nIndex);
        // QComboBox emits activated() only for a choice made by the user, not for
        // setCurrentIndex(), so the test emits it to complete the choice.
        emit pBox->activated(nIndex);
        QVERIFY(dlg.GetOkButton()->isEnabled());
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.GetClassname(), std::string("worldspawn"));
        QCOMPARE(dlg.GetNetname(), std::string());
    }

    void lengthLimits()
    {
        CAddEntityDlg dlg;
        CScriptedDocHost host;
        // Messages of the dialog land in this host's list, where the test can read them, instead
        // of in a box that would wait for an answer.
        dlg.SetHost(&host);
        dlg.show();
        QLineEdit* pEdit = dlg.GetClassnameBox()->lineEdit();
        const QString str256(256, QLatin1Char('a'));
        // Exactly at the limit. setText() leaves the cursor at the end, so the typed character
        // would be number 257 and must be refused.
        pEdit->setText(str256);
        QTest::keyClicks(pEdit, QStringLiteral("b"));
        QCOMPARE(pEdit->text(), str256);
        // Of 300 typed characters the first 256 stay and the other 44 are ignored.
        QTest::keyClicks(dlg.GetNetnameEdit(), QString(300, QLatin1Char('n')));
        QCOMPARE(dlg.GetNetnameEdit()->text().size(), 256);
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetClassname().size(), std::size_t(256));
        // A name of exactly 256 characters is within the limit, so OK has nothing to complain
        // about.
        QVERIFY(host.m_aMessages.empty());
    }

    void longerPresetIsRefusedOnOk()
    {
        CAddEntityDlg dlg;
        CScriptedDocHost host;
        dlg.SetHost(&host);
        // A preset does not pass through the typing limit, so the box can start above 256
        // characters and OK has to do the refusing.
        dlg.SetClassname(std::string(300, 'c'));
        dlg.show();
        // Shown whole, never cut.
        QLineEdit* pEdit = dlg.GetClassnameBox()->lineEdit();
        QCOMPARE(pEdit->text().size(), 300);
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(host.m_aMessages, std::vector<std::string>({"Please enter no more than 256 characters."}));
        QVERIFY(dlg.isVisible());
        // result() is Rejected from the start, so this shows that OK did not accept the dialog;
        // that it is still open is shown by isVisible().
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // Shortening it is allowed, growing it is not.
        pEdit->setCursorPosition(300);
        // 300 to 299 is allowed although 299 is still above 256; otherwise a long preset could
        // never be shortened by hand. The key typed next would bring it back to 300 and is
        // refused.
        QTest::keyClick(pEdit, Qt::Key_Backspace);
        QCOMPARE(pEdit->text().size(), 299);
        QTest::keyClicks(pEdit, QStringLiteral("x"));
        QCOMPARE(pEdit->text().size(), 299);
        pEdit->setText(QString(256, QLatin1Char('c')));
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void upperHalfCharactersAreKept()
    {
        CAddEntityDlg dlg;
        dlg.show();
        QLineEdit* pEdit = dlg.GetNetnameEdit();
        pEdit->setText(QString::fromLatin1("\xC0\xFF"));
        dlg.GetClassnameBox()->lineEdit()->setText(QStringLiteral("info_null"));
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        // One byte for each character, as in Latin-1: the two characters come back as two bytes,
        // where UTF-8 would have made four.
        QCOMPARE(dlg.GetNetname(), std::string("\xC0\xFF"));
    }

    void listsTheClassesOfTheDefinitionsInForce()
    {
        UseQuakeDefinitions();
        // By itself this type would check Quake and TeamFortress, so finding both unchecked below
        // shows that the definitions take their place.
        SetMapType(MAPTYPE_TEAMFORTRESS);
        CAddEntityDlg dlg;
        dlg.show();
        // The files' classes stand in for the games' lists, which stay at hand.
        QVERIFY(dlg.GetDefinitionsBox()->isEnabled());
        QVERIFY(dlg.GetDefinitionsBox()->isChecked());
        QVERIFY(dlg.GetDefinitionsBox()->toolTip().contains(QStringLiteral("Quake.fgd")));
        QVERIFY(!dlg.GetQuakeBox()->isChecked());
        QVERIFY(!dlg.GetTeamFortressBox()->isChecked());
        const CEntityDefinitions& defs = DefinitionsInForce();
        const QStringList aOffered = Offered(dlg);
        // Only point and solid classes are counted, as these are the ones an entity can be made
        // of.
        QCOMPARE(aOffered.size(), qsizetype(defs.CountClasses(CLASS_POINT) + defs.CountClasses(CLASS_SOLID)));
        QVERIFY(!aOffered.contains(QStringLiteral("Light"))); // a base class lends keys, it is no entity
        // Each with its description, point and solid classes told apart,
        // in a list that shows both columns.
        auto* pView = qobject_cast<QTreeView*>(dlg.GetClassnameBox()->view());
        // The cast gives null when the list is no tree view; the check stops there before the
        // pointer is used.
        QVERIFY(pView && !pView->isColumnHidden(CAddEntityDlg::COLUMN_DESCRIPTION));
        QCOMPARE(pView->model()->columnCount(), 2);
        QCOMPARE(Column(dlg, QStringLiteral("light"), CAddEntityDlg::COLUMN_DESCRIPTION),
                 QStringLiteral("Invisible light source"));
        QCOMPARE(Column(dlg, QStringLiteral("func_door"), CAddEntityDlg::COLUMN_DESCRIPTION),
                 QStringLiteral("Basic door"));
        QCOMPARE(Column(dlg, QStringLiteral("light"), CAddEntityDlg::COLUMN_CLASS, Qt::ToolTipRole),
                 QStringLiteral("Point class: Invisible light source"));
        QCOMPARE(Column(dlg, QStringLiteral("func_door"), CAddEntityDlg::COLUMN_CLASS, Qt::ToolTipRole),
                 QStringLiteral("Solid class: Basic door"));
        TypeClassname(dlg, QStringLiteral("func_door"));
        QCOMPARE(dlg.GetDescriptionLabel()->text(), QStringLiteral("Solid class: Basic door"));
        // A name outside the definitions is no error: it can be typed, and the label only says
        // that it is unknown.
        TypeClassname(dlg, QStringLiteral("my_thing"));
        QCOMPARE(dlg.GetDescriptionLabel()->text(), QStringLiteral("Not a class of the definitions in force."));

        // A game's list joins in; a name both know is offered once.
        QTest::mouseClick(dlg.GetQuakeBox(), Qt::LeftButton);
        const QStringList aBoth = Offered(dlg);
        QCOMPARE(aBoth.count(QStringLiteral("light")), 1);
        // The row that remains for the shared name is the one with the description, not the bare
        // name from the game's list.
        QCOMPARE(Column(dlg, QStringLiteral("light"), CAddEntityDlg::COLUMN_DESCRIPTION),
                 QStringLiteral("Invisible light source"));
        QVERIFY(aBoth.size() > aOffered.size());
        QStringList aSorted = aBoth;
        // Case is ignored here, unlike in presetsFromTheMapType(), where all names were checked to
        // be lower case. Names from a definition file need not be.
        std::sort(aSorted.begin(), aSorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(aBoth, aSorted);
        QTest::mouseClick(dlg.GetDefinitionsBox(), Qt::LeftButton);
        QCOMPARE(Offered(dlg).size(), qsizetype(QuakeClassnames.GetCount()));
        QCOMPARE(Column(dlg, QStringLiteral("light"), CAddEntityDlg::COLUMN_DESCRIPTION), QString());
    }

    void originBoxIsForPointClasses()
    {
        UseQuakeDefinitions();
        CScriptedDocHost host;
        CAddEntityDlg dlg;
        dlg.SetHost(&host);
        dlg.SetClassname("monster_army");
        // The "-0" is deliberate: the origin has to be carried as text, since a trip through
        // numbers could turn it into "0".
        dlg.SetOrigin("-0 -1056 288");
        dlg.show();
        QLineEdit* pOrigin = dlg.GetOriginEdit();
        QVERIFY(pOrigin->isEnabled());
        QCOMPARE(pOrigin->text(), QStringLiteral("-0 -1056 288"));
        // A solid class stands where its brushes are: no origin for it.
        TypeClassname(dlg, QStringLiteral("func_door"));
        QVERIFY(!pOrigin->isEnabled());
        // Back to a point class: the box must be enabled again, not stay locked by the solid class
        // typed in between.
        TypeClassname(dlg, QStringLiteral("item_health"));
        QVERIFY(pOrigin->isEnabled());
        // Moved off the selected entity by the user.
        pOrigin->selectAll();
        QTest::keyClicks(pOrigin, QStringLiteral("64 -1056 288"));
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetOrigin(), std::string("64 -1056 288"));
        // The second dialog reports to the same host, so the list must be empty here for the
        // single message expected below to be its own.
        QVERIFY(host.m_aMessages.empty());

        // Not three numbers: said, and the dialog stays open.
        CAddEntityDlg bad;
        bad.SetHost(&host);
        bad.SetClassname("item_health");
        bad.show();
        // Wrong in two ways, with two parts instead of three and one of them no number. The text
        // can be typed freely; it is judged when OK is pressed.
        QTest::keyClicks(bad.GetOriginEdit(), QStringLiteral("64 x"));
        QTest::mouseClick(bad.GetOkButton(), Qt::LeftButton);
        QCOMPARE(host.m_aMessages, std::vector<std::string>({"The origin is three numbers, x y z, or nothing."}));
        QVERIFY(bad.isVisible());
        QCOMPARE(bad.result(), int(QDialog::Rejected));
        // Emptied: the entity gets no origin.
        bad.GetOriginEdit()->clear();
        QTest::mouseClick(bad.GetOkButton(), Qt::LeftButton);
        QCOMPARE(bad.result(), int(QDialog::Accepted));
        QCOMPARE(bad.GetOrigin(), std::string());

        // The origin of a solid class is not written, whatever the box held.
        CAddEntityDlg door;
        door.SetClassname("func_door");
        // Set from code, so the box can hold an origin although the class is solid. The result
        // must still be empty, which keeps an origin key out of the new entity.
        door.SetOrigin("1 2 3");
        door.show();
        QTest::mouseClick(door.GetOkButton(), Qt::LeftButton);
        QCOMPARE(door.result(), int(QDialog::Accepted));
        QCOMPARE(door.GetOrigin(), std::string());
    }

    void defaultPropertiesOnlyWhenAsked()
    {
        UseQuakeDefinitions();
        CAddEntityDlg dlg;
        dlg.SetClassname("light");
        dlg.show();
        QCheckBox* pDefaults = dlg.GetSetDefaultsBox();
        QVERIFY(pDefaults->isEnabled());
        QVERIFY(!pDefaults->isChecked());
        // The tool tip names the values the box would set, so the user can see them before asking
        // for them.
        QVERIFY(pDefaults->toolTip().contains(QStringLiteral("light = 300")));
        QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
        // The class has defaults, but the box was left unchecked, so none are handed over.
        QVERIFY(dlg.GetDefaultFields().empty());

        CAddEntityDlg asked;
        asked.SetClassname("light");
        asked.show();
        QTest::mouseClick(asked.GetSetDefaultsBox(), Qt::LeftButton);
        QTest::mouseClick(asked.GetOkButton(), Qt::LeftButton);
        // The keys with a default in the class's order, inherited ones first.
        QVERIFY((asked.GetDefaultFields() ==
                 std::vector<std::pair<std::string, std::string>>{{"light", "300"}, {"wait", "1"}, {"style", "0"}}));

        // A class whose keys have no default offers nothing to set.
        CAddEntityDlg none;
        none.SetClassname("info_null");
        none.show();
        QVERIFY(!none.GetSetDefaultsBox()->isEnabled());
    }

    void newEntityFromTheDialogIsOneUndoStep()
    {
        UseQuakeDefinitions();
        CPropsDocument doc;
        QVERIFY(doc.Open("{\n\"classname\" \"monster_army\"\n\"origin\" \"-0 -1056 288\"\n\"angle\" \"90\"\n}\n"));
        // Taken before anything is added, to show later that adding, and undoing it, leaves the
        // selected entity alone.
        const auto aArmy = FieldsOf(doc.Entity(0));
        CTavikView tree(doc.Doc());
        tree.show();
        // The caret decides which entity the dialog starts from, so it has to be set before
        // AddEntity() is called.
        tree.SetCaretItem(tree.GetModel()->FindAnyEntityItem(0));
        // Counted after opening the document, so that only the step made by the new entity is
        // measured.
        const std::size_t nUndo = doc.UndoCount();
        // Stands in for running the dialog modally, which would wait for a user: it works the
        // widgets and returns the result. QVERIFY cannot be used inside, as it returns no value on
        // failure, so wrong starting values are answered with Rejected and show up when
        // AddEntity() is checked.
        tree.SetDialogRunner([](CAddEntityDlg& dlg) {
            dlg.show();
            // Starts from the selected entity: its class and its origin.
            if (dlg.GetClassnameBox()->currentText() != QStringLiteral("monster_army") ||
                dlg.GetOriginEdit()->text() != QStringLiteral("-0 -1056 288"))
                return int(QDialog::Rejected);
            TypeClassname(dlg, QStringLiteral("light"));
            QTest::keyClicks(dlg.GetNetnameEdit(), QStringLiteral("lamp"));
            dlg.GetOriginEdit()->selectAll();
            QTest::keyClicks(dlg.GetOriginEdit(), QStringLiteral("0 -1024 300"));
            // Clicked after the class was typed, since the defaults are those of the class in the
            // box: light, wait and style here, none for a class without defaults.
            QTest::mouseClick(dlg.GetSetDefaultsBox(), Qt::LeftButton);
            QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
            return dlg.result();
        });
        QVERIFY(tree.AddEntity());
        QCOMPARE(doc.List().GetCount(), std::size_t(2));
        QVERIFY((FieldsOf(doc.Entity(1)) ==
                 std::vector<std::pair<std::string, std::string>>{{"classname", "light"},
                                                                  {"netname", "lamp"},
                                                                  {"origin", "0 -1024 300"},
                                                                  {"light", "300"},
                                                                  {"wait", "1"},
                                                                  {"style", "0"}}));
        // The entity and all six of its fields make one step, so a single undo removes them
        // together.
        QCOMPARE(doc.UndoCount(), nUndo + 1);
        QVERIFY(FieldsOf(doc.Entity(0)) == aArmy);
        doc.Doc().OnEditUndo();
        QCOMPARE(doc.List().GetCount(), std::size_t(1));
        QVERIFY(FieldsOf(doc.Entity(0)) == aArmy);
        doc.Doc().OnEditRedo();
        QCOMPARE(doc.Entity(1).GetClassname(), std::string("light"));
        // Classname, netname, origin and the three defaults: redo has to bring back the filled
        // entity, not just its class.
        QCOMPARE(doc.Entity(1).GetFieldCount(), std::size_t(6));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestAddEntityDlg)
#include "tst_addentitydlg.moc"
