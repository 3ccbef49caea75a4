// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DiskWatch.h"

#include "app/TavikApp.h"
#include "document/TavikDoc.h"
#include "ui/FileNames.h"
#include "views/ReloadBar.h"

#include <QFileInfo>

// Turns bursts of file system signals into one look at the file. Watcher signals restart a
// single-shot timer, Look then asks the document whether the file differs from its record, and the
// bar's two buttons lead to OnReload or OnKeep. Follow moves the watches when the document's path
// changes.
CDiskWatch::CDiskWatch(CTavikApp& app, CTavikDoc& doc, CReloadBar& bar, QObject* pParent)
    : QObject(pParent), m_app(app), m_doc(doc), m_bar(bar)
{
    m_timerSettle.setSingleShot(true);
    m_timerSettle.setInterval(kSettleDelay);
    connect(&m_timerSettle, &QTimer::timeout, this, &CDiskWatch::Look);
    // Starting a running timer restarts it: signals at 0, 100 and 200 ms lead to one look at 350
    // ms.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_timerSettle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_timerSettle, qOverload<>(&QTimer::start));
    connect(&bar, &CReloadBar::reloadRequested, this, &CDiskWatch::OnReload);
    connect(&bar, &CReloadBar::keepRequested, this, &CDiskWatch::OnKeep);
}

void CDiskWatch::Follow()
{
    const QString strPath = FromStdPath(m_doc.GetPathName());
    if (strPath != m_strPath)
    {
        // removePaths warns when given an empty list.
        if (!m_watcher.files().isEmpty())
            m_watcher.removePaths(m_watcher.files());
        if (!m_watcher.directories().isEmpty())
            m_watcher.removePaths(m_watcher.directories());
        m_strPath = strPath;
        // A change kept for the previous file says nothing about the new one.
        m_kept.reset();
        if (!m_strPath.isEmpty())
        {
            m_watcher.addPath(QFileInfo(m_strPath).absolutePath());
            m_watcher.addPath(m_strPath);
        }
    }
    if (!m_bar.isHidden() && !m_doc.GetChangeOnDisk())
        m_bar.hide();
}

void CDiskWatch::Look()
{
    if (m_strPath.isEmpty())
        return;
    // A file replaced by a rename is another file: watch the new one.
    if (!m_watcher.files().contains(m_strPath) && QFileInfo::exists(m_strPath))
        m_watcher.addPath(m_strPath);
    // A change equal to the kept one does not raise the bar; a later write with another stamp
    // does.
    const std::optional<CFileStamp> change = m_doc.GetChangeOnDisk();
    if (!change)
        m_bar.hide();
    else if (change != m_kept)
        m_bar.ShowFor(QFileInfo(m_strPath).fileName());
}

void CDiskWatch::OnReload()
{
    if (m_app.ReloadChangedFile())
        m_bar.hide();
}

void CDiskWatch::OnKeep()
{
    // Asked afresh, so the choice covers the file as it stands at the click.
    m_kept = m_doc.GetChangeOnDisk();
    m_bar.hide();
}
