// SPDX-License-Identifier: GPL-3.0-or-later
// The Properties tab on real entities of the test maps under the Quake
// and TeamFortress definitions: which sheets carry it and where, what its
// controls show, that looking stores nothing, that a change writes exactly
// its field, and that values no control can show survive other edits.

#include "PropsTestSupport.h"

#include "definitions/DefinitionFiles.h"
#include "definitions/DefinitionsInForce.h"
#include "catalogue/BuiltinDefinitions.h"
#include "model/Entity.h"
#include "props/PageScript.h"
#include "props/PropSheet.h"
#include "props/PropertiesPage.h"
#include "props/SheetTable.h"
#include "LongestText.h"
#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "views/EntityTreeModel.h"
#include "views/TavikView.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <iterator>

namespace
{
// Reads the file in binary mode, so line endings and bytes above 127 reach the document unchanged.
// A file that cannot be opened gives an empty string and no error here; the test notices only when
// an entity it looks for is not found.
std::string Fixture(const std::string& strName)
{
    std::ifstream in(std::string(TAVIK_FIXTURES) + "/" + strName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the definitions in force for the whole program, so call it before a sheet is built.
// QVERIFY returns from this helper only: after a load error the test counts as failed and the
// definitions stay as they were, but the caller runs on.
void UseDefinitions(const std::string& strFile)
{
    CEntityDefinitions defs = LoadDefinitionFiles({std::string(TAVIK_FIXTURES) + "/definitions/" + strFile});
    QVERIFY(defs.GetErrors().empty());
    SetDefinitionsInForce(std::move(defs));
}

// The first entity with the classname and, if given, the field value.
int FindEntity(const CEntityList& list, const std::string& strClass, const char* pszKey = nullptr,
               const char* pszValue = nullptr)
{
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        if (entity.GetClassname() != strClass)
            continue;
        const CField* pField = pszKey ? entity.LookupField(pszKey) : nullptr;
        // A key needs a value with it: pszValue is compared as a C string and must not be null
        // once pszKey is given. An entity that lacks the key is passed over, so an absent field
        // does not match an empty value.
        if (!pszKey || (pField && pField->m_strValue == pszValue))
            return static_cast<int>(i);
    }
    // Check for -1 before using the result as an index, because the callers cast it to
    // std::size_t, where it would become a huge number.
    return -1;
}

// Copies keys and values in the entity's own field order. Comparing two such lists therefore
// catches a changed value, an added or lost field and a changed order alike. Field comments are
// not part of it. Being a copy, the list stays as it was while the entity is edited.
std::vector<std::pair<std::string, std::string>> FieldsOf(const CEntity& entity)
{
    std::vector<std::pair<std::string, std::string>> a;
    for (const auto& [strKey, field] : entity.GetFields())
        a.emplace_back(strKey, field.m_strValue);
    return a;
}

// A sheet for the entity as a host builds it: kind, list, index.
std::unique_ptr<CPropSheet> SheetFor(CPropsDocument& doc, int nIndex)
{
    // The class name alone decides the kind of sheet. The sheet is handed the document and a
    // pointer to its entity list, so declare the document before the sheet: locals are destroyed
    // in reverse order, and the sheet then goes first.
    std::unique_ptr<CPropSheet> pSheet(
        CreatePropSheet(GetSheetKind(doc.Entity(static_cast<std::size_t>(nIndex)).GetClassname()), doc.Doc()));
    pSheet->SetEntityList(&doc.List());
    pSheet->SetEntityIndex(nIndex);
    pSheet->show();
    return pSheet;
}

// The titles come in tab order, so one comparison checks both which pages there are and where they
// stand.
QStringList TabTitles(const CPropSheet& sheet)
{
    QStringList a;
    for (int i = 0; i < sheet.count(); ++i)
        a.append(sheet.tabText(i));
    return a;
}

// The colour button beside a colour key's box.
QToolButton* ColourButton(CPropertiesPage& page, const char* pszKey)
{
    // The control registered under the key is the text box, so the button is reached through their
    // common parent. findChild returns a tool button found anywhere below that parent, which works
    // as long as the box and its button have a container to themselves. The result is null when
    // the key has no control.
    QWidget* pEdit = page.GetControl(pszKey);
    return pEdit ? pEdit->parentWidget()->findChild<QToolButton*>() : nullptr;
}

// The colour in the middle of the button's swatch; invalid for the
// crossed-out box of a value that is no colour.
QColor SwatchColour(QToolButton& button)
{
    // The sample lies a quarter of the way in from the left and the top, for example at pixel 4, 4
    // of a 16 by 16 image. Taking it as a share of the real image size keeps it in the same place
    // when the screen scale makes the pixmap larger than the icon size.
    const QImage image = button.icon().pixmap(button.iconSize()).toImage();
    const QColor middle = image.pixelColor(image.width() / 4, image.height() / 4);
    // Only a fully opaque pixel counts as a colour. The crossed-out box is told apart by its
    // sampled pixel not being opaque, so a change to how the swatch is drawn can upset this test
    // of it.
    return middle.alpha() == 255 ? middle : QColor();
}

// Clicks the button and, in the colour dialog it opens, picks the colour.
void PickColour(QToolButton& button, const QColor& colour)
{
    bool bSeen = false;
    // Set the timer before the click. The click does not return while the modal dialog is open, so
    // code placed after it could not operate the dialog. The zero timer fires inside the dialog's
    // own event loop instead.
    QTimer::singleShot(0, [&] {
        auto* pDialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!pDialog)
            return;
        bSeen = true;
        // The colour has to be set before accept(), which closes the dialog with whatever colour
        // is current and lets the click return.
        pDialog->setCurrentColor(colour);
        pDialog->accept();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(bSeen);
}

// Reads the page through the same description that scripts use, where a label is the group and the
// name, such as "Flags/Toggle". The first control with the label decides.
QString ValueOf(QWidget& page, const QString& strLabel)
{
    for (const CPageScript::CControl& control : CPageScript::Describe(page))
    {
        if (control.m_strLabel == strLabel)
            return control.m_strValue;
    }
    // A missing control gives a text of its own rather than an empty string, so it cannot be
    // mistaken for a control that is there but empty, and the failed comparison says what
    // happened.
    return QStringLiteral("<no control>");
}
} // namespace

// Qt Test runs each private slot as a test of its own, with a new document and new sheets. What
// the tests share is the set of definitions in force, so a test that depends on definitions loads
// them before it builds a sheet.
class TestPropsDefinitions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitPropsTests(); }
    // Runs after every test and every data row, also after a failed one, so no test sees the
    // definitions its predecessor loaded.
    void cleanup() { SetDefinitionsInForce(CEntityDefinitions()); }

