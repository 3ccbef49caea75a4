// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/GameCode.h"
#include "model/FieldMap.h"
#include "model/FileKind.h"

#include "model/Text.h"

#include <string>
#include <string_view>

class CArchive;

// One entity: its fields in file order, cached classname and netname,
// entity-level comment lines and, for entities other than worldspawn,
// their brush text carried through unchanged.
class CEntity
{
public:
    CEntity() = default;
    CEntity(std::string_view strClassname, std::string_view strNetname, std::string_view strBrushes);

    // Moving keeps everything; copying follows the copy assignment below.
    CEntity(CEntity&&) = default;
    CEntity& operator=(CEntity&&) = default;
    CEntity(const CEntity&) = delete;
    // A deep copy of the other entity's fields, caches, brushes and flags;
    // this entity keeps its own entity-level comment lines.
    CEntity& operator=(const CEntity& other);

    // A field already there keeps its line end and spelling, unless a
    // classname changes: the new one is spelt as the option says.
    CField& SetField(std::string_view strKey, std::string_view strValue, std::string_view strComment);
    // The same without a comment, taking the value over as it is: a slice
    // of a text the entity's list keeps stays a slice and is not copied.
    CField& SetField(CFieldKey key, CText&& strValue);
    void RenameField(std::string_view strOldKey, std::string_view strNewKey, std::string_view strValue,
                     std::string_view strComment);
    void RemoveField(std::string_view strKey);
    bool HasField(CFieldKey key) const { return m_mapFields.Lookup(key) != nullptr; }
    // A field looked up to be changed: the entity no longer reads as it was read.
    CField* LookupFieldToChange(CFieldKey key)
    {
        ForgetTextAsRead();
        return m_mapFields.Lookup(key);
    }
    const CField* LookupField(CFieldKey key) const { return m_mapFields.Lookup(key); }
    std::string GetFieldValue(CFieldKey key) const;
    std::string GetFieldComment(CFieldKey key) const;
    void AppendFieldComment(std::string_view strKey, std::string_view strText);
    void AppendComment(std::string_view strText, std::string_view strLineEnd = "\n");
    // An entity comment line as it was read: its "//" and all after it.
    void AppendCommentLine(std::string_view strComment, std::string_view strLineEnd);
    // For an entity that joins a file from elsewhere: its lines end as
    // that file's new lines do, strEnd (its own text, leading lines and
    // brushes, is rewritten so).
    void AdoptLineEnd(std::string_view strEnd);
    // Every name spelt as the option says.
    void ForgetSpellings();
    // Destroys every field; the caches stay as they are.
    void RemoveAllFields()
    {
        ForgetTextAsRead();
        m_mapFields.RemoveAll();
    }
    // For a reader: the fields of the entity being read gather in room the
    // reader keeps from one entity to the next, and then settle in room of
    // their exact number, so that no entity's array grows or shrinks.
    void GatherFieldsIn(CFieldMap& mapRoom) { m_mapFields.Swap(mapRoom); }
    void SettleFields(CFieldMap& mapRoom)
    {
        m_mapFields.Swap(mapRoom);
        m_mapFields.TakeItems(mapRoom);
    }

    const CText& GetClassname() const { return m_strClassname; }
    const CText& GetNetname() const { return m_strNetname; }
    const CText& GetComments() const { return m_strComments; }
    const CFieldMap& GetFields() const { return m_mapFields; }
    std::size_t GetFieldCount() const { return m_mapFields.GetCount(); }

    // Recomputes the game code from the cached classname under the
    // current map type.
    void Reclassify();

    void Serialize(CArchive& ar);

    // The entity's own bytes as they were read, from the start of its "{"
    // line to the end of its "}" line, while nothing has changed it: the
    // writer then puts them out as they are. Every change below forgets
    // them, and so does a copy. bWorld: the hull file holds its brushes.
    void KeepTextAsRead(std::string_view strText, bool bWorld)
    {
        m_strAsRead = strText;
        m_bWorldAsRead = bWorld;
    }
    void ForgetTextAsRead() { m_strAsRead = {}; }
    std::string_view GetTextAsRead() const { return m_strAsRead; }
    bool IsWorldAsRead() const { return m_bWorldAsRead; }

    // Full comparison, entity comment lines included; for tests and checks.
    bool IsSameAs(const CEntity& other) const;

    // The texts first and the small members last, so that the texts'
    // addresses lie on eight bytes without padding between them.
    alignas(8) CText m_strBrushes; // newline-terminated brush lines; never used for worldspawn
    // The lines before the entity's "{" back to the one before (comments
    // between entities), line ends included: they go where it goes.
    alignas(8) CText m_strLeading;

private:
    alignas(8) CText m_strClassname;
    alignas(8) CText m_strNetname;
    alignas(8) CText m_strComments; // each line "//" + text + "\n"
    CFieldMap m_mapFields;
    // A slice of the text the entity's list keeps as the file it read.
    std::string_view m_strAsRead;
    bool m_bWorldAsRead = false;

public:
    bool m_bHasBrushes = false;
    LineEndCode m_nOpenLineEnd = kNoLineEnd; // of the line with the "{"
    LineEndCode m_nCloseLineEnd = kNoLineEnd; // of the line with the "}"
    bool m_bDeleted = false;
    bool m_bCommented = false;
    EFileKind m_nFileKind = KIND_NONE;
    EGameCode m_nGameCode = GAME_UNKNOWN;
};
