// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "cli/CliSupport.h"

#include <algorithm>

namespace
{
// Compares with both forms of each option and returns a pointer into the caller's array, or null
// when no option matches.
const COptionSpec* FindSpec(std::span<const COptionSpec> aSpecs, std::string_view strName)
{
    for (const COptionSpec& spec : aSpecs)
    {
        if (spec.m_strName == strName || (!spec.m_strShort.empty() && spec.m_strShort == strName))
            return &spec;
    }
    return nullptr;
}
} // namespace

CCommandLine::CCommandLine(const std::vector<std::string>& aArgs, std::span<const COptionSpec> aSpecs)
{
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        const std::string& strArg = aArgs[i];
        if (strArg == "--")
        {
            // Whatever follows is an operand even if it starts with '-', so a file named "-x" can
            // be given after "--".
            m_aOperands.insert(m_aOperands.end(), aArgs.begin() + static_cast<std::ptrdiff_t>(i) + 1, aArgs.end());
            return;
        }
        // The length test lets an empty argument and a lone "-" through as operands.
        if (strArg.size() < 2 || strArg[0] != '-')
        {
            m_aOperands.push_back(strArg);
            continue;
        }
        // Only a long option carries its value after '='.
        const std::size_t nEquals = strArg.starts_with("--") ? strArg.find('=') : std::string::npos;
        // "--kind=map" gives the name "--kind"; with npos the whole argument is the name, so
        // "-q=1" is looked up as it stands and refused.
        const std::string strName = strArg.substr(0, nEquals);
        const COptionSpec* pSpec = FindSpec(aSpecs, strName);
        if (!pSpec)
            throw CUsageError("unknown option '" + strName + "'");
        // The long name is stored whichever form was typed, so lookups must use the long name. It
        // is a view of the text in the spec, which has to outlive this object.
        CGiven given{pSpec->m_strName, {}};
        // A value in the next argument is taken unseen, even if it starts with '-': "--kind
        // --json" gives --kind the value "--json". The ++i keeps it from being read again as an
        // option.
        if (!pSpec->m_bTakesValue)
        {
            if (nEquals != std::string::npos)
                throw CUsageError("option '" + strName + "' takes no value");
        }
        else if (nEquals != std::string::npos)
            given.m_strValue = strArg.substr(nEquals + 1);
        else if (i + 1 < aArgs.size())
            given.m_strValue = aArgs[++i];
        else
            throw CUsageError("option '" + strName + "' needs a value");
        m_aGiven.push_back(std::move(given));
    }
}

bool CCommandLine::Has(std::string_view strName) const
{
    return std::any_of(m_aGiven.begin(), m_aGiven.end(),
                       [&](const CGiven& given) { return given.m_strName == strName; });
}

std::optional<std::string> CCommandLine::Value(std::string_view strName) const
{
    // Searching from the back finds the value given last first.
    for (auto it = m_aGiven.rbegin(); it != m_aGiven.rend(); ++it)
    {
        if (it->m_strName == strName)
            return it->m_strValue;
    }
    return std::nullopt;
}

std::vector<std::string> CCommandLine::Values(std::string_view strName) const
{
    std::vector<std::string> a;
    for (const CGiven& given : m_aGiven)
    {
        if (given.m_strName == strName)
            a.push_back(given.m_strValue);
    }
    return a;
}

bool CCommandLine::AsksForHelp(const std::vector<std::string>& aArgs)
{
    // Looks at the raw arguments without any specs, so a "-h" meant as the value of an option
    // counts as well.
    for (const std::string& str : aArgs)
    {
        if (str == "--")
            return false;
        if (str == "--help" || str == "-h")
            return true;
    }
    return false;
}
