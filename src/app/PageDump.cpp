// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PageDump.h"

#include "app/MainFrame.h"
#include "app/Screenshot.h"
#include "app/TavikApp.h"
#include "props/PageScript.h"
#include "props/PropPage.h"
#include "props/PropSheet.h"
#include "views/RightPane.h"
#include "views/TavikView.h"

// Opens the requested map in the main frame, brings one property page to the front, applies the
// requested changes to it and returns that page as text. The order matters: the entity is selected
// before a tab is chosen, and the tab before the active page is fetched, since the changes go to
// that page. Every early return puts its reason in strError, leaves strOut alone and comes before
// the output is made.
CPageDump::EResult CPageDump::Run(CTavikApp& app, const CPageDumpRequest& request, QString& strOut, QString& strError)
{
    CMainFrame* pFrame = app.GetMainFrame();
    if (!pFrame || app.OpenDocumentFile(request.m_strMap) != CTavikApp::OPEN_DONE)
    {
        strError = QStringLiteral("%1 could not be opened").arg(request.m_strMap);
        return DUMP_FAILED;
    }
    pFrame->GetTreeView()->ExpandAllGroups();
    if (request.m_nSelect && !CScreenshot::SelectEntity(*pFrame->GetTreeView(), *request.m_nSelect))
    {
        strError = QStringLiteral("the tree shows no entity %1").arg(*request.m_nSelect);
        return DUMP_FAILED;
    }
    CRightPane* pPane = pFrame->GetRightPane();
    if (!request.m_strTab.isEmpty() && !pPane->SetActiveTab(request.m_strTab))
    {
        strError = QStringLiteral("the entity pane shows no tab \"%1\"").arg(request.m_strTab);
        return DUMP_FAILED;
    }
    CPropPage* pPage = pPane->GetSheet() ? pPane->GetSheet()->GetActivePage() : nullptr;
    if (!pPage)
    {
        strError = QStringLiteral("no entity is selected");
        return DUMP_FAILED;
    }
    // Changes run in the order given, and the first that fails ends the run before the save. Those
    // already made are not undone here.
    for (const QString& strSet : request.m_aSets)
    {
        // Splits at the first equals sign, so the value may hold more of them: "a=b=c" sets label
        // "a" to "b=c".
        const qsizetype nEquals = strSet.indexOf(QLatin1Char('='));
        if (nEquals < 0)
        {
            strError = QStringLiteral("--set \"%1\" needs LABEL=VALUE").arg(strSet);
            return DUMP_FAILED;
        }
        QString strWhy;
        if (!CPageScript::Set(*pPage, strSet.left(nEquals), strSet.mid(nEquals + 1), strWhy))
        {
            strError = QStringLiteral("--set \"%1\": %2").arg(strSet, strWhy);
            return DUMP_REFUSED;
        }
    }
    // The path is not passed on here: m_strSave only decides whether to save and fills in the
    // error text.
    if (!request.m_strSave.isEmpty() && !app.DoSaveAs())
    {
        strError = QStringLiteral("%1 could not be saved").arg(request.m_strSave);
        return DUMP_FAILED;
    }
    strOut = CPageScript::Format(CPageScript::Describe(*pPage));
    return DUMP_DONE;
}
