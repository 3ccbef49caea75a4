// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TavikDoc.h"

#include "document/TextCheck.h"
#include "document/TextRead.h"

#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "catalogue/Catalogue.h"
#include "document/Confirmations.h"
#include "document/DocHost.h"
#include "document/DocView.h"
#include "document/FoldedCount.h"
#include "document/TextCheck.h"
#include "document/WaitCursor.h"
#include "model/Archive.h"
#include "model/EntityReader.h"
#include "model/EntityWriter.h"
#include "model/FileStream.h"
#include "model/FieldKeys.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/LineEnd.h"
#include "model/SafeFileWriter.h"
#include "model/TextBuffer.h"
#include "model/WriterOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace
{
constexpr const char* kConfirmDelete = "Are you sure that you want to delete this Entity?";
constexpr const char* kConfirmBrushDelete =
    "This Entity is tied to one or more brushes.\nAre you sure that you want to delete this Entity?";
constexpr const char* kNoBspBrushDelete = "You cannot delete Entities that are\ntied to brushes from a BSP file!";
constexpr const char* kNoBspComment = "You cannot comment out Entities from a BSP file.";
constexpr const char* kUnsupported = "Unsupported file type";
constexpr const char* kOnlyBsp = "Only BSPs may be saved as a BSP";
constexpr const char* kNoCompiledMap =
    "This document holds no compiled map to save the entities into: a new document cannot be saved as a BSP";
constexpr const char* kChangedOnDisk =
    " was changed on disk since it was opened, by another program.\n\nOverwrite it with this document?";
constexpr const char* kSaveAnyway = "\n\nSave the compiled map anyway?";
constexpr const char* kUnsupportedExport = "Unsupported Export File Type";
constexpr const char* kReadLean = "the map was read without its brushes";

// A compiled map's entity text without the zero byte(s) that close it:
// they are no entity, and no part of a brush block left open at the end.
std::string_view EntityTextOf(const CBspFile& bsp)
{
    std::string_view str = bsp.GetEntityText();
    while (!str.empty() && str.back() == '\0')
        str.remove_suffix(1);
    return str;
}

// Drops the entities from nFirst on that a compiler merges into the world.
std::string LeaveOutFolded(CEntityList& list, std::size_t nFirst)
{
    CFoldedCount folded;
    std::size_t nKept = nFirst;
    for (std::size_t i = nFirst; i < list.GetCount(); ++i)
    {
        CEntity& entity = list.GetAt(i);
        if (folded.LeavesOut(entity))
            continue;
        if (nKept != i)
            list.GetAt(nKept) = std::move(entity);
        ++nKept;
    }
    if (nKept != list.GetCount())
        list.SetSize(nKept);
    return folded.Note();
}
// "Delete Entity", "Delete 3 Entities": how Undo and Redo name a step.
std::string CountedEntities(std::string_view strVerb, std::size_t nCount)
{
    std::string strName(strVerb);
    if (nCount == 1)
        return strName + " Entity";
    return strName + " " + std::to_string(nCount) + " Entities";
}
} // namespace

CTavikDoc::CTavikDoc(CDocHost& host) : CTavikDoc(host, HullFile(), WriterOptions()) {}

CTavikDoc::CTavikDoc(CDocHost& host, CHullFile& hull, CWriterOptions& options)
    : m_host(host), m_hull(hull), m_options(options),
      // Reading a snapshot overwrites every entity, so the document is not
      // emptied first: keeping its memory makes Undo of a large map cheap.
      // The hull file's length follows the snapshots, so that undoing an
      // Append or a Paste takes the world brushes it brought back out.
      m_undo([this](CArchive& ar) { Serialize(ar); }, [] {}, [this] { return m_hull.GetSize(); },
             [this](std::size_t nLength) { m_hull.SetLength(nLength); })
{
}

CTavikDoc::~CTavikDoc() = default;