    void lightShowsItsKeysAndLookingStoresNothing()
    {
        UseDefinitions("Quake.fgd");
        CPropsDocument doc;
        QVERIFY(doc.Open(Fixture("light_general.map"), "light_general.map"));
        const int nGlobe = FindEntity(doc.List(), "light_globe", "style", "10");
        QVERIFY(nGlobe >= 0);
        // The snapshot and the undo count are taken before the sheet exists, so a store made while
        // the sheet is being built or first shown would be caught too.
        const auto aBefore = FieldsOf(doc.Entity(static_cast<std::size_t>(nGlobe)));
        const std::size_t nUndo = doc.UndoCount();

        auto pSheet = SheetFor(doc, nGlobe);
        QCOMPARE(TabTitles(*pSheet), (QStringList{QStringLiteral("Properties"), QStringLiteral("Fields")}));
        QCOMPARE(pSheet->GetActivePage()->GetTitle(), QStringLiteral("Properties"));
        CPropPage& page = *pSheet->GetActivePage();
        // A choice shows the option's text and not the stored value: this entity was found by its
        // style of 10, and the box reads "Fluorescent flicker".
        QCOMPARE(ValueOf(page, QStringLiteral("Properties/style")), QStringLiteral("Fluorescent flicker"));
        QCOMPARE(ValueOf(page, QStringLiteral("Properties/light")), QStringLiteral("750"));
        QCOMPARE(ValueOf(page, QStringLiteral("Properties/delay")), QStringLiteral("Inverse distance squared"));
        // This entity has no spawnflags field, and its flags then read as 0.
        QCOMPARE(ValueOf(page, QStringLiteral("Flags/Start off")), QStringLiteral("0"));
        QCOMPARE(ValueOf(page, QStringLiteral("Flags/Not in Deathmatch")), QStringLiteral("0"));
        // Keys the class does not define: read-only under Other keys.
        QCOMPARE(ValueOf(page, QStringLiteral("Other keys/_color")), QStringLiteral("255 213 123"));
        QString strError;
        auto* pOther = qobject_cast<QLineEdit*>(CPageScript::Find(page, QStringLiteral("Other keys/_color"), strError));
        QVERIFY(pOther && pOther->isReadOnly());
        // An absent key shows its default greyed and holds no text.
        auto* pMangle = qobject_cast<QLineEdit*>(static_cast<CPropertiesPage&>(page).GetControl("mangle"));
        QVERIFY(pMangle);
        QCOMPARE(pMangle->text(), QString());
        auto* pWait = qobject_cast<QLineEdit*>(static_cast<CPropertiesPage&>(page).GetControl("wait"));
        // The text is the entity's own value and the placeholder is the default from the
        // definitions. A present key has both, but Qt draws the placeholder only while the box is
        // empty.
        QCOMPARE(pWait->text(), QStringLiteral("5"));
        QCOMPARE(pWait->placeholderText(), QStringLiteral("1"));
        // The label is the description; the key and its default are in the tool tip.
        QVERIFY(pWait->toolTip().startsWith(QStringLiteral("wait")));

        // Looking, leaving the tab, committing: nothing is stored.
        pSheet->SetActivePage(QStringLiteral("Fields"));
        pSheet->SetActivePage(QStringLiteral("Properties"));
        pSheet->CommitActivePage();
        // The undo count catches what the field comparison cannot: a store that writes the same
        // values again and leaves a needless undo step.
        QCOMPARE(doc.UndoCount(), nUndo);
        QVERIFY(FieldsOf(doc.Entity(static_cast<std::size_t>(nGlobe))) == aBefore);
    }

