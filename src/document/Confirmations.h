// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three persisted confirmation switches of the Options menu. Read at
// start-up, written at exit, by the application.
struct CConfirmations
{
    bool m_bConfirmOnDeletion = false;
    bool m_bConfirmOnBrushDeletion = true;
    bool m_bConfirmOnRevert = true;
};

// The program's own switches.
CConfirmations& Confirmations();
