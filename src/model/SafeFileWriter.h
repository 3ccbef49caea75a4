// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

// The steps that make a finished save durable, in the order they run.
enum class ESaveStep
{
    WriteBack, // every few megabytes: the disk starts on them while writing goes on (may not run at all)
    SyncFile, // the new file's bytes reach the disk
    Rename, // it replaces the target
    SyncFolder, // the folder's record of the rename reaches the disk
};
// Told before each step; a non-zero errno it returns fails the step. For
// tests; null (the default) runs every step.
using SaveStepObserver = int (*)(ESaveStep, const std::filesystem::path&);
void SetSaveStepObserver(SaveStepObserver pfnObserver);
// Draws the number in a temporary file's name, so that a test can put
// something in its way; null (the default) draws at random.
using TempNumberSource = unsigned (*)();
void SetTempNumberSource(TempNumberSource pfnSource);

// How pieces of 64 KiB or more handed to a writer's stream reach the file.
enum class ELargePieces
{
    // Into the writer's buffers, written on a thread of its own while the
    // next are filled: the caller may let go of (or give back) its memory
    // as soon as the call returns.
    Copied,
    // Straight from the caller's memory, before the call returns: for bytes
    // that are at hand whole and would only be copied (a compiled map's
    // lumps), where there is nothing to prepare while they are written.
    Direct,
};

// Writes a file so that the old one survives any failure, a crash or a
// power cut included: the text goes to a new file created beside the
// target, which replaces the target only once everything was written and
// flushed to the disk. An abandoned writer, or a signal that ends the
// program, removes the temporary file. A target that is a link, dangling
// or not, names the file written.
class CSafeFileWriter
{
public:
    explicit CSafeFileWriter(std::filesystem::path pathTarget);
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // The stream to write to, or null with the reason in strError.
    std::ostream* Open(std::string& strError, ELargePieces nLarge = ELargePieces::Copied);
    // Closes the stream and moves the new file over the target.
    bool Commit(std::string& strError);

    const std::filesystem::path& GetTarget() const { return m_pathTarget; }
    // Whether the file being written has no name yet (it gets one at the
    // commit); otherwise it had a hidden one beside the target from the start.
    bool IsUnnamed() const { return m_nUnnamed >= 0; }

private:
    class CFileBuf;

    // Gives the temporary file a hidden name beside the target through
    // fnCreate (a result below 0: refused, errno saying why), trying other
    // names while that one is taken; 0, or the reason.
    int NameTemporary(const std::function<int(const std::filesystem::path&)>& fnCreate);

    std::filesystem::path m_pathTarget;
    std::filesystem::path m_pathTemp;
    std::unique_ptr<CFileBuf> m_pBuf;
    std::unique_ptr<std::ostream> m_pOut;
    bool m_bCommitted = false;
    int m_nCleanupSlot = -1;
    int m_nUnnamed = -1; // a descriptor of the file while it has no name
};
