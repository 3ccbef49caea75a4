#pragma once

#include "document/DocHost.h"

#include <optional>
#include <string>
#include <vector>

// The document's host for a run without a window: the one file a
// command names stands in for the open dialog, and every message the
// document would show ends the command with that message.
class CCliDocHost : public CDocHost
{
public:
    std::optional<std::string> m_strOpenAnswer;
    std::vector<std::string> m_aMessages;

    void ShowMessage(const std::string& strText) override { m_aMessages.push_back(strText); }
    // Nobody is there to answer: the run goes on, and a warning the
    // question carries is printed without the question.
    bool AskYesNo(const std::string& strText) override;
    std::optional<std::string> AskOpenFileName(const CFileDialogRequest&) override { return m_strOpenAnswer; }
    std::optional<std::string> AskSaveFileName(const CFileDialogRequest&) override { return std::nullopt; }
    void AddToRecentFileList(EFileKind, const std::string&) override {}
    void FileNew() override {}
    bool OpenDocumentFile(const std::string&) override { return false; }

    // Throws CCliError with the first message, joined into one line.
    void ThrowIfTold();
};
