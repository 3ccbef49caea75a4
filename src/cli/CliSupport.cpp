#include "cli/CliSupport.h"

#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "catalogue/MapType.h"
#include "cli/CliDocHost.h"
#include "document/TavikDoc.h"
#include "model/FileKind.h"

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

void Open(CTavikDoc& doc, CCliDocHost& host, const std::string& strPath)
{
    // One command, no undo: a snapshot would only copy the whole map.
    doc.DisableCheckPoint();
    const EFileKind nKind = RequireKind(strPath, {KIND_MAP, KIND_ENT, KIND_BSP});
    // The file is read once: a compiled map that cannot be loaded is told
    // apart by what the document did not get.
    if (!doc.OnOpenDocument(strPath) && nKind == KIND_BSP && !doc.GetBspFile() && !host.m_aMessages.empty())
        throw CBspLoadFailure(host.m_aMessages.front());
    host.ThrowIfTold();
}

void Save(CTavikDoc& doc, CCliDocHost& host, const std::string& strPath)
{
    RequireKind(strPath, {KIND_MAP, KIND_ENT, KIND_BSP});
    if (!doc.OnSaveDocument(strPath))
        host.ThrowIfTold();
    host.ThrowIfTold();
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
