// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/MapType.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QListWidget;

// Options > Entity Definitions: the definition files of each map type, in
// the order they are read (a later file replaces classes of an earlier
// one). OK keeps them in the settings.
class CDefinitionsDlg : public QDialog
{
    Q_OBJECT

public:
    // Asks for a definition file to add; none when the user cancels.
    using FnChooseFile = std::function<std::optional<QString>()>;

    // Without a chooser, Add opens the file dialog itself.
    explicit CDefinitionsDlg(EMapType nMapType, QWidget* pParent = nullptr, FnChooseFile fnChoose = {});

    QComboBox* GetMapTypeCombo() const { return m_pMapType; }
    QListWidget* GetFileList() const { return m_pFiles; }
    const QStringList& GetFiles(EMapType nMapType) const { return m_aFiles[static_cast<std::size_t>(nMapType)]; }
    void AddFile(const QString& strPath);
    // Writes the lists into the settings.
    void Save() const;

private:
    void ShowMapType(int nIndex);
    void KeepList();

    QComboBox* m_pMapType;
    QListWidget* m_pFiles;
    std::array<QStringList, 4> m_aFiles;
    int m_nShown = -1;
};
