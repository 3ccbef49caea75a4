// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole program in a test: application, document and main window,
// with settings in a private directory, every message box and file
// dialog answered from queues, and the desktop (browser, mail program)
// replaced by recorders.

#include "DocEdits.h"
#include "ui/Actions.h"
#include "ui/FileNames.h"
#include "app/MainFrame.h"
#include "app/QtDocHost.h"
#include "app/TavikApp.h"
#include "views/TavikView.h"
#include "catalogue/MapType.h"
#include "document/Confirmations.h"
#include "model/WriterOptions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class CAppFixture
{
public:
    using CPrompt = CQtDocHost::CPrompt;
    using CAnswer = CQtDocHost::CAnswer;

    // Settings of this test program only, so that tests running side by
    // side do not share a configuration file.
    static void IsolateSettings(const QString& strDir)
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, strDir);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, strDir);
    }

    // The process-wide switches as a fresh program has them before it
    // reads its settings.
    static void ResetSwitches()
    {
        SetMapType(MAPTYPE_QUAKE);
        Confirmations() = CConfirmations();
        WriterOptions().Reset();
    }

    static void ClearSettings()
    {
        QSettings settings(QLatin1String(CTavikApp::kOrganisation), QLatin1String(CTavikApp::kApplication));
        settings.clear();
        settings.sync();
    }

    CAppFixture()
    {
        IsolateSettings(m_dirSettings.path());
        ResetSwitches();
    }

    ~CAppFixture() { m_pApp.reset(); }

    // Starts the program (settings read, window shown and active).
    CTavikApp& Start(const QString& strFile = QString())
    {
        m_pApp = std::make_unique<CTavikApp>();
        m_pApp->GetHost().SetResponder([this](const CPrompt& prompt) { return Answer(prompt); });
        m_pApp->m_fnOpenUrl = [this](const QUrl& url) {
            m_aUrls.append(url);
            return m_bUrlOpens;
        };
        m_pApp->m_fnFindProgram = [this](const QString& strProgram) {
            return m_bHaveMail ? QStringLiteral("/usr/bin/") + strProgram : QString();
        };
        m_pApp->m_fnStartProgram = [this](const QString& strProgram, const QStringList& aArguments) {
            m_aPrograms.append(QStringList{strProgram} + aArguments);
            return true;
        };
        m_pApp->InitInstance(strFile, true);
        Frame().activateWindow();
        m_bActive = QTest::qWaitForWindowActive(&Frame());
        return *m_pApp;
    }

    // Ends the program as a normal exit does (settings written).
    void Stop()
    {
        if (!m_pApp)
            return;
        m_pApp->ExitInstance();
        m_pApp.reset();
    }

    CTavikApp& App() { return *m_pApp; }
    CMainFrame& Frame() { return *m_pApp->GetMainFrame(); }
    CTavikDoc& Doc() { return m_pApp->GetDocument(); }
    const CActions& Actions() { return Frame().GetActions(); }

    // Writes a file in the test's own directory and answers its path.
    QString WriteFile(const QString& strName, const std::string& strText)
    {
        const QString strPath = m_dirFiles.filePath(strName);
        QDir().mkpath(QFileInfo(strPath).absolutePath());
        QFile file(strPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(strText.data(), static_cast<qint64>(strText.size()));
        return strPath;
    }
    QString FilePath(const QString& strName) const { return m_dirFiles.filePath(strName); }
    // A file's bytes, or nothing when it cannot be read.
    static std::string ReadFileBytes(const QString& strPath)
    {
        QFile file(strPath);
        if (!file.open(QIODevice::ReadOnly))
            return std::string();
        const QByteArray a = file.readAll();
        return std::string(a.constData(), static_cast<std::size_t>(a.size()));
    }
    static QString Fixture(const QString& strName)
    {
        return QStringLiteral(TAVIK_FIXTURES) + QLatin1Char('/') + strName;
    }

    // Queued answers; an empty queue answers No, Cancel or OK.
    std::deque<CQtDocHost::EButton> m_aButtons;
    std::deque<CAnswer> m_aDialogs;
    // What was asked, in order.
    std::vector<CPrompt> m_aPrompts;

    std::vector<CPrompt> PromptsOf(CQtDocHost::EPrompt nKind) const
    {
        std::vector<CPrompt> a;
        for (const CPrompt& prompt : m_aPrompts)
        {
            if (prompt.m_nKind == nKind)
                a.push_back(prompt);
        }
        return a;
    }

    void AnswerDialog(const QString& strPath, int nFilter = 1)
    {
        CAnswer answer;
        answer.m_strPath = strPath;
        answer.m_nFilter = nFilter;
        m_aDialogs.push_back(answer);
    }

    QList<QUrl> m_aUrls;
    bool m_bUrlOpens = true;
    bool m_bHaveMail = true;
    QList<QStringList> m_aPrograms;
    bool m_bActive = false;

private:
    CAnswer Answer(const CPrompt& prompt)
    {
        m_aPrompts.push_back(prompt);
        CAnswer answer;
        switch (prompt.m_nKind)
        {
        case CQtDocHost::PROMPT_OPEN:
        case CQtDocHost::PROMPT_SAVE:
            if (!m_aDialogs.empty())
            {
                answer = m_aDialogs.front();
                m_aDialogs.pop_front();
            }
            break;
        case CQtDocHost::PROMPT_MESSAGE:
            answer.m_nButton = CQtDocHost::BUTTON_OK;
            break;
        case CQtDocHost::PROMPT_YESNO:
        case CQtDocHost::PROMPT_YESNOCANCEL:
            answer.m_nButton =
                prompt.m_nKind == CQtDocHost::PROMPT_YESNO ? CQtDocHost::BUTTON_NO : CQtDocHost::BUTTON_CANCEL;
            if (!m_aButtons.empty())
            {
                answer.m_nButton = m_aButtons.front();
                m_aButtons.pop_front();
            }
            break;
        }
        return answer;
    }

    QTemporaryDir m_dirSettings;
    QTemporaryDir m_dirFiles;
    std::unique_ptr<CTavikApp> m_pApp;
};

// Runs a command as its menu item, button or key would: only while its
// action is enabled. True when it ran.
// Clicks the entity's row in the window's tree, opening its group first.
inline void ClickTreeEntity(CAppFixture& f, int nIndex)
{
    CTavikView* pTree = f.Frame().GetTreeView();
    CEntityTreeModel::CNode* pNode = pTree->GetModel()->FindAnyEntityItem(nIndex);
    QVERIFY(pNode);
    pTree->expand(pTree->GetModel()->IndexFromNode(pNode->m_pParent));
    pTree->scrollTo(pTree->GetModel()->IndexFromNode(pNode));
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, pTree->GetItemRect(pNode).center());
}

inline bool Trigger(QAction* pAction)
{
    if (!pAction || !pAction->isEnabled())
        return false;
    pAction->trigger();
    return true;
}

inline std::string PointEntity(const std::string& strClassname, const std::string& strNetname = std::string())
{
    std::string str = "{\n\"classname\" \"" + strClassname + "\"\n";
    if (!strNetname.empty())
        str += "\"netname\" \"" + strNetname + "\"\n";
    return str + "\"origin\" \"0 0 0\"\n}\n";
}
