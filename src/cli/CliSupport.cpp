// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliSupport.h"

#include "catalogue/MapType.h"
#include "cli/CliDocHost.h"
#include "document/TavikDoc.h"
#include "model/FileKind.h"

#include <string_view>

void ThrowIfFailed(const CDocResult& result)
{
    if (!result)
        return;
    if (result->m_nKind == EDocError::CompiledMapUnloadable)
        throw CBspLoadFailure(result->m_strMessage);
    // A message box may take several lines; a script reads one.
    std::string strLine;
    for (char c : result->m_strMessage)
    {
        if (c != '\n')
            strLine += c;
        else if (!strLine.empty())
            strLine += std::string_view(".!?:").find(strLine.back()) == std::string_view::npos ? ". " : " ";
    }
    throw CCliError(strLine);
}

EFileKind RequireKind(const std::string& strPath, std::initializer_list<EFileKind> aAllowed)
{
    const EFileKind nKind = GetFileKind(strPath);
    for (EFileKind n : aAllowed)
    {
        if (n == nKind)
            return nKind;
    }
    throw CCliError("Unsupported file type: " + strPath);
}

CTavikDoc& RunDocument()
{
    // Held by pointers that stay reachable, so a leak checker does not
    // count them either.
    static CCliDocHost* s_pHost = new CCliDocHost;
    static CTavikDoc* s_pDoc = [] {
        auto* pDoc = new CTavikDoc(*s_pHost);
        pDoc->DisableShowingSaved(); // the run ends with its save
        return pDoc;
    }();
    return *s_pDoc;
}

void Open(CTavikDoc& doc, const std::string& strPath)
{
    // One command, no undo: a snapshot would only copy the whole map.
    doc.DisableCheckPoint();
    RequireKind(strPath, {KIND_MAP, KIND_ENT, KIND_BSP});
    ThrowIfFailed(doc.Open(strPath));
}

void Save(CTavikDoc& doc, const std::string& strPath)
{
    RequireKind(strPath, {KIND_MAP, KIND_ENT, KIND_BSP});
    ThrowIfFailed(doc.Save(strPath));
}

void ReadMapTypeOption(const std::vector<std::string>& aArgs, std::size_t& i)
{
    if (i + 1 >= aArgs.size())
        throw CCliError("--map-type needs a value from 0 to 3");
    const std::string& strType = aArgs[++i];
    if (strType.size() != 1 || strType[0] < '0' || strType[0] > '3')
        throw CCliError("--map-type takes 0 to 3, not '" + strType + "'");
    SetMapType(MapTypeFromStored(strType[0] - '0'));
}
