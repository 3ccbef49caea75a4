// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two switches the writer obeys: "Use Abbreviations" and "Use
// Comments When Saving". Reading a file turns them on when it meets short
// names or hidden netnames; opening a file turns them off first.
struct CWriterOptions
{
    bool m_bUseAbbreviations = false;
    bool m_bUseComments = false;

    void Reset() { m_bUseAbbreviations = m_bUseComments = false; }
    bool operator==(const CWriterOptions&) const = default;
};

// The program's own switches, shown in the Options menu. Not persisted.
CWriterOptions& WriterOptions();
