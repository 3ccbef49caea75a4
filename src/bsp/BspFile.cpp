// SPDX-License-Identifier: GPL-3.0-or-later
#include "bsp/BspFile.h"

#include "bsp/BspError.h"
#include "model/FileStream.h"
#include "model/SafeFileWriter.h"
#include "model/TextBuffer.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr std::string_view kBspxTag = "BSPX";
// A directory entry is a 24-byte name, a 4-byte offset and a 4-byte length, 32 bytes in all; the
// reading and writing code both use 24 and 28 as the positions of the two numbers.
constexpr std::size_t kBspxEntrySize = 24 + 4 + 4;

// Offsets and lengths are stored as signed 32-bit numbers, so no image may grow past 2147483647
// bytes.
constexpr std::size_t kMaxImage = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

// The caller makes sure that four bytes lie at nAt. Each goes through unsigned char so that a byte
// of 0x80 or more does not spread its sign over the others: 10 02 00 00 gives 0x210, which is 528.
std::int32_t ReadLE32(std::string_view bytes, std::size_t nAt)
{
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[nAt + i])) << (8 * i);
    return static_cast<std::int32_t>(n);
}

// Overwrites four bytes that must already be there; AppendLE32 makes the room first.
void PutLE32(std::string& str, std::size_t nAt, std::int32_t nValue)
{
    const auto n = static_cast<std::uint32_t>(nValue);
    for (std::size_t i = 0; i < 4; ++i)
        str[nAt + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
}

void AppendLE32(std::string& str, std::int32_t nValue)
{
    str.append(4, '\0');
    PutLE32(str, str.size() - 4, nValue);
}

// The length is held against what is left after the offset, so no sum can overflow. In a file of
// 100 bytes, offset 96 with length 8 fails (8 > 4), while offset 100 with length 0 passes.
bool LiesInside(std::int32_t nOffset, std::int32_t nLength, std::size_t nSize)
{
    if (nOffset < 0 || nLength < 0)
        return false;
    const auto nOff = static_cast<std::size_t>(nOffset);
    return nOff <= nSize && static_cast<std::size_t>(nLength) <= nSize - nOff;
}

std::string OutsideMessage(const std::string& strName, std::string_view strWhat, std::int32_t nOffset,
                           std::int32_t nLength, std::size_t nSize)
{
    return strName + ": " + std::string(strWhat) + " (offset " + std::to_string(nOffset) + ", length " +
           std::to_string(nLength) + ") lies outside the file of " + std::to_string(nSize) + " bytes";
}

std::string ErrnoText(int nErrno)
{
    return nErrno ? std::string(std::strerror(nErrno)) : std::string("unknown error");
}

std::string OpenError(const std::string& strPath, const std::string& strReason)
{
    return "Error opening " + strPath + ": " + strReason;
}

// The name as it can be printed: a damaged one must not break the line it
// is printed on, so bytes outside printable ASCII and the backslash are
// written as \xNN.
std::string NameOf(const std::array<char, 24>& aName)
{
    // A name that fills all 24 bytes has no closing zero; find then gives npos and substr keeps
    // the whole.
    std::string_view str(aName.data(), aName.size());
    str = str.substr(0, str.find('\0'));
    std::string strOut;
    for (char c : str)
    {
        const auto n = static_cast<unsigned char>(c);
        if (n >= 0x20 && n < 0x7F && c != '\\')
        {
            strOut += c;
            continue;
        }
        constexpr char kHex[] = "0123456789ABCDEF";
        strOut += "\\x";
        strOut += kHex[n >> 4];
        strOut += kHex[n & 0xF];
    }
    return strOut;
}

// Padding takes up to three of these and the entities' terminator one. They are static, so the
// views an image keeps of them stay valid.
constexpr char kZeros[4] = {};

// A file read a range at a time into memory of its own: what is read is
// never read from the file again, and the rest is never read at all.
class CFileSource : public CBspSource
{
public:
    // Takes over the descriptor and closes it at the end unless Release hands it on. When fstat
    // fails the size stays 0, and no range inside the file can then be found.
    explicit CFileSource(int nFile) : m_nFile(nFile)
    {
        struct stat st
        {
        };
        if (::fstat(m_nFile, &st) == 0)
            m_nSize = static_cast<std::size_t>(st.st_size);
    }
    ~CFileSource() override
    {
        if (m_nFile >= 0)
            ::close(m_nFile);
    }
    // A copy would close the same descriptor a second time.
    CFileSource(const CFileSource&) = delete;
    CFileSource& operator=(const CFileSource&) = delete;

    std::size_t GetSize() const override { return m_nSize; }
    std::string_view Read(std::size_t nOffset, std::size_t nLength) override
    {
        // The view returned points into this buffer, so the next Read makes it invalid. Callers
        // must take out what they need before they read again.
        m_strBytes.resize(nLength);
        std::size_t nRead = 0;
        while (nRead < nLength)
        {
            // pread may deliver less than was asked for, so the loop goes on from nRead until the
            // range is full.
            const ssize_t n =
                ::pread(m_nFile, m_strBytes.data() + nRead, nLength - nRead, static_cast<off_t>(nOffset + nRead));
            if (n < 0 && errno == EINTR)
                continue;
            // Cut short since it was looked at: what it said no longer holds.
            if (n <= 0)
                throw CBspError("File read failure");
            nRead += static_cast<std::size_t>(n);
        }
        return m_strBytes;
    }
    // The file, handed over.
    int Release() { return std::exchange(m_nFile, -1); }

private:
    // -1 once released, which keeps the destructor from closing a file that now belongs to someone
    // else.
    int m_nFile;
    std::size_t m_nSize = 0;
    std::string m_strBytes;
};

std::string TooLarge()
{
    return "the compiled map would be larger than " + std::to_string(kMaxImage) + " bytes";
}
} // namespace

