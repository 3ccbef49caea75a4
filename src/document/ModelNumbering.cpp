// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ModelNumbering.h"

#include "catalogue/Catalogue.h"
#include "model/BrushModel.h"
#include "model/EntityList.h"
#include "model/FieldKeys.h"

#include <optional>
#include <set>
#include <vector>

namespace
{
// A number read with the entity, which points at geometry already compiled.
std::optional<unsigned long> HeldNumber(const CEntity& entity)
{
    // Brush text of its own means the entity comes from a text map: a
    // compiler numbers it afresh, whatever "model" it carried.
    if (!entity.m_strBrushes.empty())
        return std::nullopt;
    const CField* pModel = entity.LookupField(kModel);
    return pModel ? ParseBrushModelRef(pModel->m_strValue) : std::nullopt;
}

bool IsWritten(const CEntity& entity)
{
    return !entity.m_bDeleted && !entity.m_bCommented;
}
} // namespace

std::string CModelNumbering::Describe() const
{
    if (!m_bMismatch)
        return {};
    std::string str = "The model numbers do not match the compiled map: " + std::to_string(m_nNumbered) +
                      " brush entities are numbered, the map holds " + std::to_string(m_nModels) + " brush models.";
    // Equal counts with a mismatch can only come from bBad in PlanModels, so the counts alone
    // would not explain the warning.
    if (m_nNumbered == m_nModels)
        str += " Some numbers are repeated or out of range.";
    return str;
}

namespace
{
// The numbers NumberModels gives, one per entry of m_aAssigned, and what
// the entities hold then; the list itself is not changed.
CModelNumbering PlanModels(const CEntityList& list, std::size_t nModelCount, std::vector<unsigned long>& aNumbers)
{
    // Numbers held by deleted or commented-out entities are reserved too, so a new number does not
    // collide with theirs if they are written again later.
    std::set<unsigned long> setHeld;
    std::vector<std::size_t> aNeedy;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        if (entity.GetClassname() == kWorldspawn)
            continue;
        if (const std::optional<unsigned long> nHeld = HeldNumber(entity))
            setHeld.insert(*nHeld);
        else if (IsNumberedAnew(entity))
            aNeedy.push_back(i);
    }

    CModelNumbering result;
    // nModelCount includes the world; the test for 0 keeps the unsigned subtraction from wrapping
    // round.
    result.m_nModels = nModelCount > 0 ? nModelCount - 1 : 0;
    result.m_aAssigned = aNeedy;
    aNumbers.clear();
    // Numbers start at 1, the lowest the check below accepts. With 1 and 3 held, three entities in
    // need get 2, 4 and 5.
    unsigned long nNext = 1;
    for (std::size_t n = 0; n < aNeedy.size(); ++n)
    {
        while (setHeld.count(nNext))
            ++nNext;
        aNumbers.push_back(nNext++);
    }

    std::set<unsigned long> setWritten;
    bool bBad = false;
    std::size_t nPlanned = 0;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        // aNeedy was filled in ascending order, so one cursor, nPlanned, can follow i through it.
        // A planned entity counts with its new number, not the "model" text it has now.
        const bool bPlanned = nPlanned < aNeedy.size() && aNeedy[nPlanned] == i;
        std::optional<unsigned long> nNumber;
        if (bPlanned)
            nNumber = aNumbers[nPlanned++];
        else if (const CField* pModel = entity.LookupField(kModel))
            nNumber = ParseBrushModelRef(pModel->m_strValue);
        if (!IsWritten(entity) || entity.GetClassname() == kWorldspawn || !nNumber)
            continue;
        ++result.m_nNumbered;
        // insert reports a number seen before. With nModelCount 4 the map holds 3 models; entities
        // numbered 1, 2 and 2 match that count, yet the second 2 sets bBad.
        if (*nNumber < 1 || *nNumber > result.m_nModels || !setWritten.insert(*nNumber).second)
            bBad = true;
    }
    result.m_bMismatch = bBad || result.m_nNumbered != result.m_nModels;
    return result;
}
} // namespace

bool IsNumberedAnew(const CEntity& entity)
{
    // HeldNumber gives nothing for an entity with brush text, so such an entity is numbered anew
    // even when it already carries a "*N".
    return entity.m_bHasBrushes && IsWritten(entity) && entity.GetClassname() != kWorldspawn && !HeldNumber(entity) &&
           !IsFoldedIntoWorld(entity.GetClassname());
}

// Runs the same plan as NumberModels and throws the numbers away, so the two give the same result
// for the same list.
CModelNumbering CheckModelNumbers(const CEntityList& list, std::size_t nModelCount)
{
    std::vector<unsigned long> aNumbers;
    return PlanModels(list, nModelCount, aNumbers);
}

CModelNumbering NumberModels(CEntityList& list, std::size_t nModelCount)
{
    std::vector<unsigned long> aNumbers;
    // The plan is complete before the first entity changes, and its counts already include the new
    // numbers. The indices stay right because the loop sets fields and neither adds nor removes
    // entities.
    CModelNumbering result = PlanModels(list, nModelCount, aNumbers);
    for (std::size_t n = 0; n < result.m_aAssigned.size(); ++n)
    {
        // SetField keeps the place of a "model" the entity already has.
        list.GetAt(result.m_aAssigned[n]).SetField(kModel, "*" + std::to_string(aNumbers[n]), "");
    }
    return result;
}
