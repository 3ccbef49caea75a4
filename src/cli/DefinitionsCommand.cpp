// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "definitions/DefinitionFiles.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace
{
// One line of output: line ends and tabs inside a description become single blanks.
std::string OneLine(std::string_view str)
{
    // bBlank tells that the last character seen was a blank or a break, so a run of them gives a
    // single blank: "a \n\tb" becomes "a b".
    std::string strOut;
    bool bBlank = false;
    for (char c : str)
    {
        const bool bBreak = c == '\n' || c == '\r' || c == '\t';
        if (bBreak)
        {
            // Breaks at the very start add nothing, as strOut is still empty.
            if (!bBlank && !strOut.empty())
                strOut += ' ';
            bBlank = true;
            continue;
        }
        // Drops a space after a blank already written, so plain double spaces shrink too. A space
        // at the start of the text is still kept, since strOut is empty then.
        if (bBlank && c == ' ' && !strOut.empty() && strOut.back() == ' ')
            continue;
        strOut += c;
        bBlank = c == ' ';
    }
    // A break or space at the end has left one blank behind, which would otherwise end the column.
    while (!strOut.empty() && strOut.back() == ' ')
        strOut.pop_back();
    return strOut;
}

// Every class, or with a class name the keys of that class, and the files'
// faults, as one document; texts keep their line ends.
CJson JsonDefinitions(const CEntityDefinitions& defs, const std::optional<std::string>& strClass)
{
    // Built first because both forms of the document carry the faults. Starting from an array
    // keeps the member a list when there is no fault.
    CJson aFaults = CJson::array();
    for (const CDefinitionError& error : defs.GetErrors())
        aFaults.push_back({{"file", JsonText(error.m_place.m_strFile)},
                           {"line", error.m_place.m_nLine},
                           {"column", error.m_place.m_nColumn},
                           {"message", JsonText(error.m_strMessage)},
                           {"unreadable", error.m_bUnreadable}});
    if (!strClass)
    {
        CJson aClasses = CJson::array();
        for (const CClassDefinition* pClass : defs.GetEntityClasses())
            aClasses.push_back({{"kind", ClassKindName(pClass->m_nKind)},
                                {"name", JsonText(pClass->m_strName)},
                                {"description", JsonText(pClass->m_strDescription)}});
        return {{"classes", std::move(aClasses)}, {"faults", std::move(aFaults)}};
    }
    // From here strClass holds a value; RunDefinitions has already refused a name that FindClass
    // does not know.
    CJson aKeys = CJson::array();
    for (const CKeyDefinition& key : defs.GetKeys(*strClass))
    {
        // Made for every key, so a key without options gets an empty list and the member is there
        // in each entry.
        CJson aOptions = CJson::array();
        for (const CKeyOption& option : key.m_aOptions)
            aOptions.push_back({{"value", JsonText(option.m_strValue)}, {"text", JsonText(option.m_strText)}});
        aKeys.push_back({{"key", JsonText(key.m_strName)},
                         {"type", JsonText(key.TypeText())},
                         {"default", JsonText(key.m_strDefault)},
                         {"description", JsonText(key.m_strDescription)},
                         {"options", std::move(aOptions)}});
    }
    return {{"class", JsonText(*strClass)}, {"keys", std::move(aKeys)}, {"faults", std::move(aFaults)}};
}
} // namespace

CEntityDefinitions LoadCliDefinitions(const std::vector<std::string>& aPaths, int& nStatus)
{
    CEntityDefinitions defs = LoadDefinitionFiles(aPaths);
    std::string strErr;
    // Whatever the caller had in nStatus is overwritten, so a run without faults reports
    // EXIT_DONE.
    nStatus = EXIT_DONE;
    for (const CDefinitionError& error : defs.GetErrors())
    {
        strErr += error.ToString() + "\n";
        // The maximum relies on the order of the exit numbers: an unreadable file (2) followed by
        // an ordinary fault (1) stays 2.
        nStatus = std::max(nStatus, error.m_bUnreadable ? int(EXIT_TROUBLE) : int(EXIT_FINDINGS));
    }
    std::cerr << strErr;
    // The definitions are returned even when there were faults; the caller decides from nStatus
    // what that means for its run.
    return defs;
}

int RunDefinitions(const std::vector<std::string>& aArgs)
{
    static constexpr COptionSpec kOptions[] = {{"--class", "", true}, kJsonOption};
    const CCommandLine args(aArgs, kOptions);
    const std::optional<std::string> strClass = args.Value("--class");
    if (args.Operands().empty())
        throw CUsageError("definitions needs at least one definition file");

    int nStatus = EXIT_DONE;
    // The faults are printed on standard error here, before the class is looked up, so they are
    // seen even when the lookup below fails.
    const CEntityDefinitions defs = LoadCliDefinitions(args.Operands(), nStatus);
    if (strClass && !defs.FindClass(*strClass))
        throw CCliError("no class " + *strClass + " in the definitions");
    if (args.Has(kJsonOption.m_strName))
    {
        // With --json the faults appear twice, in the document and as lines on standard error, and
        // the exit status is the same as for the plain listing.
        WriteJson(std::cout, JsonDefinitions(defs, strClass));
        return nStatus;
    }
    std::string strOut;
    if (!strClass)
    {
        for (const CClassDefinition* pClass : defs.GetEntityClasses())
        {
            strOut += std::string(ClassKindName(pClass->m_nKind)) + "\t" + pClass->m_strName + "\t" +
                      OneLine(pClass->m_strDescription) + "\n";
        }
    }
    else
    {
        for (const CKeyDefinition& key : defs.GetKeys(*strClass))
        {
            // One row for each key: name, type, default and description, parted by tabs. The texts
            // go through OneLine because a tab or line end inside them would break the columns.
            strOut += key.m_strName + "\t" + key.TypeText() + "\t" + OneLine(key.m_strDefault) + "\t" +
                      OneLine(key.m_strDescription) + "\n";
            // Option rows follow their key and start with a tab, so their empty first column tells
            // them from key rows.
            for (const CKeyOption& option : key.m_aOptions)
                strOut += "\t" + OneLine(option.m_strValue) + "\t" + OneLine(option.m_strText) + "\n";
        }
    }
    std::cout << strOut;
    // Faults do not hold back the listing; they show only in the status, 1 for a faulty file and 2
    // for an unreadable one.
    return nStatus;
}
