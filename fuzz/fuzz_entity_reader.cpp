// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the entity text reader as every kind of file,
// writes what it read back as text and reads that again. The bytes are
// read twice, copied and kept as a buffer the entities borrow from, and
// both reads must give the same entities, world and text; a second save of
// whatever the first save wrote must be that first save byte for byte, and
// so must the save of the entities written as they were read. Read lean,
// without brushes, the entities are the same. Written to a file, the bytes
// are converted an entity at a time through a window of a few bytes, to a
// kind and with switches they choose, which must write what the document
// writes opening that file and saving it so, or nothing when the document
// refuses the file.

#include "catalogue/Catalogue.h"
#include "document/NullDocHost.h"
#include "document/SaveQuestions.h"
#include "document/StreamingConvert.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/EntityWriter.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/TextBuffer.h"
#include "model/WriterOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    BuildClassnameLists();
    return 0;
}

namespace
{
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckStreamingConvert(std::string_view strText)
{
    // A folder of the run's own, removed when the run ends.
    static const struct CFolder
    {
        fs::path m_path;
        CFolder()
        {
            std::string strTemplate = (fs::temp_directory_path() / "fuzz-convert-XXXXXX").string();
            if (!mkdtemp(strTemplate.data()))
                std::abort();
            m_path = strTemplate;
        }
        ~CFolder()
        {
            std::error_code error;
            fs::remove_all(m_path, error);
        }
    } folder;
    const fs::path& dir = folder.m_path;
    const std::size_t nHash = std::hash<std::string_view>()(strText);
    const char* const aKinds[] = {".map", ".ent"};
    const fs::path pathIn = dir / (std::string("in") + aKinds[nHash & 1]);
    const fs::path pathOut = dir / (std::string("out") + aKinds[nHash >> 1 & 1]);
    const fs::path pathExpected = dir / (std::string("expected") + aKinds[nHash >> 1 & 1]);
    const std::optional<bool> aSwitches[] = {std::nullopt, true, false};
    const CConvertSwitches switches{aSwitches[(nHash >> 2) % 3], aSwitches[(nHash >> 4) % 3]};
    std::ofstream(pathIn, std::ios::binary).write(strText.data(), static_cast<std::streamsize>(strText.size()));
    fs::remove(pathOut);
    fs::remove(pathExpected);
    const bool bConverted = ConvertTextStreaming(pathIn.string(), pathOut.string(), switches, 1 + (nHash >> 6) % 64);

    static CHullFile hull;
    hull.Truncate();
    CNullDocHost host;
    CWriterOptions options;
    CTavikDoc doc(host, hull, options);
    doc.OnNewDocument();
    if (doc.Open(pathIn.string()))
    {
        if (bConverted || fs::exists(pathOut))
            std::abort();
        return;
    }
    if (switches.m_bAbbreviations)
        doc.SetUseAbbreviations(*switches.m_bAbbreviations);
    if (switches.m_bComments)
        doc.GetWriterOptions().m_bUseComments = *switches.m_bComments;
    if (doc.Save(pathExpected.string(), CSaveQuestions()) || !bConverted ||
        ReadBytes(pathOut) != ReadBytes(pathExpected))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    // One private hull file for the whole run: making one per input would
    // spend the time on directories instead of on the reader.
    static CHullFile hull;
    const std::string_view strText(reinterpret_cast<const char*>(pData), nSize);
    for (EFileKind nKind : {KIND_NONE, KIND_MAP, KIND_ENT, KIND_BSP})
    {
        CWriterOptions options;
        hull.Truncate();
        CEntityList list;
        list.m_nFileKind = nKind;
        CEntityReader reader(strText, options, hull);
        reader.ParseEntityList(list);

        std::string strOut;
        FormatEntityList(strOut, list, options, hull);
        const std::string strWorld = hull.ReadAll();

        hull.Truncate();
        CWriterOptions optionsKept;
        CEntityList listKept;
        listKept.m_nFileKind = nKind;
        CEntityReader(CTextBuffer::FromString(std::string(strText)), optionsKept, hull).ParseEntityList(listKept);
        if (!listKept.IsSameAs(list) || hull.ReadAll() != strWorld ||
            optionsKept.m_bUseAbbreviations != options.m_bUseAbbreviations ||
            optionsKept.m_bUseComments != options.m_bUseComments)
            std::abort();
        // Saved, the entities of the kept buffer are written as they were
        // read; written anew, they give the text of the copied read.
        std::string strVerbatim;
        FormatEntityList(strVerbatim, listKept, optionsKept, hull);
        for (std::size_t i = 0; i < listKept.GetCount(); ++i)
            listKept.GetAt(i).ForgetTextAsRead();
        std::string strOutKept;
        FormatEntityList(strOutKept, listKept, options, hull);
        if (strOutKept != strOut)
            std::abort();

        // What the first save wrote, opened and saved again as a document
        // does it (fresh options, an empty hull file), is written byte for
        // byte the same.
        hull.Truncate();
        CWriterOptions optionsAgain;
        CEntityList again;
        again.m_nFileKind = nKind;
        CEntityReader(strOut, optionsAgain, hull).ParseEntityList(again);
        std::string strAgain;
        FormatEntityList(strAgain, again, optionsAgain, hull);
        if (strAgain != strOut)
            std::abort();

        // So is the save of the entities written as they were read.
        hull.Truncate();
        CWriterOptions optionsVerbatim;
        CEntityList verbatim;
        verbatim.m_nFileKind = nKind;
        CEntityReader(CTextBuffer::FromString(strVerbatim), optionsVerbatim, hull).ParseEntityList(verbatim);
        std::string strVerbatimAgain;
        FormatEntityList(strVerbatimAgain, verbatim, optionsVerbatim, hull);
        if (strVerbatimAgain != strVerbatim)
            std::abort();

        // Read lean through a small window, as a run that only looks reads,
        // the entities keep every field and tell brush entities alike.
        std::istringstream in{std::string(strText)};
        CWriterOptions optionsLean;
        CEntityList lean;
        lean.m_nFileKind = nKind;
        CEntityReader readerLean(in, optionsLean, hull, 7);
        readerLean.LeaveOutBrushes();
        readerLean.ParseEntityList(lean);
        if (lean.GetCount() != list.GetCount())
            std::abort();
        for (std::size_t i = 0; i < lean.GetCount(); ++i)
        {
            const CEntity& entity = list.GetAt(i);
            const CEntity& entityLean = lean.GetAt(i);
            if (!(entityLean.GetFields() == entity.GetFields()) || entityLean.m_bHasBrushes != entity.m_bHasBrushes ||
                entityLean.m_bDeleted != entity.m_bDeleted || entityLean.m_bCommented != entity.m_bCommented)
                std::abort();
        }
    }
    CheckStreamingConvert(strText);
    return 0;
}
