/*
 * Tests for GridModel without a view: typed sorting, footer formulas, the edit accept handler,
 * batched updates and the Qt item-model contract. Table fills a text, a number and a date column
 * from value texts through setCellValue. Its column() reads a column back as shown texts, so
 * results compare as string lists. Each test creates a TestEngine first, which supplies the
 * formats that dates and decimals are read with.
 */
#include "controls/grid/GridModel.h"

#include "TestEngine.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// A model with a text, a number and a date column filled from value texts.
struct Table {
    GridModel model;
    Table(std::initializer_list<std::array<const char *, 3>> rows)
    {
        model.addColumn(ColumnKind::Text);
        model.addColumn(ColumnKind::Number);
        model.addColumn(ColumnKind::Date);
        for (const auto &row : rows) {
            // addRows returns the index of the first added row, which is then filled.
            const int r = model.addRows(1);
            for (int c = 0; c < 3; ++c)
                model.setCellValue(c, r, QString::fromUtf8(row[size_t(c)]));
        }
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.cellText(c, r);
        return out;
    }
};

} // namespace

TEST(GridModel, SortsNumbersAndDatesAsSuchAndTextsWithoutCase)
{
    test::TestEngine te; // invariant settings: dd.mm.yyyy, "." decimals
    Table t({{"b", "10", "01.02.2017"}, {"A", "9", "15.01.2018"}, {"c", "", "02.01.2017"}, {"B2", "-1", ""}});

    t.model.sort(1, Qt::AscendingOrder);
    // Numbers compare by value, so 9 precedes 10, and the empty cell sorts before -1.
    EXPECT_EQ(t.column(1), (QStringList{"", "-1", "9", "10"})); // empty first, 9 before 10
    EXPECT_EQ(t.column(0), (QStringList{"c", "B2", "A", "b"})); // rows move together

    t.model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(t.column(1), (QStringList{"10", "9", "-1", ""}));

    t.model.sort(2, Qt::AscendingOrder);
    // Dates compare as dates: 02.01.2017 comes before 01.02.2017, although as text it would come
    // after.
    EXPECT_EQ(t.column(2), (QStringList{"", "02.01.2017", "01.02.2017", "15.01.2018"}));

    t.model.sort(0, Qt::AscendingOrder);
    // Case is ignored: A < b < B2 < c.
    EXPECT_EQ(t.column(0), (QStringList{"A", "b", "B2", "c"}));
}

TEST(GridModel, SortKeepsPersistentIndexesOnTheirRows)
{
    test::TestEngine te;
    Table t({{"x", "3", ""}, {"y", "1", ""}, {"z", "2", ""}});
    const QPersistentModelIndex y(t.model.index(1, 0));
    // y has the smallest Qty, 1, so its persistent index follows it from row 1 to row 0.
    t.model.sort(1);
    EXPECT_EQ(y.row(), 0);
    EXPECT_EQ(t.model.cellText(0, y.row()), QStringLiteral("y"));
}

TEST(GridModel, FooterFormulas)
{
    test::TestEngine te;
    // Qty holds 2, 4, empty and 4.5, giving a sum of 10.5, and the three non-empty cells average
    // 3.5. The empty cell is left out of count and distinct. Name holds a, b, a and c: four cells
    // with three distinct values.
    Table t({{"a", "2", "01.02.2017"}, {"b", "4", ""}, {"a", "", "03.02.2017"}, {"c", "4.5", ""}});
    struct Case {
        int column;
        FooterFormula formula;
        const char *format;
        const char *expected;
    } cases[] = {
        {1, FooterFormula::Sum, "", "10.5"},
        {1, FooterFormula::Sum, "0.00", "10.50"},
        {1, FooterFormula::Count, "", "3"},
        {1, FooterFormula::Average, "0.0", "3.5"},
        {1, FooterFormula::Maximum, "", "4.5"},
        {1, FooterFormula::Minimum, "", "2"},
        {1, FooterFormula::Distinct, "", "3"},
        {0, FooterFormula::Count, "", "4"},
        {0, FooterFormula::Distinct, "", "3"},
        {0, FooterFormula::Sum, "", "0"}, // texts that are no numbers add nothing
        {2, FooterFormula::Maximum, "", "03.02.2017"},
        {1, FooterFormula::None, "", ""},
    };
    for (const Case &c : cases) {
        GridColumn &col = t.model.column(c.column);
        col.footerFormula = c.formula;
        col.footerFormat = QString::fromUtf8(c.format);
        col.footerTextBefore = QStringLiteral("[");
        col.footerTextAfter = QStringLiteral("]");
        // The brackets mark where the formula's own text starts and ends; None yields only the
        // brackets.
        EXPECT_EQ(t.model.footerText(c.column), QLatin1Char('[') + QString::fromUtf8(c.expected) + QLatin1Char(']'))
            << "column " << c.column << " formula " << int(c.formula);
    }
    // an average of no values shows only the texts
    GridModel empty;
    empty.addColumn(ColumnKind::Number).footerFormula = FooterFormula::Average;
    EXPECT_EQ(empty.footerText(0), QString());
}

