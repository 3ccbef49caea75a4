// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliSupport.h"

#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "cli/CliDocHost.h"
#include "document/TavikDoc.h"
#include "document/TextCheck.h"
#include "model/EntityList.h"
#include "model/EntityPlaces.h"
#include "model/EntityReader.h"
#include "model/FileKind.h"
#include "model/FileStream.h"
#include "model/HullFile.h"
#include "model/TextBuffer.h"
#include "model/WriterOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <unistd.h>

namespace
{
// Indexed by the map type's number.
constexpr std::string_view kMapTypeNames[] = {"quake", "teamfortress", "quake2", "teamfortress2"};

struct CKindName
{
    std::string_view m_strName;
    EFileKind m_nKind;
};
constexpr CKindName kKindNames[] = {{"map", KIND_MAP}, {"ent", KIND_ENT}, {"bsp", KIND_BSP}};

// A folder of this run's own under the temporary folder, gone with it.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "tavik-ent-XXXXXX").string();
        if (!::mkdtemp(strTemplate.data()))
            throw CCliError(std::string("cannot make a temporary folder: ") + std::strerror(errno));
        m_path = strTemplate;
    }
    ~CScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
} // namespace

void ThrowIfFailed(const CDocResult& result)
{
    if (!result)
        return;
    // A message box may take several lines; a script reads one.
    std::string strLine;
    for (char c : result->m_strMessage)
    {
        if (c != '\n')
            strLine += c;
        else if (!strLine.empty())
            strLine += std::string_view(".!?:").find(strLine.back()) == std::string_view::npos ? ". " : " ";
    }
    throw CCliError(strLine);
}

EFileKind RequireKind(const std::string& strPath, std::initializer_list<EFileKind> aAllowed)
{
    const EFileKind nKind = GetFileKind(strPath);
    for (EFileKind n : aAllowed)
    {
        if (n == nKind)
            return nKind;
    }
    throw CCliError("Unsupported file type: " + strPath);
}

CTavikDoc& RunDocument()
{
    // Held by pointers that stay reachable, so a leak checker does not
    // count them either.
    static CCliDocHost* s_pHost = new CCliDocHost;
    static CTavikDoc* s_pDoc = new CTavikDoc(*s_pHost);
    return *s_pDoc;
}

CTavikDoc& LookingDocument()
{
    CTavikDoc& doc = RunDocument();
    doc.ReadLean();
    return doc;
}

void Open(CTavikDoc& doc, const std::string& strPath)
{
    // One command, no undo: a snapshot would only copy the whole map.
    doc.DisableCheckPoint();
    RequireKind(strPath, {KIND_MAP, KIND_ENT, KIND_BSP});
    ThrowIfFailed(doc.Open(strPath));
}

void Save(CTavikDoc& doc, const std::string& strPath)
{
    RequireKind(strPath, {KIND_MAP, KIND_ENT, KIND_BSP});
    // The command line's host answers by its own rule (Yes, with a warning).
    const std::optional<CSaveQuestions> answers = doc.GetSaveQuestions(strPath).AskThrough(doc.GetHost());
    ThrowIfFailed(doc.Save(strPath, answers.value_or(CSaveQuestions())));
}

EMapType ParseMapType(const std::string& strValue)
{
    for (std::size_t i = 0; i < std::size(kMapTypeNames); ++i)
    {
        if (strValue == kMapTypeNames[i] || strValue == std::to_string(i))
            return MapTypeFromStored(static_cast<int>(i));
    }
    throw CUsageError("--map-type takes quake, teamfortress, quake2 or teamfortress2 (or 0 to 3), not '" + strValue +
                      "'");
}

void ApplyMapTypeOption(const CCommandLine& args)
{
    if (const std::optional<std::string> strType = args.Value(kMapTypeOption.m_strName))
        SetMapType(ParseMapType(*strType));
}

EFileKind StdioKind(const CCommandLine& args)
{
    const std::optional<std::string> strKind = args.Value(kKindOption.m_strName);
    if (!strKind)
        return KIND_ENT;
    for (const CKindName& kind : kKindNames)
    {
        if (*strKind == kind.m_strName)
            return kind.m_nKind;
    }
    throw CUsageError("--kind takes map, ent or bsp, not '" + *strKind + "'");
}

void OpenOperand(CTavikDoc& doc, const std::string& strPath, const CCommandLine& args)
{
    if (strPath != "-")
        return Open(doc, strPath);
    doc.DisableCheckPoint();
    const EFileKind nKind = StdioKind(args);
    std::string strReason;
    if (doc.ReadsLean() && nKind != KIND_BSP)
    {
        const std::unique_ptr<CFileStream> pStream = CFileStream::OfDescriptor(STDIN_FILENO, strReason);
        if (!pStream)
            throw CCliError("cannot read standard input: " + strReason);
        const CDocResult result = doc.OpenStream(*pStream, nKind, kStdinName);
        // As when standard input is read whole before it is looked at.
        if (pStream->HasReadError())
            throw CCliError("cannot read standard input: " + pStream->GetReadError());
        ThrowIfFailed(result);
        return;
    }
    std::shared_ptr<const CTextBuffer> pText = CTextBuffer::ReadToEnd(STDIN_FILENO, strReason);
    if (pText && pText->HasReadError())
        strReason = pText->GetReadError();
    if (!pText || pText->HasReadError())
        throw CCliError("cannot read standard input: " + strReason);
    ThrowIfFailed(doc.OpenBuffer(std::move(pText), nKind, kStdinName));
}

