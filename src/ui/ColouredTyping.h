// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>

class QContextMenuEvent;
class QDropEvent;
class QMouseEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;

// Gives a text box the game's coloured text: the characters a byte with
// the high bit set stands for are drawn in the second colour, and a toggle
// ("Coloured Text", Ctrl+T, also on the box's context menu) makes what is
// typed next coloured. Toggled with a selection, the selection takes the
// new state. The box's text is CQuakeText's box form: set it with ToBox,
// read it with FromBox (CLongValue does both). A multi-line box also takes
// Latin-1 characters typed or pasted into it in that form. What is copied,
// cut, selected (the primary selection) or dragged from the box leaves as
// its bytes;
// Latin-1 text dropped or pasted with the middle button into a line edit
// takes the box form.
class CColouredTyping : public QObject
{
    Q_OBJECT

public:
    // Gives a box the toggle once; the box owns it.
    static CColouredTyping* Attach(QLineEdit* pEdit);
    static CColouredTyping* Attach(QPlainTextEdit* pText);
    static CColouredTyping* Find(const QObject* pBox);
    static QKeySequence Shortcut();
    static QString ToggleText();

    bool IsOn() const { return m_bOn; }
    // Flips the toggle; a selection in a writable box takes its new state.
    void Toggle();
    // Adds the checkable toggle to a menu built for the box.
    void AddToMenu(QMenu* pMenu);

signals:
    void toggled(bool bOn);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    CColouredTyping(QWidget* pBox, QLineEdit* pEdit, QPlainTextEdit* pText);
    // The line edit has no way to colour characters but the formats of an
    // input method's text, which it also applies to its own text.
    void Recolour();
    // Latin-1 characters a multi-line box was given the plain way take the
    // box form, in the same undo step.
    void Normalise();
    bool OnKeyPress(QKeyEvent* pEvent);
    void OnContextMenu(QContextMenuEvent* pEvent);
    // Ctrl+V or the menu's Paste in a line edit: the clipboard, in the box form.
    void Paste();
    // Copy and Cut give the selection's bytes, without the marks.
    void Copy();
    void Cut();
    QString SelectedBytes() const;
    // The box put its selection in the primary selection as its own text.
    void OnSelectionClipboard();
    // A drag of the selection is made as a child of the box or its viewport.
    void OnChildAdded(QObject* pChild);
    // A drop or a middle-button paste into a line edit takes the bytes in
    // the box form, as Paste does.
    bool OnDrop(QDropEvent* pEvent);
    bool OnMiddleRelease(QMouseEvent* pEvent);
    bool CanCopy() const;
    bool IsReadOnly() const;

    QWidget* m_pBox;
    QLineEdit* m_pEdit;
    QPlainTextEdit* m_pText;
    bool m_bOn = false;
    bool m_bColoured = false;
    bool m_bPassing = false; // a key press handed on to the box
    bool m_bDropping = false; // a drop handed on to the box
};
