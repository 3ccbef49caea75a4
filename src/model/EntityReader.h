// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/EntityPlaces.h"
#include "model/FieldMap.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CEntity;
class CEntityList;
class CHullFile;
class CText;
class CTextBuffer;
struct CWriterOptions;

// Reads entity text (map files, entity files, a compiled map's entity
// lump, pasted text) into the model, line by line. Nothing is ever
// reported: text that is not understood is skipped, and the end of the
// input ends whatever was being read.
class CEntityReader
{
public:
    static constexpr std::size_t kDefaultWindow = 1 << 20;

    // Reads a text held in memory, which must outlive the reader. Reading
    // turns writer options on when the text uses short names or hidden
    // netnames, and appends the worldspawn brushes of a text map to the
    // hull file.
    CEntityReader(std::string_view strText, CWriterOptions& options, CHullFile& hull);
    // Reads a stream through a window (a megabyte unless told) that is
    // filled again as the reading goes on, so a large map is never held
    // whole. The window grows for a line longer than half of it.
    CEntityReader(std::istream& in, CWriterOptions& options, CHullFile& hull, std::size_t nWindow = kDefaultWindow);
    // Reads a buffer that the list read into keeps: keys, values and brush
    // text stay where they lie in it instead of being copied.
    CEntityReader(std::shared_ptr<const CTextBuffer> pBuffer, CWriterOptions& options, CHullFile& hull);
    // The same with the program's own options and hull file.
    explicit CEntityReader(std::string_view strText);
    explicit CEntityReader(std::istream& in);

    // Appends every entity of the text to the list (header lines first).
    void ParseEntityList(CEntityList& list);
    // The same, handing each entity to fnEntity as soon as it is read and
    // then letting it go, so that the list keeps only the file's own text
    // around them and memory does not grow with the file. While the list
    // records places, the entity's are handed over with it instead.
    using CEntitySink = std::function<void(CEntity&, const CEntityPlaces*)>;
    void ParseEntityList(CEntityList& list, const CEntitySink& fnEntity);
    // Whether the text holds an entity with a field, as ParseEntityList
    // would find it; reads no further than that field.
    bool HoldsAnEntity();
    // Reads the next entity: skips to its "{" and stops after its "}". The
    // whole lines skipped are added to the entity's leading text.
    void ParseEntity(CEntity& entity);
    // Whether a worldspawn came before, so that a new one keeps its brushes
    // with it (ParseEntityList finds out from the list itself).
    void SetWorldTaken(bool bTaken) { m_bWorldTaken = bTaken; }
    // For a document that is only looked at: brush text is not kept, and
    // an entity that had some of its own holds kBrushesLeftOut instead, so
    // that it still tells a brush entity of a text map. The world's
    // brushes reach no hull file.
    void LeaveOutBrushes() { m_bLeaveOutBrushes = true; }
    static constexpr std::string_view kBrushesLeftOut = "// brushes left out\n";
    // For a stream whose entities are written as they are handed over: each
    // comes with its text as read, which lies in the window until the next
    // one is read. An entity whose text would not fit twice the window ends
    // the reading there, and TextTooLong says so.
    void KeepEntityText() { m_bKeepText = true; }
    bool TextTooLong() const { return m_bTextTooLong; }
    // For entities that are only written as they were read: one of plain
    // field lines ("key" "value", one a line, its braces on lines of their
    // own) and no world is handed over as its text alone, without fields,
    // in an entity of the reader's that the sink must leave as it is.
    void PassPlainEntitiesAsText() { m_bPlainAsText = true; }
    // Consumes the literal when the text continues with it.
    bool MatchLiteral(std::string_view strLiteral);

    bool AtEnd();
    // The first line end read so far (kNoLineEnd while none was): what the
    // list is given as its own once the text is read.
    std::uint8_t GetFirstLineEnd() const { return m_nFirstLineEnd; }
    // Characters consumed since the start of the input.
    std::size_t GetPosition() const { return m_nBase + m_nPos; }

private:
    // Reads more of the stream into the window, keeping what is not
    // consumed yet; false when the input has nothing more.
    bool Refill();
    // True when nBytes are in hand from the current position.
    bool Ensure(std::size_t nBytes);
    // The next line without its line end, which LineEnd gives until the
    // next read (a line feed where the text ended without one).
    bool ReadLine(std::string_view& strLine);
    std::string_view LineEnd() const;
    // True when the text continues with the literal nOffset characters on.
    bool HasAt(std::size_t nOffset, std::string_view strLiteral);
    // Reads a line of this program's header, which ends as its first line
    // did even where the file's own line ends run on from it.
    void SkipOwnLine(std::string_view strOwnEnd);
    // Reads one brush block whose "{" was just met; strRest receives
    // what follows its closing "}" on that line.
    void ReadBrushBlock(CEntity& entity, std::string_view& strRest, std::string_view strBrace);
    // Copies a block whose lines hold no marker and no carriage return in
    // one piece; false (nothing consumed) when it cannot.
    bool CopyPlainBlock(CEntity& entity, std::string_view& strRest);
    // Passes over a block whose text is left out, up to the line with its
    // closing "}"; false when the text ends first.
    bool SkipBlock(std::string_view& strRest);
    // Adds block text (one line, or lines joined by line ends) and strEnd.
    void EmitBlockLine(CEntity& entity, std::string_view strText, std::string_view strEnd);
    // A worldspawn read makes every later one keep its brushes with it.
    void NoteWorld(const CEntity& entity);
    // Whether the entity just read is written as strText, its text as read,
    // while nobody changes it: the writer would write it so but for spacing.
    bool KeepsItsText(const CEntity& entity, std::string_view strText) const;
    // Reads an entity of plain field lines at the current position into
    // entity's text as read; false (nothing consumed) when the text there
    // is anything else.
    bool ReadPlainEntity(CEntity& entity);
    // Reads a value whose closing quote is on a later line; strHead is its
    // part on the line just read. False (nothing consumed) when a brace or
    // the end of the text comes before the quote.
    bool ReadValueOverLines(std::string_view strHead, std::string_view& strRest);
    void FlushHeldComments(CEntity& entity);
    // Hands the brush text gathered for the entity over to it.
    void FinishBrushes(CEntity& entity);
    // strComment runs from its "//" to the end of its line.
    void AppendComment(CEntity& entity, std::string_view strComment, std::string_view strLineEnd);
    // Adds to the brush text of the entity being read.
    void AddBrushText(std::string_view strPiece);
    void Hold(std::string_view strLine, std::string_view strEnd);
    void ClearHeld();
    bool InBuffer(const char* p, std::size_t nLength) const;
    // Where the first commented-entity marker that starts in [nFrom, nTo)
    // of the text in hand starts, or npos.
    std::size_t FindMarker(std::size_t nFrom, std::size_t nTo);
    // Hands the world's brush text gathered in the kept buffer to the hull file.
    void FlushWorldRun();
    // Counts the line ends of the text in hand before nPos (into the text
    // in hand); done before text is let go, so no line is missed.
    void CountLinesTo(std::size_t nPos);
    CTextPlace PlaceAt(std::size_t nPos);
    // A slice when the text lies in the kept buffer, else a copy.
    CText KeptText(std::string_view str) const;

