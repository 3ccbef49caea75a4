#pragma once

// Which tab of a sheet edits a field: the first page, in the sheet's tab
// order, whose controls read or write the key; "Fields" for keys no page
// edits (and for sheets of no page but Fields).

#include "catalogue/Catalogue.h"

#include <QString>
#include <QStringList>

#include <string_view>

// The tab titles to look for, best first (a page may be titled otherwise
// on some sheets); always ends with "Fields".
QStringList TabsForKey(ESheetKind nSheetKind, std::string_view strKey);
