// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/TfReferences.h"

#include "catalogue/Catalogue.h"

#include <array>
#include <limits>

namespace
{
// Holds the table of fields through which one TeamFortress entity points at others by number, and
// the helpers that read such fields. A row pairs a key with the kind of number it holds and a mask
// of sheets, which IsOnSheet tests against an entity's sheet. NumberedKind gives the other side,
// the kind of number an entity itself carries, so that reference and owner meet on the same
// TARGET_ value. ReadFieldNumber turns the field's text into the number compared. Nothing here
// keeps state, so the calls need no order.
constexpr unsigned kGoalTimerItem = ON_GOAL | ON_TIMER | ON_ITEM;
// With ON_SPAWN added, a row is a reference on the spawn sheet too: if_goal_is_active counts
// there, remove_goal_no does not.
constexpr unsigned kCriteria = ON_GOAL | ON_TIMER | ON_ITEM | ON_SPAWN;

// The fields whose meaning the property pages give: the effects tables,
// the activation criteria, the item pages' chained activations, the
// return behaviour and the status queries. Keys such as items, impulse,
// speed or distance are references only on the sheets named here.
constexpr CTfReference kReferences[] = {
    {"activate_goal_no", TARGET_GOAL, "activates", kCriteria},
    {"inactivate_goal_no", TARGET_GOAL, "inactivates", kGoalTimerItem},
    {"remove_goal_no", TARGET_GOAL, "removes", kGoalTimerItem},
    {"restore_goal_no", TARGET_GOAL, "restores", kGoalTimerItem},
    {"activate_group_no", TARGET_GOALGROUP, "activates", kGoalTimerItem},
    {"inactivate_group_no", TARGET_GOALGROUP, "inactivates", kGoalTimerItem},
    {"remove_group_no", TARGET_GOALGROUP, "removes", kGoalTimerItem},
    {"restore_group_no", TARGET_GOALGROUP, "restores", kGoalTimerItem},
    {"remove_spawnpoint", TARGET_SPAWN, "removes", kGoalTimerItem},
    {"restore_spawnpoint", TARGET_SPAWN, "restores", kGoalTimerItem},
    {"remove_spawngroup", TARGET_SPAWNGROUP, "removes", kGoalTimerItem},
    {"restore_spawngroup", TARGET_SPAWNGROUP, "restores", kGoalTimerItem},
    {"items", TARGET_ITEM, "gives", ON_GOAL | ON_TIMER | ON_SPAWN},
    {"axhitme", TARGET_ITEM, "takes", ON_GOAL | ON_TIMER},
    {"remove_item_group", TARGET_ITEMGROUP, "takes", ON_GOAL | ON_TIMER},
    {"return_item_no", TARGET_ITEM, "returns", kGoalTimerItem},
    {"if_goal_is_active", TARGET_GOAL, "requires", kCriteria},
    {"if_goal_is_inactive", TARGET_GOAL, "requires", kCriteria},
    {"if_goal_is_removed", TARGET_GOAL, "requires", kCriteria},
    {"if_group_is_active", TARGET_GOALGROUP, "requires", kCriteria},
    {"if_group_is_inactive", TARGET_GOALGROUP, "requires", kCriteria},
    {"if_group_is_removed", TARGET_GOALGROUP, "requires", kCriteria},
    {"if_item_has_moved", TARGET_ITEM, "requires", kCriteria},
    {"if_item_hasnt_moved", TARGET_ITEM, "requires", kCriteria},
    {"items_allowed", TARGET_ITEM, "requires", kCriteria},
    {"has_item_from_group", TARGET_ITEMGROUP, "requires", kCriteria},
    {"else_goal", TARGET_GOAL, "else", kCriteria},
    {"all_active", TARGET_GOALGROUP, "requires", kGoalTimerItem},
    {"last_impulse", TARGET_GOAL, "activates", kGoalTimerItem},
    {"distance", TARGET_ITEMGROUP, "requires", ON_ITEM},
    {"pain_finished", TARGET_GOAL, "activates", ON_ITEM},
    {"speed", TARGET_ITEMGROUP, "requires", ON_ITEM},
    {"attack_finished", TARGET_GOAL, "activates", ON_ITEM},
    {"impulse", TARGET_GOAL, "activates", ON_ITEM},
    {"display_item_status1", TARGET_ITEM, "reports", kGoalTimerItem | ON_DETECT},
    {"display_item_status2", TARGET_ITEM, "reports", kGoalTimerItem | ON_DETECT},
    {"display_item_status3", TARGET_ITEM, "reports", kGoalTimerItem | ON_DETECT},
    {"display_item_status4", TARGET_ITEM, "reports", kGoalTimerItem | ON_DETECT},
};

// Indexed by the TARGET_ values, so the order must follow that enum. A new kind needs its name
// here: a missing last entry would still compile and read as an empty name.
constexpr std::array<std::string_view, TARGET_KINDS> kTargetNames = {
    "goal", "goal group", "goal item", "item group", "spawn point", "spawn group",
};
} // namespace

