#pragma once

#include "controls/grid/GridColumn.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

namespace quorix {

// The table behind a DataGrid: its columns and the number of rows. It answers what a view
// asks for one cell at a time; cells live compactly in the columns.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // Asked before an edit is stored: the column, the row and the new value text (which the
    // handler may change); false keeps the old value.
    using EditAcceptHandler = std::function<bool(int column, int row, QString &value)>;
    void setEditAcceptHandler(EditAcceptHandler handler) { m_editAccept = std::move(handler); }

    // Columns.
    int columnCount(const QModelIndex &parent = {}) const override;
    GridColumn &column(int index) { return *m_columns[size_t(index)]; }
    const GridColumn &column(int index) const { return *m_columns[size_t(index)]; }
    GridColumn &addColumn(ColumnKind kind);
    GridColumn &insertColumn(int index, ColumnKind kind);
    void removeColumn(int index);
    // Moves a column with its cells to position to (clamped).
    void moveColumn(int from, int to);
    void clearColumns();
    // Tells views that a column's look (caption, format, items, alignment) changed.
    void columnChanged(int index);

    // Rows.
    int rowCount(const QModelIndex &parent = {}) const override;
    // Appends empty rows; returns the index of the first new one.
    int addRows(int count);
    // The model's own row virtuals: a table has no children, so a valid parent inserts or
    // removes nothing and answers false.
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    void clearRows();
    void reserveRows(int rows);

    // Batches: between beginUpdate and endUpdate views are told nothing; endUpdate resets them
    // once. Calls nest.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }

    // Cells, by column and row.
    QString cellText(int column, int row) const;   // what the cell shows
    QString cellValue(int column, int row) const;  // the value text an edit would give
    bool setCellValue(int column, int row, QStringView text);
    void setCellUtf8(int column, int row, QByteArrayView utf8); // text columns
    void setCellNumber(int column, int row, double value);      // number, date, time columns
    void setCellIndex(int column, int row, int index);          // list, picture, check box
    void setCellEmpty(int column, int row);
    // A cell left empty shows nothing; marking it not empty shows its zero value.
    void setCellNotEmpty(int column, int row);
    bool isCellEmpty(int column, int row) const;

    // Sorting: stable, empty cells first when ascending.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Footer cell of a column: the formula over all rows with its texts around it.
    QString footerText(int column) const;
    double footerValue(int column, bool *defined = nullptr) const;

    // Memory held by the cells, for measurements.
    std::size_t cellMemoryBytes() const;

    // The regional settings cells are shown and read with (the engine's, or fixed ones when
    // no engine exists), and the year a date without one falls into.
    static const FormatSettings &format();
    static int currentYear();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Set by the grid: cells may not be edited at all.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

signals:
    // A cell's value changed through an accepted edit (after the store).
    void cellEdited(int column, int row, const QString &value);
    // Rows or cells changed; footers need recalculating.
    void contentChanged();

private:
    void cellChanged(int column, int row);

    std::vector<std::unique_ptr<GridColumn>> m_columns;
    int m_rows = 0;
    int m_updateDepth = 0;
    bool m_readOnly = false;
    EditAcceptHandler m_editAccept;
};

} // namespace quorix