// A file being written, as the pieces it is made of in order: the few
// bytes made here (header, directories, padding) and the lumps where they
// already lie, so that writing copies each byte once, to the file.
class CBspFile::CImage
{
public:
    std::size_t size() const { return m_nSize; }
    // A piece of its own, which stays where it is: it may be filled in later.
    std::string& Own(std::string str)
    {
        // The pieces are views into these strings. A deque leaves its elements in place as it
        // grows; a vector would move them, and short strings keep their bytes inside the object.
        // The caller may overwrite bytes through the reference but must not change the length.
        std::string& strOwn = m_aOwned.emplace_back(std::move(str));
        Append(strOwn);
        return strOwn;
    }
    void Append(std::string_view str)
    {
        // The min keeps the subtraction from wrapping, whatever m_nSize is; the sum itself is
        // never formed before it is known to fit.
        if (str.size() > kMaxImage - std::min(kMaxImage, m_nSize))
            throw CBspError(TooLarge());
        if (!str.empty())
            m_aPieces.push_back(str);
        m_nSize += str.size();
    }
    // At size 10 this adds (4 - 2) % 4 = 2 bytes; at size 12 the outer remainder turns 4 into 0.
    void PadToFour() { Append(std::string_view(kZeros, (4 - m_nSize % 4) % 4)); }
    // Appends data from the next 4-byte boundary; returns where it starts.
    std::int32_t AppendAligned(std::string_view data)
    {
        PadToFour();
        // Keeps three bytes in reserve, so that padding after the data still fits. The first test
        // must come first: it stops the subtraction in the second from wrapping.
        if (data.size() > kMaxImage - 3 || m_nSize > kMaxImage - data.size() - 3)
            throw CBspError(TooLarge());
        const auto nOffset = static_cast<std::int32_t>(m_nSize);
        Append(data);
        return nOffset;
    }
    const std::vector<std::string_view>& GetPieces() const { return m_aPieces; }

private:
    std::deque<std::string> m_aOwned;
    std::vector<std::string_view> m_aPieces;
    std::size_t m_nSize = 0;
};

