// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/EntityQuery.h"

#include "model/Abbreviations.h"
#include "model/Entity.h"

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Folds only A to Z and does not depend on the locale.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view str)
{
    std::string strOut(str);
    for (char& c : strOut)
        c = Lower(c);
    return strOut;
}

// strNeedle is already lower-cased; bytes above 127 compare exactly.
bool ContainsFolded(std::string_view strHay, std::string_view strNeedle)
{
    // This also guards the read of strNeedle[0] below.
    if (strNeedle.empty())
        return true;
    if (strNeedle.size() > strHay.size())
        return false;
    // The last offset at which the needle still fits: 2 for a needle of 2 in a text of 4. The size
    // test above keeps this unsigned subtraction from wrapping.
    const std::size_t nLast = strHay.size() - strNeedle.size();
    for (std::size_t i = 0; i <= nLast; ++i)
    {
        if (Lower(strHay[i]) != strNeedle[0])
            continue;
        std::size_t j = 1;
        while (j < strNeedle.size() && Lower(strHay[i + j]) == strNeedle[j])
            ++j;
        if (j == strNeedle.size())
            return true;
    }
    return false;
}

// Fields are kept under their long names, whatever spelling they were
// read in, so a short name in a query is looked up as its long form.
std::string LongKey(std::string_view strKey)
{
    std::string_view strValue;
    ExpandField(strKey, strValue);
    return std::string(strKey);
}

// A term as cut from the query, before its operator is looked for. m_strText, m_aAt and m_aQuoted
// grow together, one entry per character, so an error found in the text can be placed in the
// query. For !"a b"=1 the text is a b=1, with the offsets 2, 3, 4, 6 and 7.
struct CRawTerm
{
    std::size_t m_nStart = 0; // offset of its first character, '!' included
    std::size_t m_nBody = 0; // offset after the '!'s
    bool m_bNegate = false;
    std::string m_strText; // quotes taken out
    std::vector<std::size_t> m_aAt; // offset in the query of each character of m_strText
    std::vector<bool> m_aQuoted;
};
} // namespace

// Positions are offsets from 0, while the column shown counts from 1.
std::string CQueryError::Describe() const
{
    return "column " + std::to_string(m_nPosition + 1) + ": " + m_strMessage;
}

// Parsing may stop halfway, so the clauses read up to then are dropped. The error is kept, and
// Matches checks it first, because a query with no clauses would otherwise match everything.
CEntityQuery::CEntityQuery(std::string_view strText)
{
    Parse(strText);
    if (m_error)
        m_aClauses.clear();
}

