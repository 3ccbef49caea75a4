// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/ReturnBehaviorPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Builds the page on how a goal item gets back: it creates the controls, binds them to the item's
// fields and then lays them out in frames. Controls that are read again after construction are
// members; the rest are locals that live on as children in Qt's widget tree. The binding calls
// stand in store order, which differs from the order on screen, so moving one changes more than
// looks. ApplyEnableRules later greys the boxes that hang on a check box and leaves their contents
// alone.
CReturnBehaviorPage::CReturnBehaviorPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Return Behavior"), pParent)
{
    QCheckBox* pDropped = Check(QStringLiteral("Dropped by player"),
                                QStringLiteral("The item goes home at once when its carrier drops it (dies, or "
                                               "throws it), instead of lying where it fell."));
    QCheckBox* pRemoved = Check(QStringLiteral("Removed by a goal"),
                                QStringLiteral("The item goes home when a goal takes it from its carrier."));
    m_pUntouched = Check(QStringLiteral("Item is untouched for"),
                         QStringLiteral("A dropped item nobody picks up goes home after this many seconds."));
    m_pSeconds = NumberBox(QStringLiteral("The seconds a dropped item lies untouched before it goes home (0 to "
                                          "3600)."));
    m_pRemoveInstead = Check(QStringLiteral("Remove Instead"),
                             QStringLiteral("When the time is up the item is removed from the game instead of "
                                            "going home."));
    const QString strDies = QStringLiteral("What happens to the item when its carrier dies: he keeps it (it "
                                           "respawns with him) or drops it where he fell.");
    QRadioButton* pKeeps = Radio(QStringLiteral("Carrier keeps Item"), strDies);
    QRadioButton* pDrops = Radio(QStringLiteral("Carrier drops Item"), strDies);
    m_pActivate = Check(QStringLiteral("Activate Goal"),
                        QStringLiteral("The goal of this number is activated when the item goes home."));
    // The number box copies its help from the check box, so the check box has to be made first.
    m_pActivateNo = NumberBox(m_pActivate->whatsThis());
    QCheckBox* pKeepEffects = Check(QStringLiteral("Do NOT remove Effects"),
                                    QStringLiteral("The effects the item gave its carrier stay after it goes home."));

    struct CMessage
    {
        const char* m_pszKey;
        const char* m_pszHelp;
    };
    // QLatin1String takes one byte for one character, so these help texts have to stay within
    // Latin-1.
    const auto fnBox = [this](const char* pszHelp) { return TextBox(QLatin1String(pszHelp)); };
    QLineEdit* pReturnOwner = fnBox("Printed to the team that owns the item when it goes home.");
    QLineEdit* pReturnOther = fnBox("Printed to the other teams when the item goes home.");
    QLineEdit* pDropOwner = fnBox("Printed to the owner team when the item is dropped.");
    QLineEdit* pDropOwnerNamed = fnBox("Printed to the owner team when the item is dropped, after the name of the "
                                       "player who dropped it.");
    QLineEdit* pDropOther = fnBox("Printed to the other teams when the item is dropped.");
    QLineEdit* pDropOtherNamed = fnBox("Printed to the other teams when the item is dropped, after the name of "
                                       "the player who dropped it.");
    // The plain and the named boxes have the same visible labels, and the "[Player's Name]" label
    // beside them is no box's buddy. Without names of their own, a screen reader could not tell
    // the two kinds apart.
    pDropOwnerNamed->setAccessibleName(QStringLiteral("Owner [Player's Name]"));
    pDropOtherNamed->setAccessibleName(QStringLiteral("Everyone Else [Player's Name]"));

    // The table, in store order. An item without the field has none of
    // the bits, as on every other page of the sheet and as the game reads it.
    CFieldBinding& activation = Flags("goal_activation").ZeroKept();
    // The numbers are bit positions, not masks: 3, 5, 7 and 10 are no powers of two. Keeps goes
    // with bit 8 and Drops with bit 2, in the same field as the check boxes below.
    RadioBits({pKeeps, pDrops}, activation, {8, 2});
    Bit(pDropped, activation, 3);
    Bit(pRemoved, activation, 4);
    Bit(m_pUntouched, activation, 7);
    Bit(pKeepEffects, activation, 10);
    // The box words the choice the other way round from the bit: ticked stands for bit 5 clear,
    // unticked for bit 5 set.
    Bit(m_pRemoveInstead, activation, 5).Inverted();
    // The time is not guarded by m_pUntouched, which has bit 7 to itself and merely greys this
    // box. The goal number below differs: its check box has no bit and works through Guarded.
    Number(m_pSeconds, "pausetime", 0, 3600);
    Guarded(m_pActivate, m_pActivateNo, "impulse", 0, 32000);
    // std::pair turns the literals into const char*, so the six pairs have one type, which the
    // braced list needs. The drop messages are bound first although their frame comes last on the
    // page.
    for (const auto& [pEdit, pszKey] :
         {std::pair{pDropOwner, "team_drop"}, std::pair{pDropOwnerNamed, "netname_team_drop"},
          std::pair{pDropOther, "non_team_drop"}, std::pair{pDropOtherNamed, "netname_non_team_drop"},
          std::pair{pReturnOwner, "noise3"}, std::pair{pReturnOther, "noise4"}})
        Text(pEdit, pszKey).Terminated();

    auto* pPage = Grid(this);
    QGroupBox* pReturn = Group(QStringLiteral("Return If:"));
    QGridLayout* pReturnGrid = Grid(pReturn);
    pReturnGrid->addWidget(pDropped, 0, 0, 1, 3);
    pReturnGrid->addWidget(pRemoved, 1, 0, 1, 3);
    pReturnGrid->addWidget(m_pUntouched, 2, 0);
    pReturnGrid->addWidget(m_pSeconds, 2, 1);
    pReturnGrid->addWidget(Label(QStringLiteral("seconds:"), nullptr), 2, 2);
    pReturnGrid->addWidget(m_pRemoveInstead, 3, 0, 1, 3, Qt::AlignRight);
    pPage->addWidget(pReturn, 0, 0, 2, 1);
    QGroupBox* pDies = Group(QStringLiteral("If Carrier dies:"));
    QGridLayout* pDiesGrid = Grid(pDies);
    pDiesGrid->addWidget(pKeeps, 0, 0);
    pDiesGrid->addWidget(pDrops, 1, 0);
    pPage->addWidget(pDies, 0, 1);
    QGroupBox* pWhen = Group(QStringLiteral("When Item is returned:"));
    QGridLayout* pWhenGrid = Grid(pWhen);
    pWhenGrid->addWidget(m_pActivate, 0, 0);
    pWhenGrid->addWidget(m_pActivateNo, 0, 1);
    pWhenGrid->addWidget(pKeepEffects, 1, 0, 1, 2);
    pPage->addWidget(pWhen, 1, 1);
    QGroupBox* pReturnMessages = Group(QStringLiteral("Return Messages"));
    QGridLayout* pRmGrid = Grid(pReturnMessages);
    pRmGrid->addWidget(Label(QStringLiteral("Owner"), pReturnOwner), 0, 0);
    pRmGrid->addWidget(pReturnOwner, 0, 1);
    pRmGrid->addWidget(Label(QStringLiteral("Everyone else"), pReturnOther), 1, 0);
    pRmGrid->addWidget(pReturnOther, 1, 1);
    // The span of two columns also matters to OrderTabs: it starts a new band, so Tab reaches the
    // messages only after both columns above them.
    pPage->addWidget(pReturnMessages, 2, 0, 1, 2);
    QGroupBox* pDropMessages = Group(QStringLiteral("Dropped Messages:"));
    QGridLayout* pDmGrid = Grid(pDropMessages);
    pDmGrid->addWidget(Label(QStringLiteral("Owner"), pDropOwner), 0, 0);
    pDmGrid->addWidget(pDropOwner, 0, 1);
    pDmGrid->addWidget(Label(QStringLiteral("Owner"), pDropOwnerNamed), 1, 0);
    pDmGrid->addWidget(pDropOwnerNamed, 1, 1);
    pDmGrid->addWidget(Label(QStringLiteral("[Player's Name]"), nullptr), 1, 2);
    pDmGrid->addWidget(Label(QStringLiteral("Everyone Else"), pDropOther), 2, 0);
    pDmGrid->addWidget(pDropOther, 2, 1);
    pDmGrid->addWidget(Label(QStringLiteral("Everyone Else"), pDropOtherNamed), 3, 0);
    pDmGrid->addWidget(pDropOtherNamed, 3, 1);
    pDmGrid->addWidget(Label(QStringLiteral("[Player's Name]"), nullptr), 3, 2);
    pPage->addWidget(pDropMessages, 3, 0, 1, 2);
    pPage->setRowStretch(4, 1);
    // Done once both buttons sit in the frame pDies. As the only radio buttons there they exclude
    // each other, so checking this one leaves Keeps unchecked.
    pDrops->setChecked(true);
}

// Works from the present state of the two check boxes alone, so it can run any number of times
// with the same result.
void CReturnBehaviorPage::ApplyEnableRules()
{
    m_pActivateNo->setEnabled(m_pActivate->isChecked());
    Enable({m_pSeconds, m_pRemoveInstead}, m_pUntouched->isChecked());
}
