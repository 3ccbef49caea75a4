// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DefinitionSettings.h"

#include "app/TavikApp.h"
#include "catalogue/BuiltinDefinitions.h"
#include "definitions/DefinitionFiles.h"
#include "definitions/DefinitionsInForce.h"

#include <QFileInfo>
#include <QSettings>

namespace
{
// Decides which definition files serve a map type and puts their classes in force. Session files,
// held only in memory, win over the lists kept in the settings. Apply reads the winning list and
// replaces the definitions in force, and Describe reports on whatever is in force at that moment.
// The setters only record a choice, so a new list changes nothing until Apply runs.
QStringList& SessionFiles()
{
    static QStringList s_a;
    return s_a;
}

QString MapTypeKey(EMapType nMapType)
{
    // The key holds the enum's number (value 2 gives "Map Type 2"), so renumbering EMapType would
    // attach stored lists to other map types.
    return QStringLiteral("Map Type %1").arg(static_cast<int>(nMapType));
}

// Indexed by the value of EMapType in Describe, so the order must follow the enum.
constexpr const char* kMapTypeNames[] = {"Quake", "TeamFortress", "Quake II", "TeamFortress II"};
} // namespace

QStringList CDefinitionSettings::GetFiles(EMapType nMapType)
{
    auto pSettings = CTavikApp::OpenSettings();
    pSettings->beginGroup(QLatin1String(kSection));
    return pSettings->value(MapTypeKey(nMapType)).toStringList();
}

void CDefinitionSettings::SetFiles(EMapType nMapType, const QStringList& aFiles)
{
    auto pSettings = CTavikApp::OpenSettings();
    pSettings->beginGroup(QLatin1String(kSection));
    pSettings->setValue(MapTypeKey(nMapType), aFiles);
}

void CDefinitionSettings::SetSessionFiles(const QStringList& aFiles)
{
    SessionFiles() = aFiles;
}

const QStringList& CDefinitionSettings::GetSessionFiles()
{
    return SessionFiles();
}

QStringList CDefinitionSettings::FilesInForce(EMapType nMapType)
{
    // Session files replace the stored list rather than add to it.
    return SessionFiles().isEmpty() ? GetFiles(nMapType) : SessionFiles();
}

QStringList CDefinitionSettings::Apply(EMapType nMapType)
{
    const QStringList aFiles = FilesInForce(nMapType);
    QStringList aFaults;
    if (aFiles.isEmpty())
    {
        SetDefinitionsInForce(BuiltinDefinitions(nMapType));
        return aFaults;
    }
    std::vector<std::string> aPaths;
    for (const QString& str : aFiles)
        aPaths.push_back(str.toLocal8Bit().toStdString());
    CEntityDefinitions defs = LoadDefinitionFiles(aPaths);
    // Gathered before defs is moved from below. Faults do not hold the definitions back: what was
    // loaded still goes in force.
    for (const CDefinitionError& error : defs.GetErrors())
        aFaults.append(QString::fromLocal8Bit(error.ToString()));
    SetDefinitionsInForce(std::move(defs));
    return aFaults;
}

QString CDefinitionSettings::Describe()
{
    const CEntityDefinitions& defs = DefinitionsInForce();
    // An empty source list is taken to mean the built-in names.
    if (defs.GetSources().empty())
        return QStringLiteral("Built-in %1 names").arg(QLatin1String(kMapTypeNames[static_cast<int>(GetMapType())]));
    QStringList aNames;
    for (const std::string& str : defs.GetSources())
        aNames.append(QFileInfo(QString::fromLocal8Bit(str)).fileName());
    QString strText = aNames.join(QStringLiteral(", "));
    if (!defs.GetErrors().empty())
        strText += defs.GetErrors().size() == 1 ? QStringLiteral(" (1 fault)")
                                                : QStringLiteral(" (%1 faults)").arg(defs.GetErrors().size());
    return strText;
}

bool CDefinitionSettings::TakeOffer(const QString& strFolder)
{
    auto pSettings = CTavikApp::OpenSettings();
    pSettings->beginGroup(QLatin1String(kSection));
    QStringList aOffered = pSettings->value(QStringLiteral("Offered Folders")).toStringList();
    // Folders are compared as plain strings, so another spelling of the same folder counts as new.
    if (aOffered.contains(strFolder))
        return false;
    aOffered.append(strFolder);
    pSettings->setValue(QStringLiteral("Offered Folders"), aOffered);
    return true;
}
