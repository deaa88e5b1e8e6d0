// Lays out a master-data report of 100,000 rows (four memo columns, a group every 100 rows,
// page numbers "Page n of m") and writes it as PDF; the reference is a QTextDocument table of
// the same rows printed through QPdfWriter in this run. Prints the time ratio, pages per
// second, and the heap held by the prepared pages at 25,000 and 100,000 rows (bytes per page
// must stay the same: the layout streams the rows and keeps only the pages).
#include "report/Exporters.h"
#include "report/LayoutEngine.h"
#include "report/ReportDataset.h"
#include "report/ReportModel.h"
#include "report/TemplateDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <malloc.h>

#include <cstdio>

using namespace quorix;
using namespace quorix::report;

namespace {

// Rows made on the fly: the dataset holds one row at a time, as a database cursor does.
class GeneratedRows : public ReportDataset {
public:
    // Produces count rows without storing any of them.
    explicit GeneratedRows(int count) : m_count(count) {}
    QString name() const override { return QStringLiteral("Report"); }
    int columnCount() const override { return 5; }
    QString columnName(int c) const override
    {
        static const char *names[] = {"grp", "code", "name", "city", "amount"};
        return QString::fromLatin1(names[c]);
    }
    // The row starts at -1, so the first next() moves to row 0; with a count of 3, rows 0, 1 and 2
    // are read and the fourth call returns false.
    bool next() override { return ++m_row < m_count; }
    // Each value is computed again from the row number on every read.
    Value value(int c) const override { return Cell(m_row, c); }
    QByteArray blob(int) const override { return {}; }

    // Group is row / 100, so it changes every 100 rows; row 42 gives code "C000042"; names repeat
    // every 977 rows and cities every 53; the amount for row 1234 is 234 × 1.25 = 292.5.
    static Value Cell(int row, int c)
    {
        switch (c) {
        case 0: return Value(qint64(row / 100));
        case 1: return Value(QStringLiteral("C%1").arg(row, 6, 10, QLatin1Char('0')));
        case 2: return Value(QStringLiteral("Customer name %1").arg(row % 977));
        case 3: return Value(QStringLiteral("City %1").arg(row % 53));
        default: return Value(double(row % 1000) * 1.25);
        }
    }

private:
    int m_count;
    int m_row = -1;
};

// A4 page with a page header, a group header on Report."grp", a master band of four memos (the
// amount right-aligned with a numeric format), a small group footer and a page footer with "Page n
// of m".
const char *const Template = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.9">
<Datasets><item DataSet="frxDBDataset" DataSetName="Report"/></Datasets>
<TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
<TfrxPageHeader Name="PH" Height="20" Top="10" Width="718">
<TfrxMemoView Name="h" Left="0" Top="0" Width="700" Height="18" Font.Style="1" Text="Customers"/>
</TfrxPageHeader>
<TfrxGroupHeader Name="GH" Height="20" Top="40" Width="718" Condition="Report.&#34;grp&#34;">
<TfrxMemoView Name="g" Left="0" Top="0" Width="400" Height="18" Font.Style="2" Text="Group [Report.&#34;grp&#34;]"/>
</TfrxGroupHeader>
<TfrxMasterData Name="MD" Height="18" Top="70" Width="718" DataSet="frxDBDataset" DataSetName="Report">
<TfrxMemoView Name="m1" Left="0" Top="0" Width="100" Height="18" Text="[Report.&#34;code&#34;]"/>
<TfrxMemoView Name="m2" Left="100" Top="0" Width="300" Height="18" Text="[Report.&#34;name&#34;]"/>
<TfrxMemoView Name="m3" Left="400" Top="0" Width="180" Height="18" Text="[Report.&#34;city&#34;]"/>
<TfrxMemoView Name="m4" Left="580" Top="0" Width="130" Height="18" HAlign="haRight" DisplayFormat.FormatStr="#,##0.00" DisplayFormat.Kind="fkNumeric" Text="[Report.&#34;amount&#34;]"/>
</TfrxMasterData>
<TfrxGroupFooter Name="GF" Height="4" Top="100" Width="718"/>
<TfrxPageFooter Name="PF" Height="20" Top="130" Width="718">
<TfrxMemoView Name="p" Left="500" Top="0" Width="210" Height="18" HAlign="haRight" Text="Page [Page#] of [TotalPages#]"/>
</TfrxPageFooter>
</TfrxReportPage>
</TfrxReport>
)";

