#include "views/TavikView.h"

#include "document/TavikDoc.h"

CTavikView::CTavikView(CTavikDoc& doc, QWidget* pParent) : QTreeView(pParent), m_doc(doc)
{
    m_doc.AddView(this);
}

CTavikView::~CTavikView()
{
    m_doc.RemoveView(this);
}

void CTavikView::ClearTree() {}

void CTavikView::RemoveFrame(CPropFrame*) {}

void CTavikView::OpenPropertyFrame(CEntityList*, int, int) {}

void CTavikView::OnUpdate(CDocView*, int, const void*) {}

void CTavikView::OnDocumentClearing()
{
    ClearTree();
}

bool CTavikView::OnUpdateCommand(CCmdUI&)
{
    return false;
}

void CTavikView::OnCommand(int) {}
