#pragma once

// A floating property frame: one entity's sheet in a small tool window.
// Owned by the property-sheet work; the members below are what the tree
// relies on.

#include <QWidget>

class CEntity;
class CEntityList;
class CPropSheet;
class CTavikDoc;
class CTavikView;

class CPropFrame : public QWidget
{
    Q_OBJECT

public:
    CPropFrame(CTavikDoc& doc, CTavikView* pView, int nSheetKind, QWidget* pParent = nullptr);
    ~CPropFrame() override;

    void SetEntityIndex(int nIndex);
    int GetEntityIndex() const;
    void SetEntityList(CEntityList* pList);
    CEntity* GetEntity();
    void Refresh();
    void CommitActivePage();
    void Clear();
    int GetSheetKind() const { return m_nSheetKind; }
    CPropSheet* GetSheet() const { return m_pSheet; }

private:
    CTavikDoc& m_doc;
    CTavikView* m_pView;
    int m_nSheetKind;
    CPropSheet* m_pSheet = nullptr;
    int m_nEntityIndex = -1;
};
