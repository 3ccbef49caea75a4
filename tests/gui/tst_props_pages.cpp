// SPDX-License-Identifier: GPL-3.0-or-later
// The page framework: field operations, store reporting, the data
// exchange layer and its validation, and the worldspawn "Basic" page.

#include "PropsTestSupport.h"

#include "LongValueWindow.h"
#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "ui/QuakeText.h"
#include "props/DataExchange.h"
#include "ui/InputFilter.h"
#include "props/NumberEdit.h"
#include "props/PropPage.h"
#include "props/PropSheet.h"
#include "props/WorldSpawnPage.h"
#include "props/WorldSpawnSheet.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace
{
// Entity 0 is the world and entity 1 a player start. The world's fields sit in the order
// classname, wad, message, sounds, light, so light has position 4. The odd parts are deliberate
// inputs: light holds digits followed by letters, two fields carry trailing comments, and there is
// no worldtype field.
const std::string kWorld = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"gfx/base.wad\"\n\"message\" \"The Base\"\n"
                           "\"sounds\" \"4\"  // track\n\"light\" \"5abc\"  // odd\n}\n"
                           "{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 24\"\n}\n";

// A page of every kind of declared control, for the exchange layer.
class CTestPage : public CPropPage
{
public:
    // The default initializers of the members below run before this body, so every control exists
    // by the time it is laid out and bound.
    explicit CTestPage(CTavikDoc& doc) : CPropPage(doc, QStringLiteral("Test"))
    {
        auto* pLayout = new QVBoxLayout(this);
        for (QWidget* p : std::initializer_list<QWidget*>{m_pCheck, m_pRadio0, m_pRadio1, m_pCombo, m_pEditable,
                                                          m_pSigned, m_pRanged, m_pText})
            pLayout->addWidget(p);
        m_pCombo->addItems({QStringLiteral("Team 1"), QStringLiteral("Team 2")});
        m_pEditable->setEditable(true);
        m_pEditable->addItems({QStringLiteral("0.0 (Easy)"), QStringLiteral("1.0 (Medium)")});
        // The order of these calls is the order in which a pull visits the controls: check box,
        // radio buttons, combo, editable combo, signed box, ranged box, text box.
        // pullStopsAtFirstFailure depends on it, since the controls after the failing one must
        // keep their old variables.
        CDataExchange& dx = DataExchange();
        dx.CheckBox(m_pCheck, m_nCheck);
        dx.RadioGroup({m_pRadio0, m_pRadio1}, m_nRadio);
        dx.ComboIndex(m_pCombo, m_nCombo);
        dx.ComboText(m_pEditable, m_strEditable, 30);
        dx.NumberBox(m_pSigned, m_nSigned);
        dx.NumberBox(m_pRanged, m_nRanged, 0, 32000);
        // The 8 limits growth by typing. It does not shorten a longer text that was loaded, as
        // longValuesKeptWhole shows with 16 characters.
        dx.TextBox(m_pText, m_strText, 8);
    }

    // Counts the change reports, then passes the call on so that the base page still handles it. A
    // push from the variables to the controls must leave the count alone.
    void OnFieldChanged() override
    {
        ++m_nChanges;
        CPropPage::OnFieldChanged();
    }

    // The page is the parent of all eight controls, so it deletes them and these pointers need no
    // cleanup.
    QCheckBox* m_pCheck = new QCheckBox(QStringLiteral("c"), this);
    QRadioButton* m_pRadio0 = new QRadioButton(QStringLiteral("r0"), this);
    QRadioButton* m_pRadio1 = new QRadioButton(QStringLiteral("r1"), this);
    QComboBox* m_pCombo = new QComboBox(this);
    QComboBox* m_pEditable = new QComboBox(this);
    // The second argument lets the box take a leading minus as it is typed. Without it, as in
    // m_pRanged, typed minus signs are dropped.
    CNumberEdit* m_pSigned = new CNumberEdit(this, true);
    CNumberEdit* m_pRanged = new CNumberEdit(this);
    QLineEdit* m_pText = new QLineEdit(this);

    int m_nCheck = 0;
    // Stands for no button chosen, as -1 in m_nCombo stands for no entry chosen.
    int m_nRadio = -1;
    int m_nCombo = -1;
    std::string m_strEditable;
    int m_nSigned = 0;
    int m_nRanged = 0;
    std::string m_strText;
    int m_nChanges = 0;
};

// A sheet of the worldspawn kind, bound the way a frame binds it.
// Two number boxes stored into two fields, the second with a range.
class CCountPage : public CPropPage
{
public:
    // m_pCount is bound before m_pGoal, so an emptied goal box fails after the count has already
    // been looked at. The goal accepts 0 to 32000, the count has no range of its own.
    explicit CCountPage(CTavikDoc& doc) : CPropPage(doc, QStringLiteral("Count"))
    {
        auto* pLayout = new QVBoxLayout(this);
        pLayout->addWidget(m_pCount);
        pLayout->addWidget(m_pGoal);
        DataExchange().NumberBox(m_pCount, m_nCount);
        DataExchange().NumberBox(m_pGoal, m_nGoal, 0, 32000);
    }

    // Loads in two steps: fields into the variables, then the variables into the boxes. An unbound
    // page skips both, but the base step runs either way.
    void ReadEntity() override
    {
        if (IsBound())
        {
            GetIntField("count", m_nCount);
            GetIntField("goal_no", m_nGoal);
            UpdateData(false);
        }
        CPropPage::ReadEntity();
    }

    // Stores in three steps: boxes into the variables, variables into the entity, and then the
    // base step, which turns the changed entity into an undo step. The pull has to come first, or
    // the fields would be written from variables older than the boxes. It also means that a value
    // put into the entity directly is overwritten by what the box holds.
    void WriteEntity() override
    {
        if (IsBound())
        {
            UpdateData(true);
            SetIntField("count", m_nCount, true);
            SetIntField("goal_no", m_nGoal, true);
        }
        CPropPage::WriteEntity();
    }

    CNumberEdit* m_pCount = new CNumberEdit(this, true);
    CNumberEdit* m_pGoal = new CNumberEdit(this);
    int m_nCount = 0;
    int m_nGoal = 0;
};

// A goal with a goal number, shown by a count page that is active.
struct CGoalCount
{
    // m_page is built from the document inside m_d, so m_d must stay declared before m_page. That
    // order also destroys the page before its document.
    CGoalCount() : m_page(m_d.Doc())
    {
        // The result is kept rather than checked here, because a failed check inside a constructor
        // would return from the constructor alone and let the calling test run on.
        m_bOpen = m_d.Open("{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"5\"\n}\n");
        m_page.SetEntityList(&m_d.List());
        m_page.SetEntityIndex(0, false);
        m_page.OnSetActive();
    }

    CPropsDocument m_d;
    CCountPage m_page;
    bool m_bOpen = false;
};

struct CWorldSheet
{
    // Declare this after its CPropsDocument, so that the sheet is destroyed while the document
    // still exists.
    explicit CWorldSheet(CPropsDocument& d, int nIndex = 0) : sheet(d.Doc())
    {
        sheet.SetEntityList(&d.List());
        sheet.SetEntityIndex(nIndex);
        sheet.show();
        // The sheet's first page is the one titled "Basic". The cast is unchecked, so it relies on
        // that position. The pointer is borrowed from the sheet and ends with it.
        page = static_cast<CWorldSpawnPage*>(sheet.GetPage(0));
    }
    CWorldSpawnSheet sheet;
    CWorldSpawnPage* page;
};
} // namespace