// Blanks separate clauses that must all hold, and '|' adds the next term to the clause before it
// as an alternative: a b|c becomes the clauses {a} and {b, c}. The first error ends the parse.
void CEntityQuery::Parse(std::string_view strText)
{
    auto Fail = [this](std::size_t nAt, std::string strMessage) { m_error = CQueryError{nAt, std::move(strMessage)}; };

    std::size_t i = 0;
    const std::size_t n = strText.size();
    bool bJoin = false; // the last thing read was '|'
    std::size_t nBarAt = 0;
    while (true)
    {
        while (i < n && IsBlank(strText[i]))
            ++i;
        if (i == n)
            break;
        if (strText[i] == '|')
        {
            // Catches a bar at the start and a second bar in a row. It also ensures there is a
            // last clause for the joined term to go into.
            if (bJoin || m_aClauses.empty())
                return Fail(i, "'|' needs a term before it");
            bJoin = true;
            nBarAt = i++;
            continue;
        }

        CRawTerm raw;
        raw.m_nStart = i;
        // Each '!' flips the sense, so two of them cancel out.
        while (i < n && strText[i] == '!')
        {
            raw.m_bNegate = !raw.m_bNegate;
            ++i;
        }
        raw.m_nBody = i;
        // A blank or a bar ends the term only outside quotes. Quotes may open in the middle of it,
        // so key="a b" is one term.
        while (i < n && !IsBlank(strText[i]) && strText[i] != '|')
        {
            if (strText[i] != '"')
            {
                raw.m_strText += strText[i];
                raw.m_aAt.push_back(i);
                raw.m_aQuoted.push_back(false);
                ++i;
                continue;
            }
            const std::size_t nOpen = i++;
            while (i < n && strText[i] != '"')
            {
                raw.m_strText += strText[i];
                raw.m_aAt.push_back(i);
                raw.m_aQuoted.push_back(true);
                ++i;
            }
            if (i == n)
                return Fail(nOpen, "the quote opened here is not closed");
            ++i;
        }
        // Compares offsets as well as the text: a pair of quotes with nothing inside gives an
        // empty text but did move i, and is accepted as a term.
        if (raw.m_strText.empty() && i == raw.m_nBody)
            return Fail(raw.m_nStart, "'!' needs a term after it");

        CTerm term;
        term.m_bNegate = raw.m_bNegate;
        // The first of the two signs is the operator and later ones belong to the value: a=b~c has
        // the key a and the value b~c.
        const std::size_t nOp = raw.m_strText.find_first_of("=~");
        if (nOp != std::string::npos)
        {
            term.m_strKey = raw.m_strText.substr(0, nOp);
            const std::string strValue = raw.m_strText.substr(nOp + 1);
            const char cOp = raw.m_strText[nOp];
            if (term.m_strKey.empty())
                return Fail(raw.m_aAt[nOp], std::string("'") + cOp + "' needs a key before it");
            if (cOp == '=')
            {
                term.m_nKind = TERM_EXACT;
                std::string_view strKey = term.m_strKey;
                std::string_view strExact = strValue;
                ExpandField(strKey, strExact);
                // strKey may still be a view of term.m_strKey itself, so the new string is built
                // before the old one is replaced.
                term.m_strKey = std::string(strKey);
                term.m_strText = std::string(strExact);
            }
            else
            {
                // Nothing at all after the '~' is an error, but key~"" is accepted: its quotes put
                // i past the sign, and the empty text then matches any entity that has the key.
                if (strValue.empty() && i == raw.m_aAt[nOp] + 1)
                    return Fail(raw.m_aAt[nOp], "'~' needs a text after it");
                term.m_nKind = TERM_CONTAINS;
                term.m_strKey = LongKey(term.m_strKey);
                term.m_strText = Lowered(strValue);
            }
        }
        else
        {
            // Only a '?' outside quotes is the mark for having a key; a quoted one is part of the
            // word searched for.
            std::size_t nMark = std::string::npos;
            for (std::size_t k = 0; k < raw.m_strText.size(); ++k)
            {
                if (raw.m_strText[k] == '?' && !raw.m_aQuoted[k])
                {
                    nMark = k;
                    break;
                }
            }
            if (nMark == std::string::npos)
            {
                term.m_nKind = TERM_WORD;
                term.m_strText = Lowered(raw.m_strText);
            }
            else if (nMark + 1 != raw.m_strText.size())
                return Fail(raw.m_aAt[nMark], "'?' goes right after a key, at the end of the term");
            else if (nMark == 0)
                return Fail(raw.m_aAt[nMark], "'?' needs a key before it");
            else
            {
                term.m_nKind = TERM_HAS;
                term.m_strKey = LongKey(raw.m_strText.substr(0, nMark));
            }
        }

        if (bJoin)
            m_aClauses.back().push_back(std::move(term));
        else
            m_aClauses.push_back(Clause{std::move(term)});
        bJoin = false;
    }
    if (bJoin)
        Fail(nBarAt, "'|' needs a term after it");
}

CEntityQuery::CNames CEntityQuery::CNames::Of(const CEntity& entity)
{
    const CField* pTargetname = entity.LookupField("targetname");
    return {Lowered(entity.GetNetname()), pTargetname ? Lowered(pTargetname->m_strValue) : std::string()};
}

// Both ways give the same answer: pNames holds the names already lower-cased, for testing many
// terms on one entity, and without it they are folded while comparing.
bool CEntityQuery::NamesContain(const CTerm& term, const CEntity& entity, const CNames* pNames)
{
    if (pNames)
        return pNames->m_strNetname.find(term.m_strText) != std::string::npos ||
               pNames->m_strTargetname.find(term.m_strText) != std::string::npos;
    if (ContainsFolded(entity.GetNetname(), term.m_strText))
        return true;
    const CField* pTargetname = entity.LookupField("targetname");
    return pTargetname && ContainsFolded(pTargetname->m_strValue, term.m_strText);
}

