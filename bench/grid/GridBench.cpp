// Fills 100,000 rows x 6 columns into the DataGrid, into a bare model over std::vector<QString>
// (the floor) and into a QTableWidget with setItem; sorts by a number column; scrolls through
// 1,000,000 rows. Every figure is printed as a ratio to a reference measured in this run.
// The source rows are what a result set hands over: numbers as numbers, texts as UTF-8.
#include "controls/grid/DataGrid.h"
#include "controls/grid/GridText.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace quorix;

namespace {

// Columns per row in every fill; the vector model indexes its flat storage by it.
constexpr int kColumns = 6;

// A row as a result set hands it over: numbers as qint64 or double, texts as UTF-8 in std::string.
struct SourceRow {
    qint64 id;
    std::string name;
    qint64 qty;
    double price;
    std::string day;
    std::string note;
};

// Seed 42 makes every run produce the same rows; ids run from 1 to count.
std::vector<SourceRow> makeRows(int count)
{
    std::mt19937 random(42);
    std::vector<SourceRow> rows;
    rows.reserve(size_t(count));
    // Two of the words are not ASCII, so every fill has to decode multibyte UTF-8.
    const char *words[] = {"apple", "pear", "Grüße", "walnut", "fig", "Ёлка", "cherry", "plum"};
    for (int i = 0; i < count; ++i) {
        SourceRow r;
        r.id = i + 1;
        r.name = std::string(words[random() % 8]) + " " + std::to_string(random() % 10000);
        r.qty = qint64(random() % 1000);
        r.price = double(random() % 1000000) / 100.0;
        char day[32];
        // Year 2000 to 2024, month 1 to 12, day 1 to 28, so every date parses.
        std::snprintf(day, sizeof day, "20%02d-%02d-%02d 00:00:00.000", int(random() % 25),
                      int(random() % 12) + 1, int(random() % 28) + 1);
        r.day = day;
        r.note = "note " + std::to_string(random());
        rows.push_back(std::move(r));
    }
    return rows;
}

// The floor: every cell a QString in one vector.
class VectorModel : public QAbstractTableModel {
public:
    // Row-major: the cell at row r and column c is at r * 6 + c, so row 2, column 3 is element 15.
    std::vector<QString> cells;
    int rows = 0;
    int rowCount(const QModelIndex & = {}) const override { return rows; }
    int columnCount(const QModelIndex & = {}) const override { return kColumns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only display text is served; every other role gets an empty QVariant.
        if (role != Qt::DisplayRole)
            return {};
        return cells[size_t(index.row()) * kColumns + size_t(index.column())];
    }
    // Replaces all contents between beginResetModel and endResetModel, so views re-read
    // everything; fill({}) leaves zero rows but keeps the vector's capacity.
    void fill(const std::vector<SourceRow> &source)
    {
        beginResetModel();
        cells.clear();
        cells.reserve(source.size() * kColumns);
        for (const SourceRow &r : source) {
            cells.push_back(QString::number(r.id));
            cells.push_back(QString::fromUtf8(r.name.data(), qsizetype(r.name.size())));
            cells.push_back(QString::number(r.qty));
            cells.push_back(QString::number(r.price));
            cells.push_back(QString::fromUtf8(r.day.data(), qsizetype(r.day.size())));
            cells.push_back(QString::fromUtf8(r.note.data(), qsizetype(r.note.size())));
        }
        rows = int(source.size());
        endResetModel();
    }
    // Sorting by the price column: the rows' keys read once, then the cells reordered.
    void sortByPrice()
    {
        // The layout signals bracket the reordering so an attached view redraws from the new
        // order.
        emit layoutAboutToBeChanged();
        std::vector<double> keys(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            keys[size_t(r)] = cells[size_t(r) * kColumns + 3].toDouble();
        std::vector<int> order(static_cast<size_t>(rows));
        std::iota(order.begin(), order.end(), 0);
        // Stable, so rows with equal prices keep their previous order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        std::vector<QString> sorted;
        sorted.reserve(cells.size());
        for (int r : order)
            for (int c = 0; c < kColumns; ++c)
                sorted.push_back(std::move(cells[size_t(r) * kColumns + size_t(c)]));
        cells.swap(sorted);
        emit layoutChanged();
    }
};

// Fills the grid between beginUpdate and endUpdate. The column kinds match SourceRow, rows are
// reserved and added before any cell is set, and setCell takes the column first, then the row.
void fillDataGrid(DataGrid &grid, const std::vector<SourceRow> &source)
{
    grid.beginUpdate();
    grid.clearColumns();
    grid.addColumn(ColumnKind::Number, QStringLiteral("id"));
    grid.addColumn(ColumnKind::Text, QStringLiteral("name"));
    grid.addColumn(ColumnKind::Number, QStringLiteral("qty"));
    grid.addColumn(ColumnKind::Number, QStringLiteral("price"));
    grid.addColumn(ColumnKind::Date, QStringLiteral("day"));
    grid.addColumn(ColumnKind::Text, QStringLiteral("note"));
    GridModel &m = grid.gridModel();
    m.reserveRows(int(source.size()));
    m.addRows(int(source.size()));
    int row = 0;
    for (const SourceRow &r : source) {
        m.setCellNumber(0, row, double(r.id));
        m.setCellUtf8(1, row, QByteArrayView(r.name.data(), qsizetype(r.name.size())));
        m.setCellNumber(2, row, double(r.qty));
        m.setCellNumber(3, row, r.price);
        // The stored date text is parsed into a number for the Date column; a date that does not
        // parse leaves that cell unset.
        if (const auto day = gridtext::ParseStoredDateTimeBytes(QByteArrayView(r.day.data(), qsizetype(r.day.size()))))
            m.setCellNumber(4, row, *day);
        m.setCellUtf8(5, row, QByteArrayView(r.note.data(), qsizetype(r.note.size())));
        ++row;
    }
    grid.endUpdate();
}

// setRowCount(0) drops the items of the previous fill, and the row count is then set once, so
// setItem never has to grow the table; each cell is a separate heap item that the table takes
// over.
void fillTableWidget(QTableWidget &table, const std::vector<SourceRow> &source)
{
    table.setRowCount(0);
    table.setColumnCount(kColumns);
    table.setRowCount(int(source.size()));
    int row = 0;
    for (const SourceRow &r : source) {
        table.setItem(row, 0, new QTableWidgetItem(QString::number(r.id)));
        table.setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(r.name.data(), qsizetype(r.name.size()))));
        table.setItem(row, 2, new QTableWidgetItem(QString::number(r.qty)));
        table.setItem(row, 3, new QTableWidgetItem(QString::number(r.price)));
        table.setItem(row, 4, new QTableWidgetItem(QString::fromUtf8(r.day.data(), qsizetype(r.day.size()))));
        table.setItem(row, 5, new QTableWidgetItem(QString::fromUtf8(r.note.data(), qsizetype(r.note.size()))));
        ++row;
    }
}

