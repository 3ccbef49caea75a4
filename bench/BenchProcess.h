// SPDX-License-Identifier: GPL-3.0-or-later
// What every benchmark measures with: medians, and other programs run to
// their end with their time and peak memory.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The middle of the samples (0 for none): one slow moment of the machine
// does not move it.
double Median(std::vector<double> a);
// The wall-clock time fn takes, and the median of nRuns such times.
double Seconds(const std::function<void()>& fn);
double MedianOf(int nRuns, const std::function<void()>& fn);

// The rounds the first argument asks for (at least 3), or nDefault.
int RoundsFromArguments(int argc, char** argv, int nDefault = 41);

// Runs the two contenders nRounds times each, alternating, and prints their
// medians (microseconds) and the ratio; fnPrepare, when given, runs untimed
// before each contender with whether it is the test.
void Compare(const char* pszName, const char* pszBase, int nRounds, const std::function<void()>& fnTest,
             const std::function<void()>& fnBase, const char* pszTarget,
             const std::function<void(bool)>& fnPrepare = {});

struct CProcessResult
{
    double m_dSeconds = 0;
    long m_nMaxRssKiB = 0;
};

// Runs a program to its end, its standard output going to pathOut (created
// or emptied). Throws std::runtime_error naming the command unless it exits
// with a status of at most nMaxStatus (a check that finds errors exits 1).
CProcessResult RunProcess(const std::vector<std::string>& aArgs, const std::filesystem::path& pathOut = "/dev/null",
                          int nMaxStatus = 0);
