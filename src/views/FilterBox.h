// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// The filter box above the entity tree: each change of its text filters the
// tree; Enter steps to the next match, Esc clears it. A query that does not
// parse turns the box red and says why in its tool tip.
class CFilterBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit CFilterBox(QWidget* pParent = nullptr);

    void ShowError(const QString& strMessage);
    bool HasError() const { return m_bError; }

signals:
    void stepRequested(bool bBackward);
    // Esc on an empty box: the user is done with it.
    void leaveRequested();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    bool m_bError = false;
};
