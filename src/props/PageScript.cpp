// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PageScript.h"

#include "fieldgrid/FieldGrid.h"
#include "props/NumberEdit.h"
#include "ui/QuakeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>

namespace
{
// The order of the tests matters: a CNumberEdit is also a QLineEdit, so it has to be recognised
// first. An empty result means the widget is no control of interest, and Describe skips it.
QString KindOf(QWidget* p)
{
    if (qobject_cast<QCheckBox*>(p))
        return QStringLiteral("check");
    if (qobject_cast<QRadioButton*>(p))
        return QStringLiteral("radio");
    if (qobject_cast<CNumberEdit*>(p))
        return QStringLiteral("number");
    if (auto* pCombo = qobject_cast<QComboBox*>(p))
        return pCombo->isEditable() ? QStringLiteral("combo") : QStringLiteral("list");
    // The line edit inside an editable combo box is left out, since the combo box already stands
    // for it.
    if (qobject_cast<QLineEdit*>(p) && !qobject_cast<QComboBox*>(p->parentWidget()))
        return QStringLiteral("text");
    if (qobject_cast<QPlainTextEdit*>(p))
        return QStringLiteral("text");
    if (qobject_cast<QSlider*>(p))
        return QStringLiteral("slider");
    return QString();
}

// The doubled "&" is parked as a control character while the single ones are removed, then put
// back as one: "Save && E&xit" becomes "Save & Exit".
QString Plain(QString str)
{
    // An accelerator's "&" is not part of the text; "&&" is one "&".
    str.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    str.remove(QLatin1Char('&'));
    str.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return str;
}

// Gives the control's value in the same text form that Set takes, because Set compares the two to
// see whether a change took hold. Number boxes are read by the line edit branch, as the text they
// show, valid or not.
QString ValueOf(QWidget* p)
{
    if (auto* pButton = qobject_cast<QAbstractButton*>(p))
        return pButton->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // A list with nothing selected reads as empty; an editable combo box reports its text even
    // when that matches no entry.
    if (auto* pCombo = qobject_cast<QComboBox*>(p))
        return pCombo->isEditable() || pCombo->currentIndex() >= 0 ? pCombo->currentText() : QString();
    if (auto* pEdit = qobject_cast<QLineEdit*>(p))
        return CQuakeText::FromBox(pEdit->text());
    // Line breaks are written as a backslash and an "n", the pair that Type turns back into Enter,
    // so the value stays on one line.
    if (auto* pText = qobject_cast<QPlainTextEdit*>(p))
        return CQuakeText::FromBox(pText->toPlainText()).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    if (auto* pSlider = qobject_cast<QSlider*>(p))
        return QString::number(pSlider->value());
    return QString();
}

// Sends the text as single key presses instead of setting it, so that the box's validator and key
// handling apply to each character as they do for a user.
void Type(QWidget* p, const QString& str)
{
    for (qsizetype i = 0; i < str.size(); ++i)
    {
        // "\n" in a multi-line box: Enter.
        if (qobject_cast<QPlainTextEdit*>(p) && str.mid(i, 2) == QStringLiteral("\\n"))
        {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(p, &press);
            // The pair is two characters but one key: this steps over the backslash and the loop
            // over the "n", so "a\nb" sends a, Enter, b.
            ++i;
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(str.at(i)));
        QApplication::sendEvent(p, &press);
    }
}
} // namespace

// Tries the accessible name, a button's own text, the buddy label and last the nearest button
// before the control, then puts the title of its group in front. Describe lists these labels and
// Find matches against them, so a change here changes which names a script can use.
QString CPageScript::LabelOf(QWidget& page, QWidget* pControl)
{
    QString strLabel;
    if (!pControl->accessibleName().isEmpty())
        strLabel = pControl->accessibleName();
    else if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
        strLabel = Plain(pButton->text());
    else
    {
        // The label that names the box (its buddy).
        for (QLabel* pLabel : page.findChildren<QLabel*>())
        {
            if (pLabel->buddy() == pControl)
            {
                strLabel = Plain(pLabel->text());
                break;
            }
        }
        // Without one, the box belongs to the check box or radio button
        // before it: "Give Item to APA...".
        if (strLabel.isEmpty())
        {
            // The focus chain runs through the whole window, so buttons outside the page are
            // passed over and the walk ends on reaching the page itself.
            for (QWidget* p = pControl->previousInFocusChain(); p && p != &page; p = p->previousInFocusChain())
            {
                if (auto* pBefore = qobject_cast<QAbstractButton*>(p); pBefore && page.isAncestorOf(p))
                {
                    strLabel =
                        (pBefore->accessibleName().isEmpty() ? Plain(pBefore->text()) : pBefore->accessibleName()) +
                        QStringLiteral("...");
                    break;
                }
            }
        }
    }
    for (QWidget* p = pControl->parentWidget(); p && p != &page; p = p->parentWidget())
    {
        // The innermost group with a title wins and outer ones are not added; groups without a
        // title are passed over.
        if (auto* pGroup = qobject_cast<QGroupBox*>(p); pGroup && !pGroup->title().isEmpty())
            return Plain(pGroup->title()) + QLatin1Char('/') + strLabel;
    }
    return strLabel;
}

