// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Clipboard.h"

#include "ui/Latin1.h"
#include "ui/QuakeText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString ClipboardBytesType()
{
    return QStringLiteral("application/x-tavik-bytes");
}

std::optional<QString> ClipboardLatin1(QClipboard::Mode nMode)
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData(nMode);
    if (!pData)
        return std::nullopt;
    if (pData->hasFormat(ClipboardBytesType()))
        return QString::fromLatin1(pData->data(ClipboardBytesType()));
    if (!pData->hasText())
        return std::nullopt;
    // Text that left a box another way (dragged) still carries the marks.
    return CQuakeText::FromBox(pData->text());
}

std::optional<std::string> ClipboardText()
{
    const std::optional<QString> strBytes = ClipboardLatin1();
    if (!strBytes)
        return std::nullopt;
    return ToStdString(*strBytes);
}

bool ClipboardHasText()
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData && (pData->hasText() || pData->hasFormat(ClipboardBytesType()));
}

void SetClipboardBytes(const QString& strBytes, QClipboard::Mode nMode)
{
    auto* pData = new QMimeData;
    SetBytesData(pData, strBytes);
    QGuiApplication::clipboard()->setMimeData(pData, nMode);
}

void SetBytesData(QMimeData* pData, const QString& strBytes)
{
    // A text box's data makes its forms when first asked: asked now, they
    // are made before they go, the rich ones with the marks in them too.
    pData->data(QStringLiteral("text/plain"));
    pData->clear();
    pData->setText(strBytes);
    pData->setData(ClipboardBytesType(), strBytes.toLatin1());
}
