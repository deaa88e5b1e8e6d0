// Report expressions and display formats, one row per case.
#include "ReportTestSupport.h"

#include "report/Expression.h"
#include "report/Formatting.h"

using namespace quorix::report;

namespace {

// Serves three Report fields and two variables. Any other name is reported through error() and
// yields an empty Value, and the error cases expect exactly that empty text.
class TestContext : public ExprContext {
public:
    Value field(const QString &dataset, const QString &f, int &) override
    {
        if (dataset == QLatin1String("Report") && f == QLatin1String("amount"))
            return Value(1234.5);
        if (dataset == QLatin1String("Report") && f == QLatin1String("name"))
            return Value(QStringLiteral("Anna"));
        if (dataset == QLatin1String("Report") && f == QLatin1String("born"))
            return Value(QStringLiteral("1990-07-14"));
        error(QStringLiteral("Unknown field: ") + f);
        return {};
    }
    Value name(const QString &n) override
    {
        if (n == QLatin1String("Page#"))
            return Value(qint64(3));
        if (n == QLatin1String("Date"))
            return Value::date(45000);
        error(QStringLiteral("Unknown variable: ") + n);
        return {};
    }
    // There are no aggregates, and call declines every function name by returning false.
    Value aggregate(int) override { return {}; }
    bool call(const QString &, const std::vector<Value> &, Value &) override { return false; }
    void error(const QString &m) override { errors << m; }
    QStringList errors;
};

// Compiles text with no extra names. If compiling fails it returns "syntax: " plus the message;
// otherwise it returns the value as text. Run-time errors reach the caller only through *errors.
QString Eval(const QString &text, QStringList *errors = nullptr)
{
    QString message;
    auto e = CompileExpression(text, {}, &message);
    if (!e)
        return QStringLiteral("syntax: ") + message;
    TestContext ctx;
    const Value v = Evaluate(*e, ctx);
    if (errors)
        *errors = ctx.errors;
    return v.toText();
}

} // namespace

TEST(ReportExpression, Evaluates)
{
    // Some worked cases: "7 div 2" is integer division giving 3, while "7 / 2" gives 3.5.
    // Report."amount" * 2 is 1234.5 × 2 = 2469. #65 inserts a character between two strings.
    // "Round(2.6) + Trunc(2.6)" is 3 + 2. The third FormatFloat section applies to zero. <Date> is
    // serial 45000, which prints as 2023-03-15.
    const std::pair<const char *, const char *> cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 div 2", "3"},
        {"7 mod 4", "3"},
        {"7 / 2", "3.5"},
        {"'a' + 'b'", "ab"},
        {"'it''s'", "it's"},
        {"'a'#65'b'", "aAb"},
        {"<Report.\"amount\"> > 1000", "True"},
        {"Report.\"amount\" * 2", "2469"},
        {"<Report.\"name\"> + '!'", "Anna!"},
        {"IIF(<Report.\"amount\"> < 100, 'small', 'big')", "big"},
        {"IIF(1 = 1, 'yes', 1 / 0)", "yes"},
        {"<Page#> + 1", "4"},
        {"not (1 > 2) and (2 >= 2)", "True"},
        {"-3 + 1", "-2"},
        {"FormatFloat('#,##0.00', 1234567.891)", "1,234,567.89"},
        {"FormatFloat('0.###', 2.5)", "2.5"},
        {"FormatFloat('000', 7)", "007"},
        {"FormatFloat('0.00;(0.00);zero', -3)", "(3.00)"},
        {"FormatFloat('0.00;(0.00);zero', 0)", "zero"},
        {"FormatFloat('0.0E+00', 12345)", "1.2E+04"},
        {"FormatFloat('\"$\"#,##0', 5000)", "$5,000"},
        {"FormatDateTime('dd.mm.yyyy', <Report.\"born\">)", "14.07.1990"},
        {"FormatDateTime('yyyy-mm-dd', <Date>)", "2023-03-15"},
        {"Copy('Quorix', 2, 3)", "uor"},
        {"Pos('r', 'Quorix')", "4"},
        {"Length('Quorix')", "6"},
        {"UpperCase('abc') + LowerCase('DEF')", "ABCdef"},
        {"Trim('  x  ')", "x"},
        {"IntToStr(42) + FloatToStr(0.5)", "420.5"},
        {"Round(2.6) + Trunc(2.6)", "5"},
        {"Format('%2.2f', 3.14159)", "3.14"},
        {"Format('%5d', 42)", "   42"},
        {"StringReplace('a-b-c', '-', '+')", "a+b+c"},
    };
    for (const auto &[expr, expected] : cases)
        EXPECT_EQ(Eval(QString::fromUtf8(expr)), QString::fromUtf8(expected)) << expr;
}

