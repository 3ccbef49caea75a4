// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A list of choices that takes the width of its column, as the text
// boxes beside it do, and asks for a dozen characters at least instead
// of measuring every choice's text: that measuring is most of what laying
// out a page of lists costs.
class CChoiceBox : public QComboBox
{
public:
    explicit CChoiceBox(QWidget* pParent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
