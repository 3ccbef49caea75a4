#include "props/PropFrame.h"

CPropFrame::CPropFrame(CTavikDoc& doc, CTavikView* pView, int nSheetKind, QWidget* pParent)
    : QWidget(pParent, Qt::Tool), m_doc(doc), m_pView(pView), m_nSheetKind(nSheetKind)
{
}

CPropFrame::~CPropFrame() = default;

void CPropFrame::SetEntityIndex(int nIndex)
{
    m_nEntityIndex = nIndex;
}
int CPropFrame::GetEntityIndex() const
{
    return m_nEntityIndex;
}
void CPropFrame::SetEntityList(CEntityList*) {}
CEntity* CPropFrame::GetEntity()
{
    return nullptr;
}
void CPropFrame::Refresh() {}
void CPropFrame::CommitActivePage() {}
void CPropFrame::Clear() {}
