// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PropFrames.h"

#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "props/PropFrame.h"
#include "props/PropPage.h"
#include "props/PropSheet.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

// Keeps the open property frames, at most one per entity index, in m_mapFrames. OpenPropertyFrame
// makes a frame or brings the existing one forward, and a frame's closing signal leads to
// RemoveFrame, which notes its size and forgets it. FollowEntities refreshes frames and drops
// those whose entity is gone. Frames are deleted on close, so the map holds QPointers, which turn
// null by themselves.
CPropFrames::CPropFrames(CTavikDoc& doc, QWidget& owner) : QObject(&owner), m_doc(doc), m_owner(owner) {}

CPropFrames::~CPropFrames() = default;

// Returns a copy, so callers such as FollowEntities can drop frames while walking it.
std::vector<CPropFrame*> CPropFrames::OpenFrames() const
{
    std::vector<CPropFrame*> aFrames;
    for (const auto& [nIndex, pFrame] : m_mapFrames)
    {
        if (pFrame)
            aFrames.push_back(pFrame.data());
    }
    return aFrames;
}

void CPropFrames::CloseAll()
{
    std::map<int, QPointer<CPropFrame>> mapFrames;
    // The map is emptied first: a closing signal makes RemoveFrame erase from m_mapFrames, which
    // must not be the map this loop walks.
    mapFrames.swap(m_mapFrames);
    for (auto& [nIndex, pFrame] : mapFrames)
    {
        if (pFrame)
            pFrame->close();
    }
}

// The frames are gone on return, whereas close() in CloseAll only schedules their deletion.
void CPropFrames::DeleteAll()
{
    std::map<int, QPointer<CPropFrame>> mapFrames;
    mapFrames.swap(m_mapFrames);
    for (auto& [nIndex, pFrame] : mapFrames)
    {
        if (pFrame)
            delete pFrame.data();
    }
}

void CPropFrames::RemoveFrame(CPropFrame* pFrame)
{
    // The last size is kept per sheet kind, for the next new frame of that kind.
    if (pFrame)
        m_mapFrameSizes[pFrame->GetSheetKind()] = pFrame->size();
    for (auto it = m_mapFrames.begin(); it != m_mapFrames.end();)
    {
        // Entries whose frame has already been deleted are swept out as well.
        if (!it->second || it->second.data() == pFrame)
            it = m_mapFrames.erase(it);
        else
            ++it;
    }
}

CPropFrame* CPropFrames::GetOpenFrame(int nIndex) const
{
    const auto it = m_mapFrames.find(nIndex);
    return it == m_mapFrames.end() ? nullptr : it->second.data();
}

int CPropFrames::GetOpenFrameCount() const
{
    return static_cast<int>(OpenFrames().size());
}

void CPropFrames::CommitOpenFrames()
{
    for (CPropFrame* pFrame : OpenFrames())
        pFrame->CommitActivePage();
}

bool CPropFrames::HasPendingFrameEdit() const
{
    const std::vector<CPropFrame*> aFrames = OpenFrames();
    return std::any_of(aFrames.begin(), aFrames.end(), [](const CPropFrame* p) { return p->HasPendingEdit(); });
}

// Stops at the first page that reports, so later frames are not asked.
bool CPropFrames::ReportInvalidFrameBox()
{
    for (CPropFrame* pFrame : OpenFrames())
    {
        CPropPage* pPage = pFrame->GetSheet() ? pFrame->GetSheet()->GetActivePage() : nullptr;
        if (pPage && pPage->ReportIfInvalid())
            return true;
    }
    return false;
}

