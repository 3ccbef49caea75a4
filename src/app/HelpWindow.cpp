// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpWindow.h"

#include "ui/Resources.h"

#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

// Builds the manual's window around a text browser, with a toolbar to move through the pages.
// Pages asked for by name go through ShowPage, which loads them from the program's resources, and
// the browser's signals keep the buttons and the window title in step.
CHelpWindow::CHelpWindow(QWidget* pParent) : QWidget(pParent, Qt::Window)
{
    InitTavikResources();
    setWindowTitle(QStringLiteral("Tavik Help"));
    setWindowIcon(ProgramIcon());
    resize(640, 520);

    m_pBrowser = new QTextBrowser(this);
    // Links to the web open in the desktop's browser, pages of the
    // manual open here.
    m_pBrowser->setOpenExternalLinks(true);

    auto* pBar = new QToolBar(this);
    QAction* pBack = pBar->addAction(QStringLiteral("Back"), m_pBrowser, &QTextBrowser::backward);
    QAction* pForward = pBar->addAction(QStringLiteral("Forward"), m_pBrowser, &QTextBrowser::forward);
    pBar->addAction(QStringLiteral("Contents"), this, [this] { ShowPage(QStringLiteral("index.html")); });
    // A new browser has no history, so both start disabled; the signals connected below enable
    // them.
    pBack->setEnabled(false);
    pForward->setEnabled(false);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, pBack, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, pForward, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_pBrowser->documentTitle() + QStringLiteral(" - Tavik Help")); });

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(pBar);
    pLayout->addWidget(m_pBrowser);

    // Closed by Escape, as a reader closes any viewer.
    auto* pClose = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The focus is usually in the browser, a child widget, and Escape must work from there too.
    pClose->setContext(Qt::WidgetWithChildrenShortcut);
    connect(pClose, &QShortcut::activated, this, &QWidget::close);

    // Comes last, so that the first page already sets the title through the connection above.
    ShowPage(QStringLiteral("index.html"));
}

void CHelpWindow::ShowPage(const QString& strPage)
{
    // A bare file name is expected: "options.html" becomes "qrc:/help/options.html".
    m_pBrowser->setSource(QUrl(QStringLiteral("qrc:/help/") + strPage));
}
