/*
 * Tests the RegExp service as a stateful matcher. The pattern is given at construction and the
 * text through the public inputString field. exec finds the first match and execNext steps through
 * the rest, while match returns the whole match followed by each group. exec returns a result
 * carrying either an error text or a found flag, so tests check ok() before dereferencing it. The
 * tests pin down when a changed input takes effect, what survives a miss, Unicode handling, how
 * empty matches advance, and the errors for bad patterns and runaway backtracking.
 */
#include "services/RegExp.h"

#include <gtest/gtest.h>

#include <QStringList>

using quorix::services::RegExp;

namespace {

// Builds expected match lists from UTF-8 literals, so Cyrillic expectations compare as QStrings
// equal to what the matcher returns.
QStringList Lines(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Every match of a pattern over a text, each as its list of lines.
std::vector<QStringList> AllMatches(const QString &pattern, const QString &input)
{
    RegExp re(pattern);
    re.inputString = input;
    std::vector<QStringList> all;
    auto found = re.exec();
    EXPECT_TRUE(found.ok()) << found.error().toStdString();
    // An error and a clean miss both return an empty vector; the error also fails the calling test
    // through EXPECT_TRUE, so callers need not check it again.
    if (!found.ok() || !*found)
        return all;
    // exec has already produced the first match, so the loop records it before calling execNext; a
    // plain while loop would drop that first match.
    do {
        all.push_back(re.match());
    } while (re.execNext());
    return all;
}

} // namespace

TEST(RegExp, GroupsOverTwoMatchesThenNoMore)
{
    RegExp re(QStringLiteral("(\\d+)-(\\d+)"));
    re.inputString = QStringLiteral("10-20 and 30-40");
    auto found = re.exec();
    ASSERT_TRUE(found.ok());
    EXPECT_TRUE(*found);
    EXPECT_EQ(re.match(), Lines({"10-20", "10", "20"}));
    EXPECT_TRUE(re.execNext());
    EXPECT_EQ(re.match(), Lines({"30-40", "30", "40"}));
    // A failed step leaves match() on the last list found instead of clearing it.
    EXPECT_FALSE(re.execNext());
    EXPECT_EQ(re.match(), Lines({"30-40", "30", "40"}));
}

TEST(RegExp, ExecNextBeforeExecIsFalse)
{
    RegExp re(QStringLiteral("a"));
    re.inputString = QStringLiteral("aaa");
    // With no exec run yet there is nothing to step through, so execNext returns false and match()
    // stays empty.
    EXPECT_FALSE(re.execNext());
    EXPECT_TRUE(re.match().isEmpty());
}

TEST(RegExp, NoMatchKeepsThePreviousList)
{
    RegExp re(QStringLiteral("(\\d+)-(\\d+)"));
    re.inputString = QStringLiteral("1-2, 3-4");
    ASSERT_TRUE(*re.exec());
    ASSERT_TRUE(re.execNext());
    re.inputString = QStringLiteral("no digits here");
    // The miss of this exec does not replace the collection of the earlier one, which had already
    // stepped to its second and last match.
    auto found = re.exec();
    ASSERT_TRUE(found.ok());
    EXPECT_FALSE(*found);
    EXPECT_EQ(re.match(), Lines({"3-4", "3", "4"}));
    // The kept collection still steps from where it was.
    EXPECT_FALSE(re.execNext());
}

TEST(RegExp, InputChangeCountsOnlyAtTheNextExec)
{
    RegExp re(QStringLiteral("\\w+"));
    re.inputString = QStringLiteral("one two");
    ASSERT_TRUE(*re.exec());
    // Assigning inputString alone does not restart the search: execNext keeps stepping through the
    // matches of "one two" until exec is called again.
    re.inputString = QStringLiteral("three");
    ASSERT_TRUE(re.execNext());
    EXPECT_EQ(re.match(), Lines({"two"}));
    ASSERT_TRUE(*re.exec());
    EXPECT_EQ(re.match(), Lines({"three"}));
    EXPECT_FALSE(re.execNext());
}

TEST(RegExp, CaseSensitive)
{
    RegExp re(QStringLiteral("abc"));
    re.inputString = QStringLiteral("ABC");
    auto found = re.exec();
    ASSERT_TRUE(found.ok());
    EXPECT_FALSE(*found);
    re.inputString = QStringLiteral("xabc");
    EXPECT_TRUE(*re.exec());
    // The pattern may ask for caseless matching itself, Cyrillic included.
    EXPECT_EQ(AllMatches(QStringLiteral("(?i)привет"), QStringLiteral("ПРИВЕТ, Привет")).size(), 2u);
}

TEST(RegExp, UnmatchedGroupGivesEmptyLine)
{
    // With alternation only one group takes part in each match; the other still appears as an
    // empty string, so both lists keep three entries.
    const auto all = AllMatches(QStringLiteral("(a)|(b)"), QStringLiteral("ba"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], Lines({"b", "", "b"}));
    EXPECT_EQ(all[1], Lines({"a", "a", ""}));
}

TEST(RegExp, CyrillicWordsAndClasses)
{
    // \w and \b know Cyrillic letters through Unicode properties.
    const auto words = AllMatches(QStringLiteral("\\b(\\w)(\\w*)\\b"),
                                  QStringLiteral("Съешь ещё этих мягких булок"));
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[0], Lines({"Съешь", "С", "ъешь"}));
    EXPECT_EQ(words[1], Lines({"ещё", "е", "щё"}));
    EXPECT_EQ(words[4], Lines({"булок", "б", "улок"}));
    // A dot is one character, not one byte.
    EXPECT_EQ(AllMatches(QStringLiteral("ж.к"), QStringLiteral("жук жёк"))[1], Lines({"жёк"}));
    // Characters outside the basic plane travel as one character too.
    EXPECT_EQ(AllMatches(QStringLiteral("a.b"), QString::fromUtf8("a\xF0\x9F\x98\x80" "b"))[0],
              QStringList{QString::fromUtf8("a\xF0\x9F\x98\x80" "b")});
}

