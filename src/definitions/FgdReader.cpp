// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/FgdReader.h"

#include "definitions/EntityDefinitions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <set>
#include <vector>

namespace
{
// Turns FGD text into classes with keys and options, stored in a CEntityDefinitions. Read starts a
// CParser, whose CTokenizer cuts tokens on demand as views of the text; the parser descends from
// directive to class, body, key and option list. An @include runs a nested parser with the same
// definitions and the same set of open files. A fault thrown as CClassFault drops the class being
// read, is recorded by Run, and reading goes on at a later directive. Lesser faults, such as an
// unknown key type, are recorded without a throw.
enum class ETok
{
    END,
    WORD,
    STRING,
    AT,
    PUNCT,
};

// Where a token begins; small, so that a parser keeps it rather than the token.
struct CTextAt
{
    int m_nLine = 1;
    int m_nColumn = 1;
};

// A token is a view of the file's text; only what is kept is copied out of it.
struct CToken
{
    ETok m_nKind = ETok::END;
    std::string_view m_strText; // a string's text between its quotes, line ends as written
    CTextAt m_at;
    // For a string these offsets take in the quotes that m_strText leaves out.
    std::size_t m_nBegin = 0; // offsets of the token's text in the file
    std::size_t m_nEnd = 0;
    bool m_bCarriageReturn = false; // a string holding a '\r', which its value drops
};

// What a byte is to the scanner, looked up by byte.
enum ECharClass : unsigned char
{
    // Must stay first and so zero: kCharClass starts with zeroed entries, which makes every byte
    // not named there part of a word.
    CH_WORD, // part of a word
    CH_BLANK,
    CH_NEWLINE,
    CH_SLASH, // two begin a comment; one alone is part of a word
    CH_QUOTE,
    CH_PUNCT,
    CH_AT,
};

// Signs, dots and bytes from 128 up stay CH_WORD, so "-1.5" is one token. The index is cast to
// unsigned char because a plain char may be negative.
constexpr std::array<ECharClass, 256> kCharClass = [] {
    std::array<ECharClass, 256> a{};
    for (char c : std::string_view(" \t\r\f\v"))
        a[static_cast<unsigned char>(c)] = CH_BLANK;
    for (char c : std::string_view("()[]{}:=,+"))
        a[static_cast<unsigned char>(c)] = CH_PUNCT;
    a['\n'] = CH_NEWLINE;
    a['/'] = CH_SLASH;
    a['"'] = CH_QUOTE;
    a['@'] = CH_AT;
    return a;
}();

// Works on A to Z alone, whatever the locale; other bytes pass unchanged.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// strLower is in lower case already.
bool IsNoCase(std::string_view str, std::string_view strLower)
{
    if (str.size() != strLower.size())
        return false;
    for (std::size_t i = 0; i < str.size(); ++i)
    {
        if (LowerAscii(str[i]) != strLower[i])
            return false;
    }
    return true;
}

// Counts '\n' as space, unlike CH_BLANK, because the arguments of a property may run over several
// lines.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Returns a view into the same text, empty if there is nothing but space. Inner space stays: " 0
// 255 0 " gives "0 255 0".
std::string_view Trim(std::string_view str)
{
    while (!str.empty() && IsSpace(str.front()))
        str.remove_prefix(1);
    while (!str.empty() && IsSpace(str.back()))
        str.remove_suffix(1);
    return str;
}

// The value of a token: a string loses the '\r' of its line ends.
std::string Text(const CToken& tok)
{
    // Each '\r' goes and the '\n' stays, so "a\r\nb" becomes "a\nb". Without the flag the text is
    // copied with no second pass.
    std::string str(tok.m_strText);
    if (tok.m_bCarriageReturn)
        std::erase(str, '\r');
    return str;
}

// A fault that ends the class being read.
struct CClassFault
{
    CSourcePlace m_place;
    std::string m_strMessage;
};

// Cuts the text into tokens as the parser asks for them, keeping count of lines and columns. A
// string that is not closed is recorded as an error while it is scanned, and still comes out as a
// token.
class CTokenizer
{
public:
    // The text and the file name are held by view and reference, so both must outlive the
    // tokenizer and its tokens.
    CTokenizer(std::string_view strText, const std::string& strFile, CEntityDefinitions& defs)
        : m_strText(strText), m_strFile(strFile), m_defs(defs)
    {
    }

