// SPDX-License-Identifier: GPL-3.0-or-later
// tavik-ent: the editor's entity reader and writer for scripts and batch work.

#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "catalogue/Catalogue.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/StreamingReplace.h"
#include "cli/TextConvert.h"
#include "document/ModelNumbering.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "model/FileKind.h"
#include "model/InterruptCleanup.h"
#include "model/ProgramInfo.h"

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
// Turns the command line into one command and an exit status. main looks up the first word in the
// table that Commands returns, whose rows hold both the help texts and the function to run, and
// hands over the remaining words. RunCommand turns an exception from a command into a message on
// standard error and the trouble status, so the Run functions simply throw. Those defined here
// work in the same order: they parse the options, check the number and kinds of the operands, and
// only then open a file.
struct CCommand
{
    // Compared whole and with case against the first word of the command line, so it must differ
    // from row to row: the first match wins.
    std::string_view m_strName;
    // Shown twice, in the list of all commands and at the head of the command's own help, so it
    // has to stay on one line.
    std::string_view m_strUsage;
    // Brings its own line breaks but no final one, which PrintHelp adds.
    std::string_view m_strHelp;
    // What exit status 0, 1 (empty where the command has no findings) and
    // 2 mean for this command.
    std::string_view m_strDone;
    std::string_view m_strFindings;
    // Further lines of this text start with five spaces, the width of the "  2  " that PrintHelp
    // puts before the first, so that they line up.
    std::string_view m_strTrouble;
    // Gets the words after the command's name and returns the exit status. Trouble is reported by
    // throwing, which RunCommand turns into a message.
    std::function<int(const std::vector<std::string>&)> m_fnRun;
};

// Only the exact words count: "On", "1" and an empty value are refused. strOption serves the
// message alone.
bool ParseSwitch(const std::string& strValue, const std::string& strOption)
{
    if (strValue == "on")
        return true;
    if (strValue == "off")
        return false;
    throw CUsageError(strOption + " takes on or off, not '" + strValue + "'");
}

int RunConvert(const std::vector<std::string>& aArgs)
{
    static constexpr COptionSpec kOptions[] = {kKindOption, {"--abbreviations", "", true}, {"--comments", "", true}};
    const CCommandLine args(aArgs, kOptions);
    const std::vector<std::string>& aFiles = args.Operands();
    // Both names are required, as there is no default for the output: a single operand is refused
    // just as three are.
    if (aFiles.size() != 2)
        throw CUsageError("convert needs an input and an output file");
    // Each switch stays unset unless its option is given. Unset is not the same as off:
    // ConvertByDocument then leaves the setting of the opened document as it is.
    CConvertSwitches switches;
    if (const std::optional<std::string> str = args.Value("--abbreviations"))
        switches.m_bAbbreviations = ParseSwitch(*str, "--abbreviations");
    if (const std::optional<std::string> str = args.Value("--comments"))
        switches.m_bComments = ParseSwitch(*str, "--comments");
    // The kind of OUT is checked before IN is opened, so a wrong ending costs no reading and
    // leaves OUT alone.
    if (aFiles[1] != "-")
        RequireKind(aFiles[1], {KIND_MAP, KIND_ENT, KIND_BSP});
    else
        StdioKind(args);

    // Between text files nothing needs the whole map at once.
    if (aFiles[0] != "-" && aFiles[1] != "-" && ConvertTextStreaming(aFiles[0], aFiles[1], switches))
        return EXIT_DONE;
    // Reached when either side is "-", or when ConvertTextStreaming returned false for two named
    // files. This way loads IN into the document and saves it from there.
    ConvertByDocument(aFiles[0], aFiles[1], switches, args);
    return EXIT_DONE;
}

