// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StreamingReplace.h"

#include "bsp/BspFile.h"
#include "cli/CliSupport.h"
#include "document/DocHost.h"
#include "document/FoldedCount.h"
#include "document/ModelNumbering.h"
#include "document/TavikDoc.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/EntityWriter.h"
#include "model/FieldKeys.h"
#include "model/FileKind.h"
#include "model/FileStream.h"
#include "model/HullFile.h"
#include "model/LineEnd.h"
#include "model/WriterOptions.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <utility>
#include <vector>

namespace
{
// What numbering needs of an entity that keeps the number it holds.
CEntity NumberingStandIn(const CEntity& entity, const CField& model)
{
    CEntity standIn;
    standIn.SetField(kClassname, entity.GetClassname(), "");
    standIn.SetField(kModel, model.m_strValue, "");
    standIn.m_strBrushes = entity.m_strBrushes;
    standIn.m_bHasBrushes = entity.m_bHasBrushes;
    standIn.m_bCommented = entity.m_bCommented;
    return standIn;
}

// Writes one entity at a time as the compiled map's whole list writes a
// list of that one entity: the list kept here only gives the settings, so
// the entity is written where it lies instead of being moved in and out.
class CLumpWriter
{
public:
    CLumpWriter(const CWriterOptions& options, LineEndCode nLineEnd) : m_options(options)
    {
        m_listSettings.m_nFileKind = KIND_BSP;
        m_listSettings.m_nLineEnd = nLineEnd;
    }
    // The entity has taken the compiled map's line ends, so that none is
    // written differently for being last. It is given back as it was
    // written, to be let go by its owner.
    void Write(std::string& strOut, CEntity& entity)
    {
        CEntityListWriter writer(strOut, nullptr, m_listSettings, m_options, HullFile());
        writer.WriteHeader(true);
        writer.WriteEntity(entity, true);
        writer.WriteTrailer();
    }

private:
    const CWriterOptions& m_options;
    CEntityList m_listSettings;
};

// Where an entity still to be numbered goes into the text.
struct CHole
{
    std::size_t m_nAt;
    std::size_t m_nEntity; // into the numbering list
};

// Writes the held entities into their holes, moving the text after each
// along in place.
void FillHoles(std::string& strText, const std::vector<CHole>& aHoles, CEntityList& listHeld, CLumpWriter& writer)
{
    std::string strHeld;
    std::vector<std::size_t> aHeldEnds;
    for (const CHole& hole : aHoles)
    {
        writer.Write(strHeld, listHeld.GetAt(hole.m_nEntity));
        aHeldEnds.push_back(strHeld.size());
    }
    std::size_t nEnd = strText.size();
    strText.resize(nEnd + strHeld.size());
    std::size_t nTo = strText.size();
    for (std::size_t i = aHoles.size(); i-- > 0;)
    {
        const std::size_t nAfter = nEnd - aHoles[i].m_nAt;
        nTo -= nAfter;
        std::memmove(strText.data() + nTo, strText.data() + aHoles[i].m_nAt, nAfter);
        const std::size_t nHeldFrom = i > 0 ? aHeldEnds[i - 1] : 0;
        nTo -= aHeldEnds[i] - nHeldFrom;
        std::memcpy(strText.data() + nTo, strHeld.data() + nHeldFrom, aHeldEnds[i] - nHeldFrom);
        nEnd = aHoles[i].m_nAt;
    }
}
} // namespace

bool RefusedAsStrict(const CModelNumbering& numbering, bool bStrict)
{
    if (!bStrict || !numbering.m_bMismatch)
        return false;
    std::cerr << "tavik-ent: " << numbering.Describe() << " Nothing was written.\n";
    return true;
}

std::optional<int> ReplaceStreaming(CTavikDoc& doc, const std::string& strEntities, const std::string& strOut,
                                    bool bStrict)
{
    const CBspFile* pBsp = doc.GetBspFile();
    const LineEndCode nLineEnd = doc.GetEntityList().m_nLineEnd;
    // A compiled map without a line end takes the file's first one, known
    // only once the file is read.
    if (!pBsp || nLineEnd == kNoLineEnd)
        return std::nullopt;
    std::string strReason;
    const std::unique_ptr<CFileStream> pStream = CFileStream::Open(strEntities, strReason);
    if (!pStream)
        return std::nullopt;

    // As the document reads the file for Replace: its options join the
    // compiled map's, its lines end as the compiled map's do, and brushes
    // are left out.
    CWriterOptions options = doc.GetWriterOptions();
    const std::string_view strEnd = FileLineEnd(nLineEnd);
    CEntityList listRead;
    listRead.m_nFileKind = GetFileKind(strEntities);
    CEntityReader reader(pStream->Stream(), options, HullFile());
    reader.LeaveOutBrushes();
    CFoldedCount folded;
    // The entities numbering looks at, those still to be numbered whole.
    CEntityList listNumbering;
    std::vector<CHole> aHoles;
    CLumpWriter writer(options, nLineEnd);
    std::string strText;
    // Room the text will need, never touched beyond what it uses, so that
    // it is not copied as it grows.
    std::error_code error;
    const std::uintmax_t nFileSize = std::filesystem::file_size(strEntities, error);
    try
    {
        strText.reserve(error ? 0 : static_cast<std::size_t>(nFileSize));
    }
    catch (const std::bad_alloc&)
    {
    }
    // Of a compiled map, only the spelling of names depends on the options.
    std::optional<bool> bAbbreviationsAssumed;
    reader.ParseEntityList(listRead, [&](CEntity& entity, const CEntityPlaces*) {
        if (entity.m_bDeleted || folded.LeavesOut(entity))
            return;
        entity.AdoptLineEnd(strEnd);
        if (IsNumberedAnew(entity))
        {
            aHoles.push_back({strText.size(), listNumbering.GetCount()});
            listNumbering.AddNew() = std::move(entity);
            return;
        }
        if (const CField* pModel = entity.LookupField(kModel))
            listNumbering.AddNew() = NumberingStandIn(entity, *pModel);
        if (!bAbbreviationsAssumed)
            bAbbreviationsAssumed = options.m_bUseAbbreviations;
        writer.Write(strText, entity);
    });
    if (bAbbreviationsAssumed && *bAbbreviationsAssumed != options.m_bUseAbbreviations)
        return std::nullopt;

    if (const std::string strNote = folded.Note(); !strNote.empty())
        doc.GetHost().ShowNote(strNote);
    if (pStream->HasReadError())
        throw CCliError("Unable to read " + strEntities + ": " + pStream->GetReadError());

    const CModelNumbering numbering = NumberModels(listNumbering, pBsp->GetModelCount());
    if (RefusedAsStrict(numbering, bStrict))
        return EXIT_FINDINGS;
    FillHoles(strText, aHoles, listNumbering, writer);

    const std::optional<CSaveQuestions> answers = doc.GetSaveQuestions(strOut, &numbering).AskThrough(doc.GetHost());
    ThrowIfFailed(doc.SaveCompiledMap(strOut, std::move(strText), answers.value_or(CSaveQuestions())));
    return EXIT_DONE;
}
