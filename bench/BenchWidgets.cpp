// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchWidgets.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace
{
// Receives Qt's messages once PrepareWidgetBench has installed it; what passes the filter goes to
// stderr, keeping stdout for the benchmark's figures.
void DropPlatformNotes(QtMsgType nType, const QMessageLogContext&, const QString& strMessage)
{
    if (nType == QtDebugMsg || nType == QtInfoMsg ||
        strMessage.contains(QStringLiteral("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", strMessage.toLocal8Bit().constData());
    if (nType == QtFatalMsg)
        std::abort();
}
} // namespace

void PrepareWidgetBench()
{
    qInstallMessageHandler(DropPlatformNotes);
    // QApplication picks its platform when constructed, so this has to come earlier; a variable
    // set but empty counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
}
