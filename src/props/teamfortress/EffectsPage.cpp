// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/EffectsPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

// Edits what a goal does once it is set off: how long it stays active, how long it pauses first,
// which items it gives or takes and which goal it activates in turn. The constructor makes the
// controls, binds them in store order and lays them out. The stay-active choice has a hand-written
// load and store, sharing m_nStay, m_nWait and the row pointer m_pWaitRow, because a radio pair
// and a number box together stand for one key, wait. ApplyEnableRules greys controls whose check
// box or radio button is off.
CEffectsPage::CEffectsPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Effects"), pParent)
{
    const QString strStay = QStringLiteral(
        "How long the goal stays active once set off before it can be set off again: for a number of seconds, "
        "or for ever (it then never resets).");
    m_pFor = Radio(QStringLiteral("For"), strStay);
    m_pForever = Radio(QStringLiteral("Forever"), strStay);
    m_pWait = NumberBox(strStay, true);
    m_pWait->setAccessibleName(QStringLiteral("For seconds"));
    m_pRemoveAfter = Check(QStringLiteral("Remove After Activation"),
                           QStringLiteral("The goal removes itself once it has been activated: it works once."));
    m_pApplyToAp = Check(QStringLiteral("Activated Goals apply their effects to AP"),
                         QStringLiteral("The goals this one activates give their effects to the player who set "
                                        "this one off, not to nobody."));
    m_pAllActive = Check(QStringLiteral("If all the Goals in Group number"),
                         QStringLiteral("Once every goal of this group is active, the goal named on the right is "
                                        "activated: several points that must all be captured."));
    m_pAllGroup = NumberBox(m_pAllActive->whatsThis());
    m_pThenGoal = NumberBox(QStringLiteral("The goal activated once every goal of the group is active."));
    CNumberEdit* pDelay = NumberBox(QStringLiteral("Seconds between the goal being set off and its effects "
                                                   "happening."),
                                    true);
    pDelay->setAccessibleName(QStringLiteral("Pause seconds"));
    QCheckBox* pEndLevel =
        Check(QStringLiteral("End the level"), QStringLiteral("Activating it ends the level and shows the scores."));
    m_pGive = Check(QStringLiteral("Give Item to APA"),
                    QStringLiteral("The goal item of this number is given to the players the goal affects (APA): "
                                   "a flag handed over, a key, a backpack."));
    m_pGiveNo = NumberBox(m_pGive->whatsThis());
    m_pItemApplies = Check(QStringLiteral("Item applies its effects to APA"),
                           QStringLiteral("The item given also applies its own effects (its Player Effects page) "
                                          "to the players who receive it. Unchecked, they only carry it."));
    // Caption, key and help of three rows that work alike. The row number is also the index into
    // m_apItemChecks and m_apItemEdits, so their size of 3 and the loops over them must follow
    // when a row is added.
    static const char* const kItemRows[][3] = {
        {"Remove Item from APA", "axhitme", "The goal item of this number is taken from the players affected."},
        {"Remove from APA Items from Group", "remove_item_group",
         "Every goal item of this group is taken from the players affected."},
        {"Return Item if it isn't being carried", "return_item_no",
         "The goal item of this number goes back to its starting place, unless someone carries it."},
    };
    for (int i = 0; i < 3; ++i)
    {
        m_apItemChecks[i] = Check(QLatin1String(kItemRows[i][0]), QLatin1String(kItemRows[i][2]));
        m_apItemEdits[i] = NumberBox(QLatin1String(kItemRows[i][2]));
    }

    // The table, in store order.
    const std::size_t nStay = DataExchange().RadioGroup({m_pFor, m_pForever}, m_nStay);
    // The lower limit is -1, not 0, because a loaded "for ever" puts that -1 into the box.
    const std::size_t nWait = DataExchange().NumberBox(m_pWait, m_nWait, -1, 32000);
    // The callbacks reach the row through m_pWaitRow, which is set only when this statement ends,
    // so they must not run before then. The row's address also has to stay valid as more rows are
    // added.
    m_pWaitRow = &Custom(
                      {nStay, nWait},
                      [this](CPropPage& page) {
                          std::string strRaw;
                          page.GetIntField("wait", m_nWait, 0);
                          // The text is read as well as the number to notice a fraction: 2.5
                          // differs from its whole number, so the row keeps the loaded text, and
                          // while it is kept the store below leaves the field as it was.
                          page.GetStringField("wait", strRaw);
                          m_nStay = m_nWait == -1 ? 1 : 0;
                          // Seconds with a fraction: the box shows whole ones only.
                          if (CPropPage::ParseFloat(strRaw) != static_cast<double>(m_nWait))
                              m_pWaitRow->KeepLoaded(strRaw);
                      },
                      [this](CPropPage& page) {
                          if (m_pWaitRow->IsKept())
                              return;
                          // Forever wins over whatever the box holds. A -1 typed under "For" is
                          // stored as -1 too, and so loads as Forever the next time.
                          if (m_nStay == 1)
                              page.SetIntField("wait", -1, true);
                          else
                              page.SetIntField("wait", m_nWait, m_nWait != 0);
                      })
                      .Keys({"wait"});
    Number(pDelay, "delay_time", 0, 32000);
    // Made here, between delay_time and items, although it is placed last in the layout; moving
    // the call would shift whatever rows it binds within the store order.
    QGroupBox* pTable = TargetTable();
    // The lambda on bit 3 of goal_result captures this row by reference and is used after the
    // constructor returns, so the row must stay where it is.
    CFieldBinding& give = Guarded(m_pGive, m_pGiveNo, "items", 0, 32000);
    for (int i = 0; i < 3; ++i)
        Guarded(m_apItemChecks[i], m_apItemEdits[i], kItemRows[i][1], 0, 32000);
    Guarded(m_pAllActive, m_pAllGroup, "all_active", 0, 32000);
    Number(m_pThenGoal, "last_impulse", 0, 32000).When([this] { return m_pAllActive->isChecked(); });
    // Each tick sets its bit, except for the inverted one. Remove After Activation and End the
    // level, with an item given that does not apply its effects, make 1 + 4 + 8 = 13; letting the
    // item apply them makes 5.
    CFieldBinding& result = Flags("goal_result");
    Bit(m_pRemoveAfter, result, 0);
    Bit(m_pApplyToAp, result, 1);
    Bit(pEndLevel, result, 2);
    // The bit tells items given NOT to apply their effects; it is touched
    // only while an item is given.
    Bit(m_pItemApplies, result, 3).Inverted().When([&give] { return give.m_nCheck != 0 && give.m_nValue != 0; });

    // Layout.
    auto* pPage = Grid(this);
    QGroupBox* pStay = Group(QStringLiteral("Stay Active:"));
    QGridLayout* pStayGrid = Grid(pStay);
    pStayGrid->addWidget(m_pFor, 0, 0);
    pStayGrid->addWidget(m_pWait, 0, 1);
    pStayGrid->addWidget(Label(QStringLiteral("seconds"), nullptr), 0, 2);
    pStayGrid->addWidget(m_pForever, 1, 0);
    pStayGrid->addWidget(m_pRemoveAfter, 2, 0, 1, 3);
    pPage->addWidget(pStay, 0, 0);

    QGroupBox* pPause = Group(QStringLiteral("Pause Before Activation:"));
    QGridLayout* pPauseGrid = Grid(pPause);
    pPauseGrid->addWidget(pDelay, 0, 0);
    pPauseGrid->addWidget(Label(QStringLiteral("seconds"), nullptr), 0, 1);
    pPauseGrid->setColumnStretch(2, 1);
    pPage->addWidget(pPause, 1, 0);

    QGroupBox* pGeneral = Group(QStringLiteral("General"));
    Grid(pGeneral)->addWidget(pEndLevel, 0, 0);
    pPage->addWidget(pGeneral, 2, 0);

    QGroupBox* pBehaviors = Group(QStringLiteral("Goal Behaviors"));
    QGridLayout* pBehGrid = Grid(pBehaviors);
    pBehGrid->addWidget(m_pApplyToAp, 0, 0, 1, 2);
    pBehGrid->addWidget(m_pAllActive, 1, 0);
    pBehGrid->addWidget(m_pAllGroup, 1, 1);
    pBehGrid->addWidget(Label(QStringLiteral("are active, then activate Goal number"), m_pThenGoal), 2, 0);
    pBehGrid->addWidget(m_pThenGoal, 2, 1);
    pPage->addWidget(pBehaviors, 0, 1);

    QGroupBox* pItems = Group(QStringLiteral("Goal Item Behavior"));
    QGridLayout* pItemGrid = Grid(pItems);
    pItemGrid->addWidget(m_pGive, 0, 0);
    pItemGrid->addWidget(m_pGiveNo, 0, 1);
    pItemGrid->addWidget(m_pItemApplies, 1, 0, 1, 2, Qt::AlignRight);
    for (int i = 0; i < 3; ++i)
    {
        pItemGrid->addWidget(m_apItemChecks[i], 2 + i, 0);
        pItemGrid->addWidget(m_apItemEdits[i], 2 + i, 1);
    }
    pPage->addWidget(pItems, 1, 1, 2, 1);
    pPage->addWidget(pTable, 3, 0, 1, 2, Qt::AlignLeft);
    pPage->setRowStretch(4, 1);
}

void CEffectsPage::ApplyEnableRules()
{
    m_pWait->setEnabled(m_pFor->isChecked());
    // The number may still be 0 while both controls are open; the bit for "applies its effects" is
    // then left untouched, as its condition asks for a number too.
    const bool bGive = m_pGive->isChecked();
    Enable({m_pGiveNo, m_pItemApplies}, bGive);
    for (int i = 0; i < 3; ++i)
        m_apItemEdits[i]->setEnabled(m_apItemChecks[i]->isChecked());
    int nWait = 0;
    // Follows the number, not the radio buttons: 5, or a box that yields no number, leaves the
    // check box open, while -1 greys it.
    m_pRemoveAfter->setEnabled(!m_pWait->GetValue(nWait) || nWait >= 0);
    Enable({m_pAllGroup, m_pThenGoal}, m_pAllActive->isChecked());
    // A timer goal has no player to hand effects to.
    m_pApplyToAp->setEnabled(!IsTimer());
}
