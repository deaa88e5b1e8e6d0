/*
 * Checks the decoders that turn form attribute text into values: integers in decimal or with a $
 * or 0x hex prefix, booleans, named constants, sets, anchors, SQL text, filter operators and font
 * styles. Most decoders take a fallback that they return when the text does not decode. The tests
 * pin down both the accepted spellings and exactly which malformed inputs fall back. A
 * parameterised suite drives ParseInteger, where an empty optional marks failure; the other tests
 * call each decoder directly with literal cases.
 */
#include "controls/AttributeValues.h"

#include <gtest/gtest.h>

using namespace quorix;

// One row of the integer table: the input text and the expected result, where an empty optional
// means the text must be rejected.
struct IntegerCase {
    const char *text;
    std::optional<int> value;
};

class IntegerDecoding : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerDecoding, AcceptsDecimalAndBothHexPrefixes)
{
    // The text is streamed after the assertion so a failing row names its own input.
    EXPECT_EQ(ParseInteger(QString::fromUtf8(GetParam().text)), GetParam().value) << GetParam().text;
}

// Hex is read as a 32-bit pattern: $FF00000F is 4278190095, which as a signed int is 4278190095 −
// 4294967296 = −16777201, matching the decimal row beside it. 2147483648 is one past INT_MAX and
// $100000000 needs 33 bits, so both fail. Leading blanks are accepted ("  -7"), but trailing
// blanks, fractions and a bare prefix or sign are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerDecoding,
    testing::Values(IntegerCase{"42", 42}, IntegerCase{"  -7", -7}, IntegerCase{"+3", 3},
                    IntegerCase{"$1F", 31}, IntegerCase{"0x1f", 31}, IntegerCase{"0X10", 16},
                    IntegerCase{"$FF00000F", -16777201}, IntegerCase{"-16777201", -16777201},
                    IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT_MIN},
                    IntegerCase{"2147483648", std::nullopt}, IntegerCase{"$100000000", std::nullopt},
                    IntegerCase{"abc", std::nullopt}, IntegerCase{"", std::nullopt},
                    IntegerCase{"12 ", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                    IntegerCase{"$", std::nullopt}, IntegerCase{"0x", std::nullopt},
                    IntegerCase{"-", std::nullopt}));

TEST(AttributeValues, IntegerFallsBackToTheAttributeDefault)
{
    // The default is returned whenever the text is not an integer, empty text included; valid text
    // wins over the default.
    EXPECT_EQ(DecodeInteger(u"abc", 640), 640);
    EXPECT_EQ(DecodeInteger(u"", 480), 480);
    EXPECT_EQ(DecodeInteger(u"10", 480), 10);
}

