// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntityReader.h"

#include "model/Abbreviations.h"
#include "model/BrushModel.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "model/FieldKeys.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/LineEnd.h"
#include "model/Markers.h"
#include "model/TextBuffer.h"
#include "model/WriterOptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <utility>

namespace
{
constexpr std::array<bool, 256> MakeSignificant()
{
    std::array<bool, 256> a{};
    a['{'] = a['}'] = a['/'] = a['"'] = true;
    return a;
}
constexpr std::array<bool, 256> kSignificant = MakeSignificant();

std::size_t FindSignificant(std::string_view str)
{
    for (std::size_t i = 0; i < str.size(); ++i)
    {
        if (kSignificant[static_cast<unsigned char>(str[i])])
            return i;
    }
    return std::string_view::npos;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsBlank(std::string_view str)
{
    for (char c : str)
    {
        if (!IsSpace(c))
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view str)
{
    while (!str.empty() && IsSpace(str.front()))
        str.remove_prefix(1);
    while (!str.empty() && IsSpace(str.back()))
        str.remove_suffix(1);
    return str;
}

// A line ends at LF, CR LF or a CR alone (old Mac files).
std::size_t FindLineEnd(std::string_view str, std::size_t nFrom)
{
    // Looked for a piece at a time with memchr, far quicker than byte by
    // byte; the pieces are short so that a file whose lines end in CRs
    // alone is not searched to its end for a line feed at every line.
    constexpr std::size_t kPiece = 256;
    for (std::size_t i = nFrom; i < str.size(); i += kPiece)
    {
        const char* p = str.data() + i;
        const std::size_t nPiece = std::min(kPiece, str.size() - i);
        const void* pLf = std::memchr(p, '\n', nPiece);
        const std::size_t nUpTo = pLf ? static_cast<std::size_t>(static_cast<const char*>(pLf) - p) : nPiece;
        if (const void* pCr = std::memchr(p, '\r', nUpTo))
            return i + static_cast<std::size_t>(static_cast<const char*>(pCr) - p);
        if (pLf)
            return i + nUpTo;
    }
    return std::string_view::npos;
}

constexpr std::string_view kLf = "\n";

// This program writes its three header lines with one line end, the
// file's; the file's own text after them may start with more CRs or a line
// feed, which read on would take into the last line's end and lose on the
// next save. Of a line end read after an own line, only strOwnEnd is the
// header's.
std::size_t OwnLineEndLength(std::string_view strEnd, std::string_view strOwnEnd)
{
    return strEnd.size() > strOwnEnd.size() && strEnd.starts_with(strOwnEnd) ? strOwnEnd.size() : strEnd.size();
}

enum class EPlain
{
    No,
    Yes,
    NeedMore, // the text in hand ends before it is known
};

// Whether str starts with an entity of plain field lines, each `"key"
// "value"` between blanks, its "{" and "}" on lines of their own, every
// line ended by LF or CR LF, no world: one the reader would read as its
// text, with a field. nLength: the entity's length with its last line end;
// bShort: a name was read in its short form.
EPlain ScanPlain(std::string_view str, std::size_t& nLength, bool& bShort)
{
    const char* p = str.data();
    const char* const pEnd = p + str.size();
    const auto SkipBlanks = [&] {
        while (p < pEnd && (*p == ' ' || *p == '\t'))
            ++p;
    };
    const auto LineEnds = [&] {
        SkipBlanks();
        if (p < pEnd && *p == '\r')
            ++p;
        if (p == pEnd)
            return EPlain::NeedMore;
        return *p++ == '\n' ? EPlain::Yes : EPlain::No;
    };
    // A quoted text; p is left after its closing quote.
    const auto Quoted = [&](std::string_view& strQuoted) {
        SkipBlanks();
        if (p == pEnd)
            return EPlain::NeedMore;
        if (*p != '"')
            return EPlain::No;
        const char* const pStart = ++p;
        while (p < pEnd && *p != '"' && *p != '\n' && *p != '\r')
            ++p;
        if (p >= pEnd)
            return EPlain::NeedMore;
        if (*p != '"')
            return EPlain::No;
        strQuoted = std::string_view(pStart, static_cast<std::size_t>(p++ - pStart));
        return EPlain::Yes;
    };
    SkipBlanks();
    if (p == pEnd)
        return EPlain::NeedMore;
    if (*p++ != '{')
        return EPlain::No;
    EPlain nResult = LineEnds();
    std::size_t nFields = 0;
    while (nResult == EPlain::Yes)
    {
        SkipBlanks();
        if (p == pEnd)
            return EPlain::NeedMore;
        if (*p == '}')
        {
            ++p;
            nResult = LineEnds();
            if (nResult != EPlain::Yes)
                return nResult;
            nLength = static_cast<std::size_t>(p - str.data());
            return nFields > 0 ? EPlain::Yes : EPlain::No;
        }
        std::string_view strKey, strValue;
        if ((nResult = Quoted(strKey)) != EPlain::Yes || (nResult = Quoted(strValue)) != EPlain::Yes ||
            (nResult = LineEnds()) != EPlain::Yes)
            return nResult;
        if (strKey == kClassname && strValue == kWorldspawn)
            return EPlain::No;
        ++nFields;
        bShort = ExpandField(strKey, strValue) || bShort;
    }
    return nResult;
}

// Appends the lines of a text to a header as reading a header keeps them:
// this program's own three lines are left out.
void AppendHeaderLines(std::string& strHeader, std::string_view strText)
{
    int nSkip = 0;
    std::string_view strOwnEnd;
    while (!strText.empty())
    {
        const std::size_t nEnd = FindLineEnd(strText, 0);
        const std::size_t nNext =
            nEnd == std::string_view::npos ? strText.size() : nEnd + LineEndLength(strText, nEnd, true);
        const std::string_view strLine = strText.substr(0, nNext);
        if (nSkip > 0)
        {
            --nSkip;
            const std::string_view strEnd = strLine.substr(std::min(nEnd, nNext));
            strText.remove_prefix(nNext - strEnd.size() + OwnLineEndLength(strEnd, strOwnEnd));
            continue;
        }
        if (strLine.starts_with(kOwnHeader))
        {
            nSkip = 2;
            strOwnEnd = strLine.substr(std::min(nEnd, nNext));
        }
        else
        {
            strHeader += strLine;
        }
        strText.remove_prefix(nNext);
    }
}
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::size_t FindChar(std::string_view str, char c, std::size_t nFrom)
{
    if (nFrom >= str.size())
        return std::string_view::npos;
    return str.find(c, nFrom);
}

// Removes every occurrence of the commented-entity marker from a block line.
std::string_view StripMarkers(std::string_view strLine, std::string& strScratch)
{
    std::size_t nAt = strLine.find(kCommentMarker);
    if (nAt == std::string_view::npos)
        return strLine;
    strScratch.clear();
    std::size_t nFrom = 0;
    while (nAt != std::string_view::npos)
    {
        strScratch.append(strLine.substr(nFrom, nAt - nFrom));
        nFrom = nAt + kCommentMarker.size();
        nAt = strLine.find(kCommentMarker, nFrom);
    }
    strScratch.append(strLine.substr(nFrom));
    // Taking one out can join the text around it into another ("//TK com"
    // + "ment "): that one goes too, or the next save would lose it.
    while ((nAt = strScratch.find(kCommentMarker)) != std::string::npos)
        strScratch.erase(nAt, kCommentMarker.size());
    return strScratch;
}
} // namespace

CEntityReader::CEntityReader(std::string_view strText, CWriterOptions& options, CHullFile& hull)
    : m_strText(strText), m_options(options), m_hull(hull)
{
}

CEntityReader::CEntityReader(std::istream& in, CWriterOptions& options, CHullFile& hull, std::size_t nWindow)
    : m_pIn(&in), m_nWindow(nWindow < 1 ? 1 : nWindow), m_bInputEnded(false), m_options(options), m_hull(hull)
{
}

CEntityReader::CEntityReader(std::shared_ptr<const CTextBuffer> pBuffer, CWriterOptions& options, CHullFile& hull)
    : m_strText(pBuffer->GetText()), m_options(options), m_hull(hull), m_pBuffer(std::move(pBuffer))
{
}

CEntityReader::CEntityReader(std::string_view strText) : CEntityReader(strText, WriterOptions(), HullFile()) {}

CEntityReader::CEntityReader(std::istream& in) : CEntityReader(in, WriterOptions(), HullFile()) {}

bool CEntityReader::Refill()
{
    if (m_bInputEnded)
        return false;
    if (m_bCountLines)
        CountLinesTo(m_nPos);
    // The line end read last still counts after the text it lies in moves
    // (a value read on past it that never ends).
    const std::less<const char*> before;
    if (!before(m_strLineEnd.data(), m_strWindow.data()) &&
        before(m_strLineEnd.data(), m_strWindow.data() + m_strWindow.size()))
    {
        m_strLineEndKept.assign(m_strLineEnd);
        m_strLineEnd = m_strLineEndKept;
    }
    std::size_t nFrom = m_nPos;
    if (m_nKeepFrom != std::string_view::npos)
    {
        nFrom = std::min(nFrom, m_nKeepFrom - m_nBase);
        if (m_strText.size() - nFrom >= 2 * m_nWindow)
        {
            // The reading ends here: its owner reads the file another way.
            m_bTextTooLong = true;
            m_bInputEnded = true;
            return false;
        }
    }
    const std::size_t nKeep = m_strText.size() - nFrom;
    // What is not consumed yet moves to the front of the window, which is
    // reused as it is, so a large map costs no fresh memory; it only grows
    // for a line or block longer than half of it.
    if (nKeep > 0 && nFrom > 0)
        std::memmove(m_strWindow.data(), m_strText.data() + nFrom, nKeep);
    m_nBase += nFrom;
    m_nPos -= nFrom;
    if (m_strWindow.size() < m_nWindow)
        m_strWindow.resize(m_nWindow);
    else if (nKeep >= (m_strWindow.size() + 1) / 2)
        m_strWindow.resize(m_strWindow.size() * 2);
    std::streambuf* pBuf = m_pIn->rdbuf();
    const std::streamsize nRead =
        pBuf ? pBuf->sgetn(m_strWindow.data() + nKeep, static_cast<std::streamsize>(m_strWindow.size() - nKeep)) : 0;
    if (nRead <= 0)
    {
        m_bInputEnded = true;
        m_pIn->setstate(std::ios::eofbit);
    }
    m_strText = std::string_view(m_strWindow.data(), nKeep + static_cast<std::size_t>(nRead > 0 ? nRead : 0));
    m_nMarkerFrom = std::string_view::npos; // positions moved
    m_nLineEndAt = std::string_view::npos;
    return nRead > 0;
}

bool CEntityReader::Ensure(std::size_t nBytes)
{
    while (m_strText.size() - m_nPos < nBytes)
    {
        if (!Refill())
            return false;
    }
    return true;
}

bool CEntityReader::AtEnd()
{
    return m_nPos >= m_strText.size() && !Refill();
}

bool CEntityReader::ReadLine(std::string_view& strLine)
{
    if (AtEnd())
        return false;
    // Entities on one line each read the rest of it: its end, once found,
    // is kept until the reading passes it or the text moves.
    if (m_nLineFrom <= m_nPos && m_nPos <= m_nLineEndAt && m_nLineEndAt != std::string_view::npos)
    {
        strLine = m_strText.substr(m_nPos, m_nLineEndAt - m_nPos);
        m_strLineEnd = m_strText.substr(m_nLineEndAt, m_nLineNext - m_nLineEndAt);
        m_nPos = m_nLineNext;
        return true;
    }
    std::size_t nScanned = 0;
    std::size_t nEnd;
    std::size_t nEndLength = 0;
    for (;;)
    {
        nEnd = FindLineEnd(m_strText, m_nPos + nScanned);
        // CRs at the end of the window may go on, or be followed by LF.
        if (nEnd != std::string_view::npos)
        {
            nEndLength = LineEndLength(m_strText, nEnd, m_bInputEnded);
            if (nEndLength > 0)
                break;
        }
        nScanned = (nEnd == std::string_view::npos ? m_strText.size() : nEnd) - m_nPos;
        if (!Refill() && nEnd == std::string_view::npos)
            break;
    }
    std::size_t nNext = m_strText.size();
    if (nEnd == std::string_view::npos)
        nEnd = m_strText.size();
    else
        nNext = nEnd + nEndLength;
    strLine = m_strText.substr(m_nPos, nEnd - m_nPos);
    m_strLineEnd = m_strText.substr(nEnd, nNext - nEnd);
    m_nLineFrom = m_nPos;
    m_nLineEndAt = nEnd;
    m_nLineNext = nNext;
    m_nPos = nNext;
    if (m_nFirstLineEnd == kNoLineEnd)
        m_nFirstLineEnd = EncodeLineEnd(m_strLineEnd);
    return true;
}

std::string_view CEntityReader::LineEnd() const
{
    return m_strLineEnd.empty() ? kLf : m_strLineEnd;
}

bool CEntityReader::HasAt(std::size_t nOffset, std::string_view strLiteral)
{
    Ensure(nOffset + strLiteral.size());
    return m_strText.substr(m_nPos + nOffset).starts_with(strLiteral);
}

void CEntityReader::SkipOwnLine(std::string_view strOwnEnd)
{
    std::string_view strLine;
    if (ReadLine(strLine))
        m_nPos -= m_strLineEnd.size() - OwnLineEndLength(m_strLineEnd, strOwnEnd);
}

bool CEntityReader::MatchLiteral(std::string_view strLiteral)
{
    Ensure(strLiteral.size());
    if (m_strText.substr(m_nPos, strLiteral.size()) != strLiteral)
        return false;
    m_nPos += strLiteral.size();
    return true;
}

void CEntityReader::ParseEntityList(CEntityList& list)
{
    ParseEntityList(list, {});
}

void CEntityReader::ParseEntityList(CEntityList& list, const CEntitySink& fnEntity)
{
    // Between entities too: text let go uncounted would put every later place too early.
    m_bCountLines = list.m_pPlaces != nullptr;
    if (m_pBuffer)
        list.KeepBuffer(m_pBuffer);
    // A list read afresh keeps the file as read; its entities are written
    // from it for as long as nobody changes them.
    const bool bFresh = list.GetCount() == 0;
    if (bFresh)
    {
        list.m_asRead = {};
        list.m_asRead.m_pText = m_pBuffer;
        list.m_asRead.m_bInWindow = m_bKeepText && !m_pBuffer;
        list.m_asRead.m_bByteOrderMark =
            list.m_nFileKind != KIND_BSP && GetPosition() == 0 && MatchLiteral(kByteOrderMark);
    }

    while (!AtEnd())
    {
        // Blanks, tabs and a byte-order mark before the first entity's "{"
        // do not hide it; a game's parser skips them too.
        std::size_t nLead = 0;
        for (;;)
        {
            if (HasAt(nLead, " ") || HasAt(nLead, "\t"))
                ++nLead;
            else if (HasAt(nLead, kByteOrderMark))
                nLead += kByteOrderMark.size();
            else
                break;
        }
        // A commented-out entity starts as this program writes one: the
        // marker, then its "{"; any other line is the file's own.
        std::size_t nBrace = HasAt(nLead, kCommentMarker) ? nLead + kCommentMarker.size() : nLead;
        while (nBrace > nLead && (HasAt(nBrace, " ") || HasAt(nBrace, "\t")))
            ++nBrace;
        if (HasAt(nBrace, "{"))
        {
            m_nLineAt = m_nPos;
            m_nPos += nLead;
            m_bAtLineStart = !MatchLiteral(kCommentMarker);
            break;
        }
        std::string_view strLine;
        ReadLine(strLine);
        // This program writes its header again; another program's is
        // the file's own comment, and so are group lines nothing writes.
        if (strLine.starts_with(kOwnHeader))
        {
            const std::string strOwnEnd(m_strLineEnd);
            SkipOwnLine(strOwnEnd);
            SkipOwnLine(strOwnEnd);
        }
        else if (list.m_nFileKind != KIND_BSP)
        {
            // A last line without a line end gets none.
            list.m_strHeader.append(strLine);
            list.m_strHeader.append(m_strLineEnd);
        }
    }

    m_bWorldTaken = false;
    for (std::size_t i = 0; i < list.GetCount() && !m_bWorldTaken; ++i)
        m_bWorldTaken = list.GetAt(i).GetClassname() == kWorldspawn;
    // A compiled map's entity text is the compiler's: nothing around its
    // entities is kept.
    const bool bKeepText = list.m_nFileKind != KIND_BSP;
    // The comments before an entity that is never written (it has no
    // fields) go to the next one; what comes before the first entity
    // written is the file's header, as when nothing stood between.
    std::string strCarried;
    bool bFirstWritten = bKeepText && list.GetCount() == 0;
    CEntity passing; // each entity handed over, in turn, and its places
    CEntityPlaces placesPassing;
    CEntity plain; // an entity handed over as its text alone
    const bool bPlain = m_bPlainAsText && fnEntity && !list.m_pPlaces;
    while (!m_bFieldFound && !AtEnd())
    {
        // Nothing is carried to it, and what stands before it is no header.
        if (bPlain && strCarried.empty() && !bFirstWritten && m_bAtLineStart && ReadPlainEntity(plain))
        {
            fnEntity(plain, nullptr);
            continue;
        }
        if (fnEntity)
        {
            passing = CEntity();
            placesPassing = {};
        }
        CEntity& entity = fnEntity ? passing : list.AddNew();
        entity.m_nFileKind = list.m_nFileKind;
        if (list.m_pPlaces)
            m_pPlaces = fnEntity ? &placesPassing : &list.m_pPlaces->emplace_back();
        // Room kept for fields that never came would be most of a large
        // map's memory beside its text.
        entity.GatherFieldsIn(m_mapGathered);
        ParseEntity(entity);
        m_pPlaces = nullptr;
        entity.SettleFields(m_mapGathered);
        if (!m_bEntityFound)
        {
            // What follows the last entity is no entity: it stays at the end.
            if (bKeepText)
                list.m_strTrailer += std::exchange(strCarried, {}) + m_strSkipped; // carried goes there once
            if (!fnEntity)
                list.SetSize(list.GetCount() - 1);
            if (!fnEntity && list.m_pPlaces)
                list.m_pPlaces->pop_back();
            break;
        }
        if (!bKeepText)
            entity.m_strLeading.clear();
        else if (!strCarried.empty())
            entity.m_strLeading = CText(strCarried + entity.m_strLeading.str());
        strCarried.clear();
        if (entity.GetFieldCount() == 0)
        {
            entity.m_bDeleted = true;
            strCarried = entity.m_strLeading.str();
            entity.m_strLeading.clear();
        }
        else if (bFirstWritten)
        {
            AppendHeaderLines(list.m_strHeader, entity.m_strLeading);
            entity.m_strLeading.clear();
            bFirstWritten = false;
        }
        if (fnEntity)
            fnEntity(entity, list.m_pPlaces ? &placesPassing : nullptr);
        m_nKeepFrom = std::string_view::npos; // handed over: its text may go
    }
    if (bKeepText)
        list.m_strTrailer += strCarried;
    if (list.m_nLineEnd == kNoLineEnd)
        list.m_nLineEnd = m_nFirstLineEnd;
    if (bFresh)
    {
        list.m_asRead.m_nKind = list.m_nFileKind;
        list.m_asRead.m_options = m_options;
        list.m_asRead.m_nHullSize = m_hull.GetSize();
    }
}

bool CEntityReader::ReadPlainEntity(CEntity& entity)
{
    std::size_t nLength = 0;
    bool bShort = false;
    for (;;)
    {
        const EPlain nPlain = ScanPlain(m_strText.substr(m_nPos), nLength, bShort);
        if (nPlain == EPlain::Yes)
            break;
        // A very long one is read as any other, which gives up on it.
        if (nPlain == EPlain::No || m_bInputEnded || m_strText.size() - m_nPos > 2 * m_nWindow || !Refill())
            return false;
    }
    const std::string_view strText = m_strText.substr(m_nPos, nLength);
    if (m_nFirstLineEnd == kNoLineEnd)
    {
        const std::size_t nEnd = strText.find('\n');
        const bool bCr = nEnd > 0 && strText[nEnd - 1] == '\r';
        m_nFirstLineEnd = EncodeLineEnd(bCr ? "\r\n" : "\n");
    }
    if (bShort)
        m_options.m_bUseAbbreviations = true;
    m_nPos += nLength;
    entity.KeepTextAsRead(strText, false);
    return true;
}

bool CEntityReader::HoldsAnEntity()
{
    CEntityList list;
    list.m_nFileKind = KIND_BSP; // no header or trailer kept
    m_bStopAtField = true;
    ParseEntityList(list);
    return m_bFieldFound;
}

void CEntityReader::CountLinesTo(std::size_t nPos)
{
    for (std::size_t i = m_nCounted - m_nBase; i < nPos && i < m_strText.size(); ++i)
    {
        const char c = m_strText[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= m_strText.size() || m_strText[i + 1] != '\n')))
        {
            ++m_nLine;
            m_nLineStart = m_nBase + i + 1;
        }
    }
    m_nCounted = std::max(m_nCounted, m_nBase + nPos);
}

