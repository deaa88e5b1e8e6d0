// The band layout: order of bands, groups and totals, page breaks, page numbers, stretching, QR
// code views. Positions and texts of the prepared pages, never pixels.
#include "ReportTestSupport.h"

#include "report/QrCode.h"

using namespace quorix::report;
using namespace quorix::report::test;

namespace {

// Every band is 20 px high and holds one 18 px memo. The group header opens on each change of
// city, and the group footer prints the sum, count, minimum, maximum and average of amount over MD
// for that city. The footer totals the whole run, and the page footer numbers the pages.
const QString Groups = QStringLiteral(
    "<TfrxReportTitle Name=\"RT\" Height=\"20\" Top=\"1\"><TfrxMemoView Name=\"t\" Width=\"300\" Height=\"18\" Text=\"Title\"/></TfrxReportTitle>"
    "<TfrxPageHeader Name=\"PH\" Height=\"20\" Top=\"2\"><TfrxMemoView Name=\"ph\" Width=\"300\" Height=\"18\" Text=\"Header of page [Page#]\"/></TfrxPageHeader>"
    "<TfrxHeader Name=\"H\" Height=\"20\" Top=\"3\"><TfrxMemoView Name=\"h\" Width=\"300\" Height=\"18\" Text=\"Name\"/></TfrxHeader>"
    "<TfrxGroupHeader Name=\"GH\" Height=\"20\" Top=\"4\" Condition=\"Report.&#34;city&#34;\"><TfrxMemoView Name=\"gh\" Width=\"300\" Height=\"18\" Text=\"City [Report.&#34;city&#34;]\"/></TfrxGroupHeader>"
    "<TfrxMasterData Name=\"MD\" Height=\"20\" Top=\"5\" DataSetName=\"Report\"><TfrxMemoView Name=\"d\" Width=\"300\" Height=\"18\" Text=\"[Line#] [Report.&#34;name&#34;] [Report.&#34;amount&#34;]\"/></TfrxMasterData>"
    "<TfrxGroupFooter Name=\"GF\" Height=\"20\" Top=\"6\"><TfrxMemoView Name=\"gf\" Width=\"300\" Height=\"18\" Text=\"[Report.&#34;city&#34;] sum [SUM(&#60;Report.&#34;amount&#34;&#62;,MD)] count [COUNT(MD)] min [MIN(&#60;Report.&#34;amount&#34;&#62;,MD)] max [MAX(&#60;Report.&#34;amount&#34;&#62;,MD)] avg [AVG(&#60;Report.&#34;amount&#34;&#62;,MD)]\"/></TfrxGroupFooter>"
    "<TfrxFooter Name=\"F\" Height=\"20\" Top=\"7\"><TfrxMemoView Name=\"f\" Width=\"300\" Height=\"18\" Text=\"Total [SUM(&#60;Report.&#34;amount&#34;&#62;,MD)]\"/></TfrxFooter>"
    "<TfrxReportSummary Name=\"RS\" Height=\"20\" Top=\"8\"><TfrxMemoView Name=\"s\" Width=\"300\" Height=\"18\" Text=\"End\"/></TfrxReportSummary>"
    "<TfrxPageFooter Name=\"PF\" Height=\"20\" Top=\"9\"><TfrxMemoView Name=\"pf\" Width=\"300\" Height=\"18\" Text=\"Page [Page#] of [TotalPages#]\"/></TfrxPageFooter>");

// Rows P1 to Pn, with the first count / 2 in Berlin and the rest in Oslo, and amount i + 1. For
// example, People(6) gives P1–P3 in Berlin with amounts 1–3 and P4–P6 in Oslo with 4–6. An odd
// count puts its extra row in Oslo.
VectorDataset People(int count)
{
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({Value(QStringLiteral("P%1").arg(i + 1)),
                        Value(i < count / 2 ? QStringLiteral("Berlin") : QStringLiteral("Oslo")),
                        Value(qint64(i + 1))});
    return VectorDataset({QStringLiteral("name"), QStringLiteral("city"), QStringLiteral("amount")},
                         std::move(rows));
}

// Returns the lowest bottom edge of the text items whose text does not start with prefixNot; the
// caller passes "Page " to leave the page footer out.
double BottomOfTexts(const PreparedPage &page, const QString &prefixNot)
{
    double bottom = 0;
    for (const auto &item : page.items)
        if (item.kind == PreparedItem::Kind::Text && !item.text.startsWith(prefixNot))
            bottom = std::max(bottom, item.rect.bottom());
    return bottom;
}

// Returns the first text item equal to text, or null when there is none.
const PreparedItem *FindText(const PreparedPage &page, const QString &text)
{
    for (const auto &item : page.items)
        if (item.kind == PreparedItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

} // namespace

TEST(ReportLayout, BandsGroupsAndTotalsInOrder)
{
    auto model = Model(Template(Groups));
    ASSERT_TRUE(model);
    VectorDataset data = People(6);
    auto prepared = PrepareReport(*model, &data);
    ASSERT_TRUE(prepared.ok()) << qPrintable(prepared.error());
    ASSERT_EQ(prepared->pages.size(), 1u);
    // Line# restarts at 1 in each group, which is why "1 P4 4" follows "City Oslo". Berlin sums to
    // 1 + 2 + 3 = 6 with an average of 2, Oslo to 4 + 5 + 6 = 15 with an average of 5, and the
    // footer totals 21.
    EXPECT_EQ(Texts(prepared->pages[0]),
              QStringList({"Title", "Header of page 1", "Name", "City Berlin", "1 P1 1", "2 P2 2",
                           "3 P3 3", "Berlin sum 6 count 3 min 1 max 3 avg 2", "City Oslo",
                           "1 P4 4", "2 P5 5", "3 P6 6", "Oslo sum 15 count 3 min 4 max 6 avg 5",
                           "Total 21", "End", "Page 1 of 1"}));
    // Each band starts where the one above ended; the title sits at the top margin.
    const auto &page = prepared->pages[0];
    // The top margin is 10 mm, converted to pixels. The title band takes the first 20 px, so the
    // page header lies exactly 20 px lower.
    const double top = 10 * PixelsPerMm;
    EXPECT_NEAR(FindText(page, QStringLiteral("Title"))->rect.top(), top + 1, 0.01);
    EXPECT_NEAR(FindText(page, QStringLiteral("Header of page 1"))->rect.top(), top + 20 + 1, 0.01);
    // The page footer sits on the bottom margin.
    EXPECT_NEAR(FindText(page, QStringLiteral("Page 1 of 1"))->rect.top(),
                (297 - 10) * PixelsPerMm - 20 + 1, 0.01);
    EXPECT_EQ(data.rowsRead(), 6); // one pass over the cursor
}

TEST(ReportLayout, PageBreaksNumberPagesAndRepeatHeaders)
{
    QString bands = Groups;
    // Flags the column header to print again on every new page, so each page must hold "Name"
    // exactly once.
    bands.replace(QStringLiteral("<TfrxHeader Name=\"H\""), QStringLiteral("<TfrxHeader ReprintOnNewPage=\"True\" Name=\"H\""));
    auto model = Model(Template(bands));
    ASSERT_TRUE(model);
    VectorDataset data = People(200);
    auto prepared = PrepareReport(*model, &data);
    ASSERT_TRUE(prepared.ok());
    const int pages = int(prepared->pages.size());
    // 200 rows of 20 px, two group headers and footers on pages of about 1043 px.
    ASSERT_GE(pages, 4);
    ASSERT_LE(pages, 6);
    // No text other than the page footer may reach below the top edge of the footer band.
    const double footerTop = (297 - 10) * PixelsPerMm - 20;
    int rows = 0;
    for (int p = 0; p < pages; ++p) {
        const auto &page = prepared->pages[size_t(p)];
        const QStringList texts = Texts(page);
        EXPECT_EQ(texts.last(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        EXPECT_TRUE(texts.contains(QStringLiteral("Header of page %1").arg(p + 1)));
        EXPECT_EQ(texts.count(QStringLiteral("Name")), 1) << "page " << p + 1;
        EXPECT_LE(BottomOfTexts(page, QStringLiteral("Page ")), footerTop + 0.01);
        // Data lines are the texts containing " P" that are not group headers; no footer or page
        // text matches. The count must reach 200, so each row prints exactly once across all
        // pages.
        for (const QString &t : texts)
            if (t.contains(QLatin1String(" P")) && !t.startsWith(QLatin1String("City")))
                ++rows;
    }
    EXPECT_EQ(rows, 200);
    EXPECT_EQ(Texts(prepared->pages[0])[0], QStringLiteral("Title"));
    // The report title prints only on the first page.
    EXPECT_NE(Texts(prepared->pages[1])[0], QStringLiteral("Title"));
}

TEST(ReportLayout, StretchedBandGrowsWithItsText)
{
    auto model = Model(Template(QStringLiteral(
        "<TfrxMasterData Name=\"MD\" Height=\"20\" Top=\"5\" Stretched=\"True\" DataSetName=\"Report\">"
        "<TfrxMemoView Name=\"d\" Width=\"100\" Height=\"18\" StretchMode=\"smActualHeight\" Text=\"[Report.&#34;name&#34;]\"/>"
        "<TfrxMemoView Name=\"e\" Left=\"100\" Width=\"100\" Height=\"18\" StretchMode=\"smMaxHeight\" Frame.Typ=\"15\" Text=\"x\"/></TfrxMasterData>")));
    ASSERT_TRUE(model);
    // Forty words cannot fit in one 18 px line of a 100 px wide memo, so the band has to grow.
    const QString longText = QStringLiteral("word ").repeated(40).trimmed();
    VectorDataset data({QStringLiteral("name")}, {{Value(longText)}, {Value(QStringLiteral("short"))}});
    auto prepared = PrepareReport(*model, &data);
    ASSERT_TRUE(prepared.ok());
    const auto &page = prepared->pages[0];
    const PreparedItem *first = FindText(page, longText);
    const PreparedItem *second = FindText(page, QStringLiteral("short"));
    ASSERT_TRUE(first && second);
    // The actual-height memo grows past 60 px, and the next row starts below its bottom edge.
    EXPECT_GT(first->rect.height(), 60);
    EXPECT_GE(second->rect.top(), first->rect.bottom());
    // The max-height memo beside it takes the band's full height: its frame is as tall.
    const PreparedItem *frame = nullptr;
    for (const auto &item : page.items)
        if (item.kind == PreparedItem::Kind::Rect && !frame)
            frame = &item;
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->rect.bottom(), second->rect.top() - 1, 0.01);
}

TEST(ReportLayout, DataBandWithoutDatasetPrintsItsRowCount)
{
    // With no dataset, RowCount alone decides how many times MD prints, and Line# counts 1 to 3.
    auto model = Model(Template(QStringLiteral(
        "<TfrxMasterData Name=\"MD\" Height=\"20\" Top=\"5\" RowCount=\"3\">"
        "<TfrxMemoView Name=\"d\" Width=\"100\" Height=\"18\" Text=\"row [Line#]\"/></TfrxMasterData>")));
    ASSERT_TRUE(model);
    auto prepared = PrepareReport(*model, nullptr);
    ASSERT_TRUE(prepared.ok());
    EXPECT_EQ(Texts(prepared->pages[0]), QStringList({"row 1", "row 2", "row 3"}));
}

TEST(ReportLayout, EvaluationErrorsAreListedOnceAndPrintNothing)
{
    // One memo holds two expressions: an unknown field, which only fails when evaluated, and "[1
    // +]", which fails to compile.
    auto model = Model(Template(QStringLiteral(
        "<TfrxMasterData Name=\"MD\" Height=\"20\" Top=\"5\" DataSetName=\"Report\">"
        "<TfrxMemoView Name=\"d\" Width=\"100\" Height=\"18\" Text=\"[Report.&#34;nope&#34;]|[1 +]\"/></TfrxMasterData>")));
    ASSERT_TRUE(model);
    // The syntax error is found while the model is built and is named by the memo and the
    // bracketed source.
    ASSERT_EQ(model->expressionErrors.size(), 1);
    EXPECT_TRUE(model->expressionErrors[0].startsWith(QLatin1String("d: [1 +]:")));
    VectorDataset data = People(4);
    auto prepared = PrepareReport(*model, &data);
    ASSERT_TRUE(prepared.ok());
    // Both expressions print nothing, which leaves only the "|" between them on each of the four
    // rows.
    EXPECT_EQ(Texts(prepared->pages[0]), QStringList({"|", "|", "|", "|"}));
    // The unknown-field error occurs on every row but is listed only once.
    ASSERT_EQ(prepared->warnings.size(), 1u);
    EXPECT_EQ(prepared->warnings[0], QStringLiteral("d: Unknown field: Report.\"nope\""));
}

TEST(ReportLayout, ProgressCanCancel)
{
    auto model = Model(Template(Groups));
    VectorDataset data = People(5000);
    LayoutOptions options;
    int calls = 0;
    // The callback gets the number of rows laid out so far and returns whether to go on. Returning
    // false at 1000 rows stops the layout there: the test expects 1000 rows read and two calls in
    // all.
    options.progress = [&](int rows, int) {
        ++calls;
        return rows < 1000;
    };
    auto prepared = PrepareReport(*model, &data, options);
    ASSERT_FALSE(prepared.ok());
    // A cancel gives an error result reading "Cancelled" and no prepared pages.
    EXPECT_EQ(prepared.error(), QStringLiteral("Cancelled"));
    EXPECT_EQ(data.rowsRead(), 1000);
    EXPECT_EQ(calls, 2);
}

namespace {

// Returns the first symbol item on the page, or null when there is none.
const PreparedItem *Modules(const PreparedPage &page)
{
    for (const auto &item : page.items)
        if (item.kind == PreparedItem::Kind::Modules)
            return &item;
    return nullptr;
}

} // namespace

TEST(ReportQrCode, NewObjectPrintsTessaroWithDefaults)
{
    // The QR view has no Text attribute, so what it prints and its size come from its defaults.
    auto model = Model(Template(QStringLiteral(
        "<TfrxReportTitle Name=\"RT\" Height=\"100\" Top=\"1\"><TfrxQRcode Name=\"Q\" Left=\"10\" Top=\"5\" Width=\"300\" Height=\"7\"/></TfrxReportTitle>")));
    auto prepared = PrepareReport(*model, nullptr);
    ASSERT_TRUE(prepared.ok());
    const PreparedItem *qr = Modules(prepared->pages[0]);
    ASSERT_TRUE(qr);
    // resource indexes the report's list of module matrices.
    const ModuleMatrix &m = prepared->modules[size_t(qr->resource)];
    // "Tessaro" fits a version 1 symbol (21 modules) plus a quiet zone of 2 on each side.
    EXPECT_EQ(m.size, 21 + 2 * 2);
    // The quiet zone is light, the finder pattern's corner dark.
    for (int i = 0; i < m.size; ++i) {
        EXPECT_FALSE(m.at(i, 0));
        EXPECT_FALSE(m.at(1, i));
    }
    EXPECT_TRUE(m.at(2, 2));
    // Modules of 2 x 2 pixels; the view took the symbol's size, not the template's 300 x 7.
    EXPECT_EQ(qr->rect.size(), QSizeF(50, 50));
    // The left edge is the 10 mm margin plus the view's Left of 10.
    EXPECT_NEAR(qr->rect.left(), 10 * PixelsPerMm + 10, 0.01);
}

TEST(ReportQrCode, MarginAndPixelSizeRules)
{
    struct Case {
        const char *attributes;
        int quiet;
        double pixel;
    };
    // A margin above 100 or below 0 falls back to 4, while 0 and 100 are kept. The width is the
    // module count times the pixel size, rounded. For example, a margin of 3 gives 21 + 6 = 27
    // modules, and 27 × 4.5 = 121.5 rounds to 122. Without PixelSize the pixel size is 2.
    const Case cases[] = {
        {"CodeParams.Margin=\"150\"", 4, 2},
        {"CodeParams.Margin=\"-1\"", 4, 2},
        {"CodeParams.Margin=\"0\"", 0, 2},
        {"CodeParams.Margin=\"100\"", 100, 2},
        {"CodeParams.Margin=\"3\" CodeParams.PixelSize=\"4.5\"", 3, 4.5},
    };
    for (const auto &c : cases) {
        auto model = Model(Template(QStringLiteral(
            "<TfrxReportTitle Name=\"RT\" Height=\"100\" Top=\"1\"><TfrxQRcode Name=\"Q\" %1/></TfrxReportTitle>")
                                        .arg(QString::fromLatin1(c.attributes))));
        auto prepared = PrepareReport(*model, nullptr);
        ASSERT_TRUE(prepared.ok());
        const PreparedItem *qr = Modules(prepared->pages[0]);
        ASSERT_TRUE(qr) << c.attributes;
        const int size = prepared->modules[size_t(qr->resource)].size;
        EXPECT_EQ(size, 21 + 2 * c.quiet) << c.attributes;
        EXPECT_EQ(qr->rect.width(), std::round(size * c.pixel)) << c.attributes;
    }
}

TEST(ReportQrCode, EmptyTextOrEmptyFieldDrawsOnlyTheFrame)
{
    auto model = Model(Template(QStringLiteral(
        "<TfrxMasterData Name=\"MD\" Height=\"100\" Top=\"1\" DataSetName=\"Report\">"
        "<TfrxQRcode Name=\"Q\" Width=\"40\" Height=\"40\" Frame.Typ=\"15\" DataSetName=\"Report\" DataField=\"code\"/></TfrxMasterData>"
        "<TfrxReportSummary Name=\"RS\" Height=\"50\" Top=\"2\"><TfrxQRcode Name=\"Q2\" Width=\"30\" Height=\"30\" Frame.Typ=\"15\" Text=\"\"/></TfrxReportSummary>")));
    // The three rows hold a code, an empty string and a null value; only the first yields a
    // symbol.
    VectorDataset data({QStringLiteral("code")}, {{Value(QStringLiteral("INV-1"))}, {Value(QString())}, {Value()}});
    auto prepared = PrepareReport(*model, &data);
    ASSERT_TRUE(prepared.ok());
    const auto &items = prepared->pages[0].items;
    std::vector<PreparedItem::Kind> kinds;
    for (const auto &i : items)
        kinds.push_back(i.kind);
    using K = PreparedItem::Kind;
    // The symbol and its frame come from row 1, then a frame alone for each of the two empty rows,
    // then the summary's frame.
    EXPECT_EQ(kinds, (std::vector<K>{K::Modules, K::Rect, K::Rect, K::Rect, K::Rect}));
    // The bound row's frame follows the symbol; the empty ones keep the template's size.
    EXPECT_EQ(items[1].rect.size(), items[0].rect.size());
    EXPECT_EQ(items[2].rect.size(), QSizeF(40, 40));
    EXPECT_EQ(items[4].rect.size(), QSizeF(30, 30));
}

TEST(ReportQrCode, EncodingModes)
{
    // Each explicit mode must succeed with text that fits it, including ISO 8859-1 umlauts and
    // Cyrillic in UTF-8 with a byte order mark.
    EXPECT_TRUE(EncodeQr(QStringLiteral("0123456789"), QrEncoding::Numeric, 4));
    EXPECT_TRUE(EncodeQr(QStringLiteral("HELLO 42"), QrEncoding::Alphanumeric, 4));
    EXPECT_TRUE(EncodeQr(QStringLiteral("Grüße"), QrEncoding::ISO88591, 4));
    EXPECT_TRUE(EncodeQr(QStringLiteral("Привет"), QrEncoding::UTF8BOM, 4));
    // Text that does not fit the chosen mode falls back to the automatic one.
    EXPECT_TRUE(EncodeQr(QStringLiteral("abc"), QrEncoding::Numeric, 4));
    // Empty text gives no symbol, and so do 8000 characters, which is more than the largest QR
    // symbol holds.
    EXPECT_FALSE(EncodeQr(QString(), QrEncoding::Auto, 4));
    EXPECT_FALSE(EncodeQr(QString(8000, u'x'), QrEncoding::Auto, 4));
}
