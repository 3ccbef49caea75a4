// SPDX-License-Identifier: GPL-3.0-or-later
// The TeamFortress pages on real widgets: an entity's fields, what each
// page shows, what the user does (as CPageScript does it: clicks, list
// choices, typing) and the fields after; the rules every page shares; and
// every TeamFortress entity of the sample maps looked at without change.

#include "PropsTestSupport.h"

#include "catalogue/Catalogue.h"
#include "model/Entity.h"
#include "props/BoundPage.h"
#include "props/NumberEdit.h"
#include "props/PageScript.h"
#include "props/PropPage.h"
#include "props/PropSheet.h"
#include "props/SheetTable.h"
#include "props/teamfortress/TeamsPage.h"
#include "ui/FileNames.h"
#include "ui/Latin1.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <memory>
#include <tuple>

namespace
{
// "key=value;key=value" as entity text.
std::string EntityText(const QString& strClass, const QString& strFields)
{
    // The class name always comes first, and the fields follow in the order of the string. Keys
    // and values go in unescaped, so a two-character \n written in a test row reaches the entity
    // as those two characters.
    std::string str = "{\n\"classname\" \"" + ToStdString(strClass) + "\"\n";
    // Skipping empty parts means an empty field list yields an entity with its class name alone. A
    // semicolon always separates fields, so no value can hold one.
    for (const QString& strField : strFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    {
        // Only the first equals sign splits, so a value may contain more of them. Each part needs
        // one: without it n is -1, and both left and mid return the whole part, making it key and
        // value at once.
        const qsizetype n = strField.indexOf(QLatin1Char('='));
        str += "\"" + ToStdString(strField.left(n)) + "\" \"" + ToStdString(strField.mid(n + 1)) + "\"\n";
    }
    return str + "}\n";
}

// A sheet of the entity's kind, bound as the entity pane binds it.
struct CSheet
{
    // The sheet keeps using the document, so the document must outlive it; the tests declare the
    // document first and the sheet after it, and destruction runs in reverse. The index counts
    // entities of the document's list, and the class name found there decides which pages the
    // sheet gets.
    CSheet(CPropsDocument& d, std::size_t nIndex = 0)
        : m_d(d), m_pSheet(CreatePropSheet(GetSheetKind(d.Entity(nIndex).GetClassname()), d.Doc()))
    {
        m_pSheet->SetEntityIndex(static_cast<int>(nIndex));
        m_pSheet->SetEntityList(&d.List());
        // Refresh comes after the index and the list are both set, because together they say which
        // entity the pages load.
        m_pSheet->Refresh();
        // In Qt a child widget counts as visible only once its window is shown.
        m_pSheet->show();
    }
    // The active page is looked up at each call, so the result follows a change of tab. A
    // reference kept from before Show would still mean the old page.
    CPropPage& Page() { return *m_pSheet->GetActivePage(); }
    // False means that the tab was not changed, for example because the page now active refuses to
    // be left; the test of out-of-range numbers relies on that answer.
    bool Show(const QString& strTab) { return m_pSheet->SetActivePage(strTab); }
    // Gives "value@state", such as "1@enabled" or "0@enabled,hidden". A label that is not found
    // gives the error in angle brackets instead, so a failed comparison prints the reason.
    QString Value(const QString& strLabel)
    {
        QString strError;
        QWidget* p = CPageScript::Find(Page(), strLabel, strError);
        if (!p)
            return QStringLiteral("<%1>").arg(strError);
        // The control is matched by pointer and not by label: Describe may put the frame before
        // the label, as in "General/End the level", while the tests mostly ask for the short form.
        for (const CPageScript::CControl& control : CPageScript::Describe(Page()))
        {
            if (control.m_pControl == p)
                return control.m_strValue + QLatin1Char('@') + control.m_strState;
        }
        return QString();
    }
    CPropsDocument& m_d;
    // Owned here, so the widgets go when the struct leaves its scope, and pointers obtained from
    // Find must not be used after that.
    std::unique_ptr<CPropSheet> m_pSheet;
};

// Fields as "key=value" ("key!" when absent) against the entity.
void CompareFields(const CEntity& entity, const QStringList& aExpected)
{
    // The check macros return from this helper only. A mismatch marks the running test as failed
    // and skips the remaining expectations, but the caller goes on with its next line.
    for (const QString& str : aExpected)
    {
        // The mark is looked for at the end of the whole string, before any split, so an expected
        // value cannot itself end in an exclamation mark.
        if (str.endsWith(QLatin1Char('!')))
        {
            QVERIFY2(!entity.HasField(ToStdString(str.chopped(1))), qPrintable(str));
            continue;
        }
        // Split at the first equals sign, as EntityText does: "noise1==== Choose" is the key
        // noise1 with a value that starts with three equals signs.
        const qsizetype n = str.indexOf(QLatin1Char('='));
        const std::string strKey = ToStdString(str.left(n));
        // Presence is checked on its own, so a missing field is reported as missing and cannot
        // pass for an empty value.
        QVERIFY2(entity.HasField(strKey), qPrintable(str));
        QCOMPARE(ToQString(entity.GetFieldValue(strKey)), str.mid(n + 1));
    }
}

// Full paths sorted by name, so the samples run in the same order on every machine. A missing
// directory gives an empty list and no error, which a caller has to notice by itself.
QStringList FixtureFiles()
{
    QDir dir(QStringLiteral(TAVIK_FIXTURES "/tf"));
    QStringList aFiles;
    for (const QString& strName : dir.entryList(QDir::Files, QDir::Name))
        aFiles.push_back(dir.filePath(strName));
    return aFiles;
}

// Read without text mode, so line ends and bytes above 127 arrive as they are on disk. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray a = file.readAll();
    // The length is passed along, since a zero byte in the file would otherwise end the string
    // early.
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

// Relies on the order of the enumeration: whatever lies from SHEET_GOAL to SHEET_TEAMSPAWN counts
// as TeamFortress. A kind added between those two is taken in by this test, one added outside is
// not.
bool IsTeamFortressSheet(ESheetKind nKind)
{
    return nKind >= SHEET_GOAL && nKind <= SHEET_TEAMSPAWN;
}

// A sample map of the fixtures, opened as it is.
bool OpenSample(CPropsDocument& d, const char* pszName)
{
    // The file name goes along with the bytes, so the document is opened under the sample's own
    // name and extension.
    return d.Open(ReadBytes(QStringLiteral(TAVIK_FIXTURES "/tf/") + QLatin1String(pszName)), pszName);
}

// As a user: every "LABEL=VALUE" must take.
bool SetAll(CPropPage& page, const QStringList& aActions)
{
    // Stops at the first action that is refused; those before it stay stored in the entity. The
    // result is returned rather than checked here, so that QVERIFY in the caller ends the test
    // itself.
    for (const QString& str : aActions)
    {
        const qsizetype n = str.indexOf(QLatin1Char('='));
        QString strError;
        if (!CPageScript::Set(page, str.left(n), str.mid(n + 1), strError))
        {
            qWarning("%s: %s", qPrintable(str), qPrintable(strError));
            return false;
        }
    }
    return true;
}
} // namespace

// Qt Test runs each private slot as one test, apart from initTestCase and the data function. Every
// test opens its own documents and sheets, so none depends on what another left behind, and each
// can be run alone by name.
class TestPropsTeamFortress : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot of this name once, before the first test.
    void initTestCase() { InitPropsTests(); }

    // Paired with pageRules by its suffix: Qt Test calls it first and then runs pageRules once for
    // each row.
    void pageRules_data();
    void pageRules();
    void lookingChangesNothingOnEverySampleEntity();
    void keptValueIsNamedInTheToolTip();
    void outOfRangeNumbersCannotBeLeft();
    void detectionImpulseZeroStaysZero();
    void goalItemActivationReadsTheSameOnEveryPage();
    void fractionalFlagValuesAreKept();
    void emptiedBoxesRemoveOnlyWhereTheRuleSaysSo();
    void labelsAreSpeltRight();
    void teamsPageBuildsClassMenusAndKeepsAutoBuild();
    void classMenuLines();
    void detectionStatusPageIsFlaginfo();
    void everyControlHasHelpAndALabel();
    void manualHasASectionPerPage();
    void tabMovesDownTheColumns();
};

