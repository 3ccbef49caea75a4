// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/EntityReader.h"

#include <cstddef>
#include <optional>
#include <string>

// convert's switches; one left unset keeps each name and netname as the
// input had it.
struct CConvertSwitches
{
    std::optional<bool> m_bAbbreviations;
    std::optional<bool> m_bComments;
};

// Converts a .map or .ent file into a .map or .ent file an entity at a
// time, read through a window of nWindow bytes: each is written as soon as
// it is read and then let go, so that memory does not grow with the file.
// The bytes are those the document writes from the whole file. False, with
// nothing written and an old OUT kept, when IN cannot be read whole as
// entity text, OUT cannot be written or IN changed while it was read: the
// document then does the work and tells what is wrong in its own words.
bool ConvertTextStreaming(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches,
                          std::size_t nWindow = CEntityReader::kDefaultWindow);