    // The parser looks at most one token past the next. Tokens are scanned in place in a ring: a
    // token returned stays valid until two more have been taken.
    const CToken& Peek(std::size_t nAhead = 0)
    {
        // m_nAhead counts the tokens scanned but not yet taken. Peek(1) with none waiting scans
        // two; a second Peek(1) scans nothing, so an error found in scanning is added once.
        while (m_nAhead <= nAhead)
            Scan(m_aRing[(m_nHead + m_nAhead++) % kRing]);
        return m_aRing[(m_nHead + nAhead) % kRing];
    }
    const CToken& Next()
    {
        // The token stays in its slot after the head moves on. One taken from slot 0 leaves the
        // head at 1; after two more the head is 3, and Peek(1) then writes slot (3 + 1) % 4 = 0
        // over it. Callers that need a token for longer copy it, or just its place.
        const CToken& tok = Peek();
        m_nHead = (m_nHead + 1) % kRing;
        --m_nAhead;
        return tok;
    }
    std::string_view Slice(std::size_t nBegin, std::size_t nEnd) const
    {
        return m_strText.substr(nBegin, nEnd - nBegin);
    }
    CSourcePlace Place(CTextAt at) const { return {m_strFile, at.m_nLine, at.m_nColumn}; }
    CSourcePlace Place(const CToken& tok) const { return Place(tok.m_at); }

private:
    // Gives '\0' past the end, so looking one byte ahead needs no check by the caller.
    char At(std::size_t n) const { return n < m_strText.size() ? m_strText[n] : '\0'; }
    // n is the offset of the '\n' itself. It must be called once for each line break passed, or
    // later places come out wrong.
    void NewLineAt(std::size_t n)
    {
        ++m_nLine;
        m_nLineStart = n + 1;
    }
    // A new line beginning with a directive ends a string that was never closed.
    bool DirectiveStartsAt(std::size_t n) const
    {
        // Only spaces and tabs may stand before the '@', and a letter must follow it; an '@'
        // further along a line, or before a digit, stays part of the string.
        while (n < m_strText.size() && (m_strText[n] == ' ' || m_strText[n] == '\t'))
            ++n;
        return At(n) == '@' && std::isalpha(static_cast<unsigned char>(At(n + 1)));
    }

    // Does not check the range: n must be below the size of the text.
    ECharClass ClassAt(std::size_t n) const { return kCharClass[static_cast<unsigned char>(m_strText[n])]; }

    void SkipBlanksAndComments()
    {
        const std::size_t nSize = m_strText.size();
        for (; m_nPos < nSize; ++m_nPos)
        {
            switch (ClassAt(m_nPos))
            {
            case CH_BLANK:
                break;
            case CH_NEWLINE:
                NewLineAt(m_nPos);
                break;
            case CH_SLASH:
                // A lone slash begins a word, such as a path, and is left to Scan.
                if (At(m_nPos + 1) != '/')
                    return;
                // Stops one byte short, since the loop's own step then lands on the '\n', which is
                // counted as a line. With no '\n' left, that step lands on the end of the text.
                m_nPos = std::min(m_strText.find('\n', m_nPos), nSize) - 1;
                break;
            default:
                return;
            }
        }
    }