void CTavikDoc::SetPathName(const std::string& strPath)
{
    m_strPathName = strPath;
    const std::size_t nSlash = strPath.find_last_of("/\\");
    m_strTitle = nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

std::string CTavikDoc::GetDefaultSaveName() const
{
    if (!m_strPathName.empty())
        return m_strPathName;
    return m_strTitle.substr(0, m_strTitle.find_first_of(" #%;/\\"));
}

void CTavikDoc::AddView(CDocView* pView)
{
    if (std::find(m_aViews.begin(), m_aViews.end(), pView) == m_aViews.end())
        m_aViews.push_back(pView);
}

void CTavikDoc::RemoveView(CDocView* pView)
{
    m_aViews.erase(std::remove(m_aViews.begin(), m_aViews.end(), pView), m_aViews.end());
}

void CTavikDoc::AnnounceChange(std::optional<std::size_t> nIndex, const CEditSource& source)
{
    if (nIndex)
        return AnnounceEntities({*nIndex}, source);
    // A view may leave the document while it is being told; walk a copy.
    const std::vector<CDocView*> aViews = m_aViews;
    for (CDocView* pView : aViews)
    {
        if (pView != source.m_pSender)
            pView->OnListReset();
    }
}

void CTavikDoc::AnnounceEntities(const std::vector<std::size_t>& aIndices, const CEditSource& source)
{
    const std::vector<CDocView*> aViews = m_aViews;
    for (CDocView* pView : aViews)
    {
        if (pView != source.m_pSender)
            pView->OnEntitiesChanged(aIndices, source.m_pOrigin);
    }
}

void CTavikDoc::AnnounceEntity(std::size_t nIndex, const CEditSource& source)
{
    AnnounceChange(nIndex, source);
}

void CTavikDoc::AnnounceListReset()
{
    AnnounceChange(std::nullopt, CEditSource{});
}

void CTavikDoc::SetModifiedFlag(bool bModified)
{
    const bool bWasModified = m_bModified;
    m_bModified = bModified;
    NoteModified(bWasModified);
}

void CTavikDoc::NoteModified(bool bWasModified)
{
    if (m_bModified == bWasModified)
        return;
    const std::vector<CDocView*> aViews = m_aViews;
    for (CDocView* pView : aViews)
        pView->OnModifiedChanged(m_bModified);
}

void CTavikDoc::ClearViews()
{
    const std::vector<CDocView*> aViews = m_aViews;
    for (CDocView* pView : aViews)
        pView->OnDocumentClosing();
}

void CTavikDoc::TruncateHullFile()
{
    m_hull.Truncate();
}

void CTavikDoc::RestartHistory()
{
    EndTyping();
    m_bRespellAll = false;
    m_undo.ClearUndo();
    // The first state is written while the views read the list again:
    // neither changes it.
    m_undo.StartBeside([this] { AnnounceListReset(); });
    m_undo.ClearRedo();
}

void CTavikDoc::DeleteContents()
{
    m_listEntities.SetSize(0);
}

void CTavikDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteUInt(m_bModified ? 1u : 0u);
        m_listEntities.Serialize(ar);
        ar.WriteUInt((m_options.m_bUseAbbreviations ? 1u : 0u) | (m_bRespellAll ? 2u : 0u));
        return;
    }
    m_bModified = ar.ReadUInt() != 0;
    m_listEntities.LoadReplacing(ar);
    const std::uint32_t nSpelling = ar.ReadUInt();
    m_options.m_bUseAbbreviations = (nSpelling & 1u) != 0;
    m_bRespellAll = (nSpelling & 2u) != 0;
}

void CTavikDoc::SetUseAbbreviations(bool bOn)
{
    m_options.m_bUseAbbreviations = bOn;
    for (std::size_t i = 0; i < m_listEntities.GetCount(); ++i)
        m_listEntities.GetAt(i).ForgetSpellings();
    m_bRespellAll = true;
    EndTyping();
    Commit(std::nullopt, CEditSource{}, bOn ? "Use Abbreviations" : "No Abbreviations");
}

std::string CTavikDoc::GetSaveNote() const
{
    if (!m_bRespellAll)
        return {};
    return m_options.m_bUseAbbreviations ? "Save abbreviates all names" : "Save writes all names in full";
}

bool CTavikDoc::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    m_strTitle = "Untitled";

    ClearViews();
    // Views may store what they showed as they let go of it (a property
    // frame commits its page when it closes); none of that is the new
    // document's.
    SetModifiedFlag(false);
    TruncateHullFile();
    m_listEntities.Clear();
    m_pBsp.reset();
    RememberStamp({}, std::nullopt);
    RestartHistory();
    return true;
}

CDocResult CTavikDoc::LoadCompiledMap(const std::string& strPath, std::unique_ptr<CBspFile>& pBsp)
{
    pBsp = std::make_unique<CBspFile>();
    try
    {
        pBsp->Load(strPath);
    }
    catch (const CBspError& e)
    {
        pBsp.reset();
        return CDocError{EDocError::CompiledMapUnloadable, e.what()};
    }
    return std::nullopt;
}

CDocResult CTavikDoc::ParseTextFile(std::shared_ptr<const CTextBuffer> pText, const std::string& strPath)
{
    return CTextRead::Parse(std::move(pText), strPath, m_listEntities, m_options, m_hull);
}

CDocResult CTavikDoc::ParseTextStream(CFileStream& stream, const std::string& strPath, std::string* pFoldedNote)
{
    CEntityReader reader(stream.Stream(), m_options, m_hull);
    reader.LeaveOutBrushes();
    if (!pFoldedNote)
        reader.ParseEntityList(m_listEntities);
    else
    {
        // Left out as they come, so that no entity is moved afterwards.
        CFoldedCount folded;
        reader.ParseEntityList(m_listEntities, [&](CEntity& entity, const CEntityPlaces*) {
            if (!folded.LeavesOut(entity))
                m_listEntities.AddNew() = std::move(entity);
        });
        *pFoldedNote = folded.Note();
    }
    if (!stream.HasReadError())
        return std::nullopt;
    return CDocError{EDocError::CannotRead, "Unable to read " + strPath + ": " + stream.GetReadError()};
}

void CTavikDoc::OpenText(const std::string& strPath, std::shared_ptr<const CTextBuffer>& pText,
                         std::unique_ptr<CFileStream>& pStream, std::string& strReason) const
{
    if (m_bReadLean)
        pStream = CFileStream::Open(strPath, strReason);
    else
        pText = CTextBuffer::Load(strPath, strReason);
}

void CTavikDoc::PrepareOpen(std::unique_ptr<CTextRead> pRead)
{
    m_pPrepared = std::move(pRead);
}

bool CTavikDoc::Report(const CDocResult& result)
{
    if (result && !result->m_strMessage.empty())
        m_host.ShowMessage(result->m_strMessage);
    return !result;
}

bool CTavikDoc::OnOpenDocument(const std::string& strPath)
{
    return Report(Open(strPath));
}

