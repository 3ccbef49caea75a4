// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "document/EditOrigin.h"

#include <QWidget>

class CEntity;
class QKeyEvent;
class CEntityList;
class CPropSheet;
class CTavikDoc;

// A floating property frame: one entity's sheet in a small tool window
// with a title bar and a close box, titled with the kind and the entity's
// name; the sheet fills it at whatever size it is given. The tree opens at
// most one per entity. Leaving the frame (another window becomes active)
// and closing it (Escape, its close box) store the active page; a frame
// that closes says so (closing) and is deleted.
class CPropFrame : public QWidget
{
    Q_OBJECT

public:
    // Builds the sheet of the kind (8 for a number without a sheet) and
    // centres the frame over pParent's window. The frame is not shown.
    CPropFrame(CTavikDoc& doc, ESheetKind nSheetKind, QWidget* pParent = nullptr);
    ~CPropFrame() override;

    // Each forwards to the sheet.
    void SetEntityIndex(int nIndex);
    int GetEntityIndex() const;
    void SetEntityList(const CEntityList* pList);
    const CEntity* GetEntity();
    void Refresh();
    void CommitActivePage();
    bool HasPendingEdit() const;
    void Clear();
    ESheetKind GetSheetKind() const { return m_nSheetKind; }
    CPropSheet* GetSheet() const { return m_pSheet; }
    // What the document names as the origin of this frame's edits.
    const CEditOrigin* GetOrigin() const { return &m_origin; }

    // Places the frame over the middle of a window.
    void CenterOver(QWidget* pWindow);
    // "<kind title> — <netname or classname>", the kind title alone unbound.
    void UpdateTitle();

signals:
    // The active page is stored; whoever keeps the frame lets go of it now.
    void closing(CPropFrame* pFrame);

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    // Keys of the main window's commands on the tree's selection.
    static bool IsTreeCommandKey(const QKeyEvent& event);

    CTavikDoc& m_doc;
    ESheetKind m_nSheetKind;
    CPropSheet* m_pSheet = nullptr;
    CEditOrigin m_origin;
};
