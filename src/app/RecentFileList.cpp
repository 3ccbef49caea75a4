// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFileList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

// Holds a bounded list of paths, newest first, and carries it between a settings section and a
// submenu. Add and RemovePath canonicalise what they are given, so one file written two ways
// matches by plain text comparison. For the menu, a path runs through AbbreviatePath,
// GetDisplayName and GetMenuText into UpdateMenu. The list tells nobody of a change, so UpdateMenu
// has to be called again after one.
CRecentFileList::CRecentFileList(EFileKind nKind, QString strSection, QString strPlaceholder, int nSize,
                                 int nMaxDisplayLength)
    : m_nKind(nKind), m_strSection(std::move(strSection)), m_strPlaceholder(std::move(strPlaceholder)), m_nSize(nSize),
      m_nMaxDisplayLength(nMaxDisplayLength)
{
}

// Compares exactly, case included, so the caller passes a canonical path; -1 means not listed.
int CRecentFileList::IndexOf(const QString& strPath) const
{
    for (std::size_t i = 0; i < m_aPaths.size(); ++i)
    {
        if (m_aPaths[i] == strPath)
            return static_cast<int>(i);
    }
    return -1;
}

void CRecentFileList::Add(const QString& strPath)
{
    if (strPath.isEmpty())
        return;
    const QString strCanonical = CanonicalPath(strPath);
    const int nOld = IndexOf(strCanonical);
    // Erasing before inserting keeps entries unique and a full list from losing its oldest: adding
    // c to [a, b, c] gives [c, a, b].
    if (nOld >= 0)
        m_aPaths.erase(m_aPaths.begin() + nOld);
    m_aPaths.insert(m_aPaths.begin(), strCanonical);
    if (static_cast<int>(m_aPaths.size()) > m_nSize)
        m_aPaths.resize(static_cast<std::size_t>(m_nSize));
}

void CRecentFileList::Remove(int nIndex)
{
    // The range check lets RemovePath hand over IndexOf's -1 for an unlisted path without harm.
    if (nIndex >= 0 && nIndex < GetSize())
        m_aPaths.erase(m_aPaths.begin() + nIndex);
}

void CRecentFileList::RemovePath(const QString& strPath)
{
    Remove(IndexOf(CanonicalPath(strPath)));
}

QString CRecentFileList::GetDisplayName(int nIndex, const QString& strCurrentDir) const
{
    const QString& strPath = GetAt(nIndex);
    const QFileInfo info(strPath);
    // Both folders are cleaned, so "/maps/" and "/maps" count as the same one.
    if (!strCurrentDir.isEmpty() && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(strCurrentDir))
        return AbbreviatePath(info.fileName(), m_nMaxDisplayLength);
    return AbbreviatePath(strPath, m_nMaxDisplayLength);
}

QString CRecentFileList::GetMenuText(int nIndex, const QString& strCurrentDir) const
{
    QString strName = GetDisplayName(nIndex, strCurrentDir);
    // Doubled only after shortening, so the extra "&" neither counts towards the display length
    // nor gets cut in half.
    strName.replace(QLatin1Char('&'), QLatin1String("&&"));
    // Index 9 gives (9 + 1) % 10 = 0, hence "&0". The name is filled in last, so a "%1" inside it
    // stays as text.
    return QStringLiteral("&%1 %2").arg((nIndex + 1) % 10).arg(strName);
}

void CRecentFileList::ReadList(QSettings& settings)
{
    m_aPaths.clear();
    settings.beginGroup(m_strSection);
    for (int i = 1; i <= m_nSize; ++i)
    {
        const QVariant value = settings.value(QStringLiteral("File%1").arg(i));
        // Skipped entries leave no hole: with only File1 and File3 stored, they become indexes 0
        // and 1.
        const QString strPath = value.canConvert<QString>() ? value.toString() : QString();
        // A damaged or repeated entry is skipped rather than shown.
        if (!strPath.isEmpty() && IndexOf(strPath) < 0)
            m_aPaths.push_back(strPath);
    }
    settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const
{
    settings.beginGroup(m_strSection);
    for (int i = 1; i <= m_nSize; ++i)
    {
        const QString strKey = QStringLiteral("File%1").arg(i);
        // Keys past the end are removed, or the next ReadList would bring old entries back; with 3
        // paths and a size of 10, File4 to File10 go.
        if (i <= GetSize())
            settings.setValue(strKey, GetAt(i - 1));
        else
            settings.remove(strKey);
    }
    settings.endGroup();
}

void CRecentFileList::UpdateMenu(QMenu& menu, QAction& placeholder, const std::vector<QAction*>& apEntries,
                                 const QString& strCurrentDir) const
{
    // Qt deletes actions that the menu itself owns here, so the placeholder and the entries need
    // another owner to be reused.
    menu.clear();
    if (m_aPaths.empty())
    {
        placeholder.setEnabled(false);
        menu.addAction(&placeholder);
        menu.menuAction()->setEnabled(false);
        return;
    }
    for (int i = 0; i < GetSize() && i < static_cast<int>(apEntries.size()); ++i)
    {
        QAction* pEntry = apEntries[static_cast<std::size_t>(i)];
        pEntry->setText(GetMenuText(i, strCurrentDir));
        // The menu shortens the path; the prompt and the tip tell where
        // the file lies, so two files of one name can be told apart.
        const QString strFolder = QDir::toNativeSeparators(QFileInfo(GetAt(i)).absolutePath());
        pEntry->setStatusTip(QStringLiteral("Open this document from %1").arg(strFolder));
        pEntry->setToolTip(QDir::toNativeSeparators(GetAt(i)));
        menu.addAction(pEntry);
    }
    menu.setToolTipsVisible(true);
    menu.menuAction()->setEnabled(true);
}

QString CRecentFileList::CanonicalPath(const QString& strPath)
{
    // Without this an empty path would turn into the current directory.
    if (strPath.isEmpty())
        return strPath;
    // Made absolute as text: going through the system's encoding would
    // lose the bytes of a name that is not UTF-8.
    const QString strAbsolute =
        QDir::isAbsolutePath(strPath) ? strPath : QDir::currentPath() + QLatin1Char('/') + strPath;
    // Works on the text alone: symbolic links are not followed, and the file need not exist.
    return QDir::cleanPath(strAbsolute);
}

QString CRecentFileList::AbbreviatePath(const QString& strPath, int nMax)
{
    if (strPath.size() <= nMax)
        return strPath;
    const QString strDots = QStringLiteral("...");
    const bool bRooted = strPath.startsWith(QLatin1Char('/'));
    QStringList aParts = strPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString strRoot = bRooted ? QStringLiteral("/") : QString();
    // Keep as many trailing components as fit after "root/.../".
    for (qsizetype nKeep = aParts.size() - 1; nKeep >= 1; --nKeep)
    {
        // With nMax 20, "/home/user/maps/castle.map" (26) tries three components (25), then two,
        // and returns "/.../maps/castle.map" (20).
        const QString strTail = aParts.mid(aParts.size() - nKeep).join(QLatin1Char('/'));
        const QString strCandidate = strRoot + strDots + QLatin1Char('/') + strTail;
        if (strCandidate.size() <= nMax)
            return strCandidate;
    }
    const QString strName = aParts.isEmpty() ? strPath : aParts.last();
    if (strName.size() <= nMax)
        return strName;
    // A 12-character name with nMax 10 keeps 7 characters plus the dots. The floor of 0 matters
    // because left() returns the whole string for a negative count.
    return strName.left(std::max(0, nMax - static_cast<int>(strDots.size()))) + strDots;
}
