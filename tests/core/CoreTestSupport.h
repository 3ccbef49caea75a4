// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the core tests: files, a private temporary folder,
// reading and writing text through private options and hull files, an
// entity comparison that does not rely on the model's own, and a runner
// for the tavik-ent program.

#include "VocabularyPrint.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/EntityWriter.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

namespace tavik_test
{
namespace fs = std::filesystem;

inline fs::path FixturePath(const std::string& strName)
{
    return fs::path(TAVIK_FIXTURES) / strName;
}

inline std::string ReadFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string and no error, so two absent files compare
    // equal; check that the file was made where that matters.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const fs::path& path, std::string_view strText)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(strText.data(), static_cast<std::streamsize>(strText.size()));
}

// A fresh folder under the system's temporary folder, removed with its
// content when the test ends.
class CTempDir
{
public:
    CTempDir()
    {
        std::random_device rd;
        const fs::path pathBase = fs::temp_directory_path();
        // create_directory returns false for a name already taken, so an existing folder is never
        // adopted and later deleted. If 100 names fail, m_path stays empty and the destructor
        // removes nothing.
        for (int i = 0; i < 100 && m_path.empty(); ++i)
        {
            fs::path pathTry = pathBase / ("tavik-test-" + std::to_string(rd()));
            std::error_code ec;
            if (fs::create_directory(pathTry, ec))
                m_path = pathTry;
        }
    }
    ~CTempDir()
    {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const fs::path& Path() const { return m_path; }
    fs::path operator/(const std::string& strName) const { return m_path / strName; }

private:
    fs::path m_path;
};

// Reads text as a file of the given kind into a fresh list.
inline void ReadText(std::string_view strText, EFileKind nKind, CEntityList& list, CWriterOptions& options,
                     CHullFile& hull)
{
    list.m_nFileKind = nKind;
    CEntityReader(strText, options, hull).ParseEntityList(list);
}

inline std::string WriteText(CEntityList& list, const CWriterOptions& options, CHullFile& hull)
{
    std::string strOut;
    FormatEntityList(strOut, list, options, hull);
    return strOut;
}

inline std::string WriteEntity(CEntity& entity, const CWriterOptions& options, CHullFile& hull)
{
    std::string strOut;
    FormatEntity(strOut, entity, options, hull);
    return strOut;
}

using FieldTuple = std::tuple<std::string, std::string, std::string>; // key, value, comment

// The fields in iteration order.
inline std::vector<FieldTuple> FieldsOf(const CEntity& entity)
{
    // Plain tuples let the test framework compare and print the fields, with their order counting
    // too.
    std::vector<FieldTuple> a;
    for (const auto& [strKey, field] : entity.GetFields())
        a.emplace_back(strKey, field.m_strValue, field.m_strComment);
    return a;
}

inline std::vector<std::string> KeysOf(const CEntity& entity)
{
    std::vector<std::string> a;
    for (const auto& item : entity.GetFields())
        a.push_back(item.first);
    return a;
}

// Member-by-member comparison through the public interface.
inline void ExpectSameEntity(const CEntity& a, const CEntity& b, const std::string& strWhere)
{
    SCOPED_TRACE(strWhere);
    EXPECT_EQ(FieldsOf(a), FieldsOf(b));
    EXPECT_EQ(a.GetClassname(), b.GetClassname());
    EXPECT_EQ(a.GetNetname(), b.GetNetname());
    EXPECT_EQ(a.GetComments(), b.GetComments());
    EXPECT_EQ(a.m_strBrushes, b.m_strBrushes);
    EXPECT_EQ(a.m_bHasBrushes, b.m_bHasBrushes);
    EXPECT_EQ(a.m_bCommented, b.m_bCommented);
    EXPECT_EQ(a.m_bDeleted, b.m_bDeleted);
    EXPECT_EQ(a.m_nGameCode, b.m_nGameCode);
}

// The names in a folder, sorted.
inline std::vector<std::string> FilesIn(const fs::path& dir)
{
    std::vector<std::string> a;
    for (const auto& entry : fs::directory_iterator(dir))
        a.push_back(entry.path().filename().string());
    std::sort(a.begin(), a.end());
    return a;
}

inline std::vector<std::string> SplitLines(std::string_view str)
{
    std::vector<std::string> a;
    // "a\n\nb\n" gives a, an empty line and b; a final line end adds nothing, so "a" and "a\n"
    // look alike. The pieces are copies, so the argument may be a temporary.
    while (!str.empty())
    {
        const std::size_t n = str.find('\n');
        if (n == std::string_view::npos)
        {
            a.emplace_back(str);
            break;
        }
        a.emplace_back(str.substr(0, n));
        str.remove_prefix(n + 1);
    }
    return a;
}

struct CCliResult
{
    // -1 lies outside the 0 to 255 of a real exit status and stays when no normal exit was seen.
    int m_nExit = -1;
    std::string m_strOut;
    std::string m_strErr;
};

inline std::string ShellQuote(const std::string& str)
{
    std::string strOut = "'";
    for (char c : str)
    {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and a new one opened: it's becomes 'it'\''s'.
        if (c == '\'')
            strOut += "'\\''";
        else
            strOut += c;
    }
    return strOut + "'";
}

// Runs tavik-ent with the arguments; output is caught in files of dir.
// Runs a program (strCommand: the shell words before the arguments) with
// the given bytes on standard input (none by default).
inline CCliResult RunProgram(std::string strCommand, const std::vector<std::string>& aArgs, const CTempDir& dir,
                             const std::optional<std::string>& strInput = std::nullopt)
{
    for (const std::string& str : aArgs)
        strCommand += " " + ShellQuote(str);
    const fs::path pathOut = dir / ".cli-stdout";
    const fs::path pathErr = dir / ".cli-stderr";
    const fs::path pathIn = dir / ".cli-stdin";
    if (strInput)
        WriteFileBytes(pathIn, *strInput);
    strCommand += " >" + ShellQuote(pathOut.string()) + " 2>" + ShellQuote(pathErr.string()) + " <" +
                  (strInput ? ShellQuote(pathIn.string()) : std::string("/dev/null"));
    const int nStatus = std::system(strCommand.c_str());
    CCliResult result;
    if (nStatus != -1 && WIFEXITED(nStatus))
        result.m_nExit = WEXITSTATUS(nStatus);
    result.m_strOut = ReadFileBytes(pathOut);
    result.m_strErr = ReadFileBytes(pathErr);
    return result;
}

inline CCliResult RunTavikEnt(const std::vector<std::string>& aArgs, const CTempDir& dir,
                              const std::optional<std::string>& strInput = std::nullopt)
{
    return RunProgram(ShellQuote(TAVIK_ENT_EXE), aArgs, dir, strInput);
}
// Makes every write past nBytes fail, as a full disk would, for one scope.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t nBytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_pOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = nBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_pOldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_pOldHandler)(int) = SIG_DFL;
};
} // namespace tavik_test
