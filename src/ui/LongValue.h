// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string_view>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Values longer than a cell, a label or a box shows: whatever the size of
// a value, at most kMaxShown characters of it are laid out, followed by an
// ellipsis and its length, while the whole value stays where it was. A box
// given such a value shows that beginning, cannot be typed in, and edits
// the whole value in a window of its own (a double click, or Enter).
class CLongValue
{
public:
    static constexpr qsizetype kMaxShown = 4000;
    // Above this, the window shows the beginning only and keeps the value.
    static constexpr qsizetype kMaxEditable = 1 << 20;

    static bool IsLong(qsizetype nLength) { return nLength > kMaxShown; }
    // The text shown for a value: all of it, or its beginning and its length.
    static QString Shown(std::string_view str);
    static QString Shown(const QString& str);

    // Puts a value into a box, shown whole or, when long, as its beginning;
    // Text() gives the whole value back.
    static void SetText(QLineEdit* pEdit, const QString& strValue);
    static void SetText(QPlainTextEdit* pEdit, const QString& strValue);
    // The same from the value's bytes, which are made a text only as far as
    // the box needs them: a value too long even for its window is neither
    // copied nor converted, the box only shows its beginning and Keeps() it.
    // A multi-line value's CR LF line ends are shown as line breaks.
    static void SetText(QLineEdit* pEdit, std::string_view strValue);
    static void SetText(QPlainTextEdit* pEdit, std::string_view strValue);
    static QString Text(const QLineEdit* pEdit);
    static QString Text(const QPlainTextEdit* pEdit);
    // Whether the box holds a value it shows only the beginning of.
    static bool HoldsLong(const QWidget* pBox);
    // Whether the box was given a value too long to hold and nobody changed
    // it: whoever gave it the value keeps it, and Text() is only its beginning.
    static bool Keeps(const QWidget* pBox);
    // Opens the value's own window over the box; on OK the box holds the
    // new value and tells its page as typing would. Returns whether it changed.
    static bool EditInWindow(QLineEdit* pEdit);
    static bool EditInWindow(QPlainTextEdit* pEdit);
};
