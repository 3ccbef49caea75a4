// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TreeIcons.h"

#include "catalogue/Catalogue.h"
#include "model/Entity.h"
#include "ui/Resources.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace
{
// Chooses, loads and, where needed, paints the tree's small images, and gives each a tool tip.
// GetGroupImage and GetEntityImage turn a game code or an entity into an image number, which
// GetToolTipText, GetPixmap and GetIcon take. GetIcon builds on GetPixmap, which tries the
// resource file first and falls back to Draw and its painting helpers. Pixmaps and icons are kept
// in static arrays after their first use. The image number indexes this table and both caches, so
// the order here must follow the enum.
constexpr std::array<const char*, CTreeIcons::IMAGE_COUNT> kToolTips = {
    "Quake Entity Type",
    "TeamFortress Entity Type",
    "Point Entity",
    "Entity tied to Brushes",
    "Hexen II Entity Type",
    "Unknown Entity Type",
    "Quake II Entity Type",
    "TeamFortress II Entity Type",
    "Commented Out Point Entity",
    "Commented Out Entity tied to Brushes",
};

// A rounded badge with a short game tag, for the group images.
void DrawBadge(QPainter& p, const QColor& fill, const QString& strTag)
{
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    // The half-pixel inset puts the 1 pixel outline on pixel centres: it runs from 0.5 to 15.5 and
    // its stroke fills 0 to 16, so no edge is cut off or blurred.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font;
    // The font shrinks as the tag grows, to fit 16 pixels: "Q" gets 11, "TF" 8 and "TF2" 6.
    font.setPixelSize(strTag.size() > 2 ? 6 : (strTag.size() > 1 ? 8 : 11));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, strTag);
}

// A small cube: an entity tied to brushes.
void DrawCube(QPainter& p, const QColor& face)
{
    // The front is an 8 x 8 square; the top and side reach its far edges by a shift of 4 right and
    // 4 up. They share corners such as (10.5, 6.5), so moving one face means moving the others.
    QPainterPath front;
    front.addRect(QRectF(2.5, 6.5, 8, 8));
    QPainterPath top;
    top.moveTo(2.5, 6.5);
    top.lineTo(6.5, 2.5);
    top.lineTo(14.5, 2.5);
    top.lineTo(10.5, 6.5);
    top.closeSubpath();
    QPainterPath side;
    side.moveTo(10.5, 6.5);
    side.lineTo(14.5, 2.5);
    side.lineTo(14.5, 10.5);
    side.lineTo(10.5, 14.5);
    side.closeSubpath();
    p.setPen(QPen(face.darker(220), 1));
    p.setBrush(face);
    p.drawPath(front);
    p.setBrush(face.lighter(130));
    p.drawPath(top);
    p.setBrush(face.darker(130));
    p.drawPath(side);
}

// A diamond on a short stem: an entity at one point.
void DrawPoint(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(fill.darker(220), 1));
    // The stem goes first: it starts at y 11, and the diamond, whose tip is at 11.5, is then
    // painted over its upper end.
    p.drawLine(QPointF(8, 11), QPointF(8, 15));
    QPainterPath diamond;
    diamond.moveTo(8, 1.5);
    diamond.lineTo(13.5, 6.5);
    diamond.lineTo(8, 11.5);
    diamond.lineTo(2.5, 6.5);
    diamond.closeSubpath();
    p.setBrush(fill);
    p.drawPath(diamond);
}

// Two slashes over the picture: the entity is commented out.
void DrawCommentMark(QPainter& p)
{
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.drawLine(QPointF(1, 15), QPointF(6, 9));
    p.drawLine(QPointF(5, 15), QPointF(10, 9));
}
} // namespace

// Game codes without a case of their own share the unknown image.
int CTreeIcons::GetGroupImage(EGameCode nGameCode)
{
    switch (nGameCode)
    {
    case GAME_QUAKE:
        return IMAGE_QUAKE;
    case GAME_TEAMFORTRESS:
        return IMAGE_TEAMFORTRESS;
    case GAME_QUAKE2:
        return IMAGE_QUAKE2;
    case GAME_TEAMFORTRESS2:
        return IMAGE_TEAMFORTRESS2;
    default:
        return IMAGE_UNKNOWN;
    }
}

