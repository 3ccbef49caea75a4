// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/SpawnBasicPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Builds the page of basic settings for a team spawn point, binds its controls to the entity's
// fields and arranges them in frames. The item and the message to hand out have a check box each,
// and both share one flags field with their "everyone or first" choices. That field depends on the
// two check boxes, so their bindings are made early, and StoreHere then gives the three their
// places in the store order. ApplyEnableRules greys whatever belongs to an unticked box.
CSpawnBasicPage::CSpawnBasicPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Basic"), pParent)
{
    QLineEdit* pName = TextBox(QStringLiteral("The spawn point's name (netname), for your own use and in the game's "
                                              "messages."));
    CNumberEdit* pSpawnNo = NumberBox(QStringLiteral("The spawn point's number, by which goals remove or restore it. "
                                                     "0: none."));
    CNumberEdit* pGroupNo = NumberBox(QStringLiteral("The spawn group it belongs to; goals can remove or restore a "
                                                     "whole group. 0: none."));
    QComboBox* pTeam = ListBox(TeamList(), QStringLiteral("The team whose players start here. Without a team, no "
                                                          "one does."));
    // A combo box selects its first entry when it is filled. Index -1 clears that, so a spawn
    // point without a team does not show up as "Team 1".
    pTeam->setCurrentIndex(-1);
    CNumberEdit* pActivate = NumberBox(QStringLiteral("The goal activated each time a player spawns here."));
    QCheckBox* pOnce = Check(QStringLiteral("Only Use Once"),
                             QStringLiteral("The spawn point is used by one player only, then removed."));
    QComboBox* pMin = SkillBox(QStringLiteral("The lowest skill setting at which the spawn point exists."));
    QComboBox* pMax = SkillBox(QStringLiteral("The highest skill setting at which the spawn point exists."));
    // The indexes follow SkillList: 0 is "0.0 (Easy)" and 3 is "3.0 (Nightmare)", the full range.
    // They agree with the defaults 0.0 and 3.0 given to Skill below, so change both together.
    pMin->setCurrentIndex(0);
    pMax->setCurrentIndex(3);
    m_pGive = Check(QStringLiteral("Give Goal Item"),
                    QStringLiteral("Players who spawn here are given the goal item of this number."));
    m_pGiveNo = NumberBox(m_pGive->whatsThis());
    m_pDisplay = Check(QStringLiteral("Display"),
                       QStringLiteral("Players who spawn here are shown this message; a line break is written "
                                      "\\n, and one is added at the end."));
    m_pMessage = TextBox(m_pDisplay->whatsThis());
    const QString strTo = QStringLiteral("Every player who spawns here, or only the first one.");
    // The member arrays decay to pointers here, so writing through apTo fills the members
    // themselves, and comparing the pointer tells which pair is being made. The loop has to run
    // before RadioBits reads them.
    for (QRadioButton** apTo : {m_apGiveTo, m_apShowTo})
    {
        const QString strWhat = apTo == m_apGiveTo ? QStringLiteral("Give Goal Item ") : QStringLiteral("Display ");
        apTo[0] = Radio(QStringLiteral("To everyone who spawns here"), strTo);
        apTo[1] = Radio(QStringLiteral("To the first person to spawns here"), strTo);
        // Both pairs have the same two texts, so the prefix tells them apart, as in "Display To
        // everyone who spawns here".
        apTo[0]->setAccessibleName(strWhat + apTo[0]->text());
        apTo[1]->setAccessibleName(strWhat + apTo[1]->text());
    }
    const QString strState = QStringLiteral(
        "How the spawn point starts the level: active (used), inactive, or removed until a goal restores it.");
    QRadioButton* pActive = Radio(QStringLiteral("Active"), strState);
    QRadioButton* pInactive = Radio(QStringLiteral("Inactive"), strState);
    QRadioButton* pRemoved = Radio(QStringLiteral("Removed"), strState);

    // The table, in store order.
    CFieldBinding& activation = Flags("goal_activation");
    // "Everyone" has bit 0 here and bit 1 in the next pair. The -1 is no bit position: the "first
    // person" button has no bit of its own and stands for the other one being clear.
    RadioBits({m_apGiveTo[0], m_apGiveTo[1]}, activation, {0, -1});
    RadioBits({m_apShowTo[0], m_apShowTo[1]}, activation, {1, -1});
    // Bound ahead of its place because the condition on the flags below needs the reference;
    // StoreHere(message) puts it in order later.
    CFieldBinding& message = Text(m_pMessage, "message", 256).Terminated().GuardedBy(m_pDisplay, DataExchange());
    Number(pActivate, "activate_goal_no", 0, 32000);
    CFieldBinding& give = Guarded(m_pGive, m_pGiveNo, "items", 0, 32000);
    // The flags mean something only with an item or a message to hand out.
    StoreHere(activation);
    // The lambda refers to the bindings themselves and is used after this constructor ends, so
    // they must not move in memory while the page lives. With only the message ticked,
    // give.m_nCheck is 0 and message.m_nCheck is not, so the flags count; with both at 0 they do
    // not.
    activation.When([&give, &message] { return give.m_nCheck != 0 || message.m_nCheck != 0; });
    CheckValue(pOnce, "goal_effects", false);
    Skill(pMin, "ex_skill_min", "0.0", 0.0);
    Skill(pMax, "ex_skill_max", "3.0", 3.0);
    Number(pSpawnNo, "goal_no", 0, 32000);
    Number(pGroupNo, "group_no", 0, 32000);
    State({pActive, pInactive, pRemoved}, "goal_state");
    List(pTeam, "team_no", 1, 0, CFieldBinding::EListStore::Selected);
    StoreHere(give);
    StoreHere(message);
    Text(pName, "netname", 256);

    auto* pPage = Grid(this);
    QGroupBox* pId = Group(QStringLiteral("ID"));
    QGridLayout* pIdGrid = Grid(pId);
    pIdGrid->addWidget(Label(QStringLiteral("Name"), pName), 0, 0);
    pIdGrid->addWidget(pName, 0, 1, 1, 3);
    pIdGrid->addWidget(Label(QStringLiteral("Spawn Number"), pSpawnNo), 1, 0);
    pIdGrid->addWidget(pSpawnNo, 1, 1);
    pIdGrid->addWidget(Label(QStringLiteral("Group Number"), pGroupNo), 1, 2);
    pIdGrid->addWidget(pGroupNo, 1, 3);
    pIdGrid->addWidget(Label(QStringLiteral("Spawn members of"), pTeam), 2, 0);
    pIdGrid->addWidget(pTeam, 2, 1, 1, 3);
    pIdGrid->addWidget(Label(QStringLiteral("Activate Goal Number"), pActivate), 3, 0, 1, 3);
    // The label takes three columns so that this box lines up under the group number in column 3.
    pIdGrid->addWidget(pActivate, 3, 3);
    pPage->addWidget(pId, 0, 0);
    QGroupBox* pOnceFrame = Group(QString());
    Grid(pOnceFrame)->addWidget(pOnce, 0, 0);
    pPage->addWidget(pOnceFrame, 1, 0);
    pPage->addWidget(SkillGroup(pMin, pMax), 2, 0);
    QGroupBox* pHandOut = Group(QString());
    QGridLayout* pHandGrid = Grid(pHandOut);
    pHandGrid->addWidget(m_pGive, 0, 0);
    pHandGrid->addWidget(m_pGiveNo, 0, 1);
    pHandGrid->addWidget(m_apGiveTo[0], 1, 0, 1, 2);
    pHandGrid->addWidget(m_apGiveTo[1], 2, 0, 1, 2);
    pHandGrid->addWidget(m_pDisplay, 3, 0);
    pHandGrid->addWidget(m_pMessage, 3, 1);
    pHandGrid->addWidget(m_apShowTo[0], 4, 0, 1, 2);
    pHandGrid->addWidget(m_apShowTo[1], 5, 0, 1, 2);
    pPage->addWidget(pHandOut, 0, 1, 2, 1);
    QGroupBox* pState = Group(QStringLiteral("Initial State"));
    QGridLayout* pStateGrid = Grid(pState);
    pStateGrid->addWidget(pActive, 0, 0);
    pStateGrid->addWidget(pInactive, 0, 1);
    pStateGrid->addWidget(pRemoved, 0, 2);
    // No frame here spans columns, so OrderTabs sees a single band: Tab goes down ID, Only Use
    // Once and Skill Level, then through the hand-out frame and ends in this one.
    pPage->addWidget(pState, 2, 1);
    pPage->setRowStretch(3, 1);
}

// The radio buttons are greyed with their number or message, since whom to give it to means
// nothing when nothing is given. Their choice survives, so ticking the box again brings it back.
void CSpawnBasicPage::ApplyEnableRules()
{
    Enable({m_pGiveNo, m_apGiveTo[0], m_apGiveTo[1]}, m_pGive->isChecked());
    Enable({m_pMessage, m_apShowTo[0], m_apShowTo[1]}, m_pDisplay->isChecked());
}
