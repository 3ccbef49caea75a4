// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <cstddef>
#include <map>
#include <vector>

class CEditOrigin;
class CEntityList;
class CPropFrame;
class CTavikDoc;
class QWidget;

// The floating property frames: one per entity at most, opened cascaded
// over the window of their owner widget, at the size the last frame of
// their sheet kind closed with, and following their entities.
class CPropFrames : public QObject
{
    Q_OBJECT

public:
    CPropFrames(CTavikDoc& doc, QWidget& owner);
    ~CPropFrames() override;

    // Opens, or brings forward, the one property frame of an entity.
    void OpenPropertyFrame(const CEntityList* pList, int nIndex, ESheetKind nSheetKind);
    // The same for an entity of the document, with its own sheet kind.
    void OpenFrameFor(int nIndex);
    CPropFrame* GetOpenFrame(int nIndex) const;
    int GetOpenFrameCount() const;
    // A frame that closes takes itself out of the open-frames table.
    void RemoveFrame(CPropFrame* pFrame);
    // Stores the active page of every open frame (an edit still open in it).
    void CommitOpenFrames();
    bool HasPendingFrameEdit() const;
    // The first open frame whose active page holds a box the user left
    // half-typed or out of range: shows which and answers true.
    bool ReportInvalidFrameBox();

    // The size a frame of a sheet kind opens at: the one the last frame of
    // that kind closed with.
    const std::map<ESheetKind, QSize>& GetFrameSizes() const { return m_mapFrameSizes; }
    void SetFrameSize(ESheetKind nSheetKind, const QSize& size) { m_mapFrameSizes[nSheetKind] = size; }

    // The frames of these entities (all, without indices) show them anew,
    // but the one the change came from; a frame whose entity is gone goes.
    void FollowEntities(const std::vector<std::size_t>* paIndices, const CEditOrigin* pOrigin);
    // Drops the frame of an entity that is gone, unstored.
    void DropFrameOf(int nIndex);
    // Closes every frame (New, Open: their entities go).
    void CloseAll();
    // Deletes every frame at once, before their owner goes.
    void DeleteAll();

private:
    std::vector<CPropFrame*> OpenFrames() const;
    void DropFrame(CPropFrame* pFrame);
    // A new frame goes a title bar's height below and right of the last one
    // still open, or over the middle of the window when none is (or when
    // the step would leave the screen).
    void PlaceNewFrame(CPropFrame* pFrame);

    CTavikDoc& m_doc;
    QWidget& m_owner;
    std::map<int, QPointer<CPropFrame>> m_mapFrames; // by full entity index
    std::map<ESheetKind, QSize> m_mapFrameSizes; // by sheet kind
    QPointer<CPropFrame> m_pLastFrame; // the one opened last
};
