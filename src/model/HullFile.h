#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Holds the worldspawn brush lines of the open text map: the reader
// appends them, the writer copies them back. One private file per running
// program, inside a directory only the user can enter, removed when the
// program ends. Appends are buffered; when no file can be made the lines
// are kept in memory, so world geometry is never lost.
class CHullFile
{
public:
    CHullFile();
    ~CHullFile();
    CHullFile(const CHullFile&) = delete;
    CHullFile& operator=(const CHullFile&) = delete;

    // Empties the file.
    void Truncate();
    void Append(std::string_view strText);
    // Everything appended since the last Truncate.
    std::string ReadAll();
    // The same text handed over in order, a megabyte or so at a time, so
    // that copying the world out never holds all of it in memory.
    void ReadPieces(const std::function<void(std::string_view)>& fnPiece);
    std::size_t GetSize() const { return m_nFileSize + m_strPending.size(); }

    bool HasFile() const { return !m_pathFile.empty(); }
    const std::filesystem::path& GetPath() const { return m_pathFile; }

private:
    void Flush();

    std::filesystem::path m_pathDir;
    std::filesystem::path m_pathFile;
    std::string m_strPending;
    std::size_t m_nFileSize = 0;
};

// The program's hull file, made on first use.
CHullFile& HullFile();
