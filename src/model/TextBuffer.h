// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// The bytes of one file read, kept read-only for as long as anything
// borrows slices of them (the entities read from it, the world brushes of
// the hull file). A large regular file is mapped rather than copied: its
// pages come from the system's file cache, so reading it touches no fresh
// memory; a small one, or one that cannot be mapped, is read into memory.
class CTextBuffer
{
public:
    ~CTextBuffer();
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    // The whole file, or null with the system's reason when it cannot be
    // opened (a folder cannot). A read that fails part way gives what was
    // read, and HasReadError says so.
    static std::shared_ptr<const CTextBuffer> Load(const std::filesystem::path& path, std::string& strReason);
    // Bytes already in memory, taken over.
    static std::shared_ptr<const CTextBuffer> FromString(std::string str);

    std::string_view GetText() const { return {m_pData, m_nSize}; }
    bool IsMapped() const { return m_bMapped; }
    bool HasReadError() const { return !m_strReadError.empty(); }
    const std::string& GetReadError() const { return m_strReadError; }
    // False when the file was made shorter or changed in place since it
    // was mapped: its slices can no longer be trusted (or even read).
    bool IsIntact() const;

    // Lets the system take back the mapped pages of [pFrom, pTo), as far as
    // they lie in this buffer's own mapping; touched again, they come back
    // from the file's cache. A buffer held in memory is left alone: its
    // bytes exist nowhere else. The page holding pTo is kept, as the text
    // after pTo is usually read next.
    void GiveBack(const char* pFrom, const char* pTo) const;
    // Maps the pages of [pFrom, pTo) that lie in this buffer's mapping
    // before they are handed to the system to copy: a page the kernel has
    // to fault in itself, in the middle of a write, costs several times one
    // mapped here in one call (or, where that call is refused, by touching
    // each page).
    void Populate(const char* pFrom, const char* pTo) const;
    // Whether p points into this buffer's text (its end included).
    bool Holds(const char* p) const;

    // Files at least this large are mapped.
    static constexpr std::size_t kMapThreshold = 1 << 20;

private:
    // The page-aligned addresses of the mapping that [pFrom, pTo) covers:
    // with bPartLastPage the page that holds the byte before pTo counts.
    std::pair<std::uintptr_t, std::uintptr_t> PagesOf(const char* pFrom, const char* pTo, bool bPartLastPage) const;

    CTextBuffer() = default;

    const char* m_pData = nullptr;
    std::size_t m_nSize = 0;
    bool m_bMapped = false;
    int m_nFile = -1; // kept open while mapped, to see whether the file changed
    long long m_nModified = 0;
    std::string m_strOwned;
    std::string m_strReadError;
};
