// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/QuakedReader.h"

#include "definitions/EntityDefinitions.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{
// Finds the QUAKED comment blocks in a text and turns each into a class definition. Read walks
// from block to block, gives the first line to ReadHeader and the remaining lines to ReadBody,
// then adds the class. ReadHeader must run first, because ReadBody attaches flag notes to the
// flags key it left at the front. A fault in the header is thrown as a CBlockFault and caught per
// block, so the blocks after it are still read.
constexpr std::string_view kOpen = "/*QUAKED";
constexpr std::string_view kClose = "*/";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view str)
{
    // IsBlank leaves out the newline, since the header scanner works within one line; here it is
    // stripped as well.
    while (!str.empty() && (IsBlank(str.front()) || str.front() == '\n'))
        str.remove_prefix(1);
    while (!str.empty() && (IsBlank(str.back()) || str.back() == '\n'))
        str.remove_suffix(1);
    return str;
}

std::string Lower(std::string_view str)
{
    std::string s(str);
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 127; hence the cast to unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The lines of a block without their line ends.
std::vector<std::string_view> Lines(std::string_view str)
{
    std::vector<std::string_view> a;
    // Empty lines are kept, but a final newline starts no further line: "a\n\nb\n" gives "a", ""
    // and "b". The views point into str, so its text must outlive them.
    while (!str.empty())
    {
        const std::size_t n = str.find('\n');
        std::string_view line = str.substr(0, n);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        a.push_back(line);
        if (n == std::string_view::npos)
            break;
        str.remove_prefix(n + 1);
    }
    return a;
}

// Carries only a column, counted from 1. A header is a single line, so Read adds the line number
// when it catches this.
struct CBlockFault
{
    int m_nColumn;
    std::string m_strMessage;
};

// A cursor over one header line: reading moves m_nPos past what was taken. It holds only a view,
// so the caller's line must outlive it.
class CHeader
{
public:
    explicit CHeader(std::string_view strLine, std::size_t nColumn) : m_strLine(strLine), m_nPos(nColumn) {}

    void SkipBlanks()
    {
        while (m_nPos < m_strLine.size() && IsBlank(m_strLine[m_nPos]))
            ++m_nPos;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return m_nPos >= m_strLine.size();
    }
    std::string_view Word()
    {
        // At the end of the line the result is an empty view, which ReadHeader uses to detect a
        // missing name.
        SkipBlanks();
        const std::size_t nBegin = m_nPos;
        while (m_nPos < m_strLine.size() && !IsBlank(m_strLine[m_nPos]))
            ++m_nPos;
        return m_strLine.substr(nBegin, m_nPos - nBegin);
    }
    // "(a b c)": three numbers in parentheses; returns them as written.
    std::string Triple(std::string_view strWhat)
    {
        SkipBlanks();
        // Taken before anything is read, so each fault below points at where the triple should
        // start, not at the character that broke it.
        const int nColumn = Column();
        if (m_nPos >= m_strLine.size() || m_strLine[m_nPos] != '(')
            throw CBlockFault{nColumn, "expected '(' to open the " + std::string(strWhat)};
        const std::size_t nClose = m_strLine.find(')', m_nPos);
        if (nClose == std::string_view::npos)
            throw CBlockFault{nColumn, "the " + std::string(strWhat) + " is not closed with ')'"};
        const std::string_view strInside = m_strLine.substr(m_nPos + 1, nClose - m_nPos - 1);
        int nNumbers = 0;
        bool bInNumber = false;
        for (char c : strInside)
        {
            const bool bPart =
                std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
            if (!bPart && !IsBlank(c))
                throw CBlockFault{nColumn, "the " + std::string(strWhat) + " holds '" + std::string(1, c) +
                                               "', not only numbers"};
            // A number is counted where a run of number characters begins, without converting it:
            // "-16 -16 -24" has three runs and passes, "0 8" has two and is refused.
            if (bPart && !bInNumber)
                ++nNumbers;
            bInNumber = bPart;
        }
        if (nNumbers != 3)
            throw CBlockFault{nColumn, "the " + std::string(strWhat) + " needs three numbers"};
        m_nPos = nClose + 1;
        return std::string(Trim(strInside));
    }
    // Only looks, apart from skipping blanks; the character stays until Skip takes it.
    bool Next(char c)
    {
        SkipBlanks();
        return m_nPos < m_strLine.size() && m_strLine[m_nPos] == c;
    }
    void Skip() { ++m_nPos; }
    int Column() const { return static_cast<int>(m_nPos) + 1; }

private:
    std::string_view m_strLine;
    std::size_t m_nPos;
};

// A line "key" text: the key, and the text after its closing quote.
bool SplitKeyLine(std::string_view strLine, std::string& strKey, std::string_view& strRest)
{
    const std::string_view str = Trim(strLine);
    if (str.size() < 2 || str.front() != '"')
        return false;
    const std::size_t nClose = str.find('"', 1);
    if (nClose == std::string_view::npos || nClose == 1)
        return false;
    strKey = std::string(str.substr(1, nClose - 1));
    // A quoted phrase with a blank in it is taken as prose, not as a key. strKey has already been
    // overwritten by then, so callers may use it only after true.
    if (strKey.find_first_of(" \t") != std::string::npos)
        return false;
    strRest = Trim(str.substr(nClose + 1));
    return true;
}

std::string Join(const std::vector<std::string_view>& aLines)
{
    std::string str;
    for (std::string_view line : aLines)
    {
        // Tests the text so far, not the line count: leading empty lines add nothing, while later
        // ones stay as empty lines in the result.
        if (!str.empty())
            str += '\n';
        str += Trim(line);
    }
    return str;
}

// The text of a block: a description, its key lines and flag notes.
void ReadBody(const std::vector<std::string_view>& aLines, CClassDefinition& classDef)
{
    std::size_t n = 0;
    while (n < aLines.size() && Trim(aLines[n]).empty())
        ++n;
    // "{ model(...); }" gives what the class looks like: kept, not shown.
    if (n < aLines.size() && Trim(aLines[n]).starts_with("{"))
    {
        std::string strModel;
        int nDepth = 0;
        for (; n < aLines.size(); ++n)
        {
            // Depth is carried across lines and the model ends with the line that brings it back
            // to zero. For "{", "model(...);", "}" it goes 1, 1, 0, so three lines are joined.
            // Without a closing brace the rest of the block is taken.
            for (char c : aLines[n])
                nDepth += c == '{' ? 1 : c == '}' ? -1 : 0;
            strModel += std::string(Trim(aLines[n])) + (nDepth > 0 ? "\n" : "");
            if (nDepth <= 0)
            {
                ++n;
                break;
            }
        }
        classDef.m_aProperties.emplace_back("model", strModel);
    }
    std::vector<std::string_view> aText(aLines.begin() + static_cast<std::ptrdiff_t>(n), aLines.end());
    // The long description keeps the whole remaining text, key lines and flag notes included; the
    // loop below picks its first suitable line as the short one.
    classDef.m_strLongDescription = std::string(Trim(Join(aText)));
    for (std::string_view line : aText)
    {
        // "~ N" lines are notes for other tools, not words for the mapper.
        if (!Trim(line).empty() && !Trim(line).starts_with("~"))
        {
            classDef.m_strDescription = std::string(Trim(line));
            break;
        }
    }
    // The header's flags, if it named any, are the class's first key.
    const bool bFlags = !classDef.m_aKeys.empty() && classDef.m_aKeys.front().m_nType == KEY_FLAGS;
    // Stays set from a "flags:" line until a "keys:" line, so it covers all key lines in between.
    bool bFlagSection = false;
    for (std::size_t i = 0; i < aText.size(); ++i)
    {
        const std::string strLine = Lower(Trim(aText[i]));
        if (strLine == "flags:" || strLine == "keys:")
            bFlagSection = strLine == "flags:";
        std::string strKey;
        std::string_view strRest;
        if (!SplitKeyLine(aText[i], strKey, strRest))
            continue;
        // Indented lines below a key line go on with its text.
        std::vector<std::string_view> aMore;
        if (!strRest.empty())
            aMore.push_back(strRest);
        std::size_t j = i + 1;
        std::string strNext;
        std::string_view strNextRest;
        // The emptiness test must come before front(), which is undefined on an empty view. An
        // empty line, an unindented line or another key line ends the text.
        for (; j < aText.size() && !Trim(aText[j]).empty() && IsBlank(aText[j].front()) &&
               !SplitKeyLine(aText[j], strNext, strNextRest);
             ++j)
            aMore.push_back(Trim(aText[j]));
        const std::string strText = Join(aMore);
        // A quoted flag name describes the flag, not a key.
        CKeyOption* pFlag = nullptr;
        // Names are compared without case. When several flags share a name, the last one gets the
        // text.
        for (std::size_t k = 0; bFlags && k < classDef.m_aKeys.front().m_aOptions.size(); ++k)
        {
            if (Lower(classDef.m_aKeys.front().m_aOptions[k].m_strText) == Lower(strKey))
                pFlag = &classDef.m_aKeys.front().m_aOptions[k];
        }
        // Flags come first. Otherwise a name in the flags section that matches no flag is dropped,
        // and a key the class already has keeps its first definition.
        if (pFlag)
            pFlag->m_strLongDescription = strText;
        else if (!bFlagSection && std::none_of(classDef.m_aKeys.begin(), classDef.m_aKeys.end(),
                                               [&](const CKeyDefinition& k) { return k.m_strName == strKey; }))
        {
            CKeyDefinition key;
            key.m_strName = strKey;
            key.m_strTypeName = "string";
            // The first line serves as the short description; a long one is stored only when more
            // lines follow, and then holds them all.
            key.m_strDescription = aMore.empty() ? std::string() : std::string(Trim(aMore.front()));
            if (aMore.size() > 1)
                key.m_strLongDescription = strText;
            classDef.m_aKeys.push_back(std::move(key));
        }
        // The loop's own ++i then lands on j, the first line not taken. With the key at 4 and two
        // lines of text, j is 7, i becomes 6 and the next pass reads 7.
        i = j - 1;
    }
}

void ReadHeader(std::string_view strLine, std::size_t nColumn, CClassDefinition& classDef)
{
    CHeader header(strLine, nColumn);
    header.SkipBlanks();
    const int nNameColumn = header.Column();
    const std::string_view strName = header.Word();
    // Without the '(' test, a header lacking its name would take the start of the colour, such as
    // "(0", as the name.
    if (strName.empty() || strName.front() == '(')
        throw CBlockFault{nNameColumn, "expected the class name after QUAKED"};
    classDef.m_strName = std::string(strName);
    classDef.m_strColor = header.Triple("colour");
    // A '?' in place of the two size corners marks a solid class, which gets no size here.
    if (header.Next('?'))
    {
        header.Skip();
        classDef.m_nKind = CLASS_SOLID;
    }
    else
    {
        // Read in a statement of its own because C++ does not fix the order in which the operands
        // of + are evaluated, and the lower corner must be read first.
        const std::string strMins = header.Triple("lower corner of the size");
        classDef.m_strSize = strMins + ", " + header.Triple("upper corner of the size");
        classDef.m_nKind = CLASS_POINT;
    }
    CKeyDefinition flags;
    flags.m_strName = "spawnflags";
    flags.m_nType = KEY_FLAGS;
    flags.m_strTypeName = "flags";
    // The bit also moves on for a placeholder, since continue still runs the shift: "A x B" gives
    // A the value 1 and B the value 4.
    for (long long nBit = 1; !header.AtEnd(); nBit <<= 1)
    {
        const std::string_view strFlag = header.Word();
        // "x" and "-" hold the place of a bit that has no meaning.
        if (strFlag == "x" || strFlag == "X" || strFlag == "-")
            continue;
        flags.m_aOptions.push_back(CKeyOption{std::to_string(nBit), std::string(strFlag), false, {}});
    }
    // A class without named flags gets no flags key, so ReadBody sees none at the front.
    if (!flags.m_aOptions.empty())
        classDef.m_aKeys.push_back(std::move(flags));
}
} // namespace

