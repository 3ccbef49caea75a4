// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/GoalBasicPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Edits what identifies a goal or goal item and how it first appears: name and numbers, owner,
// skill range, scores, starting state, model and sound. The constructor makes the controls, binds
// each to its key in store order, sets the choices shown before an entity is read and lays the
// groups out in two columns. AdaptToSheetKind then shows or hides the glow box, the one control
// here whose visibility depends on the kind of sheet.
CGoalBasicPage::CGoalBasicPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Basic"), pParent)
{
    QLineEdit* pName = TextBox(QStringLiteral(
        "The goal's name (netname). The game prints it in messages about the goal, and other entities can "
        "name it as their target."));
    CNumberEdit* pGoalNo = NumberBox(QStringLiteral(
        "The goal's number. Other goals and items act on this goal by it: activate, inactivate, remove, restore, "
        "or ask whether it is active. 0: no number."));
    CNumberEdit* pGroupNo = NumberBox(QStringLiteral(
        "The group the goal belongs to. Goals of one group can be activated, removed or restored together, and "
        "a goal can wait until all of a group are active. 0: no group."));
    QComboBox* pOwner = ListBox({QStringLiteral("No Team"), QStringLiteral("Team 1"), QStringLiteral("Team 2"),
                                 QStringLiteral("Team 3"), QStringLiteral("Team 4")},
                                QStringLiteral("The team that owns it. Messages for the owner go to this team; a goal "
                                               "item owned by a team is that team's flag, which the others steal."));
    QComboBox* pMin = SkillBox(QStringLiteral(
        "The lowest skill setting at which it exists; below it the goal is removed when the level starts."));
    QComboBox* pMax = SkillBox(QStringLiteral(
        "The highest skill setting at which it exists; above it the goal is removed when the level starts."));
    m_pGlowing = Check(QStringLiteral("Glowing"), QStringLiteral("The item glows where it lies, so that players "
                                                                 "see it from afar."));
    // Local, since nothing outside the constructor touches these boxes; m_pGlowing and
    // m_pGlowFrame are members because AdaptToSheetKind needs them.
    CNumberEdit* apScore[4];
    for (int i = 0; i < 4; ++i)
    {
        apScore[i] = NumberBox(QStringLiteral("Points added to the score of team %1 each time this activates "
                                              "(0 to 999).")
                                   .arg(i + 1));
    }
    const QString strState = QStringLiteral(
        "How the goal starts the level. Active: players can set it off. Inactive: it waits until another goal "
        "activates it. Removed: it is not in the game until another goal restores it.");
    QRadioButton* pActive = Radio(QStringLiteral("Active"), strState);
    QRadioButton* pInactive = Radio(QStringLiteral("Inactive"), strState);
    QRadioButton* pRemoved = Radio(QStringLiteral("Removed"), strState);
    QLineEdit* pMdl = TextBox(QStringLiteral("The model shown for it, such as progs/tf_flag.mdl. Empty: the goal "
                                             "is invisible."));
    QLineEdit* pSkin = TextBox(QStringLiteral("Which skin of the model is shown, from 0 (the flag's colour, for "
                                              "instance)."));
    QLineEdit* pNoise = TextBox(QStringLiteral("The sound played when it activates, such as "
                                               "misc/runekey.wav."));

    // The table, in store order.
    using EStore = CFieldBinding::EListStore;
    CFieldBinding& flags = Flags("goal_activation").ZeroKept([this] { return IsItem(); });
    // Bit 9, value 512, of the key that CActivationPage also binds for its bits 0, 1, 2 and 6.
    // Both pages pass ZeroKept the same item condition, so the two have to be changed together.
    Bit(m_pGlowing, flags, 9);
    // The defaults open the whole range, 0.0 to 3.0, and agree with list entries 0 and 3 selected
    // below. Raising only the lower one to 2 would leave the goal in skills 2 and 3.
    Skill(pMin, "ex_skill_min", "0.0", 0.0);
    Skill(pMax, "ex_skill_max", "3.0", 3.0);
    Number(pGoalNo, "goal_no", 0, 32000);
    Number(pGroupNo, "group_no", 0, 32000);
    List(pOwner, "owned_by", 0, 0, EStore::NotZero);
    static const char* const kScores[] = {"increase_team1", "increase_team2", "increase_team3", "increase_team4"};
    // Index 0 is team 1: box and key are paired by position, so both arrays must stay in the same
    // order. 999 is the limit that the help text of the boxes names.
    for (int i = 0; i < 4; ++i)
        Number(apScore[i], kScores[i], 0, 999);
    IntText(pSkin, "skin");
    State({pActive, pInactive, pRemoved}, "goal_state");
    Text(pMdl, "mdl", 256);
    Text(pNoise, "noise", 256);
    // Bound last although it is first on the page: the order here is that of storing, not of the
    // screen.
    Text(pName, "netname", 256);
    pInactive->setChecked(true);
    pMin->setCurrentIndex(0);
    pMax->setCurrentIndex(3);

    // Layout: identity and skill on the left, scores, state, looks on the right.
    auto* pPage = Grid(this);
    QGroupBox* pId = Group(QStringLiteral("ID"));
    QGridLayout* pIdGrid = Grid(pId);
    pIdGrid->addWidget(Label(QStringLiteral("Goal name"), pName), 0, 0);
    pIdGrid->addWidget(pName, 0, 1, 1, 3);
    pIdGrid->addWidget(Label(QStringLiteral("Goal Number"), pGoalNo), 1, 0);
    pIdGrid->addWidget(pGoalNo, 1, 1);
    pIdGrid->addWidget(Label(QStringLiteral("Group Number"), pGroupNo), 1, 2);
    pIdGrid->addWidget(pGroupNo, 1, 3);
    pIdGrid->addWidget(Label(QStringLiteral("Owned by"), pOwner), 2, 0);
    pIdGrid->addWidget(pOwner, 2, 1, 1, 3, Qt::AlignLeft);
    pPage->addWidget(pId, 0, 0);

    pPage->addWidget(SkillGroup(pMin, pMax), 1, 0);

    // The frame has no title and holds nothing but the glow box, so the two are hidden together;
    // otherwise an empty frame would stay on the page.
    m_pGlowFrame = Group(QString());
    Grid(m_pGlowFrame)->addWidget(m_pGlowing, 0, 0);
    pPage->addWidget(m_pGlowFrame, 2, 0);

    QGroupBox* pScores = Group(QStringLiteral("Scores"));
    QGridLayout* pScoreGrid = Grid(pScores);
    for (int i = 0; i < 4; ++i)
    {
        // Two teams to a row, each taking a column for the label and one for the box: i = 3 gives
        // row 1, label in column 2, box in column 3.
        pScoreGrid->addWidget(Label(QStringLiteral("Team %1").arg(i + 1), apScore[i]), i / 2, (i % 2) * 2);
        pScoreGrid->addWidget(apScore[i], i / 2, (i % 2) * 2 + 1);
    }
    pPage->addWidget(pScores, 0, 1);

    QGroupBox* pState = Group(QStringLiteral("Initial State"));
    QGridLayout* pStateGrid = Grid(pState);
    pStateGrid->addWidget(pActive, 0, 0);
    pStateGrid->addWidget(pInactive, 0, 1);
    pStateGrid->addWidget(pRemoved, 0, 2);
    pPage->addWidget(pState, 1, 1);

    QGroupBox* pLooks = Group(QStringLiteral("Appearance"));
    QGridLayout* pLooksGrid = Grid(pLooks);
    pLooksGrid->addWidget(Label(QStringLiteral("mdl"), pMdl), 0, 0);
    pLooksGrid->addWidget(pMdl, 0, 1);
    pLooksGrid->addWidget(Label(QStringLiteral("skin #"), pSkin), 0, 2);
    pLooksGrid->addWidget(pSkin, 0, 3);
    pSkin->setMaximumWidth(60);
    pPage->addWidget(pLooks, 2, 1);

    QGroupBox* pSound = Group(QStringLiteral("Sound"));
    QGridLayout* pSoundGrid = Grid(pSound);
    pSoundGrid->addWidget(Label(QStringLiteral("wave"), pNoise), 0, 0);
    pSoundGrid->addWidget(pNoise, 0, 1);
    pPage->addWidget(pSound, 3, 1);
    // Row 4 is empty and takes the spare height, so the groups above stay compact.
    pPage->setRowStretch(4, 1);
}

// Changes only visibility. The row for bit 9 stays in the table on other sheets too, so hiding the
// box does not unbind it.
void CGoalBasicPage::AdaptToSheetKind()
{
    Show({m_pGlowing, m_pGlowFrame}, IsItem());
}