// DecodeBoolean reads True in any of the tested casings and any non-zero integer as true, and
// False or 0 as false. Other text, including empty text and a leading blank, gives the default.
// DecodeExactFlag is true only for the exact spelling True.
TEST(AttributeValues, BooleanKindAndExactFlag)
{
    struct Case {
        const char16_t *text;
        bool defaultValue;
        bool boolean;
        bool exact;
    } cases[] = {
        {u"True", false, true, true},   {u"true", false, true, false}, {u"TRUE", false, true, false},
        {u"False", true, false, false}, {u"0", true, false, false},    {u"1", false, true, false},
        {u"-5", false, true, false},    {u"xyz", true, true, false},   {u"xyz", false, false, false},
        {u"", true, true, false},       {u" True", false, false, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(DecodeBoolean(text, c.defaultValue), c.boolean) << qPrintable(text);
        EXPECT_EQ(DecodeExactFlag(text), c.exact) << qPrintable(text);
    }
}

// Names match case-sensitively, so crhandpoint falls back to the default. A name from a different
// table, such as taCenter in the check box alignment names, also yields the fallback. LookupName
// reports a miss as an empty optional instead of taking a default.
TEST(AttributeValues, NamesAreExactWithTheirFallback)
{
    EXPECT_EQ(DecodeName(u"crHandPoint", names::Cursor, 0), -21);
    EXPECT_EQ(DecodeName(u"crSize", names::Cursor, 0), -22);
    EXPECT_EQ(DecodeName(u"crhandpoint", names::Cursor, 0), 0);
    EXPECT_EQ(DecodeName(u"", names::FormPosition, poScreenCenter), poScreenCenter);
    EXPECT_EQ(DecodeName(u"iaCenter", names::ImageAlignment, 0), 4);
    EXPECT_EQ(DecodeName(u"iaBottom", names::ImageAlignment, 0), 0);
    EXPECT_EQ(DecodeName(u"taLeftJustify", names::CheckBoxAlignment, taRightJustify), taLeftJustify);
    EXPECT_EQ(DecodeName(u"taCenter", names::CheckBoxAlignment, taRightJustify), taRightJustify);
    EXPECT_EQ(DecodeName(u"adbGridToExcel", names::ActionType, 1), 11);
    EXPECT_EQ(DecodeName(u"rpoTIFF", names::ReportOpenIn, 0), 10);
    EXPECT_EQ(DecodeName(u"bsSizeToolWin", names::FormBorderStyle, bsSingle), bsSizeToolWin);
    EXPECT_EQ(DecodeName(u"lsFramed", names::GridLinesStyle, 2), 3);
    EXPECT_EQ(DecodeName(u"csSimple", names::ComboStyle, csDropDownList), csSimple);
    EXPECT_FALSE(LookupName(u"cbUnknown", names::CheckState).has_value());
}

// DecodeSet turns a bracketed, comma-separated list into bits by each name's position in the name
// list. Empty text gives the default. Blanks, doubled commas, a stray closing bracket and missing
// brackets around a single name are tolerated. A single unknown name empties the whole set rather
// than being skipped, and [] is also an empty set, not the default.
TEST(AttributeValues, SetsDecodeByOrdinalAndOneUnknownNameEmptiesThem)
{
    const QStringList &icons = BorderIconNames();
    EXPECT_EQ(DecodeSet(u"", icons, DefaultBorderIcons), quint32(biSystemMenu | biMinimize));
    EXPECT_EQ(DecodeSet(u"[biSystemMenu,biMaximize]", icons, DefaultBorderIcons),
              quint32(biSystemMenu | biMaximize));
    EXPECT_EQ(DecodeSet(u"  [biHelp ,, biMinimize]]", icons, DefaultBorderIcons),
              quint32(biHelp | biMinimize));
    EXPECT_EQ(DecodeSet(u"[biSystemMenu,biUnknown]", icons, DefaultBorderIcons), 0u);
    EXPECT_EQ(DecodeSet(u"[]", icons, DefaultBorderIcons), 0u);
    EXPECT_EQ(DecodeSet(u"biSystemMenu", icons, DefaultBorderIcons), quint32(biSystemMenu));
    EXPECT_EQ(DecodeSet(u"", GridOptionNames(), DefaultGridOptions),
              quint32(goGrid | goHeader | goSelectFullRow | goDisableColumnMoving | goSecondClickEdit));
    EXPECT_EQ(DecodeSet(u"[goInplaceEditEvents]", GridOptionNames(), DefaultGridOptions),
              quint32(goInplaceEditEvents));
    // The grid appearance default is checked as a raw mask: 2u is bit 1 alone.
    EXPECT_EQ(DecodeSet(u"", GridAppearanceOptionNames(), DefaultGridAppearanceOptions), 2u);
}

TEST(AttributeValues, AnchorsNeedExactlyFourCharacters)
{
    // The four characters are read as left, top, right, bottom, with 2 setting that side and 0
    // clearing it. Any length other than four gives the left|top default, while "0000" is a valid
    // empty set.
    EXPECT_EQ(DecodeAnchors(u"2222"), akLeft | akTop | akRight | akBottom);
    EXPECT_EQ(DecodeAnchors(u"0202"), akTop | akBottom);
    EXPECT_EQ(DecodeAnchors(u"0020"), akRight);
    EXPECT_EQ(DecodeAnchors(u"22"), akLeft | akTop);
    EXPECT_EQ(DecodeAnchors(u""), akLeft | akTop);
    EXPECT_EQ(DecodeAnchors(u"22222"), akLeft | akTop);
    EXPECT_EQ(DecodeAnchors(u"0000"), 0);
}

TEST(AttributeValues, SqlTextTurnsTheLineBreakMarkerIntoALineBreak)
{
    // The marker is the four literal characters backslash, r, backslash, n. Each occurrence is
    // replaced, as the doubled marker in the next case shows.
    EXPECT_EQ(DecodeSqlText(QStringLiteral("SELECT *\\r\\nFROM t")), "SELECT *\r\nFROM t");
    EXPECT_EQ(DecodeSqlText(QStringLiteral("a\\r\\n\\r\\nb")), "a\r\n\r\nb");
    // Only the complete four-character marker counts.
    EXPECT_EQ(DecodeSqlText(QStringLiteral("a\\nb\\r")), "a\\nb\\r");
}

// DecodeFilter maps ( to < and ) to >, so (= becomes <= and )= becomes >=. Text not in the given
// operator table falls back to =. The edit table also accepts the patterns %s% and s%, which the
// date table lacks. Neither table accepts LIKE or ().
TEST(AttributeValues, FiltersMapBracketsAndFallBackToEquals)
{
    struct Case {
        const char *text;
        const char *edit;
        const char *date;
    } cases[] = {
        {"(=", "<=", "<="}, {")", ">", ">"},   {"%s%", "%s%", "="}, {"s%", "s%", "="},
        {"LIKE", "=", "="}, {"", "=", "="},    {">=", ">=", ">="},  {")=", ">=", ">="},
        {"()", "=", "="},   {"<", "<", "<"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DecodeFilter(QString::fromLatin1(c.text), EditFilterOperators()), QLatin1String(c.edit)) << c.text;
        EXPECT_EQ(DecodeFilter(QString::fromLatin1(c.text), DateFilterOperators()), QLatin1String(c.date)) << c.text;
    }
}

TEST(AttributeValues, FontStyleKeepsTheLowFourBits)
{
    // 31 is binary 11111, so keeping the low four bits leaves 15. Non-numeric text gives 0.
    EXPECT_EQ(DecodeFontStyle(u"5"), fsBold | fsUnderline);
    EXPECT_EQ(DecodeFontStyle(u"31"), 15);
    EXPECT_EQ(DecodeFontStyle(u"x"), 0);
}
