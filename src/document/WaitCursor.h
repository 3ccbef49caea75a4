// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocHost.h"

// Holds the host's wait cursor for a scope: the long operations (Undo, Redo,
// Delete, Paste, Save As, reading a file) show it for their duration.
class CWaitCursor
{
public:
    explicit CWaitCursor(CDocHost& host) : m_host(host) { m_host.BeginWaitCursor(); }
    ~CWaitCursor() { m_host.EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    CDocHost& m_host;
};
