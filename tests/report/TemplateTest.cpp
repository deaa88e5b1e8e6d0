// Reading templates: errors with file, line and column; unknown content kept and listed.
#include "ReportTestSupport.h"

#include "report/TemplateDocument.h"

using namespace quorix::report;
using namespace quorix::report::test;

TEST(ReportTemplate, MalformedFileNamesFileLineAndColumn)
{
    struct Case {
        const char *xml;
        const char *where;
    };
    const Case cases[] = {
        {"<TfrxReport>\n  <TfrxReportPage Name=\"P\">\n <bad\n</TfrxReport>", "broken.fr3:4:1:"},
        {"<TfrxReport>\n<TfrxReportPage Name=\"P\" Left=\"1\" Left=\"2\"/>\n</TfrxReport>", "broken.fr3:2:"},
        {"<?xml version=\"1.0\"?>\n<Report/>", "broken.fr3:2:"},
        {"", "broken.fr3:1:"},
        {"<TfrxReport><TfrxReportPage>", "broken.fr3:1:"},
    };
    for (const auto &c : cases) {
        auto doc = ParseTemplate(QByteArray(c.xml), QStringLiteral("broken.fr3"));
        ASSERT_FALSE(doc.ok()) << c.xml;
        EXPECT_TRUE(doc.error().startsWith(QLatin1String(c.where))) << qPrintable(doc.error());
    }
}

TEST(ReportTemplate, DeepNestingIsRefusedNotRecursed)
{
    // 5000 nested elements inside the root. Parsing must stop with a "nested deeper" message
    // instead of descending that deep.
    QByteArray xml = "<TfrxReport>";
    for (int i = 0; i < 5000; ++i)
        xml += "<a>";
    auto doc = ParseTemplate(xml, QStringLiteral("deep.fr3"));
    ASSERT_FALSE(doc.ok());
    EXPECT_TRUE(doc.error().contains(QLatin1String("nested deeper"))) << qPrintable(doc.error());
}

TEST(ReportTemplate, TemplateWithoutPageIsAnError)
{
    // A report with no page still parses; only building the model fails.
    auto doc = ParseTemplate("<TfrxReport Version=\"4\"/>", QStringLiteral("empty.fr3"));
    ASSERT_TRUE(doc.ok());
    auto model = BuildReportModel(*doc);
    ASSERT_FALSE(model.ok());
    EXPECT_TRUE(model.error().contains(QLatin1String("no report page")));
}

TEST(ReportTemplate, UnknownElementsAndAttributesAreListedOnce)
{
    // B2 and M2 repeat an unknown element and an unknown attribute, yet each entry appears once in
    // model->unknown, in exactly the order expected below. TfrxDetailData is unknown as well and
    // makes no band, so only the master band remains. Its two bar-code views are dropped and its
    // two memo views kept.
    auto model = Model(Template(QStringLiteral(
        "<TfrxMasterData Name=\"MD\" Height=\"20\" Top=\"10\" Sparkle=\"1\">"
        "<TfrxBarCodeView Name=\"B1\"/><TfrxBarCodeView Name=\"B2\"/>"
        "<TfrxMemoView Name=\"M\" Width=\"10\" Height=\"10\" Glow=\"2\" Text=\"x\"/>"
        "<TfrxMemoView Name=\"M2\" Width=\"10\" Height=\"10\" Glow=\"3\" Text=\"y\"/>"
        "</TfrxMasterData><TfrxDetailData Name=\"DD\"/>")));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->unknown,
              QStringList({QStringLiteral("TfrxBarCodeView"), QStringLiteral("TfrxMemoView.Glow"),
                           QStringLiteral("TfrxMasterData.Sparkle"),
                           QStringLiteral("TfrxDetailData")}));
    ASSERT_EQ(model->pages.size(), 1u);
    ASSERT_EQ(model->pages[0].bands.size(), 1u);
    EXPECT_EQ(model->pages[0].bands[0].views.size(), 2u);
}

