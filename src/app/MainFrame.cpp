// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainFrame.h"

#include "app/AnalysisPanels.h"
#include "app/DiskWatch.h"
#include "app/DocCommands.h"
#include "app/HelpWindow.h"
#include "app/KeyboardLocks.h"
#include "app/TavikApp.h"
#include "bsp/BspFile.h"
#include "app/DefinitionSettings.h"
#include "app/DefinitionsDlg.h"
#include "catalogue/MapType.h"
#include "props/PropertiesPage.h"
#include "document/Confirmations.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "model/FileKind.h"
#include "model/WriterOptions.h"
#include "ui/ActionTable.h"
#include "ui/Clipboard.h"
#include "ui/FileNames.h"
#include "ui/InputFilter.h"
#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "ui/Resources.h"
#include "views/FilterBox.h"
#include "views/ProblemsDock.h"
#include "props/PropPage.h"
#include "props/PropSheet.h"
#include "views/RightPane.h"
#include "views/PropFrames.h"
#include "views/ReloadBar.h"
#include "views/TavikView.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDockWidget>
#include <QClipboard>
#include <QInputDialog>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{
// "&Undo Delete 3 Entities\tCtrl+Z": the command with the step it acts on.
QString StepText(const char* pszCommand, std::string_view strStep, const char* pszKeys)
{
    QString strText = QString::fromLatin1(pszCommand);
    if (!strStep.empty())
        strText += QLatin1Char(' ') + ToQString(strStep);
    return strText + QString::fromLatin1(pszKeys);
}

QKeySequence Keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

// The slots must keep the order of kRecentMaps, kRecentEnts and kRecentBsps, since AddMenu stores
// the submenus by those. Other kinds give -1, which the getters turn into a null pointer.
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

// Tells whether a widget needs keys for editing text. A combo box counts when it is editable; a
// plain drop-down list has no text to protect from shortcuts.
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

    m_timerLocks.setSingleShot(true);
    m_timerLocks.setInterval(0);
    connect(&m_timerLocks, &QTimer::timeout, this, &CMainFrame::UpdateLockIndicators);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* pNow) {
        // Leaving a box ends the undo step its keystrokes were making.
        m_doc.EndTyping();
        if (pNow && (pNow == m_pTree || m_pTree->isAncestorOf(pNow)))
            SetActiveView(m_pTree);
        else if (pNow && (pNow == m_pPane || m_pPane->isAncestorOf(pNow)))
            SetActiveView(m_pPane);
        // A cell editor opening or closing starts or ends an edit Save stores.
        RefreshActions();
    });
    if (QClipboard* pClipboard = QApplication::clipboard())
        connect(pClipboard, &QClipboard::dataChanged, this, &CMainFrame::RefreshActions);
    qApp->installEventFilter(this);

    CPropertiesPage::SetGoToHandler(
        [this](const std::string& strKey, const std::string& strValue) { GoToEntityWith(strKey, strValue); });
    ApplyDefinitions(false);

    if (const QScreen* pScreen = screen())
        setGeometry(FirstGeometry(pScreen->availableGeometry()));
    m_doc.AddView(this);
    UpdateRecentFileMenus();
    UpdateTitle();
    RefreshActions();
    UpdateLockIndicators();
}

QRect CMainFrame::FirstGeometry(const QRect& rcAvailable)
{
    const QSize sizeWanted =
        QSize(rcAvailable.width() * 2 / 3, rcAvailable.height() * 2 / 3).expandedTo(QSize(1280, 800));
    QRect rc(QPoint(), sizeWanted.boundedTo(rcAvailable.size()));
    rc.moveCenter(rcAvailable.center());
    return rc;
}

QRect CMainFrame::InsideScreen(const QRect& rcWindow, const QRect& rcAvailable)
{
    QRect rc(rcWindow.topLeft(), rcWindow.size().boundedTo(rcAvailable.size()));
    rc.moveLeft(std::clamp(rc.left(), rcAvailable.left(), rcAvailable.right() - rc.width() + 1));
    rc.moveTop(std::clamp(rc.top(), rcAvailable.top(), rcAvailable.bottom() - rc.height() + 1));
    return rc;
}