// Reads only the header and directories, never the lumps' data. With pEntities it also hands the
// open file on as a stream over the entity text; without it the file is closed on return.
CBspFile CBspFile::ReadLayoutOf(const fs::path& path, std::unique_ptr<CFileStream>* pEntities)
{
    const std::string strPath = path.string();
    std::string strReason;
    const int nFile = CTextBuffer::OpenForReading(path, strReason);
    if (nFile < 0)
        throw CBspError(OpenError(strPath, strReason));
    // From here the source owns the descriptor, so an exception from the checks below still closes
    // it.
    CFileSource source(nFile);
    CBspFile read;
    read.ReadDirectory(source, strPath);
    if (pEntities)
    {
        // ReadDirectory has already refused negative or outlying values, so these casts and the
        // reads below stay inside the file.
        const auto nOffset = static_cast<std::size_t>(read.m_aOffsets[kBspEntityLump]);
        auto nEnd = static_cast<std::size_t>(read.m_aLengths[kBspEntityLump]);
        // The closing zero bytes, looked for from the end.
        while (nEnd > 0)
        {
            const std::size_t nPiece = std::min<std::size_t>(nEnd, 4096);
            const std::size_t nLast = source.Read(nOffset + nEnd - nPiece, nPiece).find_last_not_of('\0');
            // For a lump of 5000 bytes ending in two zeros, the piece starts at 904, nLast is 4093
            // and nEnd drops by 4096 - 4094 = 2 to 4998. A piece of nothing but zeros is dropped
            // whole and the search moves on; an all-zero lump ends at 0.
            nEnd -= nPiece - (nLast == std::string_view::npos ? 0 : nLast + 1);
            if (nLast != std::string_view::npos)
                break;
        }
        *pEntities = CFileStream::OfRange(source.Release(), nOffset, nEnd);
    }
    return read;
}

CBspLayout CBspFile::ReadLayout(const fs::path& path)
{
    const CBspFile read = ReadLayoutOf(path, nullptr);
    return CBspLayout{read.m_pFormat, read.GetLumps()};
}

std::unique_ptr<CFileStream> CBspFile::OpenEntityText(const fs::path& path)
{
    std::unique_ptr<CFileStream> pText;
    ReadLayoutOf(path, &pText);
    return pText;
}

// Reads the whole file into one buffer that the lumps then point into. If anything throws, the
// document held before is unchanged, because LoadImage replaces it only at its end.
void CBspFile::Load(const fs::path& path)
{
    const std::string strPath = path.string();
    std::string strReason;
    std::shared_ptr<const CTextBuffer> pImage = CTextBuffer::Load(path, strReason);
    if (!pImage)
        throw CBspError(OpenError(strPath, strReason));
    if (pImage->HasReadError())
        throw CBspError("File read failure");
    LoadImage(std::move(pImage), strPath);
}

// An empty Quake map. These vectors are all indexed by lump number and must keep the same length;
// zero offsets and lengths mark the lumps as never placed.
CBspFile::CBspFile() : m_pFormat(&GetBspFormat(EBspFormat::Quake))
{
    const std::size_t nCount = m_pFormat->GetLumpCount();
    m_aLumps.resize(nCount);
    m_aTurned.resize(nCount);
    m_aOffsets.resize(nCount);
    m_aLengths.resize(nCount);
    m_aTails.resize(nCount);
}

void CBspFile::LoadFromMemory(std::string_view bytes, std::string_view strName)
{
    // The bytes are copied, so the caller's memory need not outlive the call.
    LoadImage(CTextBuffer::FromString(std::string(bytes)), std::string(strName));
}

