// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The bytes of one file read, kept read-only for as long as anything
// borrows slices of them (the entities read from it, the world brushes of
// the hull file). They are copied out of the file when it is opened, into
// memory this program alone owns: another program rewriting, cutting or
// replacing the file afterwards changes nothing that is shown or saved.
class CTextBuffer
{
public:
    ~CTextBuffer();
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    // The whole of a regular file, or null with the reason when it cannot
    // be opened or is a folder, a device, a FIFO or a socket (those are
    // opened without waiting for a writer, and refused). A read that fails
    // part way gives what was read, and HasReadError says so.
    static std::shared_ptr<const CTextBuffer> Load(const std::filesystem::path& path, std::string& strReason);
    // What an open descriptor (standard input) gives up to its end: a
    // regular file, a pipe or a FIFO; anything else is refused as by Load,
    // and so is an input larger than the machine's memory.
    static std::shared_ptr<const CTextBuffer> ReadToEnd(int nFile, std::string& strReason);
    // Bytes already in memory, taken over.
    static std::shared_ptr<const CTextBuffer> FromString(std::string str);
    // A descriptor of the file opened for reading as Load opens it, or -1
    // with the reason.
    static int OpenForReading(const std::filesystem::path& path, std::string& strReason);
    // Why an open descriptor is not read as Load and ReadToEnd (bStream)
    // would, or null when it is.
    static const char* WhyNotReadable(int nFile, bool bStream);

    std::string_view GetText() const { return {m_pData, m_nSize}; }
    bool HasReadError() const { return !m_strReadError.empty(); }
    const std::string& GetReadError() const { return m_strReadError; }

    // Files at least this large are read into large pages of their own.
    static constexpr std::size_t kLargeFile = std::size_t(1) << 20;

private:
    CTextBuffer() = default;
    // Reads nSize bytes of a regular file into large pages, or fewer when
    // the file was cut meanwhile.
    void ReadKnownSize(int nFile, std::size_t nSize);
    // False when the input went on past nLimit bytes.
    bool ReadUnknownSize(int nFile, std::size_t nLimit);
    static std::shared_ptr<const CTextBuffer> Read(int nFile, bool bStream, std::string& strReason);

    const char* m_pData = nullptr;
    std::size_t m_nSize = 0;
    void* m_pPages = nullptr; // when read into pages of its own
    std::string m_strOwned; // otherwise
    std::string m_strReadError;
};
