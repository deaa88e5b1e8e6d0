/*
 * Keeps a grid's data as a list of GridColumn objects, each owning its cells for all m_rows rows,
 * and exposes them to Qt views as a flat table model. Column and row operations resize every
 * column's cells together so their lengths always equal m_rows. Between beginUpdate and endUpdate
 * the per-change model signals are left out and a single model reset is reported at the outermost
 * endUpdate, followed by contentChanged. Cell reads and writes convert text through the current
 * engine's format settings. It also sorts rows across all columns, computes footer formulas and
 * answers the view's roles for display, editing, looks and flags.
 */
#include "controls/grid/GridModel.h"

#include "controls/grid/GridText.h"
#include "core/Engine.h"

#include <QDate>
#include <QFont>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

namespace quorix {

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

const FormatSettings &GridModel::format()
{
    // Without a current engine, an invariant format is used so text conversion still has settings.
    static const FormatSettings fixed = FormatSettings::invariant();
    if (Engine *engine = Engine::Current())
        return engine->Format;
    return fixed;
}

int GridModel::currentYear()
{
    // The engine's clock is preferred over the system date when an engine exists.
    if (Engine *engine = Engine::Current())
        return engine->now().date().year();
    return QDate::currentDate().year();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

GridColumn &GridModel::addColumn(ColumnKind kind)
{
    return insertColumn(int(m_columns.size()), kind);
}

GridColumn &GridModel::insertColumn(int index, ColumnKind kind)
{
    // Out-of-range indexes are clamped, so any index inserts at the start or end.
    index = std::clamp(index, 0, int(m_columns.size()));
    if (!updating())
        beginInsertColumns({}, index, index);
    auto column = std::make_unique<GridColumn>(kind);
    // A new column gets cells for every existing row to keep the lengths equal.
    column->cells().resize(m_rows);
    GridColumn &ref = *column;
    m_columns.insert(m_columns.begin() + index, std::move(column));
    if (!updating())
        endInsertColumns();
    emit contentChanged();
    return ref;
}

void GridModel::removeColumn(int index)
{
    if (index < 0 || index >= int(m_columns.size()))
        return;
    if (!updating())
        beginRemoveColumns({}, index, index);
    m_columns.erase(m_columns.begin() + index);
    if (!updating())
        endRemoveColumns();
    emit contentChanged();
}

void GridModel::moveColumn(int from, int to)
{
    const int n = int(m_columns.size());
    if (from < 0 || from >= n)
        return;
    to = std::clamp(to, 0, n - 1);
    if (to == from)
        return;
    // beginMoveColumns names the position before which the column lands.
    const bool notify = !updating();
    // Qt expects the destination as the position before which the column lands in the old order,
    // so moving down needs one past the target: moving column 1 to 3 passes 4. A refused move
    // changes nothing.
    if (notify && !beginMoveColumns({}, from, from, {}, to > from ? to + 1 : to))
        return;
    auto column = std::move(m_columns[size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(column));
    if (notify)
        endMoveColumns();
    emit contentChanged();
}

void GridModel::clearColumns()
{
    // Removing all columns also drops the rows, since rows exist only as cells of columns.
    if (!updating())
        beginResetModel();
    m_columns.clear();
    m_rows = 0;
    if (!updating())
        endResetModel();
    emit contentChanged();
}

void GridModel::columnChanged(int index)
{
    // Used after a column's settings change; it refreshes the header and all cells of that column,
    // but not while an update is open, where the final reset covers it.
    if (updating() || index < 0 || index >= columnCount())
        return;
    emit headerDataChanged(Qt::Horizontal, index, index);
    if (m_rows > 0)
        emit dataChanged(this->index(0, index), this->index(m_rows - 1, index));
}

int GridModel::addRows(int count)
{
    const int first = m_rows;
    // Appends count rows and returns the index of the first new one; with a count of 0 or less
    // nothing is added and the current row count is returned.
    insertRows(m_rows, count);
    return first;
}

bool GridModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (count <= 0 || parent.isValid())
        return false;
    row = std::clamp(row, 0, m_rows);
    if (!updating())
        beginInsertRows({}, row, row + count - 1);
    for (auto &column : m_columns) {
        // Appending resizes, inserting in the middle shifts the existing cells down.
        if (row == m_rows)
            column->cells().resize(m_rows + count);
        else
            column->cells().insert(row, count);
    }
    m_rows += count;
    if (!updating())
        endInsertRows();
    emit contentChanged();
    return true;
}

bool GridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || count <= 0 || row >= m_rows || parent.isValid())
        return false;
    // A count running past the end is cut to the rows that exist.
    count = std::min(count, m_rows - row);
    if (!updating())
        beginRemoveRows({}, row, row + count - 1);
    for (auto &column : m_columns)
        column->cells().erase(row, count);
    m_rows -= count;
    if (!updating())
        endRemoveRows();
    emit contentChanged();
    return true;
}

