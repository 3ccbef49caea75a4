// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainFrame.h"

#include "app/AnalysisPanels.h"
#include "app/HelpWindow.h"
#include "app/KeyboardLocks.h"
#include "app/TavikApp.h"
#include "bsp/BspFile.h"
#include "catalogue/MapType.h"
#include "document/Confirmations.h"
#include "document/TavikDoc.h"
#include "model/FileKind.h"
#include "model/WriterOptions.h"
#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/FileNames.h"
#include "ui/InputFilter.h"
#include "ui/Resources.h"
#include "views/FilterBox.h"
#include "views/RightPane.h"
#include "views/TavikView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{
constexpr int kSeparator = 0;
constexpr int kRecentMaps = -1;
constexpr int kRecentEnts = -2;
constexpr int kRecentBsps = -3;

int RecentSlot(EFileKind nKind)
{
    switch (nKind)
    {
    case KIND_MAP:
        return 0;
    case KIND_ENT:
        return 1;
    case KIND_BSP:
        return 2;
    default:
        return -1;
    }
}

bool IsTextEditor(QWidget* pWidget)
{
    if (qobject_cast<QLineEdit*>(pWidget) || qobject_cast<QTextEdit*>(pWidget) ||
        qobject_cast<QPlainTextEdit*>(pWidget) || qobject_cast<QAbstractSpinBox*>(pWidget))
        return true;
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
        return pCombo->isEditable();
    return false;
}
} // namespace

CMainFrame::CMainFrame(CTavikApp& app, CTavikDoc& doc, QWidget* pParent) : QMainWindow(pParent), m_app(app), m_doc(doc)
{
    InitTavikResources();
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);

    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateStatusBar();
    CreateClient();

    m_timerIdle.setSingleShot(true);
    m_timerIdle.setInterval(0);
    connect(&m_timerIdle, &QTimer::timeout, this, [this] {
        UpdateCommandUI();
        UpdateLockIndicators();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* pNow) {
        // Leaving a box ends the undo step its keystrokes were making.
        m_doc.EndTyping();
        if (!pNow)
            return;
        if (pNow == m_pTree || m_pTree->isAncestorOf(pNow))
            SetActiveView(m_pTree);
        else if (pNow == m_pPane || m_pPane->isAncestorOf(pNow))
            SetActiveView(m_pPane);
        RequestIdleUpdate();
    });
    if (QClipboard* pClipboard = QApplication::clipboard())
        connect(pClipboard, &QClipboard::dataChanged, this, &CMainFrame::RequestIdleUpdate);
    qApp->installEventFilter(this);

    resize(840, 428);
    m_doc.AddView(this);
    UpdateRecentFileMenus();
    UpdateTitle();
    UpdateCommandUI();
    UpdateLockIndicators();
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    m_doc.RemoveView(this);
    // The views leave the document with their windows, the filter first.
    delete m_pPanels;
    m_pPanels = nullptr;
    delete m_pSplitter;
    m_pSplitter = nullptr;
    m_pTree = nullptr;
    m_pPane = nullptr;
    m_pActiveView = nullptr;
}

void CMainFrame::CreateActions()
{
    for (const CCommandInfo& info : CCommandTable::GetAll())
    {
        auto* pAction = new QAction(this);
        pAction->setText(QString::fromLatin1(info.m_pszText));
        if (!info.m_aKeys.empty())
            pAction->setShortcuts(QList<QKeySequence>(info.m_aKeys.begin(), info.m_aKeys.end()));
        pAction->setShortcutContext(Qt::WindowShortcut);
        pAction->setStatusTip(info.GetStatusTip());
        pAction->setWhatsThis(info.GetStatusTip());
        const QString strToolTip = info.GetToolTip();
        if (!strToolTip.isEmpty())
        {
            pAction->setToolTip(strToolTip);
            pAction->setIconText(strToolTip);
        }
        pAction->setIcon(CommandIcon(info));
        // Menus show the toolbar images beside the commands, whatever the
        // desktop's habit.
        if (!pAction->icon().isNull())
            pAction->setIconVisibleInMenu(true);
        pAction->setCheckable(info.m_bCheckable);
        pAction->setEnabled(false);
        const int nID = info.m_nID;
        connect(pAction, &QAction::triggered, this, [this, nID] { ExecuteCommand(nID); });
        // Keys reach every command, also those on no menu or a hidden toolbar.
        addAction(pAction);
        m_mapActions.emplace(nID, pAction);
    }
}