// Qt Test runs the private slots one by one, in the order of their declaration. The slots share no
// members: those that need a document open their own, so one test's edits cannot reach the next. A
// failed QVERIFY or QCOMPARE returns from the slot it stands in, and the run goes on with the
// following one.
class TestPropsPages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test knows this name and calls it once before the first test.
    void initTestCase() { InitPropsTests(); }

    void conversions_data();
    void conversions();
    void formatting();
    void bits();
    void intStoreKeepsEqualText();
    void stringAndFloatStores();
    void storesRefusedWithoutValidEntity();

    void worldSpawnLoads();
    void typingStoresAtOnceWithOneUndoStep();
    void unchangedStoreAddsNoUndoStepButNotifies();
    void missingWorldTypeIsAddedOnlyByAnEdit();
    void worldSpawnStoreRules();
    void longValuesKeptWhole();

    void exchangeControls();
    void pullStopsAtFirstFailure();
    void invalidBoxCannotBeLeft();
    void refusedLeaveLeavesTheEntityAsItWas();
    void droppedStoreLeavesEntity();
    void rangeMessage();
    void typingFilters();
    void quoteRefusedWithStatusMessage();
};

// Supplies the rows for conversions(), which runs once for each. The two expected values differ
// where the readings stop at different characters: an integer ends at the first character that is
// no digit, while a real goes on through a point and a complete exponent.
void TestPropsPages::conversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer");
    QTest::addColumn<double>("real");
    QTest::newRow("plain") << "42" << 42 << 42.0;
    QTest::newRow("blanks and sign") << " \t-17" << -17 << -17.0;
    QTest::newRow("plus") << "+8" << 8 << 8.0;
    QTest::newRow("digits then text") << "5abc" << 5 << 5.0;
    QTest::newRow("no digits") << "abc" << 0 << 0.0;
    QTest::newRow("empty") << "" << 0 << 0.0;
    QTest::newRow("fraction") << "0.75" << 0 << 0.75;
    QTest::newRow("leading point") << ".5" << 0 << 0.5;
    // The integer stops at the point and gives -2. The real takes the exponent as well, -2.5 times
    // 100, and stops at the x.
    QTest::newRow("exponent") << "-2.5e2x" << -2 << -250.0;
    // An exponent counts only with digits after it, so the e is treated as trailing text and the 3
    // stands. The next row shows the same for an e followed by just a sign.
    QTest::newRow("letter e without digits") << "3e" << 3 << 3.0;
    QTest::newRow("exponent sign without digits") << "3e-" << 3 << 3.0;
    QTest::newRow("vector") << "0 0 24" << 0 << 0.0;
    // Beyond the range of int the result is INT_MAX or INT_MIN rather than a wrapped number. A
    // double holds the same value exactly.
    QTest::newRow("overflow clamps") << "99999999999" << INT_MAX << 99999999999.0;
    QTest::newRow("negative overflow clamps") << "-99999999999" << INT_MIN << -99999999999.0;
    // The integer reading sees just the 1 before the e, while the real is too small for a double
    // and becomes 0.
    QTest::newRow("underflow") << "1e-999" << 1 << 0.0;
    // Both readings end at the x, after the 0. The C function strtod would take this text as
    // hexadecimal and give 16.
    QTest::newRow("no hex") << "0x10" << 0 << 0.0;
}

void TestPropsPages::conversions()
{
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(double, real);
    QCOMPARE(CPropPage::ParseInt(ToStdString(text)), integer);
    // QCOMPARE allows doubles a tiny relative difference, but where 0.0 is expected nothing except
    // zero passes.
    QCOMPARE(CPropPage::ParseFloat(ToStdString(text)), real);
}

