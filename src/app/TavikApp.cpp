// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TavikApp.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/WindowSettings.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "document/Confirmations.h"
#include "model/FileKind.h"
#include "ui/FileNames.h"
#include "ui/Latin1.h"
#include "ui/Resources.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>

namespace
{
// A value that is missing or not a number keeps its default.
int ReadInt(QSettings& settings, const char* pszName, int nDefault)
{
    const QVariant value = settings.value(QLatin1String(pszName));
    if (!value.isValid())
        return nDefault;
    bool bOk = false;
    // Text that reads as a number, such as "12", is accepted too; for "abc" bOk becomes false and
    // the default stands.
    const int n = value.toInt(&bOk);
    return bOk ? n : nDefault;
}

} // namespace

CTavikApp::CTavikApp(QObject* pParent)
    : QObject(pParent), m_host(this), m_doc(m_host), m_docCommands(*this, m_doc),
      m_listMaps(KIND_MAP, QStringLiteral("Recent Map List"), QStringLiteral("Recent .map Files")),
      m_listEnts(KIND_ENT, QStringLiteral("Recent Ent List"), QStringLiteral("Recent .ent Files")),
      m_listBsps(KIND_BSP, QStringLiteral("Recent BSP List"), QStringLiteral("Recent .bsp Files")), m_strHomepage()
{
    m_fnOpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    m_fnStartProgram = [](const QString& strProgram, const QStringList& aArguments) {
        return QProcess::startDetached(strProgram, aArguments);
    };
    m_fnFindProgram = [](const QString& strProgram) { return QStandardPaths::findExecutable(strProgram); };
}

CTavikApp::~CTavikApp()
{
    // The views leave the document before it goes.
    m_pFrame.reset();
}

std::unique_ptr<QSettings> CTavikApp::OpenSettings()
{
    // Every call makes a new object that belongs to the caller, so no group left open by one use
    // can affect another.
    return std::make_unique<QSettings>(QLatin1String(kOrganisation), QLatin1String(kApplication));
}

void CTavikApp::ReadSettings()
{
    const std::unique_ptr<QSettings> pSettings = OpenSettings();
    QSettings& settings = *pSettings;
    settings.beginGroup(QLatin1String(kSettingsSection));
    SetMapType(MapTypeFromStored(ReadInt(settings, kDefaultMapType, int(MAPTYPE_QUAKE))));
    CConfirmations& confirm = Confirmations();
    confirm.m_bConfirmOnDeletion = ReadInt(settings, kConfirmOnDeletion, 0) != 0;
    confirm.m_bConfirmOnBrushDeletion = ReadInt(settings, kConfirmOnBrushDeletion, 1) != 0;
    confirm.m_bConfirmOnRevert = ReadInt(settings, kConfirmOnRevert, 1) != 0;
    m_doc.SetUndoLevels(ReadInt(settings, kUndoLevels, CUndoStore::kDefaultUndoLevels));
    const QVariant homepage = settings.value(QLatin1String(kHomepage));
    m_strHomepage = homepage.canConvert<QString>() ? homepage.toString().trimmed() : QString();
    settings.endGroup();

    m_listMaps.ReadList(settings);
    m_listEnts.ReadList(settings);
    m_listBsps.ReadList(settings);
}

void CTavikApp::WriteSettings() const
{
    const std::unique_ptr<QSettings> pSettings = OpenSettings();
    QSettings& settings = *pSettings;
    settings.beginGroup(QLatin1String(kSettingsSection));
    const CConfirmations& confirm = Confirmations();
    // Written as plain numbers under the same names that ReadSettings passes to ReadInt.
    settings.setValue(QLatin1String(kDefaultMapType), static_cast<int>(GetMapType()));
    settings.setValue(QLatin1String(kConfirmOnDeletion), confirm.m_bConfirmOnDeletion ? 1 : 0);
    settings.setValue(QLatin1String(kConfirmOnBrushDeletion), confirm.m_bConfirmOnBrushDeletion ? 1 : 0);
    settings.setValue(QLatin1String(kConfirmOnRevert), confirm.m_bConfirmOnRevert ? 1 : 0);
    settings.setValue(QLatin1String(kHomepage), m_strHomepage);
    settings.setValue(QLatin1String(kUndoLevels), m_doc.GetUndoLevels());
    // Closed first for the same reason as in ReadSettings: the lists' sections stand beside this
    // one, not within it.
    settings.endGroup();

    m_listMaps.WriteList(settings);
    m_listEnts.WriteList(settings);
    m_listBsps.WriteList(settings);
    if (m_pFrame)
        CWindowSettings::Write(*m_pFrame, settings);
    // Writes the changes out now instead of leaving the moment to QSettings.
    settings.sync();
}

