// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Entity.h"
#include "model/Field.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


// A page's store into one entity, as a transaction. Each change goes into
// the entity at once, so that what the page reads next already holds it;
// the document ends the store with one commit when any change was made
// (CTavikDoc::EndStore), or rolls it back (CTavikDoc::AbandonStore), which
// leaves the entity as it was before the first change.
class CFieldStore
{
public:
    // pEntity null: an entity that cannot be stored into; every change is
    // then dropped.
    CFieldStore(CEntity* pEntity, std::size_t nIndex) : m_pEntity(pEntity), m_nIndex(nIndex) {}

    const CEntity* GetEntity() const { return m_pEntity; }
    std::size_t GetIndex() const { return m_nIndex; }
    bool HasChanges() const { return m_bChanged; }
    // What the store changed, as Undo names it: "Change of KEY", or of
    // "N Fields", or "Move of Fields" when only their order changed.
    std::string DescribeChanges() const;

    // The field gets the value in its place (or at the end) and loses its
    // comment. A caller that found the value already right skips the call.
    void SetValue(std::string_view strKey, std::string_view strValue);
    void Remove(std::string_view strKey);
    // The entity's fields become these, in this order (the Fields grid's
    // rows, moved rows included); nothing changes when they already are.
    void ReplaceAll(const std::vector<std::pair<std::string, CField>>& aFields);

private:
    friend class CTavikDoc;

    // The fields as they are, kept before the first change.
    void Remember();
    // The kept fields back in the entity; no changes then.
    void Rollback();
    void NoteKey(std::string_view strKey);

    CEntity* m_pEntity;
    std::optional<CEntity> m_before;
    std::size_t m_nIndex;
    bool m_bChanged = false;
    std::vector<std::string> m_aKeys; // keys whose value or presence changed, first first
};
