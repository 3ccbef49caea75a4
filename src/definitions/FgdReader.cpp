// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/FgdReader.h"

#include "definitions/EntityDefinitions.h"

#include <array>
#include <cctype>
#include <deque>
#include <filesystem>
#include <set>

namespace
{
enum class ETok
{
    END,
    WORD,
    STRING,
    AT,
    PUNCT,
};

struct CToken
{
    ETok m_nKind = ETok::END;
    std::string m_strText;
    int m_nLine = 1;
    int m_nColumn = 1;
    std::size_t m_nBegin = 0; // offsets of the token's text in the file
    std::size_t m_nEnd = 0;
};

constexpr std::string_view kPunct = "()[]{}:=,+";

// What ends a word, looked up by byte: blanks, punctuation, quotes, '@' and '/' (for "//").
constexpr std::array<bool, 256> kWordEnd = [] {
    std::array<bool, 256> a{};
    for (char c : std::string_view(" \t\r\n\f\v\"@/()[]{}:=,+"))
        a[static_cast<unsigned char>(c)] = true;
    return a;
}();

std::string Lower(std::string_view str)
{
    std::string s(str);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A fault that ends the class being read.
struct CClassFault
{
    CSourcePlace m_place;
    std::string m_strMessage;
};

class CTokenizer
{
public:
    CTokenizer(std::string_view strText, const std::string& strFile, CEntityDefinitions& defs)
        : m_strText(strText), m_strFile(strFile), m_defs(defs)
    {
    }

    const CToken& Peek(std::size_t nAhead = 0)
    {
        while (m_aQueue.size() <= nAhead)
            m_aQueue.push_back(Scan());
        return m_aQueue[nAhead];
    }
    CToken Next()
    {
        Peek();
        CToken tok = std::move(m_aQueue.front());
        m_aQueue.pop_front();
        return tok;
    }
    std::string_view Slice(std::size_t nBegin, std::size_t nEnd) const
    {
        return m_strText.substr(nBegin, nEnd - nBegin);
    }
    CSourcePlace Place(const CToken& tok) const { return {m_strFile, tok.m_nLine, tok.m_nColumn}; }

private:
    char At(std::size_t n) const { return n < m_strText.size() ? m_strText[n] : '\0'; }
    void Advance()
    {
        if (m_strText[m_nPos] == '\n')
        {
            ++m_nLine;
            m_nLineStart = m_nPos + 1;
        }
        ++m_nPos;
    }
    // A new line beginning with a directive ends a string that was never closed.
    bool DirectiveStartsAt(std::size_t n) const
    {
        while (n < m_strText.size() && (m_strText[n] == ' ' || m_strText[n] == '\t'))
            ++n;
        return At(n) == '@' && std::isalpha(static_cast<unsigned char>(At(n + 1)));
    }

    CToken Scan()
    {
        for (;;)
        {
            while (m_nPos < m_strText.size() && IsSpace(m_strText[m_nPos]))
                Advance();
            if (At(m_nPos) == '/' && At(m_nPos + 1) == '/')
            {
                while (m_nPos < m_strText.size() && m_strText[m_nPos] != '\n')
                    Advance();
                continue;
            }
            break;
        }
        CToken tok;
        tok.m_nLine = m_nLine;
        tok.m_nColumn = static_cast<int>(m_nPos - m_nLineStart) + 1;
        tok.m_nBegin = m_nPos;
        if (m_nPos >= m_strText.size())
        {
            tok.m_nEnd = m_nPos;
            return tok;
        }
        const char c = m_strText[m_nPos];
        if (c == '"')
        {
            tok.m_nKind = ETok::STRING;
            Advance();
            const std::size_t nBegin = m_nPos;
            while (m_nPos < m_strText.size() && m_strText[m_nPos] != '"' &&
                   !(m_strText[m_nPos] == '\n' && DirectiveStartsAt(m_nPos + 1)))
                Advance();
            tok.m_strText.assign(m_strText.substr(nBegin, m_nPos - nBegin));
            std::erase(tok.m_strText, '\r');
            if (m_nPos < m_strText.size() && m_strText[m_nPos] == '"')
                Advance();
            else
                m_defs.AddError({{m_strFile, tok.m_nLine, tok.m_nColumn}, "the string is not closed"});
        }
        else if (kPunct.find(c) != std::string_view::npos)
        {
            tok.m_nKind = ETok::PUNCT;
            tok.m_strText = c;
            Advance();
        }
        else
        {
            tok.m_nKind = c == '@' ? ETok::AT : ETok::WORD;
            const std::size_t nBegin = m_nPos;
            // A word holds no line break: the line count needs no update.
            do
                ++m_nPos;
            while (m_nPos < m_strText.size() && (!kWordEnd[static_cast<unsigned char>(m_strText[m_nPos])] ||
                                                 (m_strText[m_nPos] == '/' && At(m_nPos + 1) != '/')));
            tok.m_strText.assign(m_strText.substr(nBegin, m_nPos - nBegin));
        }
        tok.m_nEnd = m_nPos;
        return tok;
    }

    std::string_view m_strText;
    const std::string& m_strFile;
    CEntityDefinitions& m_defs;
    std::size_t m_nPos = 0;
    std::size_t m_nLineStart = 0;
    int m_nLine = 1;
    std::deque<CToken> m_aQueue;
};

std::string Describe(const CToken& tok)
{
    switch (tok.m_nKind)
    {
    case ETok::END:
        return "the end of the file";
    case ETok::STRING:
        return "a string";
    default:
        return "'" + tok.m_strText + "'";
    }
}

// Directives of other editors' FGDs that say nothing about classes.
constexpr std::string_view kIgnoredDirectives[] = {"@mapsize",     "@autovisgroup", "@materialexclusion", "@version",
                                                   "@filterclass", "@npcclass",     "@keyframeclass",     "@moveclass"};

class CParser
{
public:
    CParser(std::string_view strText, const std::string& strFile, CEntityDefinitions& defs,
            const CFgdReader::FnOpen& fnOpen, std::set<std::string>& setOpen)
        : m_tok(strText, strFile, defs), m_strFile(strFile), m_defs(defs), m_fnOpen(fnOpen), m_setOpen(setOpen)
    {
    }

    void Run()
    {
        for (;;)
        {
            const CToken& tok = m_tok.Peek();
            if (tok.m_nKind == ETok::END)
                return;
            try
            {
                if (tok.m_nKind != ETok::AT)
                    Fail(tok, "expected @BaseClass, @PointClass, @SolidClass or @include, found " + Describe(tok));
                const std::string strDirective = Lower(tok.m_strText);
                if (strDirective == "@baseclass" || strDirective == "@pointclass" || strDirective == "@solidclass")
                    ReadClass(strDirective == "@baseclass"    ? CLASS_BASE
                              : strDirective == "@pointclass" ? CLASS_POINT
                                                              : CLASS_SOLID);
                else if (strDirective == "@include")
                    ReadInclude();
                else
                {
                    const CToken at = m_tok.Next();
                    SkipDirective();
                    bool bKnown = false;
                    for (std::string_view str : kIgnoredDirectives)
                        bKnown = bKnown || str == strDirective;
                    if (!bKnown)
                        Fail(at, "unknown directive " + at.m_strText);
                }
            }
            catch (const CClassFault& fault)
            {
                m_defs.AddError({fault.m_place, fault.m_strMessage});
                // Go on at the next directive; the one that failed may be its first token.
                if (m_tok.Peek().m_nKind == ETok::AT && m_tok.Peek().m_nBegin == m_nFailedAt)
                    m_tok.Next();
                while (m_tok.Peek().m_nKind != ETok::AT && m_tok.Peek().m_nKind != ETok::END)
                    m_tok.Next();
            }
        }
    }

private:
    [[noreturn]] void Fail(const CToken& tok, std::string strMessage)
    {
        m_nFailedAt = tok.m_nBegin;
        throw CClassFault{m_tok.Place(tok), std::move(strMessage)};
    }

    bool IsPunct(const CToken& tok, char c) const { return tok.m_nKind == ETok::PUNCT && tok.m_strText[0] == c; }

    // pszWhat and strName say where c was expected; they are joined only for the message.
    CToken Expect(char c, const char* pszWhat, const std::string& strName)
    {
        if (!IsPunct(m_tok.Peek(), c))
            Fail(m_tok.Peek(),
                 "expected '" + std::string(1, c) + "' " + pszWhat + strName + ", found " + Describe(m_tok.Peek()));
        return m_tok.Next();
    }

    // A string, and the strings joined to it by '+'.
    std::string ReadString()
    {
        std::string str = m_tok.Next().m_strText;
        while (IsPunct(m_tok.Peek(), '+') && m_tok.Peek(1).m_nKind == ETok::STRING)
        {
            m_tok.Next();
            str += m_tok.Next().m_strText;
        }
        return str;
    }

    // Skips a balanced group that begins at the next token; returns the text inside it.
    std::string_view SkipGroup()
    {
        const CToken open = m_tok.Next();
        std::string strStack(1, open.m_strText[0]);
        for (;;)
        {
            const CToken& tok = m_tok.Peek();
            if (tok.m_nKind == ETok::END || tok.m_nKind == ETok::AT)
                Fail(open, "'" + open.m_strText + "' is not closed before " + Describe(tok));
            const CToken t = m_tok.Next();
            if (t.m_nKind != ETok::PUNCT)
                continue;
            const char c = t.m_strText[0];
            if (c == '(' || c == '[' || c == '{')
                strStack += c;
            else if (c == ')' || c == ']' || c == '}')
            {
                const char cOpen = c == ')' ? '(' : c == ']' ? '[' : '{';
                if (strStack.back() != cOpen)
                    Fail(t, "'" + t.m_strText + "' does not close '" + std::string(1, strStack.back()) + "'");
                strStack.pop_back();
                if (strStack.empty())
                    return m_tok.Slice(open.m_nEnd, t.m_nBegin);
            }
        }
    }

    // An unknown directive: its arguments and its body, if it has them.
    void SkipDirective()
    {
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
        const CToken at = m_tok.Next();
        if (m_tok.Peek().m_nKind != ETok::STRING)
            Fail(m_tok.Peek(), "@include needs a file name in double quotes");
        const CToken name = m_tok.Next();
        const std::string strPath =
            (std::filesystem::path(m_strFile).parent_path() / name.m_strText).lexically_normal().string();
        if (m_setOpen.contains(strPath))
            Fail(name, "\"" + name.m_strText + "\" includes itself");
        std::optional<std::string> strText = m_fnOpen ? m_fnOpen(strPath) : std::nullopt;
        if (!strText)
            Fail(name, "cannot read the included file \"" + name.m_strText + "\"");
        m_defs.AddSource(strPath);
        m_setOpen.insert(strPath);
        CParser(*strText, strPath, m_defs, m_fnOpen, m_setOpen).Run();
        m_setOpen.erase(strPath);
        (void)at;
    }

    void ReadClass(EClassKind nKind)
    {
        const CToken at = m_tok.Next();
        CClassDefinition classDef;
        classDef.m_nKind = nKind;
        classDef.m_place = m_tok.Place(at);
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
            const CToken name = m_tok.Next();
            std::string_view strArgs;
            if (IsPunct(m_tok.Peek(), '('))
                strArgs = SkipGroup();
            ReadProperty(classDef, Lower(name.m_strText), name.m_strText, strArgs);
        }
        if (m_tok.Peek().m_nKind != ETok::WORD)
            Fail(m_tok.Peek(), "expected the class name after '=', found " + Describe(m_tok.Peek()));
        const CToken name = m_tok.Next();
        classDef.m_strName = name.m_strText;
        classDef.m_place = m_tok.Place(name);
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
        if (IsPunct(m_tok.Peek(), '['))
            ReadBody(classDef);
        else if (m_tok.Peek().m_nKind != ETok::AT && m_tok.Peek().m_nKind != ETok::END)
            Fail(m_tok.Peek(),
                 "expected '[' to open the keys of " + classDef.m_strName + ", found " + Describe(m_tok.Peek()));
        m_defs.AddClass(std::move(classDef));
    }

    static std::string Trim(std::string_view str)
    {
        std::size_t b = 0, e = str.size();
        while (b < e && IsSpace(str[b]))
            ++b;
        while (e > b && IsSpace(str[e - 1]))
            --e;
        return std::string(str.substr(b, e - b));
    }

    void ReadProperty(CClassDefinition& classDef, const std::string& strLower, const std::string& strName,
                      std::string_view strArgs)
    {
        if (strLower == "base")
        {
            std::string strItem;
            for (char c : std::string(strArgs) + ",")
            {
                if (c == ',')
                {
                    if (std::string str = Trim(strItem); !str.empty())
                        classDef.m_aBases.push_back(str);
                    strItem.clear();
                }
                else
                    strItem += c;
            }
        }
        else if (strLower == "color")
            classDef.m_strColor = Trim(strArgs);
        else if (strLower == "size")
            classDef.m_strSize = Trim(strArgs);
        else
            classDef.m_aProperties.emplace_back(strName, Trim(strArgs));
    }

    // The sections after a key's type: description, default, long description.
    void ReadKeySections(CKeyDefinition& key)
    {
        for (int nSection = 0; nSection < 3 && IsPunct(m_tok.Peek(), ':'); ++nSection)
        {
            m_tok.Next();
            const CToken& tok = m_tok.Peek();
            // A word followed by '(' is the next key: this section is empty.
            const bool bValue = tok.m_nKind == ETok::STRING ||
                                (nSection == 1 && tok.m_nKind == ETok::WORD && !IsPunct(m_tok.Peek(1), '('));
            if (!bValue)
                continue;
            std::string str = tok.m_nKind == ETok::STRING ? ReadString() : m_tok.Next().m_strText;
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
        if (tok.m_nKind == ETok::END || tok.m_nKind == ETok::AT)
            Fail(open, "'[' of " + std::string(pszOf) + strName + " is not closed before " + Describe(tok));
        return false;
    }

    void ReadOptions(CKeyDefinition& key)
    {
        const CToken open = Expect('[', "to open the list of ", key.m_strName);
        while (!AtClose(open, "the list of ", key.m_strName))
        {
            const CToken& tok = m_tok.Peek();
            if (tok.m_nKind != ETok::WORD && tok.m_nKind != ETok::STRING)
                Fail(tok, "expected a value in the list of " + key.m_strName + ", found " + Describe(tok));
            const CToken value = m_tok.Next();
            CKeyOption option;
            option.m_strValue = value.m_strText;
            Expect(':', "after the value ", value.m_strText);
            if (m_tok.Peek().m_nKind != ETok::STRING)
                Fail(m_tok.Peek(),
                     "expected the text of the value " + value.m_strText + ", found " + Describe(m_tok.Peek()));
            option.m_strText = ReadString();
            if (IsPunct(m_tok.Peek(), ':'))
            {
                m_tok.Next();
                if (m_tok.Peek().m_nKind == ETok::WORD || m_tok.Peek().m_nKind == ETok::STRING)
                    option.m_bDefault = Trim(m_tok.Next().m_strText) == "1";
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
                std::strtoll(option.m_strValue.c_str(), &pEnd, 0);
                if (option.m_strValue.empty() || *pEnd != '\0')
                {
                    m_defs.AddError({m_tok.Place(value),
                                     "the flag " + option.m_strValue + " of " + key.m_strName + " is not a number"});
                    continue;
                }
            }
            key.m_aOptions.push_back(std::move(option));
        }
    }

    void ReadBody(CClassDefinition& classDef)
    {
        const CToken open = m_tok.Next();
        while (!AtClose(open, "", classDef.m_strName))
        {
            const CToken& tok = m_tok.Peek();
            if (tok.m_nKind != ETok::WORD)
                Fail(tok, "expected a key of " + classDef.m_strName + ", found " + Describe(tok));
            const CToken name = m_tok.Next();
            const std::string strLower = Lower(name.m_strText);
            // Inputs and outputs of other engines' files: one line each, nothing for a map of ours.
            if ((strLower == "input" || strLower == "output") && m_tok.Peek().m_nKind == ETok::WORD)
            {
                while (m_tok.Peek().m_nLine == name.m_nLine && m_tok.Peek().m_nKind != ETok::END)
                    m_tok.Next();
                continue;
            }
            CKeyDefinition key;
            key.m_strName = name.m_strText;
            Expect('(', "after the key ", key.m_strName);
            if (m_tok.Peek().m_nKind != ETok::WORD)
                Fail(m_tok.Peek(), "expected the type of " + key.m_strName + ", found " + Describe(m_tok.Peek()));
            const CToken type = m_tok.Next();
            Expect(')', "after the type of ", key.m_strName);
            key.m_strTypeName = type.m_strText;
            if (std::optional<EKeyType> nType = KeyTypeFromName(type.m_strText))
                key.m_nType = *nType;
            else
            {
                key.m_nType = KEY_UNKNOWN;
                m_defs.AddError({m_tok.Place(type), "unknown type '" + type.m_strText + "' of " + key.m_strName +
                                                        "; its value is edited as text"});
            }
            while (m_tok.Peek().m_nKind == ETok::WORD && m_tok.Peek().m_nLine == type.m_nLine &&
                   !IsPunct(m_tok.Peek(1), '('))
            {
                const std::string strWord = Lower(m_tok.Next().m_strText);
                key.m_bReadOnly = key.m_bReadOnly || strWord == "readonly";
            }
            ReadKeySections(key);
            if (IsPunct(m_tok.Peek(), '='))
            {
                m_tok.Next();
                ReadOptions(key);
            }
            if (key.m_nType == KEY_FLAGS && key.m_strDefault.empty())
            {
                long long nBits = 0;
                for (const CKeyOption& option : key.m_aOptions)
                    nBits |= option.m_bDefault ? std::strtoll(option.m_strValue.c_str(), nullptr, 0) : 0;
                if (nBits)
                    key.m_strDefault = std::to_string(nBits);
            }
            classDef.m_aKeys.push_back(std::move(key));
        }
    }

    CTokenizer m_tok;
    const std::string& m_strFile;
    CEntityDefinitions& m_defs;
    const CFgdReader::FnOpen& m_fnOpen;
    std::set<std::string>& m_setOpen;
    std::size_t m_nFailedAt = static_cast<std::size_t>(-1);
};
} // namespace

void CFgdReader::Read(std::string_view strText, const std::string& strFile, CEntityDefinitions& defs,
                      const FnOpen& fnOpen)
{
    std::set<std::string> setOpen = {std::filesystem::path(strFile).lexically_normal().string()};
    CParser(strText, strFile, defs, fnOpen, setOpen).Run();
}
