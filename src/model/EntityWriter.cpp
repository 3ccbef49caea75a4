#include "model/EntityWriter.h"

#include "model/Abbreviations.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <ostream>

#ifndef TAVIK_HOMEPAGE
#define TAVIK_HOMEPAGE "https://tavik.example.org/"
#endif

const std::string_view kTavikHomepage = TAVIK_HOMEPAGE;

namespace
{
constexpr std::string_view kCommentMarker = "//TK comment ";
constexpr std::string_view kNetnameMarker = "//TK ";
constexpr std::string_view kWorldspawn = "worldspawn";
constexpr std::string_view kNetname = "netname";
constexpr std::string_view kGoalItem = "item_tfgoal";

// Writes each line of strText with strPrefix before it; a last piece
// without a line end gets the prefix too, and a line end only when
// bTerminate asks for one.
void PutPrefixedLines(std::string& strOut, std::string_view strText, std::string_view strPrefix, bool bTerminate)
{
    while (!strText.empty())
    {
        const std::size_t nEnd = strText.find('\n');
        strOut.append(strPrefix);
        if (nEnd == std::string_view::npos)
        {
            strOut.append(strText);
            if (bTerminate)
                strOut += '\n';
            return;
        }
        strOut.append(strText.substr(0, nEnd + 1));
        strText.remove_prefix(nEnd + 1);
    }
}

// Writing to a stream goes through a string that is handed on whenever
// it holds a megabyte, so the stream sees few large writes.
constexpr std::size_t kStreamChunk = 1 << 20;

void Drain(std::ostream& out, std::string& strBuffer)
{
    out.write(strBuffer.data(), static_cast<std::streamsize>(strBuffer.size()));
    strBuffer.clear();
}
} // namespace

void FormatEntity(std::string& strOut, CEntity& entity, const CWriterOptions& options, CHullFile& hull)
{
    const std::string_view strPrefix = entity.m_bCommented ? kCommentMarker : std::string_view();
    const bool bCompiled = entity.m_nFileKind == KIND_BSP;
    const bool bHideNetname = options.m_bUseComments && !bCompiled && entity.GetClassname() != kGoalItem;

    strOut.append(strPrefix);
    strOut.append("{\n");
    strOut.append(entity.GetComments());
    for (const auto& [strStoredKey, field] : entity.GetFields())
    {
        std::string_view strKey = strStoredKey;
        std::string_view strValue = field.m_strValue;
        if (options.m_bUseAbbreviations)
            AbbreviateField(strKey, strValue);
        strOut.append(strPrefix);
        if (bHideNetname && strKey == kNetname)
            strOut.append(kNetnameMarker);
        strOut += '"';
        strOut.append(strKey);
        strOut.append("\" \"");
        strOut.append(strValue);
        strOut += '"';
        if (!field.m_strComment.empty())
        {
            strOut.append("  // ");
            strOut.append(field.m_strComment);
        }
        strOut += '\n';
    }
    if (!bCompiled)
    {
        if (entity.GetClassname() == kWorldspawn)
            PutPrefixedLines(strOut, hull.ReadAll(), strPrefix, true);
        else if (strPrefix.empty())
            strOut.append(entity.m_strBrushes);
        else
            PutPrefixedLines(strOut, entity.m_strBrushes, strPrefix, false);
    }
    strOut.append(strPrefix);
    strOut.append("}\n");
}

namespace
{
template <typename TFlush>
void FormatList(std::string& strOut, CEntityList& list, const CWriterOptions& options, CHullFile& hull, TFlush flush)
{
    if (list.m_nFileKind != KIND_BSP && list.m_bWriteHeader)
    {
        strOut.append("// Edited by Tavik v2.0 RC0.2\n// ");
        strOut.append(kTavikHomepage);
        strOut.append("\n//\n");
        if (list.m_nFileKind == KIND_MAP)
            strOut.append(list.m_strHeader);
    }
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        CEntity& entity = list.GetAt(i);
        if (entity.m_bDeleted)
            continue;
        entity.m_nFileKind = list.m_nFileKind;
        FormatEntity(strOut, entity, options, hull);
        flush();
    }
}
} // namespace

void FormatEntityList(std::string& strOut, CEntityList& list, const CWriterOptions& options, CHullFile& hull)
{
    FormatList(strOut, list, options, hull, [] {});
}

std::ostream& FormatEntityList(std::ostream& out, CEntityList& list, const CWriterOptions& options, CHullFile& hull)
{
    std::string strBuffer;
    FormatList(strBuffer, list, options, hull, [&] {
        if (strBuffer.size() >= kStreamChunk)
            Drain(out, strBuffer);
    });
    Drain(out, strBuffer);
    return out;
}

std::ostream& FormatEntityList(std::ostream& out, CEntityList& list)
{
    return FormatEntityList(out, list, WriterOptions(), HullFile());
}

std::ostream& FormatEntity(std::ostream& out, CEntity& entity)
{
    std::string strBuffer;
    FormatEntity(strBuffer, entity, WriterOptions(), HullFile());
    Drain(out, strBuffer);
    return out;
}
