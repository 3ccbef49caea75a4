// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Clipboard.h"

#include "ui/Latin1.h"
#include "ui/QuakeText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

std::optional<std::string> ClipboardText()
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    if (!pData || !pData->hasText())
        return std::nullopt;
    // Copied from a box, coloured characters carry the marks that spell their bytes.
    return ToStdString(CQuakeText::FromBox(pData->text()));
}

bool ClipboardHasText()
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData && pData->hasText();
}
