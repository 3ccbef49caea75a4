// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/TeamsPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace
{
// Edits the settings of four teams through a single set of controls. The controls are bound to
// m_shown, a working copy of one entry of m_aSlots, and m_nShown says which. Loading splits the
// entity's keys into all four slots and copies the shown one out; storing first puts the working
// copy back, then writes the four slots to their keys. Choosing another team reads the controls,
// keeps the old slot and shows the new one, in that order. The class table ties each check box to
// its mask bit and menu line.
struct CClass
{
    const char* m_pszName; // check box
    // Not the table index: Spy is entry 7 but bit 8, Engineer entry 8 but bit 9, and Random
    // Playerclass entry 9 but bit 7. Shift by this field, not by the loop counter.
    int m_nBit; // in the illegal-class mask
    // Ends in a backslash and the letter n, two characters, not a real line break.
    const char* m_pszMenuLine;
};

// Check box order; the menu lists the classes by their keys 1-9, then 0.
const CClass kClasses[CTeamsPage::kClassCount] = {
    {"Scout", 0, "1.. Scout   \\n"},        {"Sniper", 1, "2.. Sniper  \\n"},
    {"Soldier", 2, "3.. Soldier \\n"},      {"Demolitions Man", 3, "4.. Demoman \\n"},
    {"Combat Medic", 4, "5.. Medic   \\n"}, {"Heavy Weapons Guy", 5, "6.. Hvwep   \\n"},
    {"Pyro", 6, "7.. Pyro    \\n"},         {"Spy", 8, "8.. Spy     \\n"},
    {"Engineer", 9, "9.. Engineer\\n"},     {"Random Playerclass", 7, "0.. Randompc\\n"},
};
// Bits 0 to 9, the ones the table uses. A class added with a higher bit needs this widened too, or
// its bit would also be kept as uncovered and could not be unticked.
constexpr int kCoveredBits = 0x3FF;

// In these four arrays the index is the team: entry t belongs to m_aSlots[t]. Go by the use made
// of a key here, not by its name.
const char* const kMasks[] = {"maxammo_shells", "maxammo_nails", "maxammo_rockets", "maxammo_cells"};
const char* const kLives[] = {"ammo_shells", "ammo_nails", "ammo_rockets", "ammo_cells"};
const char* const kPlayers[] = {"ammo_medikit", "ammo_detpack", "maxammo_medikit", "maxammo_detpack"};
const char* const kMenus[] = {"noise1", "noise2", "noise3", "noise4"};
} // namespace

// Adds the line of each class whose bit is clear, in table order. With mask 5 (bits 0 and 2) the
// Scout and Soldier lines are left out.
std::string CTeamsPage::BuildClassMenu(int nMask)
{
    std::string strMenu = "=== Choose your class ===\\n\\n";
    // The civilian mask has every bit set, so the heading stands alone.
    if (nMask == -1)
        return strMenu;
    for (const CClass& cls : kClasses)
    {
        if (!(nMask & (1 << cls.m_nBit)))
            strMenu += cls.m_pszMenuLine;
    }
    return strMenu;
}