CTextPlace CEntityReader::PlaceAt(std::size_t nPos)
{
    CountLinesTo(nPos);
    return {m_nLine, m_nBase + nPos - m_nLineStart + 1};
}

void CEntityReader::FlushHeldComments(CEntity& entity)
{
    for (std::string_view strHeld : m_aHeld)
    {
        const std::size_t nEnd = strHeld.find_last_not_of("\r\n");
        const std::size_t nText = nEnd == std::string_view::npos ? 0 : nEnd + 1;
        const std::string_view strEnd = strHeld.substr(nText);
        AppendComment(entity, strHeld.substr(0, nText), strEnd.empty() ? kLf : strEnd);
    }
    ClearHeld();
}

void CEntityReader::AppendComment(CEntity& entity, std::string_view strComment, std::string_view strLineEnd)
{
    if (!entity.HasField(m_strLastKey))
    {
        // Before any field the line stays as it was read.
        entity.AppendCommentLine(strComment, strLineEnd);
        return;
    }
    // An empty "//" after a field would add a lone blank to its comment,
    // one more on every save.
    const std::string_view strText = Trim(strComment.substr(2));
    if (!strText.empty())
        entity.AppendFieldComment(m_strLastKey, strText);
}

void CEntityReader::ParseEntity(CEntity& entity)
{
    ClearHeld();
    m_strLastKey.clear();
    m_strBrushes.clear();
    m_strBrushRun = {};
    m_bBrushesCopied = false;
    m_bBrushesLeftOut = false;
    m_bEntityFound = false;
    m_bBlockRead = false;
    m_nMarkedFields = 0;
    m_nHiddenNetnames = 0;
    bool bMarked = false; // a netname marker was met and no field after it yet
    m_strSkipped.clear();
    // Positions from the start of the input: a window moves under them.
    const std::size_t nEntry = m_nBase + m_nPos;
    const std::size_t nLineAt =
        m_nLineAt == std::string_view::npos ? m_nLineAt : m_nBase + std::exchange(m_nLineAt, std::string_view::npos);
    const bool bKeepText = m_bKeepText || (m_pBuffer && m_strText.data() == m_pBuffer->GetText().data());
    m_nKeepFrom = m_bKeepText ? std::min(nEntry, nLineAt) : std::string_view::npos;
    for (;;)
    {
        const std::size_t nBrace = FindChar(m_strText, '{', m_nPos);
        const std::size_t nStop = nBrace == std::string_view::npos ? m_strText.size() : nBrace;
        const std::string_view strSkipped = m_strText.substr(m_nPos, nStop - m_nPos);
        m_strSkipped.append(strSkipped);
        if (nBrace != std::string_view::npos)
        {
            if (m_pPlaces)
                m_pPlaces->m_open = PlaceAt(nBrace);
            m_nPos = nBrace + 1;
            break;
        }
        // Of what is skipped, the window keeps only the line the "{" may be on.
        const std::size_t nLineEnd = strSkipped.find_last_of("\r\n");
        if (m_nKeepFrom != std::string_view::npos && nLineEnd != std::string_view::npos)
            m_nKeepFrom = m_nBase + m_nPos + nLineEnd + 1;
        m_nPos = m_strText.size();
        if (!Refill())
            return;
    }
    m_bEntityFound = true;
    // The whole lines before the one with the "{" are the entity's; what
    // stands before the "{" on its line (a marker, blanks) is written anew.
    // Skipping that started inside a line (after a commented-entity marker
    // that no "{" followed) keeps nothing, as no line of it reads back so.
    const std::size_t nLineStart = m_strSkipped.find_last_of("\r\n");
    if (m_bAtLineStart && nLineStart != std::string::npos)
        entity.m_strLeading += std::string_view(m_strSkipped).substr(0, nLineStart + 1);
    // The entity's own text starts with its "{" line, where it lies in the
    // kept buffer whole.
    std::size_t nTextFrom = std::string_view::npos; // from the start of the input
    if (bKeepText)
    {
        if (nLineStart != std::string::npos)
            nTextFrom = nEntry + nLineStart + 1;
        else if (nLineAt != std::string_view::npos)
            nTextFrom = nLineAt;
        else if (m_bAtLineStart)
            nTextFrom = nEntry;
        // Only blanks and the commented-entity marker before the "{": a
        // line with more reads back as no entity's.
        if (nTextFrom != std::string_view::npos)
        {
            std::string_view strLead = m_strText.substr(nTextFrom - m_nBase, m_nBase + m_nPos - 1 - nTextFrom);
            strLead.remove_prefix(std::min(strLead.size(), strLead.find_first_not_of(" \t")));
            if (strLead.starts_with(kCommentMarker))
                strLead.remove_prefix(kCommentMarker.size());
            if (strLead.find_first_not_of(" \t") != std::string_view::npos)
                nTextFrom = std::string_view::npos;
        }
    }
    if (m_bKeepText)
        m_nKeepFrom = nTextFrom;
    m_bAtLineStart = true;

    std::string_view strLine;
    bool bBraceLine = true;
    for (;;)
    {
        if (!ReadLine(strLine))
            break;
        if (bBraceLine)
            entity.m_nOpenLineEnd = EncodeLineEnd(m_strLineEnd);
        bBraceLine = false;
        std::string_view strRest = strLine;
        // A comment line "on its own" has nothing but blanks and commented-
        // entity markers before its "//"; such lines wait to see whether a
        // brush block follows, so numbering lines stay with their brushes.
        bool bOwnLine = true;
        while (!strRest.empty())
        {
            const std::size_t nAt = FindSignificant(strRest);
            if (nAt == std::string_view::npos)
                break;
            if (bOwnLine && !IsBlank(strRest.substr(0, nAt)))
                bOwnLine = false;
            const std::string_view strHere = strRest.substr(nAt);
            switch (strHere.front())
            {
            case '"':
            {
                FlushHeldComments(entity);
                bOwnLine = false;
                CTextPlace place;
                if (m_pPlaces && strHere.data() >= m_strText.data() &&
                    strHere.data() < m_strText.data() + m_strText.size())
                    place = PlaceAt(static_cast<std::size_t>(strHere.data() - m_strText.data()));
                std::string_view strKey, strValue;
                const std::size_t nKeyEnd = FindChar(strHere, '"', 1);
                strRest = {};
                if (nKeyEnd != std::string_view::npos)
                {
                    strKey = strHere.substr(1, nKeyEnd - 1);
                    const std::size_t nValueStart = FindChar(strHere, '"', nKeyEnd + 1);
                    const std::size_t nValueEnd =
                        nValueStart == std::string_view::npos ? nValueStart : FindChar(strHere, '"', nValueStart + 1);
                    if (nValueEnd != std::string_view::npos)
                    {
                        strValue = strHere.substr(nValueStart + 1, nValueEnd - nValueStart - 1);
                        strRest = strHere.substr(nValueEnd + 1);
                    }
                    else if (nValueStart != std::string_view::npos)
                    {
                        m_strKey.assign(strKey); // reading on may move the text
                        if (ReadValueOverLines(strHere.substr(nValueStart + 1), strRest))
                            strValue = m_strValue;
                        strKey = m_strKey;
                    }
                }
                if (std::exchange(bMarked, false) && strKey == kNetname)
                    ++m_nHiddenNetnames;
                const bool bExpanded = ExpandField(strKey, strValue);
                if (bExpanded)
                    m_options.m_bUseAbbreviations = true;
                // Only "*N" is a brush model; "progs/tree.mdl" is a point
                // entity's own model. The number is kept: it is the geometry's.
                if (strKey == kModel && ParseBrushModelRef(strValue))
                    entity.m_bHasBrushes = true;
                const ESpelling nSpelling = SpellingAsRead(bExpanded, strKey, strValue);
                CField& field = entity.SetField(CFieldKey(strKey), KeptText(strValue));
                field.m_nSpelling = nSpelling;
                field.m_nLineEnd = EncodeLineEnd(m_strLineEnd);
                m_strLastKey.assign(strKey);
                if (m_pPlaces)
                    m_pPlaces->m_aFields.emplace_back(m_strLastKey, place);
                if (m_bStopAtField)
                {
                    m_bFieldFound = true;
                    return;
                }
                break;
            }
            case '/':
                if (strHere.starts_with(kCommentMarker))
                {
                    entity.m_bCommented = true;
                    strRest = strHere.substr(kCommentMarker.size());
                }
                else if (strHere.starts_with(kNetnameMarker))
                {
                    ++m_nMarkedFields;
                    bMarked = true;
                    FlushHeldComments(entity);
                    bOwnLine = false;
                    m_options.m_bUseComments = true;
                    strRest = strHere.substr(kNetnameMarker.size());
                }
                else if (strHere.starts_with("//"))
                {
                    if (bOwnLine)
                    {
                        Hold(strHere, LineEnd());
                    }
                    else
                    {
                        FlushHeldComments(entity);
                        AppendComment(entity, strHere, LineEnd());
                    }
                    strRest = {};
                }
                else
                {
                    FlushHeldComments(entity);
                    bOwnLine = false;
                    strRest = strHere.substr(1);
                }
                break;
            case '{':
                bOwnLine = false;
                ReadBrushBlock(entity, strRest, strHere.substr(0, 1));
                break;
            default: // '}'
                entity.m_nCloseLineEnd = m_strLineEnd.empty() ? kNoLineEndRead : EncodeLineEnd(m_strLineEnd);
                FlushHeldComments(entity);
                FinishBrushes(entity);
                const bool bWorld = entity.GetClassname() == kWorldspawn && !m_bWorldTaken;
                NoteWorld(entity);
                // Another entity may follow on the same line.
                if (FindChar(strHere, '{', 1) != std::string_view::npos && strHere.data() >= m_strText.data() &&
                    strHere.data() < m_strText.data() + m_strText.size())
                {
                    m_nPos = static_cast<std::size_t>(strHere.data() + 1 - m_strText.data());
                    m_bAtLineStart = false;
                }
                else if (nTextFrom != std::string_view::npos && nTextFrom >= m_nBase && nTextFrom < m_nBase + m_nPos &&
                         (m_nPos == m_strText.size() || m_strText[m_nPos - 1] == '\n' || m_strText[m_nPos - 1] == '\r'))
                {
                    const std::string_view strText =
                        m_strText.substr(nTextFrom - m_nBase, m_nBase + m_nPos - nTextFrom);
                    if (KeepsItsText(entity, strText))
                        entity.KeepTextAsRead(strText, bWorld);
                }
                return;
            }
        }
    }
    FlushHeldComments(entity);
    FinishBrushes(entity);
    NoteWorld(entity);
}