    void aFlagOrAChoiceWritesExactlyItsField()
    {
        UseDefinitions("Quake.fgd");
        CPropsDocument doc;
        QVERIFY(doc.Open(Fixture("light_general.map"), "light_general.map"));
        const int nGlobe = FindEntity(doc.List(), "light_globe", "style", "10");
        // The expected list is changed step by step along with the entity and compared whole each
        // time, so a write to any other field fails the test as well.
        auto aExpected = FieldsOf(doc.Entity(static_cast<std::size_t>(nGlobe)));
        const std::size_t nUndo = doc.UndoCount();
        auto pSheet = SheetFor(doc, nGlobe);
        QString strError;
        // Set takes the text the user sees, and the page translates it: "Candle A" is stored as 3.
        // The field is checked without a commit in between, so the change has to be stored at
        // once.
        QVERIFY2(CPageScript::Set(*pSheet->GetActivePage(), QStringLiteral("Properties/style"),
                                  QStringLiteral("Candle A"), strError),
                 qPrintable(strError));
        for (auto& [strKey, strValue] : aExpected)
        {
            if (strKey == "style")
                strValue = "3";
        }
        QVERIFY(FieldsOf(doc.Entity(static_cast<std::size_t>(nGlobe))) == aExpected);
        QCOMPARE(doc.UndoCount(), nUndo + 1);

        QVERIFY2(CPageScript::Set(*pSheet->GetActivePage(), QStringLiteral("Flags/Not on Easy"), QStringLiteral("1"),
                                  strError),
                 qPrintable(strError));
        // The flag's bit is 256, and with no other bit set that is the whole value. A new field
        // goes to the end of the entity, so the expected one is appended.
        aExpected.emplace_back("spawnflags", "256");
        QVERIFY(FieldsOf(doc.Entity(static_cast<std::size_t>(nGlobe))) == aExpected);
        QCOMPARE(doc.UndoCount(), nUndo + 2);
        // Clearing the last flag removes the field rather than writing 0.
        QVERIFY(CPageScript::Set(*pSheet->GetActivePage(), QStringLiteral("Flags/Not on Easy"), QStringLiteral("0"),
                                 strError));
        // With the field gone, the list is again what it was after the style change.
        aExpected.pop_back();
        QVERIFY(FieldsOf(doc.Entity(static_cast<std::size_t>(nGlobe))) == aExpected);
    }

