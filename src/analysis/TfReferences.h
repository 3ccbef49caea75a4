// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"

#include <cstddef>
#include <span>
#include <string_view>

class CEntity;

// What a TeamFortress number names. Goals and timers share one numbering
// and one set of groups: the game looks both up by the same goal number.
enum : int
{
    TARGET_GOAL = 0,
    TARGET_GOALGROUP = 1,
    TARGET_ITEM = 2,
    TARGET_ITEMGROUP = 3,
    TARGET_SPAWN = 4,
    TARGET_SPAWNGROUP = 5,
    TARGET_KINDS = 6,
};

// Sheet kinds as bits, for the entities a field means a reference on.
enum : unsigned
{
    ON_GOAL = 1u << 1,
    ON_ITEM = 1u << 2,
    ON_TIMER = 1u << 3,
    ON_DETECT = 1u << 4,
    ON_SPAWN = 1u << 5,
};

// One TeamFortress field that holds the number of another entity or group.
struct CTfReference
{
    std::string_view m_strKey;
    int m_nTarget;
    std::string_view m_strLabel; // the edge's text in the goal graph
    unsigned m_nOn; // sheets on which the field is a reference
};

// Every reference field, in the order findings and edges are made.
std::span<const CTfReference> TfReferences();

// "goal", "goal group", "goal item", ... for messages and graph labels.
std::string_view TargetKindName(int nTarget);

// The kind of number an entity's goal_no (bGroup false) or group_no
// (true) gives; -1 when the entity's class numbers nothing.
int NumberedKind(ESheetKind nSheetKind, bool bGroup);

// True when the sheet kind is in the mask.
bool IsOnSheet(unsigned nMask, ESheetKind nSheetKind);

// A field value read as the pages read it: leading blanks, a sign and
// the leading digits; text that is no number reads as 0.
struct CFieldNumber
{
    long long m_nValue = 0;
    bool m_bWhole = false; // the whole text was that number
};
CFieldNumber ReadFieldNumber(std::string_view strValue);
