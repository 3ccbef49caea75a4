#include "app/DocCommands.h"

#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "app/TavikApp.h"
#include "document/TavikDoc.h"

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
