// Standard routines whose text follows the host's FormatSettings, and the
// dialog routines that go through the host's hooks.
#include "pascal/Engine.h"

#include <gtest/gtest.h>

using namespace quorix::pascal;

namespace {

FormatSettings usSettings()
{
    FormatSettings fs;
    fs.decimalSeparator = u'.';
    fs.thousandSeparator = u',';
    fs.dateSeparator = u'/';
    fs.timeSeparator = u':';
    fs.shortDateFormat = QStringLiteral("mm/dd/yyyy");
    fs.longTimeFormat = QStringLiteral("hh:nn:ss AM/PM");
    return fs;
}

FormatSettings germanSettings()
{
    FormatSettings fs;
    fs.decimalSeparator = u',';
    fs.thousandSeparator = u'.';
    fs.dateSeparator = u'.';
    fs.timeSeparator = u':';
    fs.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.longTimeFormat = QStringLiteral("hh:nn:ss");
    return fs;
}

FormatSettings isoSettings()
{
    FormatSettings fs;
    fs.decimalSeparator = u'.';
    fs.thousandSeparator = u' ';
    fs.dateSeparator = u'-';
    fs.timeSeparator = u'.';
    fs.shortDateFormat = QStringLiteral("yyyy-mm-dd");
    fs.longTimeFormat = QStringLiteral("hh.nn");
    return fs;
}

// Compiles a one-line program that passes expr to WriteLn under the given settings and returns
// what the write hook collected. On a compile or run failure it returns "error: " plus the
// engine's message instead and clears *ok; ok may be null.
QString eval(const FormatSettings& fs, const QString& expr, bool* ok = nullptr)
{
    Engine e;
    e.setFormatSettings(fs);
    QString out;
    HostHooks h;
    h.write = [&out](const QString& s) { out += s; };
    e.setHooks(h);
    bool good = e.compile(QStringLiteral("begin WriteLn(") + expr + QStringLiteral("); end.")) && e.run();
    if (ok) *ok = good;
    if (!good) return QStringLiteral("error: ") + e.lastError().message;
    // WriteLn ends its output with one line-end character, so chopping one character leaves just
    // the value; none of the expected strings hold a newline.
    out.chop(1);
    return out;
}

struct Row {
    const char* settings;
    const char* expr;
    const char* expected;
};

// The three sets are built once and shared by every row; any name other than "us" or "de" yields
// the ISO set.
const FormatSettings& settingsNamed(const char* n)
{
    static const FormatSettings us = usSettings(), de = germanSettings(), iso = isoSettings();
    QLatin1String name(n);
    return name == QLatin1String("us") ? us : name == QLatin1String("de") ? de : iso;
}

TEST(StdLibFormatSettings, TextFollowsTheHostSettings)
{
    // Each row runs in a fresh engine. The DateToStr rows differ only in their settings, so the
    // same EncodeDate(2024, 3, 9) must come out as 03/09/2024, 09.03.2024 and 2024-03-09. A
    // literal '/' in a FormatDateTime pattern prints the host's date separator, which is why
    // 'yyyy/mm/dd' gives 2024.03.09 under "de".
    const Row rows[] = {
        {"us", "FloatToStr(1234.5)", "1234.5"},
        {"de", "FloatToStr(1234.5)", "1234,5"},
        {"de", "FloatToStr(StrToFloat('2,5') * 2)", "5"},
        {"de", "FormatFloat('#,##0.00', 1234567.891)", "1.234.567,89"},
        {"iso", "FormatFloat('#,##0.0', 1234.56)", "1 234.6"},
        {"de", "Format('%.2f|%n', [3.14159, 1234.5])", "3,14|1.234,50"},
        {"us", "DateToStr(EncodeDate(2024, 3, 9))", "03/09/2024"},
        {"de", "DateToStr(EncodeDate(2024, 3, 9))", "09.03.2024"},
        {"iso", "DateToStr(EncodeDate(2024, 3, 9))", "2024-03-09"},
        {"us", "TimeToStr(EncodeTime(15, 4, 5, 0))", "03:04:05 PM"},
        {"iso", "TimeToStr(EncodeTime(15, 4, 5, 0))", "15.04"},
        {"de", "DateTimeToStr(EncodeDate(2024, 3, 9) + EncodeTime(1, 2, 3, 0))", "09.03.2024 01:02:03"},
        {"us", "FormatDateTime('yyyy/mm/dd', EncodeDate(2024, 3, 9))", "2024/03/09"},
        {"de", "FormatDateTime('yyyy/mm/dd', EncodeDate(2024, 3, 9))", "2024.03.09"},
        {"us", "FormatDateTime('ddddd', StrToDate('12/31/2023'))", "12/31/2023"},
        {"de", "FormatDateTime('yyyymmdd', StrToDate('31.12.2023'))", "20231231"},
        {"iso", "FormatDateTime('yyyymmdd', StrToDate('2023-12-31'))", "20231231"},
        {"de", "ValidFloat('1,5') and not ValidFloat('1.5')", "TRUE"},
        {"de", "ValidDate('31.12.2023') and not ValidDate('2023-12-31')", "TRUE"},
        {"de", "VarToStr(2.5)", "2,5"},
        {"us", "StrToDateTime('01/02/2003 04:05:06 PM') > StrToDate('01/02/2003')", "TRUE"},
    };
    // The settings name and expression are streamed into the failure message so a failing row can
    // be identified.
    for (const Row& r : rows)
        EXPECT_EQ(eval(settingsNamed(r.settings), QLatin1String(r.expr)).toStdString(), std::string(r.expected))
            << r.settings << ": " << r.expr;
}

TEST(StdLibFormatSettings, ConversionErrorsNameTheText)
{
    bool ok = true;
    // Under "de" the dot is the thousands separator rather than the decimal one, so '1.5' is
    // rejected, and the message quotes the text exactly as it was given.
    QString r = eval(settingsNamed("de"), QStringLiteral("StrToFloat('1.5')"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.toStdString(), "error: '1.5' is not a valid floating point value");
    // The US short date puts the month first, so 31 in that position makes the date invalid.
    r = eval(settingsNamed("us"), QStringLiteral("StrToDate('31/12/2023')"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(r.contains(QStringLiteral("not a valid date")));
}

TEST(StdLibDialogs, GoThroughTheHostHooks)
{
    Engine e;
    QStringList seen;
    HostHooks h;
    QString out;
    h.write = [&out](const QString& s) { out += s; };
    h.showMessage = [&seen](const QString& s) { seen << QStringLiteral("show:") + s; };
    // The hook answers 6 whatever it is asked, so the script's comparison with mrYes holds and
    // "yes" is written.
    h.messageDlg = [&seen](const QString& s, int type, int buttons) {
        seen << QStringLiteral("dlg:%1:%2:%3").arg(s).arg(type).arg(buttons);
        return 6;   // mrYes
    };
    // The hook appends "+typed" to the value and reports a cancel only when the caption is
    // "cancel". The expected output shows InputQuery passing the edited value back on success
    // ("TRUE v+typed") and leaving s untouched on cancel ("FALSE w"), even though the hook changed
    // its own copy.
    h.inputQuery = [&seen](const QString& caption, const QString& prompt, QString& value) {
        seen << QStringLiteral("input:%1:%2:%3").arg(caption, prompt, value);
        value = value + QStringLiteral("+typed");
        return caption != QLatin1String("cancel");
    };
    e.setHooks(h);
    ASSERT_TRUE(e.compile(QStringLiteral(
        "var s: String;\n"
        "begin\n"
        "  ShowMessage('hello');\n"
        "  if MessageDlg('sure?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then WriteLn('yes');\n"
        "  WriteLn(InputBox('Cap', 'Prompt', 'def'));\n"
        "  s := 'v';\n"
        "  WriteLn(InputQuery('Cap', 'P', s), ' ', s);\n"
        "  s := 'w';\n"
        "  WriteLn(InputQuery('cancel', 'P', s), ' ', s);\n"
        "end.")))
        << qPrintable(e.lastError().message);
    ASSERT_TRUE(e.run()) << qPrintable(e.lastError().message);
    // InputBox returns the hook's edited value, so its default 'def' comes back as "def+typed".
    EXPECT_EQ(out.toStdString(), "yes\ndef+typed\nTRUE v+typed\nFALSE w\n");
    // Five hook calls are expected in all: ShowMessage, MessageDlg, then one input query each for
    // InputBox and the two InputQuery calls.
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen[0].toStdString(), "show:hello");
    EXPECT_EQ(seen[1].toStdString(), "dlg:sure?:3:3");
}

} // namespace
