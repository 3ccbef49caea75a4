// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TextConvert.h"

#include "cli/CliSupport.h"
#include "document/FileStamp.h"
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
#include "model/SafeFileWriter.h"
#include "model/WriterOptions.h"

namespace
{
bool IsTextKind(EFileKind nKind)
{
    return nKind == KIND_MAP || nKind == KIND_ENT;
}

enum class EPass
{
    Written,
    Failed,
    // A netname was written in the open before a hidden one turned the
    // hiding on for the whole file.
    NetnameShownEarly,
};

// Hands entities to the document's writer in small lists, so that each is
// written as the whole list would write it: the header before the first,
// the world's brushes with the first worldspawn, the trailer after the
// last and no line end after a "}" that ended the file.
class CPieceWriter
{
public:
    CPieceWriter(std::ostream& out, const CEntityList& listRead, const CEntityReader& reader,
                 const CConvertSwitches& switches, const CWriterOptions& optionsRead, EFileKind nKind)
        : m_out(out), m_listRead(listRead), m_reader(reader), m_switches(switches), m_optionsRead(optionsRead)
    {
        m_listPiece.m_nFileKind = nKind;
    }

    void Add(CEntity& entity)
    {
        // One is held back: only at the end is it known to be the last.
        if (m_bHeld && m_reader.GetFirstLineEnd() != kNoLineEnd)
            Write(false);
        if (m_bHeld)
            Put();
        m_held = std::move(entity);
        m_bHeld = true;
    }
    void End() { Write(true); }
    bool ShowedNetname() const { return m_bNetnameShown; }

private:
    void Write(bool bEnd)
    {
        if (m_bHeld)
            Put();
        m_bHeld = false;
        m_listPiece.SetSize(m_nInPiece);
        m_listPiece.m_nLineEnd = bEnd ? m_listRead.m_nLineEnd : m_reader.GetFirstLineEnd();
        m_listPiece.m_bWriteHeader = m_bHeaderDue && m_listRead.m_bWriteHeader;
        if (m_bHeaderDue)
            m_listPiece.m_strHeader = m_listRead.m_strHeader;
        if (bEnd)
            m_listPiece.m_strTrailer = m_listRead.m_strTrailer;
        // As the document's options stand once the whole file is read.
        m_options.m_bUseAbbreviations = m_switches.m_bAbbreviations.value_or(m_optionsRead.m_bUseAbbreviations);
        m_options.m_bUseComments = m_switches.m_bComments.value_or(m_optionsRead.m_bUseComments);
        bool bWorld = false;
        for (std::size_t i = 0; i < m_listPiece.GetCount(); ++i)
        {
            CEntity& entity = m_listPiece.GetAt(i);
            // Asked for, the spelling is every name's.
            if (m_switches.m_bAbbreviations)
                entity.ForgetSpellings();
            if (!m_options.m_bUseComments && entity.HasField(kNetname))
                m_bNetnameShown = true;
            bWorld = bWorld || entity.GetClassname() == kWorldspawn;
            // More follows: the "}" did not end the file.
            if (!bEnd && entity.m_nCloseLineEnd == kNoLineEndRead)
                entity.m_nCloseLineEnd = kNoLineEnd;
        }
        FormatEntityList(m_out, m_listPiece, m_options, HullFile());
        // The first world took the hull file's brushes; a later one has
        // its own.
        if (bWorld)
            HullFile().Truncate();
        // The list keeps its first slot, so that its memory is not mapped
        // again for every entity.
        if (m_nInPiece > 0)
        {
            m_listPiece.SetSize(1);
            m_listPiece.GetAt(0) = CEntity();
        }
        m_nInPiece = 0;
        m_listPiece.m_strHeader.clear();
        m_bHeaderDue = false;
    }

    // The held entity joins the piece to write, in a slot kept from the last.
    void Put()
    {
        if (m_nInPiece < m_listPiece.GetCount())
            m_listPiece.GetAt(m_nInPiece) = std::move(m_held);
        else
            m_listPiece.AddNew() = std::move(m_held);
        ++m_nInPiece;
    }

    std::ostream& m_out;
    const CEntityList& m_listRead;
    const CEntityReader& m_reader;
    const CConvertSwitches& m_switches;
    const CWriterOptions& m_optionsRead;
    CWriterOptions m_options;
    CEntityList m_listPiece;
    std::size_t m_nInPiece = 0;
    CEntity m_held;
    bool m_bHeld = false;
    bool m_bHeaderDue = true;
    bool m_bNetnameShown = false;
};

EPass ConvertPass(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches)
{
    const std::optional<CFileStamp> stamp = CFileStamp::Of(strIn);
    std::string strReason;
    const std::unique_ptr<CFileStream> pStream = CFileStream::Open(strIn, strReason);
    if (!pStream)
        return EPass::Failed;
    CSafeFileWriter writer(strOut);
    std::ostream* pOut = writer.Open(strReason);
    if (!pOut)
        return EPass::Failed;
    CHullFile& hull = HullFile();
    hull.Truncate();
    hull.TakeReadError();

    CWriterOptions optionsRead;
    CEntityList listRead;
    listRead.m_nFileKind = GetFileKind(strIn);
    CEntityReader reader(pStream->Stream(), optionsRead, hull);
    CPieceWriter pieces(*pOut, listRead, reader, switches, optionsRead, GetFileKind(strOut));
    bool bEntity = false;
    reader.ParseEntityList(listRead, [&](CEntity& entity, const CEntityPlaces*) {
        if (entity.m_bDeleted)
            return;
        bEntity = true;
        pieces.Add(entity);
    });
    if (pStream->HasReadError() || (!bEntity && !pStream->IsBlankSoFar()))
        return EPass::Failed;
    pieces.End();
    if (!switches.m_bComments && optionsRead.m_bUseComments && pieces.ShowedNetname())
        return EPass::NetnameShownEarly;
    if (!hull.TakeReadError().empty() || (strIn == strOut && CFileStamp::Of(strIn) != stamp))
        return EPass::Failed;
    return writer.Commit(strReason) ? EPass::Written : EPass::Failed;
}
} // namespace

bool ConvertTextStreaming(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches)
{
    if (!IsTextKind(GetFileKind(strIn)) || !IsTextKind(GetFileKind(strOut)))
        return false;
    EPass nPass = ConvertPass(strIn, strOut, switches);
    if (nPass == EPass::NetnameShownEarly)
    {
        // Hiding is now known to be on from the start.
        CConvertSwitches hiding = switches;
        hiding.m_bComments = true;
        nPass = ConvertPass(strIn, strOut, hiding);
    }
    HullFile().Truncate();
    return nPass == EPass::Written;
}

void ConvertByDocument(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches,
                       const CCommandLine& args)
{
    CTavikDoc& doc = RunDocument();
    OpenOperand(doc, strIn, args);
    // Asked for, the spelling is every name's, not only the new ones'.
    if (switches.m_bAbbreviations)
        doc.SetUseAbbreviations(*switches.m_bAbbreviations);
    if (switches.m_bComments)
        doc.GetWriterOptions().m_bUseComments = *switches.m_bComments;
    SaveOperand(doc, strOut, args);
}
