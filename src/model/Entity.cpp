// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Entity.h"

#include "catalogue/Catalogue.h"
#include "model/Archive.h"
#include "model/FieldKeys.h"

#include <algorithm>

namespace
{
constexpr std::string_view kDeletedClassname = "ERROR: do not delete the classname!";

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

CEntity::CEntity(std::string_view strClassname, std::string_view strNetname, std::string_view strBrushes)
    : m_bHasBrushes(!strBrushes.empty()), m_strBrushes(strBrushes), m_nGameCode(ClassifyGame(strClassname)),
      m_strClassname(strClassname), m_strNetname(strNetname)
{
    m_mapFields.SetAt(ClassnameKey(), CField(CText(strClassname)));
    if (!strNetname.empty())
        m_mapFields.SetAt(NetnameKey(), CField(CText(strNetname)));
}

CEntity& CEntity::operator=(const CEntity& other)
{
    if (this == &other)
        return *this;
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
    bool bNewClassname = false;
    if (strKey == kClassname)
    {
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
    // A cache shares a slice, and copies only what the field owns.
    const auto Cache = [&](CText& strCache) {
        strCache = strValue.IsBorrowed() ? CText::Borrow(strValue) : CText(strValue);
    };
    bool bNewClassname = false;
    if (key == ClassnameKey())
    {
        bNewClassname = m_strClassname != strValue;
        Cache(m_strClassname);
        m_nGameCode = ClassifyGame(m_strClassname);
    }
    if (key == NetnameKey())
        Cache(m_strNetname);
    CField& field = m_mapFields.SetAt(key, CField(std::move(strValue)));
    if (bNewClassname)
        field.m_nSpelling = SPELLING_AS_OPTION;
    return field;
}

void CEntity::RenameField(std::string_view strOldKey, std::string_view strNewKey, std::string_view strValue,
                          std::string_view strComment)
{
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
        m_mapFields.RenameKey(strOldKey, strNewKey);
    }
    else
    {
        m_mapFields.SetAt(strNewKey, CField(CText(strValue), CRareText(strComment)));
    }
}

void CEntity::RemoveField(std::string_view strKey)
{
    if (strKey == kClassname)
        m_strClassname = kDeletedClassname;
    if (strKey == kNetname)
        m_strNetname.clear();
    m_mapFields.RemoveKey(strKey);
}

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
    if (CField* pField = m_mapFields.Lookup(strKey))
    {
        pField->m_strComment += ' ';
        pField->m_strComment += strText;
    }
    else
    {
        AppendComment(strText);
    }
}

void CEntity::AdoptLineEnd(std::string_view strEnd)
{
    m_nOpenLineEnd = m_nCloseLineEnd = kNoLineEnd;
    for (auto& item : m_mapFields)
        item.second.m_nLineEnd = kNoLineEnd;
    for (CText* pText : {&m_strLeading, &m_strBrushes, &m_strComments})
    {
        // Most texts already end their lines so.
        const std::string_view str = *pText;
        if (str.find('\r') == std::string_view::npos && (strEnd == "\n" || str.find('\n') == std::string_view::npos))
            continue;
        *pText = CText(WithLineEnds(str, strEnd));
    }
}

void CEntity::ForgetSpellings()
{
    for (auto& item : m_mapFields)
        item.second.m_nSpelling = SPELLING_AS_OPTION;
}

void CEntity::AppendComment(std::string_view strText, std::string_view strLineEnd)
{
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
    m_strComments += strComment;
    m_strComments += strLineEnd;
}

void CEntity::Reclassify()
{
    m_nGameCode = ClassifyGame(m_strClassname);
}

void CEntity::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteUInt(static_cast<std::uint32_t>(m_mapFields.GetCount()));
        for (auto& [strKey, field] : m_mapFields)
        {
            ar.WriteString(strKey);
            field.Serialize(ar);
        }
        ar.WriteInt(static_cast<int>(m_nGameCode));
        ar.WriteInt(static_cast<int>(m_nFileKind));
        ar.WriteBool(m_bCommented);
        ar.WriteBool(m_bDeleted);
        ar.WriteString(m_strBrushes);
        ar.WriteString(m_strClassname);
        ar.WriteBool(m_bHasBrushes);
        ar.WriteString(m_strNetname);
        ar.WriteString(m_strComments);
        ar.WriteString(m_strLeading);
        // The fields' line ends and spellings, two bytes a field, and the
        // braces' line ends.
        std::string strStates;
        strStates.reserve(m_mapFields.GetCount() * 2);
        for (const auto& item : m_mapFields)
        {
            strStates += static_cast<char>(item.second.m_nLineEnd);
            strStates += static_cast<char>(item.second.m_nSpelling);
        }
        ar.WriteString(strStates);
        ar.WriteUInt(m_nOpenLineEnd | static_cast<std::uint32_t>(m_nCloseLineEnd) << 8);
        return;
    }
    // Every member is read, so loading into an entity that held something
    // gives the same as loading into a fresh one, and reuses its memory.
    const std::uint32_t nCount = ar.ReadUInt();
    // Every field needs at least three length bytes; a count beyond that
    // is damage, not a reason to reserve gigabytes.
    if (nCount > ar.GetRemaining() / 3)
        throw CArchiveException("archive holds an impossible field count");
    m_mapFields.Load(ar, nCount);
    m_nGameCode = static_cast<EGameCode>(ar.ReadInt());
    m_nFileKind = static_cast<EFileKind>(ar.ReadInt());
    m_bCommented = ar.ReadBool();
    m_bDeleted = ar.ReadBool();
    ar.ReadString(m_strBrushes);
    ar.ReadString(m_strClassname);
    m_bHasBrushes = ar.ReadBool();
    ar.ReadString(m_strNetname);
    ar.ReadString(m_strComments);
    ar.ReadString(m_strLeading);
    const std::string strStates = ar.ReadString();
    if (strStates.size() != m_mapFields.GetCount() * 2)
        throw CArchiveException("archive holds field states of another entity");
    std::size_t nAt = 0;
    for (auto& item : m_mapFields)
    {
        item.second.m_nLineEnd = static_cast<LineEndCode>(strStates[nAt++]);
        const auto nSpelling = static_cast<std::uint8_t>(strStates[nAt++]);
        item.second.m_nSpelling = nSpelling <= SPELLING_LONG ? static_cast<ESpelling>(nSpelling) : SPELLING_AS_OPTION;
    }
    const std::uint32_t nBraces = ar.ReadUInt();
    m_nOpenLineEnd = static_cast<LineEndCode>(nBraces & 0xFF);
    m_nCloseLineEnd = static_cast<LineEndCode>((nBraces >> 8) & 0xFF);
}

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
