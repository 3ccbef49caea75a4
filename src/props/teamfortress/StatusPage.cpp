// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/StatusPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// Builds the page for status queries: four check boxes with item numbers, and below them two
// frames with three messages each, one frame for the owning team and one for the others. Labels,
// field keys and help come from small tables, so both frames are made by the same loop. The text
// boxes are bound after the layout, in an order of their own. The two overrides then retitle the
// page for the detection entity and grey the numbers whose check box is off.
CStatusPage::CStatusPage(CTavikDoc& doc, QWidget* pParent) : CTeamFortressPage(doc, QStringLiteral("Status"), pParent)
{
    static const char* const kOrdinals[] = {"First", "Second", "Third", "Fourth"};
    static const char* const kQuery[] = {"display_item_status1", "display_item_status2", "display_item_status3",
                                         "display_item_status4"};
    QGroupBox* pQuery = Group(QStringLiteral("Goal Items to Query:"));
    QGridLayout* pQueryGrid = Grid(pQuery);
    for (int i = 0; i < 4; ++i)
    {
        const QString strHelp = QStringLiteral(
            "The number of a goal item whose whereabouts are reported when a player asks for the status (the "
            "flaginfo command) or activates this goal: at home, moved, or carried by someone.");
        m_apCheck[i] = Check(QLatin1String(kOrdinals[i]), strHelp);
        m_apEdit[i] = NumberBox(strHelp);
        // Pair i takes columns 2i and 2i + 1, so the fourth pair (i = 3) sits in columns 6 and 7.
        pQueryGrid->addWidget(m_apCheck[i], 0, i * 2);
        pQueryGrid->addWidget(m_apEdit[i], 0, i * 2 + 1);
    }

    // One message row for both frames. m_pszWhen ends the help sentence, so it has to read on
    // after "when the item".
    struct CTextRow
    {
        const char* m_pszLabel;
        const char* m_pszOwner;
        const char* m_pszOther;
        const char* m_pszWhen;
        bool m_bNamed;
    };
    static const CTextRow kRows[] = {
        {"Item has been moved:", "team_str_moved", "non_team_str_moved", "lies away from its place", false},
        {"Item has NOT been moved:", "team_str_home", "non_team_str_home", "is at home", false},
        {"Item is being carried:", "team_str_carried", "non_team_str_carried",
         "is carried, followed by the carrier's name", true},
    };
    // Needed only until the bindings below are made; the boxes themselves belong to the widget
    // tree.
    QLineEdit* apOwner[3];
    QLineEdit* apOther[3];
    auto* pPage = Grid(this);
    pPage->addWidget(pQuery, 0, 0);
    int nGroup = 1;
    for (QLineEdit** apBoxes : {apOwner, apOther})
    {
        const bool bOwner = apBoxes == apOwner;
        QGroupBox* pGroup =
            Group(bOwner ? QStringLiteral("Displayed to Owner of Item:") : QStringLiteral("Displayed to Other Teams:"));
        QGridLayout* pGrid = Grid(pGroup);
        for (int i = 0; i < 3; ++i)
        {
            // Giving both texts to one arg call fills %1 and %2 together. For the other teams and
            // row 1 it reads "Shown to the other teams when the item is at home."
            apBoxes[i] = TextBox(
                QStringLiteral("Shown to %1 when the item %2.")
                    .arg(bOwner ? QStringLiteral("the team that owns the item") : QStringLiteral("the other teams"),
                         QLatin1String(kRows[i].m_pszWhen)));
            pGrid->addWidget(Label(QLatin1String(kRows[i].m_pszLabel), apBoxes[i]), i, 0);
            pGrid->addWidget(apBoxes[i], i, 1);
            if (kRows[i].m_bNamed)
                pGrid->addWidget(Label(QStringLiteral("[Player's Name]"), nullptr), i, 2);
        }
        pPage->addWidget(pGroup, nGroup++, 0);
    }
    // nGroup began at 1, below the query frame, and is 3 after the two frames, so the first empty
    // row takes the spare height.
    pPage->setRowStretch(nGroup, 1);

    // The table, in store order.
    for (int i = 0; i < 4; ++i)
        Guarded(m_apCheck[i], m_apEdit[i], kQuery[i]);
    // Indexes into kRows: home is stored before moved, though the page shows moved first. The
    // other teams' texts go before the owner's.
    for (int i : {1, 0, 2})
        Text(apOther[i], kRows[i].m_pszOther);
    for (int i : {1, 0, 2})
        Text(apOwner[i], kRows[i].m_pszOwner);
}

// On other kinds of sheet the title "Status" from the constructor stays.
void CStatusPage::AdaptToSheetKind()
{
    if (IsDetection())
        setWindowTitle(QStringLiteral("flaginfo"));
}

// The four pairs are independent: the third can be on while the first is off.
void CStatusPage::ApplyEnableRules()
{
    for (int i = 0; i < 4; ++i)
        m_apEdit[i]->setEnabled(m_apCheck[i]->isChecked());
}