    // Makes two edits in a row on one sheet, a flag and then a choice, and checks the entity only
    // after both, so the second edit must not undo the first or write it again elsewhere.
    void aDoorsSpawnflagsAndSounds()
    {
        UseDefinitions("Quake.fgd");
        CPropsDocument doc;
        QVERIFY(doc.Open(Fixture("tf/2v2.ent"), "2v2.ent"));
        const int nDoor = FindEntity(doc.List(), "func_door", "targetname", "red1");
        QVERIFY(nDoor >= 0);
        auto aExpected = FieldsOf(doc.Entity(static_cast<std::size_t>(nDoor)));
        auto pSheet = SheetFor(doc, nDoor);
        CPropPage& page = *pSheet->GetActivePage();
        QCOMPARE(page.GetTitle(), QStringLiteral("Properties"));
        QCOMPARE(ValueOf(page, QStringLiteral("Properties/sounds")), QStringLiteral("Stone"));
        QCOMPARE(ValueOf(page, QStringLiteral("Properties/speed")), QStringLiteral("300"));
        QString strError;
        QVERIFY2(CPageScript::Set(page, QStringLiteral("Flags/Toggle"), QStringLiteral("1"), strError),
                 qPrintable(strError));
        QVERIFY2(
            CPageScript::Set(page, QStringLiteral("Properties/sounds"), QStringLiteral("Screechy Metal"), strError),
            qPrintable(strError));
        for (auto& [strKey, strValue] : aExpected)
        {
            if (strKey == "sounds")
                strValue = "4";
        }
        // "Toggle" is bit 32. The new spawnflags field stands last although sounds was changed
        // after it, because a changed value keeps its field's place.
        aExpected.emplace_back("spawnflags", "32");
        QVERIFY(FieldsOf(doc.Entity(static_cast<std::size_t>(nDoor))) == aExpected);
    }

    // Values of megabytes: every control and other-keys box shows only a
    // beginning and holds no copy, and an edit of another control stores
    // only itself, the long values left byte for byte as they were.
    void valuesOfMegabytesAreShownInPartAndKept()
    {
        UseDefinitions("Quake.fgd");
        // 3u << 20 is 3,145,728 characters. They are all digits, so this value of "wait" is
        // unusual only in its length.
        const std::string strDigits(3u << 20, '7');
        std::string strText(3u << 20, 'x');
        // Overwrites six characters with six others, so the length stays the same and the start of
        // the text can be recognised where the page shows it.
        strText.replace(0, 6, "begins");
        CPropsDocument doc;
        QVERIFY(doc.Open("{\n\"classname\" \"light\"\n\"wait\" \"" + strDigits + "\"\n\"mangle\" \"" + strText +
                             "\"\n\"style\" \"" + strText + "\"\n\"_color\" \"" + strText +
                             "\"\n\"light\" \"300\"\n}\n",
                         "big.map"));
        const auto aBefore = FieldsOf(doc.Entity(0));
        auto pSheet = SheetFor(doc, 0);
        auto& page = static_cast<CPropertiesPage&>(*pSheet->GetActivePage());
        QCOMPARE(page.GetTitle(), QStringLiteral("Properties"));
        // The same limit is checked again at the end, since storing an edit must not bring a full
        // text into a widget either.
        QVERIFY(tavik_test::LongestText(pSheet.get()) <= CLongValue::kMaxShown + 200);
        for (const char* pszKey : {"wait", "mangle"})
        {
            auto* pEdit = qobject_cast<QLineEdit*>(page.GetControl(pszKey));
            QVERIFY(pEdit);
            QVERIFY(CLongValue::Keeps(pEdit));
            // The box holds only the beginning of the value. If it could be edited, storing its
            // text would cut the field down to that beginning.
            QVERIFY(pEdit->isReadOnly());
        }
        QString strError;
        auto* pOther = qobject_cast<QLineEdit*>(CPageScript::Find(page, QStringLiteral("Other keys/_color"), strError));
        QVERIFY(pOther && CLongValue::Keeps(pOther));
        // A text that is none of the choices is shown by its beginning, so only the start can be
        // compared.
        QVERIFY(ValueOf(page, QStringLiteral("Properties/style")).startsWith(QStringLiteral("begins")));

        pSheet->CommitActivePage();
        QVERIFY(FieldsOf(doc.Entity(0)) == aBefore);
        QVERIFY2(CPageScript::Set(page, QStringLiteral("Properties/light"), QStringLiteral("400"), strError),
                 qPrintable(strError));
        // Commits once more after the edit, which gives the page a second chance to write a
        // shortened text back. The comparison below shows that it does not.
        pSheet->CommitActivePage();
        auto aExpected = aBefore;
        for (auto& [strKey, strValue] : aExpected)
        {
            if (strKey == "light")
                strValue = "400";
        }
        QVERIFY(FieldsOf(doc.Entity(0)) == aExpected);
        QVERIFY(tavik_test::LongestText(pSheet.get()) <= CLongValue::kMaxShown + 200);
    }

