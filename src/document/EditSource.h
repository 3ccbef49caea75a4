// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CDocView;

// Who made an edit: the view that already shows it (and is not told) and
// the property frame it came from, which views pass over when they refresh.
struct CEditSource
{
    CDocView* m_pSender = nullptr;
    const void* m_pHint = nullptr;
    // The box being typed into, if the edit is a keystroke: keystrokes in
    // one box one after the other make one undo step.
    const void* m_pTyping = nullptr;
};
