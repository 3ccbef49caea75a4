// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

// What the commands print for scripts: tab-separated columns, or one JSON
// document a run.

// Members stay in the order written, so a document reads as the help
// describes it.
using CJson = nlohmann::ordered_json;

// How much of a long listing or report is made before it is written.
inline constexpr std::size_t kOutputChunk = 1 << 16;

// The text with tab, line feed, carriage return and backslash written as
// \t, \n, \r and \\, so that no value can make a false row or column.
std::string EscapeTsv(std::string_view str);

// A JSON string of 8-bit text. Map text has no encoding of its own; each
// byte is taken as the Latin-1 character it is everywhere else in the
// program, so every byte comes back out of the JSON unchanged.
CJson JsonText(std::string_view str);

// The document, indented, and a line end.
void WriteJson(std::ostream& out, const CJson& json);
