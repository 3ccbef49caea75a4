#pragma once

// The entity tree (left pane). Owned by the tree work; the members below
// are what the frame, the property frames and the entity pane rely on.

#include "app/CommandTarget.h"
#include "document/DocView.h"

#include <QTreeView>

class CEntityList;
class CPropFrame;
class CTavikDoc;

class CTavikView : public QTreeView, public CDocView, public CCommandTarget
{
    Q_OBJECT

public:
    explicit CTavikView(CTavikDoc& doc, QWidget* pParent = nullptr);
    ~CTavikView() override;

    CTavikDoc& GetDocument() { return m_doc; }

    // Closes every property frame and removes every item.
    void ClearTree();
    // A property frame that closes takes itself out of the open-frames table.
    void RemoveFrame(CPropFrame* pFrame);
    // Opens, or brings forward, the one property frame of an entity.
    void OpenPropertyFrame(CEntityList* pList, int nIndex, int nSheetKind);

    // CDocView
    void OnUpdate(CDocView* pSender, int nHint, const void* pHint) override;
    void OnDocumentClearing() override;

    // CCommandTarget
    bool OnUpdateCommand(CCmdUI& cmdUI) override;
    void OnCommand(int nID) override;

private:
    CTavikDoc& m_doc;
};