bool CTavikApp::InitInstance(const QString& strFile, bool bShow)
{
    InitTavikResources();
    ReadSettings();
    BuildClassnameLists();

    m_pFrame = std::make_unique<CMainFrame>(*this, m_doc);
    connect(m_pFrame.get(), &CMainFrame::closed, this, &CTavikApp::mainWindowClosed);
    m_host.SetParentWidget(m_pFrame.get());
    // A picture run shows the window as it first appears, not as this
    // user left it.
    if (bShow)
    {
        const std::unique_ptr<QSettings> pSettings = OpenSettings();
        if (CWindowSettings::Read(*m_pFrame, *pSettings))
            m_pFrame->SetLayoutRestored();
    }

    m_doc.OnNewDocument();
    OnDocumentChanged();
    // Shown first, so that a long read or a message about the file has the
    // window behind it.
    if (bShow)
        m_pFrame->show();
    if (!strFile.isEmpty())
        OpenDocumentFile(strFile);
    return true;
}

void CTavikApp::ExitInstance()
{
    WriteSettings();
}

bool CTavikApp::HasPendingEdits() const
{
    // Without a main window nothing can be half typed, so the answer is false.
    return m_pFrame && m_pFrame->HasPendingEdits();
}

CRecentFileList* CTavikApp::GetRecentFileList(EFileKind nKind)
{
    switch (nKind)
    {
    case KIND_MAP:
        return &m_listMaps;
    case KIND_ENT:
        return &m_listEnts;
    case KIND_BSP:
        return &m_listBsps;
    default:
        // A kind without a list of its own gives null, and AddToRecentFileList then does nothing.
        return nullptr;
    }
}

void CTavikApp::AddToRecentFileList(EFileKind nKind, const QString& strPath)
{
    if (CRecentFileList* pList = GetRecentFileList(nKind))
        pList->Add(strPath);
    // The list's entries are commands whose state follows it.
    if (m_pFrame)
        m_pFrame->RefreshActions();
}

void CTavikApp::OnDocumentChanged()
{
    if (m_pFrame)
    {
        m_pFrame->UpdateTitle();
        m_pFrame->RefreshActions();
    }
}

// True means that the caller may replace the document: it had no changes, they were saved, or the
// user gave them up.
bool CTavikApp::SaveModified()
{
    // Text still being typed is put into the document first, or IsModified would not count it.
    if (m_pFrame)
        m_pFrame->CommitEdits();
    if (!m_doc.IsModified())
        return true;
    const QString strQuestion = QStringLiteral("Save changes to %1?").arg(FromStdPath(m_doc.GetTitle()));
    switch (m_host.AskYesNoCancel(strQuestion))
    {
    case CQtDocHost::BUTTON_YES:
        // A save that fails, or a Save As dialog that is cancelled, gives false here, so the
        // changes are not lost to whatever the caller meant to do.
        return DoFileSave();
    case CQtDocHost::BUTTON_NO:
        return true;
    // Cancel ends here, as does any answer other than Yes and No.
    default:
        return false;
    }
}

void CTavikApp::OnFileNew()
{
    if (!SaveModified())
        return;
    m_doc.OnNewDocument();
    OnDocumentChanged();
}

void CTavikApp::OnFileRevert()
{
    // Nothing to go back to: nothing to ask.
    if (m_doc.GetPathName().empty())
        return;
    if (Confirmations().m_bConfirmOnRevert &&
        !m_host.AskYesNo("Are you sure that you want to revert back\nto your last saved version of this file?"))
        return;
    const bool bOk = m_doc.Revert();
    OnDocumentChanged();
    if (bOk && m_pFrame)
        m_pFrame->FocusFirstItem();
}

bool CTavikApp::ReloadChangedFile()
{
    if (m_pFrame)
        m_pFrame->CommitEdits();
    if (m_doc.GetPathName().empty())
        return false;
    if (m_doc.IsModified() &&
        !m_host.AskYesNoDefaultNo(m_doc.GetTitle() + " has changes that are not saved.\nReloading the file "
                                                     "throws them away. Reload anyway?"))
        return false;
    const bool bOk = m_doc.Revert();
    OnDocumentChanged();
    if (bOk && m_pFrame)
        m_pFrame->FocusFirstItem();
    return bOk;
}

