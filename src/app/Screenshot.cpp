// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Screenshot.h"

#include "app/AnalysisPanels.h"
#include "app/MainFrame.h"
#include "views/FilterBox.h"
#include "views/GoalGraphView.h"
#include "views/ProblemsDock.h"
#include "app/TavikApp.h"
#include "catalogue/Catalogue.h"
#include "document/TavikDoc.h"
#include "model/Entity.h"
#include "props/PropFrame.h"
#include "props/PropSheet.h"
#include "views/AddEntityDlg.h"
#include "views/RightPane.h"
#include "views/PropFrames.h"
#include "views/TavikView.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include <memory>

namespace
{
// Brings the application's main window into a requested state and paints it into a PNG file. Take
// works in a fixed order: map, size, docks, filter, tree, selection, tab, overlay, then the
// picture, because later steps build on earlier ones. A step that reports failure puts its reason
// in strError and ends the run, leaving the window as it then stands. Settle runs between steps so
// that posted layout and paint events take effect; it makes several rounds because handling one
// event can post another.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}
} // namespace

// Each side has two to five digits without a leading zero, so 10 to 99999; "9x800" gives the
// invalid QSize, "1280X800" is accepted.
QSize CScreenshotRequest::ParseSize(const QString& strSize)
{
    static const QRegularExpression s_re(QStringLiteral("^([1-9][0-9]{1,4})[xX]([1-9][0-9]{1,4})$"));
    const QRegularExpressionMatch match = s_re.match(strSize);
    if (!match.hasMatch())
        return QSize();
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

std::optional<CScreenshotRequest::EOver> CScreenshotRequest::ParseOver(const QString& strOver)
{
    if (strOver == QLatin1String("frame"))
        return OVER_FRAME;
    if (strOver == QLatin1String("add-entity"))
        return OVER_ADD_ENTITY;
    // Kept apart from OVER_NOTHING, so that a caller can tell an unknown word from no overlay.
    return std::nullopt;
}

bool CScreenshot::SelectEntity(CTavikView& view, int nIndex)
{
    // Without a model the lookup is skipped and the entity counts as not shown.
    CTavikView::CNode* pNode = view.GetModel() ? view.GetModel()->FindAnyEntityItem(nIndex) : nullptr;
    if (!pNode)
        return false;
    view.SetCaretItem(pNode);
    view.scrollTo(view.GetModel()->IndexFromNode(pNode));
    return true;
}

bool CScreenshot::Take(CTavikApp& app, const CScreenshotRequest& request, QString& strError)
{
    CMainFrame* pFrame = app.GetMainFrame();
    if (!pFrame)
    {
        strError = QStringLiteral("the main window does not exist");
        return false;
    }
    // A cancelled open counts as a failure too, while a map that is already open yields OPEN_DONE
    // without being read again.
    if (!request.m_strMap.isEmpty() && app.OpenDocumentFile(request.m_strMap) != CTavikApp::OPEN_DONE)
    {
        strError = QStringLiteral("%1 could not be opened").arg(request.m_strMap);
        return false;
    }
    if (request.m_size.isValid())
        pFrame->resize(request.m_size);
    // Shown only after the map is open: OpenDocumentFile offers folder definitions only when the
    // window is visible, so a run started hidden is not held up by that question.
    pFrame->show();
    Settle();
    // The check runs in slices after the window is up, longer than a
    // picture takes: the status bar's count would be the empty map's.
    pFrame->GetAnalysisPanels()->FinishCheck();
    if (request.m_bDocks)
    {
        pFrame->GetAnalysisPanels()->GetProblemsDock()->show();
        pFrame->GetAnalysisPanels()->GetGraphDock()->show();
        if (request.m_bGraphInFront)
            pFrame->GetAnalysisPanels()->GetGraphDock()->raise();
        pFrame->GetAnalysisPanels()->RefreshNow();
        // The layout has to be finished, and the docks at their settled size, before Fit adjusts
        // the view to them.
        pFrame->GetAnalysisPanels()->GetGraphView()->WaitForLayout();
        Settle();
        pFrame->GetAnalysisPanels()->GetGraphView()->Fit();
    }
    if (!request.m_strFilter.isEmpty())
        pFrame->GetAnalysisPanels()->GetFilterBox().setText(request.m_strFilter);
    // Comes after the filter text, so that the groups expanded are those of the filtered tree.
    pFrame->GetTreeView()->ExpandAllGroups();
    pFrame->GetTreeView()->scrollToTop();
    Settle();
    // Tests whether an index was given, not its value, so entity 0 can be selected.
    if (request.m_nSelect)
    {
        if (!SelectEntity(*pFrame->GetTreeView(), *request.m_nSelect))
        {
            strError = QStringLiteral("the tree shows no entity %1").arg(*request.m_nSelect);
            return false;
        }
        Settle();
    }
    if (!request.m_strTab.isEmpty())
    {
        // Needs the selection made above, since the pane's tabs belong to the selected entity's
        // sheet.
        if (!pFrame->GetRightPane()->SetActiveTab(request.m_strTab))
        {
            strError = QStringLiteral("the entity pane shows no tab \"%1\"").arg(request.m_strTab);
            return false;
        }
        Settle();
    }
    // The window drawn over the main one, where it opened.
    QWidget* pOver = nullptr;
    // Declared at this level so that the dialog lives until it has been drawn; pOver merely points
    // at it and owns nothing.
    std::unique_ptr<CAddEntityDlg> pDialog;
    if (request.m_nOver == CScreenshotRequest::OVER_FRAME)
    {
        CTavikView& tree = *pFrame->GetTreeView();
        // The order matters: the index is tested before it is dereferenced, and OpenProperties
        // must have run before the open frame is looked up.
        if (!request.m_nSelect || !tree.OpenProperties() || !tree.GetFrames().GetOpenFrame(*request.m_nSelect))
        {
            strError = QStringLiteral("a property frame needs an entity to show (--select)");
            return false;
        }
        CPropFrame* pProps = tree.GetFrames().GetOpenFrame(*request.m_nSelect);
        if (!request.m_strTab.isEmpty())
            pProps->GetSheet()->SetActivePage(request.m_strTab);
        pOver = pProps;
    }
    else if (request.m_nOver == CScreenshotRequest::OVER_ADD_ENTITY)
    {
        pDialog = std::make_unique<CAddEntityDlg>(pFrame);
        if (request.m_nSelect)
        {
            const CEntityList& list = app.GetDocument().GetEntityList();
            // A negative index becomes a huge std::size_t and fails this test as well.
            if (static_cast<std::size_t>(*request.m_nSelect) < list.GetCount())
            {
                // As New Entity opens it over the selected entity.
                const CEntity& selected = list.GetAt(static_cast<std::size_t>(*request.m_nSelect));
                pDialog->SetClassname(selected.GetClassname());
                if (const CField* pOrigin = selected.LookupField("origin"))
                    pDialog->SetOrigin(pOrigin->m_strValue);
            }
        }
        pDialog->setModal(false);
        // show() returns at once, whereas exec() would wait here for someone to close the dialog.
        pDialog->show();
        pOver = pDialog.get();
    }
    Settle();
    if (pOver)
    {
        // Over the middle of the main window, as the window system would
        // place it.
        QRect rc(QPoint(0, 0), pOver->size());
        // For a 1280x800 window at (0, 0) the centre is (639, 399), which puts a 400x300 dialog at
        // (440, 250). Only the dialog is moved there; a property frame stays where it opened.
        rc.moveCenter(pFrame->geometry().center());
        if (request.m_nOver == CScreenshotRequest::OVER_ADD_ENTITY)
            pOver->move(rc.topLeft());
        Settle();
    }
    // grab() renders the main window and its child widgets, not other top-level windows, which is
    // why the overlay is painted in afterwards.
    QPixmap pixmap = pFrame->grab();
    if (pixmap.isNull())
    {
        strError = QStringLiteral("the window could not be drawn");
        return false;
    }
    if (pOver)
    {
        // Drawn with a plain caption bar of its title, since a picture
        // taken without a window system has no decorations to show.
        QPainter painter(&pixmap);
        // Turns screen positions into picture positions: a window at (100, 50) and an overlay at
        // (540, 300) give (440, 250). The caption lies above that point, so it takes no room from
        // the overlay.
        const QPoint ptAt = pOver->geometry().topLeft() - pFrame->geometry().topLeft();
        const int nCaption = pOver->fontMetrics().height() + 8;
        const QRect rcCaption(ptAt.x(), ptAt.y() - nCaption, pOver->width(), nCaption);
        painter.fillRect(rcCaption, pOver->palette().color(QPalette::Highlight));
        painter.setPen(pOver->palette().color(QPalette::HighlightedText));
        painter.setFont(pOver->font());
        painter.drawText(rcCaption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, pOver->windowTitle());
        painter.drawPixmap(ptAt, pOver->grab());
        painter.setPen(pOver->palette().color(QPalette::Dark));
        // A one-pixel outline is drawn one pixel wider and higher than its rectangle, so the size
        // is reduced to keep the border on the edge.
        painter.drawRect(rcCaption.united(QRect(ptAt, pOver->size())).adjusted(0, 0, -1, -1));
    }
    // The format is named, so the file is a PNG whatever its suffix.
    QImageWriter writer(request.m_strPng, "png");
    // The painter has ended with its block, as it must before the pixmap is converted.
    if (!writer.write(pixmap.toImage()))
    {
        strError = QStringLiteral("%1: %2").arg(request.m_strPng, writer.errorString());
        return false;
    }
    return true;
}
