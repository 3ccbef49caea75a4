// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

#include <optional>

class CTavikApp;
class CTavikView;

// "tavik --screenshot FILE.png [--size WxH] [--select N] [--tab TITLE]
// [--over frame|add-entity] [--filter QUERY] [--docks [--graph]] MAP": the main
// window with MAP open, the filter typed and the docks shown, and its
// tree expanded, drawn into a PNG file, with the selected entity's
// property frame or the Add Entity dialog drawn over it where it opened.
struct CScreenshotRequest
{
    enum EOver
    {
        OVER_NOTHING,
        OVER_FRAME,
        OVER_ADD_ENTITY,
    };

    QString m_strPng;
    QString m_strMap;
    QSize m_size; // of the main window; invalid: as it opens
    std::optional<int> m_nSelect; // entity index to select
    QString m_strTab; // tab of the selected entity's sheet (and frame)
    EOver m_nOver = OVER_NOTHING;
    QString m_strFilter; // typed into the filter box
    bool m_bDocks = false; // the Problems and Goal Graph docks shown
    bool m_bGraphInFront = false; // of the two, the Goal Graph's tab in front

    // "1280x800"; an invalid size for anything else.
    static QSize ParseSize(const QString& strSize);
    // "frame", "add-entity"; nothing for anything else.
    static std::optional<EOver> ParseOver(const QString& strOver);
};

class CScreenshot
{
public:
    // Opens the map in app (already started), prepares the window and
    // writes the picture; false with the reason in strError.
    static bool Take(CTavikApp& app, const CScreenshotRequest& request, QString& strError);

    // Makes entity nIndex the tree's caret item (selecting it, so the pane
    // shows its sheet); false when the tree shows no such entity.
    static bool SelectEntity(CTavikView& view, int nIndex);
};