CDocResult CTavikDoc::Open(const std::string& strPath)
{
    // A read under way of another file is of no more use.
    std::unique_ptr<CTextRead> pPrepared = std::move(m_pPrepared);
    if (pPrepared && pPrepared->GetPath() == strPath && !m_bReadLean && !m_listEntities.m_pPlaces)
        return OpenPrepared(*pPrepared);
    pPrepared.reset();
    // A file that cannot be read at all is refused before anything of the
    // open document is let go: a failed open leaves it as it was.
    const EFileKind nKind = GetFileKind(strPath);
    const std::optional<CFileStamp> stamp = CFileStamp::Of(strPath); // before reading: a write during it shows
    std::unique_ptr<CBspFile> pBsp;
    std::shared_ptr<const CTextBuffer> pText;
    if (nKind == KIND_BSP)
    {
        if (CDocResult error = LoadCompiledMap(strPath, pBsp))
            return error;
    }
    else if (IsTextKind(nKind))
    {
        // Read lean, the text is judged once it is read.
        if (m_bReadLean)
        {
            std::string strReason;
            std::unique_ptr<CFileStream> pStream = CFileStream::Open(strPath, strReason);
            if (!pStream)
                return CDocError{EDocError::CannotOpen, "Unable to open " + strPath + ": " + strReason};
            return OpenDocument(strPath, nKind, nullptr, nullptr, stamp, pStream.get());
        }
        if (CDocResult error = CTextRead::Load(strPath, pText))
            return error;
    }
    else
    {
        return CDocError{EDocError::Unsupported, kUnsupported};
    }

    return OpenDocument(strPath, nKind, std::move(pBsp), std::move(pText), stamp);
}

CDocResult CTavikDoc::OpenPrepared(CTextRead& read)
{
    read.Wait();
    if (read.m_refused)
        return read.m_refused;
    return OpenDocument(read.GetPath(), read.m_nKind, read.m_stamp, [&] {
        m_pBsp.reset();
        std::vector<CEntityPlaces>* pPlaces = m_listEntities.m_pPlaces;
        m_listEntities = std::move(read.m_list);
        m_listEntities.m_pPlaces = pPlaces;
        m_options = read.m_options;
        m_hull.TakeOver(read.m_hull);
        if (read.m_nMapType != GetMapType())
            ClassifyUnderMapType();
        return read.m_result;
    });
}

CDocResult CTavikDoc::OpenStream(CFileStream& stream, EFileKind nKind, const std::string& strName)
{
    if (nKind != KIND_MAP && nKind != KIND_ENT)
        return CDocError{EDocError::Unsupported, kUnsupported};
    return OpenDocument(strName, nKind, nullptr, nullptr, std::nullopt, &stream);
}

CDocResult CTavikDoc::OpenBuffer(std::shared_ptr<const CTextBuffer> pText, EFileKind nKind, const std::string& strName)
{
    std::unique_ptr<CBspFile> pBsp;
    if (nKind == KIND_BSP)
    {
        pBsp = std::make_unique<CBspFile>();
        try
        {
            pBsp->LoadFromMemory(pText->GetText(), strName);
        }
        catch (const CBspError& e)
        {
            return CDocError{EDocError::CompiledMapUnloadable, e.what()};
        }
        pText.reset();
    }
    else if (IsTextKind(nKind))
    {
        std::string strReason;
        if (!CTextCheck::LooksLikeEntityText(pText->GetText(), strReason))
            return CDocError{EDocError::CannotOpen, "Unable to open " + strName + ": " + strReason};
    }
    else
    {
        return CDocError{EDocError::Unsupported, kUnsupported};
    }
    return OpenDocument(strName, nKind, std::move(pBsp), std::move(pText), std::nullopt);
}

CDocResult CTavikDoc::OpenDocument(const std::string& strPath, EFileKind nKind, std::unique_ptr<CBspFile> pBsp,
                                   std::shared_ptr<const CTextBuffer> pText, std::optional<CFileStamp> stamp,
                                   CFileStream* pStream)
{
    return OpenDocument(strPath, nKind, stamp, [&]() -> CDocResult {
        if (pBsp)
        {
            // Read from a copy of its own: saving replaces the lump, and the
            // entities nobody changes are written from their text as read.
            CEntityReader(CTextBuffer::FromString(std::string(EntityTextOf(*pBsp))), m_options, m_hull)
                .ParseEntityList(m_listEntities);
            m_pBsp = std::move(pBsp);
            return std::nullopt;
        }
        // A text document cannot be saved into a compiled map: the last one's
        // bytes would only hold memory.
        m_pBsp.reset();
        if (!pStream)
            return ParseTextFile(std::move(pText), strPath);
        CDocResult result = ParseTextStream(*pStream, strPath);
        // Text read through a stream is judged as Open judges the bytes of a
        // file before reading them, and by the same rule.
        if (std::string strReason; !CTextCheck::LooksLikeEntityText(m_listEntities, pStream->IsBlankSoFar(), strReason))
        {
            m_listEntities.Clear();
            result = CDocError{EDocError::CannotOpen, "Unable to open " + strPath + ": " + strReason};
        }
        return result;
    });
}

