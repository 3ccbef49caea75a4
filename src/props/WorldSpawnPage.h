#pragma once

// "Basic" of the worldspawn sheet: the level-wide settings a Quake level
// keeps in its worldspawn entity.

#include "props/PropPage.h"

#include <string>

class CNumberEdit;
class QComboBox;
class QLineEdit;

class CWorldSpawnPage : public CPropPage
{
    Q_OBJECT

public:
    explicit CWorldSpawnPage(CTavikDoc& doc, QWidget* pParent = nullptr);

    void ReadEntity() override;
    void WriteEntity() override;

    QLineEdit* GetWadEdit() const { return m_pWad; }
    QLineEdit* GetMessageEdit() const { return m_pMessage; }
    QComboBox* GetWorldTypeCombo() const { return m_pWorldType; }
    CNumberEdit* GetSoundsEdit() const { return m_pSounds; }
    CNumberEdit* GetLightEdit() const { return m_pLight; }

private:
    QLineEdit* m_pWad;
    QLineEdit* m_pMessage;
    QComboBox* m_pWorldType;
    CNumberEdit* m_pSounds;
    CNumberEdit* m_pLight;

    std::string m_strWad;
    std::string m_strMessage;
    int m_nWorldType = -1;
    int m_nSounds = 0;
    int m_nLight = 0;
};
