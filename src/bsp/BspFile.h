// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bsp/BspFormat.h"
#include "bsp/BspLumps.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CFileStream;
class CTextBuffer;

// Where a lump lay in the file it was loaded from.
struct CBspLumpInfo
{
    std::string m_strName; // "entities", ..., or the name of a BSPX lump
    std::int32_t m_nOffset = 0;
    std::int32_t m_nLength = 0;
    bool m_bExtension = false; // a BSPX lump, stored after the standard lumps
};

class CBspSource;

// What a compiled map's header and BSPX directory say of it.
struct CBspLayout
{
    const CBspFormat* m_pFormat = nullptr;
    std::vector<CBspLumpInfo> m_aLumps; // as GetLumps gives them
};

// One compiled map in any of the formats of CBspFormat: its standard lumps
// and any BSPX extension lumps, kept byte for byte in host order, and the
// bytes between and after them that no lump claims. Only the entity text
// is meant to change; everything else is written back as it was read, in
// the file's own format. Every failure is a CBspError; a failed load
// leaves the object as it was. The file is read once and kept (mapped when
// large): the lumps other than the entity text are slices of its bytes, and
// a write sends them from there to the new file.
class CBspFile
{
public:
    // An empty version 29 map.
    CBspFile();

    void Load(const std::filesystem::path& path);
    // The format and lumps Load would find, read from the header and the
    // BSPX directory alone (and the models lump where two formats share a
    // header), with the failures Load would throw for them.
    static CBspLayout ReadLayout(const std::filesystem::path& path);
    // The entity text Load would find, without the zero bytes that close
    // it, read as ReadLayout reads and then from the file by pread a window
    // at a time as the stream is read.
    static std::unique_ptr<CFileStream> OpenEntityText(const std::filesystem::path& path);
    // The same from an image in memory; strName stands for the path in messages.
    void LoadFromMemory(std::string_view bytes, std::string_view strName);

    // Writes beside the target and replaces it only when all was written;
    // the lumps are then known at the places the new file has them.
    void Write(const std::filesystem::path& path);
    std::string WriteToMemory() const;

    const CBspFormat& GetFormat() const { return *m_pFormat; }
    // The header's version number; 0 for formats told by their ident alone.
    int GetVersion() const { return m_pFormat->m_nVersion; }
    // How many models the engines see, the world's included: "*N" names
    // model N of the models lump.
    std::size_t GetModelCount() const;
    // The standard lumps in index order, then the BSPX lumps in their
    // directory's order, with the offsets and lengths they were loaded with.
    std::vector<CBspLumpInfo> GetLumps() const;
    // The bytes of lump nIndex, numbered as by GetLumps.
    std::string_view GetLumpData(std::size_t nIndex) const;
    bool HasBspx() const { return m_bHasBspx; }

    // Exactly the bytes of the entity lump, its terminating zero included.
    const std::string& GetEntityText() const { return m_strEntities; }
    // Written with exactly one terminating zero byte, added when missing.
    void SetEntityText(std::string strText) { m_strEntities = std::move(strText); }

private:
    // Bytes no lump claims, kept after the region they followed.
    struct CTail
    {
        std::string m_strBytes;
        // Fewer than four bytes up to a 4-byte boundary: alignment, written
        // only where it still aligns.
        bool m_bPadding = false;
    };

    struct CExtensionLump
    {
        std::array<char, 24> m_aName{}; // as stored: NUL-padded
        std::string_view m_strData; // in the file's bytes
        std::int32_t m_nOffset = 0;
        std::int32_t m_nLength = 0;
        CTail m_tail;
    };

    class CImage;

    void LoadImage(std::shared_ptr<const CTextBuffer> pImage, const std::string& strName);
    // The directories of the file read by pread; with pEntities, the entity text too.
    static CBspFile ReadLayoutOf(const std::filesystem::path& path, std::unique_ptr<CFileStream>* pEntities);
    // The format and where each lump lies, every fault of them thrown.
    void ReadDirectory(CBspSource& source, const std::string& strName);
    void ReadExtensions(CBspSource& source, const std::string& strName);
    // Lays the file out; the directory it gets is put in the arrays given.
    void BuildImage(CImage& image, std::vector<std::int32_t>& aOffsets, std::vector<std::int32_t>& aLengths,
                    std::vector<std::int32_t>& aExtensionOffsets) const;
    std::string_view LumpData(std::size_t nIndex) const;
    void KeepUnclaimedBytes(std::string_view bytes);
    // False when the tail was left out.
    static bool AppendTail(CImage& image, const CTail& tail);

    const CBspFormat* m_pFormat;
    std::shared_ptr<const CTextBuffer> m_pImage; // the bytes read
    std::string m_strEntities;
    // Each lump other than the entities: where it lies in the bytes read,
    // or, when its byte order had to be turned, a copy.
    std::vector<std::string_view> m_aLumps;
    std::vector<std::string> m_aTurned;
    std::vector<std::int32_t> m_aOffsets;
    std::vector<std::int32_t> m_aLengths;
    std::vector<CTail> m_aTails;
    CTail m_headerTail;
    bool m_bHasBspx = false;
    std::size_t m_nBspxAt = 0;
    CTail m_bspxTail;
    std::vector<CExtensionLump> m_aExtensions;
};
