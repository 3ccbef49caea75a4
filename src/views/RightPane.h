#pragma once

// The entity pane (right pane): the property sheet of the entity selected
// in the tree. Owned by the property-sheet work; the members below are
// what the tree and the frame rely on.

#include "app/CommandTarget.h"
#include "document/DocView.h"

#include <QScrollArea>

class CEntity;
class CEntityList;
class CPropSheet;
class CTavikDoc;

class CRightPane : public QScrollArea, public CDocView, public CCommandTarget
{
    Q_OBJECT

public:
    explicit CRightPane(CTavikDoc& doc, QWidget* pParent = nullptr);
    ~CRightPane() override;

    // Replaces the hosted sheet (storing the old one's active page first);
    // 0 empties the pane. Returns 0, or -1 when no sheet could be made.
    int SetSheetKind(int nKind);
    int GetSheetKind() const { return m_nSheetKind; }
    // Drops the sheet without storing it.
    void Reset();

    void SetEntityIndex(int nIndex);
    int GetEntityIndex() const;
    CEntity* GetEntity();
    void SetEntityList(CEntityList* pList);
    void Refresh();
    void CommitActivePage();
    void Clear();
    CPropSheet* GetSheet() const { return m_pSheet; }

    // CDocView
    void OnUpdate(CDocView* pSender, int nHint, const void* pHint) override;
    void OnDocumentClearing() override;

    // CCommandTarget
    bool OnUpdateCommand(CCmdUI& cmdUI) override;
    void OnCommand(int nID) override;

private:
    CTavikDoc& m_doc;
    CPropSheet* m_pSheet = nullptr;
    int m_nSheetKind = 0;
};
