// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

class CDocHost;

// The questions a save raises before it writes anything, and the answers
// it is given. The document only lists the questions (GetSaveQuestions)
// and takes the answers as an argument of Save; whoever calls it asks
// them first: the window in message boxes, the command line by its own
// rule. A question that applies and is not answered Yes declines the save.
class CSaveQuestions
{
public:
    enum EQuestion
    {
        OVERWRITE_CHANGED_FILE, // the file changed on disk since it was read
        SAVE_MISMATCHED_MODELS, // a compiled map's model numbers do not match its models
        QUESTION_COUNT
    };

    struct SQuestion
    {
        EQuestion m_nWhich;
        std::string m_strText;
        // Yes loses something: No is the answer Enter gives.
        bool m_bDefaultNo;
    };

    CSaveQuestions() = default;
    explicit CSaveQuestions(std::vector<SQuestion> aQuestions) : m_aQuestions(std::move(aQuestions)) {}

    const std::vector<SQuestion>& GetQuestions() const { return m_aQuestions; }
    bool IsEmpty() const { return m_aQuestions.empty(); }

    void Agree(EQuestion nWhich) { m_aAgreed[nWhich] = true; }
    bool IsAgreed(EQuestion nWhich) const { return m_aAgreed[nWhich]; }

    // Asks each question through the host, in order: the answers, or
    // nothing at the first No (the save is not to happen).
    std::optional<CSaveQuestions> AskThrough(CDocHost& host) const;

private:
    std::vector<SQuestion> m_aQuestions;
    std::array<bool, QUESTION_COUNT> m_aAgreed{};
};