void CBspFile::LoadImage(std::shared_ptr<const CTextBuffer> pImage, const std::string& strPath)
{
    // Taken before pImage is moved from. The view stays good because the move passes on the buffer
    // itself, which m_pImage then keeps alive for every lump that points into it.
    const std::string_view bytes = pImage->GetText();
    CBspFile loaded;
    loaded.m_pImage = std::move(pImage);
    CBspMemorySource source(bytes);
    loaded.ReadDirectory(source, strPath);
    const CBspFormat& format = *loaded.m_pFormat;
    for (std::size_t i = 0; i < format.GetLumpCount(); ++i)
    {
        const std::string_view data = bytes.substr(static_cast<std::size_t>(loaded.m_aOffsets[i]),
                                                   static_cast<std::size_t>(loaded.m_aLengths[i]));
        if (i == kBspEntityLump)
        {
            // The entities get a string of their own, which Write later trims and ends anew. Their
            // slot in m_aLumps stays empty, so reading must go through LumpData.
            loaded.m_strEntities.assign(data);
            continue;
        }
        loaded.m_aLumps[i] = data;
        if constexpr (std::endian::native != std::endian::little)
        {
            // On a big-endian machine the lump is a converted copy and the view points there.
            // Moving the vector into *this hands over its storage, so the view survives.
            std::string& strTurned = loaded.m_aTurned[i];
            strTurned.assign(data);
            LumpFileToHost(format.m_aLumps[i], strTurned);
            loaded.m_aLumps[i] = strTurned;
        }
    }
    for (CExtensionLump& lump : loaded.m_aExtensions)
        lump.m_strData =
            bytes.substr(static_cast<std::size_t>(lump.m_nOffset), static_cast<std::size_t>(lump.m_nLength));
    loaded.KeepUnclaimedBytes(bytes);
    *this = std::move(loaded);
}

// Finds the format and checks every range before data is taken from it. It works the same on a
// file and on memory, which lets the layout be read without loading the map.
void CBspFile::ReadDirectory(CBspSource& source, const std::string& strPath)
{
    const std::size_t nSize = source.GetSize();
    m_pFormat = &DetectBspFormat(source, strPath);
    const CBspFormat& format = *m_pFormat;
    if (nSize < format.GetHeaderSize())
        throw CBspError(TooShortMessage(strPath, nSize));

    const std::size_t nCount = format.GetLumpCount();
    m_aLumps.assign(nCount, std::string_view());
    m_aTurned.assign(nCount, std::string());
    m_aOffsets.assign(nCount, 0);
    m_aLengths.assign(nCount, 0);
    m_aTails.assign(nCount, CTail());
    // Both numbers of each entry are copied out before the source is read again, since a later
    // Read may reuse the memory behind this view.
    const std::string_view directory = source.Read(format.GetDirectoryOffset(), nCount * 8);
    for (std::size_t i = 0; i < nCount; ++i)
    {
        m_aOffsets[i] = ReadLE32(directory, i * 8);
        m_aLengths[i] = ReadLE32(directory, i * 8 + 4);
    }
    // With several damaged lumps, the first one in m_aLoadOrder decides which error the user sees.
    for (int nLump : format.m_aLoadOrder)
    {
        const auto i = static_cast<std::size_t>(nLump);
        const std::int32_t nOffset = m_aOffsets[i];
        const std::int32_t nLength = m_aLengths[i];
        if (!LiesInside(nOffset, nLength, nSize))
            throw CBspError(OutsideMessage(strPath, "the " + std::string(format.m_aLumps[i].m_strName) + " lump",
                                           nOffset, nLength, nSize));
        // The length must be a whole number of records: 50 bytes of 20-byte records leave 10 over
        // and are refused.
        if (static_cast<std::size_t>(nLength) % format.GetRecordSize(i) != 0)
            throw CBspError("LoadBSPFile: odd lump size");
    }
    if (format.m_bBspx)
        ReadExtensions(source, strPath);
}

