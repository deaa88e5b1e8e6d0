#pragma once

#include "controls/grid/GridModel.h"
#include "controls/grid/GridTypes.h"

#include <QColor>
#include <QTableView>

namespace quorix {

class GridDelegate;
class GridFooter;
class GridHeader;

// The engine's grid: a table view over a GridModel with typed columns, a header whose
// captions may break into lines, an input line under the header for a new record, a footer
// row with formulas, in-place editors per column kind, sorting by a header click, resizable
// and hidden columns, whole-row or single-cell selection, batched updates and the events the
// engine and scripts handle. Columns and rows are indexed from 0.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    GridModel &gridModel() { return *m_model; }
    const GridModel &gridModel() const { return *m_model; }

    // Columns. After changing a column's look, call columnChanged so the view follows.
    int columnCount() const { return m_model->columnCount(); }
    GridColumn &column(int index) { return m_model->column(index); }
    const GridColumn &column(int index) const { return m_model->column(index); }
    GridColumn &addColumn(ColumnKind kind, const QString &header = QString());
    void removeColumn(int index);
    void clearColumns();
    void columnChanged(int index);
    // The column is shown: visible, and not hidden in the view.
    bool isColumnShown(int index) const { return column(index).visible && !isColumnHidden(index); }

    // Rows.
    int rowCount() const { return m_model->rowCount(); }
    int addRow(int count = 1);
    void deleteRow(int row);
    void clearRows();
    void beginUpdate();
    void endUpdate();

    // Cells: the shown text, and the value text that an edit gives and takes.
    QString cellText(int column, int row) const { return m_model->cellText(column, row); }
    QString cellValue(int column, int row) const { return m_model->cellValue(column, row); }
    void setCellValue(int column, int row, const QString &text) { m_model->setCellValue(column, row, text); }
    void markCellNotEmpty(int column, int row) { m_model->setCellNotEmpty(column, row); }

    // Selection: -1 when none.
    int selectedRow() const;
    void setSelectedRow(int row);
    int selectedColumn() const;
    void selectCell(int column, int row);
    void scrollToRow(int row);
    // The cell under a point of the viewport, column and row -1 when none.
    QPoint cellAt(const QPoint &viewportPos) const;

    // Sorting.
    void sortColumn(int column, bool ascending);
    int sortedColumn() const { return m_sortedColumn; }
    bool sortedAscending() const { return m_sortAscending; }

    // Options (GridOption and GridAppearanceOption bits).
    quint32 options() const { return m_options; }
    void setOptions(quint32 options);
    quint32 appearanceOptions() const { return m_appearance; }
    void setAppearanceOptions(quint32 options);
    bool isReadOnly() const { return m_model->readOnly(); }
    void setReadOnly(bool readOnly) { m_model->setReadOnly(readOnly); }

    // Grid lines (drawn when the goGrid option is set).
    GridLineStyle gridLineStyle() const { return m_lineStyle; }
    void setGridLineStyle(GridLineStyle style);
    QColor gridLineColor() const { return m_lineColor; }
    void setGridLineColor(const QColor &color);

    // Sizes in pixels.
    void setHeaderSize(int height);
    void setInputSize(int height);
    void setFooterSize(int height);
    int footerSize() const { return m_footerHeight; }
    void setDefaultRowHeight(int height);

    // Footer.
    void calculateFooter();
    QString footerText(int column);

    // Input line.
    bool inputSelected() const;
    void editInput(int column = -1);
    // Offers the input line as a new record (as Enter in the input line does): the
    // inputAccept handlers decide; when they accept, the values become a new row.
    void acceptInput();
    // Ends an open in-place editor, storing its value; true when one was open.
    bool commitEdit();
    bool isEditing() const { return state() == EditingState; }

    // Called by bulk loaders while they load rows: the load-progress event with the number
    // of columns and of the rows loaded so far.
    void reportLoadProgress(int done, int total) { emit loadProgress(done, total); }

    // Cells' memory, for measurements.
    std::size_t cellMemoryBytes() const { return m_model->cellMemoryBytes(); }

signals:
    void inputAccept(bool &accept);
    void editAccept(int column, int row, const QString &value, bool &accept);
    void afterEdit(int column, int row, const QString &value);
    void cellClick(int column, int row);
    void cellDoubleClick(int column, int row);
    void headerClick(int column);
    void headerDoubleClick(int column);
    void footerClick(int column);
    void sortColumnRequested(int column, bool ascending);
    void afterSort(int column);
    void columnResize(int column);
    void loadProgress(int first, int second);

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyOptions();
    void layoutFooter();
    void onHeaderClicked(int logical);
    void showColumnMenu(const QPoint &globalPos);

    GridModel *m_model = nullptr;
    GridHeader *m_header = nullptr;
    GridFooter *m_footer = nullptr;
    GridDelegate *m_delegate = nullptr;
    quint32 m_options = DataGridDefaultOptions;
    quint32 m_appearance = DataGridDefaultAppearance;
    int m_footerHeight = 18;
    int m_sortedColumn = -1;
    bool m_sortAscending = true;
    bool m_syncing = false;
    bool m_selectionHidden = false;
    GridLineStyle m_lineStyle = GridLineStyle::ActiveRows;
    QColor m_lineColor;
    QColor m_savedHighlight, m_savedHighlightedText;
};

} // namespace quorix
