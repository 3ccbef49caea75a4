// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DocCommands.h"
#include "app/QtDocHost.h"
#include "app/RecentFileList.h"
#include "document/TavikDoc.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class CMainFrame;
class QSettings;

// The application: settings, the three recent-file lists, start-up and
// exit, and the File New, Open and Save As commands. It owns the one
// document and the main window.
class CTavikApp : public QObject
{
    Q_OBJECT

public:
    // Where the settings live and what they are called.
    static constexpr const char* kOrganisation = "Brannock";
    static constexpr const char* kApplication = "Tavik";
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr const char* kDefaultMapType = "Default Map Type";
    static constexpr const char* kConfirmOnDeletion = "Confirm On Deletion";
    static constexpr const char* kConfirmOnBrushDeletion = "Confirm On Brush Deletion";
    static constexpr const char* kConfirmOnRevert = "Confirm On Revert";
    static constexpr const char* kHomepage = "Homepage";
    static constexpr const char* kUndoLevels = "Undo Levels";

    static constexpr const char* kOpenFilter =
        "All supported files (*.map *.bsp *.ent)|*.map;*.bsp;*.ent|Quake Map files (*.map)|*.map|"
        "Compiled maps: Quake, BSP2, 2PSB, Hexen II, Half-Life, Quake II (*.bsp)|*.bsp|"
        "Entity files (*.ent)|*.ent|All files (*.*)|*.*||";
    static constexpr const char* kSaveFilterBsp =
        "Quake Map files (*.map)|*.map|"
        "Compiled maps: Quake, BSP2, 2PSB, Hexen II, Half-Life, Quake II (*.bsp)|*.bsp|"
        "Entity files (*.ent)|*.ent|All files (*.*)|*.*||";
    static constexpr const char* kSaveFilterText =
        "Quake Map files (*.map)|*.map|Entity files (*.ent)|*.ent|All files (*.*)|*.*||";

    enum EOpen
    {
        OPEN_DONE,
        OPEN_CANCELLED, // the user kept the modified document
        OPEN_FAILED,
    };

    explicit CTavikApp(QObject* pParent = nullptr);
    ~CTavikApp() override;

    // Start-up: settings, classname lists, recent lists, the main window,
    // then a new document or the named file. A file that cannot be opened
    // leaves an empty document; start-up itself goes on.
    bool InitInstance(const QString& strFile = QString(), bool bShow = true);
    // Writes the settings and the recent lists back.
    void ExitInstance();

    void ReadSettings();
    void WriteSettings() const;
    // Settings of the maker and program above (the user's configuration).
    static std::unique_ptr<QSettings> OpenSettings();

    CTavikDoc& GetDocument() { return m_doc; }
    CQtDocHost& GetHost() { return m_host; }
    CDocCommands& GetDocCommands() { return m_docCommands; }
    // An edit still being typed in one of the windows: a change about to
    // be stored.
    bool HasPendingEdits() const;
    CMainFrame* GetMainFrame() const { return m_pFrame.get(); }

    // The list for KIND_MAP, KIND_ENT or KIND_BSP; null for another kind.
    CRecentFileList* GetRecentFileList(EFileKind nKind);
    void AddToRecentFileList(EFileKind nKind, const QString& strPath);

    // File commands.
    void OnFileNew();
    void OnFileOpen();
    // Asks when the confirmation is on, then reads the document's file again.
    void OnFileRevert();
    // Reads the document's file again after another program wrote it;
    // unsaved changes go only after a question that defaults to No.
    // False when the user kept them or the file could not be read.
    bool ReloadChangedFile();
    bool DoSaveAs();
    // Save under the document's path, or Save As without one.
    bool DoFileSave();
    // Asks whether to save a modified document: false means Cancel (or a
    // save that failed), so the caller must not go on.
    bool SaveModified();
    // Opens a file as the document (the framework's open-file operation).
    EOpen OpenDocumentFile(const QString& strPath);
    // Opens entry nIndex of a recent-file list; one that fails to open
    // leaves the list.
    void OpenRecentFile(EFileKind nKind, int nIndex);
    void OnFileSendMail();
    void OnAppAbout();
    void OnAppExit();
    // After a command that may have renamed or reloaded the document.
    void OnDocumentChanged();

    // Save As: the dialog's initial name (the default save name without
    // its extension) and the name saved to (the extension of the filter
    // added when the chosen name has none).
    static QString StripExtension(const QString& strPath);
    static QString MakeSaveAsName(const QString& strChosen, int nFilter, bool bBspFilters);

    const QString& GetHomepage() const { return m_strHomepage; }
    void SetHomepage(const QString& strAddress) { m_strHomepage = strAddress; }
    // Opens the web page the settings name, or the bundled help when they
    // name none; a failure is reported in a message box.
    void OpenHomepage();

    // How the desktop is reached; tests replace them.
    std::function<bool(const QUrl&)> m_fnOpenUrl;
    std::function<bool(const QString& strProgram, const QStringList& aArguments)> m_fnStartProgram;
    std::function<QString(const QString& strProgram)> m_fnFindProgram;

signals:
    // The main window closed after the user agreed to it: the program ends.
    void mainWindowClosed();

private:
    bool SaveDocument(const QString& strPath, bool bTakeName);

    CQtDocHost m_host;
    CTavikDoc m_doc;
    CDocCommands m_docCommands;
    CRecentFileList m_listMaps;
    CRecentFileList m_listEnts;
    CRecentFileList m_listBsps;
    QString m_strHomepage;
    std::unique_ptr<CMainFrame> m_pFrame;
};
