// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtDocHost.h"

#include "app/MainFrame.h"
#include "app/TavikApp.h"
#include "ui/FileNames.h"
#include "ui/Latin1.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>

// Puts the document's questions, messages and file choices to the user through Qt dialogs. The
// public calls are thin: boxes all go through RunBox and file choices through RunFileDialog, and
// both hand the prompt to m_fnResponder instead when one is set, so that no dialog appears. The
// wait-cursor calls share m_nWaitDepth with these two, which show an arrow while a dialog is open
// during a wait.
CQtDocHost::CQtDocHost(CTavikApp* pApp) : m_pApp(pApp) {}

// Turns a list of name and pattern pairs separated by bars into Qt name filters. "Maps
// (*.map)|*.map;*.ent|All|*.*||" gives "Maps (*.map *.ent)" and "All (*)"; the empty name after
// the last pair ends the list.
QStringList CQtDocHost::TranslateFilter(const QString& strFilter)
{
    QStringList aFilters;
    const QStringList aParts = strFilter.split(QLatin1Char('|'));
    // A name left without a pattern part is dropped, as the loop needs both halves of a pair.
    for (qsizetype i = 0; i + 1 < aParts.size(); i += 2)
    {
        QString strName = aParts[i];
        if (strName.isEmpty())
            break;
        QStringList aPatterns = aParts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& strPattern : aPatterns)
        {
            // Read literally, "*.*" asks for a dot and would miss names without an extension.
            strPattern = strPattern.trimmed();
            if (strPattern == QLatin1String("*.*"))
                strPattern = QStringLiteral("*");
        }
        const QString strPatterns = QLatin1Char('(') + aPatterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // The dialog takes its patterns from a trailing parenthesis.
        static const QRegularExpression s_reTrailing(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        // Only the last parenthesis goes, so the patterns are not shown twice: "Maps (old)
        // (*.map)" keeps "Maps (old)".
        const QRegularExpressionMatch match = s_reTrailing.match(strName);
        if (match.hasMatch())
            strName = strName.left(match.capturedStart());
        aFilters.append(strName + QLatin1Char(' ') + strPatterns);
    }
    return aFilters;
}