    void valuesNoControlCanShowSurviveOtherEdits()
    {
        UseDefinitions("Quake.fgd");
        CPropsDocument doc;
        // Each value tests another case: 13 is none of the style choices, 4097 is 4096 + 1 and so
        // has a bit without a name beside "Start off", "300 " is no number because of its trailing
        // blank, and delay is an ordinary choice to edit.
        QVERIFY(doc.Open("{\n\"classname\" \"light\"\n\"style\" \"13\"\n\"spawnflags\" \"4097\"\n\"light\" \"300 \"\n"
                         "\"delay\" \"1\"\n}\n"));
        auto pSheet = SheetFor(doc, 0);
        auto& page = static_cast<CPropertiesPage&>(*pSheet->GetActivePage());
        // Shown as themselves, and named in the tool tip.
        QCOMPARE(ValueOf(page, QStringLiteral("Properties/style")), QStringLiteral("13"));
        QVERIFY(page.GetControl("style")->toolTip().contains(QStringLiteral("none of the choices")));
        QCOMPARE(ValueOf(page, QStringLiteral("Properties/light")), QStringLiteral("300 "));
        QVERIFY(page.GetControl("light")->toolTip().contains(QStringLiteral("not a number")));
        QCOMPARE(ValueOf(page, QStringLiteral("Flags/Start off")), QStringLiteral("1"));
        // Bit 1 has a check box of its own, so the tool tip names what is left of 4097, which is
        // 4096.
        QVERIFY(page.GetControl("spawnflags")->toolTip().contains(QStringLiteral("4096")));

        QString strError;
        QVERIFY(CPageScript::Set(page, QStringLiteral("Properties/delay"), QStringLiteral("No falloff"), strError));
        // Reads the entity anew at each call, so the comparison sees the state after the edit.
        const auto Fields = [&] { return FieldsOf(doc.Entity(0)); };
        QVERIFY(
            (Fields() ==
             std::vector<std::pair<std::string, std::string>>{
                 {"classname", "light"}, {"style", "13"}, {"spawnflags", "4097"}, {"light", "300 "}, {"delay", "3"}}));
        // The flags' own change keeps the bits without a name.
        QVERIFY(CPageScript::Set(page, QStringLiteral("Flags/Start off"), QStringLiteral("0"), strError));
        // 4097 without bit 1 is 4096. That is not 0, so the field stays, unlike a spawnflags field
        // whose last flag is cleared.
        QCOMPARE(doc.Entity(0).LookupField("spawnflags")->m_strValue, std::string("4096"));
        QCOMPARE(doc.Entity(0).LookupField("style")->m_strValue, std::string("13"));
        // Reloaded after the store, the odd choice is still shown and kept.
        pSheet->Refresh();
        QCOMPARE(ValueOf(page, QStringLiteral("Properties/style")), QStringLiteral("13"));
        QVERIFY(CPageScript::Set(page, QStringLiteral("Properties/style"), QStringLiteral("Normal"), strError));
        // A choice whose value is 0 is written as a field with "0". Only the flags drop their
        // field at 0.
        QCOMPARE(doc.Entity(0).LookupField("style")->m_strValue, std::string("0"));
        // The blank at the end is still there after three edits of other controls and a reload.
        QCOMPARE(doc.Entity(0).LookupField("light")->m_strValue, std::string("300 "));
    }

    // What --dump prints of the Flags: every named bit of every flags key, in the definitions' order.
    void flagsAreListedInTheDefinitionsOrder_data()
    {
        // Qt Test runs the test once for each row. The rows are named after their files, so a
        // failure says which definitions it concerns.
        QTest::addColumn<QString>("strFile");
        for (const char* pszFile :
             {"Quake.fgd", "Teamfortress.fgd", "Quake2.fgd", "HalfLife.fgd", "Hexen2.fgd", "Rubicon2.def"})
            QTest::newRow(pszFile) << QString::fromLatin1(pszFile);
    }

