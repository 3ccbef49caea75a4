// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;

// The About box: the program's name, version and web page. The web page
// is a link that opens in the desktop's browser; strHomepage is its address.
// With no address the link opens the bundled help instead.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    CAboutDlg(const QString& strHomepage, QWidget* pParent = nullptr);

    QLabel* GetLinkLabel() const { return m_pLink; }

signals:
    // The link was clicked; the application opens the address and reports
    // a failure.
    void homepageRequested(const QString& strAddress);

private:
    QLabel* m_pLink;
};
