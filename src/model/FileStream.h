// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

// A file read once from front to back, each byte copied by read() straight
// into the memory of whoever reads the stream (a reader's window), so that
// a run that only looks at a large map never holds it whole. What was read
// is never read from the file again: another program changing the file
// later changes nothing already read.
class CFileStream : private std::streambuf
{
public:
    ~CFileStream() override;
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

    // A regular file, refused with the reason as CTextBuffer::Load refuses it.
    static std::unique_ptr<CFileStream> Open(const std::filesystem::path& path, std::string& strReason);
    // An open descriptor (standard input), refused as CTextBuffer::ReadToEnd
    // refuses it; it stays open.
    static std::unique_ptr<CFileStream> OfDescriptor(int nFile, std::string& strReason);
    // The nLength bytes of an open file from nOffset on, read by pread; the
    // stream closes the file. A file cut short under it is a read error.
    static std::unique_ptr<CFileStream> OfRange(int nFile, std::size_t nOffset, std::size_t nLength);

    std::istream& Stream() { return m_stream; }
    // A read that failed ends the stream; this says why.
    bool HasReadError() const { return !m_strReadError.empty(); }
    const std::string& GetReadError() const { return m_strReadError; }
    // Whether every byte read so far is a blank or a line end.
    bool IsBlankSoFar() const { return m_bBlank; }

private:
    CFileStream(int nFile, bool bOwned);
    std::streamsize xsgetn(char* p, std::streamsize nCount) override;
    int_type underflow() override;
    void Note(const char* p, std::size_t nCount);
    // Reads into p until nCount bytes, the end or a failure.
    std::size_t ReadFile(char* p, std::size_t nCount, bool& bEnded, std::string& strError);

    int m_nFile;
    bool m_bOwned;
    bool m_bEnded = false;
    bool m_bRange = false;
    std::size_t m_nAt = 0; // of a range: where the next read starts...
    std::size_t m_nLeft = 0; // ...and how much of it is left
    bool m_bBlank = true;
    char m_cOne = 0; // what underflow hands out, a byte at a time
    std::string m_strReadError;
    std::istream m_stream;
};
