// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Changes a test makes to a document, through the document's own edits as
// the program makes them: each is one commit (modified, an undo step, the
// views told).

#include "document/EditSource.h"
#include "document/FieldStore.h"
#include "document/TavikDoc.h"
#include "model/Entity.h"
#include "model/EntityList.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik_test
{
inline void SetFieldValue(CTavikDoc& doc, std::size_t nIndex, std::string_view strKey, std::string_view strValue)
{
    CFieldStore store = doc.BeginStore(nIndex);
    store.SetValue(strKey, strValue);
    doc.EndStore(store, CEditSource{});
}

// The field gets the value and the comment, in its place or at the end,
// as the Fields grid stores its rows.
inline void SetFieldWithComment(CTavikDoc& doc, std::size_t nIndex, std::string_view strKey, std::string_view strValue,
                                std::string_view strComment)
{
    std::vector<std::pair<std::string, CField>> aFields;
    bool bFound = false;
    for (const auto& [key, field] : doc.GetEntityList().GetAt(nIndex).GetFields())
    {
        const bool bThis = std::string_view(key) == strKey;
        bFound = bFound || bThis;
        aFields.emplace_back(std::string(key), bThis ? CField(std::string(strValue), std::string(strComment)) : field);
    }
    if (!bFound)
        aFields.emplace_back(std::string(strKey), CField(std::string(strValue), std::string(strComment)));
    CFieldStore store = doc.BeginStore(nIndex);
    store.ReplaceAll(aFields);
    doc.EndStore(store, CEditSource{});
}

inline void RemoveField(CTavikDoc& doc, std::size_t nIndex, std::string_view strKey)
{
    CFieldStore store = doc.BeginStore(nIndex);
    store.Remove(strKey);
    doc.EndStore(store, CEditSource{});
}

// Deletes, answering Yes to every confirmation.
inline void DeleteEntities(CTavikDoc& doc, const std::vector<std::size_t>& aIndices)
{
    doc.DeleteEntities(aIndices, std::vector<bool>(doc.DeleteQuestions(aIndices).size(), true), CEditSource{});
}

// Appends the entities of the text, as a paste does; returns the index of
// the first.
inline std::size_t AppendEntities(CTavikDoc& doc, std::string_view strText)
{
    const std::size_t nFirst = doc.GetEntityList().GetCount();
    doc.PasteEntities(strText, CEditSource{});
    return nFirst;
}
} // namespace tavik_test