int CTreeIcons::GetEntityImage(const CEntity& entity)
{
    // The offset works for both kinds only while they stay the same distance from their commented
    // images: point 2 becomes 8, brush 3 becomes 9.
    const int nImage = entity.m_bHasBrushes ? IMAGE_BRUSH : IMAGE_POINT;
    return entity.m_bCommented ? nImage + COMMENT_OFFSET : nImage;
}

QString CTreeIcons::GetToolTipText(int nImage)
{
    if (nImage < 0 || nImage >= IMAGE_COUNT)
        return QString();
    return QString::fromLatin1(kToolTips[static_cast<std::size_t>(nImage)]);
}

QPixmap CTreeIcons::GetPixmap(int nImage)
{
    // A null entry means not made yet. Being local, the array is built at the first call and not
    // at program start, before the QGuiApplication a QPixmap needs.
    static std::array<QPixmap, IMAGE_COUNT> s_aPixmaps;
    if (nImage < 0 || nImage >= IMAGE_COUNT)
        return QPixmap();
    QPixmap& pixmap = s_aPixmaps[static_cast<std::size_t>(nImage)];
    if (pixmap.isNull())
    {
        const QString strPath = TreeIconPath(nImage);
        if (QFile::exists(strPath))
            pixmap.load(strPath);
        // A failed load leaves the pixmap null; a picture of another size is also replaced by the
        // drawn one.
        if (pixmap.isNull() || pixmap.size() != QSize(16, 16))
            pixmap = Draw(nImage);
    }
    return pixmap;
}

QIcon CTreeIcons::GetIcon(int nImage)
{
    static std::array<QIcon, IMAGE_COUNT> s_aIcons;
    if (nImage < 0 || nImage >= IMAGE_COUNT)
        return QIcon();
    QIcon& icon = s_aIcons[static_cast<std::size_t>(nImage)];
    if (icon.isNull())
    {
        const QPixmap pixmap = GetPixmap(nImage);
        // Given only a Normal pixmap, Qt would derive a tinted one for selected rows, so both
        // modes are set.
        icon.addPixmap(pixmap, QIcon::Normal);
        // The selected image is the same picture.
        icon.addPixmap(pixmap, QIcon::Selected);
    }
    return icon;
}

QPixmap CTreeIcons::Draw(int nImage)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined contents, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (nImage)
    {
    case IMAGE_QUAKE:
        DrawBadge(p, QColor(128, 78, 36), QStringLiteral("Q"));
        break;
    case IMAGE_TEAMFORTRESS:
        DrawBadge(p, QColor(36, 84, 160), QStringLiteral("TF"));
        break;
    case IMAGE_HEXEN2:
        DrawBadge(p, QColor(110, 40, 120), QStringLiteral("H2"));
        break;
    case IMAGE_UNKNOWN:
        DrawBadge(p, QColor(120, 120, 120), QStringLiteral("?"));
        break;
    case IMAGE_QUAKE2:
        DrawBadge(p, QColor(60, 120, 50), QStringLiteral("Q2"));
        break;
    case IMAGE_TEAMFORTRESS2:
        DrawBadge(p, QColor(30, 120, 140), QStringLiteral("TF2"));
        break;
    case IMAGE_POINT:
        DrawPoint(p, QColor(230, 180, 40));
        break;
    case IMAGE_BRUSH:
        DrawCube(p, QColor(90, 140, 210));
        break;
    case IMAGE_COMMENTED_POINT:
        DrawPoint(p, QColor(170, 170, 170));
        // The mark comes after the picture, or the shape would cover it.
        DrawCommentMark(p);
        break;
    case IMAGE_COMMENTED_BRUSH:
        DrawCube(p, QColor(170, 170, 170));
        DrawCommentMark(p);
        break;
    default:
        break;
    }
    return pixmap;
}
