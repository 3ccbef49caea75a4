// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DocCommands.h"

#include "app/TavikApp.h"
#include "document/TavikDoc.h"
#include "ui/Clipboard.h"
#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/FileNames.h"

#include <algorithm>

namespace
{
constexpr const char* kImportFilter =
    "Entity files (*.ent)|*.ent|Quake Map files (*.map)|*.map|"
    "Compiled maps: Quake, BSP2, 2PSB, Hexen II, Half-Life, Quake II (*.bsp)|*.bsp|All files (*.*)|*.*||";
constexpr const char* kExportFilter = "Entity files (*.ent)|*.ent|Quake Map files (*.map)|*.map|All files (*.*)|*.*||";
} // namespace

bool CDocCommands::OnUpdateCommand(CCmdUI& cmdUI)
{
    switch (cmdUI.GetID())
    {
    case ID_FILE_SAVE:
        // A cell still being typed into is a change about to be stored.
        cmdUI.Enable(m_doc.IsModified() || m_app.HasPendingEdits());
        return true;
    case ID_FILE_REVERT:
        cmdUI.Enable(m_doc.CanRevert());
        return true;
    case ID_EDIT_UNDO:
        cmdUI.Enable(m_doc.CanUndo());
        return true;
    case ID_EDIT_REDO:
        cmdUI.Enable(m_doc.CanRedo());
        return true;
    case ID_EDIT_PASTE:
        cmdUI.Enable(ClipboardHasText());
        return true;
    case ID_FILE_APPEND:
    case ID_FILE_REPLACE:
    case ID_FILE_EXPORT:
    case ID_FILE_SEND_MAIL:
        cmdUI.Enable(true);
        return true;
    default:
        return false;
    }
}

void CDocCommands::OnCommand(int nID)
{
    switch (nID)
    {
    case ID_FILE_SAVE:
        m_app.DoFileSave();
        break;
    case ID_FILE_REVERT:
        m_doc.OnFileRevert();
        break;
    case ID_EDIT_UNDO:
        m_doc.OnEditUndo();
        break;
    case ID_EDIT_REDO:
        m_doc.OnEditRedo();
        break;
    case ID_EDIT_PASTE:
        if (const std::optional<std::string> strText = ClipboardText())
            m_doc.PasteEntities(*strText, CEditSource{});
        break;
    case ID_FILE_APPEND:
        OnFileImport(false);
        break;
    case ID_FILE_REPLACE:
        OnFileImport(true);
        break;
    case ID_FILE_EXPORT:
        OnFileExport();
        break;
    case ID_FILE_SEND_MAIL:
        m_app.OnFileSendMail();
        break;
    default:
        return;
    }
    m_app.OnDocumentChanged();
}

void CDocCommands::Report(const CDocResult& result)
{
    // A question the user declined on the way has nothing more to say.
    if (result && !result->m_strMessage.empty())
        m_app.GetHost().ShowMessage(result->m_strMessage);
}

void CDocCommands::OnFileImport(bool bReplace)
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

void CDocCommands::OnFileExport()
{
    CFileDialogRequest request;
    request.m_strTitle = "Export To...";
    request.m_strFilter = kExportFilter;
    request.m_strDefaultExt = "ent";
    // The document's own name with the extension of an entity file.
    const std::string& strDocPath = m_doc.GetPathName();
    if (!strDocPath.empty())
        request.m_strInitialName =
            strDocPath.substr(0, strDocPath.size() - std::min<std::size_t>(4, strDocPath.size())) + ".ent";
    int nFilter = 1;
    const std::optional<QString> strPath = m_app.GetHost().AskSaveFile(request, nFilter);
    if (strPath)
        Report(m_doc.Export(ToStdPath(*strPath)));
}
