// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/TeamFortressPage.h"

#include "catalogue/Catalogue.h"
#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <vector>

// Gives the TeamFortress pages their common parts: tests for the kind of sheet, makers for
// controls that carry their help text, frames and grids with the same spacing, and the table of
// target goals and spawn points. Derived constructors call the makers, bind the controls and put
// them into grids. When a page is first activated, the finished layout is walked to derive the Tab
// order, so pages can create their controls in whatever order suits the bindings.
CTeamFortressPage::CTeamFortressPage(CTavikDoc& doc, const QString& strTitle, QWidget* pParent)
    : CBoundPage(doc, strTitle, pParent)
{
}

QStringList CTeamFortressPage::TeamList()
{
    return {QStringLiteral("Team 1"), QStringLiteral("Team 2"), QStringLiteral("Team 3"), QStringLiteral("Team 4")};
}

// The position in the list equals the skill number. CSpawnBasicPage selects entries 0 and 3 by
// index, so a reordered list would change its defaults.
QStringList CTeamFortressPage::SkillList()
{
    return {QStringLiteral("0.0 (Easy)"), QStringLiteral("1.0 (Medium)"), QStringLiteral("2.0 (Hard)"),
            QStringLiteral("3.0 (Nightmare)")};
}

// Asks for the sheet kind on each call and remembers nothing, as do the four tests after it.
bool CTeamFortressPage::IsGoal() const
{
    return GetSheetKind() == SHEET_GOAL;
}

bool CTeamFortressPage::IsItem() const
{
    return GetSheetKind() == SHEET_GOALITEM;
}

bool CTeamFortressPage::IsTimer() const
{
    return GetSheetKind() == SHEET_TIMER;
}

bool CTeamFortressPage::IsDetection() const
{
    return GetSheetKind() == SHEET_DETECTION;
}

bool CTeamFortressPage::IsSpawn() const
{
    return GetSheetKind() == SHEET_TEAMSPAWN;
}

// The page is only the first parent. Adding the box to a frame's grid moves it under that frame,
// which then owns it, so nobody has to delete it by hand.
QCheckBox* CTeamFortressPage::Check(const QString& strText, const QString& strHelp)
{
    auto* p = new QCheckBox(strText, this);
    p->setWhatsThis(strHelp);
    return p;
}

QRadioButton* CTeamFortressPage::Radio(const QString& strText, const QString& strHelp)
{
    auto* p = new QRadioButton(strText, this);
    p->setWhatsThis(strHelp);
    return p;
}

CNumberEdit* CTeamFortressPage::NumberBox(const QString& strHelp, bool bSigned)
{
    auto* p = new CNumberEdit(this, bSigned);
    p->setWhatsThis(strHelp);
    // Measuring a text costs a shaping pass; a page has dozens of boxes in one font.
    const int nSign = bSigned ? 1 : 0;
    // Slot 0 is for unsigned and slot 1 for signed boxes, and -1 means not measured yet. The font
    // is compared too, so that a box in another font is not given a stale width.
    if (m_anDigitsWidth[nSign] < 0 || m_digitsFont[nSign] != p->font())
    {
        m_digitsFont[nSign] = p->font();
        m_anDigitsWidth[nSign] =
            p->fontMetrics().horizontalAdvance(bSigned ? QStringLiteral("-00000") : QStringLiteral("00000"));
    }
    // A cap and not a fixed width, so a layout can still make the box narrower. If the five digits
    // measure 40 pixels, the cap is 52.
    p->setMaximumWidth(m_anDigitsWidth[nSign] + 12);
    return p;
}

QLineEdit* CTeamFortressPage::TextBox(const QString& strHelp)
{
    auto* p = new QLineEdit(this);
    p->setWhatsThis(strHelp);
    return p;
}

QComboBox* CTeamFortressPage::ListBox(const QStringList& aEntries, const QString& strHelp)
{
    auto* p = new QComboBox(this);
    p->addItems(aEntries);
    p->setWhatsThis(strHelp);
    // The entries never change after this, so the default policy sizes the
    // box to them as AdjustToContents would, without building the popup
    // list of every box up front.
    return p;
}

QComboBox* CTeamFortressPage::SkillBox(const QString& strHelp)
{
    QComboBox* p = ListBox(SkillList(), strHelp);
    p->setEditable(true);
    // Values outside the list can be typed, but NoInsert keeps Enter from adding them as entries,
    // so the indexes 0 to 3 keep their meaning.
    p->setInsertPolicy(QComboBox::NoInsert);
    return p;
}