// Extension lumps follow the standard ones, from the first 4-byte boundary
// after the last of them: the tag, a count, then a directory entry each.
void CBspFile::ReadExtensions(CBspSource& source, const std::string& strName)
{
    const std::size_t nSize = source.GetSize();
    std::size_t nEnd = m_pFormat->GetHeaderSize();
    // The latest end counts, not the last lump in the directory, since lumps may lie in any order.
    // An empty lump takes part with its offset.
    for (std::size_t i = 0; i < m_aOffsets.size(); ++i)
        nEnd = std::max(nEnd, static_cast<std::size_t>(m_aOffsets[i]) + static_cast<std::size_t>(m_aLengths[i]));
    const auto HasTag = [&](std::size_t nPos) {
        // Eight bytes are asked for, tag and count together, so the count can be read without
        // another check. The test of nPos comes first because nSize - nPos would wrap.
        return nPos <= nSize && nSize - nPos >= 8 && source.Read(nPos, 4) == kBspxTag;
    };
    // A writer that did not align is still read rather than losing the lumps.
    std::size_t nAt = (nEnd + 3) / 4 * 4;
    // With the last lump ending at 1001, the tag is looked for at 1004 and then at 1001.
    if (!HasTag(nAt))
        nAt = nEnd;
    // No tag is no error: the file just has no extension lumps.
    if (!HasTag(nAt))
        return;

    const std::int32_t nCount = ReadLE32(source.Read(nAt + 4, 4), 0);
    // Checked before the resize, so a damaged count cannot ask for a huge amount of memory. With
    // 100 bytes left after tag and count, at most three entries fit.
    const std::size_t nRoom = (nSize - nAt - 8) / kBspxEntrySize;
    if (nCount < 0 || static_cast<std::size_t>(nCount) > nRoom)
        throw CBspError(strName + ": the BSPX directory of " + std::to_string(nCount) +
                        " lumps reaches outside the file of " + std::to_string(nSize) + " bytes");
    m_aExtensions.resize(static_cast<std::size_t>(nCount));
    const std::string_view entries = source.Read(nAt + 8, m_aExtensions.size() * kBspxEntrySize);
    for (std::size_t k = 0; k < m_aExtensions.size(); ++k)
    {
        CExtensionLump& lump = m_aExtensions[k];
        const std::size_t nEntry = k * kBspxEntrySize;
        std::memcpy(lump.m_aName.data(), entries.data() + nEntry, lump.m_aName.size());
        lump.m_nOffset = ReadLE32(entries, nEntry + 24);
        lump.m_nLength = ReadLE32(entries, nEntry + 28);
        if (!LiesInside(lump.m_nOffset, lump.m_nLength, nSize))
            throw CBspError(OutsideMessage(strName, "the BSPX lump " + NameOf(lump.m_aName), lump.m_nOffset,
                                           lump.m_nLength, nSize));
    }
    // Set even when the count is 0, so that an empty directory is written back too.
    m_bHasBspx = true;
    m_nBspxAt = nAt;
}

// Every run of bytes that neither the header, a lump nor the BSPX directory
// covers goes with the region that ends where it begins, so that it is
// written back right after that region's data.
void CBspFile::KeepUnclaimedBytes(std::string_view bytes)
{
    struct CRegion
    {
        std::size_t m_nBegin;
        std::size_t m_nEnd;
        CTail* m_pTail;
    };
    std::vector<CRegion> aRegions;
    aRegions.push_back({0, m_pFormat->GetHeaderSize(), &m_headerTail});
    for (std::size_t i = 0; i < m_aLumps.size(); ++i)
    {
        // An empty lump covers no bytes, so it can neither hide a gap nor own one.
        if (m_aLengths[i] > 0)
        {
            const auto nBegin = static_cast<std::size_t>(m_aOffsets[i]);
            aRegions.push_back({nBegin, nBegin + static_cast<std::size_t>(m_aLengths[i]), &m_aTails[i]});
        }
    }
    if (m_bHasBspx)
        aRegions.push_back({m_nBspxAt, m_nBspxAt + 8 + m_aExtensions.size() * kBspxEntrySize, &m_bspxTail});
    for (CExtensionLump& lump : m_aExtensions)
    {
        if (lump.m_nLength > 0)
        {
            const auto nBegin = static_cast<std::size_t>(lump.m_nOffset);
            aRegions.push_back({nBegin, nBegin + static_cast<std::size_t>(lump.m_nLength), &lump.m_tail});
        }
    }

    // The sweep needs the regions by position, while the search for an owner keeps the listed
    // order: when two regions end at the same place, the one listed first gets the bytes.
    std::vector<CRegion> aSorted = aRegions;
    std::stable_sort(aSorted.begin(), aSorted.end(),
                     [](const CRegion& a, const CRegion& b) { return a.m_nBegin < b.m_nBegin; });
    std::size_t nCovered = 0;
    const auto Unclaimed = [&](std::size_t nBegin, std::size_t nEnd) {
        // Overlapping or touching regions leave no gap.
        if (nBegin >= nEnd)
            return;
        for (const CRegion& region : aRegions)
        {
            if (region.m_nEnd == nBegin)
            {
                region.m_pTail->m_strBytes.assign(bytes.substr(nBegin, nEnd - nBegin));
                // Short gaps that end on a 4-byte boundary count as alignment. Bytes 130 to 132
                // are padding; bytes 200 to 203 at the end of a file are not, as 203 is no
                // multiple of 4.
                region.m_pTail->m_bPadding = nEnd - nBegin < 4 && nEnd % 4 == 0;
                return;
            }
        }
    };
    for (const CRegion& region : aSorted)
    {
        Unclaimed(nCovered, region.m_nBegin);
        // A region lying inside an earlier one must not move the mark back, or claimed bytes would
        // be kept twice.
        nCovered = std::max(nCovered, region.m_nEnd);
    }
    Unclaimed(nCovered, bytes.size());
}

