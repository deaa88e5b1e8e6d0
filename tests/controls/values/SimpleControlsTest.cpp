// The SQL values and entry behaviour of the simple data-aware controls, on both dialects.
#include "QtPrinters.h"
#include "TestEngine.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Runs every test once per dialect, with true selecting MySQL in the engine. A fixed clock makes
// the picker's Now() give a known moment.
class SimpleControls : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        t.engine().UseMySQL = GetParam();
        t.engine().setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)); });
    }
    bool mysql() const { return GetParam(); }
    // The date quote of the dialect around text.
    QString dated(const QString &text) const
    {
        // SQLite dates are wrapped in double quotes and MySQL dates in single quotes. For example,
        // dated("x") gives "x" with double quotes on SQLite and 'x' on MySQL.
        const QChar q = mysql() ? QLatin1Char('\'') : QLatin1Char('"');
        return q + text + q;
    }
    // Sends the focus event straight to the widget, so the switch between the edit form and the
    // display form runs without a shown window or real keyboard focus.
    static void focusIn(QWidget *w)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &in);
    }
    static void focusOut(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    test::TestEngine t;
};

// Sets every currency property on a fresh edit: prefix, suffix, two decimals, grouping and
// currency mode. Each call gives the caller its own owned edit.
std::unique_ptr<TdbEdit> currencyEdit()
{
    auto edit = std::make_unique<TdbEdit>();
    edit->setProperty("dbPrefix", QStringLiteral("$ "));
    edit->setProperty("dbSuffix", QStringLiteral(" USD"));
    edit->setProperty("dbAccuracy", 2);
    edit->setProperty("dbThousandSeparator", true);
    edit->setProperty("dbCurrency", true);
    return edit;
}

} // namespace

// Runs with false and then true, and the name lambda labels each run SQLite or MySQL.
INSTANTIATE_TEST_SUITE_P(Dialects, SimpleControls, ::testing::Values(false, true),
                         [](const auto &p) { return p.param ? "MySQL" : "SQLite"; });

TEST_P(SimpleControls, EmptyEditGivesNullWhateverItsEntry)
{
    // An empty flag sets no property, so a plain edit, a number edit and a currency edit are all
    // checked. Each must give NULL while empty.
    for (const char *flag : {"", "NumbersOnly", "dbCurrency"}) {
        TdbEdit edit;
        if (*flag)
            edit.setProperty(flag, true);
        EXPECT_EQ(edit.property("sqlValue").toString(), "NULL") << flag;
    }
}

TEST_P(SimpleControls, PlainEditTextIsQuotedForTheDialect)
{
    struct Case {
        const char *text;
        const char *sqlite;
        const char *mysql;
    };
    // Single quotes are doubled in both dialects, and backslashes are doubled only for MySQL. Text
    // that looks like a number is still quoted in a plain edit.
    const Case cases[] = {
        {"O'Brien", "'O''Brien'", "'O''Brien'"},
        {"C:\\dir", "'C:\\dir'", "'C:\\\\dir'"},
        {"12.5", "'12.5'", "'12.5'"},
    };
    for (const Case &c : cases) {
        TdbEdit edit;
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(edit.sqlValue(), QString::fromUtf8(mysql() ? c.mysql : c.sqlite)) << c.text;
    }
}

TEST_P(SimpleControls, NumberEditReadsTheProgramsSeparator)
{
    struct Case {
        char decimal;
        const char *text;
        const char *sql;
    };
    // Text is read with the program's decimal separator and always written with a dot. Text that
    // does not parse gives 0: for example "12,5" under "." decimals, where the comma is the
    // grouping character.
    const Case cases[] = {
        {',', "12,5", "12.5"},
        {'.', "12.5", "12.5"},
        {'.', "12,5", "0"},    // not a number under "." decimals
        {',', "-0,25", "-0.25"},
        {'.', "abc", "0"},
    };
    for (const Case &c : cases) {
        t.engine().Format.DecimalSeparator = QLatin1Char(c.decimal);
        // The grouping character is always the other one, so the two separators never coincide.
        t.engine().Format.ThousandSeparator = c.decimal == ',' ? QLatin1Char('.') : QLatin1Char(',');
        TdbEdit edit;
        edit.setProperty("NumbersOnly", true);
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.sqlValue(), QString::fromLatin1(c.sql)) << c.text;
    }
}

