// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntityWriter.h"

#include "model/Abbreviations.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "model/FieldKeys.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/LineEnd.h"
#include "model/Markers.h"
#include "model/ProgramInfo.h"
#include "model/WriterOptions.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace
{
// A level editor learns which game and format a map is for from its first
// lines only: such lines stay above this program's header.
constexpr std::string_view kPeerHeaderLines[] = {"// Game:", "// Format:"};

// Where the lines of the stored header that must stay first end.
std::size_t PeerHeaderLength(std::string_view strHeader)
{
    std::size_t nAt = 0;
    while (nAt < strHeader.size() &&
           std::any_of(std::begin(kPeerHeaderLines), std::end(kPeerHeaderLines),
                       [&](std::string_view strStart) { return strHeader.substr(nAt).starts_with(strStart); }))
    {
        const std::size_t nEnd = strHeader.find_first_of("\r\n", nAt);
        if (nEnd == std::string_view::npos)
            return strHeader.size();
        nAt = nEnd + LineEndLength(strHeader, nEnd, true);
    }
    return nAt;
}

} // namespace

// Where the text goes: a string that is the result, or, when there is a
// stream, a buffer handed on to it whenever it holds a quarter megabyte, so the
// stream sees few large writes and the buffer never grows much larger.
class CTextSink
{
public:
    explicit CTextSink(std::string& strOut, std::ostream* pOut = nullptr) : m_strOut(strOut), m_pOut(pOut) {}

    void Put(std::string_view str) { m_strOut.append(str); }
    void Put(char c) { m_strOut += c; }
    // A piece that may be as large as the world geometry goes to the
    // stream as it is rather than through the buffer.
    void PutLarge(std::string_view str)
    {
        if (!m_pOut || str.size() < kStreamChunk)
        {
            m_strOut.append(str);
            return;
        }
        Drain();
        m_pOut->write(str.data(), static_cast<std::streamsize>(str.size()));
    }
    void DrainWhenFull()
    {
        if (IsFull())
            Drain();
    }
    bool IsFull() const { return m_pOut && m_strOut.size() >= kStreamChunk; }
    void Drain()
    {
        if (!m_pOut || m_strOut.empty())
            return;
        m_pOut->write(m_strOut.data(), static_cast<std::streamsize>(m_strOut.size()));
        m_strOut.clear();
    }

private:
    static constexpr std::size_t kStreamChunk = 1 << 18;

    std::string& m_strOut;
    std::ostream* m_pOut;
};

namespace
{
// Writes text with strPrefix before each of its lines; a last piece
// without a line end gets the prefix too, and a line end only when
// End asks for one. Lines end as the reader ends them. The text may
// arrive in pieces that cut lines and their ends.
class CPrefixedLines
{
public:
    CPrefixedLines(CTextSink& sink, std::string_view strPrefix, std::string_view strNewLine)
        : m_sink(sink), m_strPrefix(strPrefix), m_strNewLine(strNewLine)
    {
    }

    void Put(std::string_view strText)
    {
        if (m_strPrefix.empty())
        {
            m_sink.PutLarge(strText);
            if (!strText.empty())
                m_bAtLineStart = strText.back() == '\n' || strText.back() == '\r';
            return;
        }
        if (!m_strReturns.empty())
        {
            // CRs ended the last piece: the CRs and the line feed this one
            // starts with may end the same line.
            const std::size_t nReturns = std::min(strText.find_first_not_of('\r'), strText.size());
            const std::size_t nTake = nReturns < strText.size() && strText[nReturns] == '\n' ? nReturns + 1 : nReturns;
            m_strReturns.append(strText.substr(0, nTake));
            strText.remove_prefix(nTake);
            if (strText.empty() && m_strReturns.back() == '\r')
                return;
            PutLines(std::exchange(m_strReturns, {}), true);
        }
        PutLines(strText, false);
    }
    void End(bool bTerminate)
    {
        if (!m_strReturns.empty())
            PutLines(std::exchange(m_strReturns, {}), true);
        if (bTerminate && !m_bAtLineStart)
        {
            m_sink.Put(m_strNewLine);
            m_bAtLineStart = true;
        }
    }

private:
    // bWhole: nothing continues CRs that end strText.
    void PutLines(std::string_view strText, bool bWhole)
    {
        while (!strText.empty())
        {
            if (std::exchange(m_bAtLineStart, false))
                m_sink.Put(m_strPrefix);
            const std::size_t nEnd = strText.find_first_of("\r\n");
            const std::size_t nEndLength = nEnd == std::string_view::npos ? 0 : LineEndLength(strText, nEnd, bWhole);
            if (nEndLength == 0)
            {
                m_sink.Put(strText.substr(0, nEnd));
                m_sink.DrainWhenFull();
                if (nEnd != std::string_view::npos)
                    m_strReturns.assign(strText.substr(nEnd));
                return;
            }
            m_sink.Put(strText.substr(0, nEnd + nEndLength));
            m_sink.DrainWhenFull();
            m_bAtLineStart = true;
            strText.remove_prefix(nEnd + nEndLength);
        }
    }

