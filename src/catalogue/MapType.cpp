#include "catalogue/MapType.h"

namespace
{
int s_nMapType = MAPTYPE_QUAKE;
}

int GetMapType()
{
    return s_nMapType;
}

void SetMapType(int nMapType)
{
    s_nMapType = (nMapType >= MAPTYPE_QUAKE && nMapType <= MAPTYPE_TEAMFORTRESS2) ? nMapType : MAPTYPE_QUAKE;
}
