// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the query parser and the map check: the first
// line is a filter query, the rest an entity file. A query that does not
// parse matches nothing and says where within its text; every finding and
// every graph edge names an entity or node that exists.

#include "analysis/EntityQuery.h"
#include "analysis/GoalGraph.h"
#include "analysis/MapCheck.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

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
    return 0;
}
