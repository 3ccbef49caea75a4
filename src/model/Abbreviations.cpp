// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Abbreviations.h"

#include "model/FieldKeys.h"

namespace
{
// Translates field names and classnames between long and short spellings through two fixed tables,
// searched from first to last. For a classname field the value is translated, for other fields the
// key. The functions work on string views: a match repoints the view at the table's constant text,
// which lasts as long as the program, and a miss leaves it as it was.
constexpr CAbbreviation kClassnames[] = {
    {"i_p_t", "info_player_teamspawn"},
    {"i_t_g", "info_tfgoal"},
    {"i_t_t", "info_tfgoal_timer"},
};

constexpr CAbbreviation kFieldNames[] = {
    {"g_a", "goal_activation"},
    {"g_e", "goal_effects"},
    {"t_s_h", "team_str_home"},
    {"t_s_m", "team_str_moved"},
    {"t_s_c", "team_str_carried"},
    {"n_s_h", "non_team_str_home"},
    {"n_s_m", "non_team_str_moved"},
    {"n_s_c", "non_team_str_carried"},
    {"b_b", "broadcast"},
    {"b_t", "team_broadcast"},
    {"b_n", "non_team_broadcast"},
    {"b_o", "owners_team_broadcast"},
    {"n_b", "netname_broadcast"},
    {"n_t", "netname_team_broadcast"},
    {"n_n", "netname_non_team_broadcast"},
    {"n_o", "netname_owners_team_broadcast"},
    {"d_t", "team_drop"},
    {"d_n", "non_team_drop"},
    {"d_n_t", "netname_team_drop"},
    {"d_n_n", "netname_non_team_drop"},
};

// Has to grow with the tables: a longer short form would be turned away by ToLong before the
// search.
constexpr std::size_t kLongestShort = 5;

template <std::size_t N>
bool ToLong(const CAbbreviation (&aTable)[N], std::string_view& str)
{
    // Every short form is at most five characters: most names never
    // reach the table.
    if (str.size() > kLongestShort || str.size() < 3 || str[1] != '_')
        return false;
    for (const CAbbreviation& abbr : aTable)
    {
        if (str == abbr.m_strShort)
        {
            str = abbr.m_strLong;
            return true;
        }
    }
    return false;
}

// Only an exact, case-sensitive match counts.
template <std::size_t N>
bool ToShort(const CAbbreviation (&aTable)[N], std::string_view& str)
{
    for (const CAbbreviation& abbr : aTable)
    {
        if (str == abbr.m_strLong)
        {
            str = abbr.m_strShort;
            return true;
        }
    }
    return false;
}
} // namespace

// True when a short form was replaced; the caller's view then shows the long one.
bool ExpandField(std::string_view& strKey, std::string_view& strValue)
{
    if (strKey == kClassname)
        return ToLong(kClassnames, strValue);
    return ToLong(kFieldNames, strKey);
}

void AbbreviateField(std::string_view& strKey, std::string_view& strValue)
{
    if (strKey == kClassname)
        ToShort(kClassnames, strValue);
    else
        ToShort(kFieldNames, strKey);
}

bool HasShortForm(std::string_view strKey, std::string_view strValue)
{
    // Asked of every field read: the lengths of the long names turn most
    // names away before any comparison.
    constexpr std::uint64_t nLengths = [] {
        // Bit n is set when some long name has n characters: "broadcast" sets bit 9,
        // "goal_effects" bit 12. Computed at compile time, so it follows the table.
        std::uint64_t n = 0;
        for (const CAbbreviation& abbr : kFieldNames)
            n |= std::uint64_t(1) << abbr.m_strLong.size();
        return n;
    }();
    // The prefix test relies on each long classname starting with "info_"; one without it would
    // not be found here. ToShort overwrites only this function's own copies of the views.
    if (strKey == kClassname)
        return strValue.starts_with("info_") && ToShort(kClassnames, strValue);
    // The size test must come first, as shifting a 64-bit value by 64 or more is undefined. A set
    // bit shows only that the length matches, so the table still decides.
    return strKey.size() < 64 && (nLengths >> strKey.size() & 1) != 0 && ToShort(kFieldNames, strKey);
}

ESpelling SpellingAsRead(bool bExpanded, std::string_view strKey, std::string_view strValue)
{
    // An expanded field was read short, so no lookup is needed.
    if (bExpanded)
        return SPELLING_SHORT;
    // Most names have no short form and are never asked about again.
    return HasShortForm(strKey, strValue) ? SPELLING_LONG : SPELLING_AS_OPTION;
}

std::span<const CAbbreviation> ClassnameAbbreviations()
{
    return kClassnames;
}

std::span<const CAbbreviation> FieldNameAbbreviations()
{
    return kFieldNames;
}