void CTavikApp::OnFileOpen()
{
    CFileDialogRequest request;
    request.m_strFilter = kOpenFilter;
    request.m_strDefaultExt = "map";
    // No wildcard name: it would choose the .map filter over the first one.
    request.m_bMustExist = true;
    // The next file of a day's work is most often beside the open one.
    if (const QString strOpen = FromStdPath(m_doc.GetPathName()); !strOpen.isEmpty())
        request.m_strInitialDir = ToStdPath(QFileInfo(strOpen).absolutePath());
    const std::optional<QString> strPath = m_host.AskOpenFile(request);
    if (strPath)
        OpenDocumentFile(*strPath);
}

CTavikApp::EOpen CTavikApp::OpenDocumentFile(const QString& strPath)
{
    const QString strCanonical = CRecentFileList::CanonicalPath(strPath);
    // The file already shown is not read again (Revert starts a new
    // document first for that).
    if (!m_doc.GetPathName().empty() &&
        CRecentFileList::CanonicalPath(FromStdPath(m_doc.GetPathName())) == strCanonical)
        return OPEN_DONE;
    // A file that is gone is reported before anything is asked or cleared.
    std::error_code ec;
    if (!std::filesystem::exists(ToStdPath(strCanonical), ec)) // by its bytes: the name may not be UTF-8
    {
        m_host.Message(QStringLiteral("Unable to open %1: the file does not exist.").arg(strCanonical));
        return OPEN_FAILED;
    }
    if (!SaveModified())
        return OPEN_CANCELLED;

    m_host.BeginWaitCursor();
    const bool bOk = m_doc.OnOpenDocument(ToStdPath(strCanonical));
    m_host.EndWaitCursor();
    // A file refused before it was read leaves the document as it was; one
    // that failed on the way has emptied it, and what remains is a usable
    // new document rather than one that pretends to be the file.
    if (!bOk && m_doc.GetPathName() == ToStdPath(strCanonical))
        m_doc.OnNewDocument();
    OnDocumentChanged();
    // The keyboard can go on at once, from the top of the tree.
    if (bOk && m_pFrame)
        m_pFrame->FocusFirstItem();
    // Only a window the user sees asks about definitions found beside the map.
    if (bOk && m_pFrame && m_pFrame->isVisible())
        m_pFrame->OfferFolderDefinitions(strCanonical);
    return bOk ? OPEN_DONE : OPEN_FAILED;
}

void CTavikApp::OpenRecentFile(EFileKind nKind, int nIndex)
{
    CRecentFileList* pList = GetRecentFileList(nKind);
    if (!pList || nIndex < 0 || nIndex >= pList->GetSize())
        return;
    const QString strPath = pList->GetAt(nIndex);
    if (OpenDocumentFile(strPath) == OPEN_FAILED)
        pList->RemovePath(strPath);
    OnDocumentChanged();
}

QString CTavikApp::StripExtension(const QString& strPath)
{
    const qsizetype nSlash = std::max(strPath.lastIndexOf(QLatin1Char('/')), strPath.lastIndexOf(QLatin1Char('\\')));
    const qsizetype nDot = strPath.lastIndexOf(QLatin1Char('.'));
    // The dot counts only after the last separator: "/maps.old/start" stays whole, while
    // "/maps.old/start.map" loses ".map". With neither dot nor slash both positions are -1 and the
    // name is returned unchanged.
    if (nDot > nSlash)
        return strPath.left(nDot);
    return strPath;
}

QString CTavikApp::MakeSaveAsName(const QString& strChosen, int nFilter, bool bBspFilters)
{
    // A name that already has an extension is kept even if the filter stands for another:
    // "start.txt" stays "start.txt". A bare "start" with filter 2 becomes "start.bsp" with the
    // compiled-map filters and "start.ent" with the others. A filter number outside the cases adds
    // nothing.
    if (StripExtension(strChosen) != strChosen)
        return strChosen;
    const char* pszExt = nullptr;
    if (bBspFilters)
    {
        switch (nFilter)
        {
        case 1:
            pszExt = ".map";
            break;
        case 2:
            pszExt = ".bsp";
            break;
        case 3:
            pszExt = ".ent";
            break;
        default:
            break;
        }
    }
    else
    {
        switch (nFilter)
        {
        case 1:
            pszExt = ".map";
            break;
        case 2:
            pszExt = ".ent";
            break;
        default:
            break;
        }
    }
    return pszExt ? strChosen + QLatin1String(pszExt) : strChosen;
}

