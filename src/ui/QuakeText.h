// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QFontMetrics;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// Text as the game draws it. Its font has 256 characters: a byte with the
// high bit set is the character without it in a second colour, and some
// control bytes are pictures (brackets and digits in that colour, dots,
// the pieces of a slider). Every function takes or gives the bytes as a
// Latin-1 string, so nothing here changes what is stored.
//
// A line edit cannot colour or redraw single characters, so a box holds a
// byte the game draws differently as its picture followed by three
// invisible marks that spell the byte; ToBox and FromBox convert, and the
// marks keep the cursor from stopping inside such a character.
class CQuakeText
{
public:
    // A stretch of characters drawn in one colour.
    struct SRun
    {
        QString m_strGlyphs;
        bool m_bSecond = false;
    };

    // What the game draws for a byte, and whether in its second colour.
    static QChar Glyph(uchar nByte);
    static bool IsSecond(uchar nByte);
    // Whether a character of a Latin-1 string is drawn as itself in the
    // normal colour (printable ASCII, and what the game never draws here:
    // the end of a string, tabs, line breaks).
    static bool IsPlain(QChar ch);
    static bool HasSpecial(const QString& strBytes);

    static QList<SRun> Runs(const QString& strBytes);
    // The characters the game draws, without their colours.
    static QString Glyphs(const QString& strBytes);

    // A box's text for bytes, and the bytes of a box's text. FromBox keeps
    // any character without marks as it is.
    static QString ToBox(const QString& strBytes);
    static QString FromBox(const QString& strBox);
    // The same for the text of a box of several lines (a document's raw
    // text or selection), whose line and paragraph separators are line feeds.
    static QString FromLinesBox(QString strBox);
    static bool IsMark(QChar ch);
    // Where a box's text has characters of the second colour: start and
    // length, in the box's characters.
    static QList<std::pair<int, int>> SecondRanges(const QString& strBox);
    // The bytes with the high bit set (bSet) or cleared, where the other
    // form is a printable character that can be stored.
    static QString WithHighBit(const QString& strBytes, bool bSet);

    // The second colour on a background: a dark or a light rust, whichever
    // reads better.
    static QColor SecondColour(const QColor& background);
    // Draws one line in the painter's font, normal characters in colorText,
    // the others in colorSecond, cut with an ellipsis at the rectangle's
    // right edge; vertically centred. Returns the width drawn.
    static int Draw(QPainter* pPainter, const QRect& rc, const QString& strBytes, const QColor& colorText,
                    const QColor& colorSecond);
    static int Width(const QFontMetrics& fm, const QString& strBytes);
    // Draws an item of a view (option as the delegate prepared it) with its
    // text as the game draws it; false, drawing nothing, when the text is
    // plain and the style may draw it as usual.
    static bool PaintItem(QPainter* pPainter, const QStyleOptionViewItem& option);
};
