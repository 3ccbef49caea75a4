// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

class CEntity;
class CEntityList;
class CHullFile;
class CTextSink;
struct CWriterOptions;

// The three lines that head every map or entity file this program writes:
// its name and version, then what it is.
std::string ProgramHeader(std::string_view strLineEnd);

// Writes entities back as entity text in the grammar the reader accepts.
// Each entity's file kind is set to the list's before it is written.
// Deleted entities are left out; worldspawn brushes come from the hull file.
// The program's header follows the stored header's "// Game:" and
// "// Format:" lines, and precedes the rest of it.
void FormatEntityList(std::string& strOut, CEntityList& list, const CWriterOptions& options, CHullFile& hull);
void FormatEntity(std::string& strOut, CEntity& entity, const CWriterOptions& options, CHullFile& hull);

// Stream forms, over the program's options and hull file; the text goes
// out in large pieces.
std::ostream& FormatEntityList(std::ostream& out, CEntityList& list);
std::ostream& FormatEntityList(std::ostream& out, CEntityList& list, const CWriterOptions& options, CHullFile& hull);
std::ostream& FormatEntity(std::ostream& out, CEntity& entity);

// Writes a list's text a part at a time, byte for byte as FormatEntityList
// writes it whole: the header, each entity as it comes, the trailer. The
// list gives the file's settings (kind, header, line end, the file as
// read, the trailer once the last entity is written), not its entities,
// so that entities can be written as they are read. The text goes to
// strOut, and on to pOut whenever it holds a quarter megabyte, when there is one.
class CEntityListWriter
{
public:
    CEntityListWriter(std::string& strOut, std::ostream* pOut, const CEntityList& list, const CWriterOptions& options,
                      CHullFile& hull);
    ~CEntityListWriter();
    CEntityListWriter(const CEntityListWriter&) = delete;
    CEntityListWriter& operator=(const CEntityListWriter&) = delete;

    // bEntities: an entity is written after it; with none the trailer is
    // the end of the header.
    void WriteHeader(bool bEntities);
    // bLast: no other entity is written after this one.
    void WriteEntity(CEntity& entity, bool bLast);
    // And hands on what is still buffered.
    void WriteTrailer();
    // Whether WriteEntity would write the entity as its text as read, which
    // the writer's options do not change.
    bool WritesAsRead(const CEntity& entity) const;

private:
    bool TakesTheHull(const CEntity& entity) const;

    std::unique_ptr<CTextSink> m_pSink;
    const CEntityList& m_list;
    const CWriterOptions& m_options;
    CHullFile& m_hull;
    std::string_view m_strNewLine; // ends the lines that were never read: the file's first line end
    bool m_bOwnKind = false;
    bool m_bAsRead = false;
    bool m_bHullGiven = false; // a world was written with the hull file's brushes
    bool m_bTrailerInHeader = false;
};
