// SPDX-License-Identifier: GPL-3.0-or-later
// tavik [FILE]
// tavik --dump [--select N] [--tab TITLE] [--set "LABEL=VALUE"]... [--save OUT] MAP
// tavik --screenshot FILE.png [--size WxH] [--select N] [--tab TITLE] [--over frame|add-entity]
//       [--filter QUERY] [--docks [--graph]] MAP

#include "app/MainFrame.h"
#include "app/DefinitionSettings.h"
#include "app/PageDump.h"
#include "app/Screenshot.h"
#include "app/RecentFileList.h"
#include "app/TavikApp.h"
#include "document/TextRead.h"
#include "model/InterruptCleanup.h"
#include "model/ProgramInfo.h"
#include "ui/FileNames.h"
#include "ui/Latin1.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace
{
// A run that did its one job ends at once: the memory of a large map is
// given back by the system far faster than freed piece by piece, and
// nothing else is left to do but the temporary files.
[[noreturn]] void EndRun()
{
    std::fflush(nullptr);
    InterruptCleanup().RemoveAll();
    std::_Exit(0);
}

// Nobody is there to answer: messages go to the terminal, Save As gets
// strSave, every question is answered No.
void AnswerUnattended(CQtDocHost& host, const QString& strSave)
{
    host.SetResponder([strSave](const CQtDocHost::CPrompt& prompt) {
        if (!prompt.m_strText.isEmpty())
            std::fprintf(stderr, "tavik: %s\n", prompt.m_strText.toLocal8Bit().constData());
        CQtDocHost::CAnswer answer;
        answer.m_nButton = prompt.m_nKind == CQtDocHost::PROMPT_MESSAGE ? CQtDocHost::BUTTON_OK : CQtDocHost::BUTTON_NO;
        if (prompt.m_nKind == CQtDocHost::PROMPT_SAVE)
            answer.m_strPath = strSave;
        return answer;
    });
}

// After the options' help, as every command of tavik-ent ends.
constexpr const char* kExitStatus = "\nExit status:\n"
                                    "  0  done\n"
                                    "  1  with --dump: the page refused a --set change\n"
                                    "  2  trouble: bad usage, a file that cannot be opened or saved, no such\n"
                                    "     entity or tab, a picture that cannot be written\n";

// Qt's own options, which QApplication takes out of the command line
// itself; whether a value follows.
struct CQtOption
{
    const char* m_pszName;
    bool m_bValue;
};
constexpr CQtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"reverse", false},
    {"session", true},         {"style", true},
    {"stylesheet", true},      {"widgetcount", false},
    {"display", true},         {"geometry", true},
    {"title", true},           {"icon", true},
    {"nograb", false},         {"dograb", false},
    {"sync", false},           {"qmljsdebugger", true},
};

// The arguments without Qt's own options, which are left to QApplication.
QStringList WithoutQtOptions(const QStringList& aArgs)
{
    QStringList aOut;
    for (qsizetype i = 0; i < aArgs.size(); ++i)
    {
        const QString& str = aArgs[i];
        if (str == QLatin1String("--"))
        {
            aOut.append(aArgs.mid(i));
            break;
        }
        const QString strName = str.startsWith(QLatin1String("--")) ? str.mid(2) : str.mid(1);
        const CQtOption* pFound = nullptr;
        for (const CQtOption& option : kQtOptions)
        {
            if (i > 0 && str.startsWith(QLatin1Char('-')) &&
                strName.section(QLatin1Char('='), 0, 0) == QLatin1String(option.m_pszName))
                pFound = &option;
        }
        if (!pFound)
            aOut.append(str);
        else if (pFound->m_bValue && !strName.contains(QLatin1Char('=')))
            ++i;
    }
    return aOut;
}