    void Scan(CToken& tok)
    {
        SkipBlanksAndComments();
        tok.m_bCarriageReturn = false;
        // Columns are counted in bytes: a line starting at offset 10 puts a token at offset 13 in
        // column 4. A tab counts as one.
        tok.m_at = {m_nLine, static_cast<int>(m_nPos - m_nLineStart) + 1};
        tok.m_nBegin = m_nPos;
        const std::size_t nSize = m_strText.size();
        if (m_nPos >= nSize)
        {
            // The position does not move at the end, so further calls keep giving END.
            tok.m_nKind = ETok::END;
            tok.m_strText = {};
            tok.m_nEnd = m_nPos;
            return;
        }
        const ECharClass nClass = ClassAt(m_nPos);
        if (nClass == CH_QUOTE)
        {
            tok.m_nKind = ETok::STRING;
            const std::size_t nBegin = ++m_nPos;
            // Most strings hold no line break: find the quote, then look for one before it.
            for (;;)
            {
                // With no closing quote this is the end of the text, and the loop still goes line
                // by line so that a directive can end the string.
                const std::size_t nQuote = std::min(m_strText.find('"', m_nPos), nSize);
                const std::size_t nLineEnd = m_strText.substr(0, nQuote).find('\n', m_nPos);
                if (nLineEnd == std::string_view::npos)
                {
                    m_nPos = nQuote;
                    break;
                }
                m_nPos = nLineEnd;
                // The position is left on the '\n', not yet counted; SkipBlanksAndComments counts
                // it when the next token is scanned.
                if (DirectiveStartsAt(m_nPos + 1))
                    break;
                NewLineAt(m_nPos++);
            }
            tok.m_strText = m_strText.substr(nBegin, m_nPos - nBegin);
            tok.m_bCarriageReturn = tok.m_strText.find('\r') != std::string_view::npos;
            // Past the closing quote if there is one. Otherwise the error is placed where the
            // string began, not where the scan gave up.
            if (m_nPos < nSize && m_strText[m_nPos] == '"')
                ++m_nPos;
            else
                m_defs.AddError({Place(tok), "the string is not closed"});
        }
        else if (nClass == CH_PUNCT)
        {
            tok.m_nKind = ETok::PUNCT;
            tok.m_strText = m_strText.substr(m_nPos, 1);
            ++m_nPos;
        }
        else
        {
            tok.m_nKind = nClass == CH_AT ? ETok::AT : ETok::WORD;
            const std::size_t nBegin = m_nPos;
            // A word holds no line break: the line count needs no update.
            for (++m_nPos; m_nPos < nSize; ++m_nPos)
            {
                // A single slash stays in the word and a double one ends it: "models/a.mdl//note"
                // gives the word "models/a.mdl", then a comment. An '@' ends it too.
                const ECharClass nIn = ClassAt(m_nPos);
                if (nIn != CH_WORD && (nIn != CH_SLASH || At(m_nPos + 1) == '/'))
                    break;
            }
            tok.m_strText = m_strText.substr(nBegin, m_nPos - nBegin);
        }
        tok.m_nEnd = m_nPos;
    }

    std::string_view m_strText;
    const std::string& m_strFile;
    CEntityDefinitions& m_defs;
    std::size_t m_nPos = 0;
    std::size_t m_nLineStart = 0;
    int m_nLine = 1;
    // Two slots serve the longest look ahead; the other two keep tokens already taken readable for
    // a while.
    static constexpr std::size_t kRing = 4;
    std::array<CToken, kRing> m_aRing;
    std::size_t m_nHead = 0;
    std::size_t m_nAhead = 0;
};

// 'TEXT', built by appending: GCC 12 at -O3 warns falsely about a literal joined to a temporary.
std::string Quoted(std::string_view str)
{
    std::string strQuoted;
    strQuoted.reserve(str.size() + 2);
    strQuoted += '\'';
    strQuoted += str;
    strQuoted += '\'';
    return strQuoted;
}

// Names a token for an error message. A string is not quoted there, since its text may be long or
// span lines.
std::string Describe(const CToken& tok)
{
    switch (tok.m_nKind)
    {
    case ETok::END:
        return "the end of the file";
    case ETok::STRING:
        return "a string";
    default:
        return Quoted(tok.m_strText);
    }
}

// Directives of other editors' FGDs that say nothing about classes.
constexpr std::string_view kIgnoredDirectives[] = {"@mapsize",     "@autovisgroup", "@materialexclusion", "@version",
                                                   "@filterclass", "@npcclass",     "@keyframeclass",     "@moveclass"};

// Reads one file by recursive descent, with one method for each construct. A method reports a
// fault by throwing through Fail, and Run is where it is caught, so the methods between need no
// error returns.
class CParser
{
public:
    // All references must outlive the parser. The source number is fixed here, so classes that
    // follow an @include are still placed in this file.
    CParser(std::string_view strText, const std::string& strFile, CEntityDefinitions& defs,
            const CFgdReader::FnOpen& fnOpen, std::set<std::string>& setOpen)
        : m_tok(strText, strFile, defs), m_strFile(strFile), m_nSource(defs.SourceNumber(strFile)), m_defs(defs),
          m_fnOpen(fnOpen), m_setOpen(setOpen)
    {
    }

