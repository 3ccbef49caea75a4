// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/GraphLayout.h"

#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>

#if TAVIK_HAVE_GRAPHVIZ
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <dlfcn.h>
#endif

namespace
{
#if TAVIK_HAVE_GRAPHVIZ
// Graphviz is opened when a graph is first laid out, not linked: the
// command-line tool starts a library chain lighter for every other
// command. The functions used, each with the library that holds it.
#define TAVIK_GRAPHVIZ_FUNCTIONS(X)                                                                                    \
    X(LIB_GVC, gvContext)                                                                                              \
    X(LIB_GVC, gvLayout)                                                                                               \
    X(LIB_GVC, gvFreeLayout)                                                                                           \
    X(LIB_GVC, gvRenderData)                                                                                           \
    X(LIB_GVC, gvFreeRenderData)                                                                                       \
    X(LIB_CGRAPH, agopen)                                                                                              \
    X(LIB_CGRAPH, agclose)                                                                                             \
    X(LIB_CGRAPH, agsafeset)                                                                                           \
    X(LIB_CGRAPH, agattr)                                                                                              \
    X(LIB_CGRAPH, agnode)                                                                                              \
    X(LIB_CGRAPH, agedge)

// The values index both the library names and the opened handles, so their order must match
// kDefaultLibraries, and LIB_COUNT must stay last.
enum ELibrary
{
    LIB_GVC,
    LIB_CGRAPH,
    LIB_COUNT,
};

// The names of the libraries whose interface the headers describe.
const std::array<std::string, LIB_COUNT> kDefaultLibraries = {"libgvc.so.6", "libcgraph.so.6"};

struct CGraphviz
{
// The member's name cannot stand in parentheses.
#define TAVIK_DECLARE(nLib, name) decltype(&::name) name = nullptr; // NOLINT(bugprone-macro-parentheses)
    TAVIK_GRAPHVIZ_FUNCTIONS(TAVIK_DECLARE)
#undef TAVIK_DECLARE
    const Agdesc_t* pDirected = nullptr;
    // The one context of the process: Graphviz's text measuring keeps
    // what it learnt about fonts past a freed context and reads it again
    // in the next one, so a context is never freed.
    GVC_t* pContext = nullptr;
};

std::array<std::string, LIB_COUNT> s_aLibraries = kDefaultLibraries;
// The libraries in use; null until loaded. Never freed, nor are those
// loaded before the libraries were changed: their contexts live on, and
// loading the same library again takes its loaded functions and context.
CGraphviz* s_pGraphviz = nullptr;
std::vector<CGraphviz*>* s_paLoaded = new std::vector<CGraphviz*>;
// Graphviz keeps its state in globals: one graph at a time in the process.
std::mutex s_mutex;

// The functions, loaded on first use; throws std::runtime_error with the
// loader's reason when a library or a function is missing.
const CGraphviz& Gv()
{
    if (s_pGraphviz)
        return *s_pGraphviz;
    std::array<void*, LIB_COUNT> aHandles{};
    auto Fail = [](const std::string& strWhat) -> void {
        const char* pszReason = ::dlerror();
        throw std::runtime_error("Graphviz cannot be loaded: " + (pszReason ? std::string(pszReason) : strWhat));
    };
    for (std::size_t i = 0; i < aHandles.size(); ++i)
    {
        // Never closed: laid-out graphs may keep pointers into them.
        aHandles[i] = ::dlopen(s_aLibraries[i].c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!aHandles[i])
            Fail(s_aLibraries[i]);
    }
    auto pGraphviz = std::make_unique<CGraphviz>();
    auto Find = [&](int nLib, const char* pszName) {
        ::dlerror();
        void* pSymbol = ::dlsym(aHandles[static_cast<std::size_t>(nLib)], pszName);
        if (!pSymbol)
            Fail(pszName);
        return pSymbol;
    };
#define TAVIK_BIND(nLib, name) pGraphviz->name = reinterpret_cast<decltype(&::name)>(Find(nLib, #name));
    TAVIK_GRAPHVIZ_FUNCTIONS(TAVIK_BIND)
#undef TAVIK_BIND
    pGraphviz->pDirected = static_cast<const Agdesc_t*>(Find(LIB_CGRAPH, "Agdirected"));
    for (CGraphviz* pLoaded : *s_paLoaded)
    {
        if (pLoaded->gvContext == pGraphviz->gvContext && pLoaded->agopen == pGraphviz->agopen)
            return *(s_pGraphviz = pLoaded);
    }
    pGraphviz->pContext = pGraphviz->gvContext();
    if (!pGraphviz->pContext)
        throw std::runtime_error("Graphviz could not start");
    s_paLoaded->push_back(pGraphviz.get());
    s_pGraphviz = pGraphviz.release();
    return *s_pGraphviz;
}
#endif

constexpr std::array<std::string_view, 8> kShapes = {
    "box", // goal
    "octagon", // timer
    "ellipse", // goal item
    "house", // spawn point
    "folder", // goal group
    "folder", // item group
    "folder", // spawn group
    "diamond", // detection entity
};

#if TAVIK_HAVE_GRAPHVIZ
// Graphviz reads its labels as Latin-1 (the graph says so); control
// characters, which Quake draws as glyphs, would end a label or vanish.
std::string LabelText(std::string_view str)
{
    std::string strOut;
    for (char c : str)
        strOut += static_cast<unsigned char>(c) < 32 && c != '\n' ? ' ' : c;
    // The cast matters where char is signed: the Latin-1 byte 0xE9 would be -23, count as a
    // control character and turn into a space. Line breaks stay, so labels can have several lines.
    return strOut;
}

void Set(void* pObject, const char* pszName, const std::string& strValue)
{
    // agsafeset declares the attribute with an empty default when it is not yet known, so callers
    // need not declare it first. The casts are there because the C interface takes plain char
    // pointers.
    Gv().agsafeset(pObject, const_cast<char*>(pszName), const_cast<char*>(strValue.c_str()), const_cast<char*>(""));
}

// One Graphviz graph built from a goal graph and laid out; freed as a whole.
class CGvGraph
{
public:
    explicit CGvGraph(const CGoalGraph& graph) : m_lock(s_mutex), m_gv(Gv()), m_pContext(m_gv.pContext)
    {
        m_pGraph = m_gv.agopen(const_cast<char*>("goals"), *m_gv.pDirected, nullptr);
        Set(m_pGraph, "charset", "latin1");
        Set(m_pGraph, "rankdir", "TB");
        m_gv.agattr(m_pGraph, AGNODE, const_cast<char*>("fontname"), const_cast<char*>("Helvetica"));
        m_gv.agattr(m_pGraph, AGNODE, const_cast<char*>("fontsize"), const_cast<char*>("10"));
        m_gv.agattr(m_pGraph, AGEDGE, const_cast<char*>("fontname"), const_cast<char*>("Helvetica"));
        m_gv.agattr(m_pGraph, AGEDGE, const_cast<char*>("fontsize"), const_cast<char*>("9"));
        for (std::size_t i = 0; i < graph.GetNodes().size(); ++i)
        {
            const CGraphNode& node = graph.GetNodes()[i];
            Agnode_t* pNode = m_gv.agnode(m_pGraph, const_cast<char*>(("n" + std::to_string(i)).c_str()), 1);
            Set(pNode, "label", LabelText(node.m_strLabel));
            Set(pNode, "shape", std::string(CGraphLayout::ShapeOf(node.m_nKind)));
            if (node.m_bMissing)
            {
                Set(pNode, "style", "dashed");
                Set(pNode, "color", "red");
            }
            m_aNodes.push_back(pNode);
        }
        for (std::size_t i = 0; i < graph.GetEdges().size(); ++i)
        {
            const CGraphEdge& edge = graph.GetEdges()[i];
            // Named, so that two references between the same nodes stay two edges.
            Agedge_t* pEdge = m_gv.agedge(m_pGraph, m_aNodes[edge.m_nFrom], m_aNodes[edge.m_nTo],
                                          const_cast<char*>(("e" + std::to_string(i)).c_str()), 1);
            if (edge.m_strLabel.empty())
            {
                Set(pEdge, "style", "dashed");
                Set(pEdge, "arrowhead", "none");
            }
            else
                Set(pEdge, "label", " " + edge.m_strLabel + " "); // room between neighbouring labels
            m_aEdges.push_back(pEdge);
        }
    }
    // Apart from the constructor, so that the destructor frees the graph when it throws.
    void Layout()
    {
        if (m_gv.gvLayout(m_pContext, m_pGraph, "dot") != 0)
            throw std::runtime_error("Graphviz could not lay the graph out");
        m_bLaidOut = true;
    }
    ~CGvGraph()
    {
        if (m_bLaidOut)
            m_gv.gvFreeLayout(m_pContext, m_pGraph);
        if (m_pGraph)
            m_gv.agclose(m_pGraph);
    }
    CGvGraph(const CGvGraph&) = delete;
    CGvGraph& operator=(const CGvGraph&) = delete;