// Each row is one entity, one page and one story: what the controls show after loading, what the
// user does, and which fields the entity then has. Bits are counted from 0, so bit 6 is worth 64.
// Fields named in the last column though no action touches them are there to prove that they
// survive.
void TestPropsTeamFortress::pageRules_data()
{
    // Names and types must match the QFETCH lines of pageRules, and each row must give its six
    // values in this order. A plain literal in a row is stored by Qt Test as a QString, so it fits
    // these columns.
    QTest::addColumn<QString>("classname");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("tab");
    // The state is "enabled" or "disabled", with ",hidden" added for a control that this kind of
    // entity does not show. Such a control can still hold a value.
    QTest::addColumn<QStringList>("shown"); // "LABEL=VALUE@STATE" after loading
    // Done in the order given, which matters where a check box has to come before the box or list
    // that it enables.
    QTest::addColumn<QStringList>("actions"); // "LABEL=VALUE", as a user
    QTest::addColumn<QStringList>("after"); // "key=value", "key!" absent

    const QString goal = QStringLiteral("info_tfgoal");
    const QString item = QStringLiteral("item_tfgoal");
    const QString timer = QStringLiteral("info_tfgoal_timer");
    const QString detect = QStringLiteral("info_tfdetect");
    const QString spawn = QStringLiteral("info_player_teamspawn");

    // Basic of goals.
    QTest::newRow("state absent reads Inactive, stays absent")
        << goal << ""
        << "Basic" << QStringList{"Inactive=1@enabled", "Glowing=0@enabled,hidden"} << QStringList{"Goal Number=7"}
        << QStringList{"goal_no=7", "goal_state!", "goal_activation!"};
    QTest::newRow("Active writes 1, Removed 3")
        << goal << ""
        << "Basic" << QStringList{} << QStringList{"Active=1"} << QStringList{"goal_state=1"};
    // The three states are one choice over one field, so picking Removed replaces the 1 by 3.
    QTest::newRow("Removed writes 3") << goal << "goal_state=1"
                                      << "Basic" << QStringList{"Active=1@enabled"} << QStringList{"Removed=1"}
                                      << QStringList{"goal_state=3"};
    // No button stands for 5, so all three are off. The edit of Goal Number stores that key, and
    // the page must not turn "no button" into a number for goal_state.
    QTest::newRow("state 5 shows no button and is kept")
        << goal << "goal_state=5"
        << "Basic" << QStringList{"Active=0@enabled", "Inactive=0@enabled", "Removed=0@enabled"}
        << QStringList{"Goal Number=3"} << QStringList{"goal_state=5", "goal_no=3"};
    // The counterpart of the row above: once the user picks a button, the odd value gives way.
    QTest::newRow("state 5 changed by its buttons")
        << goal << "goal_state=5"
        << "Basic" << QStringList{} << QStringList{"Active=1"} << QStringList{"goal_state=1"};
    // The two ends have different neutral values, 0 for the minimum and 3 for the maximum, and
    // only these remove the field. The 2.5 is none of the listed choices but a typed number, and
    // is stored as typed.
    QTest::newRow("skills: 0 and 3 removed, others written")
        << goal << "ex_skill_min=1;ex_skill_max=2"
        << "Basic" << QStringList{"Minimum=1.0 (Medium)@enabled", "Maximum=2.0 (Hard)@enabled"}
        << QStringList{"Minimum=0.0 (Easy)", "Maximum=2.5"} << QStringList{"ex_skill_min!", "ex_skill_max=2.5"};
    QTest::newRow("skill max of Nightmare removed")
        << goal << "ex_skill_max=2"
        << "Basic" << QStringList{} << QStringList{"Maximum=3.0 (Nightmare)", "Minimum=2"}
        << QStringList{"ex_skill_max!", "ex_skill_min=2"};
    // Letters in this box store 0 and do not remove the field; only emptying it does, as the next
    // row shows.
    QTest::newRow("skin: digits, letters, empty")
        << goal << "skin=1"
        << "Basic" << QStringList{"skin #=1@enabled"} << QStringList{"skin #=abc"} << QStringList{"skin=0"};
    QTest::newRow("skin emptied is removed")
        << goal << "skin=1"
        << "Basic" << QStringList{} << QStringList{"skin #="} << QStringList{"skin!"};
    // The list has no entry for 7 and shows nothing chosen. An empty choice must not be stored
    // when another control, here the name, changes.
    QTest::newRow("owner without an entry is kept until chosen")
        << goal << "owned_by=7"
        << "Basic" << QStringList{"Owned by=@enabled"} << QStringList{"Goal name=Flag"}
        << QStringList{"owned_by=7", "netname=Flag"};
    // Goal Number shows 0 for "x1", yet the entity keeps the text, because a shown value is
    // written only after its own control changes.
    QTest::newRow("texts without a number are kept")
        << goal << "owned_by=abc;goal_no=x1;goal_state=none"
        << "Basic" << QStringList{"Owned by=@enabled", "Goal Number=0@enabled", "Inactive=0@enabled"}
        << QStringList{"Team 2=4"} << QStringList{"owned_by=abc", "goal_no=x1", "goal_state=none", "increase_team2=4"};
    QTest::newRow("owner chosen") << goal << "owned_by=7"
                                  << "Basic" << QStringList{} << QStringList{"Owned by=Team 2"}
                                  << QStringList{"owned_by=2"};
    // 513 is 512 plus 1, bits 9 and 0. The Glowing box is hidden on a goal, so bit 9 can only
    // survive if the page leaves the field alone.
    QTest::newRow("glow bit survives on a goal") << goal << "goal_activation=513"
                                                 << "Basic" << QStringList{} << QStringList{"Team 1=5"}
                                                 << QStringList{"goal_activation=513", "increase_team1=5"};
    // Clearing bit 9 of 512 leaves 0, which is written as "0"; the field is not removed.
    QTest::newRow("item glows") << item << "goal_activation=512"
                                << "Basic" << QStringList{"Glowing=1@enabled"} << QStringList{"Glowing=0"}
                                << QStringList{"goal_activation=0"};

    // Activation Criteria.
    QTest::newRow("item: AP has to NOT be is bit 6")
        << item << "goal_activation=64"
        << "Activation Criteria" << QStringList{"AP has to NOT be=1@enabled", "Touched by a player=0@enabled,hidden"}
        << QStringList{"AP has to be=1"} << QStringList{"goal_activation=0"};
    // On a goal this choice is bit 2. The loaded 64 does not set it, so "AP has to be" shows as
    // chosen, and the edit gives 64 plus 4, which is 68.
    QTest::newRow("goal: bit 6 is not AP's, bit 2 is")
        << goal << "goal_activation=64"
        << "Activation Criteria" << QStringList{"AP has to be=1@enabled"} << QStringList{"AP has to NOT be=1"}
        << QStringList{"goal_activation=68"};
    // A condition has a check box and a number box, the latter labelled with three dots at the
    // end. The check box stands for the presence of the field, so unchecking it removes the field.
    QTest::newRow("guarded condition: unchecking removes, number stays")
        << goal << "if_goal_is_active=5"
        << "Activation Criteria" << QStringList{"Goal is Active=1@enabled", "Goal is Active...=5@enabled"}
        << QStringList{"Goal is Active=0"} << QStringList{"if_goal_is_active!"};
    // Presence ticks the box even at 0, but a 0 is not kept once the page has stored an edit:
    // else_goal goes although only TargetName was typed.
    QTest::newRow("guarded present with 0 is checked and removed")
        << goal << "else_goal=0"
        << "Activation Criteria" << QStringList{"Activate Goal=1@enabled"} << QStringList{"TargetName=door"}
        << QStringList{"else_goal!", "targetname=door"};
    // Class 12 has no entry and shows empty, while team 2 beside it shows normally. Neither may
    // change when TargetName is typed.
    QTest::newRow("class beyond the list is kept")
        << goal << "playerclass=12;team_no=2"
        << "Activation Criteria" << QStringList{"Class=@enabled", "on=Team 2@enabled"} << QStringList{"TargetName=x"}
        << QStringList{"playerclass=12", "team_no=2"};
    // A timer has no activating player, so these controls are disabled but still show what was
    // loaded. Disabled must not mean dropped: only search_time changes.
    QTest::newRow("timer: AP lists disabled but kept")
        << timer << "playerclass=3;team_no=2;search_time=30"
        << "Activation Criteria"
        << QStringList{"Class=a Soldier@disabled", "Timer (secs)=30@enabled", "AP has to be=1@disabled"}
        << QStringList{"Timer (secs)=45"} << QStringList{"playerclass=3", "team_no=2", "search_time=45"};
    // The first action sets bit 6 of goal_effects, 64, and enables the lists; the class can be
    // chosen only after that. "a Spy" is stored as 8.
    QTest::newRow("timer: players must also be enables the lists")
        << timer << ""
        << "Activation Criteria" << QStringList{"Carrying Item=0@disabled"}
        << QStringList{"Players must also be=1", "Class=a Spy"} << QStringList{"goal_effects=64", "playerclass=8"};
    // The name is shown but disabled and must come through unchanged, while target is stored as
    // usual.
    QTest::newRow("spawn point: targetname neither edited nor lost")
        << spawn << "targetname=sp1"
        << "Activation Criteria" << QStringList{"TargetName=sp1@disabled", "AP has to be=1@enabled,hidden"}
        << QStringList{"Activate=lift"} << QStringList{"targetname=sp1", "target=lift"};
    // The control for search_time is hidden on a goal, yet it holds the loaded 5, and an edit
    // elsewhere must not lose it.
    QTest::newRow("search_time of a goal is hidden and survives")
        << goal << "search_time=5"
        << "Activation Criteria" << QStringList{"Timer (secs)=5@enabled,hidden"} << QStringList{"Remove=wall"}
        << QStringList{"search_time=5", "killtarget=wall"};

    // Effects of goals.
    QTest::newRow("wait -1 is Forever and stays -1")
        << goal << "wait=-1"
        << "Effects" << QStringList{"Forever=1@enabled", "For seconds=-1@disabled"} << QStringList{"End the level=1"}
        << QStringList{"wait=-1", "goal_result=4"};
    // The typed -1 is the same number that the row above reads as Forever, so both ways of
    // entering it end in the same field value.
    QTest::newRow("typing -1 stores wait -1 and disables Remove After")
        << goal << ""
        << "Effects" << QStringList{"Remove After Activation=0@enabled"} << QStringList{"For seconds=-1"}
        << QStringList{"wait=-1"};
    QTest::newRow("a fractional wait is kept")
        << goal << "wait=0.5"
        << "Effects" << QStringList{} << QStringList{"End the level=1"} << QStringList{"wait=0.5"};
    // The box is the reverse of its bit: checked while bit 3 of goal_result is clear. Unchecking
    // it therefore sets the bit, and an absent field becomes 8.
    QTest::newRow("APA item effects: checked when bit 3 is clear")
        << goal << "items=3"
        << "Effects" << QStringList{"Item applies its effects to APA=1@enabled"}
        << QStringList{"Item applies its effects to APA=0"} << QStringList{"goal_result=8", "items=3"};
    // Taking the item away removes items alone. Bit 3 only says how an item behaves, but it is not
    // cleaned up along with the item, so goal_result stays 8.
    QTest::newRow("APA bit untouched without an item given")
        << goal << "items=3;goal_result=8"
        << "Effects" << QStringList{"Item applies its effects to APA=0@enabled"} << QStringList{"Give Item to APA=0"}
        << QStringList{"items!", "goal_result=8"};
    // The group number is stored as soon as it is typed. No action gives a number for
    // last_impulse, so that field stays absent and does not appear as 0.
    QTest::newRow("chained goal needs its number")
        << goal << ""
        << "Effects" << QStringList{}
        << QStringList{"If all the Goals in Group number=1", "If all the Goals in Group number...=2"}
        << QStringList{"all_active=2", "last_impulse!"};
    // Bit 1 shows in a disabled box on a timer and has to survive: setting bit 2 for the end of
    // the level makes 2 plus 4, which is 6.
    QTest::newRow("timer keeps bit 1 of goal_result")
        << timer << "goal_result=2"
        << "Effects" << QStringList{"Activated Goals apply their effects to AP=1@disabled"}
        << QStringList{"End the level=1"} << QStringList{"goal_result=6"};
    // The table's entries write straight to one field each, with no check box in front.
    QTest::newRow("table fields") << goal << ""
                                  << "Effects" << QStringList{}
                                  << QStringList{"Restore Spawn Group=4", "Inactivate Goal=9"}
                                  << QStringList{"restore_spawngroup=4", "inactivate_goal_no=9"};

    // Players Affected.
    QTest::newRow("through walls is bit 4 clear")
        << goal << ""
        << "Players Affected" << QStringList{"Affected through walls=1@enabled", "Everyone on...=Team 1@disabled"}
        << QStringList{"Affected through walls=0"} << QStringList{"goal_effects=16"};
    // The list is disabled until its choice is made, as the row above shows, so that choice comes
    // first.
    QTest::newRow("everyone on team 3") << goal << ""
                                        << "Players Affected" << QStringList{}
                                        << QStringList{"Everyone on=1", "Everyone on...=Team 3"}
                                        << QStringList{"maxammo_shells=3"};
    // Checked with 0 is stored here, unlike the 0 of else_goal above: the presence of t_length
    // itself carries the choice.
    QTest::newRow("radius checked with 0 is stored")
        << goal << ""
        << "Players Affected" << QStringList{} << QStringList{"Players within radius:=1"} << QStringList{"t_length=0"};
    // Team 7 shows as an empty but enabled list. Choosing "The AP" as well writes only bit 0 of
    // goal_effects.
    QTest::newRow("team without an entry is kept")
        << goal << "maxammo_shells=7"
        << "Players Affected" << QStringList{"Everyone on...=@enabled"} << QStringList{"The AP=1"}
        << QStringList{"maxammo_shells=7", "goal_effects=1"};
    // The disabled box still accounts for bit 0, and bit 5 is added to it: 1 plus 32 is 33.
    QTest::newRow("timer: AP choices disabled")
        << timer << "goal_effects=1"
        << "Players Affected" << QStringList{"The AP=1@disabled"} << QStringList{"Same environment as Goal=1"}
        << QStringList{"goal_effects=33"};

    // Player Effects.
    QTest::newRow("armour 0.5 shows no colour and is kept")
        << goal << "armortype=0.5"
        << "Player Effects" << QStringList{"Quality=1@enabled", "Green=0@enabled", "Yellow=0@enabled", "Red=0@enabled"}
        << QStringList{"health added=-25"} << QStringList{"armortype=0.5", "health=-25"};
    // The colours stand for fixed numbers: Red writes 0.8, and the next row loads Green from 0.3.
    // The 1 that was there matches none of them and is replaced.
    QTest::newRow("armour colour chosen")
        << goal << "armortype=1"
        << "Player Effects" << QStringList{} << QStringList{"Red=1"} << QStringList{"armortype=0.8"};
    QTest::newRow("armour unchecked is removed")
        << goal << "armortype=0.3"
        << "Player Effects" << QStringList{"Green=1@enabled"} << QStringList{"Quality=0"} << QStringList{"armortype!"};
    // 3 is bits 0 and 1, and Glows reads 1 from it although the box is hidden on a goal. Neither
    // that field nor the large number in items may be rebuilt from the boxes when only the frags
    // change.
    QTest::newRow("goal keeps item bits and item number")
        << goal << "goal_activation=3;items=393221"
        << "Player Effects" << QStringList{"Glows=1@enabled,hidden", "Undisguise Spy=0@enabled"}
        << QStringList{"frags added=1"} << QStringList{"goal_activation=3", "items=393221", "frags=1"};
    // Four absent fields each receive just the bit of the box clicked: 1 is bit 0, 262144 is bit
    // 18, and 16 is bit 4 in both goal_result and armorclass.
    QTest::newRow("item: carrier and keys")
        << item << ""
        << "Player Effects" << QStringList{"Spy can't go undercover=0@enabled"}
        << QStringList{"Glows=1", "Gold Key=1", "Spy can't go undercover=1", "Fire=1"}
        << QStringList{"goal_activation=1", "items=262144", "goal_result=16", "armorclass=16"};

    // Messages.
    QTest::newRow("messages end with the line escape once")
        << goal << "broadcast=Done\\n"
        << "Messages" << QStringList{"AP=@enabled"} << QStringList{"AP=Hi"}
        << QStringList{"message=Hi\\n", "broadcast=Done\\n"};
    // An emptied message must not leave a lone line escape behind, so the field goes.
    QTest::newRow("emptied message removed")
        << goal << "deathtype=x\\n"
        << "Messages" << QStringList{} << QStringList{"Kill [Player's Name]="} << QStringList{"deathtype!"};
    // The hidden row takes part in storing too: "m" gains its escape although the user typed only
    // the broadcast.
    QTest::newRow("timer: player rows hidden, still terminated")
        << timer << "message=m"
        << "Messages" << QStringList{"AP=m@enabled,hidden"} << QStringList{"Broadcast=b"}
        << QStringList{"message=m\\n", "broadcast=b\\n"};

    // Effects of goal items.
    QTest::newRow("item chain without goal removes both")
        << item << "distance=3;pain_finished=4"
        << "Effects" << QStringList{"If all the Items in Group=1@enabled"}
        << QStringList{"are being carried, then activate Goal=0"} << QStringList{"distance!", "pain_finished!"};
    // The check box comes before the number box that belongs to it; the table's field needs no
    // such step.
    QTest::newRow("item table and return item")
        << item << ""
        << "Effects" << QStringList{}
        << QStringList{"Activate Goal Group=4", "Return Item if it isn't being carried=1",
                       "Return Item if it isn't being carried...=2"}
        << QStringList{"activate_group_no=4", "return_item_no=2"};

    // Return Behavior.
    QTest::newRow("absent activation has no bits; keeping writes 256")
        << item << ""
        << "Return Behavior"
        << QStringList{"Dropped by player=0@enabled", "Removed by a goal=0@enabled", "Do NOT remove Effects=0@enabled"}
        << QStringList{"Carrier keeps Item=1"} << QStringList{"goal_activation=256"};
    // The absent field counts as 0, so the result is bit 10 alone, 1024, without any default bits
    // slipped in.
    QTest::newRow("a change writes the change alone")
        << item << ""
        << "Return Behavior" << QStringList{} << QStringList{"Do NOT remove Effects=1"}
        << QStringList{"goal_activation=1024"};
    // 24 is bits 3 and 4, and clearing bit 3 leaves 16. The box for the seconds is disabled
    // because bit 7 is off, but its 30 stays in the entity.
    QTest::newRow("pausetime kept while untouched-for is off")
        << item << "goal_activation=24;pausetime=30"
        << "Return Behavior" << QStringList{"Item is untouched for...=30@disabled"}
        << QStringList{"Dropped by player=0"} << QStringList{"pausetime=30", "goal_activation=16"};
    QTest::newRow("drop messages terminated")
        << item << ""
        << "Return Behavior" << QStringList{} << QStringList{"Everyone Else [Player's Name]=has it"}
        << QStringList{"netname_non_team_drop=has it\\n"};

    // Status.
    QTest::newRow("status texts get no escape")
        << item << ""
        << "Status" << QStringList{"First...=0@disabled"}
        << QStringList{"First=1", "First...=5", "Displayed to Other Teams:/Item is being carried:=has it"}
        << QStringList{"display_item_status1=5", "non_team_str_carried=has it"};

    // Detection entity.
    QTest::newRow("absent impulse reads 64")
        << detect << ""
        << "Basic" << QStringList{"Autoteam=1@enabled", "ClasSkin=1@enabled", "Grappling Hook=1@enabled"}
        << QStringList{"Cheat Checking=1"} << QStringList{"impulse=68", "hook_out!"};
    // 264 is bits 8 and 3. The two edits add 176, that is 128, 32 and 16, which gives 440; losing
    // either of the loaded bits would show in the sum.
    QTest::newRow("bits 3 and 8 of impulse survive")
        << detect << "impulse=264"
        << "Basic" << QStringList{"Autoteam=0@enabled"} << QStringList{"Team Scores=1", "Delay=3"}
        << QStringList{"impulse=440"};
    // The inner line escape stays as it is and one more is added at the end, because storing an
    // edit of this page terminates its menu text. The hook box is the reverse of its field: 0
    // writes hook_out 1.
    QTest::newRow("team menu lines and hook")
        << detect << "team_broadcast=A\\nB;impulse=64"
        << "Basic" << QStringList{"Team Menu=A\\nB@enabled"} << QStringList{"Grappling Hook=0", "'maphelp'=help"}
        << QStringList{"team_broadcast=A\\nB\\n", "hook_out=1", "non_team_broadcast=help\\n"};
    // Civilian only replaces the whole mask by -1. With every bit set no class is left to list, so
    // the menu that is built holds nothing but its heading.
    QTest::newRow("teams: civilian only")
        << detect << ""
        << "Teams" << QStringList{"Auto Build Team's Class Menu=0@disabled"}
        << QStringList{"Scout=1", "Auto Build Team's Class Menu=1", "Can Only Play Civilian=1"}
        << QStringList{"maxammo_shells=-1", "noise1==== Choose your class ===\\n\\n"};
    // 1025 is 1024 plus Scout's 1. Adding Sniper's 2 gives 1027, so the page changes bits in the
    // loaded number and does not rebuild it from its boxes.
    QTest::newRow("teams: mask bits without a box survive")
        << detect << "maxammo_shells=1025"
        << "Teams" << QStringList{"Scout=1@enabled"} << QStringList{"Sniper=1"} << QStringList{"maxammo_shells=1027"};
    // The page opens on another team, whose limit shows 0. Team 2 has to be chosen first, since
    // its 3 lives are in ammo_nails and a 0 typed before that would concern the other team.
    QTest::newRow("teams: a limit of 0 removes the lives")
        << detect << "ammo_nails=3"
        << "Teams" << QStringList{"Limit Lives to=0@enabled"} << QStringList{"Team=Team 2", "Lives=0"}
        << QStringList{"ammo_nails!"};

    // Spawn points.
    QTest::newRow("spawn: give to everyone")
        << spawn << ""
        << "Basic"
        << QStringList{"Give Goal Item To the first person to spawns here=1@disabled", "Spawn members of=@enabled"}
        << QStringList{"Give Goal Item=1", "Give Goal Item...=4", "Give Goal Item To everyone who spawns here=1"}
        << QStringList{"goal_activation=1", "items=4", "team_no!"};
    // The two check boxes govern three fields: without a goal item both items and goal_activation
    // go, and without a display the message goes.
    QTest::newRow("spawn: nothing handed out removes all three")
        << spawn << "goal_activation=3;items=4;message=Hi\\n"
        << "Basic" << QStringList{"Display=1@enabled"} << QStringList{"Give Goal Item=0", "Display=0"}
        << QStringList{"goal_activation!", "items!", "message!"};
    // Clearing the only bit removes goal_effects, where the glow of an item above leaves a written
    // 0. The rule belongs to the field, not to bits in general.
    QTest::newRow("spawn: team and once")
        << spawn << "goal_effects=1"
        << "Basic" << QStringList{"Only Use Once=1@enabled"}
        << QStringList{"Spawn members of=Team 2", "Only Use Once=0"} << QStringList{"team_no=2", "goal_effects!"};
    // Display has to be checked before its text can be typed, and the stored text ends with the
    // line escape like those of the Messages page.
    QTest::newRow("spawn: displayed message terminated")
        << spawn << ""
        << "Basic" << QStringList{} << QStringList{"Display=1", "Display...=Welcome"}
        << QStringList{"message=Welcome\\n"};
}