CMainFrame::~CMainFrame()
{
    // The commands' states are asked of the panes no more.
    m_pActionTable = nullptr;
    qApp->removeEventFilter(this);
    m_doc.RemoveView(this);
    delete m_pDiskWatch;
    m_pDiskWatch = nullptr;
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
    m_pActionTable = new CActionTable(*this);
    CActionTable& t = *m_pActionTable;
    CActions& a = m_actions;
    CTavikApp& app = m_app;
    CTavikDoc& doc = m_doc;
    CDocCommands& docCommands = m_app.GetDocCommands();
    CConfirmations& confirm = Confirmations();
    // A switch the command flips and whose state its check mark shows.
    const auto toggle = [&t](const char* pszText, const char* pszPrompt, const char* pszOwnIcon, bool& bSwitch,
                             std::vector<QKeySequence> aKeys = {}) {
        return t.Add({pszText, std::move(aKeys), pszPrompt, nullptr, pszOwnIcon, [&bSwitch] { bSwitch = !bSwitch; },
                      nullptr, [&bSwitch] { return bSwitch; }});
    };
    const auto mapType = [&](const char* pszText, const char* pszPrompt, const char* pszOwnIcon, EMapType nType,
                             bool bChoosable) {
        return t.Add({pszText,
                      {},
                      pszPrompt,
                      nullptr,
                      pszOwnIcon,
                      [this, nType] { SetMapTypeCommand(nType); },
                      // TeamFortress II is shown for a map type read from the
                      // settings, never chosen here.
                      [bChoosable] { return bChoosable; },
                      [nType] { return GetMapType() == nType; }});
    };
    const auto toolBar = [&](const char* pszText, const char* pszPrompt, EToolBar nBar) {
        return t.Add({pszText,
                      {},
                      pszPrompt,
                      nullptr,
                      nullptr,
                      // Hidden and shown again, a toolbar keeps its place.
                      [this, nBar] { m_apToolBars[nBar]->setVisible(m_apToolBars[nBar]->isHidden()); },
                      nullptr,
                      [this, nBar] { return !m_apToolBars[nBar]->isHidden(); }});
    };
    const auto inTree = [this](bool (CTavikView::*pfnCan)() const) {
        return [this, pfnCan] { return IsTreeActive() && (m_pTree->*pfnCan)(); };
    };
    const auto treeCommand = [this](bool (CTavikView::*pfnCommand)()) {
        return [this, pfnCommand] { (m_pTree->*pfnCommand)(); };
    };
    const Qt::KeyboardModifiers ctrlNum = Qt::ControlModifier | Qt::KeypadModifier;

    // File
    a.m_pNew = t.Add({"&New\tCtrl+N",
                      {Keys(Qt::CTRL | Qt::Key_N)},
                      "Create a new document\nNew",
                      "document-new",
                      "new",
                      StoringEditsFirst([&app] { app.OnFileNew(); })});
    a.m_pOpen = t.Add({"&Open...\tCtrl+O",
                       {Keys(Qt::CTRL | Qt::Key_O)},
                       "Open an existing document\nOpen",
                       "document-open",
                       "open",
                       StoringEditsFirst([&app] { app.OnFileOpen(); })});
    a.m_pSave = t.Add({"&Save\tCtrl+S",
                       {Keys(Qt::CTRL | Qt::Key_S)},
                       "Save the active document\nSave",
                       "document-save",
                       "save",
                       StoringEditsFirst([&app] { app.DoFileSave(); }),
                       // A cell still being typed into is a change about to be stored.
                       [this, &doc] { return doc.IsModified() || HasPendingEdits(); }});
    a.m_pSaveAs = t.Add({"Save &As...\tF12",
                         {Keys(QKeyCombination(Qt::Key_F12))},
                         "Save the active document with a new name\nSave As",
                         "document-save-as",
                         nullptr,
                         StoringEditsFirst([&app] { app.DoSaveAs(); })});
    a.m_pRevert = t.Add({"&Revert\tCtrl+R",
                         {Keys(Qt::CTRL | Qt::Key_R)},
                         "Revert back to last saved version\nRevert",
                         "document-revert",
                         "revert",
                         StoringEditsFirst([&app] { app.OnFileRevert(); }),
                         [&doc] { return doc.CanRevert(); }});
    a.m_pAppend = t.Add({"A&ppend Entities From...\tCtrl+P",
                         {Keys(Qt::CTRL | Qt::Key_P)},
                         "Append entities from a file\nAppend Entities",
                         nullptr,
                         "append",
                         StoringEditsFirst([&docCommands] { docCommands.Append(); })});
    a.m_pReplace = t.Add({"Rep&lace Entities With...\tCtrl+L",
                          {Keys(Qt::CTRL | Qt::Key_L)},
                          "Replaces entities with those from a file\nReplace Entities",
                          nullptr,
                          "replace",
                          StoringEditsFirst([&docCommands] { docCommands.Replace(); })});
    a.m_pExport = t.Add({"&Export Entities To...\tCtrl+E",
                         {Keys(Qt::CTRL | Qt::Key_E)},
                         "Export entities to a file\nExport Entities",
                         nullptr,
                         "export",
                         StoringEditsFirst([&docCommands] { docCommands.Export(); })});
    a.m_pMailTo = t.Add({"&Mail To...",
                         {},
                         "Send this file to a mail recipient\nMail this file",
                         "mail-send",
                         "mail",
                         StoringEditsFirst([&app] { app.OnFileSendMail(); })});
    // The window manager delivers Alt+F4 as a close request.
    a.m_pExit = t.Add({"E&xit\tAlt+F4",
                       {},
                       "Quit the application; prompts to save documents\nExit",
                       "application-exit",
                       nullptr,
                       StoringEditsFirst([&app] { app.OnAppExit(); })});
    // Ten entries for each recent-file list; the menus give them their
    // texts whenever the File menu opens.
    for (EFileKind nKind : {KIND_MAP, KIND_ENT, KIND_BSP})
    {
        for (int i = 0; i < static_cast<int>(CActions::kRecentEntries); ++i)
        {
            a.m_aapRecent[static_cast<std::size_t>(RecentSlot(nKind))][static_cast<std::size_t>(i)] =
                t.Add({"",
                       {},
                       "Open this document",
                       nullptr,
                       nullptr,
                       StoringEditsFirst([&app, nKind, i] { app.OpenRecentFile(nKind, i); }),
                       [&app, nKind, i] {
                           const CRecentFileList* pList = app.GetRecentFileList(nKind);
                           return pList && i < pList->GetSize();
                       }});
        }
    }

    // Edit
    a.m_pUndo = t.Add({"&Undo\tCtrl+Z",
                       {Keys(Qt::CTRL | Qt::Key_Z), Keys(Qt::ALT | Qt::Key_Backspace)},
                       "Undo the last action\nUndo",
                       "edit-undo",
                       "undo",
                       [&doc] { doc.OnEditUndo(); },
                       [&doc] { return doc.CanUndo(); },
                       {},
                       [&doc] { return StepText("&Undo", doc.GetUndoName(), "\tCtrl+Z"); },
                       [&doc] { return StepText("Undo", doc.GetUndoName(), ""); }});
    a.m_pRedo = t.Add({"&Redo\tCtrl+Y",
                       {Keys(Qt::CTRL | Qt::Key_Y)},
                       "Redo the previously undone action\nRedo",
                       "edit-redo",
                       "redo",
                       [&doc] { doc.OnEditRedo(); },
                       [&doc] { return doc.CanRedo(); },
                       {},
                       [&doc] { return StepText("&Redo", doc.GetRedoName(), "\tCtrl+Y"); },
                       [&doc] { return StepText("Redo", doc.GetRedoName(), ""); }});
    a.m_pCut = t.Add({"Cu&t\tCtrl+X",
                      {Keys(Qt::CTRL | Qt::Key_X), Keys(Qt::SHIFT | Qt::Key_Delete)},
                      "Cut the selection and put it on the Clipboard\nCut",
                      "edit-cut",
                      "cut",
                      treeCommand(&CTavikView::CutSelection),
                      inTree(&CTavikView::CanActOnSelection)});
    a.m_pCopy = t.Add({"&Copy\tCtrl+C",
                       {Keys(Qt::CTRL | Qt::Key_C), Keys(Qt::CTRL | Qt::Key_Insert)},
                       "Copy the selection and put it on the Clipboard\nCopy",
                       "edit-copy",
                       "copy",
                       treeCommand(&CTavikView::CopySelection),
                       inTree(&CTavikView::CanActOnSelection)});
    a.m_pPaste = t.Add({"&Paste\tCtrl+V",
                        {Keys(Qt::CTRL | Qt::Key_V), Keys(Qt::SHIFT | Qt::Key_Insert)},
                        "Insert Clipboard contents\nPaste",
                        "edit-paste",
                        "paste",
                        [&docCommands] { docCommands.Paste(); },
                        [] { return ClipboardHasText(); }});
    // From the entity pane too: the tree makes the entity.
    a.m_pNewEntity = t.Add({"&New Entity\tIns",
                            {Keys(QKeyCombination(Qt::Key_Insert))},
                            "Create a new Entity\nNew Entity",
                            nullptr,
                            "new-entity",
                            treeCommand(&CTavikView::AddEntity),
                            [this] { return m_pActiveView == m_pPane || m_pTree->CanAddEntity(); }});
    a.m_pToggleComment = t.Add({"Toggle Commenting\tAlt+&/",
                                {Keys(Qt::ALT | Qt::Key_Slash)},
                                "Toggle Entity Comment State\nToggle Commenting",
                                nullptr,
                                "toggle-comment",
                                treeCommand(&CTavikView::ToggleCommenting),
                                inTree(&CTavikView::CanToggleCommenting),
                                [this] { return IsTreeActive() && m_pTree->IsCaretCommented(); },
                                [this] { return m_pTree->GetToggleCommentText(); }});
    a.m_pDelete = t.Add({"&Delete\tDel",
                         {Keys(QKeyCombination(Qt::Key_Delete))},
                         "Delete the current Entity\nDelete",
                         "edit-delete",
                         "delete",
                         treeCommand(&CTavikView::DeleteSelection),
                         inTree(&CTavikView::CanActOnSelection)});
    a.m_pProperties =
        t.Add({"Properties\t&Enter",
               {Keys(QKeyCombination(Qt::Key_Return)), Keys(QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter))},
               "Edit this Entity's properties\nProperties",
               "document-properties",
               "properties",
               treeCommand(&CTavikView::OpenProperties),
               inTree(&CTavikView::CanActOnSelection)});

    // View
    a.m_pFileToolBar = toolBar("&File Toolbar", "Show or hide the File toolbar\nToggle File ToolBar", TOOLBAR_FILE);
    a.m_pEntityToolBar =
        toolBar("&Entity Toolbar", "Show or hide the Entity toolbar\nToggle Entity ToolBar", TOOLBAR_ENTITY);
    a.m_pOptionsToolBar =
        toolBar("&Options Toolbar", "Show or hide the Options toolbar\nToggle Options ToolBar", TOOLBAR_OPTIONS);
    a.m_pStatusBar = t.Add({"&Status Bar",
                            {},
                            "Show or hide the status bar\nToggle StatusBar",
                            nullptr,
                            nullptr,
                            [this] { statusBar()->setVisible(statusBar()->isHidden()); },
                            nullptr,
                            [this] { return !statusBar()->isHidden(); }});
    // Wherever the focus is: the tree answers.
    a.m_pExpandAll = t.Add({"E&xpand All\tCtrl-Num *",
                            {Keys(QKeyCombination(ctrlNum, Qt::Key_Asterisk))},
                            "Expand all tree view branches\nExpand All Branches",
                            nullptr,
                            nullptr,
                            treeCommand(&CTavikView::ExpandAllGroups),
                            [this] { return m_pTree->CanExpandOrCollapse(); }});
    a.m_pCollapseAll = t.Add({"Co&llapse All\tCtrl-Num /",
                              {Keys(QKeyCombination(ctrlNum, Qt::Key_Slash))},
                              "Collapse all tree view branches\nCollapse All Branches",
                              nullptr,
                              nullptr,
                              treeCommand(&CTavikView::CollapseAllGroups),
                              [this] { return m_pTree->CanExpandOrCollapse(); }});
    a.m_pNextPane = t.Add({"Next Pane",
                           {Keys(QKeyCombination(Qt::Key_F6))},
                           "Switch to the next window pane\nNext Pane",
                           nullptr,
                           nullptr,
                           [this] { SwitchPane(1); }});
    a.m_pPreviousPane = t.Add({"Previous Pane",
                               {Keys(Qt::SHIFT | Qt::Key_F6)},
                               "Switch back to the previous window pane\nPrevious Pane",
                               nullptr,
                               nullptr,
                               [this] { SwitchPane(-1); }});

    // Options
    CWriterOptions& options = m_doc.GetWriterOptions();
    // Turning it asks every name to be spelt its way: the document's change.
    a.m_pUseAbbreviations = t.Add({"Use &Abbreviations\tCtrl+A",
                                   {Keys(Qt::CTRL | Qt::Key_A)},
                                   "Use abbreviations when saving file\nUse Abbreviations",
                                   nullptr,
                                   "use-abbreviations",
                                   [this, &options] { m_doc.SetUseAbbreviations(!options.m_bUseAbbreviations); },
                                   nullptr,
                                   [&options] { return options.m_bUseAbbreviations; }});
    a.m_pUseComments =
        toggle("Use Co&mments\tCtrl+M", "Use comments to store netnames when saving file\nUse Comments When Saving",
               "use-comments", options.m_bUseComments, {Keys(Qt::CTRL | Qt::Key_M)});
    a.m_pConfirmRevert = toggle("Confirm on &Revert", "Check to confirm when reverting\nConfirm on Revert",
                                "confirm-revert", confirm.m_bConfirmOnRevert);
    a.m_pConfirmDelete = toggle("Confirm on &Delete", "Check to confirm all entity deletions\nConfirm on Delete",
                                "confirm-delete", confirm.m_bConfirmOnDeletion);
    a.m_pConfirmBrushDelete = toggle("Confirm on &Brush Delete",
                                     "Check to confirm all entity with brush deletions\nConfirm on Brush Deletion",
                                     "confirm-brush-delete", confirm.m_bConfirmOnBrushDeletion);
    a.m_pMapQuake =
        mapType("&Quake Map", "Map being edited is a Quake Map\nEditing Quake Map", "map-quake", MAPTYPE_QUAKE, true);
    a.m_pMapTeamFortress =
        mapType("&TeamFortress Map", "Map being edited is a TeamFortress Map\nEditing TeamFortress Map",
                "map-teamfortress", MAPTYPE_TEAMFORTRESS, true);
    a.m_pMapQuake2 = mapType("Quake &II Map", "Map being edited is a Quake II Map\nEditing Quake II Map", "map-quake2",
                             MAPTYPE_QUAKE2, true);
    a.m_pMapTeamFortress2 =
        mapType("Team&Fortress II Map", "Map being edited is a TeamFortress II Map\nEditing TeamFortress II Map",
                "map-teamfortress2", MAPTYPE_TEAMFORTRESS2, false);
    a.m_pUndoLevels =
        t.Add({"&Undo Levels...", {}, "Choose how many changes can be undone\nUndo Levels", nullptr, nullptr, [this] {
                   ChooseUndoLevels();
               }});
    a.m_pEntityDefinitions = t.Add({"Entity &Definitions...",
                                    {},
                                    "Choose the entity definition files (.fgd, .def) of each map type\nEntity "
                                    "Definitions",
                                    nullptr,
                                    nullptr,
                                    [this] { ChooseDefinitions(); }});

    // Help
    a.m_pHelpTopics =
        t.Add({"&Help Topics", {}, "List Help topics\nHelp Topics", "help-contents", nullptr, [this] { ShowHelp(); }});
    a.m_pHelp = t.Add({"Help",
                       {Keys(QKeyCombination(Qt::Key_F1))},
                       "Display help for current task or command\nHelp",
                       nullptr,
                       nullptr,
                       [this] { ShowHelp(); }});
    a.m_pContextHelp = t.Add({"Context Help",
                              {Keys(Qt::SHIFT | Qt::Key_F1)},
                              "Display help for clicked on buttons, menus and windows\nHelp",
                              nullptr,
                              "context-help",
                              [] { QWhatsThis::enterWhatsThisMode(); }});
    a.m_pHomepage = t.Add({"&Tavik Homepage", {}, "Go to the Tavik homepage\nWeb Page", "go-home", nullptr, [&app] {
                               app.OpenHomepage();
                           }});
    a.m_pAbout = t.Add({"&About Tavik...",
                        {},
                        "Display program information, version number and copyright\nAbout",
                        "help-about",
                        "about",
                        [&app] { app.OnAppAbout(); }});
}