// bInClassname carries an answer about the classname found earlier; without it the entity's own
// classname is searched.
bool CEntityQuery::TermMatches(const CTerm& term, const CEntity& entity, const CNames* pNames,
                               std::optional<bool> bInClassname)
{
    bool bMatch = false;
    switch (term.m_nKind)
    {
    case TERM_WORD:
        bMatch = bInClassname.value_or(ContainsFolded(entity.GetClassname(), term.m_strText)) ||
                 NamesContain(term, entity, pNames);
        break;
    case TERM_HAS:
        bMatch = entity.HasField(term.m_strKey);
        break;
    case TERM_EXACT:
    case TERM_CONTAINS:
        // Without the field the term does not match, so its negation does: !key=1 also finds
        // entities that lack the key.
        if (const CField* pField = entity.LookupField(term.m_strKey))
        {
            bMatch = term.m_nKind == TERM_EXACT ? pField->m_strValue == term.m_strText
                                                : ContainsFolded(pField->m_strValue, term.m_strText);
        }
        break;
    }
    return bMatch != term.m_bNegate;
}

// Every clause needs one matching term. A query without clauses matches each entity that is not
// deleted.
bool CEntityQuery::Matches(const CEntity& entity) const
{
    if (m_error || entity.m_bDeleted)
        return false;
    for (const Clause& clause : m_aClauses)
    {
        bool bAny = false;
        for (const CTerm& term : clause)
        {
            if (TermMatches(term, entity, nullptr))
            {
                bAny = true;
                break;
            }
        }
        if (!bAny)
            return false;
    }
    return true;
}

// Does the part of the match that depends on the classname alone. A clause it already satisfies is
// dropped, one it makes impossible clears m_bCan, and the rest are listed in m_aOpen for
// CClassnameMatch::Matches. The match points back at this query, which must outlive it unchanged.
void CEntityQuery::MatchClassname(std::string_view strClassname, CClassnameMatch& match) const
{
    match.m_pQuery = this;
    match.m_bCan = !m_error;
    match.m_bNeedsNames = false;
    match.m_aOpen.clear();
    match.m_aInClassname.clear();
    for (std::size_t c = 0; c < m_aClauses.size() && match.m_bCan; ++c)
    {
        bool bHolds = false;
        bool bOpen = false;
        const std::size_t nFirstTerm = match.m_aInClassname.size();
        for (const CTerm& term : m_aClauses[c])
        {
            // A word the classname contains settles its term; one it does
            // not is left to the entity's names.
            const bool bIn = term.m_nKind == TERM_WORD && ContainsFolded(strClassname, term.m_strText);
            // Terms other than words get a false as well, so that answers and terms keep the same
            // positions within the clause.
            match.m_aInClassname.push_back(bIn);
            if (bIn)
            {
                if (!term.m_bNegate)
                {
                    bHolds = true;
                    break;
                }
            }
            else
                bOpen = true;
        }
        // Answers are kept only for open clauses, because Matches walks them in step with m_aOpen.
        if (bHolds || !bOpen)
            match.m_aInClassname.resize(nFirstTerm);
        if (bHolds)
            continue;
        // A clause neither satisfied nor open has only negated words that the classname contains.
        // For func_door, the query !func rules out every entity of the class.
        if (bOpen)
        {
            match.m_aOpen.push_back(c);
            for (std::size_t t = 0; t < m_aClauses[c].size(); ++t)
                match.m_bNeedsNames = match.m_bNeedsNames ||
                                      (m_aClauses[c][t].m_nKind == TERM_WORD && !match.m_aInClassname[nFirstTerm + t]);
        }
        else
            match.m_bCan = false;
    }
}

bool CEntityQuery::CClassnameMatch::Matches(const CEntity& entity, const CNames* pNames) const
{
    if (!m_bCan || entity.m_bDeleted)
        return false;
    // The entity's classname is this one: what it says of each word was
    // found once for all of them.
    std::size_t nTerm = 0;
    // nTerm is where the answers of the current open clause begin.
    for (const std::size_t c : m_aOpen)
    {
        const std::vector<CTerm>& aTerms = m_pQuery->m_aClauses[c];
        bool bAny = false;
        for (std::size_t t = 0; t < aTerms.size() && !bAny; ++t)
        {
            const CTerm& term = aTerms[t];
            bAny = TermMatches(term, entity, pNames,
                               term.m_nKind == TERM_WORD ? std::optional<bool>(m_aInClassname[nTerm + t] != 0)
                                                         : std::nullopt);
        }
        if (!bAny)
            return false;
        // Moves on by the whole clause even when the loop above stopped early at a match, or the
        // next clause would read the wrong answers.
        nTerm += aTerms.size();
    }
    return true;
}
