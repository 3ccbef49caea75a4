// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// The clipboard's text as entity text: its characters are the bytes
// (Latin-1), so what another program shows pastes back as the same bytes;
// coloured characters copied from a box paste back as their bytes too.
// Nothing when the clipboard holds no text.
std::optional<std::string> ClipboardText();
bool ClipboardHasText();
