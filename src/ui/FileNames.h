// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include <string>

// File names are the bytes the file system holds, not entity text: they
// go through the system's file-name encoding so that any name the user
// can pick also opens. Entity text keeps to Latin-1 (Latin1.h).
inline QString FromStdPath(const std::string& strPath)
{
    return QFile::decodeName(QByteArray(strPath.data(), static_cast<qsizetype>(strPath.size())));
}

inline std::string ToStdPath(const QString& strPath)
{
    const QByteArray a = QFile::encodeName(strPath);
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}
