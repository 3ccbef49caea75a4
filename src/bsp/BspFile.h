#pragma once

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

// One compiled map (BSP version 29): its 15 standard lumps and any BSPX
// extension lumps, kept byte for byte in host order. Only the entity text
// is meant to change; everything else is written back as it was read.
// Every failure is a CBspError; a failed load leaves the object as it was.
class CBspFile
{
public:
    CBspFile() = default;

    void Load(const std::filesystem::path& path);
    // The same from an image in memory; strName stands for the path in messages.
    void LoadFromMemory(std::string_view bytes, std::string_view strName);

    // Writes beside the target and replaces it only when all was written.
    void Write(const std::filesystem::path& path) const;
    std::string WriteToMemory() const;

    int GetVersion() const { return m_nVersion; }
    // The standard lumps in index order, then the BSPX lumps in their
    // directory's order, with the offsets and lengths they were loaded with.
    std::vector<CBspLumpInfo> GetLumps() const;
    // The bytes of lump nIndex, numbered as by GetLumps.
    std::string_view GetLumpData(std::size_t nIndex) const;
    // The models the map holds, the world's (model 0) included.
    std::size_t GetModelCount() const { return m_aLumps[LUMP_MODELS].size() / GetLumpRecordSize(LUMP_MODELS); }
    bool HasBspx() const { return m_bHasBspx; }

    // Exactly the bytes of the entity lump, its terminating zero included.
    const std::string& GetEntityText() const { return m_aLumps[LUMP_ENTITIES]; }
    // Written with exactly one terminating zero byte, added when missing.
    void SetEntityText(std::string strText) { m_aLumps[LUMP_ENTITIES] = std::move(strText); }

private:
    struct CExtensionLump
    {
        std::array<char, 24> m_aName{}; // as stored: NUL-padded
        std::string m_strData;
        std::int32_t m_nOffset = 0;
        std::int32_t m_nLength = 0;
    };

    void ReadExtensions(std::string_view bytes, const std::string& strName);

    int m_nVersion = kBspVersion;
    std::array<std::string, BSP_LUMP_COUNT> m_aLumps;
    std::array<std::int32_t, BSP_LUMP_COUNT> m_aOffsets{};
    std::array<std::int32_t, BSP_LUMP_COUNT> m_aLengths{};
    bool m_bHasBspx = false;
    std::vector<CExtensionLump> m_aExtensions;
};
