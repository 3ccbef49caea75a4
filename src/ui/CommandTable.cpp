// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandTable.h"

#include "ui/CommandIds.h"

#include <QString>

#include <algorithm>

namespace
{
// Describes the commands the user can trigger: each record joins a command's number to its menu
// text, keys, prompt, images and whether it is a toggle. BuildTable writes most records out by
// hand and adds the recent-file entries in a loop. GetAll runs it on the first call and keeps the
// result, so later calls share one list that nobody can change through the const reference. Find
// searches that same list by number. GetStatusTip and GetToolTip cut a record's single prompt
// string at its first line feed, the part before it for the status bar and the part after it for
// the tool tip.
QKeySequence Keys(QKeyCombination combination)
{
    // One combination gives a sequence of a single stroke. A command with alternatives therefore
    // holds several sequences, as Undo does for Ctrl+Z and Alt+Backspace; putting both into one
    // sequence would ask the user to press them one after the other.
    return QKeySequence(combination);
}

// Returns the records in the order they are written, with the recent-file entries last. The
// records keep bare pointers to their texts and copy nothing, which works because string literals
// live as long as the program. A text put together at run time would need storage that outlives
// the table.
std::vector<CCommandInfo> BuildTable()
{
    // The keypad flag makes Expand All and Collapse All answer to the * and / of the numeric pad.
    // Without it the sequence would name the plain Ctrl+* and Ctrl+/ instead, which is not what
    // the menu texts say.
    const Qt::KeyboardModifiers ctrlNum = Qt::ControlModifier | Qt::KeypadModifier;
    // Values are matched to the fields by position: number, menu text, keys, prompt, theme icon,
    // own icon, checkable. Trailing ones may be left out and take their defaults, so Save As has
    // no own image and is not checkable. A checkable command without images must still give both
    // nullptrs to reach the last field. The keys after the tab in the menu text are only words: a
    // changed shortcut has to be changed there and in the key list. Properties lists Return and
    // the keypad's Enter apart because Qt has a separate key code for each.
    std::vector<CCommandInfo> a = {
        // File
        {ID_FILE_NEW,
         "&New\tCtrl+N",
         {Keys(Qt::CTRL | Qt::Key_N)},
         "Create a new document\nNew",
         "document-new",
         "new"},
        {ID_FILE_OPEN,
         "&Open...\tCtrl+O",
         {Keys(Qt::CTRL | Qt::Key_O)},
         "Open an existing document\nOpen",
         "document-open",
         "open"},
        {ID_FILE_SAVE,
         "&Save\tCtrl+S",
         {Keys(Qt::CTRL | Qt::Key_S)},
         "Save the active document\nSave",
         "document-save",
         "save"},
        {ID_FILE_SAVE_AS,
         "Save &As...\tF12",
         {Keys(QKeyCombination(Qt::Key_F12))},
         "Save the active document with a new name\nSave As",
         "document-save-as"},
        {ID_FILE_REVERT,
         "&Revert\tCtrl+R",
         {Keys(Qt::CTRL | Qt::Key_R)},
         "Revert back to last saved version\nRevert",
         "document-revert",
         "revert"},
        {ID_FILE_APPEND,
         "A&ppend Entities From...\tCtrl+P",
         {Keys(Qt::CTRL | Qt::Key_P)},
         "Append entities from a file\nAppend Entities",
         nullptr,
         "append"},
        {ID_FILE_REPLACE,
         "Rep&lace Entities With...\tCtrl+L",
         {Keys(Qt::CTRL | Qt::Key_L)},
         "Replaces entities with those from a file\nReplace Entities",
         nullptr,
         "replace"},
        {ID_FILE_EXPORT,
         "&Export Entities To...\tCtrl+E",
         {Keys(Qt::CTRL | Qt::Key_E)},
         "Export entities to a file\nExport Entities",
         nullptr,
         "export"},
        {ID_FILE_SEND_MAIL,
         "&Mail To...",
         {},
         "Send this file to a mail recipient\nMail this file",
         "mail-send",
         "mail"},
        // The window manager delivers Alt+F4 as a close request.
        {ID_APP_EXIT, "E&xit\tAlt+F4", {}, "Quit the application; prompts to save documents\nExit", "application-exit"},

        // Edit
        {ID_EDIT_UNDO,
         "&Undo\tCtrl+Z",
         {Keys(Qt::CTRL | Qt::Key_Z), Keys(Qt::ALT | Qt::Key_Backspace)},
         "Undo the last action\nUndo",
         "edit-undo",
         "undo"},
        {ID_EDIT_REDO,
         "&Redo\tCtrl+Y",
         {Keys(Qt::CTRL | Qt::Key_Y)},
         "Redo the previously undone action\nRedo",
         "edit-redo",
         "redo"},
        {ID_EDIT_CUT,
         "Cu&t\tCtrl+X",
         {Keys(Qt::CTRL | Qt::Key_X), Keys(Qt::SHIFT | Qt::Key_Delete)},
         "Cut the selection and put it on the Clipboard\nCut",
         "edit-cut",
         "cut"},
        {ID_EDIT_COPY,
         "&Copy\tCtrl+C",
         {Keys(Qt::CTRL | Qt::Key_C), Keys(Qt::CTRL | Qt::Key_Insert)},
         "Copy the selection and put it on the Clipboard\nCopy",
         "edit-copy",
         "copy"},
        {ID_EDIT_PASTE,
         "&Paste\tCtrl+V",
         {Keys(Qt::CTRL | Qt::Key_V), Keys(Qt::SHIFT | Qt::Key_Insert)},
         "Insert Clipboard contents\nPaste",
         "edit-paste",
         "paste"},
        {ID_EDIT_NEW_ENTITY,
         "&New Entity\tIns",
         {Keys(QKeyCombination(Qt::Key_Insert))},
         "Create a new Entity\nNew Entity",
         nullptr,
         "new-entity"},
        {ID_EDIT_TOGGLE_COMMENT,
         "Toggle Commenting\tAlt+&/",
         {Keys(Qt::ALT | Qt::Key_Slash)},
         "Toggle Entity Comment State\nToggle Commenting",
         nullptr,
         "toggle-comment",
         true},
        {ID_EDIT_DELETE,
         "&Delete\tDel",
         {Keys(QKeyCombination(Qt::Key_Delete))},
         "Delete the current Entity\nDelete",
         "edit-delete",
         "delete"},
        {ID_EDIT_PROPERTIES,
         "Properties\t&Enter",
         {Keys(QKeyCombination(Qt::Key_Return)), Keys(QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter))},
         "Edit this Entity's properties\nProperties",
         "document-properties",
         "properties"},

        // View
        {ID_VIEW_FILE_TOOLBAR,
         "&File Toolbar",
         {},
         "Show or hide the File toolbar\nToggle File ToolBar",
         nullptr,
         nullptr,
         true},
        {ID_VIEW_ENTITY_TOOLBAR,
         "&Entity Toolbar",
         {},
         "Show or hide the Entity toolbar\nToggle Entity ToolBar",
         nullptr,
         nullptr,
         true},
        {ID_VIEW_OPTIONS_TOOLBAR,
         "&Options Toolbar",
         {},
         "Show or hide the Options toolbar\nToggle Options ToolBar",
         nullptr,
         nullptr,
         true},
        {ID_VIEW_STATUS_BAR,
         "&Status Bar",
         {},
         "Show or hide the status bar\nToggle StatusBar",
         nullptr,
         nullptr,
         true},
        {ID_VIEW_EXPAND_ALL,
         "E&xpand All\tCtrl-Num *",
         {Keys(QKeyCombination(ctrlNum, Qt::Key_Asterisk))},
         "Expand all tree view branches\nExpand All Branches"},
        {ID_VIEW_COLLAPSE_ALL,
         "Co&llapse All\tCtrl-Num /",
         {Keys(QKeyCombination(ctrlNum, Qt::Key_Slash))},
         "Collapse all tree view branches\nCollapse All Branches"},
        {ID_NEXT_PANE, "Next Pane", {Keys(QKeyCombination(Qt::Key_F6))}, "Switch to the next window pane\nNext Pane"},
        {ID_PREV_PANE,
         "Previous Pane",
         {Keys(Qt::SHIFT | Qt::Key_F6)},
         "Switch back to the previous window pane\nPrevious Pane"},

        // Options
        {ID_OPTIONS_USE_ABBREVIATIONS,
         "Use &Abbreviations\tCtrl+A",
         {Keys(Qt::CTRL | Qt::Key_A)},
         "Use abbreviations when saving file\nUse Abbreviations",
         nullptr,
         "use-abbreviations",
         true},
        {ID_OPTIONS_USE_COMMENTS,
         "Use Co&mments\tCtrl+M",
         {Keys(Qt::CTRL | Qt::Key_M)},
         "Use comments to store netnames when saving file\nUse Comments When Saving",
         nullptr,
         "use-comments",
         true},
        {ID_OPTIONS_CONFIRM_REVERT,
         "Confirm on &Revert",
         {},
         "Check to confirm when reverting\nConfirm on Revert",
         nullptr,
         "confirm-revert",
         true},
        {ID_OPTIONS_CONFIRM_DELETE,
         "Confirm on &Delete",
         {},
         "Check to confirm all entity deletions\nConfirm on Delete",
         nullptr,
         "confirm-delete",
         true},
        {ID_OPTIONS_CONFIRM_BRUSH_DELETE,
         "Confirm on &Brush Delete",
         {},
         "Check to confirm all entity with brush deletions\nConfirm on Brush Deletion",
         nullptr,
         "confirm-brush-delete",
         true},
        {ID_OPTIONS_MAP_QUAKE,
         "&Quake Map",
         {},
         "Map being edited is a Quake Map\nEditing Quake Map",
         nullptr,
         "map-quake",
         true},
        {ID_OPTIONS_MAP_TEAMFORTRESS,
         "&TeamFortress Map",
         {},
         "Map being edited is a TeamFortress Map\nEditing TeamFortress Map",
         nullptr,
         "map-teamfortress",
         true},
        {ID_OPTIONS_MAP_QUAKE2,
         "Quake &II Map",
         {},
         "Map being edited is a Quake II Map\nEditing Quake II Map",
         nullptr,
         "map-quake2",
         true},
        {ID_OPTIONS_MAP_TEAMFORTRESS2,
         "Team&Fortress II Map",
         {},
         "Map being edited is a TeamFortress II Map\nEditing TeamFortress II Map",
         nullptr,
         "map-teamfortress2",
         true},
        {ID_OPTIONS_UNDO_LEVELS, "&Undo Levels...", {}, "Choose how many changes can be undone\nUndo Levels"},

        // Help
        {ID_HELP_FINDER, "&Help Topics", {}, "List Help topics\nHelp Topics", "help-contents"},
        {ID_HELP, "Help", {Keys(QKeyCombination(Qt::Key_F1))}, "Display help for current task or command\nHelp"},
        {ID_CONTEXT_HELP,
         "Context Help",
         {Keys(Qt::SHIFT | Qt::Key_F1)},
         "Display help for clicked on buttons, menus and windows\nHelp",
         nullptr,
         "context-help"},
        {ID_HELP_HOMEPAGE, "&Tavik Homepage", {}, "Go to the Tavik homepage\nWeb Page", "go-home"},
        {ID_APP_ABOUT,
         "&About Tavik...",
         {},
         "Display program information, version number and copyright\nAbout",
         "help-about",
         "about"},
    };
    // Ten entries for each recent-file list; the application gives them
    // their texts whenever the File menu opens.
    for (int nFirst : {ID_FILE_MRU_MAP_FIRST, ID_FILE_MRU_ENT_FIRST, ID_FILE_MRU_BSP_FIRST})
    {
        // The numbers run on from the start of each block: the third entity-file entry is 272 + 2
        // = 274, and the last one made is 288 + 9 = 297. The blocks are 16 apart, so going past 16
        // entries would run into the next list's numbers. The prompt has no line feed, so these
        // entries get a status tip but an empty tool tip.
        for (int i = 0; i < 10; ++i)
            a.push_back({nFirst + i, "", {}, "Open this document"});
    }
    return a;
}
} // namespace

