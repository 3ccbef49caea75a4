// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The bar above the tree that says another program changed the open file
// and offers to read it again or to keep the window's version. It asks
// nothing by itself and never takes the focus from the work.
class CReloadBar : public QFrame
{
    Q_OBJECT

public:
    explicit CReloadBar(QWidget* pParent = nullptr);

    // Shows the bar naming the file.
    void ShowFor(const QString& strFileName);
    QLabel* GetLabel() const { return m_pLabel; }
    QPushButton* GetReloadButton() const { return m_pReload; }
    QPushButton* GetKeepButton() const { return m_pKeep; }

signals:
    void reloadRequested();
    void keepRequested();

private:
    QLabel* m_pLabel;
    QPushButton* m_pReload;
    QPushButton* m_pKeep;
};