size_t HeapInUse()
{
    // Free memory is trimmed first; the figure read is the bytes in allocated chunks.
    malloc_trim(0);
    return mallinfo2().uordblks;
}

struct Run {
    double seconds = 0;
    int pages = 0;
    size_t preparedBytes = 0;
};

// The timer covers preparing and exporting. preparedBytes is read after preparing and before
// exporting, while the prepared pages are still alive, so it is the heap they hold plus the small
// dataset.
Run RunReport(const ReportModel &model, int rows, const QString &pdf)
{
    QElapsedTimer timer;
    const size_t before = HeapInUse();
    timer.start();
    GeneratedRows data(rows);
    auto prepared = PrepareReport(model, &data);
    if (!prepared) {
        std::fprintf(stderr, "prepare: %s\n", qPrintable(prepared.error()));
        std::exit(1);
    }
    Run r;
    r.preparedBytes = HeapInUse() - before;
    // Any export error ends the benchmark with exit code 1.
    if (Status s = ExportReport(*prepared, ExportFormat::Pdf, pdf); !s) {
        std::fprintf(stderr, "export: %s\n", qPrintable(s.error()));
        std::exit(1);
    }
    r.seconds = timer.nsecsElapsed() / 1e9;
    r.pages = int(prepared->pages.size());
    return r;
}

// The reference: a table of rows + 1 rows whose first row is the header, filled cell by cell and
// printed to PDF, all inside the timing.
double RunReference(int rows, const QString &pdf)
{
    QElapsedTimer timer;
    timer.start();
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextTableFormat format;
    format.setCellPadding(1);
    format.setHeaderRowCount(1);
    // With one header row set, the table's header is repeated at the top of each printed page.
    QTextTable *table = cursor.insertTable(rows + 1, 4, format);
    const char *heads[] = {"Code", "Name", "City", "Amount"};
    for (int c = 0; c < 4; ++c)
        table->cellAt(0, c).firstCursorPosition().insertText(QString::fromLatin1(heads[c]));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            table->cellAt(r + 1, c).firstCursorPosition().insertText(
                c == 3 ? QString::number(GeneratedRows::Cell(r, 4).toDouble(), 'f', 2)
                       : GeneratedRows::Cell(r, c + 1).toText());
    QPdfWriter writer(pdf);
    // A4, the same paper size as the template page.
    writer.setPageSize(QPageSize(QPageSize::A4));
    doc.print(&writer);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Rows come from the first argument, 100,000 by default.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    auto doc = ParseTemplate(QByteArray(Template), QStringLiteral("bench.fr3"));
    // A template parse error is passed on as the model's error, so one check covers both steps.
    auto model = doc ? BuildReportModel(*doc) : Expected<std::unique_ptr<ReportModel>>(Error{doc.error()});
    if (!model) {
        std::fprintf(stderr, "template: %s\n", qPrintable(model.error()));
        return 1;
    }
    // The run with a quarter of the rows gives the second memory figure; equal bytes per page in
    // both runs means memory grows with the pages only.
    const Run small = RunReport(**model, rows / 4, dir.filePath(QStringLiteral("small.pdf")));
    const Run report = RunReport(**model, rows, dir.filePath(QStringLiteral("report.pdf")));
    const double reference = RunReference(rows, dir.filePath(QStringLiteral("reference.pdf")));
    std::printf("report: %d rows, %d pages, %.2f s, %.0f pages/s\n", rows, report.pages, report.seconds,
                report.pages / report.seconds);
    std::printf("reference (QTextDocument table through QPdfWriter): %.2f s\n", reference);
    std::printf("ratio report / reference: %.2f (target at most 2)\n", report.seconds / reference);
    // Bytes over pages in KiB: 4,096,000 bytes over 4,000 pages print 1.0.
    std::printf("prepared pages in memory: %.1f KiB per page at %d rows, %.1f KiB per page at %d rows\n",
                small.preparedBytes / 1024.0 / small.pages, rows / 4, report.preparedBytes / 1024.0 / report.pages, rows);
    return 0;
}
