// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// The detection entity's team menu box: several lines, centred, typed
// letters in capitals (the game's menus are), and the refusals of every
// other box of the program: no double quote, nothing outside Latin-1.
class CMenuEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CMenuEdit(QWidget* pParent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void insertFromMimeData(const QMimeData* pSource) override;

private:
    // False, with the reason on the status bar, for text that cannot go in.
    bool Accept(const QString& strText);
};
