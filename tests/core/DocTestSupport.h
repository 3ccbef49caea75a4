// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private document for tests: scripted host, own hull file and writer
// options, a temporary folder, and a dump of everything a document state
// holds that does not go through the snapshot format.

#include "CoreTestSupport.h"
#include "DocEdits.h"
#include "ScriptedDocHost.h"

#include "bsp/BspFile.h"
#include "document/Confirmations.h"
#include "document/TavikDoc.h"

#include <sstream>
#include <string>
#include <vector>

namespace tavik_test
{
struct CDocFixture
{
    CScriptedDocHost host;
    CHullFile hull;
    CWriterOptions options;
    CTavikDoc doc{host, hull, options};
    CTempDir dir;

    CDocFixture()
    {
        Confirmations() = CConfirmations();
        doc.OnNewDocument();
    }

    // Writes a file into the folder and returns its path.
    std::string Put(const std::string& strName, std::string_view strText)
    {
        const fs::path path = dir / strName;
        WriteFileBytes(path, strText);
        return path.string();
    }

    // A compiled map holding the entity text (over a small map's lumps),
    // written into the folder; returns its path.
    std::string PutCompiledMap(const std::string& strName, std::string strEntities)
    {
        CBspFile bsp;
        bsp.Load(FixturePath("q1_cube.bsp"));
        bsp.SetEntityText(std::move(strEntities));
        const fs::path path = dir / strName;
        bsp.Write(path);
        return path.string();
    }

    // Copies a fixture into the folder and returns its path.
    std::string Copy(const std::string& strFixture, const std::string& strName)
    {
        const fs::path path = dir / strName;
        fs::copy_file(FixturePath(strFixture), path);
        return path.string();
    }

    // Classnames of the entities that are not deleted, in order.
    std::vector<std::string> Classnames() const
    {
        std::vector<std::string> a;
        const CEntityList& list = doc.GetEntityList();
        for (std::size_t i = 0; i < list.GetCount(); ++i)
        {
            if (!list.GetAt(i).m_bDeleted)
                a.push_back(list.GetAt(i).GetClassname());
        }
        return a;
    }
};

inline std::string Dump(const CTavikDoc& doc)
{
    std::ostringstream out;
    const CEntityList& list = doc.GetEntityList();
    out << "modified=" << doc.IsModified() << " kind=" << list.m_nFileKind << " header-flag=" << list.m_bWriteHeader
        << " header=" << list.m_strHeader << '\n';
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& e = list.GetAt(i);
        out << i << ' ' << e.GetClassname() << '|' << e.GetNetname() << '|' << e.m_bHasBrushes << e.m_bDeleted
            << e.m_bCommented << e.m_nGameCode << e.m_nFileKind << '|' << e.GetComments() << '|' << e.m_strBrushes
            << '\n';
        for (const auto& [strKey, field] : e.GetFields())
            out << "  " << strKey << '=' << field.m_strValue << "//" << field.m_strComment << '\n';
    }
    return out.str();
}
} // namespace tavik_test