void GridModel::clearRows()
{
    if (m_rows == 0)
        return;
    if (!updating())
        beginResetModel();
    for (auto &column : m_columns)
        column->cells().clear();
    m_rows = 0;
    if (!updating())
        endResetModel();
    emit contentChanged();
}

void GridModel::reserveRows(int rows)
{
    for (auto &column : m_columns)
        column->cells().reserve(rows);
}

void GridModel::beginUpdate()
{
    // Updates nest: only the outermost beginUpdate starts the reset and only the matching
    // outermost endUpdate ends it.
    if (m_updateDepth++ == 0)
        beginResetModel();
}

void GridModel::endUpdate()
{
    // An unmatched endUpdate is ignored.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0) {
        endResetModel();
        emit contentChanged();
    }
}

QString GridModel::cellText(int column, int row) const
{
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rows)
        return {};
    return m_columns[size_t(column)]->displayText(row, format());
}

QString GridModel::cellValue(int column, int row) const
{
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rows)
        return {};
    return m_columns[size_t(column)]->valueText(row, format());
}

bool GridModel::setCellValue(int column, int row, QStringView text)
{
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rows)
        return false;
    // The column parses the text with the current format and year; the result says whether the
    // text was read, while the cell is reported as changed either way.
    const bool read = m_columns[size_t(column)]->setValueText(row, text, format(), currentYear());
    cellChanged(column, row);
    return read;
}

void GridModel::setCellUtf8(int column, int row, QByteArrayView utf8)
{
    GridColumn &c = *m_columns[size_t(column)];
    // Text columns take the UTF-8 bytes as they are; other kinds parse the decoded text like
    // setCellValue.
    if (c.kind() == ColumnKind::Text)
        c.cells().texts().set(row, utf8);
    else
        c.setValueText(row, QString::fromUtf8(utf8.data(), utf8.size()), format(), currentYear());
    cellChanged(column, row);
}

void GridModel::setCellNumber(int column, int row, double value)
{
    GridColumn &c = *m_columns[size_t(column)];
    switch (c.kind()) {
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: c.cells().setNumber(row, value); break;
    // A number put into a text column is stored in general format with the current decimal
    // separator.
    case ColumnKind::Text: c.cells().texts().set(row, gridtext::FormatGeneral(value, format().DecimalSeparator)); break;
    case ColumnKind::List:
    case ColumnKind::Picture:
    // Index kinds keep the number truncated to an int.
    case ColumnKind::CheckBox: c.cells().setIndex(row, int(value)); break;
    // Row-number cells hold no value; the change is still reported.
    case ColumnKind::RowNumber: break;
    }
    cellChanged(column, row);
}

void GridModel::setCellIndex(int column, int row, int index)
{
    GridColumn &c = *m_columns[size_t(column)];
    switch (c.kind()) {
    case ColumnKind::List:
    case ColumnKind::Picture:
    case ColumnKind::CheckBox: c.cells().setIndex(row, index); break;
    // Non-index kinds go through setCellNumber, which reports the change itself, so the return
    // avoids a second report.
    default: setCellNumber(column, row, index); return;
    }
    cellChanged(column, row);
}

void GridModel::setCellEmpty(int column, int row)
{
    m_columns[size_t(column)]->cells().setEmpty(row);
    cellChanged(column, row);
}

void GridModel::setCellNotEmpty(int column, int row)
{
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rows)
        return;
    ColumnCells &cells = m_columns[size_t(column)]->cells();
    if (!cells.isEmpty(row))
        return;
    // An empty cell is given a zero value of its kind; a cell that already holds a value is left
    // alone.
    switch (cells.kind()) {
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time: cells.setNumber(row, 0); break;
    case ColumnKind::List:
    case ColumnKind::Picture:
    case ColumnKind::CheckBox: cells.setIndex(row, 0); break;
    case ColumnKind::Text:
    case ColumnKind::RowNumber: return; // an empty text is its own value
    }
    cellChanged(column, row);
}

bool GridModel::isCellEmpty(int column, int row) const
{
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rows)
        return true;
    return m_columns[size_t(column)]->cells().isEmpty(row);
}

