// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocHost.h"

#include <string>
#include <vector>

// The host of a document without a window (the command line, benchmarks,
// tests that need no script): it shows nothing and keeps the messages and
// notes the document would have shown, answers every question Yes and keeps no
// recent files.
class CNullDocHost : public CDocHost
{
public:
    std::vector<std::string> m_aMessages;
    std::vector<std::string> m_aNotes;

    void ShowMessage(const std::string& strText) override { m_aMessages.push_back(strText); }
    void ShowNote(const std::string& strText) override { m_aNotes.push_back(strText); }
    bool AskYesNo(const std::string&) override { return true; }
    void AddToRecentFileList(EFileKind, const std::string&) override {}
};