std::function<void()> CMainFrame::StoringEditsFirst(std::function<void()> fnCommand)
{
    // A file command acts on the document as the user sees it: what is still
    // being typed into a page or a cell is stored first (and so counts as a
    // change the save question knows about).
    return [this, fnCommand = std::move(fnCommand)] {
        CommitEdits();
        fnCommand();
    };
}

const std::vector<QAction*>& CMainFrame::GetAllActions() const
{
    return m_pActionTable->GetAll();
}

QMenu* CMainFrame::AddMenu(const QString& strTitle, const std::vector<QAction*>& apItems)
{
    QMenu* pMenu = menuBar()->addMenu(strTitle);
    for (QAction* pAction : apItems)
    {
        if (pAction)
            pMenu->addAction(pAction);
        else
            pMenu->addSeparator();
    }
    return pMenu;
}

QMenu* CMainFrame::AddRecentMenu(QMenu& menu, EFileKind nKind)
{
    static const char* const s_apszTitles[] = {"Recent .map &Files", "Recent .en&t Files", "Recent .&bsp Files"};
    static const char* const s_apszPlaceholders[] = {"Recent .map Files", "Recent .ent Files", "Recent .bsp Files"};
    const auto nSlot = static_cast<std::size_t>(RecentSlot(nKind));
    QMenu* pSub = menu.addMenu(QString::fromLatin1(s_apszTitles[nSlot]));
    auto* pPlaceholder = new QAction(QString::fromLatin1(s_apszPlaceholders[nSlot]), this);
    pPlaceholder->setEnabled(false);
    pSub->addAction(pPlaceholder);
    m_apRecentMenus[nSlot] = pSub;
    m_apRecentPlaceholders[nSlot] = pPlaceholder;
    return pSub;
}

