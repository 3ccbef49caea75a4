// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CTextBuffer;

// Holds the worldspawn brush lines of the open text map: the reader
// appends them, the writer copies them back. One private file per running
// program, inside a directory only the user can enter, made when the
// first lines go to it, kept open while the program runs and removed when
// it ends. Appends are buffered; when no file can be made or grown the
// lines are kept in memory, so world geometry is never lost.
class CHullFile
{
public:
    CHullFile();
    ~CHullFile();
    CHullFile(const CHullFile&) = delete;
    CHullFile& operator=(const CHullFile&) = delete;

    // Empties the file.
    void Truncate();
    // Appends after the current length (text kept past it is dropped first).
    void Append(std::string_view strText);
    // The same for text that lies in a kept buffer: while the world read so
    // far is one run of that buffer, it is only pointed at, so a round trip
    // that leaves the world alone writes and reads no hull file at all.
    // Anything else is copied as by Append.
    void AppendKept(std::string_view strText, const std::shared_ptr<const CTextBuffer>& pBuffer);
    // Takes the world another hull file holds in place of this one's, which
    // is left empty: text it points at in a kept buffer is pointed at here.
    void TakeOver(CHullFile& other);
    // Makes only the first nLength bytes count, keeping the rest stored so
    // that a later SetLength can bring it back: undoing an Append of a map
    // takes its world brushes back out, and redoing puts them in again.
    // A length beyond what is stored counts as all of it.
    void SetLength(std::size_t nLength);
    // Everything appended since the last Truncate.
    std::string ReadAll();
    // The same text handed over in order, a megabyte or so at a time, so
    // that copying the world out never holds all of it in memory.
    void ReadPieces(const std::function<void(std::string_view)>& fnPiece);
    // Why a read since the last call could not give the whole world, or
    // empty when every read did; the reason is cleared.
    std::string TakeReadError();
    // The length that counts (what ReadAll gives).
    std::size_t GetSize() const { return m_nLength; }

    // Whether the lines can go to a file: it is made now when no append
    // needed it yet, and tried once per program.
    bool HasFile();
    // The file could not take more lines, which now stay in memory.
    bool IsMemoryOnly() const { return m_bMemoryOnly; }
    // How much of the world is pointed at in a kept buffer.
    std::size_t GetKeptSize() const { return m_strKept.size(); }
    const std::filesystem::path& GetPath() const { return m_pathFile; }

private:
    void MakeFile();
    void Flush();
    std::size_t StoredSize() const { return m_strKept.size() + m_nFileSize + m_strPending.size(); }
    // Drops what is stored past the length.
    void DropPastLength();

    std::filesystem::path m_pathDir;
    std::filesystem::path m_pathFile;
    // The world is m_strKept, then the file's bytes, then m_strPending.
    std::shared_ptr<const CTextBuffer> m_pKept;
    std::string_view m_strKept;
    std::string m_strPending;
    std::size_t m_nFileSize = 0; // bytes in the file
    std::size_t m_nLength = 0; // the bytes that count
    int m_nFd = -1; // open, once made, while the program runs
    bool m_bFileTried = false;
    std::string m_strReadError;
    bool m_bMemoryOnly = false; // the file could not grow: lines stay in memory
    int m_nFileSlot = -1; // in the list a signal cleans up
    int m_nDirSlot = -1;
};

// The program's hull file, made on first use.
CHullFile& HullFile();
