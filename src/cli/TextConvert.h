// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/StreamingConvert.h"

#include <string>

class CCommandLine;

// convert through the document, for every kind and for "-"; failures are
// thrown as the other commands throw them.
void ConvertByDocument(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches,
                       const CCommandLine& args);