void CMainFrame::CreateMenus()
{
    const CActions& a = m_actions;
    m_pFileMenu =
        AddMenu(QStringLiteral("&File"), {a.m_pNew, a.m_pOpen, nullptr, a.m_pSave, a.m_pSaveAs, a.m_pRevert, nullptr,
                                          a.m_pAppend, a.m_pReplace, a.m_pExport, a.m_pMailTo, nullptr});
    for (EFileKind nKind : {KIND_MAP, KIND_ENT, KIND_BSP})
        AddRecentMenu(*m_pFileMenu, nKind);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(a.m_pExit);
    connect(m_pFileMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentFileMenus);
    m_pEditMenu =
        AddMenu(QStringLiteral("&Edit"), {a.m_pUndo, a.m_pRedo, nullptr, a.m_pCut, a.m_pCopy, a.m_pPaste, nullptr,
                                          a.m_pNewEntity, a.m_pToggleComment, a.m_pDelete, nullptr, a.m_pProperties});
    m_pViewMenu = AddMenu(QStringLiteral("&View"), {a.m_pFileToolBar, a.m_pEntityToolBar, a.m_pOptionsToolBar,
                                                    a.m_pStatusBar, nullptr, a.m_pExpandAll, a.m_pCollapseAll});
    AddMenu(QStringLiteral("&Options"),
            {a.m_pUseAbbreviations, a.m_pUseComments, nullptr, a.m_pConfirmRevert, a.m_pConfirmDelete,
             a.m_pConfirmBrushDelete, nullptr, a.m_pMapQuake, a.m_pMapTeamFortress, a.m_pMapQuake2,
             a.m_pMapTeamFortress2, nullptr, a.m_pUndoLevels, a.m_pEntityDefinitions});
    AddMenu(QStringLiteral("&Help"), {a.m_pHelpTopics, nullptr, a.m_pHomepage, a.m_pAbout});
}

