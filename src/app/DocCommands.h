// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocError.h"

class CTavikApp;
class CTavikDoc;

// The commands that act on the document with a question on the way:
// Append, Replace and Export ask for the file here and show what the
// document's operation reports; Paste takes the clipboard's text.
class CDocCommands
{
public:
    CDocCommands(CTavikApp& app, CTavikDoc& doc) : m_app(app), m_doc(doc) {}

    void Append() { Import(false); }
    void Replace() { Import(true); }
    void Export();
    void Paste();

private:
    void Report(const CDocResult& result);
    void Import(bool bReplace);

    CTavikApp& m_app;
    CTavikDoc& m_doc;
};