// Tries the streaming way first and falls back to the document's own Replace and Save. Both work
// on the compiled map opened here, and both refuse a mismatch under --strict through
// RefusedAsStrict, so the message is the same whichever way was taken.
int RunReplace(const std::vector<std::string>& aArgs)
{
    static constexpr COptionSpec kOptions[] = {{"--output", "-o", true}, {"--strict", "", false}};
    const CCommandLine args(aArgs, kOptions);
    const std::vector<std::string>& aFiles = args.Operands();
    const std::optional<std::string> strOut = args.Value("--output");
    // The option table cannot say that --output is required, so its absence is tested here
    // together with the number of operands.
    if (aFiles.size() != 2 || !strOut)
        throw CUsageError("replace needs MAP.bsp ENTITIES -o OUT.bsp");
    // All three names are checked before anything is loaded. ENTITIES must be a text kind, so a
    // second .bsp is refused as the source of entities.
    RequireKind(aFiles[0], {KIND_BSP});
    RequireKind(aFiles[1], {KIND_MAP, KIND_ENT});
    RequireKind(*strOut, {KIND_BSP});

    // Only the entities of ENTITIES reach a compiled map.
    CTavikDoc& doc = LookingDocument();
    // Must come before ReplaceStreaming, which takes the compiled map, its line end and the writer
    // options from the document and gives up when no compiled map is open.
    Open(doc, aFiles[0]);
    const bool bStrict = args.Has("--strict");
    // The test asks whether there is a status, not whether it is zero, so EXIT_DONE returns here
    // too. No status means nothing has been written, and the document can start from the map as it
    // was opened.
    if (const std::optional<int> nStatus = ReplaceStreaming(doc, aFiles[1], *strOut, bStrict))
        return *nStatus;
    // An ENTITIES file that cannot be opened also gets here, because ReplaceStreaming leaves that
    // case without a message.
    ThrowIfFailed(doc.Replace(aFiles[1]));
    // The numbering the save would give, asked before anything is written.
    if (bStrict && RefusedAsStrict(doc.NumberModels(), bStrict))
        return EXIT_FINDINGS;
    // Without --strict this is reached even when the numbering does not match, since
    // RefusedAsStrict holds back strict runs only.
    Save(doc, *strOut);
    return EXIT_DONE;
}

int RunInfo(const std::vector<std::string>& aArgs)
{
    static constexpr COptionSpec kOptions[] = {kJsonOption};
    const CCommandLine args(aArgs, kOptions);
    // Exactly one file is taken, because neither form of the output has a place for a second one:
    // the text form does not print the file's name.
    if (args.Operands().size() != 1)
        throw CUsageError("info needs one compiled map");
    const std::string& strPath = args.Operands()[0];
    RequireKind(strPath, {KIND_BSP});
    // The header and the directories are all it shows: the lumps stay unread.
    CBspLayout layout;
    try
    {
        layout = CBspFile::ReadLayout(strPath);
    }
    catch (const CBspError& e)
    {
        // The reader's error becomes the command line's own type with its text kept, so it reaches
        // the user through RunCommand like other failures.
        throw CCliError(e.what());
    }
    if (args.Has(kJsonOption.m_strName))
    {
        // An array keeps the lumps in the order of the layout, the same order as in the text form
        // below.
        CJson aLumps = CJson::array();
        // Each inner pair begins with a string, so the JSON library reads the four pairs as one
        // object and not as a list of lists.
        for (const CBspLumpInfo& lump : layout.m_aLumps)
            aLumps.push_back({{"name", JsonText(lump.m_strName)},
                              {"bspx", lump.m_bExtension},
                              {"offset", lump.m_nOffset},
                              {"length", lump.m_nLength}});
        // The outer braces become an object by the same rule, and CJson keeps its members in the
        // order given: file, format, lumps.
        WriteJson(std::cout, {{"file", JsonText(strPath)},
                              {"format", JsonText(layout.m_pFormat->m_strName)},
                              {"lumps", std::move(aLumps)}});
        return EXIT_DONE;
    }
    // The names are escaped because a tab or line feed in one would shift the columns or start a
    // false row.
    std::string strOut = "format\t" + EscapeTsv(layout.m_pFormat->m_strName) + "\n";
    for (const CBspLumpInfo& lump : layout.m_aLumps)
    {
        // An extension lump at offset 4096 with length 120 gives "bspx", its name, 4096 and 120,
        // parted by tabs. Any other lump differs only in the first word.
        strOut += lump.m_bExtension ? "bspx\t" : "lump\t";
        strOut += EscapeTsv(lump.m_strName) + "\t" + std::to_string(lump.m_nOffset) + "\t" +
                  std::to_string(lump.m_nLength) + "\n";
    }
    // A failed write is not tested here: the stream keeps its error state, and RunCommand finds it
    // after the command returns.
    std::cout << strOut;
    return EXIT_DONE;
}

