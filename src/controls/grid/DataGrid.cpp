/*
 * Builds a table view over a GridModel with a custom header (captions plus an input row), a
 * delegate and an overlaid footer, and turns view and model events into the grid's own signals.
 * Column settings live in GridColumn records held by the model. columnChanged pushes a record's
 * width and visibility into the view, and header resizes flow back into the record. applyOptions
 * applies the option bit sets all at once, which also decides whether paintEvent draws grid lines
 * and whether layoutFooter lays the footer over the bottom of the viewport. Sorting, editing and
 * row selection go through the model and the selection model.
 */
#include "controls/grid/DataGrid.h"

#include "controls/grid/GridDelegate.h"
#include "controls/grid/GridFooter.h"
#include "controls/grid/GridHeader.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace quorix {

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    // The header, delegate and footer all take this model, so it is created first.
    m_model = new GridModel(this);
    m_header = new GridHeader(m_model, this);
    setHorizontalHeader(m_header);
    setModel(m_model);
    m_delegate = new GridDelegate(m_model, this);
    setItemDelegate(m_delegate);
    m_footer = new GridFooter(m_model, m_header, this);
    // The footer stays hidden until layoutFooter shows it under goFooter.
    m_footer->hide();

    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(18);
    m_header->setMinimumSectionSize(1);
    m_header->setDefaultSectionSize(75);
    setWordWrap(false);
    setGridStyle(Qt::NoPen); // the grid lines are drawn by paintEvent

    // Every edit passes through this handler: a slot on editAccept can change value or clear
    // accept to refuse the edit.
    m_model->setEditAcceptHandler([this](int column, int row, QString &value) {
        bool accept = true;
        emit editAccept(column, row, value, accept);
        return accept;
    });
    connect(m_model, &GridModel::cellEdited, this, &DataGrid::afterEdit);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { emit cellClick(i.column(), i.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { emit cellDoubleClick(i.column(), i.row()); });
    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    connect(m_header, &QHeaderView::sectionDoubleClicked, this, &DataGrid::headerDoubleClick);
    // m_syncing keeps the resizes that columnChanged makes itself from being written back.
    // Sections beyond the model's columns are ignored.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_syncing || logical >= m_model->columnCount())
            return;
        m_model->column(logical).width = size;
        emit columnResize(logical);
    });
    connect(m_header, &GridHeader::inputAcceptRequested, this, &DataGrid::acceptInput);
    connect(m_footer, &GridFooter::clicked, this, &DataGrid::footerClick);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // views forget section sizes and hidden sections on a reset: give them back
        for (int c = 0; c < m_model->columnCount(); ++c)
            columnChanged(c);
    });
    // Applies the default option bits once, so that the headers, footer and selection mode match
    // m_options from the start.
    applyOptions();
}

DataGrid::~DataGrid() = default;

GridColumn &DataGrid::addColumn(ColumnKind kind, const QString &header)
{
    GridColumn &column = m_model->addColumn(kind);
    column.header = header;
    // While the model is updating the view is not touched; the modelReset handler above reapplies
    // every column.
    if (!m_model->updating())
        columnChanged(m_model->columnCount() - 1);
    return column;
}

void DataGrid::removeColumn(int index)
{
    // Removing the sorted column clears the sort state.
    if (index == m_sortedColumn)
        m_sortedColumn = -1;
    m_model->removeColumn(index);
}

void DataGrid::clearColumns()
{
    // Any open input-row editor is cancelled before its columns disappear.
    m_header->cancelInput();
    m_sortedColumn = -1;
    m_model->clearColumns();
}

void DataGrid::columnChanged(int index)
{
    // Out-of-range indexes and calls made during an update are ignored.
    if (index < 0 || index >= m_model->columnCount() || m_model->updating())
        return;
    const GridColumn &c = m_model->column(index);
    // This guard stops the sectionResized handler from copying the width back or emitting
    // columnResize.
    m_syncing = true;
    m_header->resizeSection(index, c.width);
    setColumnHidden(index, !c.visible);
    m_syncing = false;
    m_model->columnChanged(index);
    // The footer is invalidated because its cells follow the columns.
    m_footer->invalidate();
}

int DataGrid::addRow(int count)
{
    return m_model->addRows(count);
}

void DataGrid::deleteRow(int row)
{
    m_model->removeRows(row, 1);
}

void DataGrid::clearRows()
{
    m_model->clearRows();
}

void DataGrid::beginUpdate()
{
    m_model->beginUpdate();
}

void DataGrid::endUpdate()
{
    m_model->endUpdate();
}

