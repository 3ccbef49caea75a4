// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class CTavikApp;

// "tavik --dump [--select N] [--tab TITLE] [--set LABEL=VALUE]... [--save OUT]
// MAP": opens MAP without showing a window, selects entity N, shows tab
// TITLE of its sheet in the entity pane, makes each change as a user
// would, saves with Save As when asked, and prints the active page, one
// control a line: KIND LABEL VALUE STATE.
struct CPageDumpRequest
{
    QString m_strMap;
    std::optional<int> m_nSelect;
    QString m_strTab;
    QStringList m_aSets; // "LABEL=VALUE", in order
    QString m_strSave; // empty: not saved
};

class CPageDump
{
public:
    enum EResult
    {
        DUMP_DONE,
        DUMP_REFUSED, // the page did not take a --set change
        DUMP_FAILED, // the map, the entity, the tab or the save was not to be had
    };
    // The page's lines in strOut; otherwise the reason in strError (the
    // document is then not saved).
    static EResult Run(CTavikApp& app, const CPageDumpRequest& request, QString& strOut, QString& strError);
};