void TestPropsTeamFortress::pageRules()
{
    // QFETCH looks the columns up by name and type and stops the run if one does not match, so a
    // renamed column has to be renamed here as well.
    QFETCH(QString, classname);
    QFETCH(QString, fields);
    QFETCH(QString, tab);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, after);

    CPropsDocument d;
    QVERIFY(d.Open(EntityText(classname, fields)));
    CSheet s(d);
    QVERIFY(s.Show(tab));
    // These checks come before any action, so they see the controls exactly as they were loaded.
    for (const QString& str : shown)
    {
        const qsizetype n = str.indexOf(QLatin1Char('='));
        QCOMPARE(s.Value(str.left(n)), str.mid(n + 1));
    }
    for (const QString& str : actions)
    {
        const qsizetype n = str.indexOf(QLatin1Char('='));
        QString strError;
        // A refused action ends this row with the reason given by CPageScript; the actions after
        // it would otherwise work on a page in an unexpected state.
        QVERIFY2(CPageScript::Set(s.Page(), str.left(n), str.mid(n + 1), strError), qPrintable(strError));
    }
    // Leaving the page stores it too; nothing may differ from the edits.
    QVERIFY(s.Show(QStringLiteral("Fields")));
    CompareFields(d.Entity(0), after);
    // Every row makes at least one real change, so the document has to count as modified.
    QVERIFY(d.Doc().IsModified());
}

