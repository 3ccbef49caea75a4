// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Entity.h"

#include "catalogue/Catalogue.h"
#include "model/Archive.h"
#include "model/FieldKeys.h"

#include <algorithm>

namespace
{
// Edits an entity's fields together with the cached classname, netname and game code, and stores
// the entity in an archive or loads it back. The editing methods first forget the text as read,
// since a writer would otherwise put out the old bytes, and then change the caches and the field
// map. Serialize leaves out a cache that its field can supply, so loading needs the fields before
// the caches. Comment lines gather in one text, each added at its end.
constexpr std::string_view kDeletedClassname = "ERROR: do not delete the classname!";

// The key is made on the first call and not at program start, so it does not depend on the order
// in which the statics of other files are set up.
CFieldKey ClassnameKey()
{
    static const CFieldKey key(kClassname);
    return key;
}

CFieldKey NetnameKey()
{
    static const CFieldKey key(kNetname);
    return key;
}
} // namespace

// The classname becomes a field even when it is empty, the netname only when it has text. The
// brush flag is worked out from the text here and is a member of its own from then on.
CEntity::CEntity(std::string_view strClassname, std::string_view strNetname, std::string_view strBrushes)
    : m_strBrushes(strBrushes), m_strClassname(strClassname), m_strNetname(strNetname),
      m_bHasBrushes(!strBrushes.empty()), m_nGameCode(ClassifyGame(strClassname))
{
    m_mapFields.SetAt(ClassnameKey(), CField(CText(strClassname)));
    if (!strNetname.empty())
        m_mapFields.SetAt(NetnameKey(), CField(CText(strNetname)));
}

CEntity& CEntity::operator=(const CEntity& other)
{
    // Without this test an entity assigned to itself would lose its text as read.
    if (this == &other)
        return *this;
    // A copy owns its text: none of it is a slice of the file read.
    ForgetTextAsRead();
    m_strClassname = other.m_strClassname;
    m_strNetname = other.m_strNetname;
    m_bHasBrushes = other.m_bHasBrushes;
    m_strBrushes = other.m_strBrushes;
    m_strLeading = other.m_strLeading;
    m_nOpenLineEnd = other.m_nOpenLineEnd;
    m_nCloseLineEnd = other.m_nCloseLineEnd;
    m_bDeleted = other.m_bDeleted;
    m_bCommented = other.m_bCommented;
    m_nGameCode = other.m_nGameCode;
    m_nFileKind = other.m_nFileKind;
    m_mapFields = other.m_mapFields;
    return *this;
}

CField& CEntity::SetField(std::string_view strKey, std::string_view strValue, std::string_view strComment)
{
    ForgetTextAsRead();
    bool bNewClassname = false;
    if (strKey == kClassname)
    {
        // Compared before the cache is overwritten. The answer is kept for after SetAt, when the
        // field whose spelling it concerns is at hand.
        bNewClassname = m_strClassname != strValue;
        m_strClassname = strValue;
        m_nGameCode = ClassifyGame(m_strClassname);
    }
    if (strKey == kNetname)
        m_strNetname = strValue;
    CField& field = m_mapFields.SetAt(strKey, CField(CText(strValue), CRareText(strComment)));
    if (bNewClassname)
        field.m_nSpelling = SPELLING_AS_OPTION;
    return field;
}

CField& CEntity::SetField(CFieldKey key, CText&& strValue)
{
    ForgetTextAsRead();
    // A cache shares a slice, and copies only what the field owns.
    const auto Cache = [&](CText& strCache) {
        strCache = strValue.IsBorrowed() ? CText::Borrow(strValue) : CText(strValue);
    };
    bool bNewClassname = false;
    if (key == ClassnameKey())
    {
        // As in the other overload, the comparison needs the old cache, so it comes before Cache
        // replaces it.
        bNewClassname = m_strClassname != strValue;
        Cache(m_strClassname);
        m_nGameCode = ClassifyGame(m_strClassname);
    }
    if (key == NetnameKey())
        Cache(m_strNetname);
    // strValue is moved from here, so both caches must have taken their text from it by now.
    CField& field = m_mapFields.SetAt(key, CField(std::move(strValue)));
    if (bNewClassname)
        field.m_nSpelling = SPELLING_AS_OPTION;
    return field;
}

