#include "app/Screenshot.h"

#include "ui/CommandIds.h"
#include "app/MainFrame.h"
#include "app/TavikApp.h"
#include "views/RightPane.h"
#include "views/TavikView.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>

namespace
{
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}
} // namespace

bool CScreenshot::SelectEntity(CTavikView& view, int nIndex)
{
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
    if (!request.m_strMap.isEmpty() && app.OpenDocumentFile(request.m_strMap) != CTavikApp::OPEN_DONE)
    {
        strError = QStringLiteral("%1 could not be opened").arg(request.m_strMap);
        return false;
    }
    pFrame->show();
    Settle();
    pFrame->ExecuteCommand(ID_VIEW_EXPAND_ALL);
    pFrame->GetTreeView()->scrollToTop();
    Settle();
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
        if (!pFrame->GetRightPane()->SetActiveTab(request.m_strTab))
        {
            strError = QStringLiteral("the entity pane shows no tab \"%1\"").arg(request.m_strTab);
            return false;
        }
        Settle();
    }
    pFrame->UpdateCommandUI();
    Settle();
    const QPixmap pixmap = pFrame->grab();
    if (pixmap.isNull())
    {
        strError = QStringLiteral("the window could not be drawn");
        return false;
    }
    QImageWriter writer(request.m_strPng, "png");
    if (!writer.write(pixmap.toImage()))
    {
        strError = QStringLiteral("%1: %2").arg(request.m_strPng, writer.errorString());
        return false;
    }
    return true;
}