// Two passes over each sample file. The first opens every page of every TeamFortress entity and
// expects the saved file to be byte for byte what an untouched copy saves. The second makes one
// edit on each page and expects the keys that the page does not handle, and those it keeps as
// loaded, to stay as they were.
void TestPropsTeamFortress::lookingChangesNothingOnEverySampleEntity()
{
    int nEntities = 0;
    for (const QString& strFile : FixtureFiles())
    {
        const std::string strText = ReadBytes(strFile);
        const QString strExt = QFileInfo(strFile).suffix();
        CPropsDocument reference;
        QVERIFY(reference.Open(strText, "reference." + ToStdString(strExt)));
        QTemporaryDir dir;
        const std::string strReference = ToStdString(dir.filePath(QStringLiteral("reference.") + strExt));
        // Compared is the saved output of both documents and not the sample itself, so what saving
        // alone may change in a file does not count, only what looking did.
        QVERIFY(reference.Doc().OnSaveDocument(strReference));

        CPropsDocument d;
        QVERIFY(d.Open(strText, "looked." + ToStdString(strExt)));
        for (std::size_t i = 0; i < d.List().GetCount(); ++i)
        {
            // Entities of other kinds are not opened, but they are still part of the saved files
            // compared below.
            const ESheetKind nKind = GetSheetKind(d.Entity(i).GetClassname());
            if (!IsTeamFortressSheet(nKind))
                continue;
            ++nEntities;
            CSheet s(d, i);
            // Every tab, there and back, and the host letting go.
            for (int nTab = 1; nTab < s.m_pSheet->GetPageCount(); ++nTab)
                QVERIFY(s.m_pSheet->SetActivePage(nTab));
            // Going back to the first tab makes the last one be left as well, so each page has
            // been both loaded and left; the commit below then does the same for the first page.
            QVERIFY(s.m_pSheet->SetActivePage(0));
            s.m_pSheet->CommitActivePage();
            QVERIFY2(!d.Doc().IsModified(), qPrintable(strFile + QStringLiteral(" entity %1").arg(i)));
            // The count stands at 1 after opening, and looking must not add a step. Checking it
            // after each entity tells which one caused a failure.
            QCOMPARE(d.UndoCount(), std::size_t(1));
        }
        const std::string strLooked = ToStdString(dir.filePath(QStringLiteral("looked.") + strExt));
        QVERIFY(d.Doc().OnSaveDocument(strLooked));
        // Compared once for the whole file, after all of its entities have been looked at.
        QVERIFY2(ReadBytes(FromStdPath(strLooked)) == ReadBytes(FromStdPath(strReference)), qPrintable(strFile));

        // One edit on every page of every entity: the fields no control of
        // the sheet shows, and the values kept as loaded, stay as they were.
        for (std::size_t i = 0; i < d.List().GetCount(); ++i)
        {
            // From here on the document is really changed. The edits add up, so a later page of
            // the same entity loads what the earlier edits left.
            if (!IsTeamFortressSheet(GetSheetKind(d.Entity(i).GetClassname())))
                continue;
            CSheet s(d, i);
            // The last tab is left out: it has no bound controls and serves further down as the
            // place to go to when leaving a page.
            for (int nTab = 0; nTab + 1 < s.m_pSheet->GetPageCount(); ++nTab)
            {
                QVERIFY(s.m_pSheet->SetActivePage(nTab));
                // The cast gives null for a page that is not a bound page, and only bound pages
                // can name their keys.
                auto* pPage = qobject_cast<CBoundPage*>(&s.Page());
                QVERIFY(pPage);
                // The lists of keys and the copy of the entity are taken before the edit, so they
                // describe the page as it was loaded.
                const std::vector<std::string> aKept = pPage->GetKeptKeys();
                CEntity before;
                // A copy is needed, since the entity in the document is about to change and a
                // reference would show the new values on both sides.
                before = d.Entity(i);
                const std::vector<std::string> aKeys = pPage->GetKeys();
                // The first box or check box the user can reach.
                bool bDone = false;
                // A check box is flipped and a number or text box gets 7. If Set refuses, bDone
                // stays false and the next control is tried, so a box whose range excludes 7 does
                // not end the search.
                for (const CPageScript::CControl& control : CPageScript::Describe(*pPage))
                {
                    // The exact comparison leaves out "disabled" and also "enabled,hidden", a
                    // control that no user could reach.
                    if (bDone || control.m_strState != QStringLiteral("enabled"))
                        continue;
                    QString strError;
                    if (control.m_strKind == QStringLiteral("check"))
                        bDone = CPageScript::Set(*pPage, control.m_strLabel,
                                                 control.m_strValue == QStringLiteral("1") ? QStringLiteral("0")
                                                                                           : QStringLiteral("1"),
                                                 strError);
                    else if (control.m_strKind == QStringLiteral("number") ||
                             control.m_strKind == QStringLiteral("text"))
                        bDone = CPageScript::Set(*pPage, control.m_strLabel, QStringLiteral("7"), strError);
                }
                // Without a successful edit the comparison below would prove nothing for this
                // page.
                QVERIFY(bDone);
                // Leaving the page makes it store what it holds, so the comparison also covers
                // what is written at that moment.
                QVERIFY(s.m_pSheet->SetActivePage(s.m_pSheet->GetPageCount() - 1));
                const CEntity& after = d.Entity(i);
                for (const auto& item : before.GetFields())
                {
                    const std::string strKey(std::string_view(item.first));
                    const std::string strValue(std::string_view(item.second.m_strValue));
                    const bool bBound = std::find(aKeys.begin(), aKeys.end(), strKey) != aKeys.end();
                    const bool bKept = std::find(aKept.begin(), aKept.end(), strKey) != aKept.end();
                    // Only a key that the page handles and did not keep as loaded may change. All
                    // others are checked: a key no control shows, and a key whose odd value the
                    // page is holding on to.
                    if (bBound && !bKept)
                        continue;
                    QVERIFY2(after.HasField(strKey), strKey.c_str());
                    QCOMPARE(after.GetFieldValue(strKey), strValue);
                }
            }
        }
    }
    // Keeps the test from passing on nothing, for instance when the directory of samples is empty
    // or no class is recognised.
    QVERIFY(nEntities > 20);
}