    CTextSink& m_sink;
    std::string_view m_strPrefix;
    std::string_view m_strNewLine;
    bool m_bAtLineStart = true;
    std::string m_strReturns; // CRs that ended the last piece, whose line end is not known yet
};

// bWithHull: the entity is the world the hull file's brushes belong to.
// strNewLine ends the lines that were never read: the file's first line end.
// bLast: nothing is written after the entity.
void FormatEntityTo(CTextSink& sink, CEntity& entity, const CWriterOptions& options, CHullFile& hull, bool bWithHull,
                    std::string_view strNewLine, bool bLast)
{
    const auto LineEnd = [strNewLine](LineEndCode nCode) { return LineEndText(nCode, strNewLine); };
    const std::string_view strPrefix = entity.m_bCommented ? kCommentMarker : std::string_view();
    const bool bCompiled = entity.m_nFileKind == KIND_BSP;
    // Only a text map holds brushes: an entity file read drops them.
    const bool bBrushes = entity.m_nFileKind == KIND_MAP;
    const bool bHideNetname = options.m_bUseComments && !bCompiled && entity.GetClassname() != kGoalItem;

    if (!bCompiled)
        sink.Put(entity.m_strLeading);
    sink.Put(strPrefix);
    sink.Put("{");
    sink.Put(LineEnd(entity.m_nOpenLineEnd));
    sink.Put(entity.GetComments());
    for (const auto& [strStoredKey, field] : entity.GetFields())
    {
        std::string_view strKey = strStoredKey;
        std::string_view strValue = field.m_strValue;
        // A name is written as it was read; the option spells the rest.
        if (field.m_nSpelling == SPELLING_SHORT ||
            (field.m_nSpelling == SPELLING_AS_OPTION && options.m_bUseAbbreviations))
            AbbreviateField(strKey, strValue);
        sink.Put(strPrefix);
        if (bHideNetname && strKey == kNetname)
            sink.Put(kNetnameMarker);
        sink.Put('"');
        sink.Put(strKey);
        sink.Put("\" \"");
        sink.Put(strValue);
        sink.Put('"');
        if (!field.m_strComment.empty())
        {
            sink.Put("  // ");
            sink.Put(field.m_strComment);
        }
        sink.Put(LineEnd(field.m_nLineEnd));
    }
    if (bBrushes)
    {
        // The world comes from the hull file piece by piece, so that it is
        // never held whole in memory a second time.
        CPrefixedLines lines(sink, strPrefix, strNewLine);
        if (bWithHull)
        {
            hull.ReadPieces([&](std::string_view strPiece) { lines.Put(strPiece); });
            lines.End(true);
        }
        // A worldspawn has brushes of its own when it is a second world, when
        // they came before its classname or when another entity was renamed
        // to worldspawn: a map keeps them.
        lines.Put(entity.m_strBrushes);
    }
    sink.Put(strPrefix);
    sink.Put("}");
    // A file that ended with this "}" ends so again, unless more follows.
    sink.Put(entity.m_nCloseLineEnd == kNoLineEndRead && !bLast ? strNewLine : LineEnd(entity.m_nCloseLineEnd));
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

CEntityListWriter::CEntityListWriter(std::string& strOut, std::ostream* pOut, const CEntityList& list,
                                     const CWriterOptions& options, CHullFile& hull)
    : m_pSink(std::make_unique<CTextSink>(strOut, pOut)), m_list(list), m_options(options), m_hull(hull),
      m_strNewLine(FileLineEnd(list.m_nLineEnd))
{
    // Saved in its own kind, the file keeps what it was read with; with
    // options that change the text, every entity is written anew.
    m_bOwnKind = list.m_asRead.m_nKind == list.m_nFileKind && list.m_nFileKind != KIND_NONE;
    m_bAsRead = m_bOwnKind && list.m_asRead.m_options == options;
}

CEntityListWriter::~CEntityListWriter() = default;

void CEntityListWriter::WriteHeader(bool bEntities)
{
    CTextSink& sink = *m_pSink;
    if (m_bOwnKind && m_list.m_asRead.m_bByteOrderMark)
        sink.Put(kByteOrderMark);
    const bool bKeepText = m_list.m_nFileKind != KIND_BSP;
    // With no entity between them the text after the last entity reads
    // back as the end of the header: written as one, the lines that stay
    // first are the same on every save.
    m_bTrailerInHeader = bKeepText && m_list.m_bWriteHeader && !bEntities;
    if (bKeepText && m_list.m_bWriteHeader)
    {
        const std::string strJoined = m_bTrailerInHeader ? m_list.m_strHeader + m_list.m_strTrailer : std::string();
        const std::string_view strHeader = m_bTrailerInHeader ? std::string_view(strJoined) : m_list.m_strHeader;
        const std::size_t nPeer = PeerHeaderLength(strHeader);
        sink.Put(strHeader.substr(0, nPeer));
        // A header that is one such line without a line end gets one.
        if (nPeer > 0 && strHeader[nPeer - 1] != '\n' && strHeader[nPeer - 1] != '\r')
            sink.Put(m_strNewLine);
        sink.Put(ProgramHeader(m_strNewLine));
        sink.Put(strHeader.substr(nPeer));
        // An entity added after a last line without a line end starts a
        // line of its own.
        if (bEntities && nPeer < strHeader.size() && strHeader.back() != '\n' && strHeader.back() != '\r')
            sink.Put(m_strNewLine);
    }
}

void CEntityListWriter::WriteEntity(CEntity& entity, bool bLastEntity)
{
    if (entity.m_bDeleted)
        return;
    CTextSink& sink = *m_pSink;
    entity.m_nFileKind = m_list.m_nFileKind;
    const bool bWithHull = TakesTheHull(entity);
    const bool bAsRead = WritesAsRead(entity);
    m_bHullGiven = m_bHullGiven || bWithHull;
    const bool bLast = bLastEntity && (m_list.m_nFileKind == KIND_BSP || m_list.m_strTrailer.empty());
    if (bAsRead)
    {
        const std::string_view strText = entity.GetTextAsRead();
        if (m_list.m_nFileKind != KIND_BSP)
            sink.Put(entity.m_strLeading);
        sink.PutLarge(strText);
        if (!bLast && strText.back() != '\n' && strText.back() != '\r')
            sink.Put(m_strNewLine);
    }
    else
    {
        FormatEntityTo(sink, entity, m_options, m_hull, bWithHull, m_strNewLine, bLast);
    }
    sink.DrainWhenFull();
}

bool CEntityListWriter::TakesTheHull(const CEntity& entity) const
{
    // The first world written gets the hull file's brushes; a later one
    // has its own with it.
    return !m_bHullGiven && entity.GetClassname() == kWorldspawn;
}

bool CEntityListWriter::WritesAsRead(const CEntity& entity) const
{
    // An entity nobody changed is its text as read, brushes and all
    // while the world's are those read with it.
    const bool bWithHull = TakesTheHull(entity);
    return m_bAsRead && m_list.HoldsTextAsRead(entity) && entity.IsWorldAsRead() == bWithHull &&
           (!bWithHull || m_hull.GetSize() == m_list.m_asRead.m_nHullSize);
}

void CEntityListWriter::WriteTrailer()
{
    if (m_list.m_nFileKind != KIND_BSP && !m_bTrailerInHeader)
        m_pSink->Put(m_list.m_strTrailer);
    m_pSink->Drain();
}

namespace
{
void FormatList(std::string& strOut, std::ostream* pOut, CEntityList& list, const CWriterOptions& options,
                CHullFile& hull)
{
    CEntityListWriter writer(strOut, pOut, list, options, hull);
    std::size_t nLast = list.GetCount();
    while (nLast > 0 && list.GetAt(nLast - 1).m_bDeleted)
        --nLast;
    writer.WriteHeader(nLast > 0);
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        writer.WriteEntity(list.GetAt(i), i + 1 == nLast);
    writer.WriteTrailer();
}
} // namespace

std::string ProgramHeader(std::string_view strLineEnd)
{
    std::string str = "// Edited by ";
    str += ProgramName();
    str += ' ';
    str += ProgramVersion();
    str += strLineEnd;
    str += "// entities written by ";
    str += ProgramName();
    str += ", an entity editor for Quake-family maps";
    str += strLineEnd;
    str += "//";
    str += strLineEnd;
    return str;
}

void FormatEntity(std::string& strOut, CEntity& entity, const CWriterOptions& options, CHullFile& hull)
{
    CTextSink sink(strOut);
    FormatEntityTo(sink, entity, options, hull, entity.GetClassname() == kWorldspawn, FileLineEnd(kNoLineEnd), false);
}

void FormatEntityList(std::string& strOut, CEntityList& list, const CWriterOptions& options, CHullFile& hull)
{
    FormatList(strOut, nullptr, list, options, hull);
}

std::ostream& FormatEntityList(std::ostream& out, CEntityList& list, const CWriterOptions& options, CHullFile& hull)
{
    std::string strBuffer;
    FormatList(strBuffer, &out, list, options, hull);
    return out;
}

std::ostream& FormatEntityList(std::ostream& out, CEntityList& list)
{
    return FormatEntityList(out, list, WriterOptions(), HullFile());
}

std::ostream& FormatEntity(std::ostream& out, CEntity& entity)
{
    std::string strBuffer;
    CTextSink sink(strBuffer, &out);
    FormatEntityTo(sink, entity, WriterOptions(), HullFile(), entity.GetClassname() == kWorldspawn,
                   FileLineEnd(kNoLineEnd), false);
    sink.Drain();
    return out;
}