    void Run()
    {
        for (;;)
        {
            // Only looked at: ReadClass and ReadInclude take the directive token themselves.
            const CToken& tok = m_tok.Peek();
            if (tok.m_nKind == ETok::END)
                return;
            try
            {
                if (tok.m_nKind != ETok::AT)
                    Fail(tok, "expected @BaseClass, @PointClass, @SolidClass or @include, found " + Describe(tok));
                const std::string_view strDirective = tok.m_strText;
                if (IsNoCase(strDirective, "@baseclass") || IsNoCase(strDirective, "@pointclass") ||
                    IsNoCase(strDirective, "@solidclass"))
                    ReadClass(IsNoCase(strDirective, "@baseclass")    ? CLASS_BASE
                              : IsNoCase(strDirective, "@pointclass") ? CLASS_POINT
                                                                      : CLASS_SOLID);
                else if (IsNoCase(strDirective, "@include"))
                    ReadInclude();
                else
                {
                    // Copied, because skipping the arguments overwrites the ring slot.
                    // strDirective is a view of the file's text and stays good.
                    const CToken at = m_tok.Next();
                    // Skipped before the name is judged, so that an unknown directive gives one
                    // error and its arguments give no more.
                    SkipDirective();
                    bool bKnown = false;
                    for (std::string_view str : kIgnoredDirectives)
                        bKnown = bKnown || IsNoCase(strDirective, str);
                    if (!bKnown)
                        Fail(at, "unknown directive " + std::string(at.m_strText));
                }
            }
            catch (const CClassFault& fault)
            {
                // Classes added before the fault are kept.
                m_defs.AddError({fault.m_place, fault.m_strMessage});
                // Go on at the next directive; the one that failed may be its first token.
                if (m_tok.Peek().m_nKind == ETok::AT && m_tok.Peek().m_nBegin == m_nFailedAt)
                    m_tok.Next();
                // Quoted text is one token, so an '@' inside a closed string does not stop the
                // skipping.
                while (m_tok.Peek().m_nKind != ETok::AT && m_tok.Peek().m_nKind != ETok::END)
                    m_tok.Next();
            }
        }
    }

private:
    // Notes the token's offset for Run, then throws. The place is built from the token before the
    // stack unwinds, so it does not depend on the ring.
    [[noreturn]] void Fail(const CToken& tok, std::string strMessage)
    {
        m_nFailedAt = tok.m_nBegin;
        throw CClassFault{m_tok.Place(tok), std::move(strMessage)};
    }

    // A PUNCT token holds exactly one character, so its first can be read without a check of the
    // length.
    bool IsPunct(const CToken& tok, char c) const { return tok.m_nKind == ETok::PUNCT && tok.m_strText[0] == c; }

    // pszWhat and strName say where c was expected; they are joined only for the message.
    const CToken& Expect(char c, const char* pszWhat, const std::string& strName)
    {
        if (!IsPunct(m_tok.Peek(), c))
            Fail(m_tok.Peek(),
                 "expected '" + std::string(1, c) + "' " + pszWhat + strName + ", found " + Describe(m_tok.Peek()));
        return m_tok.Next();
    }

    // A string, and the strings joined to it by '+'.
    std::string ReadString()
    {
        std::string str = Text(m_tok.Next());
        // The '+' is taken only if a string follows; otherwise it is left for the caller to judge.
        // "a" + "b" gives "ab" with nothing put between. The caller must have seen that the next
        // token is a string.
        while (IsPunct(m_tok.Peek(), '+') && m_tok.Peek(1).m_nKind == ETok::STRING)
        {
            m_tok.Next();
            str += Text(m_tok.Next());
        }
        return str;
    }