CDocResult CTavikDoc::OpenDocument(const std::string& strPath, EFileKind nKind, std::optional<CFileStamp> stamp,
                                   const std::function<CDocResult()>& fnRead)
{
    ClearViews();
    SetModifiedFlag(false); // as in OnNewDocument
    SetPathName(strPath);
    TruncateHullFile();
    m_listEntities.Clear();
    m_options.Reset();
    m_listEntities.m_nFileKind = nKind;
    const CDocResult result = fnRead();
    if (!result)
        m_host.AddToRecentFileList(nKind, strPath);
    RememberStamp(strPath, result ? std::nullopt : stamp);
    RestartHistory();
    return result;
}

CModelNumbering CTavikDoc::NumberModels()
{
    CModelNumbering numbering = ::NumberModels(m_listEntities, m_pBsp ? m_pBsp->GetModelCount() : 0);
    // The numbers are written: the views show them too.
    if (!numbering.m_aAssigned.empty())
    {
        const std::vector<CDocView*> aViews = m_aViews;
        for (CDocView* pView : aViews)
            pView->OnEntitiesChanged(numbering.m_aAssigned, nullptr);
    }
    return numbering;
}

CDocResult CTavikDoc::WriteText(const std::string& strPath)
{
    if (m_bReadLean)
        return CDocError{EDocError::CannotWrite, "Unable to save " + strPath + ": " + kReadLean};
    CSafeFileWriter writer(strPath);
    std::string strError;
    std::ostream* pOut = writer.Open(strError);
    m_hull.TakeReadError();
    if (pOut)
        FormatEntityList(*pOut, m_listEntities, m_options, m_hull);
    // A map without its world is no save: the old file stays.
    if (const std::string strHullError = m_hull.TakeReadError(); pOut && !strHullError.empty())
        return CDocError{EDocError::CannotWrite, "Unable to save " + strPath +
                                                     ": the world's brushes cannot be read back (" + strHullError +
                                                     ")"};
    if (!pOut || !writer.Commit(strError))
        return CDocError{EDocError::CannotWrite, "Unable to save " + strPath + ": " + strError};
    return std::nullopt;
}

CDocResult CTavikDoc::WriteCompiledMap(const std::string& strPath, std::string strEntityText)
{
    m_pBsp->SetEntityText(std::move(strEntityText));
    try
    {
        m_pBsp->Write(strPath);
    }
    catch (const CBspError& e)
    {
        return CDocError{EDocError::CannotWrite, e.what()};
    }
    // The document is what was written: it stays as it is, history,
    // views and all, as after saving a text file.
    RememberStamp(strPath, CFileStamp::Of(strPath));
    return std::nullopt;
}

CDocResult CTavikDoc::SaveCompiledMap(const std::string& strPath, std::string strEntityText,
                                      const CSaveQuestions& answers)
{
    if (IsChangedOnDisk(strPath) && !answers.IsAgreed(CSaveQuestions::OVERWRITE_CHANGED_FILE))
        return CDocError{EDocError::Declined, {}};
    if (GetFileKind(strPath) != KIND_BSP || m_listEntities.m_nFileKind != KIND_BSP)
        return CDocError{EDocError::Unsupported, kOnlyBsp};
    if (!m_pBsp)
        return CDocError{EDocError::Unsupported, kNoCompiledMap};
    return WriteCompiledMap(strPath, std::move(strEntityText));
}

void CTavikDoc::RememberStamp(const std::string& strPath, std::optional<CFileStamp> stamp)
{
    m_strStampPath = strPath;
    m_stamp = stamp;
}

std::optional<CFileStamp> CTavikDoc::GetChangeOnDisk() const
{
    if (!m_stamp || m_strStampPath != m_strPathName)
        return std::nullopt;
    std::optional<CFileStamp> now = CFileStamp::Of(m_strPathName);
    if (now && *now == *m_stamp)
        return std::nullopt;
    return now;
}

bool CTavikDoc::IsChangedOnDisk(const std::string& strPath) const
{
    if (!m_stamp || strPath != m_strStampPath)
        return false;
    const std::optional<CFileStamp> now = CFileStamp::Of(strPath);
    return now && *now != *m_stamp;
}

CSaveQuestions CTavikDoc::GetSaveQuestions(const std::string& strPath) const
{
    if (GetFileKind(strPath) == KIND_BSP && m_listEntities.m_nFileKind == KIND_BSP && m_pBsp)
    {
        const CModelNumbering numbering = CheckModelNumbers(m_listEntities, m_pBsp->GetModelCount());
        return GetSaveQuestions(strPath, &numbering);
    }
    return GetSaveQuestions(strPath, nullptr);
}

CSaveQuestions CTavikDoc::GetSaveQuestions(const std::string& strPath, const CModelNumbering* pNumbering) const
{
    std::vector<CSaveQuestions::SQuestion> aQuestions;
    if (GetFileKind(strPath) == KIND_NONE)
        return {};
    if (IsChangedOnDisk(strPath))
        aQuestions.push_back({CSaveQuestions::OVERWRITE_CHANGED_FILE, strPath + kChangedOnDisk, true});
    if (pNumbering && pNumbering->m_bMismatch)
        aQuestions.push_back({CSaveQuestions::SAVE_MISMATCHED_MODELS, pNumbering->Describe() + kSaveAnyway, false});
    return CSaveQuestions(std::move(aQuestions));
}

bool CTavikDoc::OnSaveDocument(const std::string& strPath, const CSaveQuestions& answers)
{
    return Report(Save(strPath, answers));
}