void CMainFrame::CreateToolBars()
{
    struct CBar
    {
        const char* m_pszTitle;
        const char* m_pszName;
        std::vector<QAction*> m_apItems;
    };
    const CActions& a = m_actions;
    const CBar aBars[] = {
        {"File",
         "FileToolBar",
         {a.m_pNew, a.m_pOpen, a.m_pSave, a.m_pRevert, nullptr, a.m_pAppend, a.m_pReplace, a.m_pExport, nullptr,
          a.m_pMailTo, nullptr, a.m_pAbout, a.m_pContextHelp}},
        {"Entity",
         "EntityToolBar",
         {a.m_pUndo, a.m_pRedo, nullptr, a.m_pCut, a.m_pCopy, a.m_pPaste, nullptr, a.m_pNewEntity, nullptr,
          a.m_pProperties, a.m_pToggleComment, a.m_pDelete}},
        {"Options",
         "OptionsToolBar",
         {a.m_pUseAbbreviations, a.m_pUseComments, nullptr, a.m_pConfirmDelete, a.m_pConfirmBrushDelete,
          a.m_pConfirmRevert, nullptr, a.m_pMapQuake, a.m_pMapTeamFortress, a.m_pMapQuake2, a.m_pMapTeamFortress2}},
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
        for (QAction* pAction : aBars[i].m_apItems)
        {
            if (pAction)
                pBar->addAction(pAction);
            else
                pBar->addSeparator();
        }
        connect(pBar, &QToolBar::visibilityChanged, this, &CMainFrame::RefreshActions);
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
    m_pSaveNoteLabel = new QLabel(pBar);
    m_pSaveNoteLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pSaveNoteLabel->setToolTip(QStringLiteral("What the next save rewrites besides your edits"));
    m_pSaveNoteLabel->hide();
    pBar->addPermanentWidget(m_pSaveNoteLabel);
    m_pDefinitionsLabel = new QLabel(pBar);
    m_pDefinitionsLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pBar->addPermanentWidget(m_pDefinitionsLabel);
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
    connect(m_pTree, &CTavikView::selectionSettled, this,
            [this] { m_pPane->ShowSelection(m_pTree->GetSelectedEntities()); });
    connect(m_pPane, &CRightPane::leftBackward, this, [this] {
        SetActiveView(m_pTree);
        m_pTree->setFocus(Qt::BacktabFocusReason);
    });
    connect(m_pTree, &CTavikView::goToTargetRequested, this,
            [this](const QString& strName) { GoToEntityWith("targetname", ToStdString(strName)); });
    connect(m_pTree, &CTavikView::showTargetingRequested, this, [this](const QString& strName) {
        // Through the filter: the tree then shows just the entities that name it.
        QString strQuoted = strName;
        strQuoted.remove(QLatin1Char('"'));
        m_pPanels->GetFilterBox().setText(QStringLiteral("\"target=%1\"|\"killtarget=%1\"").arg(strQuoted));
    });
    m_pSplitter->addWidget(pLeft);
    m_pSplitter->addWidget(m_pPane);
    m_pTree->setMinimumWidth(80);
    // Growing the window widens the entity pane; the tree keeps its width.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pTree->setWhatsThis(QStringLiteral("The entities of the document, grouped by classname. Select an entity "
                                         "to edit it in the pane on the right; right-click for its commands."));
    m_pPane->setWhatsThis(QStringLiteral("The property sheet of the entity selected in the tree."));
    // The reload bar spans the tree and the pane, above both.
    auto* pClient = new QWidget(this);
    auto* pClientLayout = new QVBoxLayout(pClient);
    pClientLayout->setContentsMargins(0, 0, 0, 0);
    pClientLayout->setSpacing(2);
    m_pReloadBar = new CReloadBar(pClient);
    pClientLayout->addWidget(m_pReloadBar);
    pClientLayout->addWidget(m_pSplitter, 1);
    setCentralWidget(pClient);
    m_pDiskWatch = new CDiskWatch(m_app, m_doc, *m_pReloadBar, this);
    m_pActiveView = m_pTree;
    // The tree's context menus share the frame's actions.
    m_pTree->SetSharedActions(&m_actions);
    connect(m_pTree, &CTavikView::commandStatesChanged, this, &CMainFrame::RefreshActions);
    m_pPanels = new CAnalysisPanels(*this, m_doc, *m_pTree, *m_pPane, *pFilterBox);
    m_pPanels->AddToMenus(*m_pEditMenu, *m_pViewMenu);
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