// The table is built on the first call and lives until the program ends, so callers may keep
// references to its rows. Its texts are string literals, which the string_view members can point
// into without owning them.
const std::vector<CCommand>& Commands()
{
    // The values of a row are matched by position: name, usage, help, status 0, status 1, status
    // 2, function. Two swapped texts would still compile. The row order is the order of the usage
    // list. The 2500 in the help of graph is tied to kMaxElements by a static_assert in
    // GraphCommand.cpp, so a new limit needs both changed.
    static const std::vector<CCommand> s_aCommands = {
        {"list", "tavik-ent list FILE... [--map-type TYPE] [--where QUERY] [--fields] [--json] [--kind KIND]",
         "Prints one line per entity, in file order, with tab-separated columns:\n"
         "  index, classname, netname, flags, game code and game name.\n"
         "Flags: B tied to brushes, C commented out, D deleted (never written),\n"
         "'-' where a flag is off. The game code is taken under the map type.\n"
         "Tab, line feed, carriage return and backslash in a value are written\n"
         "as \\t, \\n, \\r and \\\\. With several files each line starts with the\n"
         "file's name and a tab.\n"
         "  --map-type TYPE  quake (the default), teamfortress, quake2 or\n"
         "                   teamfortress2, or their numbers 0 to 3\n"
         "  --where QUERY    only the entities the query matches (deleted ones never):\n"
         "                   light        classname contains \"light\" (case ignored)\n"
         "                   key=value    the field holds exactly value\n"
         "                   key~text     the field's value contains text (case ignored)\n"
         "                   key?         the entity has the field\n"
         "                   !term        not; terms separated by spaces all apply;\n"
         "                   a|b          either (binds closer than a space);\n"
         "                   \"a b\"        double quotes keep spaces inside a term.\n"
         "                   A malformed query is reported with its column.\n"
         "  --fields         after each entity, one line per field: a tab, the key,\n"
         "                   a tab and the value, in the entity's field order.\n"
         "  --json           one JSON document instead: {\"files\": [{\"file\", \"entities\"}]},\n"
         "                   each entity with index, classname, netname, brushes,\n"
         "                   commented, deleted, game, game_name and, with --fields,\n"
         "                   fields as a list of {key, value}.\n"
         "  --kind KIND      what \"-\" (standard input) holds: map, ent (the default) or bsp.\n"
         "FILE is a .map, .ent or .bsp file, or - for standard input.",
         "the entities were listed (also when none matches)", "",
         "FILE cannot be read or is of a kind Tavik does not handle, the query\n"
         "     is malformed or an option is wrong",
         RunList},
        {"check", "tavik-ent check FILE... [--map-type TYPE] [--definitions DEFS]... [--quiet] [--json] [--kind KIND]",
         "Checks each map and prints one line per finding, as compilers do:\n"
         "  FILE:LINE:COL: error|warning|note: KEY: MESSAGE [entity N, CLASSNAME]\n"
         "LINE and COL are those of the field the finding is about (or of the\n"
         "entity's \"{\"); for a .bsp they count within its entity text. A summary\n"
         "line follows on standard error. Checked: target, killtarget, pathtarget,\n"
         "combattarget and deathtarget name a targetname; a targetname something\n"
         "points at (note); every goal, group, goal item and spawn point number a\n"
         "TeamFortress field names exists; no goal number twice within goals and\n"
         "timers, goal items or spawn points; one info_tfdetect when TeamFortress\n"
         "entities are present; goal_state 1 to 4; class masks hold only class bits;\n"
         "every classname is known under the map type.\n"
         "With --definitions (repeatable; .fgd or .def files) classnames are\n"
         "checked against those files instead; a key within two edits of one the\n"
         "class defines is a warning naming it, a value outside a choices list a\n"
         "note, and every key the files call a target_destination must name a\n"
         "targetname. Faults of the files are printed on standard error.\n"
         "Deleted and commented-out entities are not checked.\n"
         "  --map-type TYPE  quake (the default), teamfortress, quake2 or\n"
         "                   teamfortress2, or their numbers 0 to 3\n"
         "  --quiet, -q      print errors only, and no summary\n"
         "  --json           one JSON document instead: {\"files\": [{\"file\", \"findings\"}],\n"
         "                   \"errors\", \"warnings\", \"notes\", \"unreadable\"}, each finding\n"
         "                   with severity, entity, classname, key, message, line, column.\n"
         "  --kind KIND      what \"-\" (standard input) holds: map, ent (the default) or bsp.\n"
         "A file that cannot be read is told and the others are still checked.",
         "no finding is an error (warnings and notes do not count)", "at least one finding is an error",
         "a FILE cannot be read, a definition file cannot be read or has a fault, or\n"
         "     an option is wrong",
         RunCheck},
        {"definitions", "tavik-ent definitions FILE... [--class NAME] [--json]",
         "Reads entity definition files (.fgd; .def as QUAKED comment blocks) and\n"
         "prints, tab-separated, one line per point or solid class:\n"
         "  point|solid, name, description\n"
         "With --class NAME, one line per key of that class in the order the\n"
         "Properties tab shows them, inherited keys included:\n"
         "  key, type, default, description\n"
         "each choice or flag below its key as a tab, the value, a tab and its text.\n"
         "A later file replaces a class of the same name read from an earlier one.\n"
         "Faults are printed on standard error as FILE:LINE:COL: error: text; the\n"
         "classes around a damaged one are still listed.\n"
         "  --class NAME  the keys of that class instead of the classes\n"
         "  --json        one JSON document instead: \"classes\" (kind, name,\n"
         "                description) or, with --class, \"class\" and \"keys\" (key,\n"
         "                type, default, description, options of value and text),\n"
         "                and \"faults\" (file, line, column, message, unreadable).",
         "the definitions were read without a fault and listed", "a file has a fault (the rest is listed)",
         "a file cannot be read, NAME is no class of the files or an option is wrong", RunDefinitions},
        {"graph", "tavik-ent graph FILE -o OUT.svg|OUT.dot|OUT.png [--format FORMAT] [--kind KIND] [--around N]",
         "Writes the TeamFortress goal graph of FILE, laid out by Graphviz's dot:\n"
         "goals (boxes), timers (octagons), goal items (ellipses), spawn points\n"
         "(houses), groups (folders) and the detection entity (diamond) with an\n"
         "arrow per reference, labelled activates, inactivates, removes, restores,\n"
         "gives, takes, returns, requires, else or reports; dashed lines join a\n"
         "group to its members; a number nothing holds is a dashed red node.\n"
         "A graph of more than 2500 nodes and edges is drawn in part, a line on\n"
         "standard error saying so: the nodes nearest entity N, or the first goal;\n"
         "a node with links left out says how many.\n"
         "The format follows OUT's ending; OUT is replaced only once written whole.\n"
         "  -o, --output OUT  the file to write, or - for standard output\n"
         "  --format FORMAT   svg (the default), dot or png, for -o -\n"
         "  --kind KIND       what \"-\" (standard input) holds: map, ent (the default) or bsp.\n"
         "  --around N        the entity a graph drawn in part is drawn around",
         "OUT was written", "",
         "FILE cannot be read, OUT does not end in .svg, .dot or .png, entity N\n"
         "     is not in the graph, Graphviz cannot lay the graph out or OUT cannot\n"
         "     be written (an old OUT is kept)",
         RunGraph},
        {"convert", "tavik-ent convert IN OUT [--abbreviations on|off] [--comments on|off] [--kind KIND]",
         "Reads IN and writes OUT, each of the kind its name ends in (.map, .ent,\n"
         ".bsp). A .bsp is written only from a .bsp: its entity lump is replaced\n"
         "and every other lump is kept byte for byte. A .map or .ent made from a\n"
         ".bsp carries the numbered \"model\" fields of its brush entities.\n"
         "Short TeamFortress names and netnames hidden in comments are written\n"
         "back the way IN used them unless the switches say otherwise:\n"
         "  --abbreviations on|off  write goal field names and classnames in short form\n"
         "  --comments on|off       keep netnames behind \"//TK \" comment markers\n"
         "  --kind KIND             what \"-\" holds: map, ent (the default) or bsp.\n"
         "IN may be - for standard input and OUT - for standard output.\n"
         "OUT is replaced only once it was written whole.",
         "OUT was written", "",
         "IN cannot be read, OUT's kind cannot be made from IN, a switch is wrong\n"
         "     or OUT cannot be written (an old OUT is kept)",
         RunConvert},
        {"replace", "tavik-ent replace MAP.bsp ENTITIES -o OUT.bsp [--strict]",
         "Writes OUT.bsp: the geometry of MAP.bsp with the entities of ENTITIES (a\n"
         ".map or .ent file) in place of its own, as Open, Replace Entities With\n"
         "and Save do in the editor. Brush entities get their \"model\" numbers in\n"
         "entity order. Entities a compiler merges into the world (func_group,\n"
         "func_detail and its variants) are left out, and how many is said on\n"
         "standard error. OUT.bsp is replaced only once it was written whole.\n"
         "  -o, --output OUT.bsp  the compiled map to write\n"
         "  --strict              write nothing when the brush entities do not match\n"
         "                        the models of MAP.bsp (otherwise a warning only)",
         "OUT.bsp was written", "with --strict: the brush entities do not match the models; nothing written",
         "MAP.bsp cannot be loaded, ENTITIES cannot be read, a file is not of the\n"
         "     kind named or OUT.bsp cannot be written (an old OUT.bsp is kept)",
         RunReplace},
        {"info", "tavik-ent info MAP.bsp [--json]",
         "Prints the format of a compiled map (BSP29, Hexen II BSP29, BSP2, 2PSB,\n"
         "HL BSP30 or Quake II IBSP38) and, one line each, every lump by its own name:\n"
         "  lump|bspx, name, offset, length (tab-separated)\n"
         "BSPX extension lumps follow the standard ones.\n"
         "  --json  one JSON document instead: file, format and lumps, each lump\n"
         "          with name, bspx, offset and length.",
         "the lumps were listed", "", "MAP.bsp is not a compiled map or cannot be loaded", RunInfo},
    };
    return s_aCommands;
}

