// SPDX-License-Identifier: GPL-3.0-or-later
// tavik-ent: the editor's entity reader and writer for scripts and batch work.

#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "catalogue/Catalogue.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "model/FileKind.h"
#include "model/InterruptCleanup.h"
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
struct CCommand
{
    std::string_view m_strName;
    std::string_view m_strUsage;
    std::string_view m_strHelp;
    // What exit status 0 and 1 mean for this command.
    std::string_view m_strSuccess;
    std::string_view m_strFailure;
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

bool ParseSwitch(const std::string& strValue, const std::string& strOption)
{
    if (strValue == "on")
        return true;
    if (strValue == "off")
        return false;
    throw CCliError(strOption + " takes on or off, not '" + strValue + "'");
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

    CTavikDoc& doc = RunDocument();
    Open(doc, aFiles[0]);
    RequireKind(aFiles[1], {KIND_MAP, KIND_ENT, KIND_BSP});
    CWriterOptions& options = WriterOptions();
    if (bAbbreviations)
        options.m_bUseAbbreviations = *bAbbreviations;
    if (bComments)
        options.m_bUseComments = *bComments;
    Save(doc, aFiles[1]);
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

    CTavikDoc& doc = RunDocument();
    Open(doc, aFiles[0]);
    ThrowIfFailed(doc.Replace(aFiles[1]));
    Save(doc, *strOut);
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
        {"list", "tavik-ent list FILE [--map-type 0..3] [--where QUERY] [--fields]",
         "Prints one line per entity, in file order, with tab-separated columns:\n"
         "  index, classname, netname, flags, game code and game name.\n"
         "Flags: B tied to brushes, C commented out, D deleted (never written),\n"
         "'-' where a flag is off. The game code is taken under the map type:\n"
         "  0 Quake (default), 1 TeamFortress, 2 Quake II, 3 TeamFortress II.\n"
         "  --where QUERY  only the entities the query matches (deleted ones never):\n"
         "                 light        classname contains \"light\" (case ignored)\n"
         "                 key=value    the field holds exactly value\n"
         "                 key~text     the field's value contains text (case ignored)\n"
         "                 key?         the entity has the field\n"
         "                 !term        not; terms separated by spaces all apply;\n"
         "                 a|b          either (binds closer than a space);\n"
         "                 \"a b\"        double quotes keep spaces inside a term.\n"
         "                 A malformed query is reported with its column; status 1.\n"
         "  --fields       after each entity, one line per field: a tab, the key,\n"
         "                 a tab and the value, in the entity's field order.\n"
         "FILE is a .map, .ent or .bsp file.",
         "the entities were listed (also when none matches)",
         "FILE cannot be read or is of a kind Tavik does not handle, the query\n"
         "     is malformed or an option is wrong",
         RunList},
        {"check", "tavik-ent check FILE [--map-type 0..3]",
         "Checks the map and prints one line per finding:\n"
         "  FILE: entity N (classname): severity: key: text\n"
         "Severities: error, warning, note. Checked: target, killtarget, pathtarget, combattarget and\n"
         "deathtarget name a targetname; a targetname something points at (note);\n"
         "every goal, group, goal item and spawn point number a TeamFortress\n"
         "field names exists; no goal number twice within goals and timers, goal\n"
         "items or spawn points; one info_tfdetect when TeamFortress entities are\n"
         "present; goal_state 1 to 4; class masks hold only class bits; every\n"
         "classname is known under the map type (0 Quake by default).\n"
         "Deleted and commented-out entities are not checked.",
         "no finding is an error (warnings and notes do not count)",
         "at least one finding is an error, or FILE cannot be read or an option\n"
         "     is wrong",
         RunCheck},
        {"graph", "tavik-ent graph FILE -o OUT.svg|OUT.dot|OUT.png",
         "Writes the TeamFortress goal graph of FILE, laid out by Graphviz's dot:\n"
         "goals (boxes), timers (octagons), goal items (ellipses), spawn points\n"
         "(houses), groups (folders) and the detection entity (diamond) with an\n"
         "arrow per reference, labelled activates, inactivates, removes, restores,\n"
         "gives, takes, returns, requires, else or reports; dashed lines join a\n"
         "group to its members; a number nothing holds is a dashed red node.\n"
         "The format follows OUT's ending; OUT is replaced only once written whole.",
         "OUT was written",
         "FILE cannot be read, OUT does not end in .svg, .dot or .png, Graphviz\n"
         "     cannot lay the graph out or OUT cannot be written (an old OUT is kept)",
         RunGraph},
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
         "OUT was written",
         "IN cannot be read, OUT's kind cannot be made from IN, a switch is wrong\n"
         "     or OUT cannot be written (an old OUT is kept)",
         RunConvert},
        {"replace", "tavik-ent replace MAP.bsp ENTITIES -o OUT.bsp",
         "Writes OUT.bsp: the geometry of MAP.bsp with the entities of ENTITIES (a\n"
         ".map or .ent file) in place of its own, as Open, Replace Entities With\n"
         "and Save do in the editor. Brush entities get their \"model\" numbers in\n"
         "entity order. Entities a compiler merges into the world (func_group,\n"
         "func_detail and its variants) are left out, and how many is said on\n"
         "standard error. OUT.bsp is replaced only once it was written whole.",
         "OUT.bsp was written",
         "MAP.bsp cannot be loaded, ENTITIES cannot be read, a file is not of the\n"
         "     kind named or OUT.bsp cannot be written (an old OUT.bsp is kept)",
         RunReplace},
        {"info", "tavik-ent info MAP.bsp",
         "Prints the format of a compiled map (BSP29, Hexen II BSP29, BSP2, 2PSB,\n"
         "HL BSP30 or Quake II IBSP38) and, one line each, every lump by its own name:\n"
         "  lump|bspx, name, offset, length (tab-separated)\n"
         "BSPX extension lumps follow the standard ones.",
         "the lumps were listed",
         "MAP.bsp is not a compiled map or cannot be loaded (told on standard\n"
         "     output in the two lines compiled-map tools print)",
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
    InterruptCleanup().Install("tavik-ent");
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
            std::cout << "Usage: " << cmd.m_strUsage << "\n\n"
                      << cmd.m_strHelp << "\n\nExit status:\n  0  " << cmd.m_strSuccess << "\n  1  " << cmd.m_strFailure
                      << '\n';
            return 0;
        }
        try
        {
            errno = 0;
            const int nExit = cmd.m_fnRun(aRest);
            // A listing that could not be written (a full disk) is a failure.
            if (!std::cout.flush())
                throw CCliError(std::string("cannot write standard output: ") +
                                (errno ? std::strerror(errno) : "write error"));
            return nExit;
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
