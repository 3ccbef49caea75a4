// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/DetectBasicPage.h"

#include "props/teamfortress/MenuEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace
{
// Edits the map-wide game settings: the flags and the respawn delay are bits of one key, impulse,
// while the texts and the hook have keys of their own. The constructor makes the controls, binds
// them in store order, lays them out and sets the choices shown before an entity is read. The team
// menu is held in m_strMenu with CR LF line ends, and two helpers turn it from and to the escaped
// form of the field. ReadEntity and ApplyEnableRules both write the respawn label from kDelays, so
// that array and the slider's range must agree.
const char* const kDelays[] = {"0", "5", "10", "20"};

// The team menu's lines: CR LF in the box, the line escape in the field.
std::string EscapesToLines(std::string str)
{
    std::string strResult;
    std::size_t nAt = 0;
    // Each pass moves the text before the escape to the result and erases it together with the two
    // characters of the escape, backslash and n, so the search starts at the front again. What
    // follows the last escape is added at the end.
    while ((nAt = str.find("\\n")) != std::string::npos)
    {
        strResult += str.substr(0, nAt) + "\r\n";
        str.erase(0, nAt + 2);
    }
    return strResult + str;
}

// Works on a copy, so the caller's text stays as it is. Only CR LF pairs become escapes; a lone LF
// passes through unchanged.
std::string LinesToEscapes(std::string str)
{
    // A nonempty text gets a final line end, so the stored menu ends with an escape: lines A and B
    // without one become A\nB\n. An empty text stays empty.
    if (!str.empty() && !str.ends_with("\r\n"))
        str += "\r\n";
    std::string strResult;
    std::size_t nAt = 0;
    while ((nAt = str.find("\r\n")) != std::string::npos)
    {
        strResult += str.substr(0, nAt) + "\\n";
        str.erase(0, nAt + 2);
    }
    return strResult + str;
}
} // namespace

QString CDetectBasicPage::DefaultTeamMenu()
{
    return QStringLiteral("=== Choose your team ===\r\n\r\n1.. Team One  \r\n2.. Team Two  \r\n3.. Team Three\r\n"
                          "4.. Team Four \r\n\r\n\r\n\r\n\r\n7.. Bind my keys for me!\r\n\r\nFor full details on this "
                          "patch:\r\nsee the TeamFortress pages of your server\r\n");
}

