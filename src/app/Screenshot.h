#pragma once

#include <QString>

#include <optional>

class CTavikApp;
class CTavikView;

// "tavik --screenshot FILE.png [--select N] [--tab TITLE] MAP": the main
// window with MAP open and its tree expanded, drawn into a PNG file.
struct CScreenshotRequest
{
    QString m_strPng;
    QString m_strMap;
    std::optional<int> m_nSelect; // entity index to select
    QString m_strTab;             // tab of the selected entity's sheet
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