void CMainFrame::SetActiveView(QWidget* pView)
{
    if (pView != m_pTree && pView != m_pPane)
        return;
    m_pActiveView = pView;
    RefreshActions();
}

void CMainFrame::SetLayoutRestored()
{
    m_bLayoutRestored = true;
    m_pPanels->NoteLayoutRestored();
}

bool CMainFrame::IsTreeActive() const
{
    return m_pActiveView == m_pTree;
}

void CMainFrame::RefreshActions()
{
    // Not before the panes the commands ask exist, nor once they are going.
    if (!m_pActionTable || !m_pTree || !m_pPane)
        return;
    m_pActionTable->Refresh();
    const QString strSaveNote = ToQString(m_doc.GetSaveNote());
    m_pSaveNoteLabel->setText(strSaveNote);
    m_pSaveNoteLabel->setVisible(!strSaveNote.isEmpty());
}

void CMainFrame::CommitEdits()
{
    if (m_pPane)
        m_pPane->CommitActivePage();
    if (m_pTree)
        m_pTree->GetFrames().CommitOpenFrames();
}

bool CMainFrame::ReportInvalidBox()
{
    CPropSheet* pSheet = m_pPane ? m_pPane->GetSheet() : nullptr;
    CPropPage* pPage = pSheet ? pSheet->GetActivePage() : nullptr;
    return (pPage && pPage->ReportIfInvalid()) || (m_pTree && m_pTree->GetFrames().ReportInvalidFrameBox());
}