// goal_state 5 fits no button and is noted in the tool tip; owned_by 2 has an entry in its list,
// so that control has no note at all.
void TestPropsTeamFortress::keptValueIsNamedInTheToolTip()
{
    CPropsDocument d;
    QVERIFY(d.Open(EntityText(QStringLiteral("info_tfgoal"), QStringLiteral("goal_state=5;owned_by=2"))));
    CSheet s(d);
    QString strError;
    QWidget* pActive = CPageScript::Find(s.Page(), QStringLiteral("Active"), strError);
    QWidget* pOwner = CPageScript::Find(s.Page(), QStringLiteral("Owned by"), strError);
    QVERIFY(pActive && pOwner);
    QVERIFY(pActive->toolTip().contains(QStringLiteral("\"5\"")));
    QVERIFY(pOwner->toolTip().isEmpty());
    // Another entity without the odd value: the note goes.
    tavik_test::SetFieldValue(d.Doc(), 0, "goal_state", "1");
    // The field was changed in the document without the page, so the sheet has to load it again.
    // The controls stay the same objects, which is why pActive can still be asked.
    s.m_pSheet->Refresh();
    QVERIFY(!pActive->toolTip().contains(QStringLiteral("\"5\"")));
}

// Typing past a box's range stores nothing half-typed: the entity keeps
// the value the box had before the typing began, the box shows what was
// typed, and the page cannot be left; the message names the box.
void TestPropsTeamFortress::outOfRangeNumbersCannotBeLeft()
{
    // One case names a sample, an entity by its position in it, the control and the key behind it,
    // the text typed, and the full message expected. Adding or removing entities in a sample
    // shifts these positions.
    struct CCase
    {
        const char* m_pszFile;
        std::size_t m_nEntity;
        const char* m_pszTab;
        const char* m_pszLabel;
        const char* m_pszKey;
        const char* m_pszTyped;
        const char* m_pszSaid;
    };
    // 2v2's red capture goal has no score of its own; 16cubes' quad goal
    // gives 30 seconds.
    for (const CCase& c :
         {CCase{"2v2.ent", 154, "Basic", "Team 1", "increase_team1", "1000",
                "On the Basic page, \"Scores/Team 1\" holds \"1000\". Please enter an integer between 0 and 999."},
          CCase{"16cubes.ent", 44, "Player Effects", "seconds of Quad Damage", "super_damage_finished", "301",
                "On the Player Effects page, \"Power Ups/seconds of Quad Damage\" holds \"301\". Please enter an "
                "integer between 0 and 300."}})
    {
        CPropsDocument d;
        QVERIFY(OpenSample(d, c.m_pszFile));
        // Presence is remembered apart from the value: the first case has no such field at all,
        // and the refused typing must not create one.
        const bool bPresent = d.Entity(c.m_nEntity).HasField(c.m_pszKey);
        const std::string strBefore = d.Entity(c.m_nEntity).GetFieldValue(c.m_pszKey);
        CSheet s(d, c.m_nEntity);
        QVERIFY(s.Show(QLatin1String(c.m_pszTab)));
        QString strError;
        // Set types the text and then reports failure, because the control did not accept the
        // value; the text itself stays in the box.
        QVERIFY(!CPageScript::Set(s.Page(), QLatin1String(c.m_pszLabel), QLatin1String(c.m_pszTyped), strError));
        QVERIFY2(strError.contains(QStringLiteral("does not take")), qPrintable(strError));
        QCOMPARE(s.Value(QLatin1String(c.m_pszLabel)), QLatin1String(c.m_pszTyped) + QStringLiteral("@enabled"));
        QCOMPARE(d.Entity(c.m_nEntity).HasField(c.m_pszKey), bPresent);
        QCOMPARE(d.Entity(c.m_nEntity).GetFieldValue(c.m_pszKey), strBefore);
        // Leaving is refused here, and this attempt is what brings up the message checked next.
        // The list must hold exactly one, so typing alone has shown none.
        QVERIFY(!s.Show(QStringLiteral("Fields")));
        QCOMPARE(d.Host().m_aMessages, std::vector<std::string>{c.m_pszSaid});
        QCOMPARE(d.Entity(c.m_nEntity).GetFieldValue(c.m_pszKey), strBefore);
    }

    // A value ended with Return is what a later half-typed one falls back on.
    CPropsDocument d;
    // Same box as in the second case, with the range 0 to 300, now followed key by key.
    QVERIFY(OpenSample(d, "16cubes.ent"));
    CSheet s(d, 44);
    QVERIFY(s.Show(QStringLiteral("Player Effects")));
    QString strError;
    QVERIFY(CPageScript::Set(s.Page(), QStringLiteral("seconds of Quad Damage"), QStringLiteral("45"), strError));
    QWidget* pBox = CPageScript::Find(s.Page(), QStringLiteral("seconds of Quad Damage"), strError);
    QVERIFY(pBox);
    // Return makes 45 the settled value of the box.
    QTest::keyClick(pBox, Qt::Key_Return);
    // The text is now "4", which is in range, so it is stored at once even though it is not
    // settled.
    QTest::keyClick(pBox, Qt::Key_Backspace);
    QCOMPARE(d.Entity(44).GetFieldValue("super_damage_finished"), std::string("4"));
    // The first 0 makes 40 and is stored; the second makes 400, beyond 300. The entity then goes
    // back to the settled 45 and not to the 40 stored a moment before.
    QTest::keyClicks(pBox, QStringLiteral("00"));
    QCOMPARE(d.Entity(44).GetFieldValue("super_damage_finished"), std::string("45"));
    // With the last 0 gone the box reads 40, which is in range and is stored again.
    QTest::keyClick(pBox, Qt::Key_Backspace);
    QCOMPARE(d.Entity(44).GetFieldValue("super_damage_finished"), std::string("40"));

    // A value out of range read from the file never blocks leaving.
    CPropsDocument e;
    // 5000 is beyond the 999 this box takes, but nobody typed it. The page can be left, and the
    // entity keeps the number as it was read.
    QVERIFY(e.Open(EntityText(QStringLiteral("info_tfgoal"), QStringLiteral("increase_team1=5000"))));
    CSheet t(e);
    QVERIFY(t.Show(QStringLiteral("Fields")));
    QVERIFY(!e.Doc().IsModified());
}

