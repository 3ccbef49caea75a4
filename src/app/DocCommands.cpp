#include "app/DocCommands.h"

#include "app/TavikApp.h"
#include "document/TavikDoc.h"
#include "ui/Clipboard.h"
#include "ui/CmdUI.h"
#include "ui/CommandIds.h"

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
        m_doc.OnFileAppend();
        break;
    case ID_FILE_REPLACE:
        m_doc.OnFileReplace();
        break;
    case ID_FILE_EXPORT:
        m_doc.OnFileExport();
        break;
    case ID_FILE_SEND_MAIL:
        m_app.OnFileSendMail();
        break;
    default:
        return;
    }
    m_app.OnDocumentChanged();
}