bool CEntityReader::KeepsItsText(const CEntity& entity, std::string_view strText) const
{
    // Only a text map keeps brush blocks; a compiled map and a goal item
    // show their netname to the game; any other marker is no hidden netname.
    if ((m_bBlockRead && entity.m_nFileKind != KIND_MAP) || m_nMarkedFields != m_nHiddenNetnames ||
        (m_nHiddenNetnames > 0 && (entity.m_nFileKind == KIND_BSP || entity.GetClassname() == kGoalItem)))
        return false;
    if (!entity.m_bCommented)
        return true;
    // A commented-out entity is one whose every line is.
    while (!strText.empty())
    {
        const std::size_t nStart = strText.find_first_not_of(" \t");
        if (nStart == std::string_view::npos || !strText.substr(nStart).starts_with(kCommentMarker))
            return false;
        const std::size_t nEnd = FindLineEnd(strText, nStart);
        if (nEnd == std::string_view::npos)
            break;
        strText.remove_prefix(nEnd + LineEndLength(strText, nEnd, true));
    }
    return true;
}

void CEntityReader::NoteWorld(const CEntity& entity)
{
    if (entity.GetClassname() == kWorldspawn)
        m_bWorldTaken = true;
}

bool CEntityReader::ReadValueOverLines(std::string_view strHead, std::string_view& strRest)
{
    // A game reads a quoted value up to its closing quote, line ends and
    // all; a brace met first means the quote was simply left out.
    m_strValue.assign(strHead);
    m_strValue.append(m_strLineEnd);
    // The field keeps the end of the line it started on unless a line is
    // read after the quote, and looking for the quote may refill the window
    // under it: it is kept where no refill moves it.
    m_strLineEnd = LineEndText(EncodeLineEnd(m_strLineEnd), {});
    std::size_t nAt = 0; // from m_nPos, which stays put until the quote is found
    for (;;)
    {
        const std::size_t nFrom = m_nPos + nAt;
        std::size_t i = nFrom;
        while (i < m_strText.size() && m_strText[i] != '"' && m_strText[i] != '{' && m_strText[i] != '}')
            ++i;
        if (i < m_strText.size())
        {
            if (m_strText[i] != '"')
                return false;
            nAt = i - m_nPos;
            break;
        }
        nAt = m_strText.size() - m_nPos;
        if (!Refill())
            return false;
    }
    m_strValue.append(m_strText.substr(m_nPos, nAt));
    m_nPos += nAt + 1;
    std::string_view strLine;
    if (!ReadLine(strLine))
        strLine = {};
    strRest = strLine;
    return true;
}

