// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QClipboard>
#include <QString>

#include <optional>
#include <string>

class QMimeData;

// The clipboard's text as entity text: its characters are the bytes
// (Latin-1), so what another program shows pastes back as the same bytes;
// coloured characters copied from a box paste back as their bytes too.
// Nothing when the clipboard holds no text.
std::optional<std::string> ClipboardText();
// The same bytes as a Latin-1 string; of the primary selection for
// QClipboard::Selection.
std::optional<QString> ClipboardLatin1(QClipboard::Mode nMode = QClipboard::Clipboard);
bool ClipboardHasText();
// Puts bytes (a Latin-1 string) on the clipboard: as Latin-1 text for other
// programs, which then show and give back the same bytes, and as the bytes
// themselves for this program, whatever the system makes of the text.
void SetClipboardBytes(const QString& strBytes, QClipboard::Mode nMode = QClipboard::Clipboard);
// Makes the data bytes in those two forms alone: what a drag or the
// primary selection gives another program is what Copy gives.
void SetBytesData(QMimeData* pData, const QString& strBytes);
// The type under which the bytes themselves travel.
QString ClipboardBytesType();
