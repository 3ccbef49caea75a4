// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/ActivationPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Builds the page that edits when an entity activates and which player may set it off, for goals,
// items, timer goals and spawn points alike. The constructor makes the widgets for every kind,
// binds them to entity keys in the order they are stored, then lays them out. AdaptToSheetKind
// hides what a kind lacks and picks the bit behind the AP radio buttons; ApplyEnableRules greys
// controls from the check boxes and the kind. Both depend on pointers the constructor keeps, above
// all m_pApRadios and the vector m_aConditionGuards, whose order must match the kConditions table.
CActivationPage::CActivationPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Activation Criteria"), pParent)
{
    m_pTouched =
        Check(QStringLiteral("Touched by a player"), QStringLiteral("The goal activates when a player walks into it."));
    m_pDetpack = Check(QStringLiteral("Touched by a detpack"),
                       QStringLiteral("The goal activates when a detpack explodes within reach of it, as for a wall "
                                      "that demolitions men can blow up."));
    m_pTargetName = TextBox(
        QStringLiteral("The name (targetname) by which Quake triggers, buttons and other entities fire this entity: it "
                       "activates when something that targets this name is used."));
    m_pTimer = NumberBox(QStringLiteral("How many seconds the timer waits between one activation and the next."));
    m_pTimerLabel = Label(QStringLiteral("Timer (secs)"), m_pTimer);
    m_pTargetNameLabel = Label(QStringLiteral("TargetName"), m_pTargetName);

    // One row of the conditions table: the check box caption, the words shown after the number
    // box, the entity key and the help text. Caption and trailing words are apart because the
    // number sits between them, as in "Goal 12 is Active".
    struct CGuardRow
    {
        const char* m_pszCheck;
        const char* m_pszAfter;
        const char* m_pszKey;
        const char* m_pszHelp;
    };
    // Positions in this table are used as indexes further down: 0 to 5 go to Additional
    // Conditions, 6 and 7 to Goal Item Checking, and the store loop lists all eight by number.
    // Inserting or moving a row means changing those three loops as well.
    static const CGuardRow kConditions[] = {
        {"Goal", "is Active", "if_goal_is_active", "It activates only while the goal of this number is active."},
        {"Goal", "is Inactive", "if_goal_is_inactive", "It activates only while the goal of this number is inactive."},
        {"Goal", "is Removed", "if_goal_is_removed", "It activates only while the goal of this number is removed."},
        {"Goal Group", "is Active", "if_group_is_active",
         "It activates only while every goal of this group is active."},
        {"Goal Group", "is Inactive", "if_group_is_inactive",
         "It activates only while every goal of this group is inactive."},
        {"Goal Group", "is Removed", "if_group_is_removed",
         "It activates only while every goal of this group is removed."},
        {"Item", "has been moved", "if_item_has_moved",
         "It activates only while the goal item of this number is away from its starting place (picked up or "
         "dropped somewhere)."},
        {"Item", "has NOT been moved", "if_item_hasnt_moved",
         "It activates only while the goal item of this number is at its starting place."},
    };
    // Makes a check box with its number box, both showing the same help. The accessible name is
    // for screen readers; when it is empty, Qt falls back to the caption, which is enough for rows
    // whose caption already says everything.
    const auto fnGuard = [this](const QString& strCheck, const QString& strName, const QString& strHelp) {
        CGuard guard{Check(strCheck, strHelp), NumberBox(strHelp)};
        guard.m_pCheck->setAccessibleName(strName);
        return guard;
    };
    for (const CGuardRow& row : kConditions)
    {
        // Three check boxes read just "Goal" and three "Goal Group", so the spoken name joins both
        // parts, giving "Goal is Active" for the first row.
        const QString strName =
            QStringLiteral("%1 %2").arg(QLatin1String(row.m_pszCheck), QLatin1String(row.m_pszAfter));
        m_aConditionGuards.push_back(fnGuard(QLatin1String(row.m_pszCheck), strName, QLatin1String(row.m_pszHelp)));
    }
    m_else = fnGuard(QStringLiteral("Activate Goal"), QString(),
                     QStringLiteral("When the criteria are not met, the goal of this number is activated instead."));
    QLineEdit* pTarget = TextBox(QStringLiteral(
        "The Quake entities (doors, lights, triggers) with this targetname are fired when it activates."));
    QLineEdit* pKillTarget = TextBox(
        QStringLiteral("The Quake entities with this targetname are removed from the level when it activates."));

    m_pMustAlso = Check(QStringLiteral("Players must also be"),
                        QStringLiteral("A timer goal normally fires whoever is about; checked, it fires only for "
                                       "players who meet the conditions below."));
    const QString strApIs = QStringLiteral(
        "Whether the player must match the class and team below (AP has to be) or must not match them (AP has "
        "to NOT be).");
    m_pApIs = Radio(QStringLiteral("AP has to be"), strApIs);
    m_pApIsNot = Radio(QStringLiteral("AP has to NOT be"), strApIs);
    m_pClass = ListBox({QStringLiteral("Any Class"), QStringLiteral("a Scout"), QStringLiteral("a Sniper"),
                        QStringLiteral("a Soldier"), QStringLiteral("a Demolitions Man"),
                        QStringLiteral("a Combat Medic"), QStringLiteral("a Heavy Weapons Guy"),
                        QStringLiteral("a Pyro"), QStringLiteral("a Spy"), QStringLiteral("an Engineer")},
                       QStringLiteral("The playerclass the player who activates it must have (or must not have)."));
    m_pTeam = ListBox(QStringList{QStringLiteral("Any Team")} + TeamList(),
                      QStringLiteral("The team the player who activates it must be on (or must not be on)."));
    m_pOn = Label(QStringLiteral("on"), m_pTeam);
    m_pClass->setAccessibleName(QStringLiteral("Class"));
    m_carrying = fnGuard(QStringLiteral("Carrying Item"), QString(),
                         QStringLiteral("The player must carry the goal item of this number; a flag goal checks "
                                        "this to take the enemy flag home."));
    m_fromGroup = fnGuard(QStringLiteral("Carrying an Item from Group"), QString(),
                          QStringLiteral("The player must carry at least one goal item of this group."));

    // The table, in store order.
    CFieldBinding& activation = Flags("goal_activation").ZeroKept([this] { return IsItem(); });
    CFieldBinding& effects = Flags("goal_effects");
    Bit(m_pMustAlso, effects, 6);
    // Bits 0 and 1 of goal_activation are fixed here; the radio buttons take bit 2 or 6 depending
    // on the kind, and the glow box of CGoalBasicPage uses bit 9 of the same key. A new flag has
    // to avoid all of these.
    Bit(m_pTouched, activation, 0);
    Bit(m_pDetpack, activation, 1);
    // Bound with no bits yet, since the right one depends on the kind; AdaptToSheetKind fills it
    // in through the kept pointer. That pointer is used after many more rows are added, so the
    // rows must not change address.
    m_pApRadios = &RadioBits({m_pApIs, m_pApIsNot}, activation, {});
    using EStore = CFieldBinding::EListStore;
    List(m_pClass, "playerclass", 0, 0, EStore::NotZero);
    List(m_pTeam, "team_no", 0, 0, EStore::NotZero);
    Number(m_pTimer, "search_time", 0, 32000);
    Guarded(m_carrying.m_pCheck, m_carrying.m_pEdit, "items_allowed", 0, 32000);
    Guarded(m_fromGroup.m_pCheck, m_fromGroup.m_pEdit, "has_item_from_group", 0, 32000);
    // The conditions store in the game's order: goals, groups, then items.
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 7, 6})
        Guarded(m_aConditionGuards[i].m_pCheck, m_aConditionGuards[i].m_pEdit, kConditions[i].m_pszKey, 0, 32000);
    Guarded(m_else.m_pCheck, m_else.m_pEdit, "else_goal", 0, 32000);
    Text(pTarget, "target", 256);
    Text(m_pTargetName, "targetname", 256);
    Text(pKillTarget, "killtarget", 256);

    // Layout: what sets it off on the left, who may on the right.
    auto* pPage = Grid(this);
    m_pConditions = Group(QStringLiteral("Conditions"));
    // A widget added to a group's grid becomes a child of the group box. ApplyEnableRules counts
    // on that: disabling m_pConditions or m_pFails also disables what lies inside.
    QGridLayout* pCond = Grid(m_pConditions);
    pCond->addWidget(m_pTouched, 0, 0, 1, 2);
    pCond->addWidget(m_pDetpack, 1, 0, 1, 2);
    pCond->addWidget(m_pTargetNameLabel, 2, 0);
    pCond->addWidget(m_pTargetName, 2, 1);
    pCond->addWidget(m_pTimerLabel, 3, 0);
    pCond->addWidget(m_pTimer, 3, 1);
    pPage->addWidget(m_pConditions, 0, 0);

    QGroupBox* pAdditional = Group(QStringLiteral("Additional Conditions"));
    QGridLayout* pAdd = Grid(pAdditional);
    for (int i = 0; i < 6; ++i)
    {
        pAdd->addWidget(m_aConditionGuards[static_cast<std::size_t>(i)].m_pCheck, i, 0);
        pAdd->addWidget(m_aConditionGuards[static_cast<std::size_t>(i)].m_pEdit, i, 1);
        pAdd->addWidget(Label(QLatin1String(kConditions[i].m_pszAfter), nullptr), i, 2);
    }
    pPage->addWidget(pAdditional, 1, 0, 2, 1);

    m_pFails = Group(QStringLiteral("If Activation fails:"));
    QGridLayout* pFailGrid = Grid(m_pFails);
    pFailGrid->addWidget(m_else.m_pCheck, 0, 0);
    pFailGrid->addWidget(m_else.m_pEdit, 0, 1);
    pFailGrid->setColumnStretch(2, 1);

    QGroupBox* pQuake = Group(QStringLiteral("Quake Triggers Affected"));
    QGridLayout* pQuakeGrid = Grid(pQuake);
    pQuakeGrid->addWidget(Label(QStringLiteral("Activate"), pTarget), 0, 0);
    pQuakeGrid->addWidget(pTarget, 0, 1);
    pQuakeGrid->addWidget(Label(QStringLiteral("Remove"), pKillTarget), 1, 0);
    pQuakeGrid->addWidget(pKillTarget, 1, 1);
    pPage->addWidget(pQuake, 3, 1);

    QGroupBox* pAp = Group(QStringLiteral("AP Details"));
    QGridLayout* pApGrid = Grid(pAp);
    pApGrid->addWidget(m_pMustAlso, 0, 0, 1, 3);
    pApGrid->addWidget(m_pApIs, 1, 0, 1, 3);
    pApGrid->addWidget(m_pApIsNot, 2, 0, 1, 3);
    pApGrid->addWidget(m_pClass, 3, 0, 1, 3);
    pApGrid->addWidget(m_pOn, 4, 0);
    pApGrid->addWidget(m_pTeam, 4, 1, 1, 2);
    pApGrid->addWidget(m_carrying.m_pCheck, 5, 0, 1, 2);
    pApGrid->addWidget(m_carrying.m_pEdit, 5, 2);
    pApGrid->addWidget(m_fromGroup.m_pCheck, 6, 0, 1, 2);
    pApGrid->addWidget(m_fromGroup.m_pEdit, 6, 2);
    pPage->addWidget(pAp, 0, 1, 2, 1);

    QGroupBox* pItems = Group(QStringLiteral("Goal Item Checking"));
    QGridLayout* pItemGrid = Grid(pItems);
    // The last two guards of the table; i - 6 turns their indexes into grid rows 0 and 1.
    for (int i = 6; i < 8; ++i)
    {
        pItemGrid->addWidget(m_aConditionGuards[static_cast<std::size_t>(i)].m_pCheck, i - 6, 0);
        pItemGrid->addWidget(m_aConditionGuards[static_cast<std::size_t>(i)].m_pEdit, i - 6, 1);
        pItemGrid->addWidget(Label(QLatin1String(kConditions[i].m_pszAfter), nullptr), i - 6, 2);
    }
    pPage->addWidget(pItems, 2, 1);
    pPage->addWidget(m_pFails, 3, 0);
    pPage->setRowStretch(4, 1);
}