// Lists the controls in tab order. The focus chain is a ring through the whole window: the walk
// starts after the page, skips widgets that are not inside it and ends when it comes round to the
// page again.
std::vector<CPageScript::CControl> CPageScript::Describe(QWidget& page)
{
    std::vector<CControl> aControls;
    for (QWidget* p = page.nextInFocusChain(); p && p != &page; p = p->nextInFocusChain())
    {
        if (!page.isAncestorOf(p))
            continue;
        const QString strKind = KindOf(p);
        if (strKind.isEmpty())
            continue;
        QString strState = p->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
        // Visibility is asked relative to the page, so controls do not all count as hidden just
        // because the page itself is not showing.
        if (!p->isVisibleTo(&page))
            strState += QStringLiteral(",hidden");
        aControls.push_back(CControl{p, strKind, LabelOf(page, p), ValueOf(p), strState});
    }
    // The Fields grid: a row each, key, value and comment.
    for (CFieldGrid* pGrid : page.findChildren<CFieldGrid*>())
    {
        // Each row carries the grid as its control and the field's comment in the place of the
        // state, so code that looks for real controls has to skip these entries, as Find does.
        for (int nRow = 0; nRow < pGrid->GetItemCount(); ++nRow)
            aControls.push_back(CControl{pGrid, QStringLiteral("field"), pGrid->GetItemText(nRow, 0),
                                         pGrid->GetItemText(nRow, 1), pGrid->GetItemText(nRow, 2)});
    }
    return aControls;
}

QString CPageScript::Format(const std::vector<CControl>& aControls)
{
    QString str;
    for (const CControl& control : aControls)
    {
        str += control.m_strKind + QLatin1Char('\t') + control.m_strLabel + QLatin1Char('\t') + control.m_strValue +
               QLatin1Char('\t') + control.m_strState + QLatin1Char('\n');
    }
    return str;
}

// Matches come in two ranks. With "Size/Health" and "Max Health" on a page, "Health" is exact for
// the first and a mere ending for the second, so the first is returned. The collected pointers
// point into aControls, which must not change while they are in use.
QWidget* CPageScript::Find(QWidget& page, const QString& strLabel, QString& strError)
{
    const std::vector<CControl> aControls = Describe(page);
    std::vector<const CControl*> aExact;
    std::vector<const CControl*> aEnding;
    for (const CControl& control : aControls)
    {
        // A grid row is no control of its own.
        if (qobject_cast<CFieldGrid*>(control.m_pControl))
            continue;
        // The whole label, or the control's own part of it after its group.
        if (control.m_strLabel == strLabel || control.m_strLabel.endsWith(QLatin1Char('/') + strLabel))
            aExact.push_back(&control);
        else if (control.m_strLabel.endsWith(strLabel))
            aEnding.push_back(&control);
    }
    if (aExact.size() == 1)
        return aExact.front()->m_pControl;
    // An ending counts only when nothing matched exactly and just one label ends that way;
    // otherwise the request is ambiguous and fails.
    if (aExact.empty() && aEnding.size() == 1)
        return aEnding.front()->m_pControl;
    QStringList aNames;
    for (const CControl* p : aExact.empty() ? aEnding : aExact)
        aNames.push_back(QLatin1Char('"') + p->m_strLabel + QLatin1Char('"'));
    if (aNames.isEmpty())
    {
        // Nothing matched at all, so the message offers every label on the page instead of the
        // candidates.
        for (const CControl& control : aControls)
        {
            if (!qobject_cast<CFieldGrid*>(control.m_pControl))
                aNames.push_back(QLatin1Char('"') + control.m_strLabel + QLatin1Char('"'));
        }
        strError = QStringLiteral("no control is labelled \"%1\"; the labels are %2")
                       .arg(strLabel, aNames.join(QStringLiteral(", ")));
    }
    else
    {
        strError = QStringLiteral("\"%1\" names several controls: %2").arg(strLabel, aNames.join(QStringLiteral(", ")));
    }
    return nullptr;
}