void CEntityReader::FlushWorldRun()
{
    if (!m_strWorldRun.empty())
        m_hull.AppendKept(m_strWorldRun, m_pBuffer);
    m_strWorldRun = {};
}

void CEntityReader::FinishBrushes(CEntity& entity)
{
    FlushWorldRun();
    // One allocation of the exact size: growing the entity's own string
    // block by block would copy a large brush entity several times over.
    // Text that lies in the kept buffer as it would be copied is not
    // copied at all.
    if (m_bBrushesCopied)
        entity.m_strBrushes += m_strBrushes;
    else if (!m_strBrushRun.empty() && entity.m_strBrushes.empty())
        entity.m_strBrushes = CText::Borrow(m_strBrushRun);
    else
        entity.m_strBrushes += m_strBrushRun;
    if (m_bBrushesLeftOut && entity.m_strBrushes.empty())
        entity.m_strBrushes = CText::Borrow(kBrushesLeftOut);
    m_bBrushesLeftOut = false;
    m_strBrushes.clear();
    m_strBrushRun = {};
    m_bBrushesCopied = false;
}

void CEntityReader::AddBrushText(std::string_view strPiece)
{
    if (strPiece.empty())
        return;
    if (!m_bBrushesCopied && m_pBuffer && InBuffer(strPiece.data(), strPiece.size()))
    {
        if (m_strBrushRun.empty())
        {
            m_strBrushRun = strPiece;
            return;
        }
        if (m_strBrushRun.data() + m_strBrushRun.size() == strPiece.data())
        {
            m_strBrushRun = std::string_view(m_strBrushRun.data(), m_strBrushRun.size() + strPiece.size());
            return;
        }
    }
    if (!m_bBrushesCopied)
    {
        m_strBrushes.assign(m_strBrushRun);
        m_bBrushesCopied = true;
    }
    m_strBrushes.append(strPiece);
}

