// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/FileStamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class CReloadBar;
class CTavikApp;
class CTavikDoc;

// Watches the open file for other programs writing it and raises the
// reload bar when one did. What tells their writes from the window's own
// saves is the document's record of the file as it last read or wrote it.
// The folder is watched too: an editor or compiler that writes a new file
// and renames it over the old one leaves the old one's watch with nothing.
class CDiskWatch : public QObject
{
    Q_OBJECT

public:
    // How long writes must rest before the file is looked at.
    static constexpr int kSettleDelay = 150;

    CDiskWatch(CTavikApp& app, CTavikDoc& doc, CReloadBar& bar, QObject* pParent = nullptr);

    // Follows the document to its file (after Open, Save As, New, Reload)
    // and takes the bar down once the file is as the document has it.
    void Follow();

private:
    void Look();
    void OnReload();
    void OnKeep();

    CTavikApp& m_app;
    CTavikDoc& m_doc;
    CReloadBar& m_bar;
    QFileSystemWatcher m_watcher;
    QTimer m_timerSettle;
    QString m_strPath; // the file watched, empty for none
    // The change the user chose to keep their own version over.
    std::optional<CFileStamp> m_kept;
};