// 2v2's detection entity holds "impulse" "0": nothing on, Autoteam off.
// A change elsewhere leaves it, a change of its own writes it, and 0 is
// written as 0; 1popahs1xs's has none, which stays so until the user
// changes a control of it.
void TestPropsTeamFortress::detectionImpulseZeroStaysZero()
{
    CPropsDocument d;
    QVERIFY(OpenSample(d, "2v2.ent"));
    // Entity 73 is a fixed position in the sample; the class is checked first so that a changed
    // sample fails here and not further down.
    QCOMPARE(d.Entity(73).GetClassname(), std::string("info_tfdetect"));
    QCOMPARE(d.Entity(73).GetFieldValue("impulse"), std::string("0"));
    CSheet s(d, 73);
    QCOMPARE(s.Value(QStringLiteral("Autoteam")), QStringLiteral("0@enabled"));
    // The hook has a field of its own, so impulse must not be rewritten along with it.
    QVERIFY(SetAll(s.Page(), {QStringLiteral("Grappling Hook=0")}));
    QCOMPARE(d.Entity(73).GetFieldValue("impulse"), std::string("0"));
    QCOMPARE(d.Entity(73).GetFieldValue("hook_out"), std::string("1"));
    QVERIFY(SetAll(s.Page(), {QStringLiteral("Cheat Checking=1")}));
    // Cheat Checking is bit 2, worth 4. Starting from 0, the result shows that the default of 64
    // was not mixed in.
    QCOMPARE(d.Entity(73).GetFieldValue("impulse"), std::string("4"));
    QVERIFY(SetAll(s.Page(), {QStringLiteral("Cheat Checking=0")}));
    // Back at no bits the field is written as "0". Removing it would change the meaning, since an
    // absent impulse reads as 64.
    QCOMPARE(d.Entity(73).GetFieldValue("impulse"), std::string("0"));
    // Leaving the page and coming back loads the entity again, and the stored 0 must still read as
    // Autoteam off.
    QVERIFY(s.Show(QStringLiteral("Teams")));
    QVERIFY(s.Show(QStringLiteral("Basic")));
    QCOMPARE(s.Value(QStringLiteral("Autoteam")), QStringLiteral("0@enabled"));

    CPropsDocument e;
    QVERIFY(OpenSample(e, "1popahs1xs.ent"));
    QCOMPARE(e.Entity(3).GetClassname(), std::string("info_tfdetect"));
    QVERIFY(!e.Entity(3).HasField("impulse"));
    CSheet t(e, 3);
    // An absent impulse reads as 64, the bit of Autoteam, so the box is checked without any field
    // behind it.
    QCOMPARE(t.Value(QStringLiteral("Autoteam")), QStringLiteral("1@enabled"));
    QVERIFY(SetAll(t.Page(), {QStringLiteral("Grappling Hook=0")}));
    QVERIFY(!e.Entity(3).HasField("impulse"));
    QVERIFY(SetAll(t.Page(), {QStringLiteral("Autoteam=0")}));
    // The first change of one of its own controls creates the field: 64 without its only bit is 0,
    // and that is written.
    QCOMPARE(e.Entity(3).GetFieldValue("impulse"), std::string("0"));
    QVERIFY(SetAll(t.Page(), {QStringLiteral("Autoteam=1")}));
    // The value equals the default again but stays written, so what the user chose is not turned
    // back into an absent field.
    QCOMPARE(e.Entity(3).GetFieldValue("impulse"), std::string("64"));
}

// One reading of goal_activation on every page of an item sheet, the one
// the game's code makes (no default: an absent field has no bit), and a
// field the user did not empty is never removed.
void TestPropsTeamFortress::goalItemActivationReadsTheSameOnEveryPage()
{
    // Ties a control on a page to the bit of goal_activation it must show, so that one loop can
    // compare all pages with the same number.
    struct CPageBit
    {
        const char* m_pszTab;
        const char* m_pszLabel;
        int m_nBit;
    };
    // Bit 5 has no entry. Of the first value, 701, it is one of the bits set: 512, 128, 32, 16, 8,
    // 4 and 1.
    const CPageBit aBits[] = {
        {"Basic", "Glowing", 9},
        {"Activation Criteria", "AP has to NOT be", 6},
        {"Player Effects", "Glows", 0},
        {"Player Effects", "Moves at half speed", 1},
        {"Return Behavior", "Carrier drops Item", 2},
        {"Return Behavior", "Dropped by player", 3},
        {"Return Behavior", "Removed by a goal", 4},
        {"Return Behavior", "Item is untouched for", 7},
        {"Return Behavior", "Carrier keeps Item", 8},
        {"Return Behavior", "Do NOT remove Effects", 10},
    };
    // 1house5b's two flags as they are (701 and 541), 2v2's red flag with
    // 512 alone and without the field.
    for (const auto& [pszFile, nEntity, pszValue] :
         {std::tuple{"1house5b.ent", std::size_t(7), "701"}, std::tuple{"1house5b.ent", std::size_t(14), "541"},
          std::tuple{"2v2.ent", std::size_t(153), "512"}, std::tuple{"2v2.ent", std::size_t(153), ""}})
    {
        // Names the case in a failure message, since the four cases run inside one test.
        const QString strCase = QStringLiteral("%1 entity %2 goal_activation '%3'")
                                    .arg(QLatin1String(pszFile))
                                    .arg(nEntity)
                                    .arg(QLatin1String(pszValue));
        CPropsDocument d;
        QVERIFY(OpenSample(d, pszFile));
        // A reference into the document, so the checks below see each change as it is stored.
        const CEntity& item = d.Entity(nEntity);
        QCOMPARE(item.GetClassname(), std::string("item_tfgoal"));
        // Set up in the document before the sheet is created, so the pages load the value of the
        // case and not the one in the sample.
        if (*pszValue)
            tavik_test::SetFieldValue(d.Doc(), nEntity, "goal_activation", pszValue);
        else
            tavik_test::RemoveField(d.Doc(), nEntity, "goal_activation");
        const int nValue = CPropPage::ParseInt(pszValue);
        CSheet s(d, nEntity);
        for (const CPageBit& bit : aBits)
        {
            QVERIFY(s.Show(QLatin1String(bit.m_pszTab)));
            // With 701, bit 9 gives 1 for Glowing and bit 6 gives 0 for "AP has to NOT be". Only
            // the start of the text is compared, because the state after it does not matter here.
            QVERIFY2(s.Value(QLatin1String(bit.m_pszLabel)).startsWith(QString::number((nValue >> bit.m_nBit) & 1)),
                     qPrintable(strCase + QLatin1Char(' ') + QLatin1String(bit.m_pszLabel)));
        }
        // Glowing off: the field stays, with the bit cleared, and the
        // return page shows what the item has, nothing more.
        QVERIFY(s.Show(QStringLiteral("Basic")));
        if (nValue & 512)
        {
            QVERIFY(SetAll(s.Page(), {QStringLiteral("Glowing=0")}));
            // Only bit 9 goes: 701 becomes 189, 541 becomes 29, and 512 becomes a written "0".
            QCOMPARE(item.GetFieldValue("goal_activation"), std::to_string(nValue & ~512));
            QVERIFY(s.Show(QStringLiteral("Return Behavior")));
            // The expected bits still come from the old number. That works because bit 9 is the
            // only difference and no control of this page shows it.
            for (const CPageBit& bit : aBits)
            {
                if (QLatin1String(bit.m_pszTab) == QLatin1String("Return Behavior"))
                    QVERIFY2(
                        s.Value(QLatin1String(bit.m_pszLabel)).startsWith(QString::number((nValue >> bit.m_nBit) & 1)),
                        qPrintable(strCase + QLatin1Char(' ') + QLatin1String(bit.m_pszLabel)));
            }
        }
        else
        {
            // Without the field: a change elsewhere adds none, AP has to
            // NOT be adds its bit alone.
            QVERIFY(SetAll(s.Page(), {QStringLiteral("Team 2=3")}));
            // The team score has its own field; storing it must not bring goal_activation into
            // being.
            QVERIFY(!item.HasField("goal_activation"));
            QVERIFY(s.Show(QStringLiteral("Activation Criteria")));
            QVERIFY(SetAll(s.Page(), {QStringLiteral("AP has to NOT be=1")}));
            // Bit 6 alone is 64, so the absent field was taken as 0 and no other box of the page
            // added a bit.
            QCOMPARE(item.GetFieldValue("goal_activation"), std::string("64"));
        }
    }
}