TEST_P(SimpleControls, CurrencyDisplayFocusAndValue)
{
    auto edit = currencyEdit();
    // 1234.5 shows with prefix, comma grouping, two decimals and suffix. Its SQL value is the bare
    // number with a dot and no padding. Focus shows the undecorated number at the set accuracy,
    // leaving focus restores the decoration, and the text is right-aligned.
    edit->setValue(1234.5);
    EXPECT_EQ(edit->text(), "$ 1,234.50 USD");
    EXPECT_EQ(edit->sqlValue(), "1234.5");
    EXPECT_DOUBLE_EQ(edit->property("Value").toDouble(), 1234.5);
    focusIn(edit.get());
    EXPECT_EQ(edit->text(), "1234.50");
    focusOut(edit.get());
    EXPECT_EQ(edit->text(), "$ 1,234.50 USD");
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The locale's separators show in the display.
    t.engine().Format.DecimalSeparator = QLatin1Char(',');
    // Setting the separators before the edit is made means its display uses the swapped
    // characters, while the SQL value keeps the dot.
    t.engine().Format.ThousandSeparator = QLatin1Char('.');
    auto local = currencyEdit();
    local->setValue(1234.5);
    EXPECT_EQ(local->text(), "$ 1.234,50 USD");
    EXPECT_EQ(local->sqlValue(), "1234.5");
}

TEST_P(SimpleControls, ChangingTheDecorationKeepsTheNumber)
{
    auto edit = currencyEdit();
    edit->setProperty("dbSuffix", QStringLiteral(" m2"));
    edit->setValue(5);
    EXPECT_EQ(edit->text(), "$ 5.00 m2");
    // The old suffix's digit must not creep into the number.
    edit->setProperty("dbSuffix", QStringLiteral(" kg"));
    EXPECT_EQ(edit->text(), "$ 5.00 kg");
    // Changing the accuracy reformats the current value at once, so 5 now shows three decimals.
    edit->setProperty("dbAccuracy", 3);
    EXPECT_EQ(edit->text(), "$ 5.000 kg");
    edit->setProperty("dbThousandSeparator", false);
    edit->setValue(12345.678);
    EXPECT_EQ(edit->text(), "$ 12345.678 kg");
    // With currency off the edit is plain again: left-aligned, and its SQL value is the whole
    // shown text, quoted.
    edit->setProperty("dbCurrency", false);
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(edit->sqlValue(), "'$ 12345.678 kg'"); // a plain edit again: its text
}

TEST_P(SimpleControls, TypingIntoANumberEdit)
{
    struct Case {
        const char *keys;
        const char *text;
    };
    // In a numbers-only edit a second separator is dropped and a minus is taken only at the start.
    // A typed comma becomes the dot separator, and letters and spaces are refused.
    const Case cases[] = {
        {"12..5", "12.5"},
        {"1-2", "12"},
        {"-3,5", "-3.5"},
        {"7a b", "7"},
    };
    for (const Case &c : cases) {
        TdbEdit edit;
        edit.setProperty("NumbersOnly", true);
        QTest::keyClicks(&edit, QString::fromLatin1(c.keys));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text)) << c.keys;
    }
    // A plain edit takes every key.
    TdbEdit plain;
    QTest::keyClicks(&plain, QStringLiteral("1-2..a"));
    EXPECT_EQ(plain.text(), "1-2..a");
}

