// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TextConvert.h"

#include "cli/CliSupport.h"
#include "document/FileStamp.h"
#include "document/TavikDoc.h"
#include "document/TextCheck.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/EntityWriter.h"
#include "model/FieldKeys.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/LineEnd.h"
#include "model/SafeFileWriter.h"
#include "model/TextBuffer.h"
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
    // Reading turned an option on after entities were written as if it
    // were off; the whole file is known to need it now.
    OptionsLate,
};

// Hands entities to the document's writer in small lists, so that each is
// written as the whole list would write it: the header before the first,
// the world's brushes with the first worldspawn, the trailer after the
// last, no line end after a "}" that ended the file, and an entity nobody
// changed as it was read.
class CPieceWriter
{
public:
    CPieceWriter(std::ostream& out, const CEntityList& listRead, const CEntityReader& reader,
                 const CConvertSwitches& switches, const CWriterOptions& optionsRead,
                 const std::optional<CWriterOptions>& optionsFinal, EFileKind nKind)
        : m_out(out), m_listRead(listRead), m_reader(reader), m_switches(switches), m_optionsRead(optionsRead),
          m_optionsFinal(optionsFinal)
    {
        m_listPiece.m_nFileKind = nKind;
        m_listPiece.m_asRead.m_pText = listRead.m_asRead.m_pText;
        m_listPiece.m_asRead.m_nKind = listRead.m_nFileKind;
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
    // The options of the file as reading stood when the first piece was
    // written (those of the whole file when they were known).
    const std::optional<CWriterOptions>& Assumed() const { return m_optionsAssumed; }

private:
    void Write(bool bEnd)
    {
        if (m_bHeld)
            Put();
        m_bHeld = false;
        m_listPiece.SetSize(m_nInPiece);
        m_listPiece.m_nLineEnd = bEnd ? m_listRead.m_nLineEnd : m_reader.GetFirstLineEnd();
        m_listPiece.m_bWriteHeader = m_bHeaderDue && m_listRead.m_bWriteHeader;
        m_listPiece.m_asRead.m_bByteOrderMark = m_bHeaderDue && m_listRead.m_asRead.m_bByteOrderMark;
        if (m_bHeaderDue)
            m_listPiece.m_strHeader = m_listRead.m_strHeader;
        if (bEnd)
            m_listPiece.m_strTrailer = m_listRead.m_strTrailer;
        // As the document's options stand once the whole file is read.
        const CWriterOptions optionsRead = m_optionsFinal.value_or(m_optionsRead);
        if (!m_optionsAssumed)
            m_optionsAssumed = optionsRead;
        m_listPiece.m_asRead.m_options = optionsRead;
        m_listPiece.m_asRead.m_nHullSize = HullFile().GetSize();
        CWriterOptions options;
        options.m_bUseAbbreviations = m_switches.m_bAbbreviations.value_or(optionsRead.m_bUseAbbreviations);
        options.m_bUseComments = m_switches.m_bComments.value_or(optionsRead.m_bUseComments);
        bool bWorld = false;
        for (std::size_t i = 0; i < m_listPiece.GetCount(); ++i)
        {
            CEntity& entity = m_listPiece.GetAt(i);
            // Asked for, the spelling is every name's.
            if (m_switches.m_bAbbreviations)
                entity.ForgetSpellings();
            bWorld = bWorld || entity.GetClassname() == kWorldspawn;
            // More follows: the "}" did not end the file.
            if (!bEnd && entity.m_nCloseLineEnd == kNoLineEndRead)
                entity.m_nCloseLineEnd = kNoLineEnd;
        }
        FormatEntityList(m_out, m_listPiece, options, HullFile(), m_bWorldGiven);
        m_bWorldGiven = m_bWorldGiven || bWorld;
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
    const std::optional<CWriterOptions>& m_optionsFinal;
    std::optional<CWriterOptions> m_optionsAssumed;
    CEntityList m_listPiece;
    std::size_t m_nInPiece = 0;
    CEntity m_held;
    bool m_bHeld = false;
    bool m_bHeaderDue = true;
    bool m_bWorldGiven = false;
};

// optionsFinal: the options reading the whole file gives, when known.
EPass ConvertPass(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches,
                  std::optional<CWriterOptions>& optionsFinal)
{
    const std::optional<CFileStamp> stamp = CFileStamp::Of(strIn);
    std::string strReason;
    // The file is kept as the document keeps it (mapped when large), so
    // that an entity nobody changes is written from its bytes; only the
    // entities are let go one by one.
    std::shared_ptr<const CTextBuffer> pText = CTextBuffer::Load(strIn, strReason);
    if (!pText || pText->HasReadError() || !CTextCheck::LooksLikeEntityText(pText->GetText(), strReason))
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
    CEntityReader reader(std::move(pText), optionsRead, hull);
    std::optional<CPieceWriter> pieces;
    reader.ParseEntityList(listRead, [&](CEntity& entity, const CEntityPlaces*) {
        if (entity.m_bDeleted)
            return;
        // Made once the reader has handed the list the file it keeps.
        if (!pieces)
            pieces.emplace(*pOut, listRead, reader, switches, optionsRead, optionsFinal, GetFileKind(strOut));
        pieces->Add(entity);
    });
    if (!pieces)
        pieces.emplace(*pOut, listRead, reader, switches, optionsRead, optionsFinal, GetFileKind(strOut));
    pieces->End();
    if (!optionsFinal && pieces->Assumed() != optionsRead)
    {
        optionsFinal = optionsRead;
        return EPass::OptionsLate;
    }
    if (!hull.TakeReadError().empty() || (strIn == strOut && CFileStamp::Of(strIn) != stamp))
        return EPass::Failed;
    return writer.Commit(strReason) ? EPass::Written : EPass::Failed;
}
} // namespace

bool ConvertTextStreaming(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches)
{
    if (!IsTextKind(GetFileKind(strIn)) || !IsTextKind(GetFileKind(strOut)))
        return false;
    std::optional<CWriterOptions> optionsFinal;
    EPass nPass = ConvertPass(strIn, strOut, switches, optionsFinal);
    // Once more, the file's options known from the start.
    if (nPass == EPass::OptionsLate)
        nPass = ConvertPass(strIn, strOut, switches, optionsFinal);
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
