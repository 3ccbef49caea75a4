// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ReloadBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// Builds a hidden strip with an icon, a message and two buttons, and shows it once a file name is
// given. The clicks are only passed on as signals, so reading the file again, keeping the window's
// version and hiding the bar are left to the receivers. ShowFor may be called again while the bar
// is up; it replaces the text.
CReloadBar::CReloadBar(QWidget* pParent) : QFrame(pParent)
{
    setObjectName(QStringLiteral("reloadBar"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    // The colours of a tool tip: a note, set apart from the work, not an alarm.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    setPalette(palette);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(6, 3, 6, 3);
    auto* pIcon = new QLabel(this);
    const int nIcon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(nIcon, nIcon));
    m_pLabel = new QLabel(this);
    m_pLabel->setWordWrap(true);
    // Plain text keeps a file name such as a<b>c.map from being read as markup.
    m_pLabel->setTextFormat(Qt::PlainText);
    m_pReload = new QPushButton(QStringLiteral("&Reload"), this);
    m_pReload->setToolTip(QStringLiteral("Read the file again as the other program left it"));
    m_pKeep = new QPushButton(QStringLiteral("&Keep mine"), this);
    m_pKeep->setToolTip(QStringLiteral("Go on with what this window shows; saving asks before overwriting"));
    // In a dialog an auto-default button could be pressed by Enter from another control.
    for (QPushButton* p : {m_pReload, m_pKeep})
        p->setAutoDefault(false);
    pLayout->addWidget(pIcon);
    pLayout->addWidget(m_pLabel, 1);
    pLayout->addWidget(m_pReload);
    pLayout->addWidget(m_pKeep);
    // Reached by F6, the keyboard lands on Reload.
    setFocusProxy(m_pReload);
    connect(m_pReload, &QPushButton::clicked, this, &CReloadBar::reloadRequested);
    connect(m_pKeep, &QPushButton::clicked, this, &CReloadBar::keepRequested);
    // Hidden explicitly, a child widget stays hidden when its parent is shown.
    hide();
}

void CReloadBar::ShowFor(const QString& strFileName)
{
    m_pLabel->setText(QStringLiteral("%1 was changed by another program.").arg(strFileName));
    show();
}