void CEntityReader::ReadBrushBlock(CEntity& entity, std::string_view& strRest, std::string_view strBrace)
{
    strRest = {};
    entity.m_bHasBrushes = true;
    m_bBlockRead = true;
    const auto emit = [&](std::string_view strBlockLine, std::string_view strEnd) {
        EmitBlockLine(entity, strBlockLine, strEnd);
    };

    for (std::string_view strHeld : m_aHeld)
        EmitBlockLine(entity, strHeld, {});
    ClearHeld();
    emit(strBrace, LineEnd());
    // Text left out needs no lines but the one that closes the block. Until
    // a line has ended, the first line end is still to be read in it.
    if (m_bLeaveOutBrushes && m_nFirstLineEnd != kNoLineEnd)
    {
        while (SkipBlock(strRest) && strRest.empty() && HasAt(0, "{\n"))
        {
            m_strLineEnd = m_strText.substr(m_nPos + 1, 1);
            m_nPos += 2;
        }
        return;
    }
    while (CopyPlainBlock(entity, strRest))
    {
        // The next block on a line of its own is read on here, as the
        // entity's loop would read it, without a round of that loop.
        if (!strRest.empty() || !HasAt(0, "{\n"))
            return;
        m_strLineEnd = m_strText.substr(m_nPos + 1, 1);
        emit(m_strText.substr(m_nPos, 1), LineEnd());
        m_nPos += 2;
    }

    std::string_view strLine;
    while (ReadLine(strLine))
    {
        const std::string_view strBlockLine = StripMarkers(strLine, m_strScratch);
        const std::size_t nClose = FindChar(strBlockLine, '}', 0);
        if (nClose != std::string_view::npos)
        {
            emit(strBlockLine.substr(0, nClose + 1), LineEnd());
            strRest = strBlockLine.substr(nClose + 1);
            return;
        }
        emit(strBlockLine, LineEnd());
    }
    // The text ended inside the block: close it, or the entity's own "}"
    // would end the block when the saved file is read again.
    emit("}", kLf);
}

