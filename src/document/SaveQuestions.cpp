// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/SaveQuestions.h"

#include "document/DocHost.h"

// Puts the questions to the host one by one and records each Yes in a copy, leaving this object
// unchanged. Without questions the copy returns at once.
std::optional<CSaveQuestions> CSaveQuestions::AskThrough(CDocHost& host) const
{
    CSaveQuestions answers(*this);
    for (const SQuestion& question : m_aQuestions)
    {
        const bool bYes =
            question.m_bDefaultNo ? host.AskYesNoDefaultNo(question.m_strText) : host.AskYesNo(question.m_strText);
        if (!bYes)
            return std::nullopt;
        answers.Agree(question.m_nWhich);
    }
    return answers;
}
