// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The field keys this program gives a meaning of its own, and the one
// classname it treats apart from all others.
inline constexpr std::string_view kClassname = "classname";
inline constexpr std::string_view kNetname = "netname";
inline constexpr std::string_view kModel = "model"; // ties an entity of a compiled map to its brushes
inline constexpr std::string_view kOrigin = "origin";
inline constexpr std::string_view kWorldspawn = "worldspawn";