void GridModel::cellChanged(int column, int row)
{
    // During an update, single-cell signals are left out since the closing reset refreshes
    // everything.
    if (updating())
        return;
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
    emit contentChanged();
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    // Fewer than two rows need no sort, and row-number columns keep their order.
    if (column < 0 || column >= columnCount() || m_rows < 2)
        return;
    const GridColumn &c = *m_columns[size_t(column)];
    if (c.kind() == ColumnKind::RowNumber)
        return;
    // perm[i] ends up as the old row that moves to position i; all columns are then permuted with
    // the same list.
    std::vector<int> perm(static_cast<size_t>(m_rows));
    std::iota(perm.begin(), perm.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;

    if (c.kind() == ColumnKind::Text || c.kind() == ColumnKind::List) {
        // Texts are decoded once, not at every comparison.
        std::vector<QString> keys(static_cast<size_t>(m_rows));
        std::vector<char> empty(static_cast<size_t>(m_rows));
        for (int r = 0; r < m_rows; ++r) {
            empty[size_t(r)] = c.cells().isEmpty(r);
            keys[size_t(r)] = c.displayText(r, format());
        }
        auto cmp = [&](int a, int b) {
            if (empty[size_t(a)] || empty[size_t(b)])
                return int(empty[size_t(b)]) - int(empty[size_t(a)]);
            return keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseInsensitive);
        };
        // Stable sorting keeps rows with equal keys in their previous order.
        std::stable_sort(perm.begin(), perm.end(),
                         [&](int a, int b) { return ascending ? cmp(a, b) < 0 : cmp(b, a) < 0; });
    } else {
        std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
            // Other kinds compare through the column's own compare of row values.
            return ascending ? c.compare(a, b) < 0 : c.compare(b, a) < 0;
        });
    }

    if (!updating())
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    for (auto &col : m_columns)
        col->cells().permute(perm);
    if (!updating()) {
        std::vector<int> newRow(static_cast<size_t>(m_rows));
        for (int i = 0; i < m_rows; ++i)
            newRow[size_t(perm[size_t(i)])] = i;
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &i : from)
            to.append(index(newRow[size_t(i.row())], i.column()));
        // Persistent indexes held by views, such as the selection, follow their rows to the new
        // positions.
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
}

// defined tells whether the result is a real value; undefined results return 0.
double GridModel::footerValue(int column, bool *defined) const
{
    if (defined)
        *defined = false;
    if (column < 0 || column >= columnCount())
        return 0;
    const GridColumn &c = *m_columns[size_t(column)];
    // A fixed footer value overrides the formula.
    if (c.footerFixed) {
        if (defined)
            *defined = true;
        return *c.footerFixed;
    }
    const FooterFormula formula = c.footerFormula;
    if (formula == FooterFormula::None)
        return 0;
    const bool numeric = c.kind() == ColumnKind::Number || c.kind() == ColumnKind::Date
        || c.kind() == ColumnKind::Time;
    if (formula == FooterFormula::Count || formula == FooterFormula::Distinct) {
        int count = 0;
        std::unordered_set<double> numbers;
        QSet<QString> texts;
        for (int r = 0; r < m_rows; ++r) {
            // Count and Distinct skip empty cells, except in row-number columns, where every row
            // counts.
            if (c.cells().isEmpty(r) && c.kind() != ColumnKind::RowNumber)
                continue;
            ++count;
            if (formula == FooterFormula::Distinct) {
                // Numeric values are told apart by number, cells with a fallback and other kinds
                // by value text; the result is the size of both sets together.
                if (numeric && !c.cells().hasFallback(r))
                    numbers.insert(c.cells().number(r));
                else
                    texts.insert(c.valueText(r, format()));
            }
        }
        if (defined)
            *defined = true;
        return formula == FooterFormula::Count ? count : double(numbers.size() + size_t(texts.size()));
    }
    double sum = 0, minV = 0, maxV = 0;
    int n = 0;
    for (int r = 0; r < m_rows; ++r) {
        std::optional<double> v;
        if (numeric) {
            // NaN numbers are skipped as having no value.
            const double x = c.cells().number(r);
            if (!std::isnan(x))
                v = x;
        } else if (c.kind() == ColumnKind::Text) {
            // Text cells count only when their text parses as a number; other kinds than those
            // handled here give no values.
            v = gridtext::ParseNumber(c.cells().texts().text(r), format());
        } else if (c.kind() == ColumnKind::RowNumber) {
            v = r + 1;
        }
        if (!v)
            continue;
        sum += *v;
        minV = n == 0 ? *v : std::min(minV, *v);
        maxV = n == 0 ? *v : std::max(maxV, *v);
        ++n;
    }
    switch (formula) {
    case FooterFormula::Sum:
        if (defined)
            *defined = true;
        // A sum is defined even with no values, giving 0.
        return sum;
    case FooterFormula::Average:
        if (defined)
            *defined = n > 0;
        // Average, maximum and minimum are undefined when no row gave a value.
        return n > 0 ? sum / n : 0;
    case FooterFormula::Maximum:
        if (defined)
            *defined = n > 0;
        return maxV;
    case FooterFormula::Minimum:
        if (defined)
            *defined = n > 0;
        return minV;
    default: return 0;
    }
}

