// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An option a command takes: its long name, a short form if it has one,
// and whether a value follows it ("--map-type 1" or "--map-type=1").
struct COptionSpec
{
    std::string_view m_strName;
    std::string_view m_strShort;
    bool m_bTakesValue = false;
};

// A command's arguments split into options and operands the way scripts
// expect: "--" ends the options, a lone "-" is an operand (standard input
// or output), anything else starting with '-' must be a known option.
class CCommandLine
{
public:
    // Throws CUsageError naming the first argument it cannot take.
    CCommandLine(const std::vector<std::string>& aArgs, std::span<const COptionSpec> aSpecs);

    bool Has(std::string_view strName) const;
    // The value given last; an option given twice is not an error, the
    // later one wins as in most tools.
    std::optional<std::string> Value(std::string_view strName) const;
    // Every value of an option that may be given more than once, in order.
    std::vector<std::string> Values(std::string_view strName) const;
    const std::vector<std::string>& Operands() const { return m_aOperands; }

    // Whether the user asked for help: "--help" or "-h" before any "--".
    static bool AsksForHelp(const std::vector<std::string>& aArgs);

private:
    struct CGiven
    {
        std::string_view m_strName;
        std::string m_strValue;
    };
    std::vector<CGiven> m_aGiven;
    std::vector<std::string> m_aOperands;
};