TEST(GridModel, EditsPassTheAcceptHandlerFirst)
{
    test::TestEngine te;
    Table t({{"old", "1", ""}});
    std::vector<QString> offered;
    bool accept = false;
    // The handler gets the value by reference, and its return decides whether setData stores it.
    t.model.setEditAcceptHandler([&](int column, int row, QString &value) {
        EXPECT_EQ(column, 0);
        EXPECT_EQ(row, 0);
        offered.push_back(value);
        return accept;
    });
    QSignalSpy edited(&t.model, &GridModel::cellEdited);
    // When refused, setData returns false, the old text stays and no cellEdited is emitted.
    EXPECT_FALSE(t.model.setData(t.model.index(0, 0), QStringLiteral("new")));
    EXPECT_EQ(t.model.cellText(0, 0), QStringLiteral("old"));
    accept = true;
    EXPECT_TRUE(t.model.setData(t.model.index(0, 0), QStringLiteral("newer")));
    EXPECT_EQ(t.model.cellText(0, 0), QStringLiteral("newer"));
    EXPECT_EQ(offered, (std::vector<QString>{"new", "newer"}));
    // Only the accepted edit emits cellEdited.
    EXPECT_EQ(edited.count(), 1);
}

TEST(GridModel, BatchedUpdatesResetViewsOnceAndNotEmptyMarks)
{
    test::TestEngine te;
    GridModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Between the outer beginUpdate and its endUpdate no row or data signals are sent; only the
    // closing endUpdate sends a single modelReset.
    model.beginUpdate();
    model.addColumn(ColumnKind::Number);
    model.beginUpdate(); // nested
    for (int i = 0; i < 100; ++i)
        model.setCellNumber(0, model.addRows(1), i);
    model.endUpdate();
    // The inner endUpdate only lowers the nesting level.
    EXPECT_EQ(resets.count(), 0);
    model.endUpdate();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model.rowCount(), 100);

    // Row 5 held 5. Emptying it drops that number, so marking it not empty again shows 0.
    model.setCellEmpty(0, 5);
    EXPECT_EQ(model.cellText(0, 5), QString());
    model.setCellNotEmpty(0, 5);
    EXPECT_EQ(model.cellText(0, 5), QStringLiteral("0"));
    model.setCellNotEmpty(0, 7); // a cell with a value keeps it
    EXPECT_EQ(model.cellText(0, 7), QStringLiteral("7"));
}

namespace {

// Collects what QAbstractItemModelTester reports about a model breaking the model contract.
struct ModelTestWarnings {
    // Static, so that the capture-less lambda can reach it; a lambda passed as a QtMessageHandler
    // cannot capture.
    static inline QStringList messages;
    QtMessageHandler previous;
    ModelTestWarnings()
    {
        messages.clear();
        // Keeps only messages from qt.modeltest categories; the others are neither kept nor passed
        // to the previous handler.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context,
                                             const QString &text) {
            if (context.category && QByteArray(context.category).startsWith("qt.modeltest"))
                messages << text;
        });
    }
    // Puts back the previous handler so later tests log as before.
    ~ModelTestWarnings() { qInstallMessageHandler(previous); }
};

} // namespace

// Every change a grid makes to its model (rows, columns, cells, sorting, batches) keeps the
// contract views rely on, as Qt's model tester checks it after each signal.
TEST(GridModel, KeepsTheItemModelContractThroughEveryKindOfChange)
{
    test::TestEngine te;
    ModelTestWarnings warnings;
    Table t{{"b", "2", "02.01.2020"}, {"a", "1", "01.01.2020"}};
    // Warning mode logs contract breaches instead of aborting, so every breach reaches the handler
    // above.
    QAbstractItemModelTester tester(&t.model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);

    EXPECT_TRUE(t.model.insertRows(1, 3));
    EXPECT_FALSE(t.model.insertRows(0, 1, t.model.index(0, 0))); // a table has no children
    // Inserting zero rows returns false.
    EXPECT_FALSE(t.model.insertRows(0, 0));
    EXPECT_TRUE(t.model.removeRows(0, 2));
    // Removing rows past the end fails.
    EXPECT_FALSE(t.model.removeRows(10, 1));
    // 2 + 3 - 2 leaves 3 rows.
    EXPECT_EQ(t.model.rowCount(), 3);
    t.model.setCellValue(0, 0, u"c");
    t.model.sort(0, Qt::DescendingOrder);
    t.model.insertColumn(1, ColumnKind::Text);
    t.model.removeColumn(0);
    t.model.beginUpdate();
    t.model.addRows(100);
    t.model.setCellValue(0, 50, u"x");
    t.model.endUpdate();
    // 3 + 100 rows, added inside one batch.
    EXPECT_EQ(t.model.rowCount(), 103);
    t.model.clearRows();
    t.model.clearColumns();
    EXPECT_EQ(t.model.columnCount(), 0);

    // Any collected warning fails the test and prints all messages.
    EXPECT_TRUE(warnings.messages.isEmpty()) << warnings.messages.join('\n').toStdString();
}