QMenu* CMainFrame::AddMenu(const QString& strTitle, const std::vector<int>& aIDs)
{
    QMenu* pMenu = menuBar()->addMenu(strTitle);
    for (int nID : aIDs)
    {
        if (nID == kSeparator)
        {
            pMenu->addSeparator();
            continue;
        }
        if (nID == kRecentMaps || nID == kRecentEnts || nID == kRecentBsps)
        {
            static const char* const s_apszTitles[] = {"Recent .map &Files", "Recent .en&t Files",
                                                       "Recent .&bsp Files"};
            static const char* const s_apszPlaceholders[] = {"Recent .map Files", "Recent .ent Files",
                                                             "Recent .bsp Files"};
            const int nSlot = -nID - 1;
            QMenu* pSub = pMenu->addMenu(QString::fromLatin1(s_apszTitles[nSlot]));
            auto* pPlaceholder = new QAction(QString::fromLatin1(s_apszPlaceholders[nSlot]), this);
            pPlaceholder->setEnabled(false);
            pSub->addAction(pPlaceholder);
            m_apRecentMenus[static_cast<std::size_t>(nSlot)] = pSub;
            m_apRecentPlaceholders[static_cast<std::size_t>(nSlot)] = pPlaceholder;
            continue;
        }
        pMenu->addAction(GetAction(nID));
    }
    connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    return pMenu;
}

void CMainFrame::CreateMenus()
{
    m_pFileMenu = AddMenu(QStringLiteral("&File"),
                          {ID_FILE_NEW, ID_FILE_OPEN, kSeparator, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_REVERT,
                           kSeparator, ID_FILE_APPEND, ID_FILE_REPLACE, ID_FILE_EXPORT, ID_FILE_SEND_MAIL, kSeparator,
                           kRecentMaps, kRecentEnts, kRecentBsps, kSeparator, ID_APP_EXIT});
    connect(m_pFileMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentFileMenus);
    m_pEditMenu = AddMenu(QStringLiteral("&Edit"),
                          {ID_EDIT_UNDO, ID_EDIT_REDO, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, kSeparator,
                           ID_EDIT_NEW_ENTITY, ID_EDIT_TOGGLE_COMMENT, ID_EDIT_DELETE, kSeparator, ID_EDIT_PROPERTIES});
    m_pViewMenu =
        AddMenu(QStringLiteral("&View"), {ID_VIEW_FILE_TOOLBAR, ID_VIEW_ENTITY_TOOLBAR, ID_VIEW_OPTIONS_TOOLBAR,
                                          ID_VIEW_STATUS_BAR, kSeparator, ID_VIEW_EXPAND_ALL, ID_VIEW_COLLAPSE_ALL});
    AddMenu(QStringLiteral("&Options"),
            {ID_OPTIONS_USE_ABBREVIATIONS, ID_OPTIONS_USE_COMMENTS, kSeparator, ID_OPTIONS_CONFIRM_REVERT,
             ID_OPTIONS_CONFIRM_DELETE, ID_OPTIONS_CONFIRM_BRUSH_DELETE, kSeparator, ID_OPTIONS_MAP_QUAKE,
             ID_OPTIONS_MAP_TEAMFORTRESS, ID_OPTIONS_MAP_QUAKE2, ID_OPTIONS_MAP_TEAMFORTRESS2, kSeparator,
             ID_OPTIONS_UNDO_LEVELS});
    AddMenu(QStringLiteral("&Help"), {ID_HELP_FINDER, kSeparator, ID_HELP_HOMEPAGE, ID_APP_ABOUT});
}