    std::lock_guard<std::mutex> m_lock;
    // Must stay declared before m_pContext, whose initialiser already calls through it.
    const CGraphviz& m_gv;
    GVC_t* m_pContext;
    Agraph_t* m_pGraph = nullptr;
    std::vector<Agnode_t*> m_aNodes;
    std::vector<Agedge_t*> m_aEdges;
    bool m_bLaidOut = false;
};
#else
// A build without Graphviz says so where a graph is asked for.
[[noreturn]] void ThrowNotBuiltIn()
{
    throw std::runtime_error("the goal graph is not built in: this Tavik was built without Graphviz");
}
#endif
} // namespace

std::string_view CGraphLayout::ShapeOf(int nKind)
{
    return nKind >= 0 && nKind < static_cast<int>(kShapes.size()) ? kShapes[static_cast<std::size_t>(nKind)] : "box";
}

#if TAVIK_HAVE_GRAPHVIZ
CGraphLayout CGraphLayout::Compute(const CGoalGraph& graph)
{
    CGvGraph gv(graph);
    gv.Layout();
    CGraphLayout layout;
    const boxf bb = GD_bb(gv.m_pGraph);
    layout.m_dWidth = bb.UR.x - bb.LL.x;
    layout.m_dHeight = bb.UR.y - bb.LL.y;
    // Graphviz's y grows upwards from the bottom left.
    auto Flip = [&bb](pointf pt) { return CLayoutPoint{pt.x - bb.LL.x, bb.UR.y - pt.y}; };
    for (Agnode_t* pNode : gv.m_aNodes)
    {
        CLayoutNode node;
        node.m_ptCentre = Flip(ND_coord(pNode));
        node.m_dWidth = ND_width(pNode) * 72.0;
        node.m_dHeight = ND_height(pNode) * 72.0;
        layout.m_aNodes.push_back(node);
    }
    for (Agedge_t* pEdge : gv.m_aEdges)
    {
        CLayoutEdge edge;
        if (const splines* pSpl = ED_spl(pEdge); pSpl && pSpl->size > 0)
        {
            const bezier& bz = pSpl->list[0];
            for (int i = 0; i < bz.size; ++i)
                edge.m_aPoints.push_back(Flip(bz.list[i]));
            if (bz.eflag)
            {
                edge.m_bArrow = true;
                edge.m_ptArrow = Flip(bz.ep);
            }
        }
        if (const textlabel_t* pLabel = ED_label(pEdge))
        {
            edge.m_bLabel = true;
            edge.m_ptLabel = Flip(pLabel->pos);
        }
        layout.m_aEdges.push_back(std::move(edge));
    }
    return layout;
}

