// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FieldStore.h"

#include "model/Entity.h"
#include "model/FieldKeys.h"

// Edits one entity in place while keeping what is needed to take the edit back. Before the first
// change Remember copies the whole entity; each change then alters it, sets m_bChanged and notes
// the keys concerned. Rollback restores the copy, and DescribeChanges words the edit from the
// noted keys.
void CFieldStore::Remember()
{
    if (m_bChanged)
        return;
    m_before.emplace();
    *m_before = *m_pEntity;
}

void CFieldStore::Rollback()
{
    if (!m_pEntity || !m_bChanged || !m_before)
        return;
    *m_pEntity = *m_before;
    m_before.reset();
    m_bChanged = false;
    m_aKeys.clear();
}

void CFieldStore::NoteKey(std::string_view strKey)
{
    // Setting one key twice keeps one entry, so DescribeChanges still names that key instead of
    // counting 2 fields.
    for (const std::string& strKnown : m_aKeys)
    {
        if (strKnown == strKey)
            return;
    }
    m_aKeys.emplace_back(strKey);
}

std::string CFieldStore::DescribeChanges() const
{
    if (m_aKeys.size() == 1)
        return "Change of " + m_aKeys.front();
    if (m_aKeys.empty())
        return "Move of Fields";
    return "Change of " + std::to_string(m_aKeys.size()) + " Fields";
}

void CFieldStore::SetValue(std::string_view strKey, std::string_view strValue)
{
    if (!m_pEntity)
        return;
    Remember();
    m_pEntity->RenameField(strKey, strKey, strValue, std::string_view());
    m_bChanged = true;
    NoteKey(strKey);
}

void CFieldStore::Remove(std::string_view strKey)
{
    if (!m_pEntity || !m_pEntity->HasField(strKey))
        return;
    Remember();
    m_pEntity->RemoveField(strKey);
    m_bChanged = true;
    NoteKey(strKey);
}

void CFieldStore::ReplaceAll(const std::vector<std::pair<std::string, CField>>& aFields)
{
    if (!m_pEntity)
        return;
    bool bSame = aFields.size() == m_pEntity->GetFieldCount();
    std::size_t n = 0;
    // The sizes are compared first, as aFields[n] would otherwise run past a shorter aFields.
    // Order counts, so a moved row is a change.
    for (auto it = m_pEntity->GetFields().begin(); bSame && it != m_pEntity->GetFields().end(); ++it, ++n)
        bSame = it->first == aFields[n].first && it->second == aFields[n].second;
    if (bSame)
        return;
    // A field that keeps its key keeps its line and spelling; the entity
    // sees to a classname that changes.
    Remember();
    // A copy, since RemoveAllFields empties the entity while the old line ends, spellings and
    // values are still looked up below.
    const CFieldMap mapBefore = m_pEntity->GetFields();
    m_pEntity->RemoveAllFields();
    for (const auto& [strKey, field] : aFields)
    {
        CField& stored = m_pEntity->SetField(strKey, field.m_strValue, field.m_strComment);
        const CField* pBefore = mapBefore.Lookup(strKey);
        stored.m_nLineEnd = pBefore ? pBefore->m_nLineEnd : kNoLineEnd;
        const bool bSameName = pBefore && (strKey != kClassname || pBefore->m_strValue == field.m_strValue);
        stored.m_nSpelling = bSameName ? pBefore->m_nSpelling : SPELLING_AS_OPTION;
        if (!pBefore || !(*pBefore == field))
            NoteKey(strKey);
    }
    // Renaming "angle" to "angles" notes both keys: the new one above, the lost one here, which
    // reads "Change of 2 Fields".
    for (const auto& [strKey, field] : mapBefore)
    {
        if (!m_pEntity->HasField(strKey))
            NoteKey(strKey);
    }
    m_bChanged = true;
}