void CMainFrame::CreateToolBars()
{
    struct CBar
    {
        const char* m_pszTitle;
        const char* m_pszName;
        std::vector<int> m_aIDs;
    };
    const CBar aBars[] = {
        {"File",
         "FileToolBar",
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_REVERT, kSeparator, ID_FILE_APPEND, ID_FILE_REPLACE,
          ID_FILE_EXPORT, kSeparator, ID_FILE_SEND_MAIL, kSeparator, ID_APP_ABOUT, ID_CONTEXT_HELP}},
        {"Entity",
         "EntityToolBar",
         {ID_EDIT_UNDO, ID_EDIT_REDO, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, kSeparator,
          ID_EDIT_NEW_ENTITY, kSeparator, ID_EDIT_PROPERTIES, ID_EDIT_TOGGLE_COMMENT, ID_EDIT_DELETE}},
        {"Options",
         "OptionsToolBar",
         {ID_OPTIONS_USE_ABBREVIATIONS, ID_OPTIONS_USE_COMMENTS, kSeparator, ID_OPTIONS_CONFIRM_DELETE,
          ID_OPTIONS_CONFIRM_BRUSH_DELETE, ID_OPTIONS_CONFIRM_REVERT, kSeparator, ID_OPTIONS_MAP_QUAKE,
          ID_OPTIONS_MAP_TEAMFORTRESS, ID_OPTIONS_MAP_QUAKE2, ID_OPTIONS_MAP_TEAMFORTRESS2}},
    };
    for (std::size_t i = 0; i < 3; ++i)
    {
        // Side by side in one row at the top; each can move, float and
        // dock on any side.
        QToolBar* pBar = addToolBar(QString::fromLatin1(aBars[i].m_pszTitle));
        pBar->setObjectName(QString::fromLatin1(aBars[i].m_pszName));
        pBar->setIconSize(QSize(16, 16));
        pBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        pBar->setMovable(true);
        pBar->setFloatable(true);
        pBar->setAllowedAreas(Qt::AllToolBarAreas);
        for (int nID : aBars[i].m_aIDs)
        {
            if (nID == kSeparator)
                pBar->addSeparator();
            else
                pBar->addAction(GetAction(nID));
        }
        connect(pBar, &QToolBar::visibilityChanged, this, &CMainFrame::RequestIdleUpdate);
        m_apToolBars[i] = pBar;
    }
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* pBar = statusBar();
    // Prompts replace the idle text while they show.
    m_pIdleLabel = new QLabel(QString::fromLatin1(kIdleMessage), pBar);
    pBar->addWidget(m_pIdleLabel, 1);
    m_pFormatLabel = new QLabel(pBar);
    m_pFormatLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pFormatLabel->setToolTip(QStringLiteral("Format of the open compiled map"));
    m_pFormatLabel->hide();
    pBar->addPermanentWidget(m_pFormatLabel);
    static const char* const s_apszIndicators[] = {"CAP", "NUM", "SCRL"};
    for (std::size_t i = 0; i < 3; ++i)
    {
        auto* pLabel = new QLabel(QString::fromLatin1(s_apszIndicators[i]), pBar);
        pLabel->setAlignment(Qt::AlignCenter);
        pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pLabel->setMinimumWidth(pLabel->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 10);
        pLabel->setEnabled(false);
        pBar->addPermanentWidget(pLabel);
        m_apIndicators[i] = pLabel;
    }
}

void CMainFrame::CreateClient()
{
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pSplitter->setChildrenCollapsible(false);
    m_pSplitter->setMinimumHeight(80);
    // The filter box sits above the tree, in the splitter's left part.
    auto* pLeft = new QWidget(m_pSplitter);
    auto* pLeftLayout = new QVBoxLayout(pLeft);
    pLeftLayout->setContentsMargins(0, 0, 0, 0);
    pLeftLayout->setSpacing(2);
    auto* pFilterBox = new CFilterBox(pLeft);
    m_pTree = new CTavikView(m_doc, pLeft);
    pLeftLayout->addWidget(pFilterBox);
    pLeftLayout->addWidget(m_pTree, 1);
    m_pPane = new CRightPane(m_doc, m_pSplitter);
    connect(m_pTree, &CTavikView::entityActivated, m_pPane, &CRightPane::ShowEntity);
    connect(m_pPane, &CRightPane::treeCommandRequested, m_pTree, &CTavikView::OnCommand);
    m_pSplitter->addWidget(pLeft);
    m_pSplitter->addWidget(m_pPane);
    m_pTree->setMinimumWidth(80);
    m_pPane->setMinimumWidth(100);
    // Growing the window widens the entity pane; the tree keeps its width.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pTree->setWhatsThis(QStringLiteral("The entities of the document, grouped by classname. Select an entity "
                                         "to edit it in the pane on the right; right-click for its commands."));
    m_pPane->setWhatsThis(QStringLiteral("The property sheet of the entity selected in the tree."));
    setCentralWidget(m_pSplitter);
    m_pActiveView = m_pTree;
    // The tree's context menus share the frame's actions.
    m_pTree->SetActionProvider([this](int nID) { return GetAction(nID); });
    connect(m_pTree, &CTavikView::commandStatesChanged, this, &CMainFrame::UpdateCommandUI);
    m_pPanels = new CAnalysisPanels(*this, m_doc, *m_pTree, *m_pPane, *pFilterBox);
    m_pPanels->AddToMenus(*m_pEditMenu, *m_pViewMenu);
}

