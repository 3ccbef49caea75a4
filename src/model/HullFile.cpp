#include "model/HullFile.h"

#include "model/InterruptCleanup.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
constexpr std::size_t kFlushSize = 1 << 22;
constexpr std::size_t kPieceSize = 1 << 20;

std::string RandomName()
{
    std::random_device rd;
    std::uniform_int_distribution<int> dist(0, 35);
    std::string str = "tavik-";
    for (int i = 0; i < 16; ++i)
    {
        const int n = dist(rd);
        str += static_cast<char>(n < 10 ? '0' + n : 'a' + n - 10);
    }
    return str;
}
} // namespace

CHullFile::CHullFile()
{
    std::error_code ec;
    const fs::path pathTemp = fs::temp_directory_path(ec);
    if (ec)
        return;
    // A fresh directory is made first and closed to others before the
    // file exists, so no other user can ever open the file.
    for (int nTry = 0; nTry < 16; ++nTry)
    {
        fs::path pathDir = pathTemp / RandomName();
        if (!fs::create_directory(pathDir, ec) || ec)
            continue;
        fs::permissions(pathDir, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec)
        {
            fs::remove(pathDir, ec);
            continue;
        }
        m_pathDir = pathDir;
        m_nDirSlot = InterruptCleanup().AddFolder(m_pathDir.string());
        break;
    }
    if (m_pathDir.empty())
        return;
    const fs::path pathFile = m_pathDir / "world.hul";
    if (std::FILE* pFile = std::fopen(pathFile.c_str(), "wbx"))
    {
        std::fclose(pFile);
        // The folder already keeps others out; the file says so itself too.
        fs::permissions(pathFile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        m_pathFile = pathFile;
        m_nFileSlot = InterruptCleanup().AddFile(m_pathFile.string());
    }
}

CHullFile::~CHullFile()
{
    std::error_code ec;
    if (!m_pathFile.empty())
        fs::remove(m_pathFile, ec);
    if (!m_pathDir.empty())
        fs::remove(m_pathDir, ec);
    InterruptCleanup().Remove(m_nFileSlot);
    InterruptCleanup().Remove(m_nDirSlot);
}

void CHullFile::Truncate()
{
    m_bMemoryOnly = false; // a new map may find room again
    m_strPending.clear();
    m_nFileSize = 0;
    m_nLength = 0;
    if (m_pathFile.empty())
        return;
    if (std::FILE* pFile = std::fopen(m_pathFile.c_str(), "wb"))
        std::fclose(pFile);
}

void CHullFile::Append(std::string_view strText)
{
    DropPastLength();
    m_strPending += strText;
    m_nLength = StoredSize();
    if (m_strPending.size() >= kFlushSize)
        Flush();
}

void CHullFile::SetLength(std::size_t nLength)
{
    m_nLength = std::min(nLength, StoredSize());
}

void CHullFile::DropPastLength()
{
    if (m_nLength >= StoredSize())
        return;
    if (m_nLength >= m_nFileSize)
    {
        m_strPending.resize(m_nLength - m_nFileSize);
        return;
    }
    m_strPending.clear();
    m_nFileSize = m_nLength;
    std::error_code ec;
    fs::resize_file(m_pathFile, m_nFileSize, ec);
}

void CHullFile::Flush()
{
    if (m_pathFile.empty() || m_strPending.empty() || m_bMemoryOnly)
        return;
    std::FILE* pFile = std::fopen(m_pathFile.c_str(), "ab");
    if (!pFile)
        return; // keep the lines in memory
    const std::size_t nWritten = std::fwrite(m_strPending.data(), 1, m_strPending.size(), pFile);
    const bool bOk = std::fclose(pFile) == 0 && nWritten == m_strPending.size();
    if (bOk)
    {
        m_nFileSize += nWritten;
        m_strPending.clear();
    }
    else
    {
        // Cut back whatever part landed, so the pending text stays the truth.
        // A file that cannot grow (a full temporary folder) is not tried
        // again: every later line would pay for another failed write.
        std::error_code ec;
        fs::resize_file(m_pathFile, m_nFileSize, ec);
        m_bMemoryOnly = true;
    }
}

std::string CHullFile::ReadAll()
{
    std::string str;
    ReadPieces([&](std::string_view strPiece) { str += strPiece; });
    return str;
}

void CHullFile::ReadPieces(const std::function<void(std::string_view)>& fnPiece)
{
    const std::size_t nFromFile = std::min(m_nFileSize, m_nLength);
    if (nFromFile > 0)
    {
        if (std::FILE* pFile = std::fopen(m_pathFile.c_str(), "rb"))
        {
            std::string strPiece(std::min(nFromFile, kPieceSize), '\0');
            std::size_t nLeft = nFromFile;
            while (nLeft > 0)
            {
                const std::size_t nRead = std::fread(strPiece.data(), 1, std::min(nLeft, strPiece.size()), pFile);
                if (nRead == 0)
                    break;
                fnPiece(std::string_view(strPiece.data(), nRead));
                nLeft -= nRead;
            }
            std::fclose(pFile);
        }
    }
    if (m_nLength > m_nFileSize && !m_strPending.empty())
        fnPiece(std::string_view(m_strPending).substr(0, m_nLength - m_nFileSize));
}

CHullFile& HullFile()
{
    static CHullFile s_hull;
    return s_hull;
}
