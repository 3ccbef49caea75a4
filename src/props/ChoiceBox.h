// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A list of choices sized for a dozen characters, not for its longest
// choice: measuring every text of every list is most of what laying out a
// page of lists costs, and the page's form widens the box to its column
// anyway.
class CChoiceBox : public QComboBox
{
public:
    explicit CChoiceBox(QWidget* pParent = nullptr) : QComboBox(pParent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