// Shows one modal box and returns the button pressed. bDefaultNo counts only for PROMPT_YESNO; the
// other kinds ignore it, though a responder is told of it in every case.
CQtDocHost::EButton CQtDocHost::RunBox(EPrompt nKind, const QString& strText, bool bDefaultNo)
{
    if (m_fnResponder)
    {
        CPrompt prompt;
        prompt.m_nKind = nKind;
        prompt.m_strText = strText;
        prompt.m_bDefaultNo = bDefaultNo;
        return m_fnResponder(prompt).m_nButton;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tavik"), strText, QMessageBox::NoButton, m_pParent);
    // Entity text may hold anything, also what looks like markup.
    box.setTextFormat(Qt::PlainText);
    switch (nKind)
    {
    case PROMPT_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(bDefaultNo ? QMessageBox::No : QMessageBox::Yes);
        break;
    case PROMPT_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // A wait cursor held by a long operation must not hide the answer.
    const bool bWait = m_nWaitDepth > 0;
    // Override cursors form a stack: the arrow covers the wait cursor, and the restore after
    // exec() uncovers it again.
    if (bWait)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int nResult = box.exec();
    if (bWait)
        QApplication::restoreOverrideCursor();
    switch (nResult)
    {
    case QMessageBox::Yes:
        return BUTTON_YES;
    case QMessageBox::No:
        return BUTTON_NO;
    case QMessageBox::Ok:
        return BUTTON_OK;
    default:
        // A box left without one of the buttons above counts as the cautious answer: no for a
        // yes/no question, otherwise cancel.
        return nKind == PROMPT_YESNO ? BUTTON_NO : BUTTON_CANCEL;
    }
}

// Returns the chosen path, or nullopt when the user cancels. nFilter counts from 1 and is 1 unless
// a responder or an accepted dialog sets it.
std::optional<QString> CQtDocHost::RunFileDialog(EPrompt nKind, const CFileDialogRequest& request, int& nFilter)
{
    nFilter = 1;
    if (m_fnResponder)
    {
        CPrompt prompt;
        prompt.m_nKind = nKind;
        prompt.m_request = request;
        const CAnswer answer = m_fnResponder(prompt);
        nFilter = answer.m_nFilter;
        return answer.m_strPath;
    }
    const bool bOpen = nKind == PROMPT_OPEN;
    QString strTitle = ToQString(request.m_strTitle);
    if (strTitle.isEmpty())
        strTitle = bOpen ? QStringLiteral("Open") : QStringLiteral("Save As");
    QFileDialog dlg(m_pParent, strTitle);
    dlg.setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open request that insists on an existing file restricts the choice; otherwise a new
    // name may be typed.
    dlg.setFileMode(bOpen && request.m_bMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList aFilters = TranslateFilter(ToQString(request.m_strFilter));
    if (!aFilters.isEmpty())
        dlg.setNameFilters(aFilters);
    if (!request.m_strDefaultExt.empty())
        dlg.setDefaultSuffix(ToQString(request.m_strDefaultExt));
    if (!request.m_strInitialDir.empty())
        dlg.setDirectory(FromStdPath(request.m_strInitialDir));
    const QString strInitial = FromStdPath(request.m_strInitialName);
    if (strInitial.contains(QLatin1Char('*')) || strInitial.contains(QLatin1Char('?')))
    {
        // A wildcard name chooses the filter, as it would in the list.
        for (const QString& strFilter : aFilters)
        {
            // Matches a filter whose whole pattern list is the wildcard: "*.map" finds "Maps
            // (*.map)" but not "Maps (*.map *.ent)". The first match wins.
            if (strFilter.contains(QLatin1Char('(') + strInitial + QLatin1Char(')')))
            {
                dlg.selectNameFilter(strFilter);
                break;
            }
        }
    }
    else if (!strInitial.isEmpty())
    {
        dlg.selectFile(strInitial);
    }
    // Comes after the wildcard choice and so overrides it. The number counts from 1: 2 picks
    // aFilters[1], while 1 or less, or a number past the end, leaves the selection as it is.
    if (request.m_nFilter > 1 && request.m_nFilter <= aFilters.size())
        dlg.selectNameFilter(aFilters[request.m_nFilter - 1]);

    const bool bWait = m_nWaitDepth > 0;
    if (bWait)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int nResult = dlg.exec();
    if (bWait)
        QApplication::restoreOverrideCursor();
    if (nResult != QDialog::Accepted)
        return std::nullopt;
    const QStringList aFiles = dlg.selectedFiles();
    if (aFiles.isEmpty())
        return std::nullopt;
    // Back from the list's index to a number counted from 1; a filter not found in the list gives
    // 1.
    const qsizetype nIndex = aFilters.indexOf(dlg.selectedNameFilter());
    nFilter = nIndex < 0 ? 1 : static_cast<int>(nIndex) + 1;
    return aFiles.first();
}

void CQtDocHost::Message(const QString& strText)
{
    RunBox(PROMPT_MESSAGE, strText);
}

CQtDocHost::EButton CQtDocHost::AskYesNoCancel(const QString& strText)
{
    return RunBox(PROMPT_YESNOCANCEL, strText);
}

std::optional<QString> CQtDocHost::AskOpenFile(const CFileDialogRequest& request)
{
    // The filter number is needed for the call only; whoever opens a file gets just the path.
    int nFilter = 1;
    return RunFileDialog(PROMPT_OPEN, request, nFilter);
}

std::optional<QString> CQtDocHost::AskSaveFile(const CFileDialogRequest& request, int& nFilter)
{
    return RunFileDialog(PROMPT_SAVE, request, nFilter);
}

void CQtDocHost::ShowMessage(const std::string& strText)
{
    RunBox(PROMPT_MESSAGE, ToQString(strText));
}

bool CQtDocHost::AskYesNo(const std::string& strText)
{
    // Closing the box without an answer counts as no.
    return RunBox(PROMPT_YESNO, ToQString(strText)) == BUTTON_YES;
}

bool CQtDocHost::AskYesNoDefaultNo(const std::string& strText)
{
    return RunBox(PROMPT_YESNO, ToQString(strText), true) == BUTTON_YES;
}

void CQtDocHost::ShowNote(const std::string& strText)
{
    // Without an application or a main frame the note is dropped. No timeout is given, so it stays
    // until another message replaces or clears it.
    if (CMainFrame* pFrame = m_pApp ? m_pApp->GetMainFrame() : nullptr)
        pFrame->statusBar()->showMessage(ToQString(strText));
}

void CQtDocHost::AddToRecentFileList(EFileKind nKind, const std::string& strPath)
{
    if (m_pApp)
        m_pApp->AddToRecentFileList(nKind, FromStdPath(strPath));
}

void CQtDocHost::BeginWaitCursor()
{
    // Calls may nest: each adds one level here and one cursor to Qt's stack, so each needs its own
    // EndWaitCursor.
    ++m_nWaitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtDocHost::EndWaitCursor()
{
    // A call without a matching begin does nothing; otherwise it would take away an override
    // cursor set elsewhere.
    if (m_nWaitDepth <= 0)
        return;
    --m_nWaitDepth;
    QApplication::restoreOverrideCursor();
}
