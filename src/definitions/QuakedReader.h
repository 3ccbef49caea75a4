// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

class CEntityDefinitions;

// Reads the Radiant .def format: one comment block per class,
//   /*QUAKED name (r g b) (mins) (maxs) FLAG1 FLAG2 ...
//   description, and lines "key" description
//   */
// with '?' for the size of a class made of brushes. A damaged block is
// recorded with its place and dropped; the blocks around it are kept.
class CQuakedReader
{
public:
    // Reads strText, named strFile in error messages, into defs; does not Resolve.
    static void Read(std::string_view strText, const std::string& strFile, CEntityDefinitions& defs);
};
