// adbGridToExcel: the grid's shown columns and rows as a new workbook, opened with the
// desktop's handler for spreadsheets.

#include "actions/ControlAccess.h"
#include "actions/GridWorkbook.h"
#include "actions/RecordActions.h"
#include "controls/TdbButton.h"
#include "controls/grid/RecordGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "core/Shell.h"
#include "forms/TAForm.h"

#include <QDir>
#include <QHeaderView>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <memory>

namespace quorix {

namespace actions {

// Columns follow the header's visual order mapped back to logical indexes: with columns 0, 1, 2,
// column 2 dragged to the front and column 1 hidden, the order is 2, 0. Without a header visual
// and logical positions are the same.
std::vector<QStringList> GridTexts(const DataGrid &grid)
{
    std::vector<int> columns;
    const QHeaderView *header = grid.horizontalHeader();
    for (int visual = 0; visual < grid.columnCount(); ++visual) {
        const int logical = header ? header->logicalIndex(visual) : visual;
        if (logical >= 0 && grid.isColumnShown(logical))
            columns.push_back(logical);
    }
    std::vector<QStringList> rows;
    if (columns.empty())
        return rows;
    QStringList head;
    for (int c : columns)
        head << QString(grid.column(c).header).replace(u'\n', u' ');
    rows.push_back(head);
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c : columns)
            row << grid.cellText(c, r);
        rows.push_back(row);
    }
    return rows;
}

namespace {
// Closing the workbook also frees it, so an early return after a successful workbook_new still
// releases it.
struct WorkbookDeleter {
    void operator()(lxw_workbook *w) const { workbook_close(w); }
};
} // namespace

Status WriteGridWorkbook(const std::vector<QStringList> &rows, const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    std::unique_ptr<lxw_workbook, WorkbookDeleter> book(workbook_new(path.constData()));
    // workbook_new gives null when the file cannot be created.
    if (!book)
        return Error{QStringLiteral("%1: cannot be written").arg(fileName)};
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), nullptr);
    lxw_format *cell = workbook_add_format(book.get());
    format_set_border(cell, LXW_BORDER_THIN);
    format_set_shrink(cell);
    lxw_format *head = workbook_add_format(book.get());
    format_set_border(head, LXW_BORDER_THIN);
    format_set_shrink(head);
    format_set_bg_color(head, 0xC8C8C8);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            // Every cell is a text: one beginning with "=" stays the text it was, never a formula.
            const QByteArray text = rows[r][c].toUtf8();
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(), r == 0 ? head : cell);
        }
    }
    // The single sheet is made the one shown when the workbook opens.
    worksheet_activate(sheet);
    // Ownership is released before the explicit close, so the deleter never closes twice and the
    // close's result can be checked; the file is actually written during this close.
    lxw_workbook *raw = book.release();
    const lxw_error result = workbook_close(raw);
    if (result != LXW_NO_ERROR)
        return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, QString::fromUtf8(lxw_strerror(result)))};
    return {};
}

} // namespace actions

// False only when no spreadsheet handler exists, the temporary file cannot be created or the write
// fails; a missing result grid or a grid with no shown column returns true without writing
// anything.
bool RecordActions::GridToExcel(TdbButton &button)
{
    TAForm *form = access::FormOf(&button);
    static const QString SheetType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    if (!m_engine.shell().hasHandler(SheetType)) {
        Message(form, m_engine.Lang.Your_computer_does_not_have_Excel, m_engine.Lang.Error,
                int(MessageIcon::Information));
        return false;
    }
    RecordGrid *grid = access::GridOf(access::FindComponent(form, access::Text(&button, "dbResultControl")));
    if (!grid)
        return true;
    const std::vector<QStringList> rows = actions::GridTexts(*grid);
    if (rows.empty())
        return true;
    // A new file each time, left for the spreadsheet program that opens it.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("grid-XXXXXX.xlsx")));
    // The file must outlive this object, since the spreadsheet program opens it after this
    // returns.
    file.setAutoRemove(false);
    if (!file.open()) {
        Message(form, QStringLiteral("%1: cannot be written: %2").arg(file.fileName(), file.errorString()),
                m_engine.Lang.Error, int(MessageIcon::Error));
        return false;
    }
    const QString name = file.fileName();
    // The file is closed and only its name is kept; the workbook writer creates the file again by
    // that name.
    file.close();
    if (Status s = actions::WriteGridWorkbook(rows, name); !s) {
        Message(form, s.error(), m_engine.Lang.Error, int(MessageIcon::Error));
        return false;
    }
    m_engine.shell().open(name);
    return true;
}

} // namespace quorix
