#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class CEntity;
class CEntityList;
class CHullFile;
struct CWriterOptions;

// Reads entity text (map files, entity files, a compiled map's entity
// lump, pasted text) into the model. The text is held whole in memory
// and scanned line by line; nothing is ever reported: text that is not
// understood is skipped, and the end of the input ends whatever was
// being read.
class CEntityReader
{
public:
    // The text must outlive the reader. Reading turns writer options on
    // when the text uses short names or hidden netnames, and appends the
    // worldspawn brushes of a text map to the hull file.
    CEntityReader(std::string_view strText, CWriterOptions& options, CHullFile& hull);
    // The same with the program's own options and hull file.
    explicit CEntityReader(std::string_view strText);

    // Appends every entity of the text to the list (header lines first).
    void ParseEntityList(CEntityList& list);
    // Reads the next entity: skips to its "{" and stops after its "}".
    void ParseEntity(CEntity& entity);
    // Consumes the literal when the text continues with it.
    bool MatchLiteral(std::string_view strLiteral);

    bool AtEnd() const { return m_nPos >= m_strText.size(); }
    std::size_t GetPosition() const { return m_nPos; }

private:
    bool ReadLine(std::string_view& strLine);
    void SkipLine();
    // Reads one brush block whose "{" was just met; strRest receives
    // what follows its closing "}" on that line.
    void ReadBrushBlock(CEntity& entity, std::string_view& strRest);
    void FlushHeldComments(CEntity& entity, std::string_view strLastKey);

    std::string_view m_strText;
    std::size_t m_nPos = 0;
    CWriterOptions& m_options;
    CHullFile& m_hull;
    std::vector<std::string_view> m_aHeld; // comment lines waiting to see what follows them
    std::string m_strScratch;              // a block line with its markers taken out
};

// Reads what is left of a stream into memory.
std::string ReadWholeStream(std::istream& in);

// Stream forms of the reader, over the program's options and hull file.
std::istream& ParseEntityList(std::istream& in, CEntityList& list);
// Reads one entity and leaves the stream after it (when it can seek).
std::istream& ParseEntity(std::istream& in, CEntity& entity);
bool MatchLiteral(std::istream& in, std::string_view strLiteral);
