// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/MapType.h"

#include <atomic>

namespace
{
// Entities of a file read at start-up take it on another thread.
std::atomic<EMapType> s_nMapType = MAPTYPE_QUAKE;
} // namespace

EMapType GetMapType()
{
    return s_nMapType;
}

void SetMapType(EMapType nMapType)
{
    s_nMapType = nMapType;
}

EMapType MapTypeFromStored(int nStored)
{
    return (nStored >= int(MAPTYPE_QUAKE) && nStored <= int(MAPTYPE_TEAMFORTRESS2)) ? static_cast<EMapType>(nStored)
                                                                                    : MAPTYPE_QUAKE;
}