// glibc's count of bytes in allocated chunks; a difference between two readings is the heap growth
// between them.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Best of several runs, in milliseconds.
double best(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    // prepare runs before the timer starts, so resetting state does not count; the smallest time
    // is kept.
    double bestMs = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        work();
        bestMs = std::min(bestMs, double(t.nsecsElapsed()) / 1e6);
    }
    return bestMs;
}

// Average time of drawing the view at scattered scroll positions.
double scrollFrames(QTableView &view, int frames)
{
    // The positions come from seed 7, so every view is drawn at the same sequence of positions;
    // grab() paints the viewport into a pixmap, which forces a full draw each frame.
    QScrollBar *bar = view.verticalScrollBar();
    std::mt19937 random(7);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < frames; ++i) {
        // max(1, ...) avoids taking a remainder by zero when the view cannot scroll.
        bar->setValue(int(random() % uint(std::max(1, bar->maximum()))));
        view.viewport()->grab();
    }
    // Average per frame: 200 frames in 1,000 ms give 5 ms.
    return double(t.nsecsElapsed()) / 1e6 / frames;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = 100000;
    const std::vector<SourceRow> source = makeRows(rows);
    // 600,000 cells, the divisor for the bytes-per-cell figures.
    const double cells = double(rows) * kColumns;

    // Fill time.
    VectorModel floorModel;
    QTableView floorView;
    floorView.setModel(&floorModel);
    DataGrid grid;
    QTableWidget widget;
    // Each timed fill starts from an empty model.
    const double floorMs = best(5, [&] { floorModel.fill({}); }, [&] { floorModel.fill(source); });
    const double gridMs = best(5, [&] { grid.clearColumns(); }, [&] { fillDataGrid(grid, source); });
    // The table widget gets only three runs.
    const double widgetMs = best(3, [&] { widget.clear(); widget.setRowCount(0); }, [&] { fillTableWidget(widget, source); });

    // Memory per cell: heap growth of one fill.
    floorModel.fill({});
    // Frees the capacity kept by earlier fills, so the next fill's reserve is a new allocation and
    // is counted.
    floorModel.cells.shrink_to_fit();
    size_t before = heapInUse();
    floorModel.fill(source);
    // Heap growth over the cell count: 48,000,000 bytes over 600,000 cells is 80 bytes per cell.
    const double floorBytes = double(heapInUse() - before) / cells;
    // Each structure is emptied before its reading, so its growth starts from its own empty state.
    grid.clearColumns();
    before = heapInUse();
    fillDataGrid(grid, source);
    const double gridBytes = double(heapInUse() - before) / cells;
    widget.clear();
    widget.setRowCount(0);
    before = heapInUse();
    fillTableWidget(widget, source);
    const double widgetBytes = double(heapInUse() - before) / cells;

    // Sort by the price column.
    const double floorSortMs = best(3, [&] { floorModel.fill(source); }, [&] { floorModel.sortByPrice(); });
    // The refill in prepare makes every timed sort start from the generated order.
    const double gridSortMs = best(3, [&] { fillDataGrid(grid, source); }, [&] { grid.sortColumn(3, true); });
    const double widgetSortMs = best(2, [&] { fillTableWidget(widget, source); }, [&] { widget.sortItems(3); });

    // Scrolling through 1,000,000 rows: drawing at scattered positions.
    std::vector<SourceRow> million;
    million.reserve(1000000);
    // Ten copies of the 100,000 rows make 1,000,000, with ids repeating every 100,000 rows.
    for (int i = 0; i < 10; ++i)
        million.insert(million.end(), source.begin(), source.end());
    floorModel.fill(million);
    fillDataGrid(grid, million);
    // Both views get the same size, so each frame draws the same number of rows.
    floorView.resize(800, 600);
    grid.resize(800, 600);
    floorView.show();
    grid.show();
    // Lets both windows be shown and laid out before any frame is timed.
    app.processEvents();
    // Ten warm-up frames per view whose times are discarded.
    scrollFrames(floorView, 10);
    scrollFrames(grid, 10);
    const double floorFrameMs = scrollFrames(floorView, 200);
    const double gridFrameMs = scrollFrames(grid, 200);

    std::printf("Data grid, %d rows x %d columns (best of several runs)\n", rows, kColumns);
    // Every figure is one time divided by another measured in this run.
    std::printf("fill:   DataGrid / vector<QString> model = %.2fx   QTableWidget / vector<QString> model = %.2fx   DataGrid / QTableWidget = %.3fx\n",
                gridMs / floorMs, widgetMs / floorMs, gridMs / widgetMs);
    std::printf("memory: bytes per cell: DataGrid %.1f, vector<QString> model %.1f, QTableWidget %.1f (DataGrid / model = %.2fx)\n",
                gridBytes, floorBytes, widgetBytes, gridBytes / floorBytes);
    // The grid still holds the million rows at this point, so its cell storage is divided by
    // 1,000,000 × 6 cells.
    std::printf("        DataGrid cell storage itself: %.1f bytes per cell\n",
                double(grid.cellMemoryBytes()) / (double(million.size()) * kColumns));
    std::printf("sort by a number column: DataGrid / vector<QString> model = %.2fx   DataGrid / QTableWidget::sortItems = %.3fx\n",
                gridSortMs / floorSortMs, gridSortMs / widgetSortMs);
    std::printf("scrolling 1,000,000 rows, one frame: DataGrid / vector<QString> model in a QTableView = %.2fx"
                " (%.1f frames per second offscreen)\n",
                gridFrameMs / floorFrameMs, 1000.0 / gridFrameMs);
    return 0;
}
