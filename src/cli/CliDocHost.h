// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/NullDocHost.h"

#include <string>

// The document's host for a run without a window. Nobody is there to
// answer: the run goes on, and a warning a question carries is printed
// without the question.
class CCliDocHost : public CNullDocHost
{
public:
    bool AskYesNo(const std::string& strText) override;
    void ShowNote(const std::string& strText) override;
};