QString GridModel::footerText(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const GridColumn &c = *m_columns[size_t(column)];
    bool defined = false;
    const double v = footerValue(column, &defined);
    QString value;
    if (defined) {
        // Counts are shown as whole numbers, date and time maxima and minima as a date or long
        // time, and everything else in the column's footer format. An undefined value leaves only
        // the texts before and after.
        if (c.footerFormula == FooterFormula::Count || c.footerFormula == FooterFormula::Distinct)
            value = QString::number(qint64(v));
        else if ((c.kind() == ColumnKind::Date || c.kind() == ColumnKind::Time)
                 && c.footerFormula != FooterFormula::Sum && c.footerFormula != FooterFormula::Average)
            value = c.kind() == ColumnKind::Date ? gridtext::DateTimeToText(v, format())
                                                 : gridtext::FormatDateTime(format().LongTimeFormat, v, format());
        else
            value = gridtext::FormatNumber(v, c.footerFormat, format());
    }
    return c.footerTextBefore + value + c.footerTextAfter;
}

std::size_t GridModel::cellMemoryBytes() const
{
    std::size_t bytes = 0;
    for (const auto &c : m_columns)
        bytes += c->cells().memoryBytes();
    return bytes;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= columnCount())
        return {};
    const GridColumn &c = *m_columns[size_t(index.column())];
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        // Check box and picture cells show no text; their content comes through the check state
        // and decoration roles.
        if (c.kind() == ColumnKind::CheckBox || c.kind() == ColumnKind::Picture)
            return {};
        return c.displayText(row, format());
    case Qt::EditRole: return c.valueText(row, format());
    case Qt::TextAlignmentRole: return int(c.alignment | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (c.kind() != ColumnKind::CheckBox)
            return {};
        // Only index 1 counts as checked; any other index is unchecked.
        return c.cells().index(row) == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        if (c.kind() == ColumnKind::Picture) {
            const int i = c.cells().index(row);
            if (i >= 0 && size_t(i) < c.pictures.size())
                return c.pictures[size_t(i)];
        }
        return {};
    case Qt::BackgroundRole: {
        const ColumnCells::CellLook *look = c.cells().look(row);
        // A cell's own colour wins over the column colour.
        if (look && look->color.isValid())
            return look->color;
        return c.color.isValid() ? QVariant(c.color) : QVariant();
    }
    case Qt::ForegroundRole: {
        const ColumnCells::CellLook *look = c.cells().look(row);
        return look && look->textColor.isValid() ? QVariant(look->textColor) : QVariant();
    }
    case Qt::FontRole: {
        const ColumnCells::CellLook *look = c.cells().look(row);
        if (!look || look->fontStyle == 0)
            return {};
        QFont f;
        // fontStyle is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out.
        f.setBold(look->fontStyle & 1);
        f.setItalic(look->fontStyle & 2);
        f.setUnderline(look->fontStyle & 4);
        f.setStrikeOut(look->fontStyle & 8);
        return f;
    }
    case Qt::ToolTipRole: {
        const ColumnCells::CellLook *look = c.cells().look(row);
        return look && !look->hint.isEmpty() ? QVariant(look->hint) : QVariant();
    }
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= columnCount())
        return false;
    QString text;
    if (role == Qt::EditRole)
        text = value.toString();
    else if (role == Qt::CheckStateRole)
        text = value.toInt() == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
    else
        return false;
    // An installed edit-accept callback can refuse the new text, leaving the cell unchanged.
    if (m_editAccept && !m_editAccept(index.column(), index.row(), text))
        return false;
    setCellValue(index.column(), index.row(), text);
    // cellEdited is emitted only for changes coming from a view, not for values set in code;
    // setData reports success whether or not the text could be read.
    emit cellEdited(index.column(), index.row(), text);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Row headers show the 1-based row number.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    return m_columns[size_t(section)]->header;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn &c = *m_columns[size_t(index.column())];
    // With the model read-only or the column not editable, cells stay selectable but cannot be
    // edited.
    if (m_readOnly || !c.editable)
        return f;
    switch (c.kind()) {
    case ColumnKind::Text:
    case ColumnKind::Number:
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::List: return f | Qt::ItemIsEditable;
    // Check boxes are toggled rather than edited; picture and row-number cells never get an
    // editor.
    case ColumnKind::CheckBox: return f | Qt::ItemIsUserCheckable;
    default: return f;
    }
}

} // namespace quorix