// 2v2's ammo goals give "armorclass" "0.8": no bit shows a fraction, so it
// stays until one of the armour class boxes changes.
void TestPropsTeamFortress::fractionalFlagValuesAreKept()
{
    CPropsDocument d;
    QVERIFY(OpenSample(d, "2v2.ent"));
    const CEntity& goal = d.Entity(155);
    // Guards the position of the goal in the sample and the odd value that the rest of the test
    // depends on.
    QCOMPARE(goal.GetFieldValue("armorclass"), std::string("0.8"));
    CSheet s(d, 155);
    QVERIFY(s.Show(QStringLiteral("Player Effects")));
    // Both edits are on the very page that shows the armour class boxes, where a page that stored
    // everything it shows would lose the 0.8.
    QVERIFY(SetAll(s.Page(), {QStringLiteral("health added=50"), QStringLiteral("frags added=2")}));
    QCOMPARE(goal.GetFieldValue("health"), std::string("50"));
    QCOMPARE(goal.GetFieldValue("armorclass"), std::string("0.8"));
    // Leaving and coming back stores the page and loads it again, and neither may touch the value.
    QVERIFY(s.Show(QStringLiteral("Basic")));
    QVERIFY(s.Show(QStringLiteral("Player Effects")));
    QCOMPARE(goal.GetFieldValue("armorclass"), std::string("0.8"));
    // Each of its boxes names the value kept.
    QString strError;
    QWidget* pBullets = CPageScript::Find(s.Page(), QStringLiteral("Bullets"), strError);
    QWidget* pFire = CPageScript::Find(s.Page(), QStringLiteral("Fire"), strError);
    QVERIFY(pBullets && pFire);
    QVERIFY(pBullets->toolTip().contains(QStringLiteral("\"0.8\"")));
    QVERIFY(pFire->toolTip().contains(QStringLiteral("\"0.8\"")));
    // The first real change ends the keeping: the 0.8 is dropped and the field holds the bit of
    // Bullets alone, 1.
    QVERIFY(SetAll(s.Page(), {QStringLiteral("Bullets=1")}));
    QCOMPARE(goal.GetFieldValue("armorclass"), std::string("1"));
    // The note goes from Fire as well, though only Bullets was clicked, because both boxes show
    // the same field.
    QVERIFY(!pBullets->toolTip().contains(QStringLiteral("\"0.8\"")));
    QVERIFY(!pFire->toolTip().contains(QStringLiteral("\"0.8\"")));
}

// An emptied number box whose field is removed only at 0 stores nothing
// (the entity keeps the number); a box whose rule says "removed when empty"
// removes it. On 2v2's red flag: goal_no 2, skin 2.
void TestPropsTeamFortress::emptiedBoxesRemoveOnlyWhereTheRuleSaysSo()
{
    CPropsDocument d;
    QVERIFY(OpenSample(d, "2v2.ent"));
    const CEntity& item = d.Entity(153);
    CSheet s(d, 153);
    QString strError;
    // The empty box is reported as not taken, and the entity still has its 2.
    QVERIFY(!CPageScript::Set(s.Page(), QStringLiteral("Goal Number"), QString(), strError));
    QCOMPARE(item.GetFieldValue("goal_no"), std::string("2"));
    // The box gets its number back, so that the page is in order when it is left at the end.
    QVERIFY(CPageScript::Set(s.Page(), QStringLiteral("Goal Number"), QStringLiteral("2"), strError));
    // The same action on a box with the other rule: here an empty box is accepted and removes the
    // field.
    QVERIFY(CPageScript::Set(s.Page(), QStringLiteral("skin #"), QString(), strError));
    QVERIFY(!item.HasField("skin"));
    QCOMPARE(item.GetFieldValue("goal_no"), std::string("2"));
    QVERIFY(s.Show(QStringLiteral("Fields")));
}

void TestPropsTeamFortress::labelsAreSpeltRight()
{
    CPropsDocument d;
    QVERIFY(OpenSample(d, "2v2.ent"));
    CSheet s(d, 155);
    QVERIFY(s.Show(QStringLiteral("Player Effects")));
    QString strError;
    // Find fails with an error for a label that does not exist, so a changed spelling shows up
    // here with its reason.
    for (const char* psz : {"seconds of Invincibility", "seconds of Invisibility"})
        QVERIFY2(CPageScript::Find(s.Page(), QLatin1String(psz), strError), qPrintable(strError));
    QVERIFY(s.Show(QStringLiteral("Activation Criteria")));
    QVERIFY(SetAll(s.Page(), {QStringLiteral("Class=a Demolitions Man")}));
    // The number is checked together with the label, so that a corrected label cannot slip to a
    // different class unnoticed.
    QCOMPARE(d.Entity(155).GetFieldValue("playerclass"), std::string("4"));
    // A second sheet on the same document, this time for the detection entity, whose Teams page
    // spells the class in a check box and not in a list.
    CSheet detect(d, 73);
    QVERIFY(detect.Show(QStringLiteral("Teams")));
    QVERIFY2(CPageScript::Find(detect.Page(), QStringLiteral("Demolitions Man"), strError), qPrintable(strError));
}