// The stream is the caller's choice: standard output when usage was asked for, standard error when
// it follows a mistake.
void PrintUsage(std::ostream& out)
{
    out << "Usage: tavik-ent COMMAND [ARGS]   (tavik-ent COMMAND --help for more)\n\nCommands:\n";
    for (const CCommand& cmd : Commands())
        out << "  " << cmd.m_strUsage << '\n';
    out << "  tavik-ent --help | --version\n";
    // The line on status 1 names the commands whose m_strFindings is filled, so a further command
    // with findings needs a word here as well as its row in the table.
    out << "\nOptions take their value as \"--option value\" or \"--option=value\";\n"
           "\"--\" ends the options. Messages go to standard error only.\n"
           "\nExit status:\n"
           "  0  done (for check: no error found)\n"
           "  1  findings (check found an error, definitions a fault, replace --strict refused)\n"
           "  2  trouble: bad usage, unreadable or unsupported input, a failed write\n";
}

void PrintHelp(const CCommand& cmd)
{
    // The text for status 0 is left without a line end, since what follows starts with its own.
    std::cout << "Usage: " << cmd.m_strUsage << "\n\n" << cmd.m_strHelp << "\n\nExit status:\n  0  " << cmd.m_strDone;
    // Each later status brings the line feed before it, so leaving out status 1 leaves no blank
    // line between 0 and 2.
    if (!cmd.m_strFindings.empty())
        std::cout << "\n  1  " << cmd.m_strFindings;
    std::cout << "\n  2  " << cmd.m_strTrouble << '\n';
}

