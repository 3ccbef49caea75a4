// tavik [FILE]
// tavik --dump [--select N] [--tab TITLE] [--set "LABEL=VALUE"]... [--save OUT] MAP
// tavik --screenshot FILE.png [--size WxH] [--select N] [--tab TITLE] [--over frame|add-entity]
//       [--filter QUERY] [--docks] MAP

#include "app/MainFrame.h"
#include "app/PageDump.h"
#include "app/Screenshot.h"
#include "app/TavikApp.h"
#include "model/InterruptCleanup.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv)
{
    InterruptCleanup().Install("tavik");
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QLatin1String(CTavikApp::kOrganisation));
    QCoreApplication::setApplicationName(QLatin1String(CTavikApp::kApplication));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVIK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Entity editor for Quake-family maps."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption optScreenshot(QStringLiteral("screenshot"),
                                           QStringLiteral("Open FILE, draw the window into the PNG and exit."),
                                           QStringLiteral("png"));
    const QCommandLineOption optSelect(QStringLiteral("select"),
                                       QStringLiteral("With --screenshot: select entity N (from 0)."),
                                       QStringLiteral("n"));
    const QCommandLineOption optTab(QStringLiteral("tab"),
                                    QStringLiteral("With --screenshot: show this tab of the entity's sheet."),
                                    QStringLiteral("title"));
    const QCommandLineOption optSize(QStringLiteral("size"),
                                     QStringLiteral("With --screenshot: the window's size, as 1280x800."),
                                     QStringLiteral("WxH"));
    const QCommandLineOption optOver(
        QStringLiteral("over"),
        QStringLiteral("With --screenshot: draw the selected entity's frame or the Add Entity dialog over the window."),
        QStringLiteral("frame|add-entity"));
    const QCommandLineOption optFilter(QStringLiteral("filter"),
                                       QStringLiteral("With --screenshot: type QUERY into the filter box."),
                                       QStringLiteral("query"));
    const QCommandLineOption optDocks(QStringLiteral("docks"),
                                      QStringLiteral("With --screenshot: show the Problems and Goal Graph docks."));
    const QCommandLineOption optDump(QStringLiteral("dump"),
                                     QStringLiteral("Print the controls of the selected entity's page and exit."));
    const QCommandLineOption optSet(QStringLiteral("set"),
                                    QStringLiteral("With --dump: change a control as a user would (repeatable)."),
                                    QStringLiteral("LABEL=VALUE"));
    const QCommandLineOption optSave(QStringLiteral("save"),
                                     QStringLiteral("With --dump: save the document to OUT with Save As."),
                                     QStringLiteral("out"));
    parser.addOption(optDump);
    parser.addOption(optSet);
    parser.addOption(optSave);
    parser.addOption(optScreenshot);
    parser.addOption(optSize);
    parser.addOption(optOver);
    parser.addOption(optFilter);
    parser.addOption(optDocks);
    parser.addOption(optSelect);
    parser.addOption(optTab);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A .map, .ent or .bsp file to open."),
                                 QStringLiteral("[file]"));
    parser.process(application);

    const QStringList aFiles = parser.positionalArguments();
    if (aFiles.size() > 1)
    {
        std::fprintf(stderr, "tavik: only one file can be opened\n");
        return 2;
    }
    const QString strFile = aFiles.isEmpty() ? QString() : aFiles.first();

    CTavikApp app;
    if (parser.isSet(optDump))
    {
        CPageDumpRequest request;
        request.m_strMap = strFile;
        if (parser.isSet(optSelect))
        {
            bool bOk = false;
            request.m_nSelect = parser.value(optSelect).toInt(&bOk);
            if (!bOk || *request.m_nSelect < 0)
            {
                std::fprintf(stderr, "tavik: --select needs an entity number\n");
                return 2;
            }
        }
        request.m_strTab = parser.value(optTab);
        request.m_aSets = parser.values(optSet);
        request.m_strSave = parser.value(optSave);
        // Messages go to the terminal, Save As gets OUT, questions get No.
        app.GetHost().SetResponder([strSave = request.m_strSave](const CQtDocHost::CPrompt& prompt) {
            if (!prompt.m_strText.isEmpty())
                std::fprintf(stderr, "tavik: %s\n", prompt.m_strText.toLocal8Bit().constData());
            CQtDocHost::CAnswer answer;
            answer.m_nButton = prompt.m_nKind == CQtDocHost::PROMPT_MESSAGE ? CQtDocHost::BUTTON_OK
                                                                              : CQtDocHost::BUTTON_NO;
            if (prompt.m_nKind == CQtDocHost::PROMPT_SAVE)
                answer.m_strPath = strSave;
            return answer;
        });
        app.InitInstance(QString(), false);
        QString strOut;
        QString strError;
        if (!CPageDump::Run(app, request, strOut, strError))
        {
            std::fprintf(stderr, "tavik: %s\n", strError.toLocal8Bit().constData());
            return 1;
        }
        // Field text is 8-bit: printed byte for byte.
        std::fputs(strOut.toLatin1().constData(), stdout);
        return 0;
    }
    if (parser.isSet(optScreenshot))
    {
        CScreenshotRequest request;
        request.m_strPng = parser.value(optScreenshot);
        request.m_strMap = strFile;
        if (parser.isSet(optSelect))
        {
            bool bOk = false;
            const int n = parser.value(optSelect).toInt(&bOk);
            if (!bOk || n < 0)
            {
                std::fprintf(stderr, "tavik: --select needs an entity number\n");
                return 2;
            }
            request.m_nSelect = n;
        }
        request.m_strTab = parser.value(optTab);
        request.m_strFilter = parser.value(optFilter);
        request.m_bDocks = parser.isSet(optDocks);
        if (parser.isSet(optSize))
        {
            request.m_size = CScreenshotRequest::ParseSize(parser.value(optSize));
            if (!request.m_size.isValid())
            {
                std::fprintf(stderr, "tavik: --size needs a size such as 1280x800\n");
                return 2;
            }
        }
        if (parser.isSet(optOver))
        {
            const std::optional<CScreenshotRequest::EOver> nOver = CScreenshotRequest::ParseOver(parser.value(optOver));
            if (!nOver)
            {
                std::fprintf(stderr, "tavik: --over takes frame or add-entity\n");
                return 2;
            }
            request.m_nOver = *nOver;
        }
        // Nobody is there to answer: messages go to the terminal and every
        // question is answered No.
        app.GetHost().SetResponder([](const CQtDocHost::CPrompt& prompt) {
            if (!prompt.m_strText.isEmpty())
                std::fprintf(stderr, "tavik: %s\n", prompt.m_strText.toLocal8Bit().constData());
            CQtDocHost::CAnswer answer;
            answer.m_nButton = prompt.m_nKind == CQtDocHost::PROMPT_MESSAGE ? CQtDocHost::BUTTON_OK
                                                                              : CQtDocHost::BUTTON_NO;
            return answer;
        });
        app.InitInstance(QString(), false);
        QString strError;
        if (!CScreenshot::Take(app, request, strError))
        {
            std::fprintf(stderr, "tavik: %s\n", strError.toLocal8Bit().constData());
            return 1;
        }
        // A picture run leaves the user's settings and recent lists alone.
        return 0;
    }

    app.InitInstance(strFile, true);
    QObject::connect(&app, &CTavikApp::MainWindowClosed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    const int nResult = QApplication::exec();
    app.ExitInstance();
    return nResult;
}
