// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/MapType.h"

#include <QString>
#include <QStringList>

// Which definition files serve each map type: kept in the settings, or
// given for one session with --definitions. Applying them puts the
// definitions in force: the files' classes, or the built-in names when no
// file is set.
class CDefinitionSettings
{
public:
    static constexpr const char* kSection = "Entity Definitions";

    static QStringList GetFiles(EMapType nMapType);
    static void SetFiles(EMapType nMapType, const QStringList& aFiles);
    // Files for this session, whatever the map type; empty: the settings.
    static void SetSessionFiles(const QStringList& aFiles);
    static const QStringList& GetSessionFiles();
    // The files that serve the map type now.
    static QStringList FilesInForce(EMapType nMapType);

    // Reads the files in force (or takes the built-in names) and puts them
    // in force. The faults, one located line each, come back.
    static QStringList Apply(EMapType nMapType);
    // For the status bar: which definitions are in force.
    static QString Describe();

    // Whether a folder's definition file was already offered; marks it offered.
    static bool TakeOffer(const QString& strFolder);
};
