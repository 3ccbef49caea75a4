// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/DefinitionFiles.h"

#include "definitions/FgdReader.h"
#include "definitions/QuakedReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace
{
// Loads definition files, or text already in memory, into one CEntityDefinitions. Each input is
// registered as a source, read whole as bytes, and handed by ReadInto to the reader that its
// name's ending selects. A file that cannot be read leaves an error and the loop goes on to the
// next. Resolve runs once after the last input, so a class may name a base from a later file.
std::optional<std::string> ReadBytes(const std::string& strPath, std::string* pReason = nullptr)
{
    // Cleared first so that a failed open does not report the errno of some earlier call; if it is
    // still 0, a fixed text is used.
    errno = 0;
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
    {
        if (pReason)
            *pReason = errno ? std::strerror(errno) : "cannot be opened";
        return std::nullopt;
    }
    std::string str;
    in.seekg(0, std::ios::end);
    const std::streamoff nSize = in.tellg();
    in.seekg(0, std::ios::beg);
    if (nSize > 0)
    {
        str.resize(static_cast<std::size_t>(nSize));
        in.read(str.data(), nSize);
        // Cut to what was really read, in case fewer bytes came than the size promised.
        str.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
    {
        if (pReason)
            *pReason = "cannot be read";
        return std::nullopt;
    }
    return str;
}

bool EndsWithDef(const std::string& strName)
{
    if (strName.size() < 4)
        return false;
    std::string strEnd = strName.substr(strName.size() - 4);
    for (char& c : strEnd)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strEnd == ".def";
}

void ReadInto(std::string_view strText, const std::string& strName, CEntityDefinitions& defs,
              const CFgdReader::FnOpen& fnOpen)
{
    if (EndsWithDef(strName))
        CQuakedReader::Read(strText, strName, defs);
    else
        CFgdReader::Read(strText, strName, defs, fnOpen);
}
} // namespace

CEntityDefinitions LoadDefinitionFiles(const std::vector<std::string>& aPaths)
{
    CEntityDefinitions defs;
    for (const std::string& strPath : aPaths)
    {
        std::string strReason;
        std::optional<std::string> strText = ReadBytes(strPath, &strReason);
        // Added before parsing, so the parser finds this name's number, and an unreadable file is
        // listed as well.
        defs.AddSource(strPath);
        if (!strText)
        {
            // Built member by member: GCC 12 at -O3 takes the braced temporary for uninitialized.
            CDefinitionError error;
            error.m_place = {strPath, 1, 1};
            error.m_strMessage = "cannot read the file: " + strReason;
            error.m_bUnreadable = true;
            defs.AddError(std::move(error));
            continue;
        }
        ReadInto(*strText, strPath, defs, [](const std::string& strInclude) { return ReadBytes(strInclude); });
    }
    defs.Resolve();
    return defs;
}

CEntityDefinitions ReadDefinitionText(std::string_view strText, const std::string& strName)
{
    CEntityDefinitions defs;
    defs.AddSource(strName);
    // The empty function stands for no opener, so an @include finds no text and becomes an error.
    ReadInto(strText, strName, defs, {});
    defs.Resolve();
    return defs;
}