QAction* CMainFrame::GetAction(int nID) const
{
    const auto it = m_mapActions.find(nID);
    return it == m_mapActions.end() ? nullptr : it->second;
}

QMenu* CMainFrame::GetRecentMenu(EFileKind nKind) const
{
    const int nSlot = RecentSlot(nKind);
    return nSlot < 0 ? nullptr : m_apRecentMenus[static_cast<std::size_t>(nSlot)];
}

QAction* CMainFrame::GetRecentPlaceholder(EFileKind nKind) const
{
    const int nSlot = RecentSlot(nKind);
    return nSlot < 0 ? nullptr : m_apRecentPlaceholders[static_cast<std::size_t>(nSlot)];
}

CHelpWindow* CMainFrame::GetHelpWindow() const
{
    return m_pHelp;
}

void CMainFrame::SetActiveView(CCommandTarget* pView)
{
    if (pView == m_pTree || pView == m_pPane)
        m_pActiveView = pView;
}

CCommandTarget* CMainFrame::Route(CCmdUI& cmdUI)
{
    CCommandTarget* const apTargets[] = {m_pActiveView, &m_app.GetDocCommands(), this, &m_app};
    for (CCommandTarget* pTarget : apTargets)
    {
        if (pTarget && pTarget->OnUpdateCommand(cmdUI))
            return pTarget;
    }
    return nullptr;
}

void CMainFrame::ApplyState(int nID, const CCmdUI& cmdUI)
{
    QAction* pAction = GetAction(nID);
    if (!pAction)
        return;
    pAction->setEnabled(cmdUI.IsEnabled());
    if (pAction->isCheckable())
        pAction->setChecked(cmdUI.IsChecked());
    if (cmdUI.GetText() && pAction->text() != *cmdUI.GetText())
        pAction->setText(*cmdUI.GetText());
}

void CMainFrame::WatchTreeSelection()
{
    // The tree may give itself a new model, and with it a new selection.
    QItemSelectionModel* pSelection = m_pTree ? m_pTree->selectionModel() : nullptr;
    if (pSelection == m_pWatchedSelection)
        return;
    m_pWatchedSelection = pSelection;
    if (!pSelection)
        return;
    connect(pSelection, &QItemSelectionModel::currentChanged, this, &CMainFrame::RequestIdleUpdate);
    connect(pSelection, &QItemSelectionModel::selectionChanged, this, &CMainFrame::RequestIdleUpdate);
}

void CMainFrame::UpdateCommandUI()
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    WatchTreeSelection();
    for (const auto& [nID, pAction] : m_mapActions)
    {
        CCmdUI cmdUI(nID);
        Route(cmdUI);
        ApplyState(nID, cmdUI);
    }
    // Some changes (New Entity, a delete) tell no view; the marker follows
    // here as the menus do.
    setWindowModified(m_doc.IsModified());
    m_bUpdating = false;
}

void CMainFrame::CommitEdits()
{
    if (m_pPane)
        m_pPane->CommitActivePage();
    if (m_pTree)
        m_pTree->CommitOpenFrames();
}

bool CMainFrame::HasPendingEdits() const
{
    return (m_pPane && m_pPane->HasPendingEdit()) || (m_pTree && m_pTree->HasPendingFrameEdit());
}

bool CMainFrame::ExecuteCommand(int nID)
{
    // A file command acts on the document as the user sees it: what is still
    // being typed into a page or a cell is stored first (and so counts as a
    // change the save question knows about).
    if ((nID >= ID_FILE_NEW && nID <= ID_APP_EXIT) || (nID >= ID_FILE_MRU_MAP_FIRST && nID <= ID_FILE_MRU_LAST))
        CommitEdits();
    CCmdUI cmdUI(nID);
    CCommandTarget* pTarget = Route(cmdUI);
    ApplyState(nID, cmdUI);
    if (!pTarget || !cmdUI.IsEnabled())
        return false;
    pTarget->OnCommand(nID);
    RequestIdleUpdate();
    return true;
}

void CMainFrame::RequestIdleUpdate()
{
    if (!m_timerIdle.isActive())
        m_timerIdle.start();
}

