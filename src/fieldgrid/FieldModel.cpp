// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldgrid/FieldModel.h"

#include "model/Entity.h"
#include "ui/Latin1.h"
#include "ui/LongValue.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <unordered_map>

// Backs a three-column grid of keys, values and comments with a list of rows. Read or SetRows
// fills the list, edits arrive through setData and the insert, remove and move methods, and Fields
// turns the rows back into key and field pairs for storing. A value longer than
// CLongValue::kMaxEditable keeps its bytes beside the cell, which then holds only what
// CLongValue::Shown gives; KeptLength, Fields and data check for those bytes, and setData drops
// them when the value changes. Changes to the set or order of rows run between Qt's begin and end
// calls, which attached views rely on.
const QString& CFieldModel::RowMimeType()
{
    static const QString str = QStringLiteral("application/x-tavik-field-row");
    return str;
}

CFieldModel::CFieldModel(QObject* pParent)
    : QAbstractTableModel(pParent), m_aTitles{QStringLiteral("Field"), QStringLiteral("Value"),
                                              QStringLiteral("Comment")}
{
}

CFieldModel::~CFieldModel() = default;

void CFieldModel::Read(const CEntity* pEntity)
{
    beginResetModel();
    m_aRows.clear();
    if (pEntity)
    {
        m_aRows.reserve(static_cast<qsizetype>(pEntity->GetFieldCount()));
        for (const auto& [strKey, field] : pEntity->GetFields())
        {
            CRow row;
            row[KEY_COLUMN] = ToQString(strKey);
            row[COMMENT_COLUMN] = ToQString(field.m_strComment);
            const std::string_view strValue = field.m_strValue;
            // The limit counts stored bytes and is inclusive: a value of exactly kMaxEditable
            // bytes still becomes a whole text.
            if (static_cast<qsizetype>(strValue.size()) > CLongValue::kMaxEditable)
            {
                row[VALUE_COLUMN] = CLongValue::Shown(strValue);
                // The bytes are copied here, so the row does not depend on the entity after Read
                // returns. Copies of the row share this one constant string.
                row.m_pKeptValue = std::make_shared<const std::string>(strValue);
            }
            else
                row[VALUE_COLUMN] = ToQString(strValue);
            m_aRows.push_back(std::move(row));
        }
    }
    endResetModel();
}

// Counts bytes, not shown characters. A row outside the list gives -1 too, just like a row whose
// cell is whole.
qsizetype CFieldModel::KeptLength(int nRow) const
{
    if (nRow < 0 || nRow >= m_aRows.size() || !m_aRows[nRow].m_pKeptValue)
        return -1;
    return static_cast<qsizetype>(m_aRows[nRow].m_pKeptValue->size());
}

std::vector<std::pair<std::string, CField>> CFieldModel::Fields() const
{
    std::vector<std::pair<std::string, CField>> aFields;
    aFields.reserve(static_cast<std::size_t>(m_aRows.size()));
    std::unordered_map<std::string, std::size_t> mapPlace;
    for (const CRow& row : m_aRows)
    {
        std::string strKey = ToStdString(row[KEY_COLUMN]);
        // Kept bytes win over the cell, whose text is only their beginning; storing the cell
        // instead would cut the value short.
        CField field(row.m_pKeptValue ? *row.m_pKeptValue : ToStdString(row[VALUE_COLUMN]),
                     ToStdString(row[COMMENT_COLUMN]));
        // An empty row stores nothing, not even over an earlier row of the
        // same key (a second "New Field" must not wipe the first).
        if (field.m_strValue.empty() && field.m_strComment.empty())
            continue;
        // Rows a=1, b=2, a=3 come out as a=3, b=2: the later a replaces the field but not its
        // place in the order.
        const auto it = mapPlace.find(strKey);
        if (it == mapPlace.end())
        {
            // The size before the append is the index the new pair gets, and the key is copied
            // into the map before the next line moves it away.
            mapPlace.emplace(strKey, aFields.size());
            aFields.emplace_back(std::move(strKey), std::move(field));
        }
        else
            aFields[it->second].second = std::move(field);
    }
    return aFields;
}