TEST_P(SimpleControls, PastingIntoACurrencyEdit)
{
    auto edit = currencyEdit();
    // Pasting a decorated value keeps only the number: prefix, suffix and grouping are stripped.
    // Pasting "-3" at position 1 of "15" gives "135", because the minus is refused away from the
    // start and the cursor ends after the inserted digit.
    QGuiApplication::clipboard()->setText(QStringLiteral("$ 1,234.50 USD"));
    QTest::keySequence(edit.get(), QKeySequence::Paste);
    EXPECT_EQ(edit->text(), "1234.50");
    edit->setText(QStringLiteral("15"));
    edit->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("-3"));
    QTest::keySequence(edit.get(), QKeySequence::Paste);
    EXPECT_EQ(edit->text(), "135");
    EXPECT_EQ(edit->cursorPosition(), 2);
}

TEST_P(SimpleControls, DecimalSeparatorBecomesTheProgramsOwn)
{
    // Only a currency edit acts, and only for "," or ".".
    TdbEdit plain;
    // A plain edit's DecimalSeparator leaves the program's separator alone. On a currency edit ";"
    // is refused and the property still reads ".".
    plain.setProperty("DecimalSeparator", QStringLiteral(","));
    EXPECT_EQ(t.engine().Format.DecimalSeparator, QLatin1Char('.'));
    auto edit = currencyEdit();
    edit->setProperty("DecimalSeparator", QStringLiteral(";"));
    EXPECT_EQ(edit->property("DecimalSeparator").toString(), ".");

    edit->setValue(1234.5);
    // On a currency edit "," becomes the separator of the whole program, and the current display
    // is redrawn with it. The SQL value still uses a dot.
    edit->setProperty("DecimalSeparator", QStringLiteral(","));
    EXPECT_EQ(edit->property("DecimalSeparator").toString(), ",");
    EXPECT_EQ(t.engine().Format.DecimalSeparator, QLatin1Char(','));
    // grouping no longer uses the decimal character
    EXPECT_NE(t.engine().Format.ThousandSeparator, QLatin1Char(','));
    EXPECT_EQ(edit->text(), "$ 1.234,50 USD");
    EXPECT_EQ(edit->sqlValue(), "1234.5");

    // Every later number conversion and every later edit follow.
    TdbEdit later;
    // A new edit made afterwards reads "2,5" with the new separator and reports it as its own.
    later.setProperty("NumbersOnly", true);
    later.setText(QStringLiteral("2,5"));
    EXPECT_EQ(later.sqlValue(), "2.5");
    EXPECT_EQ(later.property("DecimalSeparator").toString(), ",");
    QTest::keyClicks(&later, QStringLiteral("."));
    EXPECT_EQ(later.text(), "2,5"); // already has its separator

    // An empty currency field stays empty (and NULL).
    auto empty = currencyEdit();
    // Setting the separator on an empty currency edit adds no zero to its text, so its SQL value
    // stays NULL.
    empty->setProperty("DecimalSeparator", QStringLiteral("."));
    EXPECT_EQ(empty->text(), "");
    EXPECT_EQ(empty->sqlValue(), "NULL");
}

TEST_P(SimpleControls, Memo)
{
    TdbMemo memo;
    EXPECT_EQ(memo.sqlValue(), "NULL");
    // Quoting follows the edit's rules. The newline stays inside the literal, and only MySQL
    // doubles the backslash.
    memo.setPlainText(QStringLiteral("line 'one'\nC:\\two"));
    EXPECT_EQ(memo.property("sqlValue").toString(),
              mysql() ? "'line ''one''\nC:\\\\two'" : "'line ''one''\nC:\\two'");
    memo.setPlainText(QStringLiteral("abc"));
    // Select All selects the memo's whole text.
    QTest::keySequence(&memo, QKeySequence::SelectAll);
    EXPECT_EQ(memo.textCursor().selectedText(), "abc");

}

