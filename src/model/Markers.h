// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The comment markers this program writes into entity text and reads back.
// Each includes its trailing blank.
inline constexpr std::string_view kCommentMarker = "//TK comment "; // a line of a commented-out entity
inline constexpr std::string_view kNetnameMarker = "//TK "; // a field the game must not see
// The first line of this program's three-line header, as far as it is compared.
inline constexpr std::string_view kOwnHeader = "// Edited by Tavik";
// The one classname whose netname is never hidden: the game shows it.
inline constexpr std::string_view kGoalItem = "item_tfgoal";