bool CEntityReader::SkipBlock(std::string_view& strRest)
{
    for (;;)
    {
        const std::size_t nClose = FindChar(m_strText, '}', m_nPos);
        const std::size_t nUpTo = nClose == std::string_view::npos ? m_strText.size() : nClose;
        // The line the search stopped in is kept: it may be the closing one.
        const std::size_t nLastEnd = m_strText.substr(m_nPos, nUpTo - m_nPos).find_last_of("\r\n");
        if (nLastEnd != std::string_view::npos)
            m_nPos += nLastEnd + 1;
        if (nClose != std::string_view::npos)
            break;
        if (!Refill())
        {
            // The text ended inside the block.
            m_nPos = m_strText.size();
            strRest = {};
            m_strLineEnd = {};
            return false;
        }
    }
    std::string_view strLine;
    ReadLine(strLine);
    const std::string_view strBlockLine = StripMarkers(strLine, m_strScratch);
    strRest = strBlockLine.substr(strBlockLine.find('}') + 1);
    return true;
}

void CEntityReader::EmitBlockLine(CEntity& entity, std::string_view strText, std::string_view strEnd)
{
    // The first world's brushes go to the hull file of a text map; a later
    // worldspawn keeps its own with it, or every save would copy the first
    // world's into it. Other kinds drop world brushes; every other entity
    // keeps its own. Line ends stay as they were read.
    if (entity.GetClassname() != kWorldspawn || (entity.m_nFileKind == KIND_MAP && m_bWorldTaken))
    {
        if (m_bLeaveOutBrushes)
        {
            m_bBrushesLeftOut = true;
            return;
        }
        // In a kept buffer, text that lies there as it would be copied is
        // only pointed at.
        AddBrushText(strText);
        AddBrushText(strEnd);
    }
    else if (entity.m_nFileKind == KIND_MAP && !m_bLeaveOutBrushes)
    {
        // Pieces that follow on in the kept buffer reach the hull file as
        // one run, when the entity ends or something else comes between.
        for (std::string_view strPiece : {strText, strEnd})
        {
            if (strPiece.empty())
                continue;
            if (m_pBuffer && InBuffer(strPiece.data(), strPiece.size()))
            {
                if (!m_strWorldRun.empty() && m_strWorldRun.data() + m_strWorldRun.size() == strPiece.data())
                {
                    m_strWorldRun = std::string_view(m_strWorldRun.data(), m_strWorldRun.size() + strPiece.size());
                    continue;
                }
                FlushWorldRun();
                m_strWorldRun = strPiece;
                continue;
            }
            FlushWorldRun();
            m_hull.Append(strPiece);
        }
    }
}

