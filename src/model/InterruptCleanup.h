// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What must not outlive a run that a signal ends (Ctrl+C, kill, a hang-up):
// the temporary file a save writes beside its target, and the private
// temporary folder with the hull file. The handler removes them, reports
// the interruption in one line on standard error and lets the signal end
// the process as it would have.
class CInterruptCleanup
{
public:
    static constexpr int kNoSlot = -1;

    // Installs the handlers; pszProgram starts the line printed. A file-
    // size limit is ignored as a signal, so that the write past it fails
    // and is reported like a full disk, its temporary file removed.
    void Install(const char* pszProgram);
    // Registers a path for removal; the slot, or kNoSlot when all are taken.
    int AddFile(const std::string& strPath) { return Add(strPath, false); }
    int AddFolder(const std::string& strPath) { return Add(strPath, true); }
    void Remove(int nSlot);
    // Removes every path registered now, for a process that ends without
    // running its destructors.
    void RemoveAll();
    // The paths registered now, for tests.
    int GetCount() const;

private:
    int Add(const std::string& strPath, bool bFolder);
};

// The program's one cleanup list.
CInterruptCleanup& InterruptCleanup();