CDetectBasicPage::CDetectBasicPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Basic"), pParent)
{
    const QString strSkin = QStringLiteral(
        "ClasSkin: every player wears the skin of his class. MultiSkin: skins show the player's team colour "
        "instead.");
    QRadioButton* pClasSkin = Radio(QStringLiteral("ClasSkin"), strSkin);
    QRadioButton* pMultiSkin = Radio(QStringLiteral("MultiSkin"), strSkin);
    const QString strScore = QStringLiteral(
        "Individual Frags: the scoreboard counts each player's frags. Team Scores: it counts the teams' scores "
        "(captures and other goals).");
    QRadioButton* pFrags = Radio(QStringLiteral("Individual Frags"), strScore);
    QRadioButton* pTeamScores = Radio(QStringLiteral("Team Scores"), strScore);
    QCheckBox* pPersist = Check(QStringLiteral("Class Persistance"),
                                QStringLiteral("Players keep their class from one level to the next."));
    QCheckBox* pAutoteam =
        Check(QStringLiteral("Autoteam"), QStringLiteral("New players are put on the team with the fewest players."));
    QCheckBox* pCheat = Check(QStringLiteral("Cheat Checking"),
                              QStringLiteral("The server checks players for known cheats (changed models and "
                                             "skins, speed)."));
    QCheckBox* pHook = Check(QStringLiteral("Grappling Hook"),
                             QStringLiteral("Players have the grappling hook. Unchecked, the level has none."));
    m_pDelay = new QSlider(Qt::Horizontal, this);
    m_pDelay->setRange(0, 3);
    m_pDelay->setPageStep(1);
    m_pDelay->setTickPosition(QSlider::TicksBelow);
    m_pDelay->setWhatsThis(QStringLiteral("How long a killed player waits before he can respawn: 0, 5, 10 or 20 "
                                          "seconds."));
    m_pDelayLabel = Label(QStringLiteral("20 seconds"), m_pDelay);
    m_pDelay->setAccessibleName(QStringLiteral("Delay"));
    QLineEdit* pLocalCmd = TextBox(QStringLiteral(
        "Console commands the server runs when the level starts, such as setting the frag limit; separate "
        "them with \\n."));
    QLineEdit* pMapHelp = TextBox(QStringLiteral("The text players see when they type the 'maphelp' command: "
                                                 "what the level's goals are."));
    m_pMenu = new CMenuEdit(this);
    m_pMenu->setWhatsThis(QStringLiteral(
        "The menu players see when they join and choose a team, one line per line of the menu. Letters are "
        "shown in capitals."));
    m_pMenu->setPlainText(DefaultTeamMenu().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // The table, in store order. Without the field, autoteam alone is on.
    CFieldBinding& impulse = Flags("impulse", 64).ZeroKept();
    // MultiSkin is bit 0 and Team Scores bit 7; the other choice of each pair has no bit (-1).
    // MultiSkin with Class Persistance, Autoteam and a 10 second delay gives 1 + 2 + 64 + 32 = 99.
    RadioBits({pClasSkin, pMultiSkin}, impulse, {-1, 0});
    RadioBits({pFrags, pTeamScores}, impulse, {-1, 7});
    Bit(pPersist, impulse, 1);
    Bit(pAutoteam, impulse, 6);
    Bit(pCheat, impulse, 2);
    // Positions 0 to 3 need two bits, here 4 and 5, just below autoteam's bit 6; position 2 adds
    // 32.
    BitsSlider(m_pDelay, impulse, 4);
    CheckValue(pHook, "hook_out", true);
    // Puts impulse after hook_out in the store order, though its binding was made first.
    StoreHere(impulse);
    Text(pLocalCmd, "message", 256).Terminated();
    Text(pMapHelp, "non_team_broadcast", 256).Terminated();
    Custom(
        {DataExchange().MultiLineBox(m_pMenu, m_strMenu)},
        [this](CPropPage& page) {
            page.GetStringField("team_broadcast", m_strMenu);
            m_strMenu = EscapesToLines(m_strMenu);
        },
        [this](CPropPage& page) { page.SetStringField("team_broadcast", LinesToEscapes(m_strMenu), true); })
        .Keys({"team_broadcast"});

    auto* pPage = Grid(this);
    QGroupBox* pGeneral = Group(QStringLiteral("General Flags"));
    QGridLayout* pGenGrid = Grid(pGeneral);
    pGenGrid->addWidget(pClasSkin, 0, 0);
    pGenGrid->addWidget(pMultiSkin, 1, 0);
    pGenGrid->addWidget(pFrags, 0, 1);
    pGenGrid->addWidget(pTeamScores, 1, 1);
    pGenGrid->addWidget(pPersist, 2, 0);
    pGenGrid->addWidget(pAutoteam, 2, 1);
    pGenGrid->addWidget(pCheat, 3, 0);
    pGenGrid->addWidget(pHook, 3, 1);
    pPage->addWidget(pGeneral, 0, 0);
    QGroupBox* pRespawn = Group(QStringLiteral("Respawn Delay"));
    QGridLayout* pRespawnGrid = Grid(pRespawn);
    pRespawnGrid->addWidget(m_pDelay, 0, 0);
    pRespawnGrid->addWidget(m_pDelayLabel, 1, 0, Qt::AlignHCenter);
    pPage->addWidget(pRespawn, 1, 0);
    QGroupBox* pStrings = Group(QStringLiteral("Strings"));
    QGridLayout* pStrGrid = Grid(pStrings);
    pStrGrid->addWidget(Label(QStringLiteral("Localcmd's (seperate with \"\\n\")"), pLocalCmd), 0, 0);
    pStrGrid->addWidget(pLocalCmd, 1, 0);
    pStrGrid->addWidget(Label(QStringLiteral("'maphelp'"), pMapHelp), 2, 0);
    pStrGrid->addWidget(pMapHelp, 3, 0);
    pStrGrid->addWidget(Label(QStringLiteral("Team Menu"), m_pMenu), 4, 0);
    pStrGrid->addWidget(m_pMenu, 5, 0);
    pPage->addWidget(pStrings, 0, 1, 3, 1);
    pPage->setRowStretch(2, 1);
    pPage->setColumnStretch(1, 1);
    // The first three choices agree with the 64 that impulse falls back to: bits 0 and 7 clear,
    // bit 6 set.
    pClasSkin->setChecked(true);
    pFrags->setChecked(true);
    pAutoteam->setChecked(true);
    pHook->setChecked(true);
}

// Has nothing to enable and serves to refresh the label: position 2 gives "10 Seconds". The & 3
// keeps the index within the four entries of kDelays.
void CDetectBasicPage::ApplyEnableRules()
{
    // Moved by the user (and after every exchange): capital S.
    m_pDelayLabel->setText(QStringLiteral("%1 Seconds").arg(QLatin1String(kDelays[m_pDelay->value() & 3])));
}

void CDetectBasicPage::ReadEntity()
{
    // The base class must read first: that sets the slider, and the refresh after the exchange
    // writes the capital S form, which is then replaced by the lower case one. Without a bound
    // entity the label is left alone.
    CTeamFortressPage::ReadEntity();
    if (IsBound())
        m_pDelayLabel->setText(QStringLiteral("%1 seconds").arg(QLatin1String(kDelays[m_pDelay->value() & 3])));
}