    // Builds the expected labels from the definitions and the listed ones from a real page, for
    // one entity of each class that has a flags key. The class pointers belong to the definitions
    // in force, so these must not be replaced before the loop ends.
    void flagsAreListedInTheDefinitionsOrder()
    {
        QFETCH(QString, strFile);
        UseDefinitions(strFile.toStdString());
        const CEntityDefinitions& defs = DefinitionsInForce();
        std::string strText;
        std::vector<const CClassDefinition*> aClasses;
        for (const CClassDefinition* pClass : defs.GetEntityClasses())
        {
            const auto& aKeys = defs.GetKeys(pClass->m_strName);
            if (std::none_of(aKeys.begin(), aKeys.end(),
                             [](const CKeyDefinition& key) { return key.m_nType == KEY_FLAGS; }))
                continue;
            // The class list and the map text grow together, so entity i of the document belongs
            // to aClasses[i]. Adding to one without the other would compare a page with the wrong
            // class.
            aClasses.push_back(pClass);
            strText += "{\n\"classname\" \"" + pClass->m_strName + "\"\n}\n";
        }
        // Without this check a file that yields no flags at all would pass, because the loop below
        // would compare nothing.
        QVERIFY(!aClasses.empty());
        CPropsDocument doc;
        QVERIFY(doc.Open(strText));
        for (std::size_t i = 0; i < aClasses.size(); ++i)
        {
            QStringList aExpected;
            for (const CKeyDefinition& key : defs.GetKeys(aClasses[i]->m_strName))
            {
                if (key.m_nType != KEY_FLAGS)
                    continue;
                for (const CKeyOption& option : key.m_aOptions)
                {
                    bool bNumber = false;
                    // The conversion sets bNumber before the right-hand side reads it, so keep
                    // this order. An option of "256" is expected as a check box, while "0" or a
                    // word names no bit and is left out.
                    if (ToQString(option.m_strValue).toLongLong(&bNumber) != 0 && bNumber)
                        aExpected.append(QStringLiteral("Flags/") + ToQString(option.m_strText));
                }
            }
            auto pSheet = SheetFor(doc, static_cast<int>(i));
            // The tab is chosen by its title because it is not the first one on every kind of
            // sheet.
            QVERIFY(pSheet->SetActivePage(QStringLiteral("Properties")));
            QStringList aListed;
            for (const CPageScript::CControl& control : CPageScript::Describe(*pSheet->GetActivePage()))
            {
                if (control.m_strLabel.startsWith(QStringLiteral("Flags/")))
                    aListed.append(control.m_strLabel);
            }
            // Comparing the lists as they are checks the order, and a label listed twice or
            // missing fails too. The message names the class.
            QVERIFY2(aListed == aExpected, aClasses[i]->m_strName.c_str());
        }
    }

