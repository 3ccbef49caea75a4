// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

class QWidget;

// A page read and driven as text: one line per control in tab order
// (kind, label, value, state), then one "field" line per row of a Fields
// grid (key, value, comment), and "LABEL=VALUE" changes made as a user
// would make them (clicks, a list choice, typing). Bug reports and batch
// edits use it, and so do tests that speak of controls by their labels.
class CPageScript
{
public:
    struct CControl
    {
        QWidget* m_pControl = nullptr;
        QString m_strKind; // check, radio, number, text, list, combo, slider, field
        QString m_strLabel; // "Group/Label" inside a titled group box; a field's key
        QString m_strValue;
        QString m_strState; // enabled or disabled, then ",hidden"; a field's comment
    };

    // The controls of a page, in tab order.
    static std::vector<CControl> Describe(QWidget& page);
    // Tab-separated, one line each.
    static QString Format(const std::vector<CControl>& aControls);

    // The control whose label (whole, or after its group's "Title/") is
    // strLabel, or else the only one whose label ends with it; null with the reason (naming the candidates).
    static QWidget* Find(QWidget& page, const QString& strLabel, QString& strError);
    // Makes the change as a user would: a check box or radio button is
    // clicked when its state differs from VALUE (0 or 1), a list gets the
    // entry whose text is VALUE, a box is cleared and VALUE typed (\n in a
    // multi-line box is a line break), a slider is moved. False with the
    // reason when the control cannot take it, or does not end up showing
    // exactly VALUE (a number box also not out of its range).
    static bool Set(QWidget& page, const QString& strLabel, const QString& strValue, QString& strError);

    static QString LabelOf(QWidget& page, QWidget* pControl);

private:
    static bool Change(QWidget& page, QWidget* p, const QString& strValue, QString& strError);
};
