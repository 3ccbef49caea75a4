// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Output.h"

#include <ostream>

// Makes text fit for tab-separated rows and for JSON, and builds the JSON document of several
// files piece by piece. For each file the writer expects BeginFile, then Add for each element,
// then EndFile or DropFile, and one End after the last. The text gathers in m_strWaiting, and the
// two counters decide where commas go. Once Flush has emptied that text, DropFile can no longer
// take back the file in progress.
std::string EscapeTsv(std::string_view str)
{
    std::string strOut;
    strOut.reserve(str.size());
    for (char c : str)
    {
        switch (c)
        {
        case '\t':
            strOut += "\\t";
            break;
        case '\n':
            strOut += "\\n";
            break;
        case '\r':
            strOut += "\\r";
            break;
        case '\\':
            strOut += "\\\\";
            break;
        default:
            strOut += c;
        }
    }
    return strOut;
}

CJson JsonText(std::string_view str)
{
    std::string strUtf8;
    strUtf8.reserve(str.size());
    for (char c : str)
    {
        const auto n = static_cast<unsigned char>(c);
        if (n < 0x80)
            strUtf8 += c;
        else
        {
            // Two UTF-8 bytes hold the eight bits: 0xE9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29
            // = 0xA9.
            strUtf8 += static_cast<char>(0xC0 | (n >> 6));
            strUtf8 += static_cast<char>(0x80 | (n & 0x3F));
        }
    }
    return strUtf8;
}

void WriteJson(std::ostream& out, const CJson& json)
{
    out << json.dump(2) << '\n';
}

namespace
{
// As dump(2) writes a value nDepth levels in.
void AppendIndented(std::string& strOut, const CJson& json, std::size_t nDepth)
{
    for (char c : json.dump(2))
    {
        strOut += c;
        // dump escapes line feeds inside strings, so only those of the layout are indented here.
        // The first line gets no indent because the caller has already placed it.
        if (c == '\n')
            strOut.append(2 * nDepth, ' ');
    }
}
} // namespace

void CJsonFilesWriter::Start()
{
    if (!m_bStarted)
        m_strWaiting += "{\n  \"files\": [";
    m_bStarted = true;
}

void CJsonFilesWriter::BeginFile(const CJson& head, std::string_view strKey)
{
    Start();
    m_nFileAt = m_strWaiting.size();
    m_strWaiting += m_nFiles++ ? ",\n    {" : "\n    {";
    for (const auto& [strMember, value] : head.items())
    {
        m_strWaiting += "\n      " + CJson(strMember).dump() + ": ";
        AppendIndented(m_strWaiting, value, 3);
        m_strWaiting += ',';
    }
    m_strWaiting += "\n      " + CJson(std::string(strKey)).dump() + ": [";
    m_nElements = 0;
    m_bInFile = true;
}

void CJsonFilesWriter::Add(const CJson& element)
{
    m_strWaiting += m_nElements++ ? ",\n        " : "\n        ";
    AppendIndented(m_strWaiting, element, 4);
}

void CJsonFilesWriter::EndFile()
{
    m_strWaiting += m_nElements ? "\n      ]\n    }" : "]\n    }";
    m_bInFile = false;
}

bool CJsonFilesWriter::DropFile()
{
    if (!m_bInFile || m_nFileAt == std::string::npos)
        return false;
    // The cut also removes the comma written before this file, as m_nFileAt was taken ahead of it.
    m_strWaiting.resize(m_nFileAt);
    --m_nFiles;
    m_bInFile = false;
    return true;
}

void CJsonFilesWriter::End(std::ostream& out, const CJson& tail)
{
    // Without any file this still opens the document, so the list comes out as an empty "files":
    // [].
    Start();
    if (m_bInFile)
        EndFile();
    m_strWaiting += m_nFiles ? "\n  ]" : "]";
    for (const auto& [strMember, value] : tail.items())
    {
        m_strWaiting += ",\n  " + CJson(strMember).dump() + ": ";
        AppendIndented(m_strWaiting, value, 1);
    }
    m_strWaiting += "\n}\n";
    Flush(out);
}

void CJsonFilesWriter::Flush(std::ostream& out)
{
    out << m_strWaiting;
    m_strWaiting.clear();
    m_nFileAt = std::string::npos;
}