std::span<const CTfReference> TfReferences()
{
    return kReferences;
}

// Gives an empty name for a number outside the enum, including the -1 of NumberedKind; the test
// comes before the cast, which would turn -1 into a huge index.
std::string_view TargetKindName(int nTarget)
{
    return nTarget >= 0 && nTarget < TARGET_KINDS ? kTargetNames[static_cast<std::size_t>(nTarget)] : "";
}

// Test the result for -1 before using it as an index: CMapFacts casts a kind straight to a
// position in its array of owners.
int NumberedKind(ESheetKind nSheetKind, bool bGroup)
{
    switch (nSheetKind)
    {
    case SHEET_GOAL:
    case SHEET_TIMER:
        return bGroup ? TARGET_GOALGROUP : TARGET_GOAL;
    case SHEET_GOALITEM:
        return bGroup ? TARGET_ITEMGROUP : TARGET_ITEM;
    case SHEET_TEAMSPAWN:
        return bGroup ? TARGET_SPAWNGROUP : TARGET_SPAWN;
    default:
        return -1;
    }
}

// The ON_ bits are 1u shifted by the sheet kind: kind 2 gives 4, which is ON_ITEM. Kind 0 is in no
// mask, and the upper bound keeps the shift within 32 bits, beyond which it is undefined.
bool IsOnSheet(unsigned nMask, ESheetKind nSheetKind)
{
    const int nBit = static_cast<int>(nSheetKind);
    return nBit > 0 && nBit < 32 && (nMask & (1u << nBit)) != 0;
}

// Never fails: " -12x" gives -12 and not whole, "+5" gives 5 and whole, and an empty text gives 0
// and not whole.
CFieldNumber ReadFieldNumber(std::string_view strValue)
{
    CFieldNumber number;
    std::size_t i = 0;
    while (i < strValue.size() && (strValue[i] == ' ' || strValue[i] == '\t'))
        ++i;
    const std::size_t nStart = i;
    bool bNegative = false;
    if (i < strValue.size() && (strValue[i] == '-' || strValue[i] == '+'))
        bNegative = strValue[i++] == '-';
    const std::size_t nDigits = i;
    // A value below this limit, times ten plus a digit, still fits, and so does its negative. Once
    // the limit is reached further digits are passed over without being added, so a very long
    // number can still count as whole.
    constexpr long long kMax = std::numeric_limits<long long>::max() / 10 - 9;
    for (; i < strValue.size() && strValue[i] >= '0' && strValue[i] <= '9'; ++i)
    {
        // Past any number a page could hold; saturating keeps it "not found".
        if (number.m_nValue < kMax)
            number.m_nValue = number.m_nValue * 10 + (strValue[i] - '0');
    }
    if (bNegative)
        number.m_nValue = -number.m_nValue;
    // A leading blank, a missing digit or anything after the digits clears it: " 7" and "7 " both
    // read as 7 but are not whole, and a lone "-" has i equal to nDigits.
    number.m_bWhole = nStart == 0 && i > nDigits && i == strValue.size();
    return number;
}
