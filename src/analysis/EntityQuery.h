// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CEntity;

// Where a query went wrong: a byte offset into its text and what is wrong.
struct CQueryError
{
    std::size_t m_nPosition = 0;
    std::string m_strMessage;

    // "column N: message", columns counted from 1.
    std::string Describe() const;
};

// A filter over entities, written as space-separated terms that all
// apply; '|' between terms offers alternatives and binds closer than a
// space, '!' before a term negates it. A term is one of
//   text        classname, netname or targetname contains text (ASCII
//               case ignored)
//   key=value   the field holds exactly value
//   key~text    the field's value contains text (ASCII case ignored)
//   key?        the entity has the field
// A key may be given by its short TeamFortress name or its long one, as
// may the value of classname=.
// Double quotes group characters, spaces and '|' included, within a term.
// A query that does not parse matches nothing; an empty one matches every
// entity. Deleted entities never match.
class CEntityQuery
{
public:
    CEntityQuery() = default;
    explicit CEntityQuery(std::string_view strText);

    bool IsEmpty() const { return m_aClauses.empty() && !m_error; }
    bool IsValid() const { return !m_error; }
    const std::optional<CQueryError>& GetError() const { return m_error; }

    bool Matches(const CEntity& entity) const;

    // An entity's netname and targetname lower-cased as the query compares
    // them, for a caller that keeps them between queries: a word term then
    // looks up no field.
    struct CNames
    {
        std::string m_strNetname;
        std::string m_strTargetname;

        static CNames Of(const CEntity& entity);
    };

    // What the classname terms say about every entity of one classname,
    // worked out once for all of them; the entities are then asked only
    // the terms about their fields.
    class CClassnameMatch
    {
    public:
        // False when no entity of this classname can match (a malformed
        // query matches none).
        bool CanMatch() const { return m_bCan; }
        // Whether Matches may look at the entity's names: a word term the
        // classname leaves undecided.
        bool NeedsNames() const { return m_bNeedsNames; }
        // The same as the query's Matches for an entity of this classname;
        // pNames, when given, are the entity's as they are now.
        bool Matches(const CEntity& entity, const CNames* pNames = nullptr) const;

    private:
        friend class CEntityQuery;
        const CEntityQuery* m_pQuery = nullptr;
        bool m_bCan = false;
        bool m_bNeedsNames = false;
        std::vector<std::size_t> m_aOpen; // clauses the classname leaves undecided
        // For each term of those clauses in turn: a word the classname holds.
        std::vector<char> m_aInClassname;
    };
    // Fills match anew, keeping its room from one classname to the next;
    // it holds on to this query, which must outlive it unchanged.
    void MatchClassname(std::string_view strClassname, CClassnameMatch& match) const;

private:
    enum : int
    {
        TERM_WORD,
        TERM_EXACT,
        TERM_CONTAINS,
        TERM_HAS,
    };
    struct CTerm
    {
        int m_nKind = TERM_WORD;
        bool m_bNegate = false;
        std::string m_strKey;
        std::string m_strText; // lower-cased for the contains kinds
    };
    // Outer: all must hold; inner: one must hold.
    using Clause = std::vector<CTerm>;

    void Parse(std::string_view strText);
    // bInClassname: what the classname was found to say of a word term,
    // when it was asked already.
    static bool TermMatches(const CTerm& term, const CEntity& entity, const CNames* pNames,
                            std::optional<bool> bInClassname = std::nullopt);
    // The part of a word term that a classname cannot settle.
    static bool NamesContain(const CTerm& term, const CEntity& entity, const CNames* pNames);

    std::vector<Clause> m_aClauses;
    std::optional<CQueryError> m_error;
};
