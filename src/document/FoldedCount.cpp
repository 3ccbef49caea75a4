// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FoldedCount.h"

#include "catalogue/Catalogue.h"
#include "model/Entity.h"

// Tallies folded entities as a caller tests them one by one, then words the tally. LeavesOut
// counts as well as answers, so a second call for the same entity counts it twice.
bool CFoldedCount::LeavesOut(const CEntity& entity)
{
    if (!IsFoldedIntoWorld(entity.GetClassname()))
        return false;
    ++m_mapDropped[entity.GetClassname()];
    ++m_nDropped;
    return true;
}

std::string CFoldedCount::Note() const
{
    if (m_nDropped == 0)
        return {};
    std::string str = "Left out " + std::to_string(m_nDropped) + (m_nDropped == 1 ? " entity" : " entities") +
                      " a compiler merges into the world:";
    const char* pszSeparator = " ";
    // The map is sorted, so classnames come in name order, whatever order the entities had.
    for (const auto& [strClassname, nCount] : m_mapDropped)
    {
        str += pszSeparator + std::to_string(nCount) + " " + strClassname;
        pszSeparator = ", ";
    }
    return str + ".";
}
