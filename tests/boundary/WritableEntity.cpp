// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled, never linked, by the edit-boundary tests: outside the document
// entities are read only. Attempt 0 reads and must compile; every other
// attempt reaches for a writable entity or list and must not.

#include "document/TavikDoc.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "props/PropPage.h"
#include "props/PropSheet.h"

void Reach(CPropPage& page, CPropSheet& sheet, CTavikDoc& doc)
{
#if TAVIK_ATTEMPT == 0
    const CEntity* pEntity = page.GetEntity();
    const CEntityList* pList = page.GetEntityList();
    const CEntity* pShown = sheet.GetEntity();
    const CEntityList& list = doc.GetEntityList();
    static_cast<void>(pEntity->GetClassname());
    static_cast<void>(pList->GetCount() + list.GetCount());
    static_cast<void>(pShown);
#elif TAVIK_ATTEMPT == 1
    CEntity* pEntity = page.GetEntity();
    static_cast<void>(pEntity);
#elif TAVIK_ATTEMPT == 2
    page.GetEntity()->SetField("target", "t1", "");
#elif TAVIK_ATTEMPT == 3
    page.GetEntityList()->GetAt(0).m_bDeleted = true;
#elif TAVIK_ATTEMPT == 4
    sheet.GetEntity()->RemoveField("target");
#elif TAVIK_ATTEMPT == 5
    CEntityList& list = doc.GetEntityList();
    static_cast<void>(list);
#endif
}
