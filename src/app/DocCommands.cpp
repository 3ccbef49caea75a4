// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DocCommands.h"

#include "app/TavikApp.h"
#include "document/TavikDoc.h"
#include "ui/Clipboard.h"
#include "ui/FileNames.h"

#include <algorithm>

namespace
{
// Carries a command from the user's choice to the document's operation. Import serves both Append
// and Replace, and like Export it asks the host for a path and passes the outcome to Report; Paste
// takes its text from the clipboard and shows no message here. A cancelled dialog ends the command
// before the document is asked to do anything.
constexpr const char* kImportFilter =
    "Entity files (*.ent)|*.ent|Quake Map files (*.map)|*.map|"
    "Compiled maps: Quake, BSP2, 2PSB, Hexen II, Half-Life, Quake II (*.bsp)|*.bsp|All files (*.*)|*.*||";
constexpr const char* kExportFilter = "Entity files (*.ent)|*.ent|Quake Map files (*.map)|*.map|All files (*.*)|*.*||";
} // namespace

void CDocCommands::Paste()
{
    // Without text on the clipboard the document is not called.
    if (const std::optional<std::string> strText = ClipboardText())
        m_doc.PasteEntities(*strText, CEditSource{});
}

void CDocCommands::Report(const CDocResult& result)
{
    // A question the user declined on the way has nothing more to say.
    if (result && !result->m_strMessage.empty())
        m_app.GetHost().ShowMessage(result->m_strMessage);
}

void CDocCommands::Import(bool bReplace)
{
    CFileDialogRequest request;
    request.m_strTitle = bReplace ? "Replace With Entities From..." : "Import From...";
    request.m_strFilter = kImportFilter;
    request.m_strDefaultExt = "ent";
    request.m_strInitialName = "*.ent";
    request.m_bMustExist = true;
    const std::optional<QString> strPath = m_app.GetHost().AskOpenFile(request);
    if (!strPath)
        return;
    const std::string strStdPath = ToStdPath(*strPath);
    Report(bReplace ? m_doc.Replace(strStdPath) : m_doc.Append(strStdPath));
}

void CDocCommands::Export()
{
    CFileDialogRequest request;
    request.m_strTitle = "Export To...";
    request.m_strFilter = kExportFilter;
    request.m_strDefaultExt = "ent";
    // The document's own name with the extension of an entity file.
    const std::string& strDocPath = m_doc.GetPathName();
    // Swaps the last four characters for ".ent": "maps/e1m1.bsp" has 13, keeps 9 and becomes
    // "maps/e1m1.ent". The min stops the unsigned subtraction from wrapping on names shorter than
    // four. A document without a path suggests no name.
    if (!strDocPath.empty())
        request.m_strInitialName =
            strDocPath.substr(0, strDocPath.size() - std::min<std::size_t>(4, strDocPath.size())) + ".ent";
    int nFilter = 1;
    const std::optional<QString> strPath = m_app.GetHost().AskSaveFile(request, nFilter);
    if (strPath)
        Report(m_doc.Export(ToStdPath(*strPath)));
}