// Reals are written with up to six significant digits and no trailing zeros, so 3.0 becomes "3".
// Very small and large values switch to an exponent.
void TestPropsPages::formatting()
{
    QCOMPARE(CPropPage::FormatInt(-5), std::string("-5"));
    // INT_MIN has no positive counterpart in int, so formatting by negating first would overflow.
    QCOMPARE(CPropPage::FormatInt(INT_MIN), std::string("-2147483648"));
    QCOMPARE(CPropPage::FormatFloat(0.5), std::string("0.5"));
    QCOMPARE(CPropPage::FormatFloat(3.0), std::string("3"));
    QCOMPARE(CPropPage::FormatFloat(0.00001), std::string("1e-05"));
    QCOMPARE(CPropPage::FormatFloat(0.3), std::string("0.3"));
    QCOMPARE(CPropPage::FormatFloat(0.8), std::string("0.8"));
    // Seven digits are rounded to six, so this value would not come back the same. The 0.3 below
    // has few enough digits to survive the round trip.
    QCOMPARE(CPropPage::FormatFloat(1234567.0), std::string("1.23457e+06"));
    QCOMPARE(CPropPage::FormatFloat(-0.25), std::string("-0.25"));
    QCOMPARE(CPropPage::ParseFloat(CPropPage::FormatFloat(0.3)), 0.3);
    // A real that overflows becomes HUGE_VAL, unlike an integer, which is clamped to the largest
    // int.
    QCOMPARE(CPropPage::ParseFloat("1e999"), HUGE_VAL);
}

void TestPropsPages::bits()
{
    QCOMPARE(CPropPage::TestBit(5, 0), 1);
    QCOMPARE(CPropPage::TestBit(5, 1), 0);
    // The answer is 1 and not the mask 1 << 30, so callers can use it directly as a 0 or 1 state.
    QCOMPARE(CPropPage::TestBit(1 << 30, 30), 1);
    // 28 is 4 + 8 + 16. Setting bit 0 adds 1, clearing bit 3 takes away 8 and setting bit 18 adds
    // 262144, while bits 2 and 4 stay as they were.
    int n = 28;
    CPropPage::SetBit(n, 0, true);
    CPropPage::SetBit(n, 3, false);
    CPropPage::SetBit(n, 18, true);
    QCOMPARE(n, 1 + 4 + 16 + 262144);
}

// An integer store compares numbers, not text. "5abc" reads as 5, so storing 5 keeps the text and
// its comment, while storing 6 replaces the text and drops the comment.
void TestPropsPages::intStoreKeepsEqualText()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CWorldSheet w(d);
    CWorldSpawnPage& page = *w.page;

    const std::string strComment = d.Entity(0).GetFieldComment("light");
    QVERIFY(strComment.find("odd") != std::string::npos);
    int n = 0;
    // The 9 is a fallback that differs from both the start value and the field, so getting 5
    // proves that the field itself was read.
    QVERIFY(page.GetIntField("light", n, 9));
    QCOMPARE(n, 5);
    page.SetIntField("light", 5, true);
    QVERIFY(!page.IsMarkedModified());
    QCOMPARE(d.Entity(0).GetFieldValue("light"), std::string("5abc"));
    QCOMPARE(d.Entity(0).GetFieldComment("light"), strComment);

    page.SetIntField("light", 6, true);
    QVERIFY(page.IsMarkedModified());
    QCOMPARE(d.Entity(0).GetFieldValue("light"), std::string("6"));
    QCOMPARE(d.Entity(0).GetFieldComment("light"), std::string());
    // The field keeps its place.
    QCOMPARE(d.Entity(0).GetFields().GetAt(4).first, std::string("light"));

    // Reporting: one checkpoint, document modified, mark cleared.
    const std::size_t nUndo = d.UndoCount();
    // SetIntField has changed the entity and set the page's mark. This call turns that into an
    // undo step, which is why the count is taken just before it.
    page.WriteEntity();
    QVERIFY(!page.IsMarkedModified());
    QVERIFY(d.Doc().IsModified());
    QCOMPARE(d.UndoCount(), nUndo + 1);
    // Undo goes back to the opened file and its unmodified state.
    d.Doc().OnEditUndo();
    QCOMPARE(d.Entity(0).GetFieldValue("light"), std::string("5abc"));
    QVERIFY(!d.Doc().IsModified());
    d.Doc().OnEditRedo();
    // The modified state follows the position in the undo history: back at the opened file it is
    // clear, and one redo sets it again.
    QVERIFY(d.Doc().IsModified());
}

// The last argument of the setters decides whether a field may stay. With false the field is
// removed, whatever its text. With true a value is written if it differs, though an empty string
// still removes the field. The first part runs while the page is unmarked, so each store that must
// do nothing can be checked by the mark.
void TestPropsPages::stringAndFloatStores()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CWorldSheet w(d);
    CWorldSpawnPage& page = *w.page;
    const CEntity& world = d.Entity(0);

    page.SetStringField("absent", "", true);
    QVERIFY(!page.IsMarkedModified());
    QVERIFY(!world.HasField("absent"));
    page.SetStringField("message", "The Base", true);
    QVERIFY(!page.IsMarkedModified());
    const std::string strComment = world.GetFieldComment("sounds");
    QVERIFY(!strComment.empty());
    page.SetStringField("sounds", "4", true);
    QVERIFY(!page.IsMarkedModified());
    QCOMPARE(world.GetFieldComment("sounds"), strComment);
    page.SetStringField("message", "", true);
    QVERIFY(page.IsMarkedModified());
    QVERIFY(!world.HasField("message"));
    // The text equals the stored one, so the removal can come only from the false.
    page.SetStringField("wad", "gfx/base.wad", false);
    QVERIFY(!world.HasField("wad"));

    page.SetFloatField("delay", 0.1, true);
    QCOMPARE(world.GetFieldValue("delay"), std::string("0.1"));
    // Written past the page, to give the field a text that differs from "0.1" but has the same
    // value. The store after it compares as numbers and therefore leaves "0.10" alone.
    tavik_test::SetFieldWithComment(d.Doc(), 0, "delay", "0.10", "kept");
    page.SetFloatField("delay", 0.1, true);
    QCOMPARE(world.GetFieldValue("delay"), std::string("0.10"));
    page.SetFloatField("delay", 0.0, false);
    QVERIFY(!world.HasField("delay"));

    // Setting the classname through a page keeps the caches right;
    // removing it leaves the marker text.
    page.SetStringField("netname", "Home", true);
    QCOMPARE(world.GetNetname(), std::string("Home"));
    // The classname is removed like any field, and GetClassname then answers with the marker text
    // instead of an empty string.
    page.SetStringField("classname", "", true);
    QCOMPARE(world.GetClassname(), std::string("ERROR: do not delete the classname!"));
}

