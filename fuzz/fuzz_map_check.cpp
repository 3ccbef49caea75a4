// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the query parser and the map check: the first
// line is a filter query, the rest an entity file. A query that does not
// parse matches nothing and says where within its text; every finding and
// every graph edge names an entity or node that exists. Read as list,
// check and graph read it (through a small window, an entity at a time,
// each let go), the text must give what the whole read gives: the same
// entities listed, the same findings at the same places, the same graph.

#include "analysis/EntityQuery.h"
#include "analysis/GoalGraph.h"
#include "analysis/MapCheck.h"
#include "analysis/StreamingCheck.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "model/EntityList.h"
#include "model/EntityPlaces.h"
#include "model/EntityReader.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// What a listing shows of an entity.
std::string Listed(const CEntity& entity)
{
    std::string str = std::string(entity.GetClassname()) + '\0' + std::string(entity.GetNetname()) + '\0' +
                      char('0' + entity.m_bHasBrushes) + char('0' + entity.m_bCommented) +
                      char('0' + entity.m_bDeleted) + std::to_string(static_cast<int>(entity.m_nGameCode));
    for (const auto& [strKey, field] : entity.GetFields())
        str += '\0' + std::string(strKey) + '\0' + std::string(field.m_strValue);
    return str;
}

// Entities handed over one by one from a window that the text straddles.
void ReadThroughWindow(std::string_view strText, EFileKind nKind, std::size_t nWindow,
                       const std::function<void(const CEntity&, std::size_t, const CEntityPlaces&)>& fnEntity)
{
    static CHullFile hull;
    hull.Truncate();
    std::istringstream in{std::string(strText)};
    CWriterOptions options;
    CEntityList list;
    std::vector<CEntityPlaces> aNone;
    list.m_nFileKind = nKind;
    list.m_pPlaces = &aNone;
    CEntityReader reader(in, options, hull, nWindow);
    reader.LeaveOutBrushes();
    std::size_t nIndex = 0;
    reader.ParseEntityList(list, [&](CEntity& entity, const CEntityPlaces* pPlaces) {
        if (!pPlaces)
            std::abort();
        fnEntity(entity, nIndex++, *pPlaces);
    });
    if (list.GetCount() != 0 || !aNone.empty())
        std::abort();
}

// The lean reading of list, check and graph against the whole read.
void CompareStreaming(std::string_view strText, EFileKind nKind, std::size_t nWindow, const CEntityQuery& query)
{
    static CHullFile hull;
    hull.Truncate();
    CWriterOptions options;
    CEntityList list;
    std::vector<CEntityPlaces> aPlaces;
    list.m_nFileKind = nKind;
    list.m_pPlaces = &aPlaces;
    CEntityReader(strText, options, hull).ParseEntityList(list);
    list.m_pPlaces = nullptr;
    if (aPlaces.size() != list.GetCount())
        std::abort();

    const EMapType aMapTypes[] = {MAPTYPE_QUAKE, MAPTYPE_TEAMFORTRESS};
    std::vector<std::unique_ptr<CStreamingCheck>> aChecks;
    for (EMapType nMapType : aMapTypes)
        aChecks.push_back(std::make_unique<CStreamingCheck>(nMapType, nullptr));
    CGoalGraph::CBuilder graph;
    std::size_t nCount = 0;
    ReadThroughWindow(strText, nKind, nWindow,
                      [&](const CEntity& entity, std::size_t nIndex, const CEntityPlaces& places) {
                          if (nIndex >= list.GetCount() || Listed(entity) != Listed(list.GetAt(nIndex)) ||
                              query.Matches(entity) != query.Matches(list.GetAt(nIndex)))
                              std::abort();
                          for (const std::unique_ptr<CStreamingCheck>& pCheck : aChecks)
                              pCheck->Add(nIndex, entity, &places);
                          graph.Add(nIndex, entity);
                          ++nCount;
                      });
    if (nCount != list.GetCount() || graph.Finish() != CGoalGraph::Build(list))
        std::abort();
    for (std::size_t k = 0; k < aChecks.size(); ++k)
    {
        const std::vector<CFinding> aWhole = CMapCheck::Run(list, aMapTypes[k]);
        const std::vector<CPlacedFinding> aLean = aChecks[k]->Finish();
        if (aLean.size() != aWhole.size())
            std::abort();
        for (std::size_t i = 0; i < aLean.size(); ++i)
        {
            const CFinding& finding = aWhole[i];
            if (aLean[i].m_finding != finding || aLean[i].m_place != aPlaces[finding.m_nEntity].Of(finding.m_strKey) ||
                aLean[i].m_strClassname != list.GetAt(finding.m_nEntity).GetClassname().View())
                std::abort();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    BuildClassnameLists();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static CHullFile hull;
    const std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const std::size_t nLineEnd = strInput.find('\n');
    const std::string_view strQuery = strInput.substr(0, nLineEnd);
    const std::string_view strText =
        nLineEnd == std::string_view::npos ? std::string_view() : strInput.substr(nLineEnd + 1);

    const CEntityQuery query(strQuery);
    if (!query.IsValid() && query.GetError()->m_nPosition >= strQuery.size() + 1)
        std::abort();

    CWriterOptions options;
    hull.Truncate();
    CEntityList list;
    list.m_nFileKind = KIND_ENT;
    CEntityReader(strText, options, hull).ParseEntityList(list);
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        if (query.Matches(list.GetAt(i)) && (!query.IsValid() || list.GetAt(i).m_bDeleted))
            std::abort();
    }
    for (EMapType nMapType : {MAPTYPE_QUAKE, MAPTYPE_TEAMFORTRESS, MAPTYPE_QUAKE2, MAPTYPE_TEAMFORTRESS2})
    {
        for (const CFinding& finding : CMapCheck::Run(list, nMapType))
        {
            if (finding.m_nEntity >= list.GetCount() || finding.m_strText.empty())
                std::abort();
        }
    }
    const CGoalGraph graph = CGoalGraph::Build(list);
    for (const CGraphEdge& edge : graph.GetEdges())
    {
        if (edge.m_nFrom >= graph.GetNodes().size() || edge.m_nTo >= graph.GetNodes().size())
            std::abort();
    }
    // A window of a few dozen bytes up to a few hundred, told by the query's length.
    const std::size_t nWindow = 16 + strQuery.size() % 256;
    for (EFileKind nKind : {KIND_ENT, KIND_MAP})
        CompareStreaming(strText, nKind, nWindow, query);
    return 0;
}
