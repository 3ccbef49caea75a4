// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/FileKind.h"

#include <string>

// What the document needs from the application around it: messages,
// questions, the recent-file lists and the wait cursor. File names come to
// the document as paths; it asks for none. The window implements it; tests
// script it.
class CDocHost
{
public:
    virtual ~CDocHost() = default;

    // A message box titled "Tavik" with an exclamation icon and OK.
    virtual void ShowMessage(const std::string& strText) = 0;
    // The same with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& strText) = 0;
    // The same where Yes loses something: No is the answer Enter gives.
    virtual bool AskYesNoDefaultNo(const std::string& strText) { return AskYesNo(strText); }
    // nKind: KIND_MAP, KIND_ENT or KIND_BSP selects the list.
    virtual void AddToRecentFileList(EFileKind nKind, const std::string& strPath) = 0;
    // A word on what an operation did that the user did not ask for,
    // shown without stopping the work (the status bar, standard error).
    virtual void ShowNote(const std::string&) {}
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};