bool CTavikApp::SaveDocument(const QString& strPath, bool bTakeName)
{
    // The questions come before the work, and a No leaves everything as it was.
    const std::optional<CSaveQuestions> answers = m_doc.GetSaveQuestions(ToStdPath(strPath)).AskThrough(m_host);
    if (!answers)
        return false;
    m_host.BeginWaitCursor();
    const bool bOk = m_doc.OnSaveDocument(ToStdPath(strPath), *answers);
    m_host.EndWaitCursor();
    // A failed save has left any earlier file under that name as it was.
    if (bOk && bTakeName)
    {
        m_doc.SetPathName(ToStdPath(strPath));
        AddToRecentFileList(GetFileKind(m_doc.GetPathName()), strPath);
    }
    OnDocumentChanged();
    return bOk;
}

bool CTavikApp::DoSaveAs()
{
    if (m_pFrame)
        m_pFrame->CommitEdits();
    if (m_pFrame && m_pFrame->ReportInvalidBox())
        return false;
    const bool bBsp = m_doc.GetEntityList().m_nFileKind == KIND_BSP;
    CFileDialogRequest request;
    request.m_strFilter = bBsp ? kSaveFilterBsp : kSaveFilterText;
    request.m_strInitialName = ToStdPath(StripExtension(FromStdPath(m_doc.GetDefaultSaveName())));
    // The document's own kind is offered first, so that a compiled map is
    // saved as one unless the user picks another kind.
    const EFileKind nKind = m_doc.GetEntityList().m_nFileKind;
    request.m_nFilter = nKind == KIND_BSP || nKind == KIND_ENT ? 2 : 1;
    int nFilter = request.m_nFilter;
    const std::optional<QString> strChosen = m_host.AskSaveFile(request, nFilter);
    if (!strChosen || strChosen->isEmpty())
        return false;
    return SaveDocument(MakeSaveAsName(*strChosen, nFilter, bBsp), true);
}

bool CTavikApp::DoFileSave()
{
    if (m_pFrame)
        m_pFrame->CommitEdits();
    if (m_pFrame && m_pFrame->ReportInvalidBox())
        return false;
    const QString strPath = FromStdPath(m_doc.GetPathName());
    // Without a name, or over a file the user may not write, ask for one.
    const QFileInfo info(strPath);
    if (strPath.isEmpty() || (info.exists() && !info.isWritable()))
        return DoSaveAs();
    return SaveDocument(strPath, false);
}

void CTavikApp::OnFileSendMail()
{
    const QString strPath = FromStdPath(m_doc.GetPathName());
    // The file on disk is what gets attached, so there has to be one.
    if (strPath.isEmpty())
    {
        m_host.Message(QStringLiteral("This document has not been saved to a file yet.\n"
                                      "Save it, then mail the file."));
        return;
    }
    // Anything but Yes stops here, leaving the user free to save first.
    if (m_doc.IsModified() &&
        !m_host.AskYesNo("The document has changes that are not saved.\nMail the file as it was last saved?"))
        return;
    const QString strProgram = m_fnFindProgram(QStringLiteral("xdg-email"));
    if (strProgram.isEmpty())
    {
        m_host.Message(QStringLiteral("No mail program is available: xdg-email was not found.\n"
                                      "Install xdg-utils to mail files from Tavik."));
        return;
    }
    // The arguments are passed as a list and not as one command line, so blanks or quotes in the
    // path need no escaping.
    const QStringList aArguments = {QStringLiteral("--subject"), QFileInfo(strPath).fileName(),
                                    QStringLiteral("--attach"), strPath};
    if (!m_fnStartProgram(strProgram, aArguments))
        m_host.Message(QStringLiteral("The mail program could not be started."));
}

void CTavikApp::OpenHomepage()
{
    // The project has no web address: unless the settings name one, its
    // page is the help that comes with it.
    if (m_strHomepage.isEmpty())
    {
        if (m_pFrame)
            m_pFrame->ShowHelp();
        return;
    }
    const QUrl url = QUrl::fromUserInput(m_strHomepage);
    if (!url.isValid() || !m_fnOpenUrl(url))
        m_host.Message(QStringLiteral("Unable to open the web page %1.").arg(m_strHomepage));
}

void CTavikApp::OnAppAbout()
{
    CAboutDlg dlg(m_strHomepage, m_pFrame.get());
    connect(&dlg, &CAboutDlg::homepageRequested, this, [this] { OpenHomepage(); });
    dlg.exec();
}

void CTavikApp::OnAppExit()
{
    // Exit only closes the main window; it neither asks about changes nor ends the program here.
    if (m_pFrame)
        m_pFrame->close();
}
