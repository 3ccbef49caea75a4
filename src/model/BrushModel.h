// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

// The number of a brush model reference "*N" (digits only), or nothing:
// any other model value names a model file of a point entity.
std::optional<unsigned long> ParseBrushModelRef(std::string_view strValue);
