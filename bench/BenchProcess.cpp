// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Times callables in this process and whole child programs, and reduces repeated samples to a
// median. Compare and MedianOf both build on Seconds and Median, while RunProcess keeps its own
// clock around the spawn and the wait, so process start-up counts towards its time. No state is
// kept between calls.
extern char** environ;

double Median(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    // An even count takes the upper of the two middle samples, not their mean: 1, 2, 3, 4 gives
    // index 2, so 3.
    return a.empty() ? 0.0 : a[a.size() / 2];
}

int RoundsFromArguments(int argc, char** argv, int nDefault)
{
    // atoi yields 0 for text that is not a number, so such an argument means 3 rounds, not
    // nDefault.
    return argc > 1 ? std::max(3, std::atoi(argv[1])) : nDefault;
}

double Seconds(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double MedianOf(int nRuns, const std::function<void()>& fn)
{
    std::vector<double> a;
    for (int i = 0; i < nRuns; ++i)
        a.push_back(Seconds(fn));
    return Median(a);
}

CProcessResult RunProcess(const std::vector<std::string>& aArgs, const std::filesystem::path& pathOut, int nMaxStatus)
{
    using CClock = std::chrono::steady_clock;
    std::vector<char*> aArgv;
    for (const std::string& str : aArgs)
        aArgv.push_back(const_cast<char*>(str.c_str()));
    aArgv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, pathOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    CProcessResult result;
    const CClock::time_point tStart = CClock::now();
    pid_t pid = 0;
    const int nSpawn = posix_spawnp(&pid, aArgv[0], &actions, nullptr, aArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nSpawn != 0)
        throw std::runtime_error("cannot start " + aArgs[0] + ": " + std::strerror(nSpawn));
    int nStatus = 0;
    rusage usage{};
    // wait4 reaps the child and fills in the usage of that child alone, so earlier children do not
    // raise the peak.
    if (wait4(pid, &nStatus, 0, &usage) != pid)
        throw std::runtime_error("lost " + aArgs[0]);
    result.m_dSeconds = std::chrono::duration<double>(CClock::now() - tStart).count();
    result.m_nMaxRssKiB = usage.ru_maxrss;
    // An exit status exists only after a normal exit, so a child ended by a signal fails whatever
    // nMaxStatus allows.
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) > nMaxStatus)
    {
        std::string strCommand;
        for (const std::string& str : aArgs)
            strCommand += (strCommand.empty() ? "" : " ") + str;
        throw std::runtime_error("failed: " + strCommand);
    }
    return result;
}

void Compare(const char* pszName, const char* pszBase, int nRounds, const std::function<void()>& fnTest,
             const std::function<void()>& fnBase, const char* pszTarget, const std::function<void(bool)>& fnPrepare)
{
    std::vector<double> aTest, aBase;
    for (int i = 0; i < nRounds; ++i)
    {
        for (int nWhich = 0; nWhich < 2; ++nWhich)
        {
            // The order flips each round: round 0 runs test then base, round 1 base then test, so
            // neither always goes first.
            const bool bTest = (i + nWhich) % 2 == 0;
            if (fnPrepare)
                fnPrepare(bTest);
            (bTest ? aTest : aBase).push_back(Seconds(bTest ? fnTest : fnBase) * 1e6);
        }
    }
    const double dTest = Median(aTest), dBase = Median(aBase);
    std::printf("%-10s %10.1f us   %-10s %10.1f us   ratio %.2f  (%s)\n", pszName, dTest, pszBase, dBase,
                dBase > 0 ? dTest / dBase : 0.0, pszTarget);
}