    // Skips a balanced group that begins at the next token; returns the text inside it.
    std::string_view SkipGroup()
    {
        // Copied, since the loop takes any number of tokens before the offsets are needed.
        const CToken open = m_tok.Next();
        std::string strStack(1, open.m_strText[0]);
        for (;;)
        {
            const CToken& tok = m_tok.Peek();
            // A directive inside a group is taken as a sign of a missing bracket, so the fault is
            // put at the opening one and the directive is still there to be read.
            if (tok.m_nKind == ETok::END || tok.m_nKind == ETok::AT)
                Fail(open, Quoted(open.m_strText) + " is not closed before " + Describe(tok));
            const CToken& t = m_tok.Next();
            // Brackets inside strings do not count, as a string is a single token.
            if (t.m_nKind != ETok::PUNCT)
                continue;
            const char c = t.m_strText[0];
            if (c == '(' || c == '[' || c == '{')
                strStack += c;
            else if (c == ')' || c == ']' || c == '}')
            {
                const char cOpen = c == ')' ? '(' : c == ']' ? '[' : '{';
                // The stack holds the brackets still open, innermost last. For "( [ )" it is "(["
                // when ')' comes; that needs '(' but finds '[', a fault.
                if (strStack.back() != cOpen)
                    Fail(t, Quoted(t.m_strText) + " does not close " + Quoted(strStack.substr(strStack.size() - 1)));
                strStack.pop_back();
                // The text comes back as written, without the outer brackets but with any comments
                // and line breaks in it.
                if (strStack.empty())
                    return m_tok.Slice(open.m_nEnd, t.m_nBegin);
            }
        }
    }

    // An unknown directive: its arguments and its body, if it has them.
    void SkipDirective()
    {
        // For name = "World" [ ... ] the '=' and the string are taken one by one, then the '['
        // group is skipped whole and ends the directive. Without such a body, the first token of
        // another kind ends it.
        while (IsPunct(m_tok.Peek(), '(') || IsPunct(m_tok.Peek(), '=') || m_tok.Peek().m_nKind == ETok::STRING ||
               m_tok.Peek().m_nKind == ETok::WORD)
        {
            if (IsPunct(m_tok.Peek(), '('))
                SkipGroup();
            else
                m_tok.Next();
            if (IsPunct(m_tok.Peek(), '['))
            {
                SkipGroup();
                return;
            }
        }
    }

    void ReadInclude()
    {
        m_tok.Next();
        if (m_tok.Peek().m_nKind != ETok::STRING)
            Fail(m_tok.Peek(), "@include needs a file name in double quotes");
        const CToken name = m_tok.Next();
        const std::string strName = Text(name);
        // The name is relative to the folder of the including file: "../base.fgd" in
        // "fgd/game.fgd" gives "fgd/../base.fgd", which is normalized to "base.fgd". Normalizing
        // lets the set recognize one file written in two ways.
        const std::string strPath =
            (std::filesystem::path(m_strFile).parent_path() / strName).lexically_normal().string();
        // Catches a loop through several files too, since the set holds the whole chain of files
        // now being read.
        if (m_setOpen.contains(strPath))
            Fail(name, "\"" + strName + "\" includes itself");
        // No opener counts the same as a file that cannot be read.
        std::optional<std::string> strText = m_fnOpen ? m_fnOpen(strPath) : std::nullopt;
        if (!strText)
            Fail(name, "cannot read the included file \"" + strName + "\"");
        // Must come before the nested parser is made, which looks up its number by this name and
        // takes the latest.
        m_defs.AddSource(strPath);
        m_setOpen.insert(strPath);
        // Runs to the end before the parser returns here, so included classes come before those
        // that follow the directive. The text and path are locals that outlive it.
        CParser(*strText, strPath, m_defs, m_fnOpen, m_setOpen).Run();
        // The set holds only files still open, so two files may include the same third one. The
        // nested Run catches its own class faults, so a faulty included file still gets here.
        m_setOpen.erase(strPath);
    }