void CEntity::RenameField(std::string_view strOldKey, std::string_view strNewKey, std::string_view strValue,
                          std::string_view strComment)
{
    ForgetTextAsRead();
    if (strOldKey == kClassname)
    {
        m_strClassname = strValue;
        m_nGameCode = ClassifyGame(m_strClassname);
    }
    else if (strOldKey == kNetname)
    {
        m_strNetname = strValue;
    }
    if (CField* pField = m_mapFields.Lookup(strOldKey))
    {
        // A renamed field, or a classname changed, is spelt anew.
        if (strOldKey != strNewKey || (strOldKey == kClassname && pField->m_strValue != strValue))
            pField->m_nSpelling = SPELLING_AS_OPTION;
        pField->m_strValue = strValue;
        pField->m_strComment = strComment;
        // The key changes last, so that pField is used only while the map is as it was at the
        // lookup.
        m_mapFields.RenameKey(strOldKey, strNewKey);
    }
    else
    {
        m_mapFields.SetAt(strNewKey, CField(CText(strValue), CRareText(strComment)));
    }
}

// A removed classname leaves a message in the cache in place of an empty name, so the entity still
// has something to be called by. No field is left to match that message, so Serialize stores the
// cache in full. A removed netname just leaves its cache empty.
void CEntity::RemoveField(std::string_view strKey)
{
    ForgetTextAsRead();
    if (strKey == kClassname)
        m_strClassname = kDeletedClassname;
    if (strKey == kNetname)
        m_strNetname.clear();
    m_mapFields.RemoveKey(strKey);
}

// A missing field and an empty one both give an empty string; HasField tells them apart.
std::string CEntity::GetFieldValue(CFieldKey key) const
{
    const CField* pField = m_mapFields.Lookup(key);
    return pField ? pField->m_strValue.str() : std::string();
}

std::string CEntity::GetFieldComment(CFieldKey key) const
{
    const CField* pField = m_mapFields.Lookup(key);
    return pField ? pField->m_strComment.str() : std::string();
}

void CEntity::AppendFieldComment(std::string_view strKey, std::string_view strText)
{
    ForgetTextAsRead();
    if (CField* pField = m_mapFields.Lookup(strKey))
    {
        // The space keeps the new text apart from what the comment held, and is added to an empty
        // comment too.
        pField->m_strComment += ' ';
        pField->m_strComment += strText;
    }
    else
    {
        // With no such field the text is kept as a comment line of the entity, so it is not lost.
        AppendComment(strText);
    }
}

void CEntity::AdoptLineEnd(std::string_view strEnd)
{
    ForgetTextAsRead();
    // Line ends remembered from the former file are dropped, for the two brace lines here and for
    // each field below.
    m_nOpenLineEnd = m_nCloseLineEnd = kNoLineEnd;
    for (auto& item : m_mapFields)
        item.second.m_nLineEnd = kNoLineEnd;
    for (CText* pText : {&m_strLeading, &m_strBrushes, &m_strComments})
    {
        // Most texts already end their lines so.
        const std::string_view str = *pText;
        // Only a text without "\r" can be left alone, and then only if strEnd is "\n" or it has no
        // line end at all. So "a\nb" is kept for "\n" but rewritten for "\r\n".
        if (str.find('\r') == std::string_view::npos && (strEnd == "\n" || str.find('\n') == std::string_view::npos))
            continue;
        *pText = CText(WithLineEnds(str, strEnd));
    }
}

void CEntity::ForgetSpellings()
{
    ForgetTextAsRead();
    for (auto& item : m_mapFields)
        item.second.m_nSpelling = SPELLING_AS_OPTION;
}

// strText must be a single line, since "//" is put only at its start. The text "note" is stored as
// "//note", and "TK a" as "// TK a".
void CEntity::AppendComment(std::string_view strText, std::string_view strLineEnd)
{
    ForgetTextAsRead();
    m_strComments += "//";
    // Written straight after "//", a text starting "TK " would read back as
    // one of this program's markers and stop being a comment.
    if (strText.starts_with("TK "))
        m_strComments += ' ';
    m_strComments += strText;
    m_strComments += strLineEnd;
}