std::string CGraphLayout::Render(const CGoalGraph& graph, std::string_view strFormat)
{
    CGvGraph gv(graph);
    gv.Layout();
    char* pData = nullptr;
    unsigned int nLength = 0;
    const std::string strFormatZ(strFormat);
    if (gv.m_gv.gvRenderData(gv.m_pContext, gv.m_pGraph, strFormatZ.c_str(), &pData, &nLength) != 0)
    {
        if (pData)
            gv.m_gv.gvFreeRenderData(pData);
        throw std::runtime_error("Graphviz cannot write the format " + strFormatZ);
    }
    std::string strOut(pData, nLength);
    gv.m_gv.gvFreeRenderData(pData);
    return strOut;
}

void SetGraphvizLibraries(std::string strGvc, std::string strCgraph)
{
    if (strGvc.empty())
        strGvc = kDefaultLibraries[LIB_GVC];
    if (strCgraph.empty())
        strCgraph = kDefaultLibraries[LIB_CGRAPH];
    const std::lock_guard<std::mutex> lock(s_mutex);
    s_aLibraries = {std::move(strGvc), std::move(strCgraph)};
    s_pGraphviz = nullptr;
}
#else
CGraphLayout CGraphLayout::Compute(const CGoalGraph&)
{
    ThrowNotBuiltIn();
}

std::string CGraphLayout::Render(const CGoalGraph&, std::string_view)
{
    ThrowNotBuiltIn();
}

void SetGraphvizLibraries(std::string, std::string) {}
#endif
