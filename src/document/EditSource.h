// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CDocView;
class CEditOrigin;

// Who made an edit: the view that already shows it (and is not told) and
// the property frame it came from, which views pass over when they refresh.
struct CEditSource
{
    CDocView* m_pSender = nullptr;
    const CEditOrigin* m_pOrigin = nullptr;
    // The box being typed into, if the edit is a keystroke: keystrokes in
    // one box one after the other make one undo step.
    const CEditOrigin* m_pTyping = nullptr;
};