void CMainFrame::UpdateTitle()
{
    QString strTitle = FromStdPath(m_doc.GetTitle());
    // "[*]" in a file name is text, not the window's modified marker.
    strTitle.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(strTitle + QStringLiteral("[*] \u2014 ") + QString::fromLatin1(kProgramTitle));
    setWindowModified(m_doc.IsModified());
    UpdateFormatLabel();
}

void CMainFrame::UpdateFormatLabel()
{
    // A text file opened after a compiled map leaves the old lumps behind.
    const CBspFile* pBsp = m_doc.GetEntityList().m_nFileKind == KIND_BSP ? m_doc.GetBspFile() : nullptr;
    if (pBsp)
        m_pFormatLabel->setText(QString::fromLatin1(pBsp->GetFormat().m_strName));
    m_pFormatLabel->setVisible(pBsp != nullptr);
}

void CMainFrame::FocusFirstItem()
{
    m_pTree->setFocus(Qt::OtherFocusReason);
    m_pTree->FocusFirstItem();
}

bool CMainFrame::event(QEvent* pEvent)
{
    // A refusal is news for a moment; a command's prompt stays while the
    // mouse rests on it.
    if (pEvent->type() == QEvent::StatusTip)
    {
        const QString strTip = static_cast<QStatusTipEvent*>(pEvent)->tip();
        if (CInputFilter::IsRefusalText(strTip))
        {
            statusBar()->showMessage(strTip, kRefusalTimeout);
            return true;
        }
    }
    return QMainWindow::event(pEvent);
}

void CMainFrame::UpdateRecentFileMenus()
{
    const QString strCurrentDir = QDir::currentPath();
    for (EFileKind nKind : {KIND_MAP, KIND_ENT, KIND_BSP})
    {
        CRecentFileList* pList = m_app.GetRecentFileList(nKind);
        QMenu* pMenu = GetRecentMenu(nKind);
        QAction* pPlaceholder = GetRecentPlaceholder(nKind);
        if (!pList || !pMenu || !pPlaceholder)
            continue;
        std::vector<QAction*> apEntries;
        for (int i = 0; i < pList->GetMaxSize(); ++i)
            apEntries.push_back(GetAction(pList->GetFirstID() + i));
        pList->UpdateMenu(*pMenu, *pPlaceholder, apEntries, strCurrentDir);
    }
}

void CMainFrame::UpdateLockIndicators()
{
    const std::optional<CKeyboardLocks> locks = CKeyboardLocks::Query();
    const bool abOn[] = {locks && locks->m_bCaps, locks && locks->m_bNum, locks && locks->m_bScroll};
    for (std::size_t i = 0; i < 3; ++i)
        m_apIndicators[i]->setEnabled(abOn[i]);
}

void CMainFrame::ShowHelp(const QString& strPage)
{
    if (!m_pHelp)
        m_pHelp = new CHelpWindow(this);
    m_pHelp->ShowPage(strPage);
    m_pHelp->show();
    m_pHelp->raise();
    m_pHelp->activateWindow();
}

void CMainFrame::FollowDocument()
{
    // The frame is the last view told, so the others are up to date.
    UpdateTitle();
    UpdateCommandUI();
}

void CMainFrame::SwitchPane()
{
    // With two panes the next and the previous pane are the same one.
    if (m_pActiveView == m_pTree)
    {
        SetActiveView(m_pPane);
        m_pPane->setFocus(Qt::TabFocusReason);
    }
    else
    {
        SetActiveView(m_pTree);
        m_pTree->setFocus(Qt::TabFocusReason);
    }
}

void CMainFrame::SetMapTypeCommand(EMapType nMapType)
{
    SetMapType(nMapType);
    m_doc.ReclassifyEntities();
}

