// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/MapType.h"
#include "document/DocView.h"
#include "model/FileKind.h"
#include "ui/Actions.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <vector>

class CActionTable;
class CAnalysisPanels;
class CDiskWatch;
class CReloadBar;
class CHelpWindow;
class CRightPane;
class CTavikApp;
class CTavikDoc;
class CTavikView;
class QKeyEvent;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

// The main window: menus, the File, Entity and Options toolbars, the
// status bar, and the entity tree and entity pane side by side. It makes
// one action per command from its command table, wiring each to the
// functions of the part that carries it out (tree, document, application
// or the window itself).
class CMainFrame : public QMainWindow, public CDocView
{
    Q_OBJECT

public:
    enum EToolBar
    {
        TOOLBAR_FILE,
        TOOLBAR_ENTITY,
        TOOLBAR_OPTIONS,
    };
    enum EIndicator
    {
        INDICATOR_CAPS,
        INDICATOR_NUM,
        INDICATOR_SCROLL,
    };

    static constexpr const char* kProgramTitle = "Tavik";
    // How long a refusal stays on the status bar, in milliseconds.
    static constexpr int kRefusalTimeout = 4000;
    static constexpr const char* kIdleMessage = "For Help, press F1";

    CMainFrame(CTavikApp& app, CTavikDoc& doc, QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // The one action of each command (menus, toolbars, context menus, keys).
    const CActions& GetActions() const { return m_actions; }
    const std::vector<QAction*>& GetAllActions() const;

    CTavikView* GetTreeView() const { return m_pTree; }
    // Stores what is being edited in the entity pane and in every open
    // property frame.
    void CommitEdits();
    // An edit open in the pane or a frame whose text is not stored yet.
    bool HasPendingEdits() const;
    // A box of the pane or a frame that holds what it cannot store: says
    // which and answers true (a save then waits until it is put right).
    bool ReportInvalidBox();
    CRightPane* GetRightPane() const { return m_pPane; }
    // The filter box, the Problems and Goal Graph docks and their commands.
    CAnalysisPanels* GetAnalysisPanels() const { return m_pPanels; }
    QSplitter* GetSplitter() const { return m_pSplitter; }
    // Shown when another program wrote the open file.
    CReloadBar* GetReloadBar() const { return m_pReloadBar; }
    QToolBar* GetToolBar(EToolBar nBar) const { return m_apToolBars[nBar]; }
    QLabel* GetIndicator(EIndicator nIndicator) const { return m_apIndicators[nIndicator]; }
    QLabel* GetIdleLabel() const { return m_pIdleLabel; }
    // Names the format of the open compiled map; hidden for text files.
    QLabel* GetFormatLabel() const { return m_pFormatLabel; }
    // Says what the next save rewrites besides the edits, while it does.
    QLabel* GetSaveNoteLabel() const { return m_pSaveNoteLabel; }
    // Which entity definitions are in force.
    QLabel* GetDefinitionsLabel() const { return m_pDefinitionsLabel; }
    // Puts the definition files of the map type in force (the built-in
    // names without any), says so in the status bar and shows the entity
    // again; faults are reported in a message box when bReport is set.
    void ApplyDefinitions(bool bReport);
    // Options > Entity Definitions.
    void ChooseDefinitions();
    // Offers a definition file lying beside the map, once per folder, when
    // the map type has none set.
    void OfferFolderDefinitions(const QString& strMapPath);
    // Selects the first entity whose key holds the value ("Go to").
    bool GoToEntityWith(const std::string& strKey, const std::string& strValue);
    QMenu* GetFileMenu() const { return m_pFileMenu; }
    // The recent-file submenu and its placeholder for KIND_MAP, KIND_ENT, KIND_BSP.
    QMenu* GetRecentMenu(EFileKind nKind) const;
    QAction* GetRecentPlaceholder(EFileKind nKind) const;
    CHelpWindow* GetHelpWindow() const;

    // The pane the Edit commands act in: the tree or the entity pane,
    // whichever last had the focus.
    QWidget* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(QWidget* pView);

    // Every action takes the enabled state, check mark and text of its
    // command; called when something they depend on changed.
    void RefreshActions();

    // "<file>[*] — Tavik", the marker shown while the document is modified.
    void UpdateTitle();
    void UpdateFormatLabel();
    // The tree takes the focus with its first item as the caret (after Open).
    void FocusFirstItem();
    // The stored layout was applied: the first show keeps it.
    void SetLayoutRestored();
    // Where a window that has no stored place opens on a screen whose free
    // part is rcAvailable: two thirds of it, at least 1280x800 where that
    // fits, centred.
    static QRect FirstGeometry(const QRect& rcAvailable);
    // rcWindow moved, and made smaller if need be, to lie inside rcAvailable.
    static QRect InsideScreen(const QRect& rcWindow, const QRect& rcAvailable);
    void UpdateRecentFileMenus();
    void UpdateLockIndicators();

    // Shows the manual at a page.
    void ShowHelp(const QString& strPage = QStringLiteral("index.html"));

    // CDocView
    void OnEntitiesChanged(const std::vector<std::size_t>&, const CEditOrigin*) override { FollowDocument(); }
    void OnListReset() override { FollowDocument(); }
    void OnModifiedChanged(bool) override { FollowDocument(); }
    void OnDocumentClosing() override {}

signals:
    // The window closed after the user agreed to let the document go.
    void closed();

protected:
    bool event(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    // Title and command states after any change.
    void FollowDocument();
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBar();
    void CreateClient();
    // A menu of actions; null stands for a separator.
    QMenu* AddMenu(const QString& strTitle, const std::vector<QAction*>& apItems);
    QMenu* AddRecentMenu(QMenu& menu, EFileKind nKind);

    // The Edit commands the tree carries out act while it is the active view.
    bool IsTreeActive() const;
    void SwitchPane(int nStep);
    void SetMapTypeCommand(EMapType nMapType);
    void ChooseUndoLevels();
    // A command that acts on the file stores what is still being typed first.
    std::function<void()> StoringEditsFirst(std::function<void()> fnCommand);
    bool TakesKeyFromShortcuts(QWidget* pWidget, const QKeyEvent& event) const;

    CTavikApp& m_app;
    CTavikDoc& m_doc;
    CActionTable* m_pActionTable = nullptr;
    CActions m_actions;
    std::array<QToolBar*, 3> m_apToolBars{};
    std::array<QLabel*, 3> m_apIndicators{};
    std::array<QMenu*, 3> m_apRecentMenus{};
    std::array<QAction*, 3> m_apRecentPlaceholders{};
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pEditMenu = nullptr;
    QMenu* m_pViewMenu = nullptr;
    QLabel* m_pIdleLabel = nullptr;
    QLabel* m_pFormatLabel = nullptr;
    QLabel* m_pSaveNoteLabel = nullptr;
    QLabel* m_pDefinitionsLabel = nullptr;
    QSplitter* m_pSplitter = nullptr;
    CTavikView* m_pTree = nullptr;
    CRightPane* m_pPane = nullptr;
    CAnalysisPanels* m_pPanels = nullptr;
    CReloadBar* m_pReloadBar = nullptr;
    CDiskWatch* m_pDiskWatch = nullptr;
    QWidget* m_pActiveView = nullptr;
    QPointer<CHelpWindow> m_pHelp;
    // The lock indicators follow the keyboard once the keys in hand are handled.
    QTimer m_timerLocks;
    bool m_bSplitterSized = false;
    bool m_bLayoutRestored = false;
};