    void colourButtonShowsTheValue()
    {
        UseDefinitions("HalfLife.fgd");
        CPropsDocument doc;
        // The three entities stand for a colour with a brightness after it, a word that is no
        // colour, and an absent key.
        QVERIFY(doc.Open("{\n\"classname\" \"light\"\n\"_light\" \"255 128 0 200\"\n\"style\" \"10\"\n}\n"
                         "{\n\"classname\" \"light\"\n\"_light\" \"bright\"\n\"style\" \"0\"\n}\n"
                         "{\n\"classname\" \"light\"\n}\n"));
        auto pSheet = SheetFor(doc, 0);
        auto& page = static_cast<CPropertiesPage&>(*pSheet->GetActivePage());
        QToolButton* pButton = ColourButton(page, "_light");
        QVERIFY(pButton);
        // The fourth number, 200, has no part in the swatch: the colour is made of the first
        // three.
        QCOMPARE(SwatchColour(*pButton), QColor(255, 128, 0));
        // The swatch follows the text as it is typed.
        QString strError;
        QVERIFY(CPageScript::Set(page, QStringLiteral("Properties/_light"), QStringLiteral("0 0 255 200"), strError));
        QCOMPARE(SwatchColour(*pButton), QColor(0, 0, 255));
        // A picked colour replaces the three numbers and keeps the brightness after them.
        PickColour(*pButton, QColor(10, 20, 30));
        QCOMPARE(doc.Entity(0).LookupField("_light")->m_strValue, std::string("10 20 30 200"));
        QCOMPARE(SwatchColour(*pButton), QColor(10, 20, 30));
        QCOMPARE(doc.Entity(0).LookupField("style")->m_strValue, std::string("10"));

        // A value that is no colour: a crossed-out swatch, named in the tool
        // tip, and kept byte for byte while other controls change.
        pSheet->SetEntityIndex(1);
        // The page object stays the same when the sheet moves to another entity, so the reference
        // is used on. The button is looked up again for each check.
        QVERIFY(!SwatchColour(*ColourButton(page, "_light")).isValid());
        QVERIFY(ColourButton(page, "_light")->toolTip().contains(QStringLiteral("\"bright\" is no colour")));
        QVERIFY(CPageScript::Set(page, QStringLiteral("Properties/style"), QStringLiteral("Candle A"), strError));
        QCOMPARE(doc.Entity(1).LookupField("_light")->m_strValue, std::string("bright"));
        const std::size_t nUndo = doc.UndoCount();
        PickColour(*ColourButton(page, "_light"), QColor(255, 255, 255));
        // "bright" has no numbers to keep, so the picked colour replaces the whole value, and
        // nothing is added after the three numbers.
        QCOMPARE(doc.Entity(1).LookupField("_light")->m_strValue, std::string("255 255 255"));
        QCOMPARE(doc.UndoCount(), nUndo + 1);

        // Out of range is no colour either; an absent key shows its default, and stays absent.
        for (const char* pszValue : {"300 0 0", "1 2", "-1 0 0"})
            QVERIFY(
                CPageScript::Set(page, QStringLiteral("Properties/_light"), QString::fromLatin1(pszValue), strError) &&
                !SwatchColour(*ColourButton(page, "_light")).isValid());
        pSheet->SetEntityIndex(2);
        // The colour 255 255 128 comes from the definitions, since this entity has no field
        // besides its class name.
        QCOMPARE(SwatchColour(*ColourButton(page, "_light")), QColor(255, 255, 128));
        // The commit is the point where a default on show could be written into the entity. The
        // check after it proves that the field is still absent.
        pSheet->CommitActivePage();
        QVERIFY(!doc.Entity(2).HasField("_light"));
    }