void CEntity::AppendCommentLine(std::string_view strComment, std::string_view strLineEnd)
{
    ForgetTextAsRead();
    m_strComments += strComment;
    m_strComments += strLineEnd;
}

void CEntity::Reclassify()
{
    m_nGameCode = ClassifyGame(m_strClassname);
}

namespace
{
// What an entity's first byte in an archive says.
enum : std::uint8_t
{
    // Each value is a bit of its own, so that all six fit in one byte. They are part of the stored
    // layout, and both halves of Serialize rely on them.
    ARCHIVED_COMMENTED = 1,
    ARCHIVED_DELETED = 2,
    ARCHIVED_BRUSHES = 4,
    ARCHIVED_CLASSNAME_AS_FIELD = 8, // the cached classname is the field's value...
    ARCHIVED_NETNAME_AS_FIELD = 16, // ...and the netname too, so neither is stored again
    ARCHIVED_STATES_ALIKE = 32, // every field has the same line end and spelling
};

// A missing field matches an empty cache. The loading side mirrors this: with the flag set and no
// field found, it clears the cache.
bool CacheIsField(const CText& strCache, const CField* pField)
{
    return pField ? strCache == pField->m_strValue : strCache.empty();
}
} // namespace

// The stream has no tags to tell members apart, so the storing and loading halves must go through
// them in the same order. A member added to one half needs its place in the other.
void CEntity::Serialize(CArchive& ar)
{
    // A snapshot of the whole document follows every change, so an entity
    // is stored in as few bytes as it can be: keys by their numbers, what
    // repeats a field left out, small numbers in a byte or so.
    if (ar.IsStoring())
    {
        const bool bClassnameAsField = CacheIsField(m_strClassname, m_mapFields.Lookup(ClassnameKey()));
        const bool bNetnameAsField = CacheIsField(m_strNetname, m_mapFields.Lookup(NetnameKey()));
        bool bStatesAlike = true;
        for (const auto& item : m_mapFields)
        {
            // Fetched inside the loop, so that an empty map is never asked for its first item.
            const CField& first = m_mapFields.GetAt(0).second;
            bStatesAlike = bStatesAlike && item.second.m_nLineEnd == first.m_nLineEnd &&
                           item.second.m_nSpelling == first.m_nSpelling;
        }
        ar.WriteCount(static_cast<std::uint32_t>(m_mapFields.GetCount()));
        for (auto& [key, field] : m_mapFields)
        {
            ar.WriteCount(key.GetId());
            field.Serialize(ar);
        }
        // An entity with brushes, both caches equal to their fields and all states alike gives 4 +
        // 8 + 16 + 32 = 60.
        ar.WriteByte(static_cast<std::uint8_t>(
            (m_bCommented ? ARCHIVED_COMMENTED : 0) | (m_bDeleted ? ARCHIVED_DELETED : 0) |
            (m_bHasBrushes ? ARCHIVED_BRUSHES : 0) | (bClassnameAsField ? ARCHIVED_CLASSNAME_AS_FIELD : 0) |
            (bNetnameAsField ? ARCHIVED_NETNAME_AS_FIELD : 0) | (bStatesAlike ? ARCHIVED_STATES_ALIKE : 0)));
        ar.WriteCount(static_cast<std::uint32_t>(m_nGameCode));
        ar.WriteCount(static_cast<std::uint32_t>(m_nFileKind));
        ar.WriteString(m_strBrushes);
        if (!bClassnameAsField)
            ar.WriteString(m_strClassname);
        if (!bNetnameAsField)
            ar.WriteString(m_strNetname);
        ar.WriteString(m_strComments);
        ar.WriteString(m_strLeading);
        // The fields' line ends and spellings: once when they are alike,
        // else a pair for each field.
        for (const auto& item : m_mapFields)
        {
            // Three fields that are alike cost one pair, 2 bytes instead of 6, and an entity
            // without fields writes no pair at all.
            ar.WriteByte(item.second.m_nLineEnd);
            ar.WriteByte(item.second.m_nSpelling);
            if (bStatesAlike)
                break;
        }
        ar.WriteByte(m_nOpenLineEnd);
        ar.WriteByte(m_nCloseLineEnd);
        return;
    }
    // Every member is read, so loading into an entity that held something
    // gives the same as loading into a fresh one, and reuses its memory.
    ForgetTextAsRead();
    const std::uint32_t nCount = ar.ReadCount();
    // Every field needs at least three bytes; a count beyond that is
    // damage, not a reason to reserve gigabytes.
    if (nCount > ar.GetRemaining() / 3)
        throw CArchiveException("archive holds an impossible field count");
    // The fields must be in place before ReadCache runs, as it looks the classname and netname up
    // among them.
    m_mapFields.Load(ar, nCount);
    const std::uint8_t nFlags = ar.ReadByte();
    m_bCommented = (nFlags & ARCHIVED_COMMENTED) != 0;
    m_bDeleted = (nFlags & ARCHIVED_DELETED) != 0;
    m_bHasBrushes = (nFlags & ARCHIVED_BRUSHES) != 0;
    m_nGameCode = static_cast<EGameCode>(ar.ReadCount());
    m_nFileKind = static_cast<EFileKind>(ar.ReadCount());
    ar.ReadString(m_strBrushes);
    // Fills a cache from the archive, or from its field when the flag says that the two were equal
    // and the text was not stored twice.
    const auto ReadCache = [&](CText& strCache, bool bAsField, CFieldKey key) {
        if (!bAsField)
            ar.ReadString(strCache);
        else if (const CField* pField = m_mapFields.Lookup(key))
            strCache = pField->m_strValue;
        else
            strCache.clear();
    };
    ReadCache(m_strClassname, (nFlags & ARCHIVED_CLASSNAME_AS_FIELD) != 0, ClassnameKey());
    ReadCache(m_strNetname, (nFlags & ARCHIVED_NETNAME_AS_FIELD) != 0, NetnameKey());
    ar.ReadString(m_strComments);
    ar.ReadString(m_strLeading);
    const bool bStatesAlike = (nFlags & ARCHIVED_STATES_ALIKE) != 0;
    LineEndCode nLineEnd = kNoLineEnd;
    std::uint8_t nSpelling = SPELLING_AS_OPTION;
    bool bRead = false;
    for (auto& item : m_mapFields)
    {
        // A pair is read for the first field, and for later ones only when the states differ.
        // Otherwise nLineEnd and nSpelling still hold the shared pair from the first round.
        if (!bStatesAlike || !bRead)
        {
            nLineEnd = ar.ReadByte();
            nSpelling = ar.ReadByte();
            bRead = true;
        }
        item.second.m_nLineEnd = nLineEnd;
        // A byte above SPELLING_LONG names no spelling, so it becomes SPELLING_AS_OPTION and does
        // not reach the enum.
        item.second.m_nSpelling = nSpelling <= SPELLING_LONG ? static_cast<ESpelling>(nSpelling) : SPELLING_AS_OPTION;
    }
    m_nOpenLineEnd = ar.ReadByte();
    m_nCloseLineEnd = ar.ReadByte();
}

// The text as read is not compared, so an edited entity can equal an untouched one. std::equal is
// given no end for the other map, so it must stay behind the comparison of the maps themselves.
bool CEntity::IsSameAs(const CEntity& other) const
{
    return m_bHasBrushes == other.m_bHasBrushes && m_strBrushes == other.m_strBrushes &&
           m_bDeleted == other.m_bDeleted && m_bCommented == other.m_bCommented && m_nFileKind == other.m_nFileKind &&
           m_nGameCode == other.m_nGameCode && m_strClassname == other.m_strClassname &&
           m_strNetname == other.m_strNetname && m_strComments == other.m_strComments &&
           m_strLeading == other.m_strLeading && m_nOpenLineEnd == other.m_nOpenLineEnd &&
           m_nCloseLineEnd == other.m_nCloseLineEnd && m_mapFields == other.m_mapFields &&
           std::equal(m_mapFields.begin(), m_mapFields.end(), other.m_mapFields.begin(),
                      [](const auto& a, const auto& b) { return a.second.IsSameAs(b.second); });
}
