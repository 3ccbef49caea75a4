// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/FileKind.h"

#include <QString>
#include <QStringList>

#include <vector>

class QAction;
class QMenu;
class QSettings;

// One of the three recent-file lists (maps, entity files, compiled maps):
// at most ten canonical paths, most recent first, kept in their own
// settings section as "File1".."File10".
class CRecentFileList
{
public:
    CRecentFileList(EFileKind nKind, QString strSection, QString strPlaceholder, int nSize = 10,
                    int nMaxDisplayLength = 30);

    EFileKind GetKind() const { return m_nKind; }
    const QString& GetSection() const { return m_strSection; }
    const QString& GetPlaceholder() const { return m_strPlaceholder; }
    int GetMaxSize() const { return m_nSize; }

    int GetSize() const { return static_cast<int>(m_aPaths.size()); }
    const QString& GetAt(int nIndex) const { return m_aPaths[static_cast<std::size_t>(nIndex)]; }
    int IndexOf(const QString& strPath) const;

    // The path is made canonical first; a path already listed moves to
    // the top, a new one pushes the oldest out of a full list.
    void Add(const QString& strPath);
    void Remove(int nIndex);
    void RemovePath(const QString& strPath);
    void Clear() { m_aPaths.clear(); }

    // The name shown in the menu: the path shortened to the display length,
    // without its folder when it lies in strCurrentDir.
    QString GetDisplayName(int nIndex, const QString& strCurrentDir) const;
    // "&1 name" .. "&9 name", "&0 name" for the tenth, every "&" of the
    // name doubled so that it shows as itself.
    QString GetMenuText(int nIndex, const QString& strCurrentDir) const;

    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;

    // Fills the submenu with the entry actions (entry i is apEntries[i]),
    // or, with an empty list, with the greyed placeholder, greying the
    // submenu's own item too.
    void UpdateMenu(QMenu& menu, QAction& placeholder, const std::vector<QAction*>& apEntries,
                    const QString& strCurrentDir) const;

    // Absolute, with "." and ".." resolved and a single separator between
    // components; a path that cannot be made absolute stays as it is.
    static QString CanonicalPath(const QString& strPath);
    // The path cut to at most nMax characters: whole when it fits, else the
    // root, "...", and as many trailing components as fit; else the bare
    // file name, else the file name's beginning followed by "...".
    static QString AbbreviatePath(const QString& strPath, int nMax);

private:
    EFileKind m_nKind;
    QString m_strSection;
    QString m_strPlaceholder;
    int m_nSize;
    int m_nMaxDisplayLength;
    std::vector<QString> m_aPaths;
};