CTeamsPage::CTeamsPage(CTavikDoc& doc, QWidget* pParent) : CTeamFortressPage(doc, QStringLiteral("Teams"), pParent)
{
    m_pTeam = ListBox(TeamList(), QStringLiteral("The team whose settings the page shows. Each team keeps its own."));
    // Matches the initial m_nShown of 0.
    m_pTeam->setCurrentIndex(0);
    m_pTeam->setAccessibleName(QStringLiteral("Team"));
    const QString strLives = QStringLiteral("How many lives each player of the team has; when they are used up "
                                            "he can only watch.");
    m_pInfinite = Radio(QStringLiteral("Infinite Lives"), strLives);
    QRadioButton* pLimitLives = Radio(QStringLiteral("Limit Lives to"), strLives);
    m_pLives = NumberBox(strLives);
    m_pLives->setAccessibleName(QStringLiteral("Lives"));
    const QString strPlayers = QStringLiteral("How many players the team takes at most; others must join another "
                                              "team.");
    m_pUnlimited = Radio(QStringLiteral("Unlimited Players"), strPlayers);
    QRadioButton* pLimitPlayers = Radio(QStringLiteral("Limit Players to"), strPlayers);
    m_pPlayers = NumberBox(strPlayers);
    m_pPlayers->setAccessibleName(QStringLiteral("Players"));
    for (int i = 0; i < kClassCount; ++i)
    {
        m_apClass[static_cast<std::size_t>(i)] = Check(
            QLatin1String(kClasses[i].m_pszName), QStringLiteral("Players of this team may not choose this class."));
    }
    m_pCivilian = Check(QStringLiteral("Can Only Play Civilian"),
                        QStringLiteral("Players of this team cannot choose a class: they play civilians, as the "
                                       "president in a hunted level."));
    m_pAutoBuild = Check(QStringLiteral("Auto Build Team's Class Menu"),
                         QStringLiteral("Writes the team's class menu (the list players choose their class from) "
                                        "with only the classes the team may play. Not kept in the map: tick it "
                                        "again after reopening."));

    // All the page's controls show one slot: the team chosen.
    CDataExchange& dx = DataExchange();
    // The exchange's numbers for the controls, gathered so that one binding can take them all.
    std::vector<std::size_t> aItems;
    aItems.push_back(dx.RadioGroup({m_pInfinite, pLimitLives}, m_shown.m_nLivesChoice));
    aItems.push_back(dx.NumberBox(m_pLives, m_shown.m_nLives, 0, 32000));
    aItems.push_back(dx.RadioGroup({m_pUnlimited, pLimitPlayers}, m_shown.m_nPlayersChoice));
    aItems.push_back(dx.NumberBox(m_pPlayers, m_shown.m_nPlayers, 0, 32000));
    for (int i = 0; i < kClassCount; ++i)
        aItems.push_back(
            dx.CheckBox(m_apClass[static_cast<std::size_t>(i)], m_shown.m_anIllegal[static_cast<std::size_t>(i)]));
    aItems.push_back(dx.CheckBox(m_pCivilian, m_shown.m_nCivilian));
    aItems.push_back(dx.CheckBox(m_pAutoBuild, m_shown.m_nAutoBuild));
    // One binding for all the controls, because which key a control edits depends on the team
    // chosen.
    CFieldBinding& teams = Custom({}, nullptr, nullptr);
    for (std::size_t n : aItems)
        teams.AddItem(n);
    std::vector<std::string> aKeys;
    for (const char* const* apKeys : {kMasks, kLives, kPlayers, kMenus})
        aKeys.insert(aKeys.end(), apKeys, apKeys + 4);
    teams.Keys(aKeys);
    teams.m_fnLoad = [this](CPropPage& page) {
        for (std::size_t t = 0; t < 4; ++t)
        {
            CTeamSlot& slot = m_aSlots[t];
            int nMask = 0;
            page.GetIntField(kMasks[t], nMask, 0);
            // A mask of -1 means civilian, not ten ticked boxes. The boxes and uncovered bits are
            // then cleared, so unticking civilian leaves a mask of 0.
            slot.m_nCivilian = nMask == -1 ? 1 : 0;
            // Keeps bits that have no check box, so that saving does not lose them. Mask 0x405
            // ticks Scout (bit 0) and Soldier (bit 2) and keeps 0x400 here.
            slot.m_nUncovered = nMask == -1 ? 0 : nMask & ~kCoveredBits;
            for (int i = 0; i < kClassCount; ++i)
                slot.m_anIllegal[static_cast<std::size_t>(i)] =
                    nMask != -1 && (nMask & (1 << kClasses[i].m_nBit)) ? 1 : 0;
            page.GetIntField(kLives[t], slot.m_nLives, 0);
            // A count of 0 stands for no limit and selects the first radio button.
            slot.m_nLivesChoice = slot.m_nLives != 0 ? 1 : 0;
            page.GetIntField(kPlayers[t], slot.m_nPlayers, 0);
            slot.m_nPlayersChoice = slot.m_nPlayers != 0 ? 1 : 0;
            // The auto-build flags are the page's own, not the entity's.
        }
        // m_nShown is left alone, so a reload stays on the team chosen.
        m_shown = m_aSlots[static_cast<std::size_t>(m_nShown)];
    };
    teams.m_fnStore = [this](CPropPage& page) {
        // The latest edits of the shown team are in m_shown alone until this copies them to its
        // slot.
        KeepSlot();
        for (std::size_t t = 0; t < 4; ++t)
        {
            const int nMask = MaskOf(m_aSlots[t]);
            // A team with no illegal class keeps whatever menu it has, even with the box ticked.
            if (m_aSlots[t].m_nAutoBuild && nMask != 0)
                page.SetStringField(kMenus[t], BuildClassMenu(nMask), true);
        }
        for (std::size_t t = 0; t < 4; ++t)
            page.SetIntField(kMasks[t], MaskOf(m_aSlots[t]), MaskOf(m_aSlots[t]) != 0);
        for (std::size_t t = 0; t < 4; ++t)
        {
            const CTeamSlot& slot = m_aSlots[t];
            // "Limit to" with 0 counts as no limit, as it does in the load above.
            page.SetIntField(kLives[t], slot.m_nLives, slot.m_nLivesChoice == 1 && slot.m_nLives != 0);
        }
        for (std::size_t t = 0; t < 4; ++t)
        {
            const CTeamSlot& slot = m_aSlots[t];
            page.SetIntField(kPlayers[t], slot.m_nPlayers, slot.m_nPlayersChoice == 1 && slot.m_nPlayers != 0);
        }
    };
    // Choosing a team only changes what is shown.
    connect(m_pTeam, &QComboBox::activated, this, &CTeamsPage::OnTeamChosen);

    auto* pPage = Grid(this);
    QGroupBox* pTeamGroup = Group(QStringLiteral("Team"));
    Grid(pTeamGroup)->addWidget(m_pTeam, 0, 0);
    pPage->addWidget(pTeamGroup, 0, 0);
    QGroupBox* pLimits = Group(QStringLiteral("Team Limits"));
    QGridLayout* pLimitGrid = Grid(pLimits);
    pLimitGrid->addWidget(m_pInfinite, 0, 0);
    pLimitGrid->addWidget(pLimitLives, 1, 0);
    pLimitGrid->addWidget(m_pLives, 1, 1);
    pLimitGrid->addWidget(m_pUnlimited, 2, 0);
    pLimitGrid->addWidget(pLimitPlayers, 3, 0);
    pLimitGrid->addWidget(m_pPlayers, 3, 1);
    pPage->addWidget(pLimits, 1, 0);
    QGroupBox* pIllegal = Group(QStringLiteral("Illegal Playerclasses"));
    QGridLayout* pIllegalGrid = Grid(pIllegal);
    // Fills downwards, two columns of five: entry 7 (Spy) lands in row 2, column 1.
    for (int i = 0; i < kClassCount; ++i)
        pIllegalGrid->addWidget(m_apClass[static_cast<std::size_t>(i)], i % 5, i / 5);
    pIllegalGrid->addWidget(m_pCivilian, 5, 0, 1, 2);
    pPage->addWidget(pIllegal, 0, 1, 2, 1);
    QGroupBox* pLast = Group(QString());
    Grid(pLast)->addWidget(m_pAutoBuild, 0, 0);
    pPage->addWidget(pLast, 2, 0, 1, 2);
    // The empty row 3 takes the spare height, which keeps the groups together at the top.
    pPage->setRowStretch(3, 1);
}