std::size_t CBspFile::GetModelCount() const
{
    return LumpData(static_cast<std::size_t>(m_pFormat->m_nModelsLump)).size() / m_pFormat->GetModelRecordSize();
}

// Tells whether anything was added. A two-byte padding tail is kept at image size 130, which it
// brings to 132, but dropped at 133; other bytes are kept wherever they fall.
bool CBspFile::AppendTail(CImage& image, const CTail& tail)
{
    // Alignment that no longer aligns is made anew by the next lump.
    if (tail.m_strBytes.empty() || (tail.m_bPadding && (image.size() + tail.m_strBytes.size()) % 4 != 0))
        return false;
    image.Append(tail.m_strBytes);
    return true;
}

std::string_view CBspFile::LumpData(std::size_t nIndex) const
{
    return nIndex == kBspEntityLump ? std::string_view(m_strEntities) : m_aLumps[nIndex];
}

// Lays out the new file without changing the document: the new positions go to the three vectors.
// The image holds views of this object's lumps and tails, so the object must not change while the
// image is in use.
void CBspFile::BuildImage(CImage& image, std::vector<std::int32_t>& aOffsets, std::vector<std::int32_t>& aLengths,
                          std::vector<std::int32_t>& aExtensionOffsets) const
{
    const CBspFormat& format = *m_pFormat;
    // The header goes in first as zeros, and its directory is filled in through this reference as
    // each lump finds its place.
    std::string& strHeader = image.Own(std::string(format.GetHeaderSize(), '\0'));
    strHeader.replace(0, format.m_strIdent.size(), format.m_strIdent);
    if (format.m_nVersion != 0)
        PutLE32(strHeader, format.m_strIdent.size(), format.m_nVersion);
    // A file that ended in unclaimed bytes ends in them again, unpadded.
    std::size_t nKeptEnd = 0;
    const auto Keep = [&](const CTail& tail) {
        // Remembers where the last kept bytes ended; if that is still the end of the image at the
        // close, no padding is added.
        if (AppendTail(image, tail))
            nKeptEnd = image.size();
    };
    Keep(m_headerTail);
    aOffsets = m_aOffsets;
    aLengths = m_aLengths;
    aExtensionOffsets.assign(m_aExtensions.size(), 0);

    // Game servers have crashed on an entity lump without its terminating
    // zero; compilers count it in the length.
    std::string_view strText = m_strEntities;
    // All closing zeros are cut and exactly one is added below, so text of 3 bytes with two zeros
    // after it is written with length 4.
    while (!strText.empty() && strText.back() == '\0')
        strText.remove_suffix(1);

    // Readers look for the BSPX directory right after the standard lumps,
    // so unclaimed bytes after the last one placed move to the end.
    const CTail* pPending = nullptr;
    for (int nLump : format.m_aWriteOrder)
    {
        const auto i = static_cast<std::size_t>(nLump);
        const bool bEntities = nLump == kBspEntityLump;
        const std::string_view data = bEntities ? strText : LumpData(i);
        // Counting the zero also means that the entity lump is never skipped below, even with no
        // text.
        const std::size_t nLength = data.size() + (bEntities ? 1 : 0); // the entities' zero
        // A lump its compiler never placed stays unplaced.
        if (nLength == 0 && m_aOffsets[i] == 0 && m_aLengths[i] == 0)
            continue;
        // A tail waits until another lump is placed after it, so the tail of the last one is still
        // pending when the loop ends.
        if (pPending)
            Keep(*pPending);
        std::int32_t nOffset = 0;
        if (bEntities)
        {
            // Text has no byte order: it is written where it lies, not copied.
            nOffset = image.AppendAligned(data);
            image.Append(std::string_view(kZeros, 1));
        }
        else if (std::endian::native != std::endian::little)
        {
            std::string strFileOrder(data);
            LumpHostToFile(format.m_aLumps[i], strFileOrder);
            // Own does not align, so the padding must come before the offset is taken.
            image.PadToFour();
            nOffset = static_cast<std::int32_t>(image.size());
            image.Own(std::move(strFileOrder));
        }
        else
        {
            nOffset = image.AppendAligned(data);
        }
        const std::size_t nEntry = format.GetDirectoryOffset() + i * 8;
        PutLE32(strHeader, nEntry, nOffset);
        PutLE32(strHeader, nEntry + 4, static_cast<std::int32_t>(nLength));
        aOffsets[i] = nOffset;
        aLengths[i] = static_cast<std::int32_t>(nLength);
        pPending = &m_aTails[i];
    }
    if (pPending && !m_bHasBspx)
    {
        // Unclaimed bytes that would start where readers look for a BSPX
        // directory would be taken for one: they move past that place.
        const std::size_t nEnd = image.size();
        const std::size_t nAligned = (nEnd + 3) / 4 * 4;
        const std::string_view strTail = pPending->m_strBytes;
        // With the lumps ending at 1001 and the tag three bytes into the tail, it would land at
        // 1004. Seven zeros move the tail to 1008 and leave zeros at both places ReadExtensions
        // looks. The next load sees zeros and tail as one run, which no longer needs moving.
        if (strTail.starts_with(kBspxTag) ||
            (strTail.size() > nAligned - nEnd && strTail.substr(nAligned - nEnd).starts_with(kBspxTag)))
            image.Own(std::string(nAligned - nEnd + 4, '\0'));
        Keep(*pPending);
    }

    if (m_bHasBspx)
    {
        std::string strDirectory(kBspxTag);
        AppendLE32(strDirectory, static_cast<std::int32_t>(m_aExtensions.size()));
        strDirectory.append(m_aExtensions.size() * kBspxEntrySize, '\0');
        // Puts the tag on the boundary that ReadExtensions tries first.
        image.PadToFour();
        std::string& strOwnDirectory = image.Own(std::move(strDirectory));
        Keep(m_bspxTail);
        // The moved bytes go after the last data, before any empty lumps,
        // where a second load finds them again; alignment is not moved.
        if (pPending && pPending->m_bPadding)
            pPending = nullptr;
        // Counted from 1, so 0 means that no extension lump has data. Sizes 10, 0, 5, 0 give 3,
        // and the pending bytes follow the lump with k = 2.
        std::size_t nLastData = 0;
        for (std::size_t k = 0; k < m_aExtensions.size(); ++k)
            nLastData = m_aExtensions[k].m_strData.empty() ? nLastData : k + 1;
        if (pPending && nLastData == 0)
            Keep(*pPending);
        for (std::size_t k = 0; k < m_aExtensions.size(); ++k)
        {
            const CExtensionLump& lump = m_aExtensions[k];
            const std::int32_t nOffset = image.AppendAligned(lump.m_strData);
            Keep(lump.m_tail);
            if (pPending && k + 1 == nLastData)
                Keep(*pPending);
            const std::size_t nEntry = 8 + k * kBspxEntrySize;
            // The name is copied as its 24 raw bytes, so a damaged one comes back unchanged;
            // NameOf is only for showing it.
            std::memcpy(strOwnDirectory.data() + nEntry, lump.m_aName.data(), lump.m_aName.size());
            PutLE32(strOwnDirectory, nEntry + 24, nOffset);
            PutLE32(strOwnDirectory, nEntry + 28, static_cast<std::int32_t>(lump.m_strData.size()));
            aExtensionOffsets[k] = nOffset;
        }
    }
    if (nKeptEnd != image.size())
        image.PadToFour();
}

