/*
 * Shared helpers for the report tests. Template wraps band XML in a one-page A4 report, Model
 * parses and builds that text, and VectorDataset serves rows under the dataset name "Report", the
 * same name Template declares. Texts picks the text items out of a laid-out page. RunTool starts
 * an outside program and collects its exit code and output. Model and RunTool signal trouble
 * through non-fatal expectations or sentinel values, so callers must still check what they return.
 */
#pragma once

#include "report/LayoutEngine.h"
#include "report/ReportDataset.h"
#include "report/ReportModel.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace quorix::report::test {

// A dataset held in memory: column names and rows of values.
class VectorDataset : public ReportDataset {
public:
    // Each inner vector is one row, indexed by column in the same order as columns. Both arguments
    // are moved in.
    VectorDataset(QStringList columns, std::vector<std::vector<Value>> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}
    QString name() const override { return QStringLiteral("Report"); }
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int c) const override { return m_columns[c]; }
    bool next() override
    {
        // Moves to the next row while one is left. With 3 rows it returns true three times (index
        // 0, 1, 2), then false with the index left at 2. With no rows it returns false at once.
        if (m_index + 1 >= int(m_rows.size()))
            return false;
        ++m_index;
        return true;
    }
    // Reads the current row without bounds checks. Call it only after next() has returned true,
    // and with c below that row's length.
    Value value(int c) const override { return m_rows[size_t(m_index)][size_t(c)]; }
    QByteArray blob(int) const override { return {}; }
    // Counts the rows advanced so far: 0 before the first next(), 3 after reading three rows
    // through.
    int rowsRead() const { return m_index + 1; }

private:
    QStringList m_columns;
    std::vector<std::vector<Value>> m_rows;
    // -1 places the cursor before the first row, so the first next() lands on row 0.
    int m_index = -1;
};

// The template text wrapped in a report with one A4 page.
inline QByteArray Template(const QString &bands, const QString &pageAttributes = {})
{
    // %1 receives extra page attributes and %2 the bands. Multi-argument arg() substitutes in one
    // pass, so a "%2.2f" inside the band text stays literal.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<TfrxReport Version=\"4.9\" ScriptText.Text=\"begin end.\">\n"
               "<Datasets><item DataSet=\"frxDBDataset\" DataSetName=\"Report\"/></Datasets>\n"
               "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" "
               "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" %1>\n%2\n"
               "</TfrxReportPage>\n</TfrxReport>\n")
        .arg(pageAttributes, bands)
        .toUtf8();
}

inline std::unique_ptr<ReportModel> Model(const QByteArray &xml)
{
    // Failures are non-fatal expectations and the function returns nullptr, so callers must ASSERT
    // on the result before using it. The error text is read only when parsing failed.
    auto doc = ParseTemplate(xml, QStringLiteral("test.fr3"));
    EXPECT_TRUE(doc.ok()) << qPrintable(doc.ok() ? QString() : doc.error());
    if (!doc)
        return nullptr;
    auto model = BuildReportModel(*doc);
    EXPECT_TRUE(model.ok());
    return model ? std::move(*model) : nullptr;
}

// All texts of a prepared page, in item order.
inline QStringList Texts(const PreparedPage &page)
{
    QStringList out;
    for (const auto &item : page.items)
        if (item.kind == PreparedItem::Kind::Text)
            out << item.text;
    return out;
}

// exitCode stays -1 when the program never started or did not exit normally.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs an outside program and collects its output.
inline ToolRun RunTool(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, arguments);
    ToolRun r;
    // If the program has not started within 10 seconds, err carries the reason and out stays
    // empty.
    if (!p.waitForStarted(10000)) {
        r.err = QStringLiteral("cannot start %1").arg(program);
        return r;
    }
    p.waitForFinished(timeoutMs);
    // A crash or kill is reported as -1 rather than whatever exitCode() holds.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace quorix::report::test
