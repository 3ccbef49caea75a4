// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to both definition readers. Every class keeps a
// name, every error names a place inside the text, and the key lists of
// every class resolve without looping.

#include "definitions/DefinitionFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string_view strText(reinterpret_cast<const char*>(pData), nSize);
    const int nLines = 1 + static_cast<int>(std::count(strText.begin(), strText.end(), '\n'));
    for (const char* pszName : {"fuzz.fgd", "fuzz.def"})
    {
        // @include reaches no file here: the reader is handed no way to open one.
        const CEntityDefinitions defs = ReadDefinitionText(strText, pszName);
        for (const CClassDefinition& classDef : defs.GetClasses())
        {
            if (classDef.m_strName.empty())
                std::abort();
            for (const CKeyDefinition& key : defs.GetKeys(classDef.m_strName))
            {
                if (key.m_strName.empty())
                    std::abort();
            }
        }
        for (const CDefinitionError& error : defs.GetErrors())
        {
            if (error.m_place.m_nLine < 1 || error.m_place.m_nLine > nLines || error.m_place.m_nColumn < 1)
                std::abort();
        }
    }
    return 0;
}
