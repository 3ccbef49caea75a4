#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

// Writes a file so that the old one survives any failure: the text goes
// to a new file beside the target, which replaces the target only once
// everything was written and closed. An abandoned writer removes its
// temporary file.
class CSafeFileWriter
{
public:
    explicit CSafeFileWriter(std::filesystem::path pathTarget);
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // The stream to write to, or null with the reason in strError.
    std::ostream* Open(std::string& strError);
    // Closes the stream and moves the new file over the target.
    bool Commit(std::string& strError);

    const std::filesystem::path& GetTarget() const { return m_pathTarget; }

private:
    class CFileBuf;

    std::filesystem::path m_pathTarget;
    std::filesystem::path m_pathTemp;
    std::unique_ptr<CFileBuf> m_pBuf;
    std::unique_ptr<std::ostream> m_pOut;
    bool m_bCommitted = false;
};