CDocResult CTavikDoc::Save(const std::string& strPath, const CSaveQuestions& answers)
{
    const EFileKind nKind = GetFileKind(strPath);
    if (nKind != KIND_NONE && IsChangedOnDisk(strPath) && !answers.IsAgreed(CSaveQuestions::OVERWRITE_CHANGED_FILE))
        return CDocError{EDocError::Declined, {}};
    if (nKind == KIND_BSP)
    {
        if (m_listEntities.m_nFileKind != KIND_BSP)
            return CDocError{EDocError::Unsupported, kOnlyBsp};
        // After File New the kind stays, but no level's geometry is left to
        // put the entities into.
        if (!m_pBsp)
            return CDocError{EDocError::Unsupported, kNoCompiledMap};
        if (CheckModelNumbers(m_listEntities, m_pBsp->GetModelCount()).m_bMismatch &&
            !answers.IsAgreed(CSaveQuestions::SAVE_MISMATCHED_MODELS))
            return CDocError{EDocError::Declined, {}};
        NumberModels();
        std::string strText;
        FormatEntityList(strText, m_listEntities, m_options, m_hull);
        if (CDocResult error = WriteCompiledMap(strPath, std::move(strText)))
            return error;
    }
    else if (IsTextKind(nKind))
    {
        if (m_listEntities.m_nFileKind == KIND_BSP)
            NumberModels();
        const EFileKind nOldKind = m_listEntities.m_nFileKind;
        m_listEntities.m_nFileKind = nKind;
        if (CDocResult error = WriteText(strPath))
        {
            m_listEntities.m_nFileKind = nOldKind;
            return error;
        }
        RememberStamp(strPath, CFileStamp::Of(strPath));
    }
    else
    {
        return CDocError{EDocError::Unsupported, kUnsupported};
    }
    SetModifiedFlag(false);
    m_bRespellAll = false;
    // The file now holds the current state: any other step of the history
    // differs from it, so undoing or redoing to one is a change to save.
    m_undo.ForEachSnapshot([](CUndoStore::Snapshot& aBytes, bool bCurrent) {
        // A snapshot begins with the modified flag, 32 bits little-endian.
        if (aBytes.size() >= 4)
        {
            aBytes[0] = bCurrent ? 0 : 1;
            aBytes[1] = aBytes[2] = aBytes[3] = 0;
        }
    });
    return std::nullopt;
}

bool CTavikDoc::Revert()
{
    // A document that was never saved has nothing to go back to; going
    // on would only throw its entities away.
    if (m_strPathName.empty())
        return false;
    const std::string strPath = m_strPathName;
    OnNewDocument();
    const bool bOk = OnOpenDocument(strPath);
    // One that failed on the way leaves a usable new document rather than
    // one that pretends to be the file.
    if (!bOk && m_strPathName == strPath)
        OnNewDocument();
    return bOk;
}

CDocResult CTavikDoc::ImportEntities(const std::string& strPath, bool bReplace)
{
    const EFileKind nKind = GetFileKind(strPath);
    if (nKind == KIND_NONE)
        return CDocError{EDocError::Unsupported, kUnsupported};
    // Open the file first: one that cannot be read leaves the document as it was.
    std::unique_ptr<CBspFile> pBsp;
    std::shared_ptr<const CTextBuffer> pText;
    std::unique_ptr<CFileStream> pStream;
    if (nKind == KIND_BSP)
    {
        if (CDocResult error = LoadCompiledMap(strPath, pBsp))
            return error;
    }
    else
    {
        std::string strReason;
        OpenText(strPath, pText, pStream, strReason);
        if (!pText && !pStream)
            return CDocError{EDocError::CannotOpen,
                             "Unable to open " + strPath + ": " + strReason + "\n" +
                                 (bReplace ? "The entities were not replaced." : "No entities were appended.")};
    }

    CWaitCursor wait(m_host);
    const EFileKind nOldKind = m_listEntities.m_nFileKind;
    const std::size_t nFirst = bReplace ? 0 : m_listEntities.GetCount();
    if (bReplace)
    {
        ClearViews();
        m_listEntities.SetSize(0);
    }
    m_listEntities.m_nFileKind = nKind;
    // Appended entities keep the options of the map they join; Replace
    // takes the file's, as Open does.
    const CWriterOptions optionsBefore = m_options;
    // Only the other file's entities are taken; this document keeps its own lumps.
    const std::size_t nHeaderBefore = m_listEntities.m_strHeader.size();
    const std::size_t nTrailerBefore = m_listEntities.m_strTrailer.size();
    CDocResult result;
    std::string strFoldedNote;
    if (pBsp)
        CEntityReader(EntityTextOf(*pBsp), m_options, m_hull).ParseEntityList(m_listEntities);
    else if (pStream)
        result = ParseTextStream(*pStream, strPath, nOldKind == KIND_BSP ? &strFoldedNote : nullptr);
    else
        result = ParseTextFile(std::move(pText), strPath);
    // The entities join this document's file: their lines end as its do,
    // the file's comments with them, and appended ones are spelt as its
    // option says.
    const std::string_view strEnd = FileLineEnd(m_listEntities.m_nLineEnd);
    for (std::size_t i = nFirst; i < m_listEntities.GetCount(); ++i)
    {
        m_listEntities.GetAt(i).AdoptLineEnd(strEnd);
        if (!bReplace)
            m_listEntities.GetAt(i).ForgetSpellings();
    }
    for (auto [pFileText, nBefore] : {std::pair{&m_listEntities.m_strHeader, nHeaderBefore},
                                      std::pair{&m_listEntities.m_strTrailer, nTrailerBefore}})
        pFileText->replace(nBefore, std::string::npos,
                           WithLineEnds(std::string_view(*pFileText).substr(nBefore), strEnd));
    if (!bReplace)
        m_options = optionsBefore;
    m_host.AddToRecentFileList(nKind, strPath);
    m_listEntities.m_nFileKind = nOldKind;
    if (nOldKind == KIND_BSP)
    {
        if (const std::string strNote = pStream ? strFoldedNote : LeaveOutFolded(m_listEntities, nFirst);
            !strNote.empty())
            m_host.ShowNote(strNote);
    }
    // What was read before a failed read is kept, and is a change.
    Commit(std::nullopt, CEditSource{},
           bReplace ? "Replace Entities" : CountedEntities("Append", m_listEntities.GetCount() - nFirst));
    return result;
}

