// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Resources.h"

#include <QFile>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void InitTavikResourcesOnce()
{
    Q_INIT_RESOURCE(tavik);
}

void InitTavikResources()
{
    static const bool s_bDone = (InitTavikResourcesOnce(), true);
    (void)s_bDone;
}

QIcon CommandIcon(const char* pszThemeIcon, const char* pszOwnIcon)
{
    InitTavikResources();
    QIcon iconOwn;
    if (pszOwnIcon)
        iconOwn = QIcon(QStringLiteral(":/icons/toolbar/%1.png").arg(QLatin1String(pszOwnIcon)));
    if (pszThemeIcon)
        return QIcon::fromTheme(QLatin1String(pszThemeIcon), iconOwn);
    // A command no standard name covers may still be drawn by a theme
    // that knows the program's own names.
    if (pszOwnIcon)
        return QIcon::fromTheme(QStringLiteral("tavik-") + QLatin1String(pszOwnIcon), iconOwn);
    return iconOwn;
}

QIcon ProgramIcon()
{
    InitTavikResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tavik-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/tavik-48.png"), QSize(48, 48));
    return icon;
}

QString TreeIconPath(int nIndex)
{
    InitTavikResources();
    return QStringLiteral(":/icons/tree/%1.png").arg(nIndex);
}
