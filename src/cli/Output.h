// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

// What the commands print for scripts: tab-separated columns, or one JSON
// document a run.

// Members stay in the order written, so a document reads as the help
// describes it.
using CJson = nlohmann::ordered_json;

// How much of a long listing or report is made before it is written.
inline constexpr std::size_t kOutputChunk = 1 << 16;

// The text with tab, line feed, carriage return and backslash written as
// \t, \n, \r and \\, so that no value can make a false row or column.
std::string EscapeTsv(std::string_view str);

// A JSON string of 8-bit text. Map text has no encoding of its own; each
// byte is taken as the Latin-1 character it is everywhere else in the
// program, so every byte comes back out of the JSON unchanged.
CJson JsonText(std::string_view str);

// The document, indented, and a line end.
void WriteJson(std::ostream& out, const CJson& json);

// The document {"files": [{HEAD..., KEY: [ELEMENT...]}...], TAIL...}
// made a part at a time and laid out as WriteJson lays out the whole, so
// that a long listing is never held. What is made waits in the writer
// until Flush or End writes it.
class CJsonFilesWriter
{
public:
    // HEAD: an object of the members before the list.
    void BeginFile(const CJson& head, std::string_view strKey);
    void Add(const CJson& element);
    void EndFile();
    // Forgets the file begun last; false when part of it was written.
    bool DropFile();
    // TAIL: an object of the members after the files.
    void End(std::ostream& out, const CJson& tail);
    // Writes what waits.
    void Flush(std::ostream& out);
    std::size_t GetWaiting() const { return m_strWaiting.size(); }
    std::size_t GetFiles() const { return m_nFiles; }

private:
    void Start();

    std::string m_strWaiting;
    bool m_bStarted = false;
    bool m_bInFile = false;
    std::size_t m_nFiles = 0;
    std::size_t m_nElements = 0;
    std::size_t m_nFileAt = std::string::npos; // where the file begun last starts in what waits
};
