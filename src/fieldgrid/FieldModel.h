// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CEntity;
class CField;

// The rows of the Fields grid: one per field of the entity it was read
// from, in the entity's order and spelling, plus the rows the user added
// that hold no field yet. The model keeps texts whole, whatever their
// length; what a cell shows of a text comes from DisplayText alone.
//
// The model never touches an entity: it reads one as const, and the page
// that owns it stores the rows through the document's edit operations.
// Keys stay unique: setData refuses a key another row has.
class CFieldModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum EColumn
    {
        KEY_COLUMN,
        VALUE_COLUMN,
        COMMENT_COLUMN,
        COLUMN_COUNT
    };
    // The type a dragged row travels as; only its own grid takes it.
    static const QString& RowMimeType();

    explicit CFieldModel(QObject* pParent = nullptr);
    ~CFieldModel() override;

    // Rows from the entity's fields (none without an entity).
    void Read(const CEntity* pEntity);
    // The fields the rows describe, in row order. A key met again in a
    // later row takes that row's value and comment (keeping the first
    // place); a row whose value and comment are both empty is no field.
    std::vector<std::pair<std::string, CField>> Fields() const;
    // Replaces every row: aRows[n] holds row n's texts (missing ones empty).
    void SetRows(const QList<QStringList>& aRows);
    int GetRowCount() const { return static_cast<int>(m_aRows.size()); }
    // The whole text of a cell; empty for a cell that does not exist.
    QString Text(int nRow, int nColumn) const;
    // The length of the value a row keeps without showing more than its
    // beginning (-1 when its cell holds the whole value).
    qsizetype KeptLength(int nRow) const;
    bool SetText(int nRow, int nColumn, const QString& strText);
    // What a cell shows of a text: all of it, or its beginning.
    static QString DisplayText(const QString& strText);
    // The row holding the key other than nExcept, or -1.
    int FindKey(const QString& strKey, int nExcept = -1) const;
    int InsertRow(int nRow, const QString& strKey);
    bool RemoveRow(int nRow);
    // Moves a row to land before nDropRow (GetRowCount(): after the last).
    bool MoveRow(int nRow, int nDropRow);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int nRole = Qt::EditRole) override;
    QVariant headerData(int nSection, Qt::Orientation eOrientation, int nRole = Qt::DisplayRole) const override;
    bool setHeaderData(int nSection, Qt::Orientation eOrientation, const QVariant& value,
                       int nRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool moveRows(const QModelIndex& sourceParent, int nSourceRow, int nCount, const QModelIndex& destinationParent,
                  int nDestinationChild) override;

    // Drag and drop of one row within its grid.
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& aIndexes) const override;
    // The row a drag of this model carries, or -1 for anything else.
    int DraggedRow(const QMimeData* pData) const;

private:
    struct CRow
    {
        std::array<QString, COLUMN_COUNT> m_aTexts;
        // A value too long to be made a text at all: its bytes, the cell
        // showing their beginning until another value is put in.
        std::shared_ptr<const std::string> m_pKeptValue;

        QString& operator[](int nColumn) { return m_aTexts[static_cast<std::size_t>(nColumn)]; }
        const QString& operator[](int nColumn) const { return m_aTexts[static_cast<std::size_t>(nColumn)]; }
    };

    QList<CRow> m_aRows;
    std::array<QString, COLUMN_COUNT> m_aTitles;
    std::array<QString, COLUMN_COUNT> m_aHeaderTips; // null: the title
};
