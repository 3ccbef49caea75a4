// tavik-ent: the editor's entity reader and writer for scripts and batch work.

#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "document/SafeFileWriter.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/EntityWriter.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// A failure the user can cause; its text is the one line printed.
struct CCliError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

constexpr std::string_view kGameNames[] = {"Quake", "TeamFortress", "Quake II", "TeamFortress II", "unknown"};

struct CCommand
{
    std::string_view m_strName;
    std::string_view m_strUsage;
    std::string_view m_strHelp;
    std::function<int(const std::vector<std::string>&)> m_fnRun;
};

bool IsHelp(const std::vector<std::string>& aArgs)
{
    for (const std::string& str : aArgs)
    {
        if (str == "--help" || str == "-h")
            return true;
    }
    return false;
}

std::string ReadFileText(const std::string& strPath)
{
    errno = 0;
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        throw CCliError("Unable to open " + strPath + ": " + std::strerror(errno));
    std::string strText = ReadWholeStream(in);
    if (in.bad())
        throw CCliError("Unable to read " + strPath + ": " + std::strerror(errno));
    return strText;
}

int RequireKind(const std::string& strPath, std::initializer_list<int> aAllowed)
{
    const int nKind = GetFileKind(strPath);
    for (int n : aAllowed)
    {
        if (n == nKind)
            return nKind;
    }
    throw CCliError("Unsupported file type: " + strPath);
}

void LoadText(const std::string& strPath, CEntityList& list)
{
    list.m_nFileKind = RequireKind(strPath, {KIND_MAP, KIND_ENT});
    const std::string strText = ReadFileText(strPath);
    CEntityReader(strText).ParseEntityList(list);
}

bool ParseSwitch(const std::string& strValue, const std::string& strOption)
{
    if (strValue == "on")
        return true;
    if (strValue == "off")
        return false;
    throw CCliError(strOption + " takes on or off, not '" + strValue + "'");
}

int RunList(const std::vector<std::string>& aArgs)
{
    std::optional<std::string> strFile;
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        if (aArgs[i] == "--map-type")
        {
            if (i + 1 >= aArgs.size())
                throw CCliError("--map-type needs a value from 0 to 3");
            const std::string& strType = aArgs[++i];
            if (strType.size() != 1 || strType[0] < '0' || strType[0] > '3')
                throw CCliError("--map-type takes 0 to 3, not '" + strType + "'");
            SetMapType(strType[0] - '0');
        }
        else if (!strFile)
            strFile = aArgs[i];
        else
            throw CCliError("list takes one file, not also '" + aArgs[i] + "'");
    }
    if (!strFile)
        throw CCliError("list needs a file");

    CEntityList list;
    LoadText(*strFile, list);
    std::string strOut;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        strOut += std::to_string(i);
        strOut += '\t';
        strOut += entity.GetClassname();
        strOut += '\t';
        strOut += entity.GetNetname();
        strOut += '\t';
        strOut += entity.m_bHasBrushes ? 'B' : '-';
        strOut += entity.m_bCommented ? 'C' : '-';
        strOut += entity.m_bDeleted ? 'D' : '-';
        strOut += '\t';
        const int nGame = entity.m_nGameCode >= 0 && entity.m_nGameCode <= GAME_UNKNOWN ? entity.m_nGameCode : GAME_UNKNOWN;
        strOut += std::to_string(entity.m_nGameCode);
        strOut += ' ';
        strOut += kGameNames[nGame];
        strOut += '\n';
    }
    std::cout << strOut;
    return 0;
}

int RunConvert(const std::vector<std::string>& aArgs)
{
    std::vector<std::string> aFiles;
    std::optional<bool> bAbbreviations, bComments;
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        const std::string& str = aArgs[i];
        if (str == "--abbreviations" || str == "--comments")
        {
            if (i + 1 >= aArgs.size())
                throw CCliError(str + " needs on or off");
            (str == "--abbreviations" ? bAbbreviations : bComments) = ParseSwitch(aArgs[++i], str);
        }
        else
            aFiles.push_back(str);
    }
    if (aFiles.size() != 2)
        throw CCliError("convert needs an input and an output file");

    CEntityList list;
    LoadText(aFiles[0], list);
    const int nOutKind = RequireKind(aFiles[1], {KIND_MAP, KIND_ENT});
    CWriterOptions& options = WriterOptions();
    if (bAbbreviations)
        options.m_bUseAbbreviations = *bAbbreviations;
    if (bComments)
        options.m_bUseComments = *bComments;
    list.m_nFileKind = nOutKind;

    CSafeFileWriter writer(aFiles[1]);
    std::string strError;
    std::ostream* pOut = writer.Open(strError);
    if (pOut)
        FormatEntityList(*pOut, list);
    if (!pOut || !writer.Commit(strError))
        throw CCliError("Unable to write " + aFiles[1] + ": " + strError);
    return 0;
}

const std::vector<CCommand>& Commands()
{
    static const std::vector<CCommand> s_aCommands = {
        {"list", "tavik-ent list FILE [--map-type 0..3]",
         "Prints one line per entity, in file order, with tab-separated columns:\n"
         "  index, classname, netname, flags, game code and game name.\n"
         "Flags: B tied to brushes, C commented out, D deleted (never written),\n"
         "'-' where a flag is off. The game code is taken under the map type:\n"
         "  0 Quake (default), 1 TeamFortress, 2 Quake II, 3 TeamFortress II.\n"
         "FILE is a .map or .ent file.",
         RunList},
        {"convert", "tavik-ent convert IN OUT [--abbreviations on|off] [--comments on|off]",
         "Reads IN and writes OUT, each of the kind its name ends in (.map, .ent).\n"
         "Short TeamFortress names and netnames hidden in comments are written\n"
         "back the way IN used them unless the switches say otherwise:\n"
         "  --abbreviations  write goal field names and classnames in short form\n"
         "  --comments       keep netnames behind \"//TK \" comment markers\n"
         "OUT is replaced only once it was written whole.",
         RunConvert},
    };
    return s_aCommands;
}

void PrintUsage(std::ostream& out)
{
    out << "Usage: tavik-ent COMMAND [ARGS]   (tavik-ent COMMAND --help for more)\n\nCommands:\n";
    for (const CCommand& cmd : Commands())
        out << "  " << cmd.m_strUsage << '\n';
}
} // namespace

int main(int argc, char** argv)
{
    BuildClassnameLists();
    std::vector<std::string> aArgs(argv + 1, argv + argc);
    if (aArgs.empty())
    {
        PrintUsage(std::cerr);
        return 1;
    }
    if (aArgs[0] == "--help" || aArgs[0] == "-h" || aArgs[0] == "help")
    {
        PrintUsage(std::cout);
        return 0;
    }
    if (aArgs[0] == "--version")
    {
        std::cout << "tavik-ent " << TAVIK_VERSION << '\n';
        return 0;
    }
    for (const CCommand& cmd : Commands())
    {
        if (cmd.m_strName != aArgs[0])
            continue;
        std::vector<std::string> aRest(aArgs.begin() + 1, aArgs.end());
        if (IsHelp(aRest))
        {
            std::cout << "Usage: " << cmd.m_strUsage << "\n\n" << cmd.m_strHelp << '\n';
            return 0;
        }
        try
        {
            return cmd.m_fnRun(aRest);
        }
        catch (const std::exception& e)
        {
            std::cerr << "tavik-ent: " << e.what() << '\n';
            return 1;
        }
    }
    std::cerr << "tavik-ent: unknown command '" << aArgs[0] << "'\n";
    PrintUsage(std::cerr);
    return 1;
}