// Fits the page to its kind by visibility and by the radio bit. With "AP has to NOT be" chosen, a
// goal sets bit 2 (value 4) and an item bit 6 (value 64) of goal_activation; "AP has to be" has no
// bit of its own (-1) and is the clear state. Timer goals and spawn points get an empty bit list.
void CActivationPage::AdaptToSheetKind()
{
    Show({m_pTouched, m_pDetpack}, IsGoal());
    Show({m_pApIs, m_pApIsNot}, !IsSpawn());
    Show({m_pMustAlso, m_pTimerLabel, m_pTimer}, IsTimer());
    // The bit the radio group stands for differs by sheet; elsewhere it
    // neither loads nor stores.
    if (IsGoal())
        m_pApRadios->SetBits({-1, 2});
    else if (IsItem())
        m_pApRadios->SetBits({-1, 6});
    else
        m_pApRadios->SetBits({});
}

// Works out the enabled states afresh from the kind and the check boxes, without relying on what
// was enabled before, so it can run after any change.
void CActivationPage::ApplyEnableRules()
{
    // A spawn point is set off by nobody's touch or name; a timer by time.
    const bool bSpawn = IsSpawn();
    Enable({m_pTargetNameLabel, m_pTargetName, m_pConditions, m_pFails, m_else.m_pCheck}, !bSpawn);
    Enable({m_pApIs, m_pApIsNot}, !IsTimer());
    for (const CGuard& guard : m_aConditionGuards)
        guard.m_pEdit->setEnabled(guard.m_pCheck->isChecked());
    // For a spawn point m_pFails is disabled, and Qt keeps a child of a disabled parent disabled,
    // so a ticked box cannot open the number there.
    m_else.m_pEdit->setEnabled(m_else.m_pCheck->isChecked());
    // On a timer goal the conditions on the player count only when "Players must also be" is
    // ticked, so that box governs them all. The two item numbers need their own box ticked too:
    // with Carrying Item ticked but the governing box clear, its number stays grey.
    if (IsTimer())
    {
        const bool bMust = m_pMustAlso->isChecked();
        Enable({m_pClass, m_pTeam, m_pOn, m_carrying.m_pCheck, m_fromGroup.m_pCheck}, bMust);
        m_carrying.m_pEdit->setEnabled(bMust && m_carrying.m_pCheck->isChecked());
        m_fromGroup.m_pEdit->setEnabled(bMust && m_fromGroup.m_pCheck->isChecked());
    }
    else
    {
        Enable({m_pClass, m_pTeam, m_pOn, m_carrying.m_pCheck, m_fromGroup.m_pCheck, m_carrying.m_pEdit,
                m_fromGroup.m_pEdit},
               true);
    }
}
