// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocError.h"
#include "ui/CommandTarget.h"

class CTavikApp;
class CTavikDoc;

// The document's place in the command route: Save, Revert, Append,
// Replace, Export and Mail To act on the document. The file commands ask
// for the name here and show what the document's operation reports.
class CDocCommands : public CCommandTarget
{
public:
    CDocCommands(CTavikApp& app, CTavikDoc& doc) : m_app(app), m_doc(doc) {}

    bool OnUpdateCommand(CCmdUI& cmdUI) override;
    void OnCommand(int nID) override;

private:
    void Report(const CDocResult& result);
    void OnFileImport(bool bReplace);
    void OnFileExport();

    CTavikApp& m_app;
    CTavikDoc& m_doc;
};