void TestPropsTeamFortress::teamsPageBuildsClassMenusAndKeepsAutoBuild()
{
    CPropsDocument d;
    QVERIFY(d.Open(EntityText(QStringLiteral("info_tfdetect"), QStringLiteral("noise3=keep me"))));
    CSheet s(d);
    QVERIFY(s.Show(QStringLiteral("Teams")));
    QString strError;
    // The team comes first, since the boxes after it concern the team chosen. Auto-build comes
    // last, because its box is disabled while the team has no illegal class.
    for (const char* psz : {"Team=Team 2", "Spy=1", "Random Playerclass=1", "Auto Build Team's Class Menu=1"})
    {
        const QString str = QLatin1String(psz);
        QVERIFY2(
            CPageScript::Set(s.Page(), str.section(QLatin1Char('='), 0, 0), str.section(QLatin1Char('='), 1), strError),
            qPrintable(strError));
    }
    const std::string strMenu = d.Entity(0).GetFieldValue("noise2");
    // The menu of Team 2 is in noise2 and its mask in maxammo_nails. Spy and Random Playerclass
    // are 128 and 256, together 384.
    QCOMPARE(strMenu, CTeamsPage::BuildClassMenu(384));
    // The text itself is looked at too, as comparing it with the builder's own result could not
    // show a wrong line in the builder.
    QVERIFY(strMenu.find("8.. Spy") == std::string::npos && strMenu.find("0.. Randompc") == std::string::npos);
    QCOMPARE(d.Entity(0).GetFieldValue("maxammo_nails"), std::string("384"));
    // Team 3 without illegal classes: auto-build off, its menu untouched.
    QVERIFY(CPageScript::Set(s.Page(), QStringLiteral("Team"), QStringLiteral("Team 3"), strError));
    // Team 3 has no illegal class yet, so the box is off and disabled, and merely switching to the
    // team must not build a menu over the text in noise3.
    QCOMPARE(s.Value(QStringLiteral("Auto Build Team's Class Menu")), QStringLiteral("0@disabled"));
    QCOMPARE(d.Entity(0).GetFieldValue("noise3"), std::string("keep me"));
    // The flag survives switching teams and activating the page again...
    QVERIFY(s.Show(QStringLiteral("Basic")));
    QVERIFY(s.Show(QStringLiteral("Teams")));
    QVERIFY(CPageScript::Set(s.Page(), QStringLiteral("Team"), QStringLiteral("Team 2"), strError));
    QCOMPARE(s.Value(QStringLiteral("Auto Build Team's Class Menu")), QStringLiteral("1@enabled"));
    // The class boxes are read again from the mask of the team chosen, whereas the auto-build flag
    // is remembered by the sheet.
    QCOMPARE(s.Value(QStringLiteral("Spy")), QStringLiteral("1@enabled"));
    // ...but a new sheet starts without it.
    CSheet fresh(d);
    QVERIFY(fresh.Show(QStringLiteral("Teams")));
    QVERIFY(CPageScript::Set(fresh.Page(), QStringLiteral("Team"), QStringLiteral("Team 2"), strError));
    // The box is enabled because the mask 384 is in the entity, but it is off because the flag is
    // not stored in any field.
    QCOMPARE(fresh.Value(QStringLiteral("Auto Build Team's Class Menu")), QStringLiteral("0@enabled"));
}

void TestPropsTeamFortress::classMenuLines()
{
    // A set bit takes its class out, so 0 lists all ten. The names are padded to eight characters,
    // and each line ends with the two characters of the escape, not with a real line break.
    QCOMPARE(CTeamsPage::BuildClassMenu(0), std::string("=== Choose your class ===\\n\\n"
                                                        "1.. Scout   \\n2.. Sniper  \\n3.. Soldier \\n4.. Demoman \\n"
                                                        "5.. Medic   \\n6.. Hvwep   \\n7.. Pyro    \\n8.. Spy     \\n"
                                                        "9.. Engineer\\n0.. Randompc\\n"));
    // The heading always stays. Ten low bits are enough to drop every line, so 0x3FF gives the
    // same text as -1, which has all bits set.
    QCOMPARE(CTeamsPage::BuildClassMenu(-1), std::string("=== Choose your class ===\\n\\n"));
    QCOMPARE(CTeamsPage::BuildClassMenu(0x3FF), std::string("=== Choose your class ===\\n\\n"));
}

void TestPropsTeamFortress::detectionStatusPageIsFlaginfo()
{
    CPropsDocument d;
    // Two entities in one text, so that the index given to each sheet picks its kind.
    QVERIFY(d.Open(EntityText(QStringLiteral("info_tfdetect"), QString()) +
                   EntityText(QStringLiteral("info_tfgoal"), QString())));
    CSheet detect(d, 0);
    QVERIFY(detect.Show(QStringLiteral("Status")));
    // The window title tells which page is behind the tab; the tab text is "Status" in both sheets
    // and cannot tell them apart.
    QCOMPARE(detect.Page().windowTitle(), QStringLiteral("flaginfo"));
    QCOMPARE(detect.m_pSheet->tabText(2), QStringLiteral("Status"));
    CSheet goal(d, 1);
    QVERIFY(goal.Show(QStringLiteral("Status")));
    QVERIFY(goal.Page().windowTitle() != QStringLiteral("flaginfo"));
}

void TestPropsTeamFortress::everyControlHasHelpAndALabel()
{
    CPropsDocument d;
    QVERIFY(d.Open(EntityText(QStringLiteral("item_tfgoal"), QString()) +
                   EntityText(QStringLiteral("info_tfdetect"), QString()) +
                   EntityText(QStringLiteral("info_player_teamspawn"), QString())));
    int nControls = 0;
    for (std::size_t i = 0; i < 3; ++i)
    {
        // One sheet for each of the three classes written above, in that order, so the loop limit
        // has to grow with the text.
        CSheet s(d, i);
        // The last tab is left out, as in the other loops over pages.
        for (int nTab = 0; nTab + 1 < s.m_pSheet->GetPageCount(); ++nTab)
        {
            QVERIFY(s.m_pSheet->SetActivePage(nTab));
            for (const CPageScript::CControl& control : CPageScript::Describe(s.Page()))
            {
                ++nControls;
                QVERIFY2(!control.m_pControl->whatsThis().isEmpty(), qPrintable(control.m_strLabel));
                // A label is made of the frame, a slash and the control's own text. One that ends
                // in a slash is a control in a frame without any text of its own.
                QVERIFY2(!control.m_strLabel.isEmpty() && !control.m_strLabel.endsWith(QLatin1Char('/')),
                         qPrintable(s.Page().GetTitle() + QLatin1Char(' ') + control.m_strKind));
            }
        }
    }
    // Makes sure the loops really met controls, since an empty description of a page would pass
    // every check above.
    QVERIFY(nControls > 200);
}

void TestPropsTeamFortress::manualHasASectionPerPage()
{
    // Reached from the fixture directory, two levels up, so the test reads the manual in the
    // source tree.
    QFile file(QStringLiteral(TAVIK_FIXTURES "/../../resources/help/teamfortress.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString strManual = QString::fromUtf8(file.readAll());
    // Every tab of every TeamFortress sheet has its section.
    for (ESheetKind nKind : {SHEET_GOAL, SHEET_GOALITEM, SHEET_DETECTION, SHEET_TEAMSPAWN})
    {
        // The sheets are created by kind and never bound to an entity, so any document will do; it
        // only has to exist as long as they do.
        CPropsDocument d;
        QVERIFY(d.Open(EntityText(QStringLiteral("worldspawn"), QString())));
        std::unique_ptr<CPropSheet> pSheet(CreatePropSheet(nKind, d.Doc()));
        for (int i = 0; i + 1 < pSheet->GetPageCount(); ++i)
        {
            const QString strTitle = pSheet->GetPage(i)->GetTitle();
            // The title has to follow directly after a tag that ends in a quoted attribute, so a
            // mention of it in running text does not count as a section.
            QVERIFY2(strManual.contains(QStringLiteral("\">") + strTitle), qPrintable(strTitle));
        }
    }
}

void TestPropsTeamFortress::tabMovesDownTheColumns()
{
    CPropsDocument d;
    QVERIFY(d.Open(EntityText(QStringLiteral("info_tfgoal"), QString())));
    CSheet s(d);
    QVERIFY(s.Show(QStringLiteral("Effects")));
    QStringList aLabels;
    // Describe lists the controls in the order in which Tab should reach them, and this list is
    // what the expectations are compared with.
    for (const CPageScript::CControl& control : CPageScript::Describe(s.Page()))
        aLabels.push_back(control.m_strLabel);
    // The left column from top to bottom, then the right one, then the
    // table that spans both; a frame row by row.
    const QStringList aExpected{"Stay Active:/For",
                                "Stay Active:/For seconds",
                                "Stay Active:/Forever",
                                "Pause Before Activation:/Pause seconds",
                                "General/End the level",
                                "Goal Behaviors/Activated Goals apply their effects to AP",
                                "Goal Item Behavior/Return Item if it isn't being carried...",
                                "Remove Goal"};
    // Starting at -1 lets the first label be at position 0. A label that is missing also gives -1,
    // which is not greater, so it fails even as the first one.
    qsizetype nLast = -1;
    for (const QString& str : aExpected)
    {
        const qsizetype n = aLabels.indexOf(str);
        // Only the order counts: other controls may stand between two of the expected ones.
        QVERIFY2(n > nLast, qPrintable(str));
        nLast = n;
    }
    QCOMPARE(aLabels.back(), QStringLiteral("Inactivate Goal Group"));
    // The focus follows the same order.
    QWidget* pFirst = CPageScript::Describe(s.Page()).front().m_pControl;
    // Links the described order to Qt's own focus chain by its first step, from the first control
    // to the second.
    QCOMPARE(pFirst->nextInFocusChain(), CPageScript::Describe(s.Page())[1].m_pControl);
}

// Supplies main with an application object, which the widgets need. The moc file is included after
// it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestPropsTeamFortress)
#include "tst_props_teamfortress.moc"