    // Reads the properties up to '=', then the name, the optional descriptions and the optional
    // body. The class is added at the very end, so a fault anywhere in it leaves no half-read
    // class, and an earlier one of that name stays.
    void ReadClass(EClassKind nKind)
    {
        m_tok.Next();
        CClassDefinition classDef;
        classDef.m_nKind = nKind;
        for (;;)
        {
            const CToken& tok = m_tok.Peek();
            if (IsPunct(tok, '='))
            {
                m_tok.Next();
                break;
            }
            if (tok.m_nKind != ETok::WORD)
                Fail(tok, "expected a class property or '=' before the class name, found " + Describe(tok));
            // The view is of the file's text, not of the token, so it lasts through SkipGroup.
            const std::string_view strName = m_tok.Next().m_strText;
            std::string_view strArgs;
            if (IsPunct(m_tok.Peek(), '('))
                strArgs = SkipGroup();
            ReadProperty(classDef, strName, strArgs);
        }
        if (m_tok.Peek().m_nKind != ETok::WORD)
            Fail(m_tok.Peek(), "expected the class name after '=', found " + Describe(m_tok.Peek()));
        const CToken& name = m_tok.Next();
        classDef.m_strName = name.m_strText;
        // The place is that of the name, not of the directive.
        classDef.m_place = {m_nSource, name.m_at.m_nLine, name.m_at.m_nColumn};
        if (IsPunct(m_tok.Peek(), ':'))
        {
            m_tok.Next();
            if (m_tok.Peek().m_nKind != ETok::STRING)
                Fail(m_tok.Peek(), "expected the description of " + classDef.m_strName + " after ':', found " +
                                       Describe(m_tok.Peek()));
            classDef.m_strDescription = ReadString();
            // Some files give a long description after a second ':'.
            if (IsPunct(m_tok.Peek(), ':') && m_tok.Peek(1).m_nKind == ETok::STRING)
            {
                m_tok.Next();
                classDef.m_strLongDescription = ReadString();
            }
        }
        // A class may have no body, but then only a directive or the end of the file may follow.
        if (IsPunct(m_tok.Peek(), '['))
            ReadBody(classDef);
        else if (m_tok.Peek().m_nKind != ETok::AT && m_tok.Peek().m_nKind != ETok::END)
            Fail(m_tok.Peek(),
                 "expected '[' to open the keys of " + classDef.m_strName + ", found " + Describe(m_tok.Peek()));
        m_defs.AddClass(std::move(classDef));
    }

    // Sorts one property into its field. base adds to the list, so base(A) base(B) equals base(A,
    // B), while a second color or size replaces the first.
    static void ReadProperty(CClassDefinition& classDef, std::string_view strName, std::string_view strArgs)
    {
        if (IsNoCase(strName, "base"))
        {
            classDef.m_aBases.reserve(classDef.m_aBases.size() + 1 +
                                      static_cast<std::size_t>(std::count(strArgs.begin(), strArgs.end(), ',')));
            for (;;)
            {
                const std::size_t nComma = strArgs.find(',');
                // Empty names are passed over: "A, , B" gives A and B. With no comma left, substr
                // takes all the rest.
                if (std::string_view str = Trim(strArgs.substr(0, nComma)); !str.empty())
                    classDef.m_aBases.emplace_back(str);
                if (nComma == std::string_view::npos)
                    break;
                strArgs.remove_prefix(nComma + 1);
            }
        }
        else if (IsNoCase(strName, "color"))
            classDef.m_strColor = Trim(strArgs);
        else if (IsNoCase(strName, "size"))
            classDef.m_strSize = Trim(strArgs);
        else
            classDef.m_aProperties.emplace_back(strName, Trim(strArgs));
    }

    // The sections after a key's type: description, default, long description.
    void ReadKeySections(CKeyDefinition& key)
    {
        // The section number rises even when a section is empty. In key(integer) : "Yaw" : :
        // "More" the default is empty and "More" is the long description.
        for (int nSection = 0; nSection < 3 && IsPunct(m_tok.Peek(), ':'); ++nSection)
        {
            m_tok.Next();
            const CToken& tok = m_tok.Peek();
            // A word followed by '(' is the next key: this section is empty.
            const bool bValue = tok.m_nKind == ETok::STRING ||
                                (nSection == 1 && tok.m_nKind == ETok::WORD && !IsPunct(m_tok.Peek(1), '('));
            // Nothing is taken, so the next ':' or the next key is still there to be read.
            if (!bValue)
                continue;
            // Only the default may be a bare word, such as 100 or -1; it is one token, whereas
            // strings may be joined by '+'.
            std::string str = tok.m_nKind == ETok::STRING ? ReadString() : Text(m_tok.Next());
            (nSection == 0   ? key.m_strDescription
             : nSection == 1 ? key.m_strDefault
                             : key.m_strLongDescription) = std::move(str);
        }
    }

