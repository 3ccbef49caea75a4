// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CCmdUI;

// Something commands are routed to. The router asks each target in turn
// (active view, document, frame, application) and the first one that
// updates a command also carries it out, but only while it left the
// command enabled, whatever delivered it (menu, toolbar, shortcut or
// context menu).
class CCommandTarget
{
public:
    virtual ~CCommandTarget() = default;

    // Sets the command's state and returns true when this target handles it.
    virtual bool OnUpdateCommand(CCmdUI& cmdUI) = 0;
    // Carries out a command this target updated as enabled.
    virtual void OnCommand(int nID) = 0;
};