int DataGrid::selectedRow() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel())
        return -1;
    // The current cell counts only if it, or its whole row, is selected. A current index left
    // behind after the selection was cleared gives -1.
    if (!selectionModel()->isSelected(current) && !selectionModel()->isRowSelected(current.row(), {}))
        return -1;
    return current.row();
}

void DataGrid::setSelectedRow(int row)
{
    // An out-of-range row, -1 included, clears both the selection and the current cell.
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    // the current column, or the first shown one when that is hidden
    int col = currentIndex().isValid() ? currentIndex().column() : 0;
    // Example: with column 0 current but hidden, and columns 1 and 2 shown, the loop sets col to 1
    // and stops. If every column is hidden, col stays as it was.
    for (int c = 0; isColumnHidden(col) && c < columnCount(); ++c) {
        if (!isColumnHidden(c))
            col = c;
    }
    selectCell(col, row);
}

int DataGrid::selectedColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DataGrid::selectCell(int column, int row)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    const QModelIndex i = m_model->index(row, column);
    // With goSelectFullRow the whole row is selected, and the given cell still becomes current.
    const auto flags = (m_options & goSelectFullRow)
        ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
        : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(i, flags);
}

void DataGrid::scrollToRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // The current column is kept so that scrolling to a row does not also jump sideways.
    int col = currentIndex().isValid() ? currentIndex().column() : 0;
    scrollTo(m_model->index(row, col));
}

QPoint DataGrid::cellAt(const QPoint &viewportPos) const
{
    const QModelIndex i = indexAt(viewportPos);
    return i.isValid() ? QPoint(i.column(), i.row()) : QPoint(-1, -1);
}

void DataGrid::sortColumn(int column, bool ascending)
{
    if (column < 0 || column >= columnCount())
        return;
    // Any pending edit is committed first, so its value is sorted with the rest.
    commitEdit();
    // sortColumnRequested is emitted before the model sorts. afterSort follows once the indicator
    // is updated and the current cell has been scrolled back into view.
    emit sortColumnRequested(column, ascending);
    m_model->sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_sortedColumn = column;
    m_sortAscending = ascending;
    m_header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (const QModelIndex current = currentIndex(); current.isValid())
        scrollTo(current);
    emit afterSort(column);
}

void DataGrid::onHeaderClicked(int logical)
{
    emit headerClick(logical);
    // headerClick is emitted for every click, even on columns that cannot be sorted.
    if (logical < 0 || logical >= columnCount() || !m_model->column(logical).sortable)
        return;
    // Clicking the sorted column flips its direction, while any other column starts ascending.
    // Example: two clicks on column 3 sort it ascending, then descending.
    const bool ascending = logical == m_sortedColumn ? !m_sortAscending : true;
    sortColumn(logical, ascending);
}

void DataGrid::setOptions(quint32 options)
{
    m_options = options;
    applyOptions();
}

void DataGrid::setAppearanceOptions(quint32 options)
{
    m_appearance = options;
    applyOptions();
}

void DataGrid::setGridLineStyle(GridLineStyle style)
{
    m_lineStyle = style;
    viewport()->update();
}

void DataGrid::setGridLineColor(const QColor &color)
{
    m_lineColor = color;
    viewport()->update();
}

void DataGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Lines are drawn only under goGrid, on top of the cells the table view has already painted.
    if (!(m_options & goGrid))
        return;
    const int rows = m_model->rowCount();
    const int height = viewport()->height();
    // right edges of the shown columns; the lines end at the last one
    std::vector<int> xs;
    int right = -1;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        // x is the last pixel of each shown column, so each line sits on the right edge of its
        // cells.
        const int x = columnViewportPosition(c) + columnWidth(c) - 1;
        xs.push_back(x);
        right = std::max(right, x);
    }
    if (right < 0)
        return;
    // bottom edges of the rows in sight, and of the last row
    std::vector<int> ys;
    const int first = rowAt(0);
    if (first >= 0) {
        // When the rows end above the bottom of the viewport, rowAt gives -1 and the last row is
        // used instead.
        const int last = rowAt(height - 1) < 0 ? rows - 1 : rowAt(height - 1);
        for (int r = first; r <= last; ++r) {
            if (!isRowHidden(r))
                ys.push_back(rowViewportPosition(r) + rowHeight(r) - 1);
        }
    }
    // This is -1 when there are no rows, which keeps the active styles from drawing vertical
    // lines.
    const int bottom = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) - 1 : -1;
    // Active styles keep their lines within the rows; the other styles also rule the empty area
    // below them.
    const bool active = m_lineStyle == GridLineStyle::ActiveRows || m_lineStyle == GridLineStyle::ActiveHorzOnly
        || m_lineStyle == GridLineStyle::Framed;
    if (!active) {
        // the empty area below the rows, in steps of the default row height
        const int step = std::max(1, verticalHeader()->defaultSectionSize());
        // Example: with the last row's bottom at 89, a row height of 18 and a viewport 150 high,
        // filler lines fall at 107, 125 and 143.
        for (int y = bottom + step; y < height; y += step)
            ys.push_back(y);
    }
    // Framed and VerticalOnly draw no lines between rows, and ActiveHorzOnly and HorizontalOnly
    // draw no column lines.
    const bool horizontal = m_lineStyle != GridLineStyle::VerticalOnly && m_lineStyle != GridLineStyle::Framed;
    const bool vertical = m_lineStyle != GridLineStyle::ActiveHorzOnly && m_lineStyle != GridLineStyle::HorizontalOnly;
    const int lineBottom = active ? bottom : height - 1;

    QPainter painter(viewport());
    // Width 0 gives a cosmetic one-pixel pen. Without a line colour, the palette's Button colour
    // is used.
    painter.setPen(QPen(m_lineColor.isValid() ? m_lineColor : palette().color(QPalette::Button), 0));
    if (horizontal) {
        for (int y : ys)
            painter.drawLine(0, y, right, y);
    }
    if (vertical && lineBottom >= 0) {
        for (int x : xs)
            painter.drawLine(x, 0, x, lineBottom);
    }
    // Framed closes off the columns with a single line under the last row.
    if (m_lineStyle == GridLineStyle::Framed && bottom >= 0)
        painter.drawLine(0, bottom, right, bottom);
}

void DataGrid::applyOptions()
{
    // the view keeps its one-pixel grid gaps; paintEvent draws the lines in the chosen style
    setShowGrid(m_options & goGrid);
    m_header->setCaptionVisible(m_options & goHeader);
    m_header->setInputVisible(m_options & goInput);
    // The header stays visible while either its caption or its input row is in use.
    m_header->setVisible((m_options & (goHeader | goInput)) != 0);
    verticalHeader()->setVisible(m_options & goIndicator);
    verticalHeader()->setSectionResizeMode((m_options & goRowResizing) ? QHeaderView::Interactive
                                                                       : QHeaderView::Fixed);
    m_header->setSectionsMovable(!(m_options & goDisableColumnMoving));
    setSelectionBehavior((m_options & goSelectFullRow) ? SelectRows : SelectItems);
    setSelectionMode((m_options & goMultiSelect) ? ExtendedSelection : SingleSelection);
    // Typing or pressing the edit key always opens an editor; clicking an already selected cell
    // does so only under goSecondClickEdit.
    EditTriggers triggers = EditKeyPressed | AnyKeyPressed;
    if (m_options & goSecondClickEdit)
        triggers |= SelectedClicked;
    setEditTriggers(triggers);
    m_delegate->setEscClearsEditor(m_options & goEscClearEdit);
    m_delegate->setArrowKeysEndEditing(m_options & goArrowKeyExitEditing);
    m_footer->setVisible(m_options & goFooter);

    m_header->setSortIndicatorShown(m_appearance & aoIndicateSortedColumn);
    // Hiding the selection paints it in the cell colours; the colours set before come back.
    const bool hide = m_appearance & aoHideSelection;
    // The comparison with the last applied state means the colours are saved only when switching
    // to hidden, so they are not overwritten by the already swapped ones.
    if (hide != m_selectionHidden) {
        QPalette pal = palette();
        if (hide) {
            m_savedHighlight = pal.color(QPalette::Highlight);
            m_savedHighlightedText = pal.color(QPalette::HighlightedText);
            pal.setColor(QPalette::Highlight, pal.color(QPalette::Base));
            pal.setColor(QPalette::HighlightedText, pal.color(QPalette::Text));
        } else {
            pal.setColor(QPalette::Highlight, m_savedHighlight);
            pal.setColor(QPalette::HighlightedText, m_savedHighlightedText);
        }
        setPalette(pal);
        m_selectionHidden = hide;
    }
    // Lays the view out again and, through the override, the footer too.
    updateGeometries();
}

void DataGrid::setHeaderSize(int height)
{
    m_header->setCaptionHeight(height);
}

void DataGrid::setInputSize(int height)
{
    m_header->setInputHeight(height);
}

