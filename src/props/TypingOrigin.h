// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/EditOrigin.h"

#include <QObject>

class QWidget;

// The edit origin of a box typed into, living as the box's child so that
// it goes with the box.
class CTypingOrigin : public QObject
{
    Q_OBJECT

public:
    // The box's origin, made the first time it is asked for.
    static const CEditOrigin* Of(QWidget* pBox);

private:
    explicit CTypingOrigin(QObject* pParent) : QObject(pParent) {}

    CEditOrigin m_origin;
};
