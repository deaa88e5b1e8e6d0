// The report as an Office Open XML workbook (libxlsxwriter): the cells of every page's grid at
// their places on one sheet.
#include "report/TableExport.h"

#include "report/TableLayout.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <list>
#include <memory>

namespace quorix::report {

namespace {

// Closes the workbook, and so writes it, whenever the pointer is dropped on an early return; the
// success path releases it first so it can read the close result.
struct WorkbookDeleter {
    void operator()(lxw_workbook *w) const { workbook_close(w); }
};

// Drops the alpha byte, leaving the 0xRRGGBB value libxlsxwriter takes.
lxw_color_t Rgb(QRgb c) { return lxw_color_t(c & 0xFFFFFF); }

// A text that is a plain decimal number becomes a number cell; codes with leading zeros and
// numbers with separators stay texts.
bool PlainNumber(const QString &text, double &value)
{
    // Allows up to 15 integer digits with no leading zero except a lone "0", and up to 10
    // decimals. "-0.50" and "120" match, while "007", "1,000", "1e5", "+3" and ".5" stay text.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,10})?$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

// Hands out one lxw_format per distinct style combination, so cells with equal styling share a
// format instead of adding one each; every format is created through the workbook.
class Formats {
public:
    Formats(lxw_workbook *book, const PreparedReport &report) : m_book(book), m_report(report) {}

    // decimals: the digits after the point of a number cell, -1 for a text cell
    lxw_format *of(const TableCell &cell, int decimals)
    {
        // The key joins text style, fill, border bits, border pen and decimals; cells equal in all
        // five get the same cached format.
        const QString key = QStringLiteral("%1/%2/%3/%4/%5").arg(cell.textStyle).arg(cell.fill).arg(cell.borders).arg(cell.borderPen).arg(decimals);
        if (auto it = m_formats.constFind(key); it != m_formats.constEnd())
            return *it;
        lxw_format *f = workbook_add_format(m_book);
        // A negative or out-of-range style index skips all font settings and only top-aligns the
        // cell.
        if (cell.textStyle >= 0 && size_t(cell.textStyle) < m_report.textStyles.size()) {
            const TextStyle &s = m_report.textStyles[size_t(cell.textStyle)];
            const QByteArray family = (s.family.isEmpty() ? QStringLiteral("Arial") : s.family).toUtf8();
            format_set_font_name(f, family.constData());
            // Pixels become points at 0.75, so a 16 px font becomes 12 pt, and never less than 1
            // pt.
            format_set_font_size(f, std::max(1.0, s.pixelHeight * 0.75));
            format_set_font_color(f, Rgb(s.color));
            if (s.bold) format_set_bold(f);
            if (s.italic) format_set_italic(f);
            if (s.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
            if (s.strikeOut) format_set_font_strikeout(f);
            switch (HorizontalOf(s)) {
            case HAlignWord::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
            case HAlignWord::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
            case HAlignWord::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
            case HAlignWord::Justify: format_set_align(f, LXW_ALIGN_JUSTIFY); break;
            }
            switch (VerticalOf(s)) {
            case VAlignWord::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
            case VAlignWord::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
            case VAlignWord::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
            }
            if (s.wordWrap)
                format_set_text_wrap(f);
        } else {
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        }
        // Fully transparent fills leave the cell unfilled.
        if (qAlpha(cell.fill))
            format_set_bg_color(f, Rgb(cell.fill));
        if (cell.borders && cell.borderPen >= 0 && size_t(cell.borderPen) < m_report.pens.size()) {
            const PenStyle &pen = m_report.pens[size_t(cell.borderPen)];
            // Thickness wins over dash style, so a 2 px dashed pen gives a medium solid border;
            // only pens under 1.5 use their dash or dot style.
            const uint8_t line = pen.width >= 2.5 ? LXW_BORDER_THICK
                                 : pen.width >= 1.5 ? LXW_BORDER_MEDIUM
                                 : pen.style == Qt::DashLine ? LXW_BORDER_DASHED
                                 : pen.style == Qt::DotLine ? LXW_BORDER_DOTTED : LXW_BORDER_THIN;
            // The bits are 1 left, 2 right, 4 top and 8 bottom, all drawn in the one pen colour.
            if (cell.borders & 1) { format_set_left(f, line); format_set_left_color(f, Rgb(pen.color)); }
            if (cell.borders & 2) { format_set_right(f, line); format_set_right_color(f, Rgb(pen.color)); }
            if (cell.borders & 4) { format_set_top(f, line); format_set_top_color(f, Rgb(pen.color)); }
            if (cell.borders & 8) { format_set_bottom(f, line); format_set_bottom_color(f, Rgb(pen.color)); }
        }
        // Text cells and numbers without decimals keep the General number format.
        if (decimals > 0) {
            // the number shows as many decimals as the report printed
            const QByteArray pattern = "0." + QByteArray(decimals, '0');
            format_set_num_format(f, pattern.constData());
        }
        m_formats.insert(key, f);
        return f;
    }

private:
    lxw_workbook *m_book;
    const PreparedReport &m_report;
    QHash<QString, lxw_format *> m_formats;
};

// Excel's limits: rows, and manual page breaks per sheet.
constexpr int MaxRows = 1048576;
constexpr int MaxPageBreaks = 1023;

} // namespace

Status ExportXlsx(const PreparedReport &report, const QString &fileName, const QString &title)
{
    const QFileInfo target(fileName);
    // The folder is checked before the layout is built or any file is opened.
    if (!target.absoluteDir().exists())
        return Error{QStringLiteral("%1: cannot be written: the folder does not exist").arg(fileName)};
    // libxlsxwriter writes to a name of its own; the file is replaced once it is complete.
    const QString partial = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
    const TableLayout layout = BuildTableLayout(report);
    const int columns = layout.columnCount();
    int totalRows = 0;
    for (const TablePage &page : layout.pages)
        totalRows += page.rowCount();
    // All pages are stacked on one sheet, so the sum of their rows is checked against the sheet
    // limit before any file is created.
    if (totalRows > MaxRows)
        return Error{QStringLiteral("%1: the report has %2 rows, more than a sheet holds").arg(fileName).arg(totalRows)};

    // std::list never relocates its elements, so each buffer handed to the sheet stays where it
    // was.
    std::list<QByteArray> pictures; // alive until the workbook is written
    {
        const QByteArray path = QFile::encodeName(partial);
        std::unique_ptr<lxw_workbook, WorkbookDeleter> book(workbook_new(path.constData()));
        if (!book)
            return Error{QStringLiteral("%1: cannot be written").arg(fileName)};
        const QByteArray titleUtf8 = title.toUtf8();
        lxw_doc_properties properties{};
        // The library takes a non-const pointer; titleUtf8 stays alive until the workbook is
        // closed.
        properties.title = const_cast<char *>(titleUtf8.constData());
        workbook_set_properties(book.get(), &properties);
        lxw_worksheet *sheet = workbook_add_worksheet(book.get(), "Report");
        Formats formats(book.get(), report);
        if (!report.pages.empty()) {
            const QSizeF size = report.pages.front().size;
            // Orientation follows the first page only.
            if (size.width() > size.height())
                worksheet_set_landscape(sheet);
            worksheet_set_margins(sheet, 0.4, 0.4, 0.4, 0.4);
        }
        // Each column is as wide as its span of the grid, rounded to whole pixels and at least 1.
        for (int c = 0; c < columns; ++c)
            worksheet_set_column_pixels(sheet, lxw_col_t(c), lxw_col_t(c),
                                        uint32_t(std::max(1L, std::lround(layout.columnEdges[size_t(c) + 1] - layout.columnEdges[size_t(c)]))),
                                        nullptr);
        std::vector<lxw_row_t> breaks;
        int offset = 0;
        for (const TablePage &page : layout.pages) {
            // A break goes before each page but the first, at the sheet row where that page
            // starts; beyond 1023 breaks, later pages get none.
            if (offset > 0 && int(breaks.size()) < MaxPageBreaks)
                breaks.push_back(lxw_row_t(offset));
            for (int r = 0; r < page.rowCount(); ++r)
                worksheet_set_row_pixels(sheet, lxw_row_t(offset + r),
                                         uint32_t(std::max(1L, std::lround(page.rowEdges[size_t(r) + 1] - page.rowEdges[size_t(r)]))),
                                         nullptr);
            for (const TableCell &cell : page.cells) {
                const lxw_row_t row = lxw_row_t(offset + cell.row);
                const lxw_col_t col = lxw_col_t(cell.column);
                const QByteArray text = cell.text.toUtf8();
                double number = 0;
                const bool isNumber = PlainNumber(cell.text, number);
                const qsizetype point = cell.text.indexOf(u'.');
                // Decimals are the digits after the point: "12.50" gives 2 and the format "0.00",
                // "42" gives 0, and text gives -1.
                lxw_format *format = formats.of(cell, !isNumber ? -1 : point < 0 ? 0 : int(cell.text.size() - point - 1));
                // A merged number gets an empty string across the range, and then the number is
                // written into the top-left cell so it stays numeric.
                if (cell.rowSpan > 1 || cell.columnSpan > 1) {
                    worksheet_merge_range(sheet, row, col, lxw_row_t(row + cell.rowSpan - 1),
                                          lxw_col_t(col + cell.columnSpan - 1), isNumber ? "" : text.constData(), format);
                    if (isNumber)
                        worksheet_write_number(sheet, row, col, number, format);
                } else if (isNumber) {
                    worksheet_write_number(sheet, row, col, number, format);
                } else if (!text.isEmpty()) {
                    worksheet_write_string(sheet, row, col, text.constData(), format);
                } else {
                    // Empty cells are still written as blanks so that their fill and borders
                    // appear.
                    worksheet_write_blank(sheet, row, col, format);
                }
                const QImage picture = CellPicture(report, cell);
                if (!picture.isNull()) {
                    pictures.push_back(CellPng(report, cell));
                    lxw_image_options options{};
                    // The scales size the picture to the cell's rect.
                    options.x_scale = cell.rect.width() / picture.width();
                    options.y_scale = cell.rect.height() / picture.height();
                    worksheet_insert_image_buffer_opt(sheet, row, col,
                                                      reinterpret_cast<const unsigned char *>(pictures.back().constData()),
                                                      size_t(pictures.back().size()), &options);
                }
            }
            offset += page.rowCount();
        }
        if (!breaks.empty()) {
            // worksheet_set_h_pagebreaks reads the list up to a terminating 0.
            breaks.push_back(0);
            worksheet_set_h_pagebreaks(sheet, breaks.data());
        }
        lxw_workbook *raw = book.release();
        // Closing writes the file; on failure the partial file is removed and the library's error
        // text is reported.
        const lxw_error result = workbook_close(raw);
        if (result != LXW_NO_ERROR) {
            QFile::remove(partial);
            return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, QString::fromUtf8(lxw_strerror(result)))};
        }
    }
    // The old file is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(fileName);
    if (!QFile::rename(partial, fileName)) {
        QFile::remove(partial);
        return Error{QStringLiteral("%1: cannot be written").arg(fileName)};
    }
    return {};
}

} // namespace quorix::report
