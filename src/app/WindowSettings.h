// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CMainFrame;
class QSettings;

// How the user left the windows: the main window's size, place, toolbars
// and splitter, and the size last given to a property frame of each sheet
// kind. Kept in the settings beside the options.
class CWindowSettings
{
public:
    static constexpr const char* kSection = "Window";
    static constexpr const char* kGeometry = "Geometry";
    static constexpr const char* kState = "State";
    static constexpr const char* kSplitter = "Splitter";
    static constexpr const char* kFrameSize = "Frame Size %1";

    static void Write(const CMainFrame& frame, QSettings& settings);
    // False when no splitter was stored: the window gives it its first-run sizes.
    static bool Read(CMainFrame& frame, QSettings& settings);
};
