// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LongValue.h"

#include "ui/InputFilter.h"
#include "ui/Latin1.h"
#include "ui/LongValueDlg.h"
#include "ui/QuakeText.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <functional>

namespace
{
// The whole value of a box that shows its beginning, and whether the box
// was made read-only for it (and only then made writable again).
const char* const kWholeProperty = "tavikWholeValue";
// The length of a value too long to hold, which the box only shows.
const char* const kKeptProperty = "tavikKeptLength";
const char* const kLockedProperty = "tavikLongLocked";
// Hold looks for a direct child of this name before making an opener, so a box given several long
// values in turn still gets one event filter.
const char* const kOpenerName = "tavikLongValueOpener";

QString Ellipsis(qsizetype nLength)
{
    return QStringLiteral("\u2026 (%1 characters)").arg(nLength);
}

// Opens the value's window from the box on a double click, Enter or F2.
class COpener : public QObject
{
public:
    // The box becomes the parent, so the opener dies with it and eventFilter can reach the box
    // through parent().
    COpener(QWidget* pBox, std::function<void()> fnOpen) : QObject(pBox), m_fnOpen(std::move(fnOpen))
    {
        setObjectName(QString::fromLatin1(kOpenerName));
    }

    // The watched object is ignored: it may be a text box's viewport, while the value's properties
    // sit on the box itself.
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        const bool bKey = pEvent->type() == QEvent::KeyPress && [pEvent] {
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            return nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_F2;
        }();
        if (!bKey && pEvent->type() != QEvent::MouseButtonDblClick)
            return false;
        // The filter stays installed after Release, so a box that now holds a short value must get
        // its keys and double clicks as usual.
        if (!CLongValue::HoldsLong(static_cast<QWidget*>(parent())))
            return false;
        m_fnOpen();
        return true;
    }

private:
    std::function<void()> m_fnOpen;
};

// A box holds the whole value (strValue), or only the length of one too
// long to hold (nKept).
template <class TBox>
void Hold(TBox* pBox, const QString& strValue, QWidget* pEventSource, qsizetype nKept = -1)
{
    const qsizetype nLength = nKept >= 0 ? nKept : strValue.size();
    // For a kept value the property is an empty but valid string: HoldsLong and Release test only
    // isValid(), while Keeps tells the two cases apart.
    pBox->setProperty(kWholeProperty, nKept >= 0 ? QVariant(QString()) : QVariant(strValue));
    // An invalid QVariant removes the property, so a held value that follows a kept one is not
    // taken for kept.
    pBox->setProperty(kKeptProperty, nKept >= 0 ? QVariant(static_cast<qlonglong>(nKept)) : QVariant());
    // A box that was read-only beforehand never gets the locked mark, so Release leaves it
    // read-only. On a second Hold the mark of the first one simply stays.
    if (!pBox->isReadOnly())
    {
        pBox->setReadOnly(true);
        pBox->setProperty(kLockedProperty, true);
    }
    if (!pBox->template findChild<QObject*>(QString::fromLatin1(kOpenerName), Qt::FindDirectChildrenOnly))
    {
        auto* pOpener = new COpener(pBox, [pBox] { CLongValue::EditInWindow(pBox); });
        pBox->installEventFilter(pOpener);
        // A text box receives mouse events on its viewport but keys on itself, so both are
        // watched. A line edit passes itself as the source and needs one.
        if (pEventSource != pBox)
            pEventSource->installEventFilter(pOpener);
    }
    pBox->setToolTip(QStringLiteral("%1 characters, more than this box shows: double-click or press Enter to see and "
                                    "edit the whole value in its own window.")
                         .arg(nLength));
}

template <class TBox>
void Release(TBox* pBox)
{
    // A box without a long value is left alone, so a tooltip or read-only state set elsewhere
    // survives an ordinary SetText.
    if (!pBox->property(kWholeProperty).isValid())
        return;
    pBox->setProperty(kWholeProperty, QVariant());
    pBox->setProperty(kKeptProperty, QVariant());
    if (pBox->property(kLockedProperty).toBool())
        pBox->setReadOnly(false);
    pBox->setProperty(kLockedProperty, QVariant());
    pBox->setToolTip(QString());
}

// The beginning of a value too long to hold, as a text; CR LF line ends
// as line breaks where the box is multi-line.
QString Beginning(std::string_view str, bool bMultiLine)
{
    // The length is written before the line ends are replaced, so it counts the stored bytes, both
    // halves of each CR LF included.
    QString strShown = CLongValue::Shown(str);
    if (bMultiLine)
        strShown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return strShown;
}

// Gives -1 when nothing is kept, which is also what CLongValueDlg takes as "the text passed is the
// whole value".
qsizetype KeptLength(const QWidget* pBox)
{
    const QVariant kept = pBox->property(kKeptProperty);
    return kept.isValid() ? static_cast<qsizetype>(kept.toLongLong()) : -1;
}

QString TitleOf(const QWidget* pBox)
{
    const QString strName = pBox->accessibleName();
    return strName.isEmpty() ? QStringLiteral("Value") : strName;
}
} // namespace

QString CLongValue::Shown(std::string_view str)
{
    if (!IsLong(static_cast<qsizetype>(str.size())))
        return ToQString(str);
    // Only the first kMaxShown bytes are converted. A value of 5000 bytes gives 4000 characters
    // and a note saying 5000; one of exactly 4000 is shown whole.
    return ToQString(str.substr(0, kMaxShown)) + Ellipsis(static_cast<qsizetype>(str.size()));
}

