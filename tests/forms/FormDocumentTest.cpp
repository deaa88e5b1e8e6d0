/*
 * Tests ParseFormsXml and ReadFormsXml. Each child of the root main element becomes a form, in
 * document order, with its attributes, nested children and source line. Malformed input instead
 * yields an error that starts with the given path and names the line and column. The parse helper
 * turns a failed parse into a test failure plus an empty document, so the size assertions that
 * follow stop the test rather than index missing forms.
 */
#include "forms/FormDocument.h"

#include <gtest/gtest.h>

using namespace quorix;

namespace {

FormsDocument parse(const char *xml)
{
    Expected<FormsDocument> doc = ParseFormsXml(QByteArray(xml), QStringLiteral("forms.xml"));
    // error() is read only when the result holds no document.
    EXPECT_TRUE(doc.ok()) << qPrintable(doc.ok() ? QString() : doc.error());
    return doc.ok() ? *doc : FormsDocument{};
}

} // namespace

TEST(FormDocument, FormsAreTheChildrenOfMainInDocumentOrder)
{
    const FormsDocument doc = parse(R"(<?xml version="1.0"?>
<main>
  <frmMain Caption="Main &amp; more" Width="300">text is ignored
    <TdbEdit Name="edA" Left="1"/>
    <TdbPanel Name="pnl"><TdbButton Name="b1"/></TdbPanel>
  </frmMain>
  <frmSecond/>
</main>)");
    ASSERT_EQ(doc.forms.size(), 2u);
    const FormElement &main = doc.forms[0];
    EXPECT_EQ(main.name, "frmMain");
    // The &amp; entity is unescaped to a single ampersand.
    EXPECT_EQ(main.attribute(u"Caption"), "Main & more");
    EXPECT_EQ(main.attribute(u"Width"), "300");
    // A missing attribute reads as an empty string, so only hasAttribute tells it apart from one
    // set to empty.
    EXPECT_TRUE(main.attribute(u"Height").isEmpty());
    EXPECT_FALSE(main.hasAttribute(u"Height"));
    ASSERT_EQ(main.children.size(), 2u);
    EXPECT_EQ(main.children[0].name, "TdbEdit");
    EXPECT_EQ(main.children[1].children.at(0).attribute(u"Name"), "b1");
    EXPECT_EQ(main.children[0].line, 4);
    EXPECT_EQ(doc.forms[1].name, "frmSecond");
}

TEST(FormDocument, AttributeNamesAreCaseSensitive)
{
    const FormsDocument doc = parse(R"(<main><f caption="x"/></main>)");
    EXPECT_TRUE(doc.forms.at(0).attribute(u"Caption").isEmpty());
    EXPECT_EQ(doc.forms.at(0).attribute(u"caption"), "x");
}

struct BadDocument {
    const char *xml;
    const char *expected; // part of the message
};

class FormDocumentErrors : public testing::TestWithParam<BadDocument> {};

TEST_P(FormDocumentErrors, NameTheFileLineAndColumn)
{
    const Expected<FormsDocument> doc = ParseFormsXml(QByteArray(GetParam().xml), QStringLiteral("/p/forms.xml"));
    ASSERT_FALSE(doc.ok());
    // The path is passed whole, so fragments such as forms.xml:3:7: match its tail followed by
    // line and column.
    EXPECT_TRUE(doc.error().startsWith("/p/forms.xml:")) << qPrintable(doc.error());
    EXPECT_TRUE(doc.error().contains(QLatin1String(GetParam().expected))) << qPrintable(doc.error());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormDocumentErrors,
    testing::Values(BadDocument{"", "the file holds no XML element"},
                    BadDocument{"<main>\n<frm>\n</main>", "forms.xml:3:7:"},
                    BadDocument{"<main><frm a=\"1\" a=\"2\"/></main>", "forms.xml:1:"},
                    BadDocument{"<root><frm/></root>", "expected \"main\""},
                    BadDocument{"<main><frm></main", "forms.xml:1:"},
                    BadDocument{"<main/><main/>", "forms.xml:1:"}));

TEST(FormDocument, NestingBeyondTheLimitIsRefusedNotRecursedInto)
{
    // The panels are never closed, so the expected message shows that the depth limit is hit while
    // elements open, before the end of input is reached.
    QByteArray xml = "<main><frm>";
    for (int i = 0; i < MaxFormNesting + 5; ++i)
        xml += "<TdbPanel>";
    const Expected<FormsDocument> doc = ParseFormsXml(xml, QStringLiteral("deep.xml"));
    ASSERT_FALSE(doc.ok());
    EXPECT_TRUE(doc.error().contains("nested more than")) << qPrintable(doc.error());
}

TEST(FormDocument, MissingFileIsNamed)
{
    const Expected<FormsDocument> doc = ReadFormsXml(QStringLiteral("/nonexistent/forms.xml"));
    ASSERT_FALSE(doc.ok());
    EXPECT_TRUE(doc.error().startsWith("/nonexistent/forms.xml: cannot be read")) << qPrintable(doc.error());
}

TEST(FormDocument, FixtureOfEveryControlKindParses)
{
    const Expected<FormsDocument> doc = ReadFormsXml(QStringLiteral(QUORIX_FORMS_FIXTURES "/all-controls.xml"));
    ASSERT_TRUE(doc.ok()) << qPrintable(doc.error());
    EXPECT_GE(doc->forms.size(), 2u);
}