void CFieldModel::SetRows(const QList<QStringList>& aRows)
{
    beginResetModel();
    m_aRows.clear();
    m_aRows.reserve(aRows.size());
    for (const QStringList& aTexts : aRows)
    {
        CRow row;
        // Texts past the last column are ignored, and cells without a text stay null. The new rows
        // carry no kept bytes, so each value counts as whole.
        for (int c = 0; c < COLUMN_COUNT && c < aTexts.size(); ++c)
            row[c] = aTexts[c];
        m_aRows.push_back(std::move(row));
    }
    endResetModel();
}

QString CFieldModel::Text(int nRow, int nColumn) const
{
    if (nRow < 0 || nRow >= m_aRows.size() || nColumn < 0 || nColumn >= COLUMN_COUNT)
        return QString();
    return m_aRows[nRow][nColumn];
}

bool CFieldModel::SetText(int nRow, int nColumn, const QString& strText)
{
    // For a cell outside the grid index() gives an invalid index, which setData refuses, so no
    // range check is needed here.
    return setData(index(nRow, nColumn), strText);
}

QString CFieldModel::DisplayText(const QString& strText)
{
    return CLongValue::Shown(strText);
}

// Compares keys exactly, case included, and returns the first match from the top. Passing a row as
// nExcept lets it be checked against the others without finding itself.
int CFieldModel::FindKey(const QString& strKey, int nExcept) const
{
    for (int r = 0; r < m_aRows.size(); ++r)
    {
        if (r != nExcept && m_aRows[r][KEY_COLUMN] == strKey)
            return r;
    }
    return -1;
}

int CFieldModel::InsertRow(int nRow, const QString& strKey)
{
    // Out-of-range positions are clamped, so with 3 rows a request for row 10 inserts at 3.
    // Callers need the returned row, not the one they asked for.
    nRow = qBound(0, nRow, GetRowCount());
    beginInsertRows(QModelIndex(), nRow, nRow);
    CRow row;
    row[KEY_COLUMN] = strKey;
    m_aRows.insert(nRow, std::move(row));
    endInsertRows();
    return nRow;
}

bool CFieldModel::RemoveRow(int nRow)
{
    if (nRow < 0 || nRow >= GetRowCount())
        return false;
    beginRemoveRows(QModelIndex(), nRow, nRow);
    m_aRows.removeAt(nRow);
    endRemoveRows();
    return true;
}

bool CFieldModel::MoveRow(int nRow, int nDropRow)
{
    return moveRows(QModelIndex(), nRow, 1, QModelIndex(), nDropRow);
}

bool CFieldModel::moveRows(const QModelIndex& sourceParent, int nSourceRow, int nCount,
                           const QModelIndex& destinationParent, int nDestinationChild)
{
    const int nRows = GetRowCount();
    if (sourceParent.isValid() || destinationParent.isValid() || nCount != 1 || nSourceRow < 0 || nSourceRow >= nRows ||
        nDestinationChild < 0 || nDestinationChild > nRows)
        return false;
    // Landing before itself or before the row below it leaves it put.
    if (nDestinationChild == nSourceRow || nDestinationChild == nSourceRow + 1)
        return true;
    // The moves that change nothing have to be gone by now: beginMoveRows refuses them, and
    // endMoveRows must not follow a refused begin.
    beginMoveRows(QModelIndex(), nSourceRow, nSourceRow, QModelIndex(), nDestinationChild);
    // Qt's destination counts rows before the move, while QList::move wants the final index.
    // Moving row 1 before row 3 ends at 2, since taking it out shifts the rows below up; moving
    // row 3 before row 1 ends at 1.
    const int nTo = nDestinationChild > nSourceRow ? nDestinationChild - 1 : nDestinationChild;
    m_aRows.move(nSourceRow, nTo);
    endMoveRows();
    return true;
}

int CFieldModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so any valid parent has no rows.
    return parent.isValid() ? 0 : GetRowCount();
}

int CFieldModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant CFieldModel::data(const QModelIndex& index, int nRole) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const QString& strText = m_aRows[index.row()][index.column()];
    switch (nRole)
    {
    case Qt::DisplayRole:
        // A kept value's cell holds what it shows already.
        if (index.column() == VALUE_COLUMN && m_aRows[index.row()].m_pKeptValue)
            return strText;
        return DisplayText(strText);
    case Qt::EditRole:
        return strText;
    default:
        return QVariant();
    }
}

bool CFieldModel::setData(const QModelIndex& index, const QVariant& value, int nRole)
{
    if (nRole != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const QString strText = value.toString();
    QString& strCell = m_aRows[index.row()][index.column()];
    // Tested before the unchanged-text shortcut, so a key shared with another row is refused even
    // when it is put back as it was.
    if (index.column() == KEY_COLUMN && FindKey(strText, index.row()) >= 0)
        return false;
    // Putting back the text a cell already shows must not reach the reset below, or a kept value
    // would shrink to its beginning. The null test is separate because Qt treats null and empty
    // strings as equal.
    if (strCell == strText && strCell.isNull() == strText.isNull())
        return true;
    strCell = strText;
    if (index.column() == VALUE_COLUMN)
        m_aRows[index.row()].m_pKeptValue.reset();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant CFieldModel::headerData(int nSection, Qt::Orientation eOrientation, int nRole) const
{
    if (eOrientation != Qt::Horizontal || nSection < 0 || nSection >= COLUMN_COUNT)
        return QAbstractTableModel::headerData(nSection, eOrientation, nRole);
    switch (nRole)
    {
    case Qt::DisplayRole:
        return m_aTitles[nSection];
    case Qt::ToolTipRole:
        // Only a null tip falls back to the title; an empty but non-null one is returned as it is.
        // Setting an invalid QVariant as the tip therefore brings the title back.
        return m_aHeaderTips[nSection].isNull() ? m_aTitles[nSection] : m_aHeaderTips[nSection];
    default:
        return QVariant();
    }
}

bool CFieldModel::setHeaderData(int nSection, Qt::Orientation eOrientation, const QVariant& value, int nRole)
{
    if (eOrientation != Qt::Horizontal || nSection < 0 || nSection >= COLUMN_COUNT)
        return false;
    if (nRole == Qt::DisplayRole || nRole == Qt::EditRole)
        m_aTitles[nSection] = value.toString();
    else if (nRole == Qt::ToolTipRole)
        m_aHeaderTips[nSection] = value.toString();
    else
        return false;
    emit headerDataChanged(eOrientation, nSection, nSection);
    return true;
}

Qt::ItemFlags CFieldModel::flags(const QModelIndex& index) const
{
    // Rows take no drop on themselves: a drop lands between rows.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

QStringList CFieldModel::mimeTypes() const
{
    return {RowMimeType()};
}

QMimeData* CFieldModel::mimeData(const QModelIndexList& aIndexes) const
{
    if (aIndexes.isEmpty() || !checkIndex(aIndexes.first(), CheckIndexOption::IndexIsValid))
        return nullptr;
    // Which model and which row: a drop elsewhere finds a stranger.
    QByteArray a;
    QDataStream stream(&a, QIODevice::WriteOnly);
    // Only the first index counts, as a drag carries one row. The pointer is widened to 64 bits so
    // that the format is the same for every pointer size.
    stream << quint64(reinterpret_cast<quintptr>(this)) << qint32(aIndexes.first().row());
    auto* pData = new QMimeData();
    pData->setData(RowMimeType(), a);
    return pData;
}

int CFieldModel::DraggedRow(const QMimeData* pData) const
{
    if (!pData || !pData->hasFormat(RowMimeType()))
        return -1;
    QDataStream stream(pData->data(RowMimeType()));
    quint64 nModel = 0;
    qint32 nRow = -1;
    stream >> nModel >> nRow;
    // The address is only compared, never followed. The row is checked against the present count
    // because rows may have gone since the drag began.
    if (stream.status() != QDataStream::Ok || nModel != quint64(reinterpret_cast<quintptr>(this)) || nRow < 0 ||
        nRow >= GetRowCount())
        return -1;
    return nRow;
}