bool CEntityReader::CopyPlainBlock(CEntity& entity, std::string_view& strRest)
{
    for (;;)
    {
        const std::size_t nClose = FindChar(m_strText, '}', m_nPos);
        const std::size_t nEnd = nClose == std::string_view::npos ? nClose : FindLineEnd(m_strText, nClose);
        const std::size_t nEndLength =
            nEnd == std::string_view::npos ? 0 : LineEndLength(m_strText, nEnd, m_bInputEnded);
        if (nEndLength == 0 && !m_bInputEnded)
        {
            Refill();
            continue;
        }
        if (nClose == std::string_view::npos)
            return false;
        const std::size_t nLineEnd = nEnd == std::string_view::npos ? m_strText.size() : nEnd;
        // The line-by-line copy takes the markers out of the whole closing
        // line, the part after the "}" too, before that part is read on.
        if (nLineEnd - m_nPos >= kCommentMarker.size() &&
            FindMarker(m_nPos, nLineEnd - kCommentMarker.size() + 1) != std::string_view::npos)
            return false;
        // The same text the line-by-line copy gives: every line with its
        // own line end, the last one up to its "}" and the line's end.
        const std::string_view strBlock = m_strText.substr(m_nPos, nClose + 1 - m_nPos);
        strRest = m_strText.substr(nClose + 1, nLineEnd - nClose - 1);
        const std::size_t nNext = nLineEnd + nEndLength;
        m_strLineEnd = m_strText.substr(nLineEnd, nNext - nLineEnd);
        m_nPos = nNext;
        EmitBlockLine(entity, strBlock, LineEnd());
        return true;
    }
}