void DataGrid::setFooterSize(int height)
{
    // Negative heights become 0.
    m_footerHeight = qMax(0, height);
    updateGeometries();
}

void DataGrid::setDefaultRowHeight(int height)
{
    // The height is clamped to at least one pixel.
    verticalHeader()->setDefaultSectionSize(qMax(1, height));
}

void DataGrid::calculateFooter()
{
    m_footer->calculate();
}

QString DataGrid::footerText(int column)
{
    return m_footer->cellText(column);
}

bool DataGrid::inputSelected() const
{
    return m_header->inputEditing();
}

void DataGrid::editInput(int column)
{
    m_header->editInput(column);
}

void DataGrid::acceptInput()
{
    // Pending input-row text is first committed into the columns' InputValue.
    m_header->commitInput();
    bool accept = true;
    emit inputAccept(accept);
    // A refusal leaves the typed input in place.
    if (!accept)
        return;
    // Accepted input becomes one new row. Empty inputs leave their cells empty, and every input is
    // cleared for the next entry.
    const int row = m_model->addRows(1);
    for (int c = 0; c < columnCount(); ++c) {
        GridColumn &column = m_model->column(c);
        if (!column.InputValue.isEmpty())
            m_model->setCellValue(c, row, column.InputValue);
        column.InputValue.clear();
    }
    m_header->viewport()->update();
}

bool DataGrid::commitEdit()
{
    // Returns false when no editor is open, so callers can tell whether anything was written.
    if (state() != EditingState)
        return false;
    QWidget *editor = m_delegate->openEditor();
    if (!editor)
        return false;
    commitData(editor);
    // The editor is closed and focus returns to the grid, so that key presses reach the grid
    // again.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus();
    return true;
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Runs after each layout pass, so the footer follows changes to the viewport's size.
    layoutFooter();
}

void DataGrid::layoutFooter()
{
    if (!m_footer || !(m_options & goFooter)) {
        if (m_footer)
            m_footer->hide();
        return;
    }
    const QRect vg = viewport()->geometry();
    // The footer is laid over the bottom m_footerHeight pixels of the viewport, not placed beside
    // it.
    m_footer->setGeometry(vg.left(), vg.bottom() + 1 - m_footerHeight, vg.width(), m_footerHeight);
    m_footer->show();
    m_footer->raise();
    // The footer covers the last pixels of the viewport: let the rows scroll out from under it.
    QScrollBar *bar = verticalScrollBar();
    if (verticalScrollMode() == ScrollPerItem) {
        const int rowHeight = qMax(1, verticalHeader()->defaultSectionSize());
        // This counts the rows the footer hides, rounded up: a footer of 20 with a row height of
        // 18 gives 2 extra scroll steps, capped so that the top row is at most the last row.
        const int extra = (m_footerHeight + rowHeight - 1) / rowHeight;
        if (rowCount() > 0 && verticalHeader()->length() + m_footerHeight > vg.height())
            bar->setRange(0, qMin(rowCount() - 1, bar->maximum() + extra));
    } else if (verticalHeader()->length() + m_footerHeight > vg.height()) {
        // Per-pixel scrolling gains exactly the footer height: 1000 pixels of rows, a footer of 20
        // and a viewport of 400 give a maximum of 620.
        bar->setRange(0, verticalHeader()->length() + m_footerHeight - vg.height());
    }
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // With goDisableKeys the navigation keys are swallowed and never move the current cell.
    if (m_options & goDisableKeys) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            event->accept();
            return;
        default: break;
        }
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        // Enter belongs to the grid: the engine shows the record; it never reaches the form.
        if (currentIndex().isValid())
            emit activated(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // The column menu replaces the normal context menu only when goCanHideColumn is set and the
    // event position falls inside the header.
    if ((m_options & goCanHideColumn) && m_header->geometry().contains(event->pos())) {
        showColumnMenu(event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

void DataGrid::showColumnMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    for (int c = 0; c < columnCount(); ++c) {
        QString caption = m_model->column(c).header;
        // Multi-line captions are flattened to one line for the menu entry.
        caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QAction *action = menu.addAction(caption);
        action->setCheckable(true);
        action->setChecked(m_model->column(c).visible);
        // Each toggle takes effect at once through columnChanged, which shows or hides the
        // section.
        connect(action, &QAction::toggled, this, [this, c](bool on) {
            m_model->column(c).visible = on;
            columnChanged(c);
        });
    }
    // exec blocks until the menu closes, and the menu and its actions are destroyed on return.
    menu.exec(globalPos);
}

} // namespace quorix