bool CMainFrame::HasPendingEdits() const
{
    return (m_pPane && m_pPane->HasPendingEdit()) || (m_pTree && m_pTree->GetFrames().HasPendingFrameEdit());
}

void CMainFrame::UpdateTitle()
{
    QString strTitle = FromStdPath(m_doc.GetTitle());
    // "[*]" in a file name is text, not the window's modified marker.
    strTitle.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(strTitle + QStringLiteral("[*] \u2014 ") + QString::fromLatin1(kProgramTitle));
    // Whatever renames the document retitles the window.
    if (m_pDiskWatch)
        m_pDiskWatch->Follow();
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

// Returning true for a refusal keeps QMainWindow from handling the tip itself, which would show it
// without a time limit.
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
        const auto& apSlot = m_actions.m_aapRecent[static_cast<std::size_t>(RecentSlot(nKind))];
        const std::vector<QAction*> apEntries(apSlot.begin(), apSlot.end());
        pList->UpdateMenu(*pMenu, *pPlaceholder, apEntries, strCurrentDir);
    }
}

// Where the lock state cannot be read, Query gives nothing and the three labels are shown as off.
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
    {
        m_pHelp = new CHelpWindow(this);
        // Over the main window, and all of it on the screen the main window is on.
        QRect rc(QPoint(), m_pHelp->size());
        rc.moveCenter(geometry().center());
        if (const QScreen* pScreen = screen())
            rc = InsideScreen(rc, pScreen->availableGeometry());
        m_pHelp->setGeometry(rc);
    }
    m_pHelp->ShowPage(strPage);
    m_pHelp->show();
    m_pHelp->raise();
    m_pHelp->activateWindow();
}

void CMainFrame::FollowDocument()
{
    // The frame is the last view told, so the others are up to date.
    UpdateTitle();
    RefreshActions();
}

