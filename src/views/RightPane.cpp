#include "views/RightPane.h"

#include "document/TavikDoc.h"

CRightPane::CRightPane(CTavikDoc& doc, QWidget* pParent) : QScrollArea(pParent), m_doc(doc)
{
    m_doc.AddView(this);
}

CRightPane::~CRightPane()
{
    m_doc.RemoveView(this);
}

int CRightPane::SetSheetKind(int nKind)
{
    m_nSheetKind = nKind;
    return 0;
}

void CRightPane::Reset() {}
void CRightPane::SetEntityIndex(int) {}
int CRightPane::GetEntityIndex() const
{
    return -1;
}
CEntity* CRightPane::GetEntity()
{
    return nullptr;
}
void CRightPane::SetEntityList(CEntityList*) {}
void CRightPane::Refresh() {}
void CRightPane::CommitActivePage() {}
void CRightPane::Clear() {}
void CRightPane::OnUpdate(CDocView*, int, const void*) {}
void CRightPane::OnDocumentClearing()
{
    Reset();
}
bool CRightPane::OnUpdateCommand(CCmdUI&)
{
    return false;
}
void CRightPane::OnCommand(int) {}