// Reverses the split made on load. Uncovered bits 0x400 with Scout and Spy ticked give 0x400 | 0x1
// | 0x100 = 0x501.
int CTeamsPage::MaskOf(const CTeamSlot& slot) const
{
    // Civilian overrides the class boxes, but their ticks stay in the slot and count again once it
    // is unticked.
    if (slot.m_nCivilian)
        return -1;
    int nMask = slot.m_nUncovered;
    for (int i = 0; i < kClassCount; ++i)
    {
        if (slot.m_anIllegal[static_cast<std::size_t>(i)])
            nMask |= 1 << kClasses[i].m_nBit;
    }
    return nMask;
}

// Copies m_shown, not the widgets, so the controls must have been read into it before.
void CTeamsPage::KeepSlot()
{
    // The slot's hidden bits are not among the controls.
    const int nUncovered = m_aSlots[static_cast<std::size_t>(m_nShown)].m_nUncovered;
    m_aSlots[static_cast<std::size_t>(m_nShown)] = m_shown;
    m_aSlots[static_cast<std::size_t>(m_nShown)].m_nUncovered = nUncovered;
}

// Expects m_nShown to name the new team already.
void CTeamsPage::ShowSlot()
{
    m_shown = m_aSlots[static_cast<std::size_t>(m_nShown)];
    UpdateData(false);
    // The rules read the widgets' check states, so they have to follow the update of the controls.
    ApplyEnableRules();
}

void CTeamsPage::OnTeamChosen(int nTeam)
{
    // The index goes straight into m_aSlots, which has four entries.
    if (nTeam < 0 || nTeam > 3)
        return;
    // Both steps must come before m_nShown changes, or the old team's edits would land in the new
    // team's slot.
    UpdateData(true);
    KeepSlot();
    m_nShown = nTeam;
    ShowSlot();
    OnFieldChanged();
}

void CTeamsPage::ApplyEnableRules()
{
    Enable({m_pLives}, !m_pInfinite->isChecked());
    Enable({m_pPlayers}, !m_pUnlimited->isChecked());
    bool bAny = false;
    for (QCheckBox* p : m_apClass)
    {
        // Disabling does not untick, so ticks under civilian still count for bAny.
        p->setEnabled(!m_pCivilian->isChecked());
        bAny = bAny || p->isChecked();
    }
    // Follows the class boxes alone: neither civilian nor an uncovered bit enables it.
    m_pAutoBuild->setEnabled(bAny);
}