void CMainFrame::SwitchPane(int nStep)
{
    // The desktop's F6 ring, in reading order: the reload bar while it
    // shows, the filter box, the tree, the pane, then each dock that shows
    // (of docks tabbed together, the one in front: the others count as
    // visible, moved out of sight).
    std::vector<QWidget*> aRing = {m_pReloadBar, &m_pPanels->GetFilterBox(), m_pTree, m_pPane};
    for (QDockWidget* pDock : {static_cast<QDockWidget*>(m_pPanels->GetProblemsDock()), m_pPanels->GetGraphDock()})
    {
        if (pDock->isVisible() && !pDock->visibleRegion().isEmpty() && pDock->widget())
            aRing.push_back(pDock->widget());
    }
    std::erase_if(aRing, [](const QWidget* p) { return !p->isVisible(); });
    if (aRing.empty())
        return;
    const QWidget* pFocus = QApplication::focusWidget();
    auto itAt = std::find_if(aRing.begin(), aRing.end(),
                             [pFocus](QWidget* p) { return pFocus && (p == pFocus || p->isAncestorOf(pFocus)); });
    // With the focus outside the ring (a toolbar), the active view is the place.
    if (itAt == aRing.end())
        itAt = std::find(aRing.begin(), aRing.end(), m_pActiveView);
    const int nCount = static_cast<int>(aRing.size());
    const int nAt = itAt != aRing.end() ? static_cast<int>(itAt - aRing.begin()) : 0;
    QWidget* pNext = aRing[static_cast<std::size_t>(((nAt + nStep) % nCount + nCount) % nCount)];
    SetActiveView(pNext);
    pNext->setFocus(nStep > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void CMainFrame::SetMapTypeCommand(EMapType nMapType)
{
    SetMapType(nMapType);
    m_doc.ReclassifyEntities();
    ApplyDefinitions(true);
}

void CMainFrame::ApplyDefinitions(bool bReport)
{
    const QStringList aFaults = CDefinitionSettings::Apply(GetMapType());
    const QStringList aFiles = CDefinitionSettings::FilesInForce(GetMapType());
    m_pDefinitionsLabel->setText(QStringLiteral("Definitions: ") + CDefinitionSettings::Describe());
    m_pDefinitionsLabel->setToolTip(
        aFiles.isEmpty()
            ? QStringLiteral("No definition file is set for this map type: "
                             "the classnames Tavik knows serve.")
            : aFiles.join(QLatin1Char('\n')) +
                  (aFaults.isEmpty() ? QString() : QStringLiteral("\n\n") + aFaults.join(QLatin1Char('\n'))));
    if (bReport && !aFaults.isEmpty())
    {
        // The classes around a fault are still in force; the message says what was dropped.
        const qsizetype nShown = std::min<qsizetype>(aFaults.size(), 10);
        m_app.GetHost().ShowMessage(ToStdString(QStringLiteral("The entity definitions have faults:\n") +
                                                aFaults.mid(0, nShown).join('\n') +
                                                (aFaults.size() > nShown ? QStringLiteral("\n...") : QString())));
    }
    // The sheet shown is built again from the new definitions.
    if (m_pPane && m_pPane->GetEntityIndex() >= 0)
    {
        m_pPane->CommitActivePage();
        m_pPane->ShowEntity(m_pPane->GetEntityIndex());
    }
    // The check starts over under the new definitions, between events.
    if (m_pPanels)
        m_pPanels->RecheckSoon();
}

void CMainFrame::ChooseDefinitions()
{
    // Through the host, as every file dialog of the window.
    CDefinitionsDlg dlg(GetMapType(), this, [this]() -> std::optional<QString> {
        CFileDialogRequest request;
        request.m_strTitle = "Add Definition File";
        request.m_strFilter = "Entity definitions (*.fgd, *.def)|*.fgd;*.def|All files (*.*)|*.*||";
        request.m_bMustExist = true;
        return m_app.GetHost().AskOpenFile(request);
    });
    if (dlg.exec() != QDialog::Accepted)
        return;
    dlg.Save();
    ApplyDefinitions(true);
}

void CMainFrame::OfferFolderDefinitions(const QString& strMapPath)
{
    if (strMapPath.isEmpty() || !CDefinitionSettings::FilesInForce(GetMapType()).isEmpty())
        return;
    const QDir dir = QFileInfo(strMapPath).absoluteDir();
    const QStringList aFound =
        dir.entryList({QStringLiteral("*.fgd"), QStringLiteral("*.def")}, QDir::Files | QDir::Readable, QDir::Name);
    if (aFound.isEmpty() || !CDefinitionSettings::TakeOffer(dir.absolutePath()))
        return;
    const QString strFile = dir.absoluteFilePath(aFound.first());
    if (!m_app.GetHost().AskYesNo(ToStdString(QStringLiteral("The map's folder holds the entity definitions %1.\n"
                                                             "Use them for this map type?")
                                                  .arg(aFound.first()))))
        return;
    CDefinitionSettings::SetFiles(GetMapType(), {strFile});
    ApplyDefinitions(true);
}

bool CMainFrame::GoToEntityWith(const std::string& strKey, const std::string& strValue)
{
    const CEntityList& list = m_doc.GetEntityList();
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        const CField* pField = entity.m_bDeleted ? nullptr : entity.LookupField(strKey);
        if (pField && pField->m_strValue == strValue)
        {
            m_pPanels->ShowEntity(static_cast<int>(i), QString());
            return true;
        }
    }
    statusBar()->showMessage(
        QStringLiteral("No entity has %1 \"%2\"").arg(CLongValue::Shown(strKey), CLongValue::Shown(strValue)),
        kRefusalTimeout);
    return false;
}

void CMainFrame::ChooseUndoLevels()
{
    bool bOk = false;
    const int nLevels = QInputDialog::getInt(
        this, QStringLiteral("Undo Levels"),
        QStringLiteral("How many changes can be undone (1 to %1):").arg(CUndoStore::kMaxUndoLevels),
        m_doc.GetUndoLevels(), 1, CUndoStore::kMaxUndoLevels, 1, &bOk);
    if (bOk)
        m_doc.SetUndoLevels(nLevels);
}

// Decides whether a key belongs to the text being edited instead of a command. In a text box,
// Delete without modifiers is kept, so it removes a character even if a command has that key.
// Ctrl+C is kept in a tree label but left to the commands in a box of the entity pane.
bool CMainFrame::TakesKeyFromShortcuts(QWidget* pWidget, const QKeyEvent& event) const
{
    if (!IsTextEditor(pWidget))
        return false;
    // The Enter key of the number pad carries KeypadModifier; without removing it, that key would
    // not count as unmodified.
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
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::WindowActivate:
        if (!m_timerLocks.isActive())
            m_timerLocks.start();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(pObject, pEvent);
}

// SaveModified returning false keeps the window open with nothing changed here. Otherwise the help
// window, a top-level window of its own, is closed along with the frame, and closed() is emitted
// after the event has been accepted.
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

// One local file among the dragged items is enough to accept. Without acceptance here Qt does not
// deliver the drop, so links to the web alone are turned away.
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
    // The paths are copied out now because the mime data belongs to the drag and may be gone when
    // the timer below fires.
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

// Sets the panes' first sizes, which has to wait until the window is shown and the splitter has a
// real width. m_bSplitterSized limits this to the first showing, so hiding and showing the window
// keeps what the user has set.
void CMainFrame::showEvent(QShowEvent* pEvent)
{
    QMainWindow::showEvent(pEvent);
    if (m_bSplitterSized)
        return;
    m_bSplitterSized = true;
    // With a restored layout the sizes are left alone and the tree just gets the focus.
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
    // The pane takes 11/20 of the width but at least 600: a width of 840 gives 462, raised to 600,
    // while 1600 gives 880. The tree gets the rest after the handle, and at least 80 pixels when
    // the window is narrow.
    const int nPane = std::max(600, nWidth * 11 / 20);
    m_pSplitter->setSizes({std::max(80, nWidth - nPane - m_pSplitter->handleWidth()), nPane});
    m_pTree->setFocus(Qt::ActiveWindowFocusReason);
}