// The help is copied at this moment, so the control needs its text before it gets its label. A
// null pBuddy gives a bare label, as for units and "[Player's Name]".
QLabel* CTeamFortressPage::Label(const QString& strText, QWidget* pBuddy)
{
    auto* p = new QLabel(strText, this);
    if (pBuddy)
    {
        p->setBuddy(pBuddy);
        p->setWhatsThis(pBuddy->whatsThis());
    }
    return p;
}

QGroupBox* CTeamFortressPage::Group(const QString& strTitle)
{
    return new QGroupBox(strTitle, this);
}

// Only frames the two boxes; making and binding them is left to the caller.
QGroupBox* CTeamFortressPage::SkillGroup(QComboBox* pMin, QComboBox* pMax)
{
    QGroupBox* pSkill = Group(QStringLiteral("Skill Level"));
    QGridLayout* pGrid = Grid(pSkill);
    pGrid->addWidget(Label(QStringLiteral("Minimum"), pMin), 0, 0);
    pGrid->addWidget(pMin, 0, 1);
    pGrid->addWidget(Label(QStringLiteral("Maximum"), pMax), 1, 0);
    pGrid->addWidget(pMax, 1, 1);
    return pSkill;
}

QGridLayout* CTeamFortressPage::Grid(QWidget* pParent)
{
    // Passing the parent installs the grid as its layout. A widget holds one layout only, so call
    // this once for each frame or page.
    auto* p = new QGridLayout(pParent);
    p->setContentsMargins(6, 4, 6, 4);
    p->setHorizontalSpacing(6);
    p->setVerticalSpacing(2);
    return p;
}

void CTeamFortressPage::Enable(std::initializer_list<QWidget*> aWidgets, bool bEnable)
{
    for (QWidget* p : aWidgets)
        p->setEnabled(bEnable);
}

void CTeamFortressPage::Show(std::initializer_list<QWidget*> aWidgets, bool bShow)
{
    for (QWidget* p : aWidgets)
        p->setVisible(bShow);
}

QGroupBox* CTeamFortressPage::TargetTable()
{
    static const char* const kRows[] = {"Remove", "Restore", "Activate", "Inactivate"};
    static const char* const kColumns[] = {"Goal", "Goal Group", "Spawn", "Spawn Group"};
    static const char* const kVerbs[] = {"removes it from the game until something restores it",
                                         "brings it back into the game (inactive goals stay inactive)",
                                         "activates it as if a player had set it off",
                                         "makes it inactive, so that it cannot be set off"};
    static const char* const kWhat[] = {"the goal of this number", "every goal of this group",
                                        "the spawn point of this number", "every spawn point of this group"};
    // Fields by row and column; the last two columns exist for Remove and
    // Restore only.
    static const char* const kKeys[4][4] = {
        {"remove_goal_no", "remove_group_no", "remove_spawnpoint", "remove_spawngroup"},
        {"restore_goal_no", "restore_group_no", "restore_spawnpoint", "restore_spawngroup"},
        {"activate_goal_no", "activate_group_no", nullptr, nullptr},
        {"inactivate_goal_no", "inactivate_group_no", nullptr, nullptr},
    };
    QGroupBox* pGroup = Group(QString());
    QGridLayout* pGrid = Grid(pGroup);
    // Starts out all null, and the cells without a key stay null.
    CNumberEdit* apEdit[4][4] = {};
    for (int c = 0; c < 4; ++c)
        pGrid->addWidget(new QLabel(QLatin1String(kColumns[c]), pGroup), 0, c + 1, Qt::AlignHCenter);
    for (int r = 0; r < 4; ++r)
    {
        pGrid->addWidget(new QLabel(QLatin1String(kRows[r]), pGroup), r + 1, 0);
        for (int c = 0; c < 4; ++c)
        {
            if (!kKeys[r][c])
                continue;
            // For r = 1 and c = 2 the help reads "When this activates it brings it back into the
            // game (inactive goals stay inactive): the spawn point of this number. 0: none."
            apEdit[r][c] = NumberBox(QStringLiteral("When this activates it %1: %2. 0: none.")
                                         .arg(QLatin1String(kVerbs[r]), QLatin1String(kWhat[c])));
            // The headings are plain labels without a buddy, so the box gets its name from row and
            // column, such as "Remove Goal Group".
            apEdit[r][c]->setAccessibleName(
                QStringLiteral("%1 %2").arg(QLatin1String(kRows[r]), QLatin1String(kColumns[c])));
            pGrid->addWidget(apEdit[r][c], r + 1, c + 1);
        }
    }
    // Store order: goals and groups by action, then spawn points.
    const int kOrder[][2] = {{2, 0}, {3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1},
                             {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}};
    // The pairs are row and column, so {2, 0} is activate_goal_no and the last, {1, 3}, is
    // restore_spawngroup. A pair may only name a cell that has a key, since the others hold null
    // pointers; a new key needs a pair here to be bound at all.
    for (const auto& rc : kOrder)
        Number(apEdit[rc[0]][rc[1]], kKeys[rc[0]][rc[1]], 0, 32000);
    return pGroup;
}

