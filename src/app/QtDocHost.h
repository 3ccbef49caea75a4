// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileDialogRequest.h"
#include "document/DocHost.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class CTavikApp;

// The document's host in the program: message boxes titled "Tavik" with
// the warning icon, the file dialogs, the wait cursor, and the
// application's recent lists, New and Open. Tests install a responder
// that answers every box and dialog instead of the user.
class CQtDocHost : public CDocHost
{
public:
    enum EPrompt
    {
        PROMPT_MESSAGE,
        PROMPT_YESNO,
        PROMPT_YESNOCANCEL,
        PROMPT_OPEN,
        PROMPT_SAVE,
    };
    enum EButton
    {
        BUTTON_OK,
        BUTTON_YES,
        BUTTON_NO,
        BUTTON_CANCEL,
    };
    struct CPrompt
    {
        EPrompt m_nKind = PROMPT_MESSAGE;
        QString m_strText; // boxes
        bool m_bDefaultNo = false; // questions whose Yes loses something
        CFileDialogRequest m_request; // dialogs
    };
    struct CAnswer
    {
        EButton m_nButton = BUTTON_CANCEL; // boxes
        std::optional<QString> m_strPath; // dialogs: the chosen file, none for Cancel
        int m_nFilter = 1; // dialogs: the selected filter, from 1
    };
    using Responder = std::function<CAnswer(const CPrompt&)>;

    explicit CQtDocHost(CTavikApp* pApp = nullptr);

    void SetApp(CTavikApp* pApp) { m_pApp = pApp; }
    // Boxes and dialogs are centred on this window.
    void SetParentWidget(QWidget* pParent) { m_pParent = pParent; }
    // With a responder nothing modal is shown.
    void SetResponder(Responder fn) { m_fnResponder = std::move(fn); }
    bool HasResponder() const { return static_cast<bool>(m_fnResponder); }

    // Qt-side forms used by the application.
    void Message(const QString& strText);
    EButton AskYesNoCancel(const QString& strText);
    std::optional<QString> AskOpenFile(const CFileDialogRequest& request);
    // nFilter receives the selected filter (1 = first).
    std::optional<QString> AskSaveFile(const CFileDialogRequest& request, int& nFilter);

    // CDocHost
    void ShowMessage(const std::string& strText) override;
    bool AskYesNo(const std::string& strText) override;
    bool AskYesNoDefaultNo(const std::string& strText) override;
    // On the main window's status bar, until the next message there.
    void ShowNote(const std::string& strText) override;
    void AddToRecentFileList(EFileKind nKind, const std::string& strPath) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    int GetWaitDepth() const { return m_nWaitDepth; }

    // "name|pattern|name|pattern||" as the name filters of a file dialog:
    // each name keeps its text, its patterns are given in parentheses the
    // dialog understands ("*.*" meaning every file), ";" becomes a blank.
    static QStringList TranslateFilter(const QString& strFilter);

private:
    std::optional<QString> RunFileDialog(EPrompt nKind, const CFileDialogRequest& request, int& nFilter);
    EButton RunBox(EPrompt nKind, const QString& strText, bool bDefaultNo = false);

    CTavikApp* m_pApp;
    QPointer<QWidget> m_pParent;
    Responder m_fnResponder;
    int m_nWaitDepth = 0;
};