    // True once the ']' that closes open is read; a directive or the end of the file before it is a fault.
    bool AtClose(const CToken& open, const char* pszOf, const std::string& strName)
    {
        const CToken& tok = m_tok.Peek();
        if (IsPunct(tok, ']'))
        {
            m_tok.Next();
            return true;
        }
        // The fault is put at the opening bracket, which may be far above. Callers keep that token
        // as a copy for this.
        if (tok.m_nKind == ETok::END || tok.m_nKind == ETok::AT)
            Fail(open, "'[' of " + std::string(pszOf) + strName + " is not closed before " + Describe(tok));
        return false;
    }

    void ReadOptions(CKeyDefinition& key)
    {
        const CToken open = Expect('[', "to open the list of ", key.m_strName);
        // Needed even though the options were moved out: the emptied elements remain, and a fault
        // may have left others behind.
        m_aOptions.clear();
        while (!AtClose(open, "the list of ", key.m_strName))
        {
            const CToken& tok = m_tok.Peek();
            if (tok.m_nKind != ETok::WORD && tok.m_nKind != ETok::STRING)
                Fail(tok, "expected a value in the list of " + key.m_strName + ", found " + Describe(tok));
            const CToken& value = m_tok.Next();
            // Kept by itself, because the token may be overwritten by the time a flag is found not
            // to be a number.
            const CTextAt valueAt = value.m_at;
            CKeyOption& option = m_aOptions.emplace_back();
            option.m_strValue = Text(value);
            Expect(':', "after the value ", option.m_strValue);
            if (m_tok.Peek().m_nKind != ETok::STRING)
                Fail(m_tok.Peek(),
                     "expected the text of the value " + option.m_strValue + ", found " + Describe(m_tok.Peek()));
            option.m_strText = ReadString();
            if (IsPunct(m_tok.Peek(), ':'))
            {
                m_tok.Next();
                // Only the text "1", quoted or not, turns the option on by default; any other
                // value leaves it off.
                if (m_tok.Peek().m_nKind == ETok::WORD || m_tok.Peek().m_nKind == ETok::STRING)
                    option.m_bDefault = Trim(Text(m_tok.Next())) == "1";
                if (IsPunct(m_tok.Peek(), ':'))
                {
                    m_tok.Next();
                    if (m_tok.Peek().m_nKind == ETok::STRING)
                        option.m_strLongDescription = ReadString();
                }
            }
            if (key.m_nType == KEY_FLAGS)
            {
                char* pEnd = nullptr;
                // Base 0 takes decimal, 0x and leading-zero octal. The whole text must be a
                // number: for "12abc" the end pointer stops at 'a' and the flag is refused.
                std::strtoll(option.m_strValue.c_str(), &pEnd, 0);
                if (option.m_strValue.empty() || *pEnd != '\0')
                {
                    m_defs.AddError({m_tok.Place(valueAt),
                                     "the flag " + option.m_strValue + " of " + key.m_strName + " is not a number"});
                    // Only this flag is dropped; the rest of the list and the class are still
                    // read.
                    m_aOptions.pop_back();
                }
            }
        }
        key.m_aOptions.assign(std::make_move_iterator(m_aOptions.begin()), std::make_move_iterator(m_aOptions.end()));
    }