// Covers two ways for a page to lose its entity: the entity is deleted while shown, or the index
// points outside the list. In both cases the setters must do nothing and leave the page unmarked.
void TestPropsPages::storesRefusedWithoutValidEntity()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CWorldSheet w(d, 1);
    CWorldSpawnPage& page = *w.page;

    tavik_test::DeleteEntities(d.Doc(), {1});
    page.SetStringField("origin", "1 2 3", true);
    page.SetIntField("spawnflags", 3, true);
    QVERIFY(!page.IsMarkedModified());
    // A deleted entity keeps its index and its fields can still be read, so this shows that the
    // store was refused and not just lost with the entity.
    QCOMPARE(d.Entity(1).GetFieldValue("origin"), std::string("0 0 24"));

    // The list holds two entities, so index 7 is out of range.
    w.sheet.SetEntityIndex(7);
    page.SetStringField("origin", "1 2 3", true);
    QVERIFY(!page.IsMarkedModified());
    // Taken after the deletion, so that a step made by the deletion itself does not count.
    const std::size_t nUndo = d.UndoCount();
    page.OnFieldChanged();
    QCOMPARE(d.UndoCount(), nUndo);
}

void TestPropsPages::worldSpawnLoads()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CWorldSheet w(d);
    QCOMPARE(w.page->GetTitle(), QStringLiteral("Basic"));
    QCOMPARE(w.page->GetWadEdit()->text(), QStringLiteral("gfx/base.wad"));
    QCOMPARE(w.page->GetMessageEdit()->text(), QStringLiteral("The Base"));
    QCOMPARE(w.page->GetWorldTypeCombo()->currentText(), QStringLiteral("Medieval"));
    QCOMPARE(w.page->GetSoundsEdit()->text(), QStringLiteral("4"));
    // The box shows the number read from "5abc", not the text. The field keeps its letters until a
    // different number is stored.
    QCOMPARE(w.page->GetLightEdit()->text(), QStringLiteral("5"));
    // Loading changed nothing.
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QVERIFY(!d.Doc().IsModified());
}

void TestPropsPages::typingStoresAtOnceWithOneUndoStep()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CRecordingView view(d.Doc());
    CWorldSheet w(d);
    w.sheet.activateWindow();
    // The first store adds worldtype; let it happen before counting.
    w.page->OnFieldChanged();
    // A view can be told of an update even when nothing was stored, so earlier ones are dropped
    // before counting.
    view.m_aUpdates.clear();
    const std::size_t nUndo = d.UndoCount();

    QLineEdit* pEdit = w.page->GetMessageEdit();
    pEdit->setFocus();
    // Puts the cursor at the end without selecting, so that the X is appended and replaces
    // nothing.
    pEdit->end(false);
    QTest::keyClicks(pEdit, QStringLiteral("X"));
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("The BaseX"));
    QCOMPARE(d.UndoCount(), nUndo + 1);
    QVERIFY(d.Doc().IsModified());
    QCOMPARE(view.m_aUpdates.size(), std::size_t(1));
    QVERIFY(view.m_aUpdates[0].IsEntity(0));

    QTest::keyClick(pEdit, Qt::Key_Backspace);
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("The Base"));
    // The text is back to what was loaded, but it differs from the last stored "The BaseX", so it
    // makes a second step. Steps are judged against the current entity, not against the file.
    QCOMPARE(d.UndoCount(), nUndo + 2);
    QCOMPARE(view.m_aUpdates.size(), std::size_t(2));
}

void TestPropsPages::unchangedStoreAddsNoUndoStepButNotifies()
{
    CPropsDocument d;
    QVERIFY(d.Open("{\n\"classname\" \"worldspawn\"\n\"worldtype\" \"1\"\n}\n"));
    CRecordingView view(d.Doc());
    CWorldSheet w(d);
    QComboBox* pCombo = w.page->GetWorldTypeCombo();
    QCOMPARE(pCombo->currentIndex(), 1);

    // Choosing the selected entry again.
    emit pCombo->activated(1);
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QVERIFY(!d.Doc().IsModified());
    QCOMPARE(view.m_aUpdates.size(), std::size_t(1));
    QVERIFY(view.m_aUpdates[0].IsEntity(0));

    pCombo->setCurrentIndex(2);
    emit pCombo->activated(2);
    QCOMPARE(d.Entity(0).GetFieldValue("worldtype"), std::string("2"));
    QCOMPARE(d.UndoCount(), std::size_t(2));
}

// The combo shows its first entry for a missing worldtype, although the entity has no such field.
// Storing that choice just because the page was looked at would modify an untouched map, so the
// field waits for a real edit.
void TestPropsPages::missingWorldTypeIsAddedOnlyByAnEdit()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CRecordingView view(d.Doc());
    CWorldSheet w(d);
    QVERIFY(!d.Entity(0).HasField("worldtype"));
    QCOMPARE(w.page->GetWorldTypeCombo()->currentText(), QStringLiteral("Medieval"));
    // Looking changes nothing: leaving the tab, coming back, a direct
    // change notification and a commit store nothing.
    QVERIFY(w.sheet.SetActivePage(QStringLiteral("Fields")));
    QVERIFY(w.sheet.SetActivePage(QStringLiteral("Basic")));
    w.page->OnFieldChanged();
    w.sheet.CommitActivePage();
    QVERIFY(!d.Entity(0).HasField("worldtype"));
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QVERIFY(!d.Doc().IsModified());
    QVERIFY(d.Doc().GetUndoStore().GetUndoCount() == 1);

    // An edit stores the page by its rules, the level type included.
    QTest::keyClicks(w.page->GetSoundsEdit(), QStringLiteral("0"));
    QCOMPARE(d.Entity(0).GetFieldValue("sounds"), std::string("40"));
    QCOMPARE(d.Entity(0).GetFieldValue("worldtype"), std::string("0"));
    QCOMPARE(d.UndoCount(), std::size_t(2));
    QVERIFY(d.Doc().IsModified());
}

