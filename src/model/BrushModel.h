#pragma once

#include <optional>
#include <string_view>

inline constexpr std::string_view kModelKey = "model";

// The number of a brush model reference "*N" (digits only), or nothing:
// any other model value names a model file of a point entity.
std::optional<unsigned long> ParseBrushModelRef(std::string_view strValue);