// Finds the control, changes it, then reads it back. A failure found after the change leaves the
// control as it now is; the former value is not restored.
bool CPageScript::Set(QWidget& page, const QString& strLabel, const QString& strValue, QString& strError)
{
    QWidget* p = Find(page, strLabel, strError);
    if (!p || !Change(page, p, strValue, strError))
        return false;
    // What the control ends up showing is what was asked for, or the
    // change failed: a box drops the characters it refuses ("45.5" into
    // a box of digits shows 455), a radio button is not unchecked by a click.
    const QString strShown = ValueOf(p);
    if (strShown != strValue)
    {
        strError = QStringLiteral("\"%1\" shows \"%2\", not \"%3\"").arg(LabelOf(page, p), strShown, strValue);
        return false;
    }
    int nValue = 0;
    QString strWhy;
    // A number box can show exactly the text asked for and still refuse it: "300" in a box with
    // the range 0 to 255 passes the comparison above and fails here.
    if (auto* pNumber = qobject_cast<CNumberEdit*>(p); pNumber && !pNumber->GetValue(nValue, &strWhy))
    {
        strError = QStringLiteral("\"%1\" does not take \"%2\": %3").arg(LabelOf(page, p), strValue, strWhy);
        return false;
    }
    return true;
}

// Returning true means only that the input was delivered; whether the control accepted it is for
// Set to check. Buttons, fixed lists and sliders are dealt with first, and whatever is left is
// treated as a box to type into.
bool CPageScript::Change(QWidget& page, QWidget* p, const QString& strValue, QString& strError)
{
    if (!p->isEnabled() || !p->isVisibleTo(&page))
    {
        strError = QStringLiteral("\"%1\" cannot be changed now: it is %2")
                       .arg(LabelOf(page, p), p->isEnabled() ? QStringLiteral("hidden") : QStringLiteral("disabled"));
        return false;
    }
    if (auto* pButton = qobject_cast<QAbstractButton*>(p))
    {
        if (strValue != QStringLiteral("0") && strValue != QStringLiteral("1"))
        {
            strError = QStringLiteral("\"%1\" takes 0 or 1").arg(LabelOf(page, p));
            return false;
        }
        // A click toggles a check box, so it is sent only when the state differs from the one
        // wanted.
        if (pButton->isChecked() != (strValue == QStringLiteral("1")))
            pButton->click();
        return true;
    }
    if (auto* pCombo = qobject_cast<QComboBox*>(p); pCombo && !pCombo->isEditable())
    {
        const int nIndex = pCombo->findText(strValue, Qt::MatchExactly);
        if (nIndex < 0)
        {
            QStringList aEntries;
            for (int i = 0; i < pCombo->count(); ++i)
                aEntries.push_back(QLatin1Char('"') + pCombo->itemText(i) + QLatin1Char('"'));
            strError = QStringLiteral("\"%1\" has no entry \"%2\"; its entries are %3")
                           .arg(LabelOf(page, p), strValue, aEntries.join(QStringLiteral(", ")));
            return false;
        }
        pCombo->setCurrentIndex(nIndex);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand for the slots that listen to it.
        emit pCombo->activated(nIndex);
        return true;
    }
    if (auto* pSlider = qobject_cast<QSlider*>(p))
    {
        bool bOk = false;
        const int n = strValue.toInt(&bOk);
        // Checked beforehand because setValue would silently clamp a number outside the slider's
        // limits.
        if (!bOk || n < pSlider->minimum() || n > pSlider->maximum())
        {
            strError = QStringLiteral("\"%1\" takes %2 to %3")
                           .arg(LabelOf(page, p))
                           .arg(pSlider->minimum())
                           .arg(pSlider->maximum());
            return false;
        }
        pSlider->setValue(n);
        return true;
    }
    // A box: cleared, then typed into.
    QWidget* pBox = p;
    // Only editable combo boxes get this far, as fixed lists have returned above, so there is a
    // line edit to type into.
    if (auto* pCombo = qobject_cast<QComboBox*>(p))
        pBox = pCombo->lineEdit();
    pBox->setFocus(Qt::OtherFocusReason);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pBox))
    {
        if (!pEdit->text().isEmpty())
        {
            // Deleting the selection counts as an edit, whereas setText would not send textEdited.
            // With an empty strValue this is the whole change, since Type then sends no keys.
            pEdit->selectAll();
            pEdit->del();
        }
    }
    else if (auto* pText = qobject_cast<QPlainTextEdit*>(pBox))
    {
        pText->selectAll();
        pText->textCursor().removeSelectedText();
    }
    Type(pBox, strValue);
    return true;
}
