// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/GameCode.h"

#include <QIcon>
#include <QString>

class CEntity;

// The ten 16 x 16 images of the entity tree and their tool-tip texts. The
// commented-out entity images are the plain ones plus 6.
class CTreeIcons
{
public:
    enum : int
    {
        IMAGE_QUAKE = 0,
        IMAGE_TEAMFORTRESS = 1,
        IMAGE_POINT = 2,
        IMAGE_BRUSH = 3,
        IMAGE_HEXEN2 = 4, // never given to an item
        IMAGE_UNKNOWN = 5,
        IMAGE_QUAKE2 = 6,
        IMAGE_TEAMFORTRESS2 = 7,
        IMAGE_COMMENTED_POINT = 8,
        IMAGE_COMMENTED_BRUSH = 9,
        IMAGE_COUNT = 10,
        COMMENT_OFFSET = 6,
    };

    static int GetGroupImage(EGameCode nGameCode);
    static int GetEntityImage(const CEntity& entity);
    // Empty for an index outside 0..9.
    static QString GetToolTipText(int nImage);
    // The program's own picture from the resources; drawn here when the
    // resources lack it, so the tree never shows an empty image.
    static QIcon GetIcon(int nImage);
    static QPixmap GetPixmap(int nImage);

private:
    static QPixmap Draw(int nImage);
};