std::size_t CEntityReader::FindMarker(std::size_t nFrom, std::size_t nTo)
{
    // What was searched is remembered: no marker starts in [m_nMarkerFrom,
    // m_nMarkerTo), and one starts at m_nMarkerTo when m_bMarkerAtTo.
    if (m_nMarkerFrom == std::string_view::npos || nFrom < m_nMarkerFrom || nFrom > m_nMarkerTo)
    {
        m_nMarkerFrom = m_nMarkerTo = nFrom;
        m_bMarkerAtTo = false;
    }
    // Every comment line starts with "//", but few texts hold a 'K' at
    // all: looking for it passes over the text at the speed of memchr. The
    // search goes ahead a little at a time, so that it never touches more
    // of a large file than the reading is about to.
    constexpr std::size_t nK = kCommentMarker.find('K');
    constexpr std::size_t kAhead = 1 << 16;
    while (!m_bMarkerAtTo && m_nMarkerTo < nTo && m_nMarkerTo < m_strText.size())
    {
        const std::size_t nEnd = std::min(m_strText.size(), std::max(nTo, m_nMarkerTo + kAhead));
        const std::string_view strSearched = m_strText.substr(0, nEnd + nK);
        std::size_t nAt = FindChar(strSearched, 'K', m_nMarkerTo + nK);
        for (; nAt != std::string_view::npos; nAt = FindChar(strSearched, 'K', nAt + 1))
        {
            if (m_strText.substr(nAt - nK).starts_with(kCommentMarker))
                break;
        }
        m_bMarkerAtTo = nAt != std::string_view::npos;
        m_nMarkerTo = m_bMarkerAtTo ? nAt - nK : nEnd;
    }
    return m_bMarkerAtTo && m_nMarkerTo < nTo ? m_nMarkerTo : std::string_view::npos;
}

bool CEntityReader::InBuffer(const char* p, std::size_t nLength) const
{
    // Compared as addresses: a piece may come from a line with its markers
    // taken out, or from a table, rather than from the text.
    const auto nAt = reinterpret_cast<std::uintptr_t>(p);
    const auto nStart = reinterpret_cast<std::uintptr_t>(m_strText.data());
    return nAt >= nStart && nAt - nStart <= m_strText.size() && nLength <= m_strText.size() - (nAt - nStart);
}

CText CEntityReader::KeptText(std::string_view str) const
{
    // A short text is as cheap to copy into the field itself as to point to.
    return m_pBuffer && str.size() > 12 && InBuffer(str.data(), str.size()) ? CText::Borrow(str) : CText(str);
}

void CEntityReader::Hold(std::string_view strLine, std::string_view strEnd)
{
    // A window is refilled under the held lines, and a line with its
    // markers taken out is made again; a kept buffer never moves.
    if (m_pBuffer && InBuffer(strLine.data(), strLine.size() + strEnd.size()) &&
        strEnd.data() == strLine.data() + strLine.size())
    {
        m_aHeld.emplace_back(strLine.data(), strLine.size() + strEnd.size());
        return;
    }
    std::string& strCopy = m_aHeldCopies.emplace_back(strLine);
    strCopy.append(strEnd);
    m_aHeld.emplace_back(strCopy);
}

void CEntityReader::ClearHeld()
{
    // Called for every line that ends a wait, held or not.
    if (m_aHeld.empty())
        return;
    m_aHeld.clear();
    m_aHeldCopies.clear();
}

std::string ReadWholeStream(std::istream& in)
{
    std::string str;
    constexpr std::size_t kChunk = 1 << 20;
    std::streambuf* pBuf = in.rdbuf();
    if (!pBuf)
        return str;
    // When the stream can tell how much is left, the text is read in one
    // piece into memory of its size: growing it chunk by chunk would copy
    // a large map several times over and touch twice its size.
    using pos_type = std::streambuf::pos_type;
    const pos_type posInvalid(std::streambuf::off_type(-1));
    const pos_type posHere = pBuf->pubseekoff(0, std::ios::cur, std::ios::in);
    if (posHere != posInvalid)
    {
        const pos_type posEnd = pBuf->pubseekoff(0, std::ios::end, std::ios::in);
        const bool bBack = pBuf->pubseekpos(posHere, std::ios::in) == posHere;
        if (!bBack)
        {
            in.setstate(std::ios::badbit); // it cannot go back to where it was
            return str;
        }
        if (posEnd != posInvalid && posEnd > posHere)
        {
            const std::size_t nLeft = static_cast<std::size_t>(posEnd - posHere);
            str.resize(nLeft);
            const std::streamsize nRead = pBuf->sgetn(str.data(), static_cast<std::streamsize>(nLeft));
            str.resize(static_cast<std::size_t>(nRead > 0 ? nRead : 0));
            if (std::streambuf::traits_type::eq_int_type(pBuf->sgetc(), std::streambuf::traits_type::eof()))
            {
                in.setstate(std::ios::eofbit);
                return str;
            }
        }
    }
    for (;;)
    {
        const std::size_t nOld = str.size();
        str.resize(nOld + kChunk);
        const std::streamsize nRead = pBuf->sgetn(str.data() + nOld, static_cast<std::streamsize>(kChunk));
        str.resize(nOld + static_cast<std::size_t>(nRead > 0 ? nRead : 0));
        if (nRead < static_cast<std::streamsize>(kChunk))
            break;
    }
    in.setstate(std::ios::eofbit);
    return str;
}

std::istream& ParseEntityList(std::istream& in, CEntityList& list)
{
    CEntityReader(in).ParseEntityList(list);
    return in;
}

std::istream& ParseEntity(std::istream& in, CEntity& entity)
{
    const std::istream::pos_type posStart = in.tellg();
    const std::string strText = ReadWholeStream(in);
    CEntityReader reader(strText);
    reader.ParseEntity(entity);
    if (posStart != std::istream::pos_type(-1) && !reader.AtEnd())
    {
        in.clear();
        in.seekg(posStart + static_cast<std::streamoff>(reader.GetPosition()));
    }
    return in;
}

bool MatchLiteral(std::istream& in, std::string_view strLiteral)
{
    const std::istream::pos_type posStart = in.tellg();
    for (char c : strLiteral)
    {
        if (in.get() != static_cast<unsigned char>(c))
        {
            in.clear();
            in.seekg(posStart);
            return false;
        }
    }
    return true;
}