void CQuakedReader::Read(std::string_view strText, const std::string& strFile, CEntityDefinitions& defs)
{
    const std::size_t nSource = defs.SourceNumber(strFile);
    std::size_t nPos = strText.find(kOpen);
    // Lines are counted on from the previous block, not from the start each time.
    std::size_t nCounted = 0;
    int nLine = 1;
    while (nPos != std::string_view::npos)
    {
        nLine += static_cast<int>(std::count(strText.begin() + static_cast<std::ptrdiff_t>(nCounted),
                                             strText.begin() + static_cast<std::ptrdiff_t>(nPos), '\n'));
        nCounted = nPos;
        const std::size_t nNewline = strText.rfind('\n', nPos);
        const std::size_t nLineStart = nNewline == std::string_view::npos ? 0 : nNewline + 1;
        const CSourcePlace place{strFile, nLine, static_cast<int>(nPos - nLineStart) + 1};
        const std::size_t nBody = nPos + kOpen.size();
        const std::size_t nClose = strText.find(kClose, nBody);
        const std::size_t nNext = strText.find(kOpen, nBody);
        // A close mark counts only if it comes before the next opening; otherwise it belongs to a
        // later block and this one is unclosed.
        const bool bClosed = nClose != std::string_view::npos && (nNext == std::string_view::npos || nClose < nNext);
        if (!bClosed)
        {
            defs.AddError({place, "the QUAKED block is not closed with */" +
                                      std::string(nNext == std::string_view::npos ? " before the end of the file"
                                                                                  : " before the next QUAKED block")});
            // Goes on at the next opening, or ends the loop when there is none, so an unclosed
            // block does not swallow its neighbour.
            nPos = nNext;
            continue;
        }
        const std::string_view strBlock = strText.substr(nBody, nClose - nBody);
        const std::size_t nEol = strBlock.find('\n');
        std::string_view strHeader = strBlock.substr(0, nEol);
        if (!strHeader.empty() && strHeader.back() == '\r')
            strHeader.remove_suffix(1);
        CClassDefinition classDef;
        classDef.m_place = {nSource, place.m_nLine, place.m_nColumn};
        try
        {
            // Columns of the header count from the start of its line.
            const std::string strLine = std::string(nPos - nLineStart + kOpen.size(), ' ') + std::string(strHeader);
            // The padding stands for everything up to the end of the opening mark. For a block at
            // the start of its line that is 8 characters, so reading begins at index 8, which
            // Column reports as 9.
            ReadHeader(strLine, nPos - nLineStart + kOpen.size(), classDef);
            // The class is added only once both parts are read, so a header fault leaves no
            // half-filled class in defs.
            ReadBody(Lines(nEol == std::string_view::npos ? std::string_view() : strBlock.substr(nEol + 1)), classDef);
            defs.AddClass(std::move(classDef));
        }
        catch (const CBlockFault& fault)
        {
            defs.AddError({{strFile, nLine, fault.m_nColumn}, fault.m_strMessage});
        }
        nPos = strText.find(kOpen, nClose + kClose.size());
    }
}
