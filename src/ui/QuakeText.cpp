// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QuakeText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <QRect>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace
{
// Variation selectors: invisible, and they join the character before them
// into one for the cursor. Three base-8 digits spell a byte; the last two
// selectors (text and emoji presentation) are never used.
constexpr char16_t kMarkBase = 0xFE04;
// A special character therefore takes kMarks + 1 = 4 places in a box. The first shift in ToBox, 6,
// depends on this count too.
constexpr int kMarks = 3;

// The pictures of the bytes below 32 (and of their high-bit twins).
constexpr char16_t kControlGlyphs[32] = {
    u' ',      u'\u25A1', u'\u25A1', u'\u25A1', u'\u25A1', u'\u2022', u'\u25A1', u'\u25A1',
    u'\u25A1', u'\u25A1', u'\u25A1', u'\u25A0', u' ',      u'\u25B6', u'\u2022', u'\u2022',
    u'[',      u']',      u'0',      u'1',      u'2',      u'3',      u'4',      u'5',
    u'6',      u'7',      u'8',      u'9',      u'\u2022', u'<',      u'=',      u'>',
};

// Relative luminance, from 0 for black to 1 for white: each sRGB channel is made linear before the
// weighted sum.
double Luminance(const QColor& color)
{
    const auto fnLinear = [](double d) { return d <= 0.03928 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4); };
    return 0.2126 * fnLinear(color.redF()) + 0.7152 * fnLinear(color.greenF()) + 0.0722 * fnLinear(color.blueF());
}

// The order of the colours does not matter. The ratio runs from 1 for equal luminance to 21 for
// black on white, (1 + 0.05) / (0 + 0.05).
double Contrast(const QColor& a, const QColor& b)
{
    const double dA = Luminance(a);
    const double dB = Luminance(b);
    return (std::max(dA, dB) + 0.05) / (std::min(dA, dB) + 0.05);
}
} // namespace

QChar CQuakeText::Glyph(uchar nByte)
{
    // Dropping the high bit first gives both twins one picture: 0x41 and 0xC1 are both 'A', and
    // only IsSecond tells them apart.
    const uchar nLow = nByte & 0x7F;
    if (nLow < 0x20)
        return QChar(kControlGlyphs[nLow]);
    if (nLow == 0x7F)
        return QChar(u'\u2190');
    return QChar(nLow);
}

bool CQuakeText::IsSecond(uchar nByte)
{
    // The low range matches the brackets and digits of kControlGlyphs, from entry 16, '[', to
    // entry 27, '9'.
    return nByte >= 0x80 || (nByte >= 0x10 && nByte <= 0x1B);
}

bool CQuakeText::IsPlain(QChar ch)
{
    const char16_t n = ch.unicode();
    // Characters above 0xFF count as plain, so the casts to uchar made after this test never cut a
    // character short.
    return (n >= 0x20 && n < 0x7F) || n > 0xFF || n == 0 || n == u'\t' || n == u'\n' || n == u'\r';
}

bool CQuakeText::HasSpecial(const QString& strBytes)
{
    return std::any_of(strBytes.begin(), strBytes.end(), [](QChar ch) { return !IsPlain(ch); });
}

QList<CQuakeText::SRun> CQuakeText::Runs(const QString& strBytes)
{
    QList<SRun> aRuns;
    for (const QChar ch : strBytes)
    {
        const bool bPlain = IsPlain(ch);
        const bool bSecond = !bPlain && IsSecond(static_cast<uchar>(ch.unicode()));
        // A new run starts only where the colour changes: a, b, 0xC1, c gives "ab", "A" and "c",
        // the middle one in the second colour.
        if (aRuns.isEmpty() || aRuns.back().m_bSecond != bSecond)
            aRuns.append(SRun{QString(), bSecond});
        aRuns.back().m_strGlyphs += bPlain ? ch : Glyph(static_cast<uchar>(ch.unicode()));
    }
    return aRuns;
}