namespace
{
// Reads lean as the document reads a file, into options of its own;
// brushes are left out, so the hull file gets nothing. True when an
// entity that counts was read.
bool ReadEachEntity(CEntityReader& reader, EFileKind nKind, std::vector<CEntityPlaces>* pPlaces,
                    const CIndexedEntitySink& fnEntity)
{
    CEntityList list;
    list.m_nFileKind = nKind;
    list.m_pPlaces = pPlaces;
    reader.LeaveOutBrushes();
    std::size_t nIndex = 0;
    bool bEntity = false;
    reader.ParseEntityList(list, [&](CEntity& entity, const CEntityPlaces* pPlace) {
        bEntity = bEntity || !entity.m_bDeleted;
        fnEntity(entity, nIndex++, pPlace);
    });
    return bEntity;
}
} // namespace

void ForEachEntityOf(const std::string& strPath, const CCommandLine& args, const CIndexedEntitySink& fnEntity,
                     bool bPlaces)
{
    const bool bStdin = strPath == "-";
    const EFileKind nKind = bStdin ? StdioKind(args) : RequireKind(strPath, {KIND_MAP, KIND_ENT, KIND_BSP});
    std::vector<CEntityPlaces> aPlaces;
    CWriterOptions options;
    if (nKind == KIND_BSP && !bStdin)
    {
        // Of a compiled map only its directories and entity text are read,
        // refused as the document's open refuses the map.
        std::unique_ptr<CFileStream> pText;
        try
        {
            pText = CBspFile::OpenEntityText(strPath);
        }
        catch (const CBspError& e)
        {
            ThrowIfFailed(CDocError{EDocError::CompiledMapUnloadable, e.what()});
        }
        CEntityReader reader(pText->Stream(), options, HullFile());
        ReadEachEntity(reader, nKind, bPlaces ? &aPlaces : nullptr, fnEntity);
        if (pText->HasReadError())
            throw CCliError("Unable to read " + strPath + ": " + pText->GetReadError());
        return;
    }
    if (nKind == KIND_BSP)
    {
        CTavikDoc& doc = LookingDocument();
        doc.RecordPlaces(bPlaces ? &aPlaces : nullptr);
        try
        {
            OpenOperand(doc, strPath, args);
        }
        catch (...)
        {
            doc.RecordPlaces(nullptr);
            throw;
        }
        doc.RecordPlaces(nullptr);
        const CEntityList& list = doc.GetEntityList();
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            fnEntity(list.GetAt(i), i, i < aPlaces.size() ? &aPlaces[i] : nullptr);
        return;
    }
    const std::string strName = bStdin ? kStdinName : strPath;
    std::string strReason;
    const std::unique_ptr<CFileStream> pStream =
        bStdin ? CFileStream::OfDescriptor(STDIN_FILENO, strReason) : CFileStream::Open(strPath, strReason);
    if (!pStream)
        throw CCliError(bStdin ? "cannot read standard input: " + strReason
                               : "Unable to open " + strPath + ": " + strReason);
    CEntityReader reader(pStream->Stream(), options, HullFile());
    const bool bEntity = ReadEachEntity(reader, nKind, bPlaces ? &aPlaces : nullptr, fnEntity);
    // Told as the document tells them: standard input is read whole before
    // it is looked at, a file looked at before it is read.
    if (bStdin && pStream->HasReadError())
        throw CCliError("cannot read standard input: " + pStream->GetReadError());
    if (!bEntity && !pStream->IsBlankSoFar())
        throw CCliError("Unable to open " + strName + ": " + CTextCheck::kNotText);
    if (pStream->HasReadError())
        throw CCliError("Unable to read " + strName + ": " + pStream->GetReadError());
}

void SaveOperand(CTavikDoc& doc, const std::string& strPath, const CCommandLine& args)
{
    if (strPath != "-")
        return Save(doc, strPath);
    // The document saves only whole files, so the file is written aside
    // and then copied out.
    const EFileKind nKind = StdioKind(args);
    const CScratchFolder folder;
    std::string strName = "out.";
    for (const CKindName& kind : kKindNames)
    {
        if (kind.m_nKind == nKind)
            strName += kind.m_strName;
    }
    const std::filesystem::path path = folder.Path() / strName;
    Save(doc, path.string());
    std::ifstream in(path, std::ios::binary);
    std::cout << in.rdbuf();
    if (!in || !std::cout.flush())
        throw CCliError(std::string("cannot write standard output: ") + std::strerror(errno));
}