namespace
{
// The controls of a grid in reading order. A frame's grid goes by rows.
// The page's own grid goes down each column of a band of rows, a band
// ending where a frame spans the columns.
void CollectControls(QLayout* pLayout, bool bByColumn, std::vector<QWidget*>& aControls)
{
    // A null layout or one of another type ends here, so a frame without a grid adds no controls.
    auto* pGrid = qobject_cast<QGridLayout*>(pLayout);
    if (!pGrid)
        return;
    struct CCell
    {
        int m_nRow;
        int m_nColumn;
        bool m_bSpans;
        QWidget* m_pWidget;
    };
    std::vector<CCell> aCells;
    for (int i = 0; i < pGrid->count(); ++i)
    {
        int nRow = 0, nColumn = 0, nRowSpan = 0, nColumnSpan = 0;
        pGrid->getItemPosition(i, &nRow, &nColumn, &nRowSpan, &nColumnSpan);
        // Items come in the order they were added. Spacers and nested layouts have no widget and
        // are left out.
        if (QWidget* pWidget = pGrid->itemAt(i)->widget())
            aCells.push_back(CCell{nRow, nColumn, bByColumn && nColumnSpan > 1, pWidget});
    }
    // Rows first, then columns. For a frame this is already the final order; for the page it puts
    // the cells in line for numbering the bands.
    std::stable_sort(aCells.begin(), aCells.end(), [](const CCell& a, const CCell& b) {
        return a.m_nRow != b.m_nRow ? a.m_nRow < b.m_nRow : a.m_nColumn < b.m_nColumn;
    });
    if (bByColumn)
    {
        // Band numbers: a spanning cell and the rows after it start anew.
        std::vector<int> aBand(aCells.size());
        // On the Return Behavior page the three upper frames get band 0 and the two message
        // frames, which span both columns, get 1 and 3. The gaps do no harm, since the numbers are
        // only compared.
        int nBand = 0;
        for (std::size_t i = 0; i < aCells.size(); ++i)
        {
            if (aCells[i].m_bSpans)
                ++nBand;
            aBand[i] = nBand;
            if (aCells[i].m_bSpans)
                ++nBand;
        }
        std::vector<std::size_t> aOrder(aCells.size());
        for (std::size_t i = 0; i < aOrder.size(); ++i)
            aOrder[i] = i;
        // Sorts indexes and not the cells, because aBand is matched to aCells by position and the
        // comparison still needs both.
        std::stable_sort(aOrder.begin(), aOrder.end(), [&](std::size_t a, std::size_t b) {
            if (aBand[a] != aBand[b])
                return aBand[a] < aBand[b];
            return aCells[a].m_nColumn != aCells[b].m_nColumn ? aCells[a].m_nColumn < aCells[b].m_nColumn
                                                              : aCells[a].m_nRow < aCells[b].m_nRow;
        });
        std::vector<CCell> aSorted;
        for (std::size_t i : aOrder)
            aSorted.push_back(aCells[i]);
        aCells = aSorted;
    }
    for (const CCell& cell : aCells)
    {
        // Frames are entered by rows, whatever the order outside. Labels take no focus and drop
        // out, while disabled or hidden controls stay in, so they have their place once they are
        // enabled or shown.
        if (qobject_cast<QGroupBox*>(cell.m_pWidget))
            CollectControls(cell.m_pWidget->layout(), false, aControls);
        else if (cell.m_pWidget->focusPolicy() != Qt::NoFocus)
            aControls.push_back(cell.m_pWidget);
    }
}
} // namespace

// Links each control to the one before it; with none or a single control the loop does not run.
void CTeamFortressPage::OrderTabs()
{
    std::vector<QWidget*> aControls;
    CollectControls(layout(), true, aControls);
    for (std::size_t i = 1; i < aControls.size(); ++i)
        QWidget::setTabOrder(aControls[i - 1], aControls[i]);
}

void CTeamFortressPage::OnSetActive()
{
    // The base constructor would be too early, as the derived one has not filled the layout by
    // then. Once is enough while the layout stays as built; controls added after the first
    // activation would not be put in order.
    if (!m_bTabsOrdered)
    {
        m_bTabsOrdered = true;
        OrderTabs();
    }
    CBoundPage::OnSetActive();
}
