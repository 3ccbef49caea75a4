// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the compiled-map loader. Whatever loads must
// write back and reload in the same format with every lump but the
// entities unchanged.

#include "bsp/BspError.h"
#include "bsp/BspFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Aborting, rather than returning a code, is what makes the fuzzer keep the input as a crash; the
// message goes out first because nothing runs after it.
[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "fuzz_bsp_loader: %s\n", pszWhat);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    CBspFile bsp;
    try
    {
        bsp.LoadFromMemory(bytes, "input.bsp");
    }
    catch (const CBspError&)
    {
        // Refusing the input with CBspError is a valid outcome. An exception of another type is
        // not caught here and ends the run as a failure.
        return 0;
    }

    const std::vector<CBspLumpInfo> aLumps = bsp.GetLumps();
    for (std::size_t i = 0; i < aLumps.size(); ++i)
    {
        const CBspLumpInfo& info = aLumps[i];
        // The signs are tested before the casts, which would turn -1 into a huge size. This must
        // also precede the substr below, which throws if the offset is past the end.
        if (info.m_nOffset < 0 || info.m_nLength < 0 ||
            static_cast<std::size_t>(info.m_nOffset) + static_cast<std::size_t>(info.m_nLength) > nSize)
            Fail("a loaded lump lies outside the input");
        if (bsp.GetLumpData(i) !=
            bytes.substr(static_cast<std::size_t>(info.m_nOffset), static_cast<std::size_t>(info.m_nLength)))
            Fail("a loaded lump is not the input's bytes");
    }

    // The added entity makes the text longer than the one loaded, so the writer cannot pass by
    // handing back the input unchanged.
    std::string strText = bsp.GetEntityText();
    strText += "{\n\"classname\" \"info_null\"\n}\n";
    bsp.SetEntityText(strText);
    const std::string strImage = bsp.WriteToMemory();

    CBspFile again;
    try
    {
        again.LoadFromMemory(strImage, "written.bsp");
    }
    catch (const CBspError& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        Fail("a written compiled map does not load");
    }
    if (again.GetFormat().m_eFormat != bsp.GetFormat().m_eFormat || again.GetModelCount() != bsp.GetModelCount())
        Fail("the format or its models count changed on the way");
    const std::vector<CBspLumpInfo> aAgain = again.GetLumps();
    // Equal counts are what make indexing aAgain by aLumps' positions safe in the loop below.
    if (aAgain.size() != aLumps.size() || again.HasBspx() != bsp.HasBspx())
        Fail("lumps were lost or gained");
    for (std::size_t i = 0; i < aLumps.size(); ++i)
    {
        if (aAgain[i].m_strName != aLumps[i].m_strName || aAgain[i].m_nOffset % 4 != 0)
            Fail("a lump was renamed or misaligned");
        // Lump 0 holds the replaced entity text, so its bytes are compared separately below; its
        // name and alignment are still checked above.
        if (i != 0 && again.GetLumpData(i) != bsp.GetLumpData(i))
            Fail("a lump changed on the way");
    }
    std::string_view strWritten = again.GetEntityText();
    if (strWritten.empty() || strWritten.back() != '\0')
        Fail("the entity lump lost its terminating zero");
    // Exactly one zero is dropped: text ending in "}\n" followed by two zeros would still differ
    // from strExpected and fail.
    strWritten.remove_suffix(1);
    std::string_view strExpected = strText;
    while (!strExpected.empty() && strExpected.back() == '\0')
        strExpected.remove_suffix(1);
    if (strWritten != strExpected)
        Fail("the entity text changed on the way");
    // Nothing was set on the reloaded map, so its image must already be stable: load and write
    // reproduce it byte for byte.
    if (again.WriteToMemory() != strImage)
        Fail("writing again gives other bytes");
    return 0;
}