// A zero is treated differently by field: sounds is removed at 0, while worldtype is written as
// "0". An emptied text box removes its field, whereas an emptied number box is refused, as
// invalidBoxCannotBeLeft shows.
void TestPropsPages::worldSpawnStoreRules()
{
    CPropsDocument d;
    QVERIFY(d.Open("{\n\"classname\" \"worldspawn\"\n\"worldtype\" \"5\"\n\"message\" \"Old\"  // c\n}\n"));
    CWorldSheet w(d);
    CWorldSpawnPage& page = *w.page;
    const CEntity& world = d.Entity(0);
    // A type without an entry: nothing chosen, the value named in the tip.
    QCOMPARE(page.GetWorldTypeCombo()->currentIndex(), -1);
    QVERIFY(page.GetWorldTypeCombo()->toolTip().contains(QStringLiteral("\"5\"")));

    // Selecting first makes the first key replace the old text. The page stores after each key, so
    // "300" passes through 3 and 30 on its way.
    const auto fnType = [](QLineEdit* pEdit, const QString& str) {
        pEdit->selectAll();
        QTest::keyClicks(pEdit, str);
    };
    fnType(page.GetSoundsEdit(), QStringLiteral("3"));
    QCOMPARE(world.GetFieldValue("sounds"), std::string("3"));
    // Kept as loaded until the list itself is changed.
    QCOMPARE(world.GetFieldValue("worldtype"), std::string("5"));
    page.GetWorldTypeCombo()->setCurrentIndex(1);
    emit page.GetWorldTypeCombo()->activated(1);
    QCOMPARE(world.GetFieldValue("worldtype"), std::string("1"));
    QVERIFY(!page.GetWorldTypeCombo()->toolTip().contains(QStringLiteral("\"5\"")));
    fnType(page.GetSoundsEdit(), QStringLiteral("0"));
    QVERIFY(!world.HasField("sounds"));
    fnType(page.GetLightEdit(), QStringLiteral("300"));
    QCOMPARE(world.GetFieldValue("light"), std::string("300"));

    fnType(page.GetMessageEdit(), QStringLiteral("New"));
    QCOMPARE(world.GetFieldValue("message"), std::string("New"));
    // A changed text drops the comment that belonged to the old one.
    QCOMPARE(world.GetFieldComment("message"), std::string());
    page.GetMessageEdit()->selectAll();
    QTest::keyClick(page.GetMessageEdit(), Qt::Key_Delete);
    QVERIFY(!world.HasField("message"));
}

void TestPropsPages::longValuesKeptWhole()
{
    // A real map's wad list runs past 400 characters; bytes above 127 are
    // Latin-1 and must come back as they were.
    std::string strWad;
    // One entry has 31 characters, so the loop ends after 15 of them, at 465. The escape \xe9 ends
    // at the point. A letter from a to f or a digit right after it would be taken as part of the
    // escape.
    while (strWad.size() < 450)
        strWad += "c:/quake/id1/gfx/textures\xe9.wad;";
    CPropsDocument d;
    QVERIFY(d.Open("{\n\"classname\" \"worldspawn\"\n\"wad\" \"" + strWad + "\"\n\"worldtype\" \"0\"\n}\n"));
    CWorldSheet w(d);
    QCOMPARE(ToStdString(CLongValue::Text(w.page->GetWadEdit())), strWad);
    QLineEdit* pName = w.page->GetMessageEdit();
    // Typing a message stores the whole page, the wad included, so a wad cut short by its box
    // would be written back damaged.
    QTest::keyClicks(pName, QStringLiteral("Hall"));
    QCOMPARE(d.Entity(0).GetFieldValue("wad"), strWad);
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("Hall"));

    // Longer than a box shows: its beginning shown, the whole kept, and
    // edited whole in a window of its own.
    std::string strHuge;
    // 2106 entries of 19 characters give 40014, the number the box has to name. After the x is
    // added it names 40015.
    while (strHuge.size() < 40000)
        strHuge += "textures/base\xe9.wad;";
    CPropsDocument dHuge;
    QVERIFY(dHuge.Open("{\n\"classname\" \"worldspawn\"\n\"wad\" \"" + strHuge + "\"\n}\n"));
    CWorldSheet wHuge(dHuge);
    QLineEdit* pWad = wHuge.page->GetWadEdit();
    QCOMPARE(CQuakeText::FromBox(pWad->text()), ToQString(strHuge.substr(0, CLongValue::kMaxShown)) +
                                                    QStringLiteral("\u2026 (%1 characters)").arg(strHuge.size()));
    QVERIFY(pWad->isReadOnly());
    QTest::keyClick(pWad, Qt::Key_X); // no typing into the beginning
    QCOMPARE(dHuge.Entity(0).GetFieldValue("wad"), strHuge);
    bool bOpened = false;
    // Must be arranged before the double click, because the window is opened and closed again
    // while that click is being handled.
    tavik_test::AppendInLongValueWindow(QStringLiteral("x"), &bOpened);
    QTest::mouseDClick(pWad, Qt::LeftButton);
    QVERIFY(bOpened);
    QCOMPARE(dHuge.Entity(0).GetFieldValue("wad"), strHuge + "x");
    QVERIFY(pWad->text().endsWith(QStringLiteral("(%1 characters)").arg(strHuge.size() + 1)));
    // The window refuses what a map file cannot hold, and Cancel changes nothing.
    QString strRefusals;
    // The outcomes are collected in a string, as a failed check inside the lambda would return
    // from the lambda alone. If the window wrongly accepted a character, "closed|" would appear in
    // the comparison below.
    tavik_test::WhenLongValueWindowOpens([&strRefusals](CLongValueDlg& dlg) {
        for (const QString& str : {QStringLiteral("\""), QStringLiteral("\n")})
        {
            dlg.GetEditor()->moveCursor(QTextCursor::End);
            dlg.GetEditor()->insertPlainText(str);
            dlg.accept();
            strRefusals += dlg.isVisible() ? dlg.GetMessage()->text() + QLatin1Char('|') : QStringLiteral("closed|");
            // Takes the refused character out again, so that the second refusal is caused by the
            // line break and not by the quote left from the first round.
            dlg.GetEditor()->textCursor().deletePreviousChar();
        }
        dlg.reject();
    });
    // Return opens the same window as the double click does.
    QTest::keyClick(pWad, Qt::Key_Return);
    QCOMPARE(strRefusals, CInputFilter::QuoteRefusedText() + QLatin1Char('|') + CInputFilter::LineBreakRefusedText() +
                              QLatin1Char('|'));
    QCOMPARE(dHuge.Entity(0).GetFieldValue("wad"), strHuge + "x");

    // A limited box shows and pulls a longer loaded text whole, lets it
    // shrink, and refuses only typing that would grow it.
    CTestPage page(d.Doc());
    page.m_strText = "0123456789ABCDEF";
    page.UpdateData(false);
    QCOMPARE(page.m_pText->text(), QStringLiteral("0123456789ABCDEF"));
    page.m_pText->end(false);
    QTest::keyClick(page.m_pText, Qt::Key_Z);
    QCOMPARE(page.m_pText->text(), QStringLiteral("0123456789ABCDEF"));
    QTest::keyClick(page.m_pText, Qt::Key_Backspace);
    // The text has 15 characters now, fewer than were loaded but still more than the limit of 8,
    // so the z is refused. Room once given up is not won back.
    QTest::keyClick(page.m_pText, Qt::Key_Z);
    QCOMPARE(page.m_pText->text(), QStringLiteral("0123456789ABCDE"));
    page.m_pText->clear();
    QTest::keyClicks(page.m_pText, QStringLiteral("abcdefghij"));
    QCOMPARE(page.m_pText->text(), QStringLiteral("abcdefgh"));
    QVERIFY(page.UpdateData(true));
    QCOMPARE(page.m_strText, std::string("abcdefgh"));
}

