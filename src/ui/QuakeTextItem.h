// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGraphicsSimpleTextItem>

// A text item of a graphics scene drawn as the game draws its text: its
// text() is the game's characters (so that it takes their room), drawn in
// the item's brush colour and, for bytes with the high bit set, in the
// second colour. Lines break at line feeds, as a simple text item's do.
class CQuakeTextItem : public QGraphicsSimpleTextItem
{
public:
    // strBytes: the bytes as a Latin-1 string.
    explicit CQuakeTextItem(const QString& strBytes, QGraphicsItem* pParent = nullptr);

    const QString& GetBytes() const { return m_strBytes; }

    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget) override;

private:
    QString m_strBytes;
};
