#include "props/WorldSpawnPage.h"

#include "props/NumberEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

CWorldSpawnPage::CWorldSpawnPage(CTavikDoc& doc, QWidget* pParent)
    : CPropPage(doc, QStringLiteral("Basic"), pParent), m_pWad(new QLineEdit(this)), m_pMessage(new QLineEdit(this)),
      m_pWorldType(new QComboBox(this)), m_pSounds(new CNumberEdit(this)), m_pLight(new CNumberEdit(this))
{
    m_pWorldType->addItems({QStringLiteral("Medieval"), QStringLiteral("Runic"), QStringLiteral("Present")});
    m_pSounds->setMaximumWidth(80);
    m_pLight->setMaximumWidth(80);
    m_pWorldType->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* pLayout = new QFormLayout(this);
    pLayout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    pLayout->addRow(QStringLiteral("WAD path"), m_pWad);
    pLayout->addRow(QStringLiteral("Level Name"), m_pMessage);
    pLayout->addRow(QStringLiteral("Type of Level"), m_pWorldType);
    pLayout->addRow(QStringLiteral("CD Track"), m_pSounds);
    pLayout->addRow(QStringLiteral("Default Light Level"), m_pLight);

    // Pull order; a box that fails leaves its member and the later ones.
    CDataExchange& dx = DataExchange();
    dx.NumberBox(m_pLight, m_nLight);
    dx.TextBox(m_pMessage, m_strMessage);
    dx.NumberBox(m_pSounds, m_nSounds);
    dx.TextBox(m_pWad, m_strWad);
    dx.ComboIndex(m_pWorldType, m_nWorldType);
}

void CWorldSpawnPage::ReadEntity()
{
    if (IsBound())
    {
        GetStringField("wad", m_strWad, "");
        GetStringField("message", m_strMessage, "");
        GetIntField("worldtype", m_nWorldType, 0);
        GetIntField("sounds", m_nSounds, 0);
        GetIntField("light", m_nLight, 0);
        UpdateData(false);
    }
    CPropPage::ReadEntity();
}

void CWorldSpawnPage::WriteEntity()
{
    if (IsBound())
    {
        UpdateData(true);
        SetStringField("wad", m_strWad, true);
        SetStringField("message", m_strMessage, true);
        SetIntField("worldtype", m_nWorldType, true);
        SetIntField("sounds", m_nSounds, m_nSounds != 0);
        SetIntField("light", m_nLight, m_nLight != 0);
    }
    CPropPage::WriteEntity();
}
