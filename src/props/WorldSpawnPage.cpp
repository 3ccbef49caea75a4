// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/WorldSpawnPage.h"

#include "props/NumberEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

// Builds the form for the level-wide keys and binds each control to the key it edits. The controls
// are made first as children of the page, then laid out, then bound, and the pull order is set
// last because it names the bound controls. That order differs from the rows on screen: if
// m_pSounds fails, light and message have already been pulled, while wad and worldtype have not.
CWorldSpawnPage::CWorldSpawnPage(CTavikDoc& doc, QWidget* pParent)
    : CBoundPage(doc, QStringLiteral("Basic"), pParent), m_pWad(new QLineEdit(this)), m_pMessage(new QLineEdit(this)),
      m_pWorldType(new QComboBox(this)), m_pSounds(new CNumberEdit(this)), m_pLight(new CNumberEdit(this))
{
    // Keep this order: the game numbers worldtype 0 for medieval, 1 for runic and 2 for base.
    m_pWorldType->addItems({QStringLiteral("Medieval"), QStringLiteral("Runic"), QStringLiteral("Present")});
    m_pSounds->setMaximumWidth(80);
    m_pLight->setMaximumWidth(80);
    m_pWorldType->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* pLayout = new QFormLayout(this);
    // Lets the two text boxes take the spare width, while the number boxes stop at their maximum
    // of 80.
    pLayout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    pLayout->addRow(QStringLiteral("WAD path"), m_pWad);
    pLayout->addRow(QStringLiteral("Level Name"), m_pMessage);
    pLayout->addRow(QStringLiteral("Type of Level"), m_pWorldType);
    pLayout->addRow(QStringLiteral("CD Track"), m_pSounds);
    pLayout->addRow(QStringLiteral("Default Light Level"), m_pLight);

    using EStore = CFieldBinding::EListStore;
    // The strings are the entity's key names and need not match the labels: "Level Name" edits
    // message and "CD Track" edits sounds.
    Text(m_pWad, "wad");
    Text(m_pMessage, "message");
    List(m_pWorldType, "worldtype", 0, 0, EStore::Always);
    Number(m_pSounds, "sounds");
    Number(m_pLight, "light");
    // A box that fails leaves its value and those pulled after it.
    DataExchange().SetPullOrder({m_pLight, m_pMessage, m_pSounds, m_pWad, m_pWorldType});
    m_pWad->setWhatsThis(QStringLiteral("The texture files (WADs) the level's textures come from, separated by "
                                        "semicolons; the compiler reads it, the game does not."));
    m_pMessage->setWhatsThis(QStringLiteral("The level's name, shown to players while it loads and in the "
                                            "scoreboard."));
    m_pWorldType->setWhatsThis(QStringLiteral("Which keys and sounds the level uses: Medieval, Runic or Present "
                                              "(base). The game picks the key models by it."));
    m_pSounds->setWhatsThis(QStringLiteral("The CD track played during the level; 0 plays none."));
    m_pLight->setWhatsThis(QStringLiteral("The light level of surfaces no light reaches; 0 leaves them dark."));
}
