// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutDlg.h"

#include "model/ProgramInfo.h"
#include "ui/Latin1.h"
#include "ui/Resources.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Builds a modal box of fixed size with the program's icon, name, purpose, licence and a link
// above an OK button. The link leads to the given address or, when that is empty, to the bundled
// help. A click is only passed on as homepageRequested, so whoever opens the box must connect that
// signal for the link to do anything.
CAboutDlg::CAboutDlg(const QString& strHomepage, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("About Tavik"));
    setModal(true);

    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(ProgramIcon().pixmap(48, 48));
    pIcon->setAlignment(Qt::AlignTop);

    // The label finds the tags and shows rich text, so the name is escaped to keep its characters
    // from being read as markup.
    auto* pName = new QLabel(QStringLiteral("<b>%1</b> version %2")
                                 .arg(ToQString(ProgramName()).toHtmlEscaped(), ToQString(ProgramVersion())),
                             this);
    auto* pWhat = new QLabel(QStringLiteral("Entity editor for Quake, TeamFortress and Quake II maps,\n"
                                            "entity files and compiled maps."),
                             this);
    pWhat->setTextFormat(Qt::PlainText);
    auto* pLicence = new QLabel(QStringLiteral("Tavik is free software: you may share and change it under the\n"
                                               "GNU General Public License, version 3 or (at your option) any\n"
                                               "later version. It comes with no warranty."),
                                this);
    pLicence->setTextFormat(Qt::PlainText);

    m_pLink = new QLabel(this);
    m_pLink->setTextFormat(Qt::RichText);
    // Without a web address of its own the program points at the help
    // that comes with it.
    const bool bAddress = !strHomepage.isEmpty();
    const QString strTarget = bAddress ? strHomepage : QStringLiteral("help:index.html");
    const QString strShown = bAddress ? strHomepage : QStringLiteral("Tavik Help");
    // Both texts go in by one call of arg, in a single pass: a "%20" within the address is not
    // taken for a place to fill, as it could be with chained calls.
    m_pLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(strTarget.toHtmlEscaped(), strShown.toHtmlEscaped()));
    m_pLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Were this on, QLabel would open the link itself and not emit linkActivated.
    m_pLink->setOpenExternalLinks(false);
    m_pLink->setCursor(Qt::PointingHandCursor);
    m_pLink->setToolTip(bAddress ? strHomepage : QStringLiteral("The help pages that come with Tavik"));
    connect(m_pLink, &QLabel::linkActivated, this, [this](const QString& strLink) { emit homepageRequested(strLink); });

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* pText = new QVBoxLayout;
    pText->addWidget(pName);
    pText->addWidget(pWhat);
    pText->addWidget(pLicence);
    pText->addWidget(m_pLink);
    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pIcon);
    pTop->addLayout(pText, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addWidget(pButtons);
    // Comes last, as the size hint counts only what the layout already holds.
    setFixedSize(sizeHint());
}