TEST(ReportTemplate, SaveKeepsEverythingForARoundTrip)
{
    const QByteArray xml = Template(QStringLiteral(
        "<TfrxMasterData Name=\"MD\" Height=\"20\" Top=\"10\" Sparkle=\"1\">"
        "<TfrxBarCodeView Name=\"B1\" Code=\"123\"/>"
        "<TfrxMemoView Name=\"M\" Text=\"a &amp; &lt;b&gt; &#13;&#10;line\"/></TfrxMasterData>"));
    auto doc = ParseTemplate(xml, QStringLiteral("t.fr3"));
    ASSERT_TRUE(doc.ok());
    // root.children[0] is the Datasets element that Template writes, so children[1] is the page
    // and its children[0] the master band. The edited Height must survive saving and reparsing,
    // together with the unknown Sparkle, the bar-code view's Code, the entity text with its CR LF,
    // and the root's ScriptText.Text.
    doc->root.children[1].children[0].setAttribute(QStringLiteral("Height"), QStringLiteral("33"));
    const QByteArray saved = SaveTemplate(*doc);
    auto again = ParseTemplate(saved, QStringLiteral("saved.fr3"));
    ASSERT_TRUE(again.ok()) << qPrintable(again.error());
    const TemplateNode &band = again->root.children[1].children[0];
    EXPECT_EQ(band.attribute(QStringLiteral("Sparkle")), QStringLiteral("1"));
    EXPECT_EQ(band.attribute(QStringLiteral("Height")), QStringLiteral("33"));
    ASSERT_EQ(band.children.size(), 2u);
    EXPECT_EQ(band.children[0].name, QStringLiteral("TfrxBarCodeView"));
    EXPECT_EQ(band.children[0].attribute(QStringLiteral("Code")), QStringLiteral("123"));
    EXPECT_EQ(band.children[1].attribute(QStringLiteral("Text")), QStringLiteral("a & <b> \r\nline"));
    EXPECT_EQ(again->root.attribute(QStringLiteral("ScriptText.Text")), QStringLiteral("begin end."));
}

TEST(ReportTemplate, ReadsPageBandsAndViewProperties)
{
    // poLandscape swaps 210 by 297 into 297 by 210. The bands are given in the order footer (Top
    // 300), master (Top 100), title (Top 10) and come out sorted by Top. Font.Height -16 gives
    // pixel height 16, and Font.Style 3 sets both bold and italic. Colours take red from the low
    // byte: 255 is red, 16711680 is blue, 65535 is yellow.
    auto model = Model(Template(
        QStringLiteral(
            "<TfrxPageFooter Name=\"PF\" Height=\"20\" Top=\"300\"/>"
            "<TfrxMasterData Name=\"MD\" Height=\"20\" Top=\"100\">"
            "<TfrxMemoView Name=\"M\" Left=\"5\" Top=\"1\" Width=\"100\" Height=\"18\" Font.Name=\"Times New Roman\" "
            "Font.Height=\"-16\" Font.Style=\"3\" Font.Color=\"255\" Frame.Typ=\"9\" Frame.Width=\"2\" Frame.Color=\"16711680\" "
            "Color=\"65535\" HAlign=\"haCenter\" VAlign=\"vaBottom\" WordWrap=\"False\" Rotation=\"90\" "
            "DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2f\" Text=\"[Report.&#34;a&#34;]\"/>"
            "<TfrxQRcode Name=\"Q\" CodeParams.Margin=\"150\" CodeParams.Encoding=\"qrUTF8BOM\"/>"
            "</TfrxMasterData>"
            "<TfrxReportTitle Name=\"RT\" Height=\"20\" Top=\"10\"/>"),
        QStringLiteral("Orientation=\"poLandscape\"")));
    ASSERT_TRUE(model);
    const PageDef &page = model->pages[0];
    EXPECT_EQ(page.paperWidth, 297);
    EXPECT_EQ(page.paperHeight, 210);
    ASSERT_EQ(page.bands.size(), 3u);
    EXPECT_EQ(page.bands[0].kind, BandKind::ReportTitle); // sorted by position
    EXPECT_EQ(page.bands[2].kind, BandKind::PageFooter);
    const ViewDef &m = page.bands[1].views[0];
    EXPECT_EQ(m.font.family, QStringLiteral("Times New Roman"));
    EXPECT_EQ(m.font.pixelHeight, 16);
    EXPECT_TRUE(m.font.bold);
    EXPECT_TRUE(m.font.italic);
    EXPECT_EQ(m.font.color, QColor(255, 0, 0));
    EXPECT_EQ(m.frame.sides, 9);
    EXPECT_EQ(m.frame.color, QColor(0, 0, 255));
    EXPECT_EQ(m.fill, QColor(255, 255, 0));
    EXPECT_EQ(m.hAlign, HAlign::Center);
    EXPECT_EQ(m.vAlign, VAlign::Bottom);
    EXPECT_FALSE(m.wordWrap);
    EXPECT_EQ(m.rotation, 90);
    EXPECT_EQ(m.displayFormat.kind, DisplayFormat::Kind::Numeric);
    // The QR view sets neither text nor pixel size, so those two values are defaults the model
    // supplies. Margin and encoding come from its CodeParams attributes.
    const ViewDef &q = page.bands[1].views[1];
    EXPECT_EQ(q.kind, ViewKind::QRCode);
    EXPECT_EQ(q.text, QStringLiteral("Tessaro"));
    EXPECT_EQ(q.qrMargin, 150);
    EXPECT_EQ(q.qrPixelSize, 2.0);
    EXPECT_EQ(q.qrEncoding, QrEncoding::UTF8BOM);
}
