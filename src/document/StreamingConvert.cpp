// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/StreamingConvert.h"

#include "document/FileStamp.h"
#include "document/TextCheck.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "model/EntityWriter.h"
#include "model/FileKind.h"
#include "model/FileStream.h"
#include "model/HullFile.h"
#include "model/LineEnd.h"
#include "model/SafeFileWriter.h"
#include "model/TextBuffer.h"
#include "model/WriterOptions.h"

#include <memory>
#include <utility>

namespace
{
enum class EPass
{
    Written,
    Failed,
    // An entity too long for the window: the file is read whole instead.
    TextTooLong,
};

// The options reading the whole file turns on, as the document finds them.
std::optional<CWriterOptions> ReadOptions(const std::string& strIn)
{
    std::string strReason;
    const std::unique_ptr<CFileStream> pStream = CFileStream::Open(strIn, strReason);
    if (!pStream)
        return std::nullopt;
    CWriterOptions options;
    CHullFile hull;
    CEntityReader reader(pStream->Stream(), options, hull);
    reader.LeaveOutBrushes();
    reader.KeepEntityText();
    reader.PassPlainEntitiesAsText();
    CEntityList list;
    list.m_nFileKind = GetFileKind(strIn);
    reader.ParseEntityList(list, [](CEntity&, const CEntityPlaces*) {});
    if (pStream->HasReadError())
        return std::nullopt;
    return options;
}

// optionsFile: the file's options when known; a pass that must format an
// entity anew learns them first. nWindow 0: the file is read whole rather
// than through a window.
EPass ConvertPass(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches,
                  const std::optional<CFileStamp>& stamp, std::optional<CWriterOptions>& optionsFile,
                  std::size_t nWindow)
{
    std::string strReason;
    std::unique_ptr<CFileStream> pStream;
    std::shared_ptr<const CTextBuffer> pText;
    if (nWindow == 0)
        pText = CTextBuffer::Load(strIn, strReason);
    else
        pStream = CFileStream::Open(strIn, strReason);
    if (!pText && !pStream)
        return EPass::Failed;
    CSafeFileWriter file(strOut);
    std::ostream* pOut = file.Open(strReason);
    if (!pOut)
        return EPass::Failed;
    CHullFile& hull = HullFile();
    hull.Truncate();
    hull.TakeReadError();

    CWriterOptions optionsRead; // as reading turns them on
    CEntityList listRead;
    listRead.m_nFileKind = GetFileKind(strIn);
    CEntityReader reader =
        pText ? CEntityReader(pText, optionsRead, hull) : CEntityReader(pStream->Stream(), optionsRead, hull, nWindow);
    reader.KeepEntityText();
    // The file's options and those written; until the file's are needed
    // the two are the same, and nothing written depends on them.
    CWriterOptions optionsAsRead = optionsFile.value_or(CWriterOptions());
    CWriterOptions options;
    const auto SetOptions = [&] {
        options.m_bUseAbbreviations = switches.m_bAbbreviations.value_or(optionsAsRead.m_bUseAbbreviations);
        options.m_bUseComments = switches.m_bComments.value_or(optionsAsRead.m_bUseComments);
    };
    SetOptions();
    // Asked for, the spelling is every name's: no entity is written as read.
    if (listRead.m_nFileKind == GetFileKind(strOut) && !switches.m_bAbbreviations && options == optionsAsRead)
        reader.PassPlainEntitiesAsText();

    // The list the writer takes the file's settings from, once the first
    // entity is read: by then its header and first line end are known.
    CEntityList listOut;
    listOut.m_nFileKind = GetFileKind(strOut);
    std::string strBuffer;
    std::optional<CEntityListWriter> writer;
    const auto Start = [&](bool bEntities) {
        listOut.m_strHeader = listRead.m_strHeader;
        listOut.m_nLineEnd = reader.GetFirstLineEnd();
        listOut.m_asRead = listRead.m_asRead;
        listOut.m_asRead.m_nKind = listRead.m_nFileKind;
        listOut.m_asRead.m_options = optionsAsRead;
        writer.emplace(strBuffer, pOut, listOut, options, hull);
        writer->WriteHeader(bEntities);
    };
    bool bSettled = optionsFile.has_value();
    bool bFailed = false;
    const auto Write = [&](CEntity& entity, bool bLast) {
        if (switches.m_bAbbreviations)
            entity.ForgetSpellings();
        listOut.m_asRead.m_nHullSize = hull.GetSize(); // the world's, read with it
        if (!bSettled && !writer->WritesAsRead(entity))
        {
            optionsFile = ReadOptions(strIn);
            bSettled = true;
            bFailed = !optionsFile;
            optionsAsRead = optionsFile.value_or(optionsRead);
            listOut.m_asRead.m_options = optionsAsRead;
            SetOptions();
        }
        writer->WriteEntity(entity, bLast);
    };
    // An entity whose "}" ended the input waits: only at the end is it known
    // whether anything is written after it.
    CEntity held;
    bool bHeld = false;
    bool bEntity = false;
    reader.ParseEntityList(listRead, [&](CEntity& entity, const CEntityPlaces*) {
        if (entity.m_bDeleted || reader.TextTooLong())
            return;
        bEntity = true;
        if (!writer)
            Start(true);
        if (std::exchange(bHeld, false))
            Write(held, false);
        if (entity.m_nCloseLineEnd == kNoLineEndRead)
        {
            held = std::move(entity);
            bHeld = true;
            return;
        }
        Write(entity, false);
    });
    if (reader.TextTooLong())
        return EPass::TextTooLong;
    // Refused as the document refuses it, read and judged whole.
    const bool bBlank = pText ? CTextCheck::IsBlank(pText->GetText()) : pStream->IsBlankSoFar();
    if ((pText ? pText->HasReadError() : pStream->HasReadError()) || (!bEntity && !bBlank) ||
        (optionsFile && *optionsFile != optionsRead))
        return EPass::Failed;
    listOut.m_strTrailer = listRead.m_strTrailer;
    if (!writer)
        Start(false);
    if (bHeld)
        Write(held, true);
    writer->WriteTrailer();
    // IN changed while it was read: what was written may mix two files.
    if (bFailed || !hull.TakeReadError().empty() || CFileStamp::Of(strIn) != stamp)
        return EPass::Failed;
    return file.Commit(strReason) ? EPass::Written : EPass::Failed;
}
} // namespace

bool ConvertTextStreaming(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches,
                          std::size_t nWindow)
{
    if (!IsTextKind(GetFileKind(strIn)) || !IsTextKind(GetFileKind(strOut)))
        return false;
    const std::optional<CFileStamp> stamp = CFileStamp::Of(strIn);
    // With switches or another kind every entity may be written anew, as
    // the file's options say: they are learnt first.
    std::optional<CWriterOptions> optionsFile;
    if (switches.m_bAbbreviations || switches.m_bComments || GetFileKind(strIn) != GetFileKind(strOut))
    {
        optionsFile = ReadOptions(strIn);
        if (!optionsFile)
            return false;
    }
    EPass nPass = ConvertPass(strIn, strOut, switches, stamp, optionsFile, nWindow);
    if (nPass == EPass::TextTooLong)
        nPass = ConvertPass(strIn, strOut, switches, stamp, optionsFile, 0);
    HullFile().Truncate();
    return nPass == EPass::Written;
}