// Each character is replaced by exactly one, so a position in the result is the same position in
// the bytes. Draw relies on this.
QString CQuakeText::Glyphs(const QString& strBytes)
{
    QString str = strBytes;
    for (QChar& ch : str)
    {
        if (!IsPlain(ch))
            ch = Glyph(static_cast<uchar>(ch.unicode()));
    }
    return str;
}

bool CQuakeText::IsMark(QChar ch)
{
    return ch.unicode() >= kMarkBase && ch.unicode() < kMarkBase + 8;
}

QString CQuakeText::ToBox(const QString& strBytes)
{
    if (!HasSpecial(strBytes))
        return strBytes;
    QString str;
    str.reserve(strBytes.size() * 2);
    for (const QChar ch : strBytes)
    {
        if (IsPlain(ch))
        {
            str += ch;
            continue;
        }
        const uchar nByte = static_cast<uchar>(ch.unicode());
        str += Glyph(nByte);
        // Writes the byte's octal digits, highest first. 0xC1 is 301 in octal, so it becomes 'A'
        // followed by U+FE07, U+FE04 and U+FE05.
        for (int nShift = 6; nShift >= 0; nShift -= 3)
            str += QChar(static_cast<char16_t>(kMarkBase + ((nByte >> nShift) & 7)));
    }
    return str;
}

QString CQuakeText::FromBox(const QString& strBox)
{
    QString str;
    str.reserve(strBox.size());
    const qsizetype nSize = strBox.size();
    for (qsizetype i = 0; i < nSize; ++i)
    {
        const QChar ch = strBox.at(i);
        if (IsMark(ch))
            continue; // one without its character: nothing to keep
        // All three marks must be there. With fewer, the character is kept as it stands and the
        // loose marks are dropped on the next rounds.
        if (i + kMarks < nSize && IsMark(strBox.at(i + 1)) && IsMark(strBox.at(i + 2)) && IsMark(strBox.at(i + 3)))
        {
            int nByte = 0;
            for (int k = 1; k <= kMarks; ++k)
                nByte = nByte * 8 + (strBox.at(i + k).unicode() - kMarkBase);
            // Three octal digits reach 511, so the mask keeps the result within a byte even for
            // marks ToBox would not write.
            str += QChar(static_cast<char16_t>(nByte & 0xFF));
            // Steps over the marks; the loop's own increment then moves past the character.
            i += kMarks;
            continue;
        }
        str += ch;
    }
    return str;
}

