// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/ChoiceBox.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace
{
// Sizes a drop-down from its font, a fixed character count and the style's frame, so adding or
// changing entries leaves its hint as it is.
constexpr int kCharacters = 12;
} // namespace

CChoiceBox::CChoiceBox(QWidget* pParent) : QComboBox(pParent)
{
    setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
}

QSize CChoiceBox::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QSize contents(fm.horizontalAdvance(QLatin1Char('X')) * kCharacters, std::max(fm.height(), 14) + 2);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, this);
}

QSize CChoiceBox::minimumSizeHint() const
{
    // With both hints equal, a layout does not squeeze the box below twelve characters.
    return sizeHint();
}
