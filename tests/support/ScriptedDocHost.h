// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A document host for tests: answers questions from a scripted queue and
// records every message, question and recent-file entry.

#include "VocabularyPrint.h"
#include "document/DocHost.h"
#include "document/TavikDoc.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CScriptedDocHost : public CDocHost
{
public:
    // Answers, taken from the front. An empty queue answers No.
    std::deque<bool> m_aYesNo;

    // What happened, in order.
    std::vector<std::string> m_aMessages;
    std::vector<std::string> m_aNotes;
    std::vector<std::string> m_aQuestions;
    std::vector<std::pair<EFileKind, std::string>> m_aRecent;
    int m_nWaitDepth = 0;
    int m_nWaitCount = 0;

    void ShowMessage(const std::string& strText) override { m_aMessages.push_back(strText); }
    void ShowNote(const std::string& strText) override { m_aNotes.push_back(strText); }

    bool AskYesNo(const std::string& strText) override
    {
        m_aQuestions.push_back(strText);
        if (m_aYesNo.empty())
            return false;
        const bool b = m_aYesNo.front();
        m_aYesNo.pop_front();
        return b;
    }

    void AddToRecentFileList(EFileKind nKind, const std::string& strPath) override
    {
        m_aRecent.emplace_back(nKind, strPath);
    }

    void BeginWaitCursor() override
    {
        ++m_nWaitDepth;
        ++m_nWaitCount;
    }
    void EndWaitCursor() override { --m_nWaitDepth; }
};

// Saves as the window does: the document's questions for the path asked
// through the host first; after a No the document is not called.
inline bool SaveAsking(CTavikDoc& doc, CDocHost& host, const std::string& strPath)
{
    const std::optional<CSaveQuestions> answers = doc.GetSaveQuestions(strPath).AskThrough(host);
    return answers && doc.OnSaveDocument(strPath, *answers);
}
