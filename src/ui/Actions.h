// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

class QAction;

// The program's commands as the user reaches them: one action each, shared
// by the menus, the toolbars, the context menus and the keys. The main
// window makes them from its command table.
struct CActions
{
    // File
    QAction* m_pNew = nullptr;
    QAction* m_pOpen = nullptr;
    QAction* m_pSave = nullptr;
    QAction* m_pSaveAs = nullptr;
    QAction* m_pRevert = nullptr;
    QAction* m_pAppend = nullptr;
    QAction* m_pReplace = nullptr;
    QAction* m_pExport = nullptr;
    QAction* m_pMailTo = nullptr;
    QAction* m_pExit = nullptr;
    // The entries of the recent maps, entity files and compiled maps.
    static constexpr std::size_t kRecentEntries = 10;
    std::array<std::array<QAction*, kRecentEntries>, 3> m_aapRecent{};

    // Edit
    QAction* m_pUndo = nullptr;
    QAction* m_pRedo = nullptr;
    QAction* m_pCut = nullptr;
    QAction* m_pCopy = nullptr;
    QAction* m_pPaste = nullptr;
    QAction* m_pNewEntity = nullptr;
    QAction* m_pToggleComment = nullptr;
    QAction* m_pDelete = nullptr;
    QAction* m_pProperties = nullptr;

    // View
    QAction* m_pFileToolBar = nullptr;
    QAction* m_pEntityToolBar = nullptr;
    QAction* m_pOptionsToolBar = nullptr;
    QAction* m_pStatusBar = nullptr;
    QAction* m_pExpandAll = nullptr;
    QAction* m_pCollapseAll = nullptr;
    QAction* m_pNextPane = nullptr;
    QAction* m_pPreviousPane = nullptr;

    // Options
    QAction* m_pUseAbbreviations = nullptr;
    QAction* m_pUseComments = nullptr;
    QAction* m_pConfirmRevert = nullptr;
    QAction* m_pConfirmDelete = nullptr;
    QAction* m_pConfirmBrushDelete = nullptr;
    QAction* m_pMapQuake = nullptr;
    QAction* m_pMapTeamFortress = nullptr;
    QAction* m_pMapQuake2 = nullptr;
    QAction* m_pMapTeamFortress2 = nullptr;
    QAction* m_pUndoLevels = nullptr;
    QAction* m_pEntityDefinitions = nullptr;

    // Help
    QAction* m_pHelpTopics = nullptr;
    QAction* m_pHelp = nullptr;
    QAction* m_pContextHelp = nullptr;
    QAction* m_pHomepage = nullptr;
    QAction* m_pAbout = nullptr;
};
