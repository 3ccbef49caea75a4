// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where an edit came from beyond the view that sent it: a property frame
// (views pass over it when they refresh) or a box typed into (keystrokes in
// one box make one undo step). Only its address counts; it holds nothing.
class CEditOrigin
{
public:
    CEditOrigin() = default;
    CEditOrigin(const CEditOrigin&) = delete;
    CEditOrigin& operator=(const CEditOrigin&) = delete;
};
