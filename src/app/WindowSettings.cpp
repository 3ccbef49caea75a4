// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowSettings.h"

#include "app/MainFrame.h"
#include "catalogue/Catalogue.h"
#include "views/PropFrames.h"
#include "views/TavikView.h"

#include <QSettings>
#include <QSplitter>

namespace
{
// Stored under the kind's number.
QString FrameSizeKey(ESheetKind nKind)
{
    // Kind 3 gives "Frame Size 3".
    return QString::fromLatin1(CWindowSettings::kFrameSize).arg(static_cast<int>(nKind));
}
} // namespace

void CWindowSettings::Write(const CMainFrame& frame, QSettings& settings)
{
    settings.beginGroup(QLatin1String(kSection));
    settings.setValue(QLatin1String(kGeometry), frame.saveGeometry());
    settings.setValue(QLatin1String(kState), frame.saveState());
    settings.setValue(QLatin1String(kSplitter), frame.GetSplitter()->saveState());
    for (const auto& [nKind, size] : frame.GetTreeView()->GetFrames().GetFrameSizes())
        settings.setValue(FrameSizeKey(nKind), size);
    settings.endGroup();
}

bool CWindowSettings::Read(CMainFrame& frame, QSettings& settings)
{
    settings.beginGroup(QLatin1String(kSection));
    for (int nStored = int(SHEET_GOAL); nStored <= int(SHEET_OTHER); ++nStored)
    {
        const auto nKind = static_cast<ESheetKind>(nStored);
        const QSize size = settings.value(FrameSizeKey(nKind)).toSize();
        if (size.isValid() && !size.isEmpty())
            frame.GetTreeView()->GetFrames().SetFrameSize(nKind, size);
    }
    // Each part on its own: a size stored at another scale or on another
    // screen that does not read back keeps the first-run size, not the
    // first-run docks and toolbars.
    frame.restoreGeometry(settings.value(QLatin1String(kGeometry)).toByteArray());
    frame.restoreState(settings.value(QLatin1String(kState)).toByteArray());
    const bool bSplitter = frame.GetSplitter()->restoreState(settings.value(QLatin1String(kSplitter)).toByteArray());
    settings.endGroup();
    return bSplitter;
}
