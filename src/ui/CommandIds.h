// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every command of the program. A command is one QAction, shared by the
// menu bar, the toolbars and the context menus, and travels through the
// command targets (active view, document, frame, application).
enum ECommand : int
{
    ID_NONE = 0,

    // File
    ID_FILE_NEW,
    ID_FILE_OPEN,
    ID_FILE_SAVE,
    ID_FILE_SAVE_AS,
    ID_FILE_REVERT,
    ID_FILE_APPEND,
    ID_FILE_REPLACE,
    ID_FILE_EXPORT,
    ID_FILE_SEND_MAIL,
    ID_APP_EXIT,

    // Recent files: three blocks of 16, the first 10 of each used.
    ID_FILE_MRU_MAP_FIRST = 0x100,
    ID_FILE_MRU_ENT_FIRST = ID_FILE_MRU_MAP_FIRST + 16,
    ID_FILE_MRU_BSP_FIRST = ID_FILE_MRU_ENT_FIRST + 16,
    ID_FILE_MRU_LAST = ID_FILE_MRU_BSP_FIRST + 15,

    // Edit
    ID_EDIT_UNDO = 0x200,
    ID_EDIT_REDO,
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    ID_EDIT_NEW_ENTITY,
    ID_EDIT_TOGGLE_COMMENT,
    ID_EDIT_DELETE,
    ID_EDIT_PROPERTIES,

    // View
    ID_VIEW_FILE_TOOLBAR = 0x300,
    ID_VIEW_ENTITY_TOOLBAR,
    ID_VIEW_OPTIONS_TOOLBAR,
    ID_VIEW_STATUS_BAR,
    ID_VIEW_EXPAND_ALL,
    ID_VIEW_COLLAPSE_ALL,
    ID_NEXT_PANE,
    ID_PREV_PANE,

    // Options
    ID_OPTIONS_USE_ABBREVIATIONS = 0x400,
    ID_OPTIONS_USE_COMMENTS,
    ID_OPTIONS_CONFIRM_REVERT,
    ID_OPTIONS_CONFIRM_DELETE,
    ID_OPTIONS_CONFIRM_BRUSH_DELETE,
    ID_OPTIONS_MAP_QUAKE,
    ID_OPTIONS_MAP_TEAMFORTRESS,
    ID_OPTIONS_MAP_QUAKE2,
    ID_OPTIONS_MAP_TEAMFORTRESS2,
    ID_OPTIONS_UNDO_LEVELS,

    // Help
    ID_HELP_FINDER = 0x500,
    ID_HELP,
    ID_CONTEXT_HELP,
    ID_HELP_HOMEPAGE,
    ID_APP_ABOUT,

    // Fields page
    ID_FIELD_INSERT = 0x600,
    ID_FIELD_DELETE,
};