bool CMainFrame::OnUpdateCommand(CCmdUI& cmdUI)
{
    const CWriterOptions& options = m_doc.GetWriterOptions();
    const CConfirmations& confirm = Confirmations();
    switch (cmdUI.GetID())
    {
    case ID_OPTIONS_USE_ABBREVIATIONS:
        cmdUI.Enable(true);
        cmdUI.SetCheck(options.m_bUseAbbreviations);
        return true;
    case ID_OPTIONS_USE_COMMENTS:
        cmdUI.Enable(true);
        cmdUI.SetCheck(options.m_bUseComments);
        return true;
    case ID_OPTIONS_CONFIRM_DELETE:
        cmdUI.Enable(true);
        cmdUI.SetCheck(confirm.m_bConfirmOnDeletion);
        return true;
    case ID_OPTIONS_CONFIRM_BRUSH_DELETE:
        cmdUI.Enable(true);
        cmdUI.SetCheck(confirm.m_bConfirmOnBrushDeletion);
        return true;
    case ID_OPTIONS_CONFIRM_REVERT:
        cmdUI.Enable(true);
        cmdUI.SetCheck(confirm.m_bConfirmOnRevert);
        return true;
    case ID_OPTIONS_MAP_QUAKE:
        cmdUI.Enable(true);
        cmdUI.SetCheck(GetMapType() == MAPTYPE_QUAKE);
        return true;
    case ID_OPTIONS_MAP_TEAMFORTRESS:
        cmdUI.Enable(true);
        cmdUI.SetCheck(GetMapType() == MAPTYPE_TEAMFORTRESS);
        return true;
    case ID_OPTIONS_MAP_QUAKE2:
        cmdUI.Enable(true);
        cmdUI.SetCheck(GetMapType() == MAPTYPE_QUAKE2);
        return true;
    case ID_OPTIONS_MAP_TEAMFORTRESS2:
        // Shown for a map type read from the settings, never chosen here.
        cmdUI.Enable(false);
        cmdUI.SetCheck(GetMapType() == MAPTYPE_TEAMFORTRESS2);
        return true;
    case ID_VIEW_FILE_TOOLBAR:
    case ID_VIEW_ENTITY_TOOLBAR:
    case ID_VIEW_OPTIONS_TOOLBAR:
        cmdUI.Enable(true);
        cmdUI.SetCheck(!m_apToolBars[static_cast<std::size_t>(cmdUI.GetID() - ID_VIEW_FILE_TOOLBAR)]->isHidden());
        return true;
    case ID_VIEW_STATUS_BAR:
        cmdUI.Enable(true);
        cmdUI.SetCheck(!statusBar()->isHidden());
        return true;
    case ID_HELP_HOMEPAGE:
    case ID_HELP_FINDER:
    case ID_HELP:
    case ID_CONTEXT_HELP:
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
    case ID_OPTIONS_UNDO_LEVELS:
        cmdUI.Enable(true);
        return true;
    case ID_VIEW_EXPAND_ALL:
    case ID_VIEW_COLLAPSE_ALL:
        // Reached when the pane has the focus: the tree still answers.
        return m_pTree->OnUpdateCommand(cmdUI);
    default:
        return false;
    }
}

void CMainFrame::OnCommand(int nID)
{
    CWriterOptions& options = m_doc.GetWriterOptions();
    CConfirmations& confirm = Confirmations();
    switch (nID)
    {
    case ID_OPTIONS_USE_ABBREVIATIONS:
        options.m_bUseAbbreviations = !options.m_bUseAbbreviations;
        break;
    case ID_OPTIONS_USE_COMMENTS:
        options.m_bUseComments = !options.m_bUseComments;
        break;
    case ID_OPTIONS_CONFIRM_DELETE:
        confirm.m_bConfirmOnDeletion = !confirm.m_bConfirmOnDeletion;
        break;
    case ID_OPTIONS_CONFIRM_BRUSH_DELETE:
        confirm.m_bConfirmOnBrushDeletion = !confirm.m_bConfirmOnBrushDeletion;
        break;
    case ID_OPTIONS_CONFIRM_REVERT:
        confirm.m_bConfirmOnRevert = !confirm.m_bConfirmOnRevert;
        break;
    case ID_OPTIONS_MAP_QUAKE:
        SetMapTypeCommand(MAPTYPE_QUAKE);
        break;
    case ID_OPTIONS_MAP_TEAMFORTRESS:
        SetMapTypeCommand(MAPTYPE_TEAMFORTRESS);
        break;
    case ID_OPTIONS_MAP_QUAKE2:
        SetMapTypeCommand(MAPTYPE_QUAKE2);
        break;
    case ID_OPTIONS_MAP_TEAMFORTRESS2:
        SetMapTypeCommand(MAPTYPE_TEAMFORTRESS2);
        break;
    case ID_VIEW_FILE_TOOLBAR:
    case ID_VIEW_ENTITY_TOOLBAR:
    case ID_VIEW_OPTIONS_TOOLBAR:
    {
        // Hidden and shown again, a toolbar keeps its place.
        QToolBar* pBar = m_apToolBars[static_cast<std::size_t>(nID - ID_VIEW_FILE_TOOLBAR)];
        pBar->setVisible(pBar->isHidden());
        break;
    }
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(statusBar()->isHidden());
        break;
    case ID_HELP_HOMEPAGE:
        m_app.OpenHomepage();
        break;
    case ID_HELP_FINDER:
    case ID_HELP:
        ShowHelp();
        break;
    case ID_CONTEXT_HELP:
        QWhatsThis::enterWhatsThisMode();
        break;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        SwitchPane();
        break;
    case ID_VIEW_EXPAND_ALL:
    case ID_VIEW_COLLAPSE_ALL:
        m_pTree->ExecuteCommand(nID);
        break;
    case ID_OPTIONS_UNDO_LEVELS:
    {
        bool bOk = false;
        const int nLevels = QInputDialog::getInt(
            this, QStringLiteral("Undo Levels"),
            QStringLiteral("How many changes can be undone (1 to %1):").arg(CUndoStore::kMaxUndoLevels),
            m_doc.GetUndoLevels(), 1, CUndoStore::kMaxUndoLevels, 1, &bOk);
        if (bOk)
            m_doc.SetUndoLevels(nLevels);
        break;
    }
    default:
        return;
    }
    UpdateCommandUI();
}