    void ReadBody(CClassDefinition& classDef)
    {
        const CToken open = m_tok.Next();
        // Keys of a class that failed halfway may still be here.
        m_aKeys.clear();
        while (!AtClose(open, "", classDef.m_strName))
        {
            const CToken& tok = m_tok.Peek();
            if (tok.m_nKind != ETok::WORD)
                Fail(tok, "expected a key of " + classDef.m_strName + ", found " + Describe(tok));
            const CToken& name = m_tok.Next();
            // Copied before the loop below takes more tokens, as name is only a reference into the
            // ring.
            const int nKeyLine = name.m_at.m_nLine;
            // Inputs and outputs of other engines' files: one line each, nothing for a map of ours.
            if ((IsNoCase(name.m_strText, "input") || IsNoCase(name.m_strText, "output")) &&
                m_tok.Peek().m_nKind == ETok::WORD)
            {
                while (m_tok.Peek().m_at.m_nLine == nKeyLine && m_tok.Peek().m_nKind != ETok::END)
                    m_tok.Next();
                continue;
            }
            // The reference holds for this whole pass: ReadKeySections and ReadOptions do not
            // touch m_aKeys.
            CKeyDefinition& key = m_aKeys.emplace_back();
            key.m_strName = name.m_strText;
            Expect('(', "after the key ", key.m_strName);
            if (m_tok.Peek().m_nKind != ETok::WORD)
                Fail(m_tok.Peek(), "expected the type of " + key.m_strName + ", found " + Describe(m_tok.Peek()));
            const CToken& type = m_tok.Next();
            const CTextAt typeAt = type.m_at;
            key.m_strTypeName = type.m_strText;
            Expect(')', "after the type of ", key.m_strName);
            if (std::optional<EKeyType> nType = KeyTypeFromName(key.m_strTypeName))
                key.m_nType = *nType;
            else
            {
                // The key is kept and the class goes on; only the error tells of the type.
                key.m_nType = KEY_UNKNOWN;
                m_defs.AddError({m_tok.Place(typeAt), "unknown type '" + key.m_strTypeName + "' of " + key.m_strName +
                                                          "; its value is edited as text"});
            }
            // Words after the type are taken only on the same line and only if no '(' follows, so
            // the name of the next key is not swallowed.
            while (m_tok.Peek().m_nKind == ETok::WORD && m_tok.Peek().m_at.m_nLine == typeAt.m_nLine &&
                   !IsPunct(m_tok.Peek(1), '('))
            {
                // The token must be taken on the left of ||. The other way round, a key already
                // marked would take none and the loop would not end.
                key.m_bReadOnly = IsNoCase(m_tok.Next().m_strText, "readonly") || key.m_bReadOnly;
            }
            ReadKeySections(key);
            if (IsPunct(m_tok.Peek(), '='))
            {
                m_tok.Next();
                ReadOptions(key);
            }
            // A flags key without a default of its own gets the sum of the bits that are on: 1 on,
            // 2 off and 4 on give "5". With none on, the default stays empty.
            if (key.m_nType == KEY_FLAGS && key.m_strDefault.empty())
            {
                long long nBits = 0;
                for (const CKeyOption& option : key.m_aOptions)
                    nBits |= option.m_bDefault ? std::strtoll(option.m_strValue.c_str(), nullptr, 0) : 0;
                if (nBits)
                    key.m_strDefault = std::to_string(nBits);
            }
        }
        // Moves the keys into a block of the right size, while m_aKeys keeps its room for the next
        // class.
        classDef.m_aKeys.assign(std::make_move_iterator(m_aKeys.begin()), std::make_move_iterator(m_aKeys.end()));
    }

    CTokenizer m_tok;
    // The keys and options of the class being read: each class then takes one block of the size it needs.
    std::vector<CKeyDefinition> m_aKeys;
    // Shared by the keys of this parser one after another; a nested parser for an @include has its
    // own.
    std::vector<CKeyOption> m_aOptions;
    const std::string& m_strFile;
    std::size_t m_nSource; // the file's number among the definitions' sources
    CEntityDefinitions& m_defs;
    const CFgdReader::FnOpen& m_fnOpen;
    // Shared with the nested parsers: normalized paths of the files now being read, from the first
    // down to this one.
    std::set<std::string>& m_setOpen;
    // Offset of the token of the latest fault. The starting value is the largest number, which
    // equals no offset of a token.
    std::size_t m_nFailedAt = static_cast<std::size_t>(-1);
};
} // namespace

void CFgdReader::Read(std::string_view strText, const std::string& strFile, CEntityDefinitions& defs,
                      const FnOpen& fnOpen)
{
    // The first file is in the set from the start, so an include that leads back to it is caught.
    // It is normalized the same way as the included paths, or the two would not match.
    std::set<std::string> setOpen = {std::filesystem::path(strFile).lexically_normal().string()};
    CParser(strText, strFile, defs, fnOpen, setOpen).Run();
}
