#pragma once

#include "bsp/BspFormat.h"
#include "bsp/BspLumps.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Where a lump lay in the file it was loaded from.
struct CBspLumpInfo
{
    std::string m_strName;     // "entities", ..., or the name of a BSPX lump
    std::int32_t m_nOffset = 0;
    std::int32_t m_nLength = 0;
    bool m_bExtension = false; // a BSPX lump, stored after the standard lumps
};

// One compiled map in any of the formats of CBspFormat: its standard lumps
// and any BSPX extension lumps, kept byte for byte in host order, and the
// bytes between and after them that no lump claims. Only the entity text
// is meant to change; everything else is written back as it was read, in
// the file's own format. Every failure is a CBspError; a failed load
// leaves the object as it was.
class CBspFile
{
public:
    // An empty version 29 map.
    CBspFile();

    void Load(const std::filesystem::path& path);
    // The same from an image in memory; strName stands for the path in messages.
    void LoadFromMemory(std::string_view bytes, std::string_view strName);

    // Writes beside the target and replaces it only when all was written.
    void Write(const std::filesystem::path& path) const;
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
    const std::string& GetEntityText() const { return m_aLumps[kBspEntityLump]; }
    // Written with exactly one terminating zero byte, added when missing.
    void SetEntityText(std::string strText) { m_aLumps[kBspEntityLump] = std::move(strText); }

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
        std::string m_strData;
        std::int32_t m_nOffset = 0;
        std::int32_t m_nLength = 0;
        CTail m_tail;
    };

    void ReadExtensions(std::string_view bytes, const std::string& strName);
    void KeepUnclaimedBytes(std::string_view bytes);
    // False when the tail was left out.
    static bool AppendTail(std::string& strImage, const CTail& tail);

    const CBspFormat* m_pFormat;
    std::vector<std::string> m_aLumps;
    std::vector<std::int32_t> m_aOffsets;
    std::vector<std::int32_t> m_aLengths;
    std::vector<CTail> m_aTails;
    CTail m_headerTail;
    bool m_bHasBspx = false;
    std::size_t m_nBspxAt = 0;
    CTail m_bspxTail;
    std::vector<CExtensionLump> m_aExtensions;
};