bool CMainFrame::TakesKeyFromShortcuts(QWidget* pWidget, const QKeyEvent& event) const
{
    if (!IsTextEditor(pWidget))
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        if (modifiers == Qt::NoModifier)
            return true;
        break;
    default:
        break;
    }
    // A label being edited in the tree keeps every key typed with Ctrl or
    // Shift as well.
    return m_pTree && m_pTree->isAncestorOf(pWidget) && (modifiers & (Qt::ControlModifier | Qt::ShiftModifier));
}

bool CMainFrame::eventFilter(QObject* pObject, QEvent* pEvent)
{
    switch (pEvent->type())
    {
    case QEvent::ShortcutOverride:
    {
        auto* pWidget = qobject_cast<QWidget*>(pObject);
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pWidget && pWidget->window() == this && TakesKeyFromShortcuts(pWidget, *pKey))
        {
            pKey->accept();
            return true;
        }
        break;
    }
    case QEvent::Show:
        // Context menus built by the views show the actions' current state.
        if (qobject_cast<QMenu*>(pObject))
            UpdateCommandUI();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::WindowActivate:
        RequestIdleUpdate();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(pObject, pEvent);
}

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    if (!m_app.SaveModified())
    {
        pEvent->ignore();
        return;
    }
    if (m_pHelp)
        m_pHelp->close();
    pEvent->accept();
    emit closed();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent)
{
    const QMimeData* pData = pEvent->mimeData();
    if (!pData || !pData->hasUrls())
        return;
    for (const QUrl& url : pData->urls())
    {
        if (url.isLocalFile())
        {
            pEvent->acceptProposedAction();
            return;
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* pEvent)
{
    const QMimeData* pData = pEvent->mimeData();
    if (!pData)
        return;
    QStringList aFiles;
    for (const QUrl& url : pData->urls())
    {
        if (url.isLocalFile())
            aFiles.append(url.toLocalFile());
    }
    if (aFiles.isEmpty())
        return;
    pEvent->acceptProposedAction();
    activateWindow();
    // Opened once the drop is over, as by Open: questions may follow.
    QTimer::singleShot(0, this, [this, aFiles] {
        for (const QString& strFile : aFiles)
            m_app.OpenDocumentFile(strFile);
    });
}

void CMainFrame::showEvent(QShowEvent* pEvent)
{
    QMainWindow::showEvent(pEvent);
    if (m_bSplitterSized)
        return;
    m_bSplitterSized = true;
    if (m_bLayoutRestored)
    {
        m_pTree->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // The entity pane starts 600 pixels wide, the tree takes the rest; a
    // wider window gives the pane more than half, so the larger sheets fit.
    int nWidth = m_pSplitter->width();
    if (nWidth <= 0)
        nWidth = width();
    const int nPane = std::max(600, nWidth * 11 / 20);
    m_pSplitter->setSizes({std::max(80, nWidth - nPane - m_pSplitter->handleWidth()), nPane});
    m_pTree->setFocus(Qt::ActiveWindowFocusReason);
}