void TestPropsPages::exchangeControls()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CTestPage page(d.Doc());
    page.show();
    // Seven bindings serve eight controls, because the two radio buttons share one variable.
    QCOMPARE(page.DataExchange().GetCount(), std::size_t(7));

    page.m_nCheck = 1;
    page.m_nRadio = 1;
    page.m_nCombo = 5; // no such entry
    page.m_strEditable = "2.5";
    page.m_nSigned = -40;
    page.m_nRanged = 12;
    page.m_strText = "abc";
    page.UpdateData(false);
    QVERIFY(page.m_pCheck->isChecked());
    QVERIFY(page.m_pRadio1->isChecked());
    QCOMPARE(page.m_pCombo->currentIndex(), -1);
    QCOMPARE(page.m_pEditable->currentText(), QStringLiteral("2.5"));
    QCOMPARE(page.m_pSigned->text(), QStringLiteral("-40"));
    QCOMPARE(page.m_nChanges, 0); // loading reports nothing

    // Qt does not let the checked button of an exclusive group be unchecked on its own, so pushing
    // -1 takes more than clearing each button.
    page.m_nRadio = -1;
    page.UpdateData(false);
    QVERIFY(!page.m_pRadio0->isChecked() && !page.m_pRadio1->isChecked());

    // Each user action reports one change.
    const auto fnAtBox = [](QWidget* p) { return QPoint(6, p->height() / 2); };
    QTest::mouseClick(page.m_pCheck, Qt::LeftButton, {}, fnAtBox(page.m_pCheck));
    QCOMPARE(page.m_nChanges, 1);
    QCOMPARE(page.m_nCheck, 0);
    QTest::mouseClick(page.m_pRadio0, Qt::LeftButton, {}, fnAtBox(page.m_pRadio0));
    QCOMPARE(page.m_nChanges, 2);
    QCOMPARE(page.m_nRadio, 0);
    page.m_pCombo->setCurrentIndex(1);
    emit page.m_pCombo->activated(1);
    QCOMPARE(page.m_nChanges, 3);
    QCOMPARE(page.m_nCombo, 1);
    page.m_pEditable->lineEdit()->selectAll();
    QTest::keyClicks(page.m_pEditable->lineEdit(), QStringLiteral("1"));
    QCOMPARE(page.m_nChanges, 4);
    QCOMPARE(page.m_strEditable, std::string("1"));
    page.m_pSigned->selectAll();
    QTest::keyClicks(page.m_pSigned, QStringLiteral("-7"));
    QCOMPARE(page.m_nSigned, -7);
    // Two keys make two reports, from 4 to 6. The lone minus reports as well, although it is no
    // integer yet.
    QCOMPARE(page.m_nChanges, 6);
}

void TestPropsPages::pullStopsAtFirstFailure()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CTestPage page(d.Doc());
    page.m_nSigned = 3;
    page.m_nRanged = 4;
    page.m_strText = "old";
    page.UpdateData(false);
    page.m_pCheck->setChecked(true);
    // Typed, so that the boxes count as changed by the user.
    page.m_pSigned->clear();
    // A minus alone passes the typing filter, since a number may follow, but it is no integer when
    // the box is pulled.
    QTest::keyClicks(page.m_pSigned, QStringLiteral("-"));
    page.m_pRanged->selectAll();
    QTest::keyClicks(page.m_pRanged, QStringLiteral("9"));
    page.m_pText->selectAll();
    QTest::keyClicks(page.m_pText, QStringLiteral("new"));

    const std::optional<CDataExchange::CFailure> failure = page.DataExchange().Pull();
    QVERIFY(failure.has_value());
    QCOMPARE(failure->m_pControl, static_cast<QWidget*>(page.m_pSigned));
    QCOMPARE(failure->m_strMessage, QStringLiteral("Please enter an integer."));
    // Before the failing box: pulled; from it on: as they were.
    QCOMPARE(page.m_nCheck, 1);
    QCOMPARE(page.m_nSigned, 3);
    // The 9 in this box is valid, yet it is not taken over, because the pull ended at the box
    // before it.
    QCOMPARE(page.m_nRanged, 4);
    QCOMPARE(page.m_strText, std::string("old"));
}