CDocResult CTavikDoc::Append(const std::string& strPath)
{
    return ImportEntities(strPath, false);
}

CDocResult CTavikDoc::Replace(const std::string& strPath)
{
    return ImportEntities(strPath, true);
}

CDocResult CTavikDoc::Export(const std::string& strPath)
{
    const EFileKind nKind = GetFileKind(strPath);
    if (nKind != KIND_MAP && nKind != KIND_ENT)
        return CDocError{EDocError::Unsupported, kUnsupportedExport};
    const EFileKind nOldKind = m_listEntities.m_nFileKind;
    m_listEntities.m_nFileKind = nKind;
    if (nOldKind == KIND_BSP)
        NumberModels();
    CDocResult result = WriteText(strPath);
    m_listEntities.m_nFileKind = nOldKind;
    if (!result)
        m_host.AddToRecentFileList(nKind, strPath);
    return result;
}

void CTavikDoc::RestoreFromHistory(bool (CUndoStore::*pfnStep)(), const char* pszFailure)
{
    CWaitCursor wait(m_host);
    EndTyping();
    const bool bWasModified = m_bModified;
    try
    {
        (m_undo.*pfnStep)();
    }
    catch (const CArchiveException& e)
    {
        m_host.ShowMessage(std::string(pszFailure) + e.what());
    }
    // A state kept before the map type changed carries the old type's codes.
    ClassifyUnderMapType();
    AnnounceListReset();
    NoteModified(bWasModified);
}

void CTavikDoc::OnEditUndo()
{
    RestoreFromHistory(&CUndoStore::Undo, "The previous state cannot be restored: ");
}

void CTavikDoc::OnEditRedo()
{
    RestoreFromHistory(&CUndoStore::Redo, "The undone state cannot be restored: ");
}

void CTavikDoc::ClassifyUnderMapType()
{
    for (std::size_t i = 0; i < m_listEntities.GetCount(); ++i)
        m_listEntities.GetAt(i).Reclassify();
}

void CTavikDoc::ReclassifyEntities()
{
    ClassifyUnderMapType();
    AnnounceListReset();
}

std::string CTavikDoc::CopyEntities(const std::vector<std::size_t>& aIndices)
{
    CEntityList listCopy;
    listCopy.m_bWriteHeader = false;
    // Brush entities copied from a map take their brushes along.
    listCopy.m_nFileKind = m_listEntities.m_nFileKind == KIND_MAP ? KIND_MAP : KIND_ENT;
    for (std::size_t nIndex : aIndices)
    {
        if (nIndex < m_listEntities.GetCount())
            listCopy.Add(m_listEntities.GetAt(nIndex));
    }
    std::string strText;
    FormatEntityList(strText, listCopy, m_options, m_hull);
    return strText;
}

std::size_t CTavikDoc::PasteEntities(std::string_view strText, const CEditSource& source)
{
    CWaitCursor wait(m_host);
    std::string strLines;
    strLines.reserve(strText.size() + 1);
    strText = strText.substr(0, strText.find('\0'));
    while (!strText.empty())
    {
        std::size_t nEnd = strText.find('\n');
        std::string_view strLine = strText.substr(0, nEnd);
        strText.remove_prefix(nEnd == std::string_view::npos ? strText.size() : nEnd + 1);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.remove_suffix(1);
        strLines.append(strLine);
        strLines += '\n';
    }

    const std::size_t nBefore = m_listEntities.GetCount();
    CEntityReader reader(strLines, m_options, m_hull);
    bool bWorld = false;
    for (std::size_t i = 0; i < nBefore && !bWorld; ++i)
        bWorld = m_listEntities.GetAt(i).GetClassname() == "worldspawn";
    reader.SetWorldTaken(bWorld);
    // Pasted short names or hidden netnames are read, but the whole map is
    // not rewritten their way on the next save.
    const CWriterOptions optionsBefore = m_options;
    const std::size_t nHullBefore = m_hull.GetSize();
    bool bAny = false;
    while (!reader.AtEnd())
    {
        CEntity& entity = m_listEntities.AddNew();
        entity.m_nFileKind = m_listEntities.m_nFileKind;
        reader.ParseEntity(entity);
        if (entity.GetFieldCount() == 0)
            entity.m_bDeleted = true;
        // Pasted lines are new to the file, and new fields are spelt as the
        // option says.
        entity.AdoptLineEnd(FileLineEnd(m_listEntities.m_nLineEnd));
        entity.ForgetSpellings();
        bAny = bAny || !entity.m_bDeleted;
    }
    m_options = optionsBefore;
    // Text without an entity changes nothing: no step to undo, nothing to save.
    if (!bAny)
    {
        m_listEntities.SetSize(nBefore);
        m_hull.SetLength(nHullBefore);
        return 0;
    }
    Commit(std::nullopt, source, CountedEntities("Paste", m_listEntities.GetCount() - nBefore));
    return m_listEntities.GetCount() - nBefore;
}

