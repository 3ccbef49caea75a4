// tavik-ent: the editor's entity reader and writer for scripts and batch work.

#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "document/DocHost.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "model/FileKind.h"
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

// The document's host for a run without a window: the one file a
// command names stands in for the open dialog, and every message the
// document would show ends the command with that message.
class CCliDocHost : public CDocHost
{
public:
    std::optional<std::string> m_strOpenAnswer;
    std::vector<std::string> m_aMessages;

    void ShowMessage(const std::string& strText) override { m_aMessages.push_back(strText); }
    // Nobody is there to answer: the run goes on, and a warning the
    // question carries is printed without the question.
    bool AskYesNo(const std::string& strText) override
    {
        std::cerr << "tavik-ent: warning: " << strText.substr(0, strText.find("\n\n")) << '\n';
        return true;
    }
    std::optional<std::string> AskOpenFileName(const CFileDialogRequest&) override { return m_strOpenAnswer; }
    std::optional<std::string> AskSaveFileName(const CFileDialogRequest&) override { return std::nullopt; }
    void AddToRecentFileList(int, const std::string&) override {}
    void FileNew() override {}
    bool OpenDocumentFile(const std::string&) override { return false; }

    void ThrowIfTold()
    {
        if (m_aMessages.empty())
            return;
        // A message box may take several lines; a script reads one.
        std::string strLine;
        for (char c : m_aMessages.front())
        {
            if (c != '\n')
                strLine += c;
            else if (!strLine.empty())
                strLine += std::string_view(".!?:").find(strLine.back()) == std::string_view::npos ? ". " : " ";
        }
        throw CCliError(strLine);
    }
};

// A compiled map that cannot be loaded is reported the way the compiled-
// map tools of the trade do it, on standard output.
struct CBspLoadFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

void CheckCompiledMap(const std::string& strPath)
{
    if (GetFileKind(strPath) != KIND_BSP)
        return;
    try
    {
        CBspFile().Load(strPath);
    }
    catch (const CBspError& e)
    {
        throw CBspLoadFailure(e.what());
    }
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

void Open(CTavikDoc& doc, CCliDocHost& host, const std::string& strPath)
{
    // One command, no undo: a snapshot would only copy the whole map.
    doc.DisableCheckPoint();
    RequireKind(strPath, {KIND_MAP, KIND_ENT, KIND_BSP});
    CheckCompiledMap(strPath);
    doc.OnOpenDocument(strPath);
    host.ThrowIfTold();
}

void Save(CTavikDoc& doc, CCliDocHost& host, const std::string& strPath)
{
    RequireKind(strPath, {KIND_MAP, KIND_ENT, KIND_BSP});
    if (!doc.OnSaveDocument(strPath))
        host.ThrowIfTold();
    host.ThrowIfTold();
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

    CCliDocHost host;
    CTavikDoc doc(host);
    Open(doc, host, *strFile);
    const CEntityList& list = doc.GetEntityList();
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
        strOut += std::to_string(nGame);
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

    CCliDocHost host;
    CTavikDoc doc(host);
    Open(doc, host, aFiles[0]);
    RequireKind(aFiles[1], {KIND_MAP, KIND_ENT, KIND_BSP});
    CWriterOptions& options = WriterOptions();
    if (bAbbreviations)
        options.m_bUseAbbreviations = *bAbbreviations;
    if (bComments)
        options.m_bUseComments = *bComments;
    Save(doc, host, aFiles[1]);
    return 0;
}

int RunReplace(const std::vector<std::string>& aArgs)
{
    std::vector<std::string> aFiles;
    std::optional<std::string> strOut;
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        if (aArgs[i] == "-o" || aArgs[i] == "--output")
        {
            if (i + 1 >= aArgs.size())
                throw CCliError(aArgs[i] + " needs a file");
            strOut = aArgs[++i];
        }
        else
            aFiles.push_back(aArgs[i]);
    }
    if (aFiles.size() != 2 || !strOut)
        throw CCliError("replace needs MAP.bsp ENTITIES -o OUT.bsp");
    RequireKind(aFiles[0], {KIND_BSP});
    RequireKind(aFiles[1], {KIND_MAP, KIND_ENT});
    RequireKind(*strOut, {KIND_BSP});

    CCliDocHost host;
    CTavikDoc doc(host);
    Open(doc, host, aFiles[0]);
    host.m_strOpenAnswer = aFiles[1];
    doc.OnFileReplace();
    host.ThrowIfTold();
    Save(doc, host, *strOut);
    return 0;
}

int RunInfo(const std::vector<std::string>& aArgs)
{
    if (aArgs.size() != 1)
        throw CCliError("info needs one compiled map");
    RequireKind(aArgs[0], {KIND_BSP});
    CBspFile bsp;
    try
    {
        bsp.Load(aArgs[0]);
    }
    catch (const CBspError& e)
    {
        throw CBspLoadFailure(e.what());
    }
    std::string strOut = "format\t" + std::string(bsp.GetFormat().m_strName) + "\n";
    for (const CBspLumpInfo& lump : bsp.GetLumps())
    {
        strOut += lump.m_bExtension ? "bspx\t" : "lump\t";
        strOut += lump.m_strName + "\t" + std::to_string(lump.m_nOffset) + "\t" + std::to_string(lump.m_nLength) + "\n";
    }
    std::cout << strOut;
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
         "FILE is a .map, .ent or .bsp file.",
         RunList},
        {"convert", "tavik-ent convert IN OUT [--abbreviations on|off] [--comments on|off]",
         "Reads IN and writes OUT, each of the kind its name ends in (.map, .ent,\n"
         ".bsp). A .bsp is written only from a .bsp: its entity lump is replaced\n"
         "and every other lump is kept byte for byte. A .map or .ent made from a\n"
         ".bsp carries the numbered \"model\" fields of its brush entities.\n"
         "Short TeamFortress names and netnames hidden in comments are written\n"
         "back the way IN used them unless the switches say otherwise:\n"
         "  --abbreviations  write goal field names and classnames in short form\n"
         "  --comments       keep netnames behind \"//TK \" comment markers\n"
         "OUT is replaced only once it was written whole.",
         RunConvert},
        {"replace", "tavik-ent replace MAP.bsp ENTITIES -o OUT.bsp",
         "Writes OUT.bsp: the geometry of MAP.bsp with the entities of ENTITIES (a\n"
         ".map or .ent file) in place of its own, as Open, Replace Entities With\n"
         "and Save do in the editor. Brush entities get their \"model\" numbers in\n"
         "entity order. OUT.bsp is replaced only once it was written whole.",
         RunReplace},
        {"info", "tavik-ent info MAP.bsp",
         "Prints the format of a compiled map (BSP29, Hexen II BSP29, BSP2, 2PSB,\n"
         "HL BSP30 or Quake II IBSP38) and, one line each, every lump by its own name:\n"
         "  lump|bspx, name, offset, length (tab-separated)\n"
         "BSPX extension lumps follow the standard ones.",
         RunInfo},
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
        catch (const CBspLoadFailure& e)
        {
            std::cout << "************ ERROR ************\n" << e.what() << '\n';
            return 1;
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