    void colourOneIsFromZeroToOne()
    {
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("lamp.fgd"));
        {
            // The inner block closes the stream, which writes the text out to disk before the file
            // is loaded below.
            std::ofstream out(strPath.toStdString(), std::ios::binary);
            out << "@PointClass = lamp : \"Lamp\" [ _color(color1) : \"Colour\" : \"1 1 1\" ]\n";
        }
        // Loads by full path, because UseDefinitions looks only among the fixtures.
        CEntityDefinitions defs = LoadDefinitionFiles({strPath.toStdString()});
        QVERIFY(defs.GetErrors().empty());
        SetDefinitionsInForce(std::move(defs));
        CPropsDocument doc;
        QVERIFY(doc.Open("{\n\"classname\" \"lamp\"\n\"_color\" \"1 0.5 0\"\n}\n"
                         "{\n\"classname\" \"lamp\"\n\"_color\" \"255 128 0\"\n}\n"));
        auto pSheet = SheetFor(doc, 0);
        auto& page = static_cast<CPropertiesPage&>(*pSheet->GetActivePage());
        // This type scales by 255: 1 gives 255, and 0.5 gives 127.5, which is rounded to 128.
        QCOMPARE(SwatchColour(*ColourButton(page, "_color")), QColor(255, 128, 0));
        PickColour(*ColourButton(page, "_color"), QColor(255, 0, 51));
        // The way back divides by 255: 255 gives 1 and 51 gives 0.2, written without trailing
        // zeros.
        QCOMPARE(doc.Entity(0).LookupField("_color")->m_strValue, std::string("1 0 0.2"));
        // 0 to 255 is no colour of this type: shown as no colour, kept.
        pSheet->SetEntityIndex(1);
        QVERIFY(!SwatchColour(*ColourButton(page, "_color")).isValid());
        pSheet->CommitActivePage();
        QCOMPARE(doc.Entity(1).LookupField("_color")->m_strValue, std::string("255 128 0"));
    }

    void whereTheTabStandsAndWhenThereIsNone()
    {
        UseDefinitions("Teamfortress.fgd");
        CPropsDocument doc;
        QVERIFY(doc.Open("{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"1\"\n}\n"
                         "{\n\"classname\" \"worldspawn\"\n}\n"
                         "{\n\"classname\" \"no_such_class\"\n}\n"));
        auto pGoal = SheetFor(doc, 0);
        const QStringList aGoalTabs = TabTitles(*pGoal);
        // Of the nine tabs "Properties" has index 7 and "Fields" index 8, so it stands just before
        // the last.
        QCOMPARE(aGoalTabs.size(), 9);
        QCOMPARE(aGoalTabs.first(), QStringLiteral("Basic"));
        QCOMPARE(aGoalTabs.at(7), QStringLiteral("Properties"));
        QCOMPARE(aGoalTabs.last(), QStringLiteral("Fields"));
        // The first tab is the active one on a new sheet. Here that is "Basic", whereas on a light
        // it is "Properties".
        QCOMPARE(pGoal->GetActivePage()->GetTitle(), QStringLiteral("Basic"));

        auto pWorld = SheetFor(doc, 1);
        // On the worldspawn sheet the tab comes before "Basic", unlike on the goal sheet.
        QCOMPARE(TabTitles(*pWorld),
                 (QStringList{QStringLiteral("Properties"), QStringLiteral("Basic"), QStringLiteral("Fields")}));
        auto pUnknown = SheetFor(doc, 2);
        // A class the definitions do not know has no keys to show, and its sheet is left with the
        // plain list of fields.
        QCOMPARE(TabTitles(*pUnknown), QStringList{QStringLiteral("Fields")});

        // The built-in names know classes but no keys: no sheet gets the tab.
        SetDefinitionsInForce(BuiltinDefinitions(MAPTYPE_TEAMFORTRESS));
        // The sheet is built after the definitions were switched, for the same worldspawn entity
        // that had the tab a moment ago, so the definitions alone make the difference.
        auto pPlain = SheetFor(doc, 1);
        QCOMPARE(TabTitles(*pPlain), (QStringList{QStringLiteral("Basic"), QStringLiteral("Fields")}));
    }

    void treeMenuGoesAlongTheLinks()
    {
        CPropsDocument doc;
        // The link is made by equal values of target and targetname. The name contains a space, so
        // the signals must carry it whole.
        QVERIFY(doc.Open("{\n\"classname\" \"trigger_once\"\n\"target\" \"door 1\"\n}\n"
                         "{\n\"classname\" \"func_door\"\n\"targetname\" \"door 1\"\n}\n"));
        CTavikView tree(doc.Doc());
        tree.show();
        QSignalSpy goTo(&tree, &CTavikView::goToTargetRequested);
        QSignalSpy show(&tree, &CTavikView::showTargetingRequested);
        // Finds an action by its exact text, including the ampersand that marks the shortcut
        // letter, and returns null if the menu has no such entry.
        const auto Item = [&](QMenu& menu, const QString& strText) -> QAction* {
            for (QAction* pAction : menu.actions())
            {
                if (pAction->text() == strText)
                    return pAction;
            }
            return nullptr;
        };
        // The trigger targets something but nothing targets it; the door the other way round.
        std::unique_ptr<QMenu> pTrigger(tree.CreateContextMenu(tree.GetModel()->FindAnyEntityItem(0)));
        QAction* pGoTo = Item(*pTrigger, QStringLiteral("&Go to Target"));
        QAction* pShow = Item(*pTrigger, QStringLiteral("Show Entities &Targeting This"));
        QVERIFY(pGoTo && pShow);
        QVERIFY(pGoTo->isEnabled());
        QVERIFY(!pShow->isEnabled());
        // Triggering the action does not need the menu to be on screen. The spies were connected
        // before, so they record the signal it sends.
        pGoTo->trigger();
        QCOMPARE(goTo.count(), 1);
        QCOMPARE(goTo.at(0).at(0).toString(), QStringLiteral("door 1"));
        // CreateContextMenu leaves the menu to its caller, hence the unique_ptr. The second menu
        // is built for the door's own item, so its entries are enabled the other way round.
        std::unique_ptr<QMenu> pDoor(tree.CreateContextMenu(tree.GetModel()->FindAnyEntityItem(1)));
        QVERIFY(!Item(*pDoor, QStringLiteral("&Go to Target"))->isEnabled());
        Item(*pDoor, QStringLiteral("Show Entities &Targeting This"))->trigger();
        QCOMPARE(show.count(), 1);
        QCOMPARE(show.at(0).at(0).toString(), QStringLiteral("door 1"));
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// below it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestPropsDefinitions)
#include "tst_props_definitions.moc"
