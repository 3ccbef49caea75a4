// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "definitions/EntityDefinitions.h"

#include <string>
#include <vector>

// Reads definition files, each by its ending: .def as Radiant comment
// blocks, anything else as FGD. Later files replace earlier classes of
// the same name. A file that cannot be read is an error at its line 1.
CEntityDefinitions LoadDefinitionFiles(const std::vector<std::string>& aPaths);

// The same for text already in memory; strName ends as the file would.
// No file is opened: an @include there is an error.
CEntityDefinitions ReadDefinitionText(std::string_view strText, const std::string& strName);
