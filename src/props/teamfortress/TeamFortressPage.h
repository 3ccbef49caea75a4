// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/BoundPage.h"

#include <QFont>
#include <QString>

#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;

// What the TeamFortress pages share: the sheet kinds they adapt to, the
// lists the game's values come in, and the making of controls, each with
// its What's This text (and its label's, which says the same).
class CTeamFortressPage : public CBoundPage
{
    Q_OBJECT

public:
    CTeamFortressPage(CTavikDoc& doc, const QString& strTitle, QWidget* pParent = nullptr);

    // The list entries the pages use.
    static QStringList TeamList(); // "Team 1" to "Team 4"
    static QStringList SkillList(); // "0.0 (Easy)" ... "3.0 (Nightmare)"

protected:
    bool IsGoal() const;
    bool IsItem() const;
    bool IsTimer() const;
    bool IsDetection() const;
    bool IsSpawn() const;

    QCheckBox* Check(const QString& strText, const QString& strHelp);
    QRadioButton* Radio(const QString& strText, const QString& strHelp);
    // A number box wide enough for its largest value.
    CNumberEdit* NumberBox(const QString& strHelp, bool bSigned = false);
    QLineEdit* TextBox(const QString& strHelp);
    QComboBox* ListBox(const QStringList& aEntries, const QString& strHelp);
    QComboBox* SkillBox(const QString& strHelp);
    // A label for a control: the control's buddy, with its What's This.
    QLabel* Label(const QString& strText, QWidget* pBuddy);
    QGroupBox* Group(const QString& strTitle);
    // The "Skill Level" frame of a goal or spawn point: its two skill boxes
    // with their labels.
    QGroupBox* SkillGroup(QComboBox* pMin, QComboBox* pMax);
    // A grid inside a group box (or the page when null).
    static QGridLayout* Grid(QWidget* pParent);
    // The table of goals, goal groups, spawn points and spawn groups that
    // an activation removes, restores, activates or inactivates, with its
    // twelve rows bound (store order) at this place of the table.
    QGroupBox* TargetTable();
    // Disables (or enables) every widget given.
    static void Enable(std::initializer_list<QWidget*> aWidgets, bool bEnable);
    static void Show(std::initializer_list<QWidget*> aWidgets, bool bShow);

    void OnSetActive() override;

private:
    // Tab moves down the page's columns, and along the rows inside a frame.
    void OrderTabs();

    bool m_bTabsOrdered = false;
    // Width of "00000" and "-00000" in the number boxes' font, once measured.
    QFont m_digitsFont[2];
    int m_anDigitsWidth[2] = {-1, -1};
};
