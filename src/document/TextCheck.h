// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

class CEntityList;

// Whether a file opened as a map or entity file is one. A file in which
// the reader finds no entity (a picture, notes, a log) is some other kind
// of file under a map's name: opening it would only show an empty document
// in place of the one the user had.
class CTextCheck
{
public:
    static constexpr const char* kNotText = "it does not look like a map or entity file";

    // Every byte a blank or a line end.
    static bool IsBlank(std::string_view strText);
    // False with the reason when the bytes are not such a file.
    static bool LooksLikeEntityText(std::string_view strText, std::string& strReason);
    // The same judgement of a text already read into the list; bBlank: every
    // byte of the text was a blank or a line end.
    static bool LooksLikeEntityText(const CEntityList& list, bool bBlank, std::string& strReason);
};