void CPropFrames::OpenPropertyFrame(const CEntityList* pList, int nIndex, ESheetKind nSheetKind)
{
    CPropFrame* pFrame = GetOpenFrame(nIndex);
    bool bNew = false;
    if (!pFrame)
    {
        pFrame = new CPropFrame(m_doc, nSheetKind, &m_owner);
        pFrame->setAttribute(Qt::WA_DeleteOnClose);
        connect(pFrame, &CPropFrame::closing, this, &CPropFrames::RemoveFrame);
        m_mapFrames[nIndex] = pFrame;
        bNew = true;
        const auto itSize = m_mapFrameSizes.find(pFrame->GetSheetKind());
        // A remembered 300 by 200 with a minimum hint of 320 by 180 gives 320 by 200.
        if (itSize != m_mapFrameSizes.end())
            pFrame->resize(itSize->second.expandedTo(pFrame->minimumSizeHint()));
    }
    pFrame->SetEntityList(pList);
    pFrame->SetEntityIndex(nIndex);
    if (pFrame->isHidden())
        pFrame->show();
    // Placed only after show(), as the window system's title bar is not part of frameGeometry
    // before that. m_pLastFrame changes afterwards because PlaceNewFrame still needs the previous
    // frame.
    if (bNew)
    {
        PlaceNewFrame(pFrame);
        m_pLastFrame = pFrame;
    }
    pFrame->raise();
    pFrame->activateWindow();
    pFrame->setFocus();
}

void CPropFrames::OpenFrameFor(int nIndex)
{
    const CEntityList& list = m_doc.GetEntityList();
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= list.GetCount())
        return;
    OpenPropertyFrame(&list, nIndex, GetSheetKind(list.GetAt(static_cast<std::size_t>(nIndex)).GetClassname()));
}

// Centres the frame on the owner's window, or steps it down and right from the last new frame if
// that is still visible: from (100, 100) with a title bar of 30 it goes to (130, 130). If its
// bottom right corner would leave the available screen, it stays centred.
void CPropFrames::PlaceNewFrame(CPropFrame* pFrame)
{
    QWidget* pWindow = m_owner.window();
    QRect rc = pFrame->frameGeometry();
    rc.moveCenter(pWindow->frameGeometry().center());
    if (m_pLastFrame && m_pLastFrame != pFrame && m_pLastFrame->isVisible())
    {
        // The title bar's height, where the window system tells it.
        const int nTitle = pFrame->geometry().top() - pFrame->frameGeometry().top();
        const int nStep = nTitle > 0 ? nTitle : pFrame->fontMetrics().height() + 8;
        QRect rcNext = rc;
        rcNext.moveTopLeft(m_pLastFrame->frameGeometry().topLeft() + QPoint(nStep, nStep));
        const QScreen* pScreen = pWindow->screen();
        if (!pScreen || pScreen->availableGeometry().contains(rcNext.bottomRight()))
            rc = rcNext;
    }
    pFrame->move(rc.topLeft());
}

// A null paIndices means every open frame; otherwise only frames showing a listed entity are
// looked at.
void CPropFrames::FollowEntities(const std::vector<std::size_t>* paIndices, const CEditOrigin* pOrigin)
{
    const CEntityList& list = m_doc.GetEntityList();
    for (CPropFrame* pFrame : OpenFrames())
    {
        const int nIndex = pFrame->GetEntityIndex();
        if (nIndex < 0)
            continue;
        if (paIndices &&
            std::find(paIndices->begin(), paIndices->end(), static_cast<std::size_t>(nIndex)) == paIndices->end())
            continue;
        if (static_cast<std::size_t>(nIndex) < list.GetCount() &&
            !list.GetAt(static_cast<std::size_t>(nIndex)).m_bDeleted)
        {
            // The frame whose origin is pOrigin is not refreshed; one whose entity is gone is
            // dropped whatever its origin.
            if (pFrame->GetOrigin() != pOrigin)
                pFrame->Refresh();
        }
        else
        {
            DropFrame(pFrame);
        }
    }
}

void CPropFrames::DropFrameOf(int nIndex)
{
    if (CPropFrame* pFrame = GetOpenFrame(nIndex))
        DropFrame(pFrame);
}

void CPropFrames::DropFrame(CPropFrame* pFrame)
{
    // Unstored: the entity it showed is gone.
    RemoveFrame(pFrame);
    // The frame is already out of the map, so GetOpenFrame cannot return it while it waits for
    // deletion. deleteLater keeps the pointer valid for callers still working with it.
    pFrame->hide();
    pFrame->deleteLater();
}