QString CQuakeText::FromLinesBox(QString strBox)
{
    // Separators are swapped one for one, which leaves every mark right behind its character for
    // FromBox.
    for (QChar& c : strBox)
    {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return FromBox(strBox);
}

QList<std::pair<int, int>> CQuakeText::SecondRanges(const QString& strBox)
{
    QList<std::pair<int, int>> aRanges;
    const qsizetype nSize = strBox.size();
    for (qsizetype i = 0; i < nSize; ++i)
    {
        if (i + kMarks >= nSize || IsMark(strBox.at(i)) || !IsMark(strBox.at(i + 1)))
            continue;
        const QString strBytes = FromBox(strBox.mid(i, kMarks + 1));
        // An incomplete set of marks decodes to more than one character and is passed over, as
        // FromBox would not read it as a byte either.
        if (strBytes.size() != 1 || !IsSecond(static_cast<uchar>(strBytes.at(0).unicode())))
            continue;
        const int nStart = static_cast<int>(i);
        // Neighbours are merged: a character at 5 gives start 5, length 4, and the next one, at 9,
        // extends it to length 8.
        if (!aRanges.isEmpty() && aRanges.back().first + aRanges.back().second == nStart)
            aRanges.back().second += kMarks + 1;
        else
            aRanges.append({nStart, kMarks + 1});
        i += kMarks;
    }
    return aRanges;
}

QString CQuakeText::WithHighBit(const QString& strBytes, bool bSet)
{
    QString str = strBytes;
    for (QChar& ch : str)
    {
        const char16_t n = ch.unicode();
        // Control bytes, line breaks among them, stay as they are. 0x41 becomes 0xC1 and back,
        // while 0x80 to 0x9F are not cleared because that would give control bytes.
        if (bSet && n >= 0x20 && n <= 0x7F)
            ch = QChar(static_cast<char16_t>(n | 0x80));
        // Clearing never makes a double quote: a value cannot hold one.
        else if (!bSet && n >= 0xA0 && n <= 0xFF && n != 0xA2)
            ch = QChar(static_cast<char16_t>(n & 0x7F));
    }
    return str;
}

QColor CQuakeText::SecondColour(const QColor& background)
{
    const QColor dark(0x9A, 0x34, 0x12);
    const QColor light(0xFD, 0xBA, 0x74);
    // On white the dark rust wins, on black the light one; a tie goes to the dark.
    return Contrast(dark, background) >= Contrast(light, background) ? dark : light;
}

int CQuakeText::Width(const QFontMetrics& fm, const QString& strBytes)
{
    return fm.horizontalAdvance(Glyphs(strBytes));
}

int CQuakeText::Draw(QPainter* pPainter, const QRect& rc, const QString& strBytes, const QColor& colorText,
                     const QColor& colorSecond)
{
    const QFontMetrics fm = pPainter->fontMetrics();
    const QString strGlyphs = Glyphs(strBytes);
    // Cut as a whole, so that the ellipsis comes where the plain text's would.
    const QString strShown = fm.elidedText(strGlyphs, Qt::ElideRight, rc.width());
    // The last character of a cut text is the ellipsis: 10 glyphs cut to 6 characters keep 5. The
    // count applies to the bytes as well, since Glyphs maps one to one.
    const qsizetype nKept = strShown == strGlyphs ? strGlyphs.size() : std::max<qsizetype>(0, strShown.size() - 1);
    // Text is drawn from its baseline. In a rectangle 20 high at top 0, a font of height 14 and
    // ascent 11 gets 3 + 11 = 14.
    const int nBaseline = rc.top() + (rc.height() - fm.height()) / 2 + fm.ascent();
    int nX = rc.left();
    pPainter->save();
    for (const SRun& run : Runs(strBytes.left(nKept)))
    {
        pPainter->setPen(run.m_bSecond ? colorSecond : colorText);
        pPainter->drawText(QPoint(nX, nBaseline), run.m_strGlyphs);
        nX += fm.horizontalAdvance(run.m_strGlyphs);
    }
    if (nKept < strGlyphs.size())
    {
        // The ellipsis belongs to no byte, so it takes the normal colour even after a run in the
        // second one.
        const QString strEllipsis = strShown.right(strShown.size() - nKept);
        pPainter->setPen(colorText);
        pPainter->drawText(QPoint(nX, nBaseline), strEllipsis);
        nX += fm.horizontalAdvance(strEllipsis);
    }
    pPainter->restore();
    return nX - rc.left();
}

bool CQuakeText::PaintItem(QPainter* pPainter, const QStyleOptionViewItem& option)
{
    // Tested before anything is painted, so on false the caller can let the style draw the whole
    // item.
    if (!HasSpecial(option.text))
        return false;
    // The item without its text, then the text.
    QStyleOptionViewItem opt = option;
    opt.text.clear();
    const QStyle* pStyle = opt.widget ? opt.widget->style() : QApplication::style();
    pStyle->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, opt.widget);
    // Asked with the full option, not the copy without text, because the style lays out the text's
    // rectangle from the text.
    const QRect rcText = pStyle->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
    const bool bSelected = option.state & QStyle::State_Selected;
    // Disabled is tested first, so a disabled item in an active window still gets the disabled
    // colours.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    const QColor colorText = option.palette.color(group, bSelected ? QPalette::HighlightedText : QPalette::Text);
    // A selected item is painted on the highlight colour, so the second colour must be chosen
    // against that.
    const QColor colorBack = option.palette.color(group, bSelected ? QPalette::Highlight : QPalette::Base);
    // The margin the style keeps inside the text's rectangle.
    const int nMargin = pStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    pPainter->save();
    // Draw measures and paints with the painter's font, so the item's font has to be set before
    // the call.
    pPainter->setFont(option.font);
    Draw(pPainter, rcText.adjusted(nMargin, 0, -nMargin, 0), option.text, colorText, SecondColour(colorBack));
    pPainter->restore();
    return true;
}
