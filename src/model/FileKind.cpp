#include "model/FileKind.h"

EFileKind GetFileKind(std::string_view strPath)
{
    if (strPath.size() < 3)
        return KIND_NONE;
    const std::string_view strEnd = strPath.substr(strPath.size() - 3);
    if (strEnd == "bsp")
        return KIND_BSP;
    if (strEnd == "map")
        return KIND_MAP;
    if (strEnd == "ent")
        return KIND_ENT;
    return KIND_NONE;
}