TEST(RegExp, EmptyMatchesEndAndAdvance)
{
    struct Case {
        const char *pattern;
        const char *input;
        std::vector<const char *> matches;
    };
    const Case cases[] = {
        {"x*", "xab", {"x", "", "", ""}},
        {"a*", "baaa", {"", "aaa", ""}},
        {"", "дом", {"", "", "", ""}},
        {"\\b", "да нет", {"", "", "", ""}},
        {"(?=б)", "абаб", {"", ""}},
        {"a??", "aa", {"", "a", "", "a", ""}},
    };
    for (const Case &c : cases) {
        const auto all = AllMatches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.input));
        std::vector<QString> whole;
        for (const auto &m : all)
            whole.push_back(m.value(0));
        std::vector<QString> expected;
        for (const char *m : c.matches)
            expected.push_back(QString::fromUtf8(m));
        EXPECT_EQ(whole, expected) << "pattern " << c.pattern << " on " << c.input;
    }
}

TEST(RegExp, InvalidPatternIsAnErrorAtExecNamingPatternMessageAndOffset)
{
    RegExp re(QStringLiteral("цена (\\d+"));
    re.inputString = QStringLiteral("цена 10");
    auto found = re.exec();
    ASSERT_FALSE(found.ok());
    // Offset 9 equals the pattern's length in characters (four letters, a space, "(", "\\", "d",
    // "+"), so the offset counts characters and points just past the end.
    EXPECT_EQ(found.error(),
              QStringLiteral("Invalid regular expression \"цена (\\d+\": missing closing "
                             "parenthesis at offset 9"));
    EXPECT_FALSE(re.execNext());
    EXPECT_TRUE(re.match().isEmpty());
    // Still the same error on a second try.
    EXPECT_FALSE(re.exec().ok());
}

TEST(RegExp, CatastrophicBacktrackingStopsAtTheLimit)
{
    // Nested quantifiers over forty "a" and a final "b" make the engine try a huge number of
    // splits before $ fails. exec reports this as an error naming the pattern and the match limit,
    // not as a plain miss.
    RegExp re(QStringLiteral("(a+)+$"));
    re.inputString = QString(40, QLatin1Char('a')) + QLatin1Char('b');
    auto found = re.exec();
    ASSERT_FALSE(found.ok());
    EXPECT_TRUE(found.error().startsWith(QStringLiteral("The regular expression \"(a+)+$\" gave up")))
        << found.error().toStdString();
    EXPECT_TRUE(found.error().contains(QStringLiteral("match limit"))) << found.error().toStdString();
    // The same pattern over an input that matches at once is fine.
    re.inputString = QString(40, QLatin1Char('a'));
    auto ok = re.exec();
    ASSERT_TRUE(ok.ok()) << ok.error().toStdString();
    EXPECT_TRUE(*ok);
}

TEST(RegExp, LongInputWithManyMatches)
{
    QString input;
    // Each entry has the form ключN=значениеN; and gives one match, so there are 20000 in all, and
    // matchCount reports them right after exec.
    for (int i = 0; i < 20000; ++i)
        input += QStringLiteral("ключ%1=значение%1;").arg(i);
    RegExp re(QStringLiteral("(\\w+)=(\\w+);"));
    re.inputString = input;
    ASSERT_TRUE(*re.exec());
    EXPECT_EQ(re.matchCount(), 20000);
    // The count starts at 1 because exec already took the first match, so execNext succeeds 19999
    // times.
    int steps = 1;
    while (re.execNext())
        ++steps;
    EXPECT_EQ(steps, 20000);
    EXPECT_EQ(re.match(), Lines({"ключ19999=значение19999;", "ключ19999", "значение19999"}));
}