// Gives the bytes Write would save but leaves the recorded offsets and lengths as they were.
std::string CBspFile::WriteToMemory() const
{
    CImage image;
    std::vector<std::int32_t> aOffsets, aLengths, aExtensionOffsets;
    BuildImage(image, aOffsets, aLengths, aExtensionOffsets);
    std::string strImage;
    strImage.reserve(image.size());
    for (std::string_view strPiece : image.GetPieces())
        strImage.append(strPiece);
    return strImage;
}

void CBspFile::Write(const fs::path& path)
{
    const std::string strPath = path.string();
    CImage image;
    std::vector<std::int32_t> aOffsets, aLengths, aExtensionOffsets;
    try
    {
        // Done before the writer is opened, so a map that is too large fails before any output is
        // begun.
        BuildImage(image, aOffsets, aLengths, aExtensionOffsets);
    }
    catch (const CBspError& e)
    {
        throw CBspError("Error writing " + strPath + ": " + e.what());
    }
    catch (const std::bad_alloc&)
    {
        throw CBspError("Error writing " + strPath + ": " + ErrnoText(ENOMEM));
    }

    CSafeFileWriter writer(path);
    std::string strError;
    // The lumps are at hand whole until the save is done.
    std::ostream* pOut = writer.Open(strError, ELargePieces::Direct);
    if (!pOut)
        throw CBspError(OpenError(strPath, strError));
    // The untouched lumps go from the bytes read straight to the new file.
    for (std::string_view strPiece : image.GetPieces())
        pOut->write(strPiece.data(), static_cast<std::streamsize>(strPiece.size()));
    if (!writer.Commit(strError))
        throw CBspError("Error writing " + strPath + ": " + strError);

    // What a load of the new file would find, without reading it.
    m_aOffsets = std::move(aOffsets);
    // The document takes over the new positions only after Commit has succeeded; a failed save
    // leaves it describing the old layout.
    m_aLengths = std::move(aLengths);
    for (std::size_t k = 0; k < m_aExtensions.size(); ++k)
        m_aExtensions[k].m_nOffset = aExtensionOffsets[k];
    // Brings the text in line with the single zero written. This must wait until the pieces are
    // written, as one of them is a view of this very string.
    while (!m_strEntities.empty() && m_strEntities.back() == '\0')
        m_strEntities.pop_back();
    m_strEntities.push_back('\0');
}

// Standard lumps come first, then the extension lumps, in the numbering GetLumpData expects.
std::vector<CBspLumpInfo> CBspFile::GetLumps() const
{
    std::vector<CBspLumpInfo> aLumps;
    aLumps.reserve(m_aLumps.size() + m_aExtensions.size());
    for (std::size_t i = 0; i < m_aOffsets.size(); ++i)
        aLumps.push_back({std::string(m_pFormat->m_aLumps[i].m_strName), m_aOffsets[i], m_aLengths[i], false});
    for (const CExtensionLump& lump : m_aExtensions)
        aLumps.push_back({NameOf(lump.m_aName), lump.m_nOffset, lump.m_nLength, true});
    return aLumps;
}

std::string_view CBspFile::GetLumpData(std::size_t nIndex) const
{
    if (nIndex < m_aLumps.size())
        return LumpData(nIndex);
    // With 15 standard lumps, index 16 becomes extension lump 1. An index past both lists gives an
    // empty view, not an error.
    nIndex -= m_aLumps.size();
    return nIndex < m_aExtensions.size() ? std::string_view(m_aExtensions[nIndex].m_strData) : std::string_view();
}
