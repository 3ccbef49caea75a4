// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/BuiltinDefinitions.h"

#include "catalogue/Catalogue.h"

// Turns the catalogue's classname lists into entity definitions: the map type picks the lists, and
// each name in them becomes a class with its kind and name set.
std::vector<const CClassnameList*> MapTypeClassnameLists(EMapType nMapType)
{
    switch (nMapType)
    {
    case MAPTYPE_QUAKE:
        return {&QuakeClassnames};
    case MAPTYPE_TEAMFORTRESS:
        return {&QuakeClassnamesTF, &TeamFortressClassnames};
    case MAPTYPE_QUAKE2:
        return {&QuakeIIClassnames, &QuakeIIClassnamesTF2};
    case MAPTYPE_TEAMFORTRESS2:
        return {&QuakeIIClassnames, &QuakeIIClassnamesTF2, &TeamFortressIIClassnames};
    }
    // Reached by a value that matches no case above; BuiltinDefinitions then adds no classes.
    return {};
}

CEntityDefinitions BuiltinDefinitions(EMapType nMapType)
{
    // MapTypeClassnameLists only points at the lists, so they must be filled before their names
    // are read.
    BuildClassnameLists();
    CEntityDefinitions defs;
    for (const CClassnameList* pList : MapTypeClassnameLists(nMapType))
    {
        for (const std::string& strName : pList->GetNames())
        {
            CClassDefinition classDef;
            classDef.m_nKind = CLASS_NAMED;
            classDef.m_strName = strName;
            defs.AddClass(std::move(classDef));
        }
    }
    defs.Resolve();
    return defs;
}