TEST(ReportExpression, ErrorsAreValuesNotCrashes)
{
    // Every case must give empty text and exactly one error, so an error may be neither reported
    // twice nor followed by a second one.
    const std::pair<const char *, const char *> cases[] = {
        {"1 / 0", "Division by zero"},
        {"5 mod 0", "Division by zero"},
        {"<Report.\"missing\">", "Unknown field: missing"},
        {"<Nothing>", "Unknown variable: Nothing"},
        {"NoSuchFunction(1)", "Unknown function: NOSUCHFUNCTION"},
        {"Copy('a')", "COPY: wrong number of arguments"},
        {"StrToInt('x1')", "'x1' is not a valid integer value"},
    };
    for (const auto &[expr, message] : cases) {
        QStringList errors;
        EXPECT_EQ(Eval(QString::fromUtf8(expr), &errors), QString()) << expr;
        ASSERT_EQ(errors.size(), 1) << expr;
        EXPECT_EQ(errors[0], QString::fromUtf8(message));
    }
}

TEST(ReportExpression, SyntaxErrorsNamePosition)
{
    // Each snippet is either cut short or sets two operands side by side, and each message must
    // name a position.
    for (const char *bad : {"1 +", "(1 + 2", "<Report.\"a\"", "'open", "Copy(1,", "1 2"}) {
        const QString r = Eval(QString::fromUtf8(bad));
        EXPECT_TRUE(r.startsWith(QLatin1String("syntax: "))) << bad << " -> " << qPrintable(r);
        EXPECT_TRUE(r.contains(QLatin1String("position"))) << qPrintable(r);
    }
    // Nesting beyond reason is refused, not recursed into.
    EXPECT_TRUE(Eval(QString(5000, u'(') + u'1' + QString(5000, u')')).startsWith(QLatin1String("syntax: ")));
}

TEST(ReportExpression, MemoTextSplitsAtBrackets)
{
    QStringList errors;
    // Brackets inside the quoted '[a]' do not end the expression. The "[" that has no closing "]"
    // stays literal and joins the preceding space, giving " [unclosed" as the fifth part.
    const TextTemplate t = CompileText(QStringLiteral("Total [IIF(1 > 0, '[a]', 'b')] of [<Page#>] [unclosed"),
                                       QStringLiteral("["), QStringLiteral("]"), {}, &errors);
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_EQ(t.parts.size(), 5u);
    EXPECT_EQ(t.parts[0].literal, QStringLiteral("Total "));
    EXPECT_EQ(t.parts[1].source, QStringLiteral("IIF(1 > 0, '[a]', 'b')"));
    EXPECT_EQ(t.parts[2].literal, QStringLiteral(" of "));
    EXPECT_EQ(t.parts[3].source, QStringLiteral("<Page#>"));
    EXPECT_EQ(t.parts[4].literal, QStringLiteral(" [unclosed"));
}

TEST(ReportExpression, DisplayFormats)
{
    // These are the default formats; the DateTime case below expects dots, so their short date
    // separator is '.'.
    ReportFormats f;
    // The third field replaces the decimal separator, so "%2.2f" turns 3.14159 into 3.14 and then
    // into 3,14.
    DisplayFormat numeric{DisplayFormat::Kind::Numeric, QStringLiteral("%2.2f"), QStringLiteral(","), {}};
    EXPECT_EQ(ApplyDisplayFormat(numeric, Value(3.14159), f), QStringLiteral("3,14"));
    DisplayFormat picture{DisplayFormat::Kind::Numeric, QStringLiteral("#,##0.00"), {}, {}};
    EXPECT_EQ(ApplyDisplayFormat(picture, Value(qint64(-1234567)), f), QStringLiteral("-1,234,567.00"));
    // A text value under a numeric format passes through unchanged.
    EXPECT_EQ(ApplyDisplayFormat(picture, Value(QStringLiteral("n/a")), f), QStringLiteral("n/a"));
    // "/" stands for the date separator of the short date format.
    DisplayFormat date{DisplayFormat::Kind::DateTime, QStringLiteral("dd/mm/yyyy hh:nn"), {}, {}};
    // In 45000.75 the fraction .75 of a day is 18:00, and the day part prints as 15.03.2023.
    EXPECT_EQ(ApplyDisplayFormat(date, Value::date(45000.75), f), QStringLiteral("15.03.2023 18:00"));
    DisplayFormat boolean{DisplayFormat::Kind::Boolean, QStringLiteral("No,Yes"), {}, {}};
    EXPECT_EQ(ApplyDisplayFormat(boolean, Value(qint64(1)), f), QStringLiteral("Yes"));
    EXPECT_EQ(ApplyDisplayFormat(boolean, Value(false), f), QStringLiteral("No"));
    // An empty Value prints as empty text, even when a format is given.
    EXPECT_EQ(ApplyDisplayFormat(numeric, Value(), f), QString());
}