// Gives the first line of the prompt: "Create a new document\nNew" yields "Create a new document".
// A prompt without a line feed comes back whole, and an empty one gives an empty string.
QString CCommandInfo::GetStatusTip() const
{
    // Each byte becomes one character here, so a prompt with a letter beyond ASCII must be stored
    // as Latin-1; its UTF-8 bytes would show as two or more wrong characters.
    const QString str = QString::fromLatin1(m_pszPrompt);
    return str.section(QLatin1Char('\n'), 0, 0);
}

// Gives what follows the first line feed of the prompt. In "Create a new document\nNew" the line
// feed is at index 21, so the text from index 22 on, "New", is returned.
QString CCommandInfo::GetToolTip() const
{
    const QString str = QString::fromLatin1(m_pszPrompt);
    const qsizetype n = str.indexOf(QLatin1Char('\n'));
    // The test for a missing line feed is needed: indexOf then gives -1, and mid(0) would return
    // the whole prompt as the tool tip.
    return n < 0 ? QString() : str.mid(n + 1);
}

// The reference, and pointers to the records in it, stay good until the program's static objects
// are destroyed, since the vector is not touched again once built.
const std::vector<CCommandInfo>& CCommandTable::GetAll()
{
    // A local static is built when control first gets here, not at program start, and C++
    // guarantees that this happens once even if several threads call at the same time.
    static const std::vector<CCommandInfo> s_aTable = BuildTable();
    return s_aTable;
}

// Returns a pointer into the shared table, which the caller must not delete. Not every command
// number has a record: ID_NONE, ID_FIELD_INSERT and the unused numbers of a recent-file block,
// such as 0x10A, give null, so the result has to be checked.
const CCommandInfo* CCommandTable::Find(int nID)
{
    const std::vector<CCommandInfo>& a = GetAll();
    // A plain search from the front, so the table need not be sorted by number; if two records had
    // the same number, the earlier one would win.
    const auto it = std::find_if(a.begin(), a.end(), [nID](const CCommandInfo& info) { return info.m_nID == nID; });
    return it == a.end() ? nullptr : &*it;
}