    std::istream* m_pIn = nullptr;
    std::string m_strWindow; // stream input in hand
    std::string_view m_strText; // the text in hand: all of it, or the window
    std::size_t m_nPos = 0; // into m_strText
    std::size_t m_nBase = 0; // input characters before m_strText
    // Counting lines, only while places are recorded: the entity being
    // read, how far the text was counted, the line there and its start
    // (positions from the start of the input).
    CEntityPlaces* m_pPlaces = nullptr;
    bool m_bCountLines = false; // whether the list being read records places
    std::size_t m_nCounted = 0;
    std::size_t m_nLine = 1;
    std::size_t m_nLineStart = 0;
    std::size_t m_nWindow = kDefaultWindow;
    bool m_bInputEnded = true;
    CWriterOptions& m_options;
    CHullFile& m_hull;
    std::string_view m_strLineEnd; // of the line read last
    std::string m_strLineEndKept; // that line end, once the window moved under it
    bool m_bWorldTaken = false; // a worldspawn was read: the hull file is its
    std::string m_strKey, m_strValue; // a value read over several lines
    std::string m_strLastKey;
    std::shared_ptr<const CTextBuffer> m_pBuffer; // when reading one the list keeps
    std::vector<std::string_view> m_aHeld; // comment lines waiting to see what follows them, line ends included
    std::deque<std::string> m_aHeldCopies; // their text, unless it lies in the kept buffer
    std::string m_strScratch; // a block line with its markers taken out
    std::string m_strBrushes; // the brush text of the entity being read, once copied
    std::string_view m_strBrushRun; // until then: where it lies in the kept buffer
    bool m_bBrushesCopied = false;
    bool m_bLeaveOutBrushes = false;
    bool m_bBrushesLeftOut = false; // the entity being read had brush text of its own
    std::size_t m_nMarkerFrom = std::string_view::npos; // FindMarker searched from here (npos: not yet)...
    std::size_t m_nMarkerTo = 0; // ...up to here...
    bool m_bMarkerAtTo = false; // ...and found a marker there
    std::size_t m_nLineFrom = 0; // ReadLine searched from here...
    std::size_t m_nLineEndAt = std::string_view::npos; // ...found the line end here (npos: not yet)...
    std::size_t m_nLineNext = 0; // ...and the next line here
    CFieldMap m_mapGathered; // room the fields of the entity being read gather in
    bool m_bStopAtField = false; // the first field read ends the reading...
    bool m_bFieldFound = false; // ...and is noted here
    bool m_bEntityFound = false; // the entity read last had a "{"
    bool m_bAtLineStart = true; // the next entity's "{" is looked for from a line's start
    std::uint8_t m_nFirstLineEnd = 0; // of the text, once a line ended
    std::string m_strSkipped; // the text before its "{", or up to the end without one
    std::size_t m_nLineAt = std::string_view::npos; // where the first entity's line starts, when known
    // What of the entity being read its text as read may not keep: a brush
    // block, fields behind a netname marker and how many were netnames.
    bool m_bBlockRead = false;
    std::size_t m_nMarkedFields = 0;
    std::size_t m_nHiddenNetnames = 0;
    std::string_view m_strWorldRun; // world text in the kept buffer not handed to the hull file yet
    bool m_bKeepText = false;
    bool m_bTextTooLong = false;
    bool m_bPlainAsText = false;
    // Where the text of the entity being read starts (from the start of the
    // input), which a refill keeps in the window; npos: nothing is kept.
    std::size_t m_nKeepFrom = std::string_view::npos;
};

// Reads what is left of a stream into memory.
std::string ReadWholeStream(std::istream& in);

// Stream forms of the reader, over the program's options and hull file.
std::istream& ParseEntityList(std::istream& in, CEntityList& list);
// Reads one entity and leaves the stream after it (when it can seek).
std::istream& ParseEntity(std::istream& in, CEntity& entity);
bool MatchLiteral(std::istream& in, std::string_view strLiteral);