// The option as the user typed it, for "unknown option '--feilds'".
QString TypedOption(const QStringList& aArgs, const QString& strName)
{
    for (const QString& str : aArgs)
    {
        if (str == QLatin1String("--"))
            break;
        const QString strBare = str.section(QLatin1Char('='), 0, 0);
        if (strBare == QLatin1String("--") + strName || strBare == QLatin1String("-") + strName)
            return strBare;
    }
    return (strName.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + strName;
}
} // namespace

int main(int argc, char** argv)
{
    InterruptCleanup().Install("tavik");
    // The options are read before any window system is asked for, so help,
    // version and a wrong option need no display.
    QStringList aArgs;
    for (int i = 0; i < argc; ++i)
        aArgs.append(FromStdPath(argv[i])); // a file's name as its bytes, valid UTF-8 or not
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Entity editor for Quake-family maps."));
    parser.addHelpOption();
    parser.addVersionOption();
    // name, help, value name (none for a switch)
    static const char* const kOptions[][3] = {
        {"dump", "Print the controls of the selected entity's page and exit.", nullptr},
        {"set", "With --dump: change a control as a user would (repeatable).", "LABEL=VALUE"},
        {"save", "With --dump: save the document to OUT with Save As.", "out"},
        {"screenshot", "Open FILE, draw the window into the PNG and exit.", "png"},
        {"size", "With --screenshot: the window's size, as 1280x800.", "WxH"},
        {"over", "With --screenshot: draw the selected entity's frame or the Add Entity dialog over the window.",
         "frame|add-entity"},
        {"filter", "With --screenshot: type QUERY into the filter box.", "query"},
        {"docks", "With --screenshot: show the Problems and Goal Graph docks.", nullptr},
        {"graph", "With --docks: the Goal Graph's tab in front.", nullptr},
        {"select", "With --screenshot or --dump: select entity N (from 0).", "n"},
        {"tab", "With --screenshot or --dump: show this tab of the entity's sheet.", "title"},
        {"definitions", "Use these entity definitions (.fgd, .def) for this run, whatever the map type (repeatable).",
         "file"},
    };
    for (const auto& row : kOptions)
        parser.addOption(QCommandLineOption(QLatin1String(row[0]), QLatin1String(row[1]),
                                            row[2] ? QLatin1String(row[2]) : QString()));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A .map, .ent or .bsp file to open."),
                                 QStringLiteral("[file]"));
    if (!parser.parse(WithoutQtOptions(aArgs)))
    {
        const QStringList aUnknown = parser.unknownOptionNames();
        const QString strError = aUnknown.isEmpty()
                                     ? parser.errorText()
                                     : QStringLiteral("unknown option '%1'").arg(TypedOption(aArgs, aUnknown.first()));
        std::fprintf(stderr, "tavik: %s\n", strError.toLocal8Bit().constData());
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
    {
        std::fputs(
            parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("tavik")).toLocal8Bit(),
            stdout);
        if (parser.isSet(QStringLiteral("help-all")))
        {
            std::fputs("\nQt's own options, taken before the others:\n", stdout);
            for (const CQtOption& option : kQtOptions)
                std::printf("  -%s%s\n", option.m_pszName, option.m_bValue ? " <value>" : "");
        }
        std::fputs(kExitStatus, stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version")))
    {
        std::printf("tavik %.*s\n", static_cast<int>(ProgramVersion().size()), ProgramVersion().data());
        return 0;
    }
    // A dump shows nothing: it needs no display either.
    if (parser.isSet(QStringLiteral("dump")) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The file named is read while Qt starts and the window is made; the
    // document takes what was read when it opens the file.
    std::unique_ptr<CTextRead> pRead;
    if (const QStringList aNamed = parser.positionalArguments(); aNamed.size() == 1)
    {
        const std::string strPath = ToStdPath(CRecentFileList::CanonicalPath(aNamed.first()));
        if (CTextRead::Reads(strPath))
            pRead = std::make_unique<CTextRead>(strPath);
    }

    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QLatin1String(CTavikApp::kOrganisation));
    QCoreApplication::setApplicationName(QLatin1String(CTavikApp::kApplication));
    QCoreApplication::setApplicationVersion(ToQString(ProgramVersion()));

    const QStringList aFiles = parser.positionalArguments();
    if (aFiles.size() > 1)
    {
        std::fprintf(stderr, "tavik: only one file can be opened\n");
        return 2;
    }
    const QString strFile = aFiles.isEmpty() ? QString() : aFiles.first();

    std::optional<int> nSelect;
    if (parser.isSet(QStringLiteral("select")))
    {
        bool bOk = false;
        nSelect = parser.value(QStringLiteral("select")).toInt(&bOk);
        if (!bOk || *nSelect < 0)
        {
            std::fprintf(stderr, "tavik: --select needs an entity number\n");
            return 2;
        }
    }

    CDefinitionSettings::SetSessionFiles(parser.values(QStringLiteral("definitions")));
    CTavikApp app;
    app.GetDocument().PrepareOpen(std::move(pRead));
    if (parser.isSet(QStringLiteral("dump")))
    {
        CPageDumpRequest request;
        request.m_strMap = strFile;
        request.m_nSelect = nSelect;
        request.m_strTab = parser.value(QStringLiteral("tab"));
        request.m_aSets = parser.values(QStringLiteral("set"));
        request.m_strSave = parser.value(QStringLiteral("save"));
        AnswerUnattended(app.GetHost(), request.m_strSave);
        app.InitInstance(QString(), false);
        QString strOut;
        QString strError;
        if (const CPageDump::EResult nResult = CPageDump::Run(app, request, strOut, strError);
            nResult != CPageDump::DUMP_DONE)
        {
            std::fprintf(stderr, "tavik: %s\n", strError.toLocal8Bit().constData());
            return nResult == CPageDump::DUMP_REFUSED ? 1 : 2;
        }
        // Field text is 8-bit: printed byte for byte.
        std::fputs(strOut.toLatin1().constData(), stdout);
        EndRun();
    }
    if (parser.isSet(QStringLiteral("screenshot")))
    {
        CScreenshotRequest request;
        request.m_strPng = parser.value(QStringLiteral("screenshot"));
        request.m_strMap = strFile;
        request.m_nSelect = nSelect;
        request.m_strTab = parser.value(QStringLiteral("tab"));
        request.m_strFilter = parser.value(QStringLiteral("filter"));
        request.m_bDocks = parser.isSet(QStringLiteral("docks"));
        request.m_bGraphInFront = parser.isSet(QStringLiteral("graph"));
        if (parser.isSet(QStringLiteral("size")))
        {
            request.m_size = CScreenshotRequest::ParseSize(parser.value(QStringLiteral("size")));
            if (!request.m_size.isValid())
            {
                std::fprintf(stderr, "tavik: --size needs a size such as 1280x800\n");
                return 2;
            }
        }
        if (parser.isSet(QStringLiteral("over")))
        {
            const std::optional<CScreenshotRequest::EOver> nOver =
                CScreenshotRequest::ParseOver(parser.value(QStringLiteral("over")));
            if (!nOver)
            {
                std::fprintf(stderr, "tavik: --over takes frame or add-entity\n");
                return 2;
            }
            request.m_nOver = *nOver;
        }
        AnswerUnattended(app.GetHost(), QString());
        app.InitInstance(QString(), false);
        QString strError;
        if (!CScreenshot::Take(app, request, strError))
        {
            std::fprintf(stderr, "tavik: %s\n", strError.toLocal8Bit().constData());
            return 2;
        }
        // A picture run leaves the user's settings and recent lists alone.
        EndRun();
    }

    app.InitInstance(strFile, true);
    QObject::connect(&app, &CTavikApp::mainWindowClosed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    const int nResult = QApplication::exec();
    app.ExitInstance();
    return nResult;
}
