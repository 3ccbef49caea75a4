// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/BoundPage.h"

class CNumberEdit;
class QComboBox;
class QLineEdit;

// "Basic" of the worldspawn sheet: the level-wide settings a Quake level
// keeps in its worldspawn entity.
class CWorldSpawnPage : public CBoundPage
{
    Q_OBJECT

public:
    explicit CWorldSpawnPage(CTavikDoc& doc, QWidget* pParent = nullptr);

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
};