TEST_P(SimpleControls, DatePickerValues)
{
    TdbDateTimePicker picker; // check box shown and unchecked
    picker.setDateTime(QDateTime(QDate(2017, 5, 1), QTime(0, 0)));
    // While the check box is unchecked every SQL form is NULL, yet dbStringDateTime still gives
    // the shown value, quoted.
    for (const char *form : {"sqlDateTime", "sqlDate", "sqlTime"})
        EXPECT_EQ(picker.property(form).toString(), "NULL") << form;
    EXPECT_EQ(picker.property("dbStringDateTime").toString(), dated("2017-05-01 00:00:00.000"));

    // Once checked, sqlDateTime gives the full value with milliseconds, and sqlDate gives the date
    // alone.
    picker.writeChecked(true);
    EXPECT_EQ(picker.sqlDateTime(), dated("2017-05-01 00:00:00.000"));
    EXPECT_EQ(picker.sqlDate(), dated("2017-05-01"));

    TdbDateTimePicker time;
    time.setDbKind(QStringLiteral("dtkTime"));
    time.writeShowCheckbox(false); // without the check box there is always a value
    time.setProperty("dbStringDateTime", QStringLiteral("2020-03-04 14:05:00.000"));
    // For a time-only picker, sqlTime writes the time on a fixed base date rather than the
    // picker's own date. sqlDateTime keeps the picker's full date.
    EXPECT_EQ(time.sqlTime(), dated("1899-12-30 14:05:00.000"));
    EXPECT_EQ(time.sqlDateTime(), dated("2020-03-04 14:05:00.000"));

    // Seconds and milliseconds: seconds kept, milliseconds never written.
    time.setProperty("dbStringDateTime", QStringLiteral("2020-03-04 14:05:09.250"));
    EXPECT_EQ(time.sqlTime(), dated("1899-12-30 14:05:09.000"));
}

TEST_P(SimpleControls, DatePickerTextThatIsNoDateIsReportedAndKept)
{
    TdbDateTimePicker picker;
    picker.setDateTime(QDateTime(QDate(2017, 5, 1), QTime(8, 0)));
    // Text that is no valid date leaves the picker's value unchanged and gives one error message
    // quoting the text.
    picker.setProperty("dbStringDateTime", QStringLiteral("31.02.2017"));
    EXPECT_EQ(picker.dateTime(), QDateTime(QDate(2017, 5, 1), QTime(8, 0)));
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.contains(QLatin1String("31.02.2017")));
    EXPECT_EQ(t.dialogs().messages[0].icon, MessageIcon::Error);
}

TEST_P(SimpleControls, NowOfThePicker)
{
    TdbDateTimePicker picker;
    picker.setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // Now() reads the fixture's fixed clock. In month-year mode the result is cut to the first day
    // of the month at midnight.
    picker.Now();
    EXPECT_EQ(picker.dateTime(), QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)));
    TdbDateTimePicker monthYear;
    monthYear.setDbKind(QStringLiteral("dtkMonthYear"));
    monthYear.setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    monthYear.Now();
    EXPECT_EQ(monthYear.dateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
}

TEST_P(SimpleControls, MonthCalendar)
{
    TdbMonthCalendar calendar;
    calendar.setProperty("dbStringDateTime", QStringLiteral("2017-05-01 13:00:00.000"));
    // The calendar's SQL value keeps only the date, with the time set to midnight.
    EXPECT_EQ(calendar.property("sqlValue").toString(), dated("2017-05-01 00:00:00.000"));
    calendar.setProperty("dbStringDateTime", QStringLiteral("no date"));
    // Text that is no date selects a fixed base date, and dbStringDateTime then reports that date,
    // quoted.
    EXPECT_EQ(calendar.selectedDate(), QDate(1899, 12, 30));
    EXPECT_EQ(calendar.property("dbStringDateTime").toString(), dated("1899-12-30 00:00:00.000"));
}
