// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The images, help pages and icons compiled into the program live in a
// resource file of the tavik_ui library; a static library's resources
// must be registered explicitly. Safe to call any number of times.
void InitTavikResources();

// A command's image: the desktop theme's icon when there is one (its
// freedesktop name, or "tavik-<own name>" for commands no standard name
// covers), else the program's own (resources/icons/toolbar/<own name>.png);
// a null icon when both names are null.
QIcon CommandIcon(const char* pszThemeIcon, const char* pszOwnIcon);

// The program's own icon (window, About box).
QIcon ProgramIcon();

// Resource paths of the ten entity-tree images, index 0..9.
QString TreeIconPath(int nIndex);