void CTavikDoc::Commit(std::optional<std::size_t> nIndex, const CEditSource& source, std::string_view strName)
{
    if (nIndex)
        CommitEntities({*nIndex}, source, strName);
    else
        CommitChange(nullptr, source, strName);
}

void CTavikDoc::CommitEntities(const std::vector<std::size_t>& aIndices, const CEditSource& source,
                               std::string_view strName)
{
    CommitChange(&aIndices, source, strName);
}

void CTavikDoc::CommitChange(const std::vector<std::size_t>* pIndices, const CEditSource& source,
                             std::string_view strName)
{
    // Marked before the snapshot, so that undoing to this state also
    // restores "modified"; the views hear of it after the change itself.
    const bool bWasModified = m_bModified;
    m_bModified = true;
    // Another keystroke in the box typed into last, with nothing between:
    // the step it belongs to takes the new state. Keystrokes that go to
    // several entities are known by the first of them.
    const std::optional<std::size_t> nIndex =
        pIndices && !pIndices->empty() ? std::optional<std::size_t>(pIndices->front()) : std::nullopt;
    const bool bSameTyping = source.m_pTyping && source.m_pTyping == m_pTyping && nIndex == m_nTypingIndex;
    m_undo.CheckPoint(bSameTyping, strName);
    m_pTyping = source.m_pTyping;
    m_nTypingIndex = nIndex;
    if (pIndices)
        AnnounceEntities(*pIndices, source);
    else
        AnnounceChange(std::nullopt, source);
    NoteModified(bWasModified);
}

std::optional<std::string> CTavikDoc::CanDelete(std::size_t nIndex) const
{
    // A compiled map's brushes belong to its models; the entity lump alone
    // cannot take them away.
    if (nIndex < m_listEntities.GetCount() && m_listEntities.GetAt(nIndex).m_bHasBrushes &&
        m_listEntities.m_nFileKind == KIND_BSP)
        return std::string(kNoBspBrushDelete);
    return std::nullopt;
}

std::optional<std::string> CTavikDoc::CanComment() const
{
    if (m_listEntities.m_nFileKind == KIND_BSP)
        return std::string(kNoBspComment);
    return std::nullopt;
}

std::size_t CTavikDoc::AddEntity(std::string_view strClassname, std::string_view strNetname, std::string_view strOrigin,
                                 const CEditSource& source,
                                 const std::vector<std::pair<std::string, std::string>>& aFields)
{
    CEntity entity(strClassname, strNetname, std::string_view());
    if (!strOrigin.empty())
        entity.SetField(kOrigin, strOrigin, "");
    // A quote or a line break would end the field early in the written text.
    const auto fnStorable = [](std::string_view str) { return str.find_first_of("\"\r\n") == std::string_view::npos; };
    for (const auto& [strKey, strValue] : aFields)
    {
        if (!strKey.empty() && !entity.HasField(strKey) && fnStorable(strKey) && fnStorable(strValue))
            entity.SetField(strKey, strValue, "");
    }
    const std::size_t nIndex = m_listEntities.Add(entity);
    Commit(nIndex, source, "New " + std::string(strClassname));
    return nIndex;
}

std::vector<std::string> CTavikDoc::DeleteQuestions(const std::vector<std::size_t>& aIndices) const
{
    std::vector<std::string> aQuestions;
    if (aIndices.empty() || CanDelete(aIndices.front()))
        return aQuestions;
    if (Confirmations().m_bConfirmOnDeletion)
        aQuestions.emplace_back(kConfirmDelete);
    for (const std::size_t nIndex : aIndices)
    {
        if (nIndex >= m_listEntities.GetCount() || !m_listEntities.GetAt(nIndex).m_bHasBrushes)
            continue;
        if (CanDelete(nIndex))
            break;
        if (Confirmations().m_bConfirmOnBrushDeletion)
            aQuestions.emplace_back(kConfirmBrushDelete);
    }
    return aQuestions;
}

CDeleteResult CTavikDoc::DeleteEntities(const std::vector<std::size_t>& aIndices, const std::vector<bool>& aAnswers,
                                        const CEditSource& source)
{
    CDeleteResult result;
    if (aIndices.empty())
        return result;
    // Nothing can be deleted when the first entity may not be: say so
    // before asking whether to.
    if (std::optional<std::string> strWhy = CanDelete(aIndices.front()))
    {
        result.m_refusal = CDeleteResult::CRefusal{aIndices.front(), std::move(*strWhy)};
        return result;
    }
    // The answers go with the questions in DeleteQuestions' order.
    std::size_t nAnswer = 0;
    const auto fnYes = [&] { return nAnswer < aAnswers.size() && aAnswers[nAnswer++]; };
    if (Confirmations().m_bConfirmOnDeletion && !fnYes())
    {
        result.m_refusal = CDeleteResult::CRefusal{aIndices.front(), {}};
        return result;
    }
    CWaitCursor wait(m_host);
    for (const std::size_t nIndex : aIndices)
    {
        if (nIndex < m_listEntities.GetCount() && m_listEntities.GetAt(nIndex).m_bHasBrushes)
        {
            if (std::optional<std::string> strWhy = CanDelete(nIndex))
            {
                result.m_refusal = CDeleteResult::CRefusal{nIndex, std::move(*strWhy)};
                break;
            }
            if (Confirmations().m_bConfirmOnBrushDeletion && !fnYes())
            {
                result.m_refusal = CDeleteResult::CRefusal{nIndex, {}};
                break;
            }
        }
        if (nIndex < m_listEntities.GetCount())
            m_listEntities.GetAt(nIndex).m_bDeleted = true;
        result.m_aDeleted.push_back(nIndex);
    }
    // A delete refused at its first entity changed nothing to undo.
    if (!result.m_aDeleted.empty())
        Commit(std::nullopt, source, CountedEntities("Delete", result.m_aDeleted.size()));
    return result;
}