void TestPropsPages::invalidBoxCannotBeLeft()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CWorldSheet w(d);
    CWorldSpawnPage& page = *w.page;
    const CEntity& world = d.Entity(0);
    w.page->OnFieldChanged(); // adds worldtype

    // Emptying the light box marks it, stores nothing that it feeds and
    // removes nothing.
    CNumberEdit* pLight = page.GetLightEdit();
    pLight->selectAll();
    QTest::keyClick(pLight, Qt::Key_Backspace);
    QVERIFY(pLight->property("invalid").toBool());
    QCOMPARE(pLight->toolTip(), QStringLiteral("Please enter an integer."));
    QCOMPARE(world.GetFieldValue("light"), std::string("5abc"));
    // A box that turns invalid during typing is only marked. The message waits until the user
    // tries to leave.
    QVERIFY(d.Host().m_aMessages.empty());

    // Boxes pulled after it wait; what is typed there stays in the box.
    QTest::keyClicks(page.GetWadEdit(), QStringLiteral(";more.wad"));
    QCOMPARE(world.GetFieldValue("wad"), std::string("gfx/base.wad"));
    QCOMPARE(page.GetWadEdit()->text(), QStringLiteral("gfx/base.wad;more.wad"));

    // Leaving the tab is refused with the message; the box has the focus.
    w.sheet.activateWindow();
    // The refusal has to hold in two places: the sheet's own active index and the tab shown by the
    // widget both stay at 0.
    QVERIFY(!w.sheet.SetActivePage(1));
    QCOMPARE(w.sheet.GetActiveIndex(), 0);
    QCOMPARE(w.sheet.currentIndex(), 0);
    QCOMPARE(d.Host().m_aMessages,
             std::vector<std::string>{"On the Basic page, \"Default Light Level\" is empty. Please enter an integer."});
    QCOMPARE(world.GetFieldValue("light"), std::string("5abc"));

    // Fixing the box stores everything that waited.
    QTest::keyClicks(pLight, QStringLiteral("7"));
    QVERIFY(!pLight->property("invalid").toBool());
    QCOMPARE(world.GetFieldValue("light"), std::string("7"));
    QCOMPARE(world.GetFieldValue("wad"), std::string("gfx/base.wad;more.wad"));
    QVERIFY(w.sheet.SetActivePage(1));
    // Still the one message from the refused attempt: leaving with valid boxes says nothing.
    QCOMPARE(d.Host().m_aMessages.size(), std::size_t(1));
}

// Separates three states: what is stored, what the page has put into the entity without storing,
// and what the boxes hold. A refused leave throws away the second and keeps the other two.
void TestPropsPages::refusedLeaveLeavesTheEntityAsItWas()
{
    CGoalCount f;
    QVERIFY(f.m_bOpen);
    CPropsDocument& d = f.m_d;
    CCountPage& page = f.m_page;

    // A box typed: stored as typed, one step.
    QTest::keyClicks(page.m_pCount, QStringLiteral("12"));
    QCOMPARE(d.Entity(0).GetFieldValue("count"), std::string("12"));
    const std::size_t nUndo = d.UndoCount();
    // Another emptied: refused where it is, stored nowhere.
    page.m_pGoal->selectAll();
    QTest::keyClick(page.m_pGoal, Qt::Key_Backspace);
    QVERIFY(page.DataExchange().Validate().has_value());
    QCOMPARE(d.Entity(0).GetFieldValue("goal_no"), std::string("5"));
    QCOMPARE(d.UndoCount(), nUndo);
    // Changes the page has put into the entity and not stored yet...
    page.SetStringField("message", "half done", true);
    // Differs from both the stored 12 and the box, so a leftover 99 would show that the change was
    // not taken back.
    page.SetIntField("count", 99, true);
    QVERIFY(page.IsMarkedModified());

    // ...go with the refused leave: the entity is as it was before them,
    // and nothing was stored.
    QVERIFY(!page.OnKillActive());
    QVERIFY(!page.IsMarkedModified());
    QVERIFY(!d.Entity(0).HasField("message"));
    // The entity goes back to the last stored state, not to the opened file, where count did not
    // exist.
    QCOMPARE(d.Entity(0).GetFieldValue("count"), std::string("12"));
    QCOMPARE(d.Entity(0).GetFieldValue("goal_no"), std::string("5"));
    QCOMPARE(d.UndoCount(), nUndo);

    // Once the box is fixed the page is left, storing it.
    QTest::keyClicks(page.m_pGoal, QStringLiteral("6"));
    QVERIFY(page.OnKillActive());
    QCOMPARE(d.Entity(0).GetFieldValue("goal_no"), std::string("6"));
    QCOMPARE(d.Entity(0).GetFieldValue("count"), std::string("12"));
}

void TestPropsPages::droppedStoreLeavesEntity()
{
    CGoalCount f;
    QVERIFY(f.m_bOpen);
    CPropsDocument& d = f.m_d;
    CCountPage& page = f.m_page;
    const std::size_t nUndo = d.UndoCount();

    // Changes the page made but did not store reach the entity at once...
    page.SetIntField("count", 12, true);
    // Zero with false removes the field, so the reload has to bring one field back and take
    // another away.
    page.SetIntField("goal_no", 0, false);
    QVERIFY(page.IsMarkedModified());
    QCOMPARE(d.Entity(0).GetFieldValue("count"), std::string("12"));
    QVERIFY(!d.Entity(0).HasField("goal_no"));
    // ...and a reload drops them: the entity is as it was, nothing to undo.
    page.Load();
    QVERIFY(!page.IsMarkedModified());
    QVERIFY(!d.Entity(0).HasField("count"));
    QCOMPARE(d.Entity(0).GetFieldValue("goal_no"), std::string("5"));
    // The classname and goal_no, as in the opened text.
    QCOMPARE(d.Entity(0).GetFieldCount(), std::size_t(2));
    QCOMPARE(d.UndoCount(), nUndo);
    QVERIFY(!d.Doc().IsModified());
    QCOMPARE(page.m_pGoal->text(), QStringLiteral("5"));

    // Stored by the base step (the page's own would pull its boxes first),
    // the same change is one step.
    page.SetIntField("count", 12, true);
    page.CPropPage::WriteEntity();
    QCOMPARE(d.Entity(0).GetFieldValue("count"), std::string("12"));
    QCOMPARE(d.UndoCount(), nUndo + 1);
}