// Runs one command and settles the exit status. The command's own status counts only once standard
// output has been flushed without error.
int RunCommand(const CCommand& cmd, const std::vector<std::string>& aArgs)
{
    try
    {
        // Cleared so that a value left from start-up is not named as the cause of a failed write.
        // If it is still zero then, the message says "write error" instead.
        errno = 0;
        // Kept rather than returned at once, because output may still sit in the buffer. A stream
        // error also stays set once it has happened, so the flush test below catches a write that
        // failed midway through the command.
        const int nExit = cmd.m_fnRun(aArgs);
        // A listing that could not be written (a full disk) is a failure.
        if (!std::cout.flush())
            throw CCliError(std::string("cannot write standard output: ") +
                            (errno ? std::strerror(errno) : "write error"));
        return nExit;
    }
    catch (const std::exception& e)
    {
        // Catches by the standard base class, so errors from the library, such as running out of
        // memory, end with a message and a status too instead of stopping the program.
        std::cerr << "tavik-ent: " << e.what() << '\n';
        return EXIT_TROUBLE;
    }
}
} // namespace

int main(int argc, char** argv)
{
    // This and the building of the classname lists come before the arguments are looked at, so
    // both are done whichever command runs.
    InterruptCleanup().Install("tavik-ent");
    BuildClassnameLists();
    // The program's own name is left out, so aArgs[0] is the command: "list a.map --json" gives
    // three words, of which RunList gets the last two.
    std::vector<std::string> aArgs(argv + 1, argv + argc);
    if (aArgs.empty())
    {
        // A call without arguments is a mistake, not a request for help. The usage therefore goes
        // to standard error, and a script that reads standard output gets nothing.
        PrintUsage(std::cerr);
        return EXIT_TROUBLE;
    }
    // Only the first word is looked at here, and "--help" after a command is handled in the loop
    // below. These words and "--version" are tested before the table, so a row named "help" could
    // never be reached.
    if (aArgs[0] == "--help" || aArgs[0] == "-h" || aArgs[0] == "help")
    {
        PrintUsage(std::cout);
        return EXIT_DONE;
    }
    if (aArgs[0] == "--version")
    {
        std::cout << "tavik-ent " << ProgramVersion() << '\n';
        return EXIT_DONE;
    }
    for (const CCommand& cmd : Commands())
    {
        // Names are not shortened: "conv" does not find convert and ends as an unknown command.
        if (cmd.m_strName != aArgs[0])
            continue;
        const std::vector<std::string> aRest(aArgs.begin() + 1, aArgs.end());
        // Asked before the command parses its options, so "graph --help" prints help although FILE
        // and -o, which RunGraph insists on, are absent.
        if (CCommandLine::AsksForHelp(aRest))
        {
            PrintHelp(cmd);
            return EXIT_DONE;
        }
        return RunCommand(cmd, aRest);
    }
    // No row matched. The dash changes only the wording, as both cases end in trouble. Options
    // belong after the command, so "--json list a.map" is told here as an unknown option.
    if (aArgs[0].starts_with("-"))
        std::cerr << "tavik-ent: unknown option '" << aArgs[0] << "'\n";
    else
        std::cerr << "tavik-ent: unknown command '" << aArgs[0] << "'\n";
    // The usage follows the message on the same stream, so the reason comes first and the list of
    // valid commands after it.
    PrintUsage(std::cerr);
    return EXIT_TROUBLE;
}