std::optional<std::string> CTavikDoc::ToggleCommenting(const std::vector<std::size_t>& aIndices,
                                                       const CEditSource& source)
{
    if (aIndices.empty())
        return std::nullopt;
    if (std::optional<std::string> strWhy = CanComment())
        return strWhy;
    bool bChanged = false;
    for (const std::size_t nIndex : aIndices)
    {
        if (nIndex >= m_listEntities.GetCount())
            continue;
        CEntity& entity = m_listEntities.GetAt(nIndex);
        entity.m_bCommented = !entity.m_bCommented;
        entity.ForgetTextAsRead();
        bChanged = true;
    }
    if (bChanged)
        Commit(aIndices.size() == 1 ? std::optional<std::size_t>(aIndices.front()) : std::nullopt, source,
               CountedEntities("Toggle Commenting of", aIndices.size()));
    return std::nullopt;
}

void CTavikDoc::Rename(std::size_t nIndex, std::string_view strNetname, const CEditSource& source)
{
    if (nIndex >= m_listEntities.GetCount())
        return;
    CEntity& entity = m_listEntities.GetAt(nIndex);
    const CField* pField = entity.LookupField(kNetname);
    // The label shows the netname, or the classname without one: ending
    // the edit on the text it showed is no change.
    const std::string& strLabel = entity.GetNetname().empty() ? entity.GetClassname() : entity.GetNetname();
    if (strNetname == strLabel || (pField && pField->m_strValue == strNetname))
        return;
    const std::string strComment = pField ? pField->m_strComment.str() : std::string();
    entity.SetField(kNetname, strNetname, strComment);
    Commit(nIndex, source, "Rename");
}

std::vector<std::size_t> CTavikDoc::EditEntities(const std::vector<CEntityEdit>& aEdits, const CEditSource& source)
{
    std::vector<std::size_t> aChanged;
    std::vector<std::string> aKeys; // changed anywhere, first first
    for (const CEntityEdit& edit : aEdits)
    {
        if (edit.m_nIndex >= m_listEntities.GetCount() || m_listEntities.GetAt(edit.m_nIndex).m_bDeleted ||
            std::find(aChanged.begin(), aChanged.end(), edit.m_nIndex) != aChanged.end())
            continue;
        CFieldStore store(&m_listEntities.GetAt(edit.m_nIndex), edit.m_nIndex);
        for (const auto& [strKey, strValue] : edit.m_aKeys)
        {
            // No file could hold such a key or value: the edit leaves it out.
            if (strKey.empty() || strKey.find_first_of("\"\r\n") != std::string::npos ||
                (strValue && strValue->find_first_of("\"\r\n") != std::string::npos))
                continue;
            const CField* pField = store.GetEntity()->LookupField(strKey);
            if (strValue ? (pField && pField->m_strValue == *strValue) : !pField)
                continue;
            if (strValue)
                store.SetValue(strKey, *strValue);
            else
                store.Remove(strKey);
            if (std::find(aKeys.begin(), aKeys.end(), strKey) == aKeys.end())
                aKeys.push_back(strKey);
        }
        if (store.HasChanges())
            aChanged.push_back(edit.m_nIndex);
    }
    if (aChanged.empty())
        return aChanged;
    std::string strName =
        aKeys.size() == 1 ? "Change of " + aKeys.front() : "Change of " + std::to_string(aKeys.size()) + " Fields";
    if (aChanged.size() > 1)
        strName += " in " + std::to_string(aChanged.size()) + " Entities";
    CommitEntities(aChanged, source, strName);
    return aChanged;
}

CFieldStore CTavikDoc::BeginStore(std::size_t nIndex)
{
    CEntity* pEntity = nIndex < m_listEntities.GetCount() ? &m_listEntities.GetAt(nIndex) : nullptr;
    // A deleted entity is out of reach of the pages that still show it.
    if (pEntity && pEntity->m_bDeleted)
        pEntity = nullptr;
    return CFieldStore(pEntity, nIndex);
}

void CTavikDoc::AbandonStore(CFieldStore& store)
{
    // Only into the entity the store was opened on, if it is still there.
    if (store.GetIndex() < m_listEntities.GetCount() && &m_listEntities.GetAt(store.GetIndex()) == store.GetEntity())
        store.Rollback();
}

void CTavikDoc::EndStore(const CFieldStore& store, const CEditSource& source)
{
    if (store.HasChanges())
        Commit(store.GetIndex(), source, store.DescribeChanges());
}