void TestPropsPages::rangeMessage()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CTestPage page(d.Doc());
    // The signed box is bound before the ranged one and gets a valid number, so the first failure
    // found is the range.
    QTest::keyClicks(page.m_pSigned, QStringLiteral("-3"));
    // One above the upper limit. Replacing the last digit with 0 below gives 32000, which passes,
    // so the limit itself belongs to the range.
    QTest::keyClicks(page.m_pRanged, QStringLiteral("32001"));
    std::optional<CDataExchange::CFailure> failure = page.DataExchange().Validate();
    QVERIFY(failure.has_value());
    QCOMPARE(failure->m_strMessage, QStringLiteral("Please enter an integer between 0 and 32000."));
    QVERIFY(page.m_pRanged->property("invalid").toBool());
    QTest::keyClick(page.m_pRanged, Qt::Key_Backspace);
    QTest::keyClicks(page.m_pRanged, QStringLiteral("0"));
    QVERIFY(!page.DataExchange().Validate().has_value());
    QVERIFY(!page.m_pRanged->property("invalid").toBool());
    // A loaded value out of range is carried while the user leaves the box
    // alone (looking at a page never refuses leaving it); once edited, it
    // is judged.
    page.DataExchange().ClearTouched();
    page.m_pRanged->SetValue(-1);
    QVERIFY(!page.DataExchange().Validate().has_value());
    page.m_pRanged->end(false);
    QTest::keyClicks(page.m_pRanged, QStringLiteral("0"));
    QCOMPARE(page.m_pRanged->text(), QStringLiteral("-10"));
    QCOMPARE(page.DataExchange().Validate()->m_strMessage,
             QStringLiteral("Please enter an integer between 0 and 32000."));
}

// The filters drop the single characters that do not fit and keep the rest of the typing. Even the
// signed box takes a minus only at the front.
void TestPropsPages::typingFilters()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    CTestPage page(d.Doc());
    QTest::keyClicks(page.m_pRanged, QStringLiteral("1-2a3"));
    QCOMPARE(page.m_pRanged->text(), QStringLiteral("123"));
    QTest::keyClicks(page.m_pSigned, QStringLiteral("-4-5x"));
    QCOMPARE(page.m_pSigned->text(), QStringLiteral("-45"));
    // A loaded negative value in a digits-only box can still be edited.
    page.m_pRanged->SetValue(-5);
    page.m_pRanged->end(false);
    // The loaded minus stays, the 0 is taken and the typed minus is dropped, so -5 becomes -50.
    QTest::keyClicks(page.m_pRanged, QStringLiteral("0-"));
    QCOMPARE(page.m_pRanged->text(), QStringLiteral("-50"));
}

void TestPropsPages::quoteRefusedWithStatusMessage()
{
    CPropsDocument d;
    QVERIFY(d.Open(kWorld));
    QMainWindow window;
    // QMainWindow creates its status bar on the first call, and the refusal messages need one to
    // appear in.
    window.statusBar();
    auto* pSheet = new CWorldSpawnSheet(d.Doc());
    // The window becomes the sheet's owner here. It is declared after the document, so the sheet
    // goes first.
    window.setCentralWidget(pSheet);
    pSheet->SetEntityList(&d.List());
    pSheet->SetEntityIndex(0);
    window.show();
    auto* pPage = static_cast<CWorldSpawnPage*>(pSheet->GetPage(0));
    const std::size_t nUndo = d.UndoCount();

    QLineEdit* pEdit = pPage->GetMessageEdit();
    pEdit->end(false);
    // The quote is dropped alone and the keys around it are taken. A paste is handled as one piece
    // instead: with a quote in it, not even its other characters arrive.
    QTest::keyClicks(pEdit, QStringLiteral("a\"b"));
    QCOMPARE(pEdit->text(), QStringLiteral("The Baseab"));
    QCOMPARE(window.statusBar()->currentMessage(), CInputFilter::QuoteRefusedText());
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("The Baseab"));

    // A paste holding a quote is refused whole.
    window.statusBar()->clearMessage();
    QGuiApplication::clipboard()->setText(QStringLiteral("x\"y"));
    pEdit->paste();
    QCOMPARE(pEdit->text(), QStringLiteral("The Baseab"));
    QCOMPARE(window.statusBar()->currentMessage(), CInputFilter::QuoteRefusedText());
    QGuiApplication::clipboard()->setText(QStringLiteral("line\nbreak"));
    pEdit->paste();
    QCOMPARE(pEdit->text(), QStringLiteral("The Baseab"));
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("The Baseab"));
    QVERIFY(d.UndoCount() > nUndo);

    // The same in a number box: a quote is no digit.
    window.statusBar()->clearMessage();
    QTest::keyClicks(pPage->GetSoundsEdit(), QStringLiteral("\""));
    QCOMPARE(pPage->GetSoundsEdit()->text(), QStringLiteral("4"));
    QCOMPARE(window.statusBar()->currentMessage(), CInputFilter::QuoteRefusedText());
}

// Supplies main() with an application object, which widgets need. The .moc file after it holds the
// meta-object code for the test class and has to be included here, because the class is declared
// in this source file and not in a header.
QTEST_MAIN(TestPropsPages)
#include "tst_props_pages.moc"