QString CLongValue::Shown(const QString& str)
{
    return IsLong(str.size()) ? str.left(kMaxShown) + Ellipsis(str.size()) : str;
}

void CLongValue::SetText(QLineEdit* pEdit, const QString& strValue)
{
    if (IsLong(strValue.size()))
        Hold(pEdit, strValue, pEdit);
    else
        Release(pEdit);
    // The value is cut before ToBox adds its marks, so the cut cannot fall between a picture and
    // the marks that spell its byte.
    CInputFilter::SetText(pEdit, CQuakeText::ToBox(Shown(strValue)));
}

void CLongValue::SetText(QPlainTextEdit* pEdit, const QString& strValue)
{
    // The properties are settled before the text is set: setPlainText emits textChanged, and a
    // listener that calls Text() must already get the new value.
    if (IsLong(strValue.size()))
        Hold(pEdit, strValue, pEdit->viewport());
    else
        Release(pEdit);
    pEdit->setPlainText(CQuakeText::ToBox(Shown(strValue)));
}

void CLongValue::SetText(QLineEdit* pEdit, std::string_view strValue)
{
    // Up to 1048576 bytes the value becomes a QString and is held whole, even when only its
    // beginning is shown. One byte more and just the length is recorded.
    if (static_cast<qsizetype>(strValue.size()) <= kMaxEditable)
        return SetText(pEdit, ToQString(strValue));
    Hold(pEdit, QString(), pEdit, static_cast<qsizetype>(strValue.size()));
    CInputFilter::SetText(pEdit, CQuakeText::ToBox(Beginning(strValue, false)));
}

void CLongValue::SetText(QPlainTextEdit* pEdit, std::string_view strValue)
{
    if (static_cast<qsizetype>(strValue.size()) <= kMaxEditable)
    {
        QString str = ToQString(strValue);
        // Done before the value is held, so Text() gives line feeds back, not the CR LF that came
        // in, and the length shown counts each line end once.
        str.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return SetText(pEdit, str);
    }
    Hold(pEdit, QString(), pEdit->viewport(), static_cast<qsizetype>(strValue.size()));
    pEdit->setPlainText(CQuakeText::ToBox(Beginning(strValue, true)));
}

bool CLongValue::Keeps(const QWidget* pBox)
{
    return pBox && KeptLength(pBox) >= 0;
}

QString CLongValue::Text(const QLineEdit* pEdit)
{
    const QVariant whole = pEdit->property(kWholeProperty);
    // For a kept value this falls through to the box's own text, which ends with the ellipsis and
    // length note. Check Keeps() before storing the result.
    return whole.isValid() && !Keeps(pEdit) ? whole.toString() : CQuakeText::FromBox(pEdit->text());
}

QString CLongValue::Text(const QPlainTextEdit* pEdit)
{
    const QVariant whole = pEdit->property(kWholeProperty);
    if (whole.isValid() && !Keeps(pEdit))
        return whole.toString();
    // The plain text would turn no-break spaces (byte 0xA0) into spaces.
    return CQuakeText::FromLinesBox(pEdit->document()->toRawText());
}

bool CLongValue::HoldsLong(const QWidget* pBox)
{
    return pBox && pBox->property(kWholeProperty).isValid();
}

// The signal sent on a change carries the box's text, which may be cut and holds marks; a listener
// that wants the value has to call Text().
bool CLongValue::EditInWindow(QLineEdit* pEdit)
{
    if (Keeps(pEdit))
    {
        // The shown beginning goes in with the real length, which makes the window read-only;
        // whatever closes it, nothing changes.
        CLongValueDlg dlg(TitleOf(pEdit), CQuakeText::FromBox(pEdit->text()), false, pEdit->window(),
                          KeptLength(pEdit));
        dlg.exec();
        return false;
    }
    CLongValueDlg dlg(TitleOf(pEdit), Text(pEdit), false, pEdit->window());
    // The QString overload of SetText has no upper limit, so a box can hold a value the window
    // only shows. Pressing OK on an unchanged value counts as no change.
    if (dlg.exec() != QDialog::Accepted || !dlg.IsEditable() || dlg.GetValue() == Text(pEdit))
        return false;
    // A value shortened to kMaxShown or less, say from 5000 to 3000 characters, releases the box,
    // which can then be typed in again.
    SetText(pEdit, dlg.GetValue());
    // As typing would: the page hears of a change by the user.
    emit pEdit->textEdited(pEdit->text());
    return true;
}

bool CLongValue::EditInWindow(QPlainTextEdit* pEdit)
{
    if (Keeps(pEdit))
    {
        CLongValueDlg dlg(TitleOf(pEdit), Text(pEdit), true, pEdit->window(), KeptLength(pEdit));
        dlg.exec();
        return false;
    }
    CLongValueDlg dlg(TitleOf(pEdit), Text(pEdit), true, pEdit->window());
    // An unchanged value is not set again, since setPlainText would report a change to the page.
    if (dlg.exec() != QDialog::Accepted || !dlg.IsEditable() || dlg.GetValue() == Text(pEdit))
        return false;
    // Setting the text is what the page hears as a change.
    SetText(pEdit, dlg.GetValue());
    return true;
}
