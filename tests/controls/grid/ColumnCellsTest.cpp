/*
 * Unit tests for the per-column cell storage. TextCells is checked on its own through set, many
 * overwrites, insert, erase and permute. GridColumn is then driven through setValueText,
 * displayText and valueText for the number, list, check-box, row-number and date kinds. Each
 * column is resized before any cell is written or read, and FormatSettings::invariant() fixes the
 * formats so the expected strings do not depend on the machine's locale.
 */
#include "controls/grid/ColumnCells.h"
#include "controls/grid/GridColumn.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorix;

TEST(TextCells, KeepsEveryTextThroughOverwritesInsertsErasesAndReorders)
{
    TextCells cells;
    // Room for four cells comes first; set and text address cells by index within this size.
    cells.resize(4);
    // The four texts cover a quote, an empty string, non-ASCII letters and a 300-character text,
    // so they exercise length and encoding cases in the same buffer.
    const QString texts[] = {QStringLiteral("O'Hara"), QString(), QStringLiteral("Grüße, Ёж"),
                             QString(300, QLatin1Char('x'))}; // longer than one length byte
    for (int i = 0; i < 4; ++i)
        cells.set(i, QStringView(texts[i]));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cells.text(i), texts[i]) << i;
    EXPECT_TRUE(cells.isEmpty(1));

    // Many overwrites make the buffer compact itself; the texts stay.
    for (int round = 0; round < 5000; ++round)
        cells.set(3, QStringView(QString::number(round).repeated(20)));
    EXPECT_EQ(cells.text(3), QString::number(4999).repeated(20));
    EXPECT_EQ(cells.text(2), texts[2]);
    // Without reclaiming old texts, the 5000 writes would hold about 377,800 characters (digits of
    // 0..4999 summed, times 20), well past this 200,000-byte bound.
    EXPECT_LT(cells.memoryBytes(), 200000u);

    // Inserting two cells at index 1 shifts old cells 1..3 to 3..5, so texts[2] moves from 2 to 4
    // and the new cells start empty.
    cells.insert(1, 2);
    EXPECT_EQ(cells.size(), 6);
    EXPECT_TRUE(cells.isEmpty(1));
    EXPECT_TRUE(cells.isEmpty(2));
    EXPECT_EQ(cells.text(4), texts[2]);
    // Erasing indexes 0 and 1 drops texts[0] and one new empty cell, which brings texts[2] back to
    // index 2.
    cells.erase(0, 2);
    EXPECT_EQ(cells.size(), 4);
    EXPECT_EQ(cells.text(2), texts[2]);

    cells.set(0, QStringView(u"a"));
    // Each entry names the old index for that new position: old cell 2 (texts[2]) goes to 0 and
    // old cell 0 ("a") goes to 1.
    cells.permute({2, 0, 3, 1});
    EXPECT_EQ(cells.text(0), texts[2]);
    EXPECT_EQ(cells.text(1), QStringLiteral("a"));
}

TEST(ColumnCells, TypedValuesAndTextsTheKindCannotRead)
{
    FormatSettings fs = FormatSettings::invariant();
    GridColumn number(ColumnKind::Number);
    number.cells().resize(3);
    EXPECT_TRUE(number.setValueText(0, u"2.5", fs, 2026));
    // A text the number kind cannot read returns false, yet the cell keeps it. An empty text
    // returns true and leaves the cell empty.
    EXPECT_FALSE(number.setValueText(1, u"n/a", fs, 2026));
    EXPECT_TRUE(number.setValueText(2, u"", fs, 2026));
    EXPECT_DOUBLE_EQ(number.cells().number(0), 2.5);
    // the unreadable text is shown and kept, not lost
    EXPECT_EQ(number.displayText(1, fs), QStringLiteral("n/a"));
    EXPECT_EQ(number.valueText(1, fs), QStringLiteral("n/a"));
    // The unreadable cell has NaN as its number but still counts as not empty, because its text is
    // kept.
    EXPECT_TRUE(std::isnan(number.cells().number(1)));
    EXPECT_TRUE(number.cells().isEmpty(2));
    EXPECT_FALSE(number.cells().isEmpty(1));
    // a value written later replaces it
    EXPECT_TRUE(number.setValueText(1, u"7", fs, 2026));
    EXPECT_EQ(number.displayText(1, fs), QStringLiteral("7"));

    GridColumn list(ColumnKind::List);
    // The value text selects an item by position: "2" picks entry 2, "No", even though that item's
    // value is 0.
    list.Items = {{QString(), -1}, {QStringLiteral("Yes"), 1}, {QStringLiteral("No"), 0}};
    list.cells().resize(2);
    EXPECT_TRUE(list.setValueText(0, u"2", fs, 2026));
    EXPECT_EQ(list.displayText(0, fs), QStringLiteral("No"));
    EXPECT_EQ(list.valueText(0, fs), QStringLiteral("2"));
    EXPECT_EQ(list.displayText(1, fs), QString());

    GridColumn check(ColumnKind::CheckBox);
    check.cells().resize(1);
    EXPECT_TRUE(check.setValueText(0, u"True", fs, 2026));
    EXPECT_EQ(check.valueText(0, fs), QStringLiteral("True"));

    GridColumn rowNumber(ColumnKind::RowNumber);
    rowNumber.cells().resize(5);
    // A RowNumber column shows the one-based row, so row index 4 shows "5".
    EXPECT_EQ(rowNumber.displayText(4, fs), QStringLiteral("5"));
}

TEST(ColumnCells, NumberColumnsShowFormatAndTexts)
{
    FormatSettings fs = FormatSettings::invariant();
    GridColumn price(ColumnKind::Number);
    price.displayFormat = QStringLiteral("#,##0.00");
    price.textBefore = QStringLiteral("$ ");
    price.textAfter = QStringLiteral(" net");
    price.cells().resize(2);
    price.cells().setNumber(0, 1234.5);
    // The display text is textBefore, then the number in displayFormat with invariant separators,
    // then textAfter. valueText uses none of these and gives the plain number.
    EXPECT_EQ(price.displayText(0, fs), QStringLiteral("$ 1,234.50 net"));
    EXPECT_EQ(price.valueText(0, fs), QStringLiteral("1234.5"));
    EXPECT_EQ(price.displayText(1, fs), QString()); // empty cell: no texts either

    GridColumn day(ColumnKind::Date);
    day.hideWhenEmpty = true;
    day.cells().resize(2);
    day.cells().setNumber(0, 0);
    day.cells().setNumber(1, 42767); // 2017-02-01
    // With hideWhenEmpty set, the value 0 shows as nothing, while 42767 formats in the invariant
    // dd.mm.yyyy order.
    EXPECT_EQ(day.displayText(0, fs), QString());
    EXPECT_EQ(day.displayText(1, fs), QStringLiteral("01.02.2017"));
}
