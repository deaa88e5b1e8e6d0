/*
 * Tests WordApplication, a document service that opens, creates and switches between .docx
 * documents. It exposes the active body as text with \r paragraph marks and \a cell marks,
 * replaces placeholders, inserts text and files at positions, and saves as .docx or, through
 * LibreOffice, as other formats. Each test gets a fresh temporary directory holding a letter.docx
 * built by the external Python tool named by QUORIX_DOCX_TOOL. Results are checked by reading the
 * saved files back through that tool's dump, unzip, LibreOffice or pdftotext. A RecordingShell
 * takes the place of showing files to the user and records each path it is asked to open.
 */
#include "RecordingShell.h"

#include "services/WordApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using quorix::services::WordApplication;
using quorix::test::RecordingShell;

namespace {

// The letter's body as activeDocumentText reports it: each paragraph ends in \r, each table cell
// in \r\a, and each table row adds one more \r\a after its two cells.
const QString Letter = QStringLiteral(
    "Уважаемый {Name}, добрый день!\r"
    "Дата: {Date}. Повторим дату: {Date}.\r"
    "Товар\r\aСумма\r\a\r\a"
    "{Item}\r\a{Amount}\r\a\r\a"
    "С уважением,\r");

// Runs a program; its standard output, or a failed test naming what went wrong.
QByteArray RunProgram(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // The wait is 180000 ms, that is three minutes.
    const bool finished = process.waitForFinished(180000);
    const bool good = finished && process.exitStatus() == QProcess::NormalExit
                      && process.exitCode() == 0;
    if (ok)
        *ok = good;
    else
        EXPECT_TRUE(good) << program.toStdString() << " " << arguments.join(' ').toStdString()
                          << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QByteArray Tool(const QStringList &arguments)
{
    // Runs the Python docx tool named by the QUORIX_DOCX_TOOL macro with a subcommand followed by
    // file arguments.
    return RunProgram(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(QUORIX_DOCX_TOOL)} + arguments);
}

// What python-docx reads from a file.
QJsonObject Dump(const QString &file)
{
    // The tool prints JSON; if the output does not parse, the result is an empty object, so later
    // lookups find no keys.
    return QJsonDocument::fromJson(Tool({QStringLiteral("dump"), file})).object();
}

QStringList ParagraphTexts(const QJsonObject &dump)
{
    QStringList texts;
    for (const auto &paragraph : dump[QStringLiteral("paragraphs")].toArray())
        texts << paragraph.toObject()[QStringLiteral("text")].toString();
    return texts;
}

QStringList Strings(const QJsonValue &array)
{
    QStringList out;
    for (const auto &value : array.toArray())
        out << value.toString();
    return out;
}

// word/document.xml of a saved file, unzipped by unzip.
QString DocumentXml(const QString &file)
{
    // unzip -p writes the named member to standard output instead of extracting it.
    return QString::fromUtf8(
        RunProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("word/document.xml")}));
}

class WordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from a newly generated letter.docx in its own temporary directory,
        // which is removed with the fixture.
        ASSERT_TRUE(dir.isValid());
        letter = path("letter.docx");
        Tool({QStringLiteral("letter"), letter});
        ASSERT_TRUE(QFile::exists(letter));
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString letter;
    RecordingShell shell;
};

TEST_F(WordTest, TextOfTheWholeBodyWithParagraphAndCellMarks)
{
    WordApplication word(&shell);
    ASSERT_TRUE(word.open(letter).ok());
    auto text = word.activeDocumentText();
    ASSERT_TRUE(text.ok()) << text.error().toStdString();
    // The whole body, table included, comes back exactly equal to Letter.
    EXPECT_EQ(*text, Letter);
}

TEST_F(WordTest, PlaceholderSplitOverRunsIsReplacedKeepingTheFirstRunsFormatting)
{
    WordApplication word(&shell);
    ASSERT_TRUE(word.open(letter).ok());
    // {Name} spans runs with different formatting. Afterwards the paragraph holds three runs: the
    // text before it, the replacement in the bold formatting of the run where {Name} begins, and
    // the underlined rest.
    auto found = word.findAndReplace(QStringLiteral("{Name}"), QStringLiteral("Иван Петров"));
    ASSERT_TRUE(found.ok());
    EXPECT_TRUE(*found);
    const QString out = path("out.docx");
    ASSERT_TRUE(word.saveAs(out).ok());

    const QJsonObject dump = Dump(out);
    const QJsonArray runs =
        dump[QStringLiteral("paragraphs")].toArray()[0].toObject()[QStringLiteral("runs")].toArray();
    ASSERT_EQ(runs.size(), 3) << QJsonDocument(runs).toJson().toStdString();
    EXPECT_EQ(runs[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("Уважаемый "));
    EXPECT_EQ(runs[1].toObject()[QStringLiteral("text")].toString(), QStringLiteral("Иван Петров"));
    EXPECT_TRUE(runs[1].toObject()[QStringLiteral("bold")].toBool());
    EXPECT_FALSE(runs[1].toObject()[QStringLiteral("italic")].toBool());
    EXPECT_EQ(runs[2].toObject()[QStringLiteral("text")].toString(), QStringLiteral(", добрый день!"));
    EXPECT_TRUE(runs[2].toObject()[QStringLiteral("underline")].toBool());
    // The emptied italic run's text element is gone from the XML.
    const QString xml = DocumentXml(out);
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t xml:space=\"preserve\">Иван Петров</w:t>")))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("{Na")));
}

TEST_F(WordTest, ReplaceAllFalseReplacesOneOccurrence)
{
    WordApplication word(&shell);
    ASSERT_TRUE(word.open(letter).ok());
    // Matching ignores case, so "{date}" finds "{Date}". With replaceAll false only the first
    // occurrence changes. Once none are left the result is false, as it is for an absent or empty
    // search text.
    EXPECT_TRUE(*word.findAndReplace(QStringLiteral("{date}"), QStringLiteral("01.02.2026"), false));
    EXPECT_TRUE(word.activeDocumentText()->contains(
        QStringLiteral("Дата: 01.02.2026. Повторим дату: {Date}.\r")));
    EXPECT_TRUE(*word.findAndReplace(QStringLiteral("{Date}"), QStringLiteral("02.02.2026"), false));
    EXPECT_TRUE(word.activeDocumentText()->contains(
        QStringLiteral("Дата: 01.02.2026. Повторим дату: 02.02.2026.\r")));
    EXPECT_FALSE(*word.findAndReplace(QStringLiteral("{Date}"), QStringLiteral("x"), false));
    EXPECT_FALSE(*word.findAndReplace(QStringLiteral("{Missing}"), QStringLiteral("x")));
    EXPECT_FALSE(*word.findAndReplace(QString(), QStringLiteral("x")));
}

TEST_F(WordTest, TableHeaderAndFooterPlaceholdersAndWordCodes)
{
    WordApplication word(&shell);
    ASSERT_TRUE(word.open(letter).ok());
    // Word codes in the replacement are expanded: ^t becomes a tab and ^p a new paragraph. ^&
    // stands for the found text, so "{Page}" in the footer becomes "[{Page}]". The header and
    // footer are searched along with the body.
    EXPECT_TRUE(*word.findAndReplace(QStringLiteral("{Item}"), QStringLiteral("Стол^tдубовый")));
    EXPECT_TRUE(*word.findAndReplace(QStringLiteral("{Amount}"), QStringLiteral("1 500,00")));
    EXPECT_TRUE(*word.findAndReplace(QStringLiteral("{Company}"), QStringLiteral("ООО «Ромашка»")));
    EXPECT_TRUE(*word.findAndReplace(QStringLiteral("{Page}"), QStringLiteral("[^&]")));
    // Every occurrence, then a paragraph break in a replacement.
    EXPECT_TRUE(*word.findAndReplace(QStringLiteral("{Date}"), QStringLiteral("сегодня")));
    EXPECT_TRUE(*word.findAndReplace(QStringLiteral("С уважением,"),
                                     QStringLiteral("С уважением,^pдиректор")));
    EXPECT_EQ(*word.activeDocumentText(),
              QStringLiteral("Уважаемый {Name}, добрый день!\r"
                             "Дата: сегодня. Повторим дату: сегодня.\r"
                             "Товар\r\aСумма\r\a\r\a"
                             "Стол\tдубовый\r\a1 500,00\r\a\r\a"
                             "С уважением,\rдиректор\r"));
    const QString out = path("filled.docx");
    ASSERT_TRUE(word.saveAs(out).ok());
    const QJsonObject dump = Dump(out);
    // The dump gives tables as rows of cell texts, so [0][1] is the second row of the first table.
    EXPECT_EQ(dump[QStringLiteral("tables")].toArray()[0].toArray()[1].toArray()[0].toString(),
              QStringLiteral("Стол\tдубовый"));
    EXPECT_EQ(dump[QStringLiteral("tables")].toArray()[0].toArray()[1].toArray()[1].toString(),
              QStringLiteral("1 500,00"));
    EXPECT_EQ(Strings(dump[QStringLiteral("header")]), QStringList{QStringLiteral("ООО «Ромашка» — письмо")});
    EXPECT_EQ(Strings(dump[QStringLiteral("footer")]), QStringList{QStringLiteral("Страница [{Page}]")});
    EXPECT_EQ(ParagraphTexts(dump).mid(2), (QStringList{QStringLiteral("С уважением,"),
                                                        QStringLiteral("директор")}));
    // The new paragraph keeps the run's formatting (14 pt).
    EXPECT_EQ(DocumentXml(out).count(QStringLiteral("<w:sz w:val=\"28\"/>")), 2);
}

TEST_F(WordTest, InsertionsAtPositionsAndRanges)
{
    WordApplication word(&shell);
    ASSERT_TRUE(word.open(letter).ok());
    // Range insertions before SetRange go to position 0 (range 0..0: both at 0).
    ASSERT_TRUE(word.rangeInsertBefore(QStringLiteral("[A]")).ok());
    ASSERT_TRUE(word.rangeInsertAfter(QStringLiteral("[B]")).ok());
    EXPECT_TRUE(word.activeDocumentText()->startsWith(QStringLiteral("[B][A]Уважаемый")))
        << word.activeDocumentText()->toStdString();

    // Positions are those of ActiveDocumentText.
    QString text = *word.activeDocumentText();
    const int date = int(text.indexOf(QStringLiteral("{Date}")));
    // Inserting at the end first leaves the start offset still valid for the following
    // insertBefore, which gives "<{Date}>".
    word.setRange(date, date + 6);
    ASSERT_TRUE(word.rangeInsertAfter(QStringLiteral(">")).ok());
    ASSERT_TRUE(word.rangeInsertBefore(QStringLiteral("<")).ok());
    text = *word.activeDocumentText();
    EXPECT_TRUE(text.contains(QStringLiteral("Дата: <{Date}>."))) << text.toStdString();

    const int amount = int(text.indexOf(QStringLiteral("{Amount}")));
    // Inserting at the offset of {Amount} puts the text inside that cell, just before the
    // placeholder.
    ASSERT_TRUE(word.insert(QStringLiteral("≈"), amount).ok());
    EXPECT_TRUE(word.activeDocumentText()->contains(QStringLiteral("\r\a≈{Amount}\r\a")));
    // At a cell's end mark, text goes to the end of the cell's text.
    text = *word.activeDocumentText();
    // Товар is followed by \r\a, so cellEnd + 1 is the \a. The text still lands after Товар,
    // before the cell's mark.
    const int cellEnd = int(text.indexOf(QStringLiteral("Товар")) + 5);
    ASSERT_TRUE(word.insert(QStringLiteral(" (шт.)"), cellEnd + 1).ok());
    EXPECT_TRUE(word.activeDocumentText()->contains(QStringLiteral("Товар (шт.)\r\aСумма")));

    // insertBefore and insertAfter work at the start and end of the whole document, and a \r
    // inside the text starts a new paragraph.
    ASSERT_TRUE(word.insertBefore(QStringLiteral("Начало\r")).ok());
    ASSERT_TRUE(word.insertAfter(QStringLiteral("\rP.S. Конец")).ok());
    // Far past the end is the end.
    ASSERT_TRUE(word.insert(QStringLiteral("!"), 100000).ok());
    // A negative position is an error, not the start of the document.
    EXPECT_FALSE(word.insert(QStringLiteral("x"), -1).ok());
    text = *word.activeDocumentText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Начало\r[B][A]Уважаемый"))) << text.toStdString();
    // Text added at the end goes before the document's last paragraph mark, so the final \r stays
    // last.
    EXPECT_TRUE(text.endsWith(QStringLiteral("С уважением,\rP.S. Конец!\r"))) << text.toStdString();

    const QString out = path("inserted.docx");
    ASSERT_TRUE(word.saveAs(out).ok());
    const QStringList paragraphs = ParagraphTexts(Dump(out));
    EXPECT_EQ(paragraphs.first(), QStringLiteral("Начало"));
    EXPECT_EQ(paragraphs[1], QStringLiteral("[B][A]Уважаемый {Name}, добрый день!"));
    EXPECT_EQ(paragraphs[2], QStringLiteral("Дата: <{Date}>. Повторим дату: {Date}."));
    EXPECT_EQ(paragraphs.last(), QStringLiteral("P.S. Конец!"));
    EXPECT_EQ(Dump(out)[QStringLiteral("tables")].toArray()[0].toArray()[0].toArray()[0].toString(),
              QStringLiteral("Товар (шт.)"));
}

TEST_F(WordTest, InsertFileAtTheSelection)
{
    const QString part = path("part.docx");
    Tool({QStringLiteral("insert"), part});
    const QString note = path("note.txt");
    {
        QFile file(note);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text file's CRLF line break is expected to come out as a single paragraph mark.
        file.write("\xEF\xBB\xBFПервая строка\r\nВторая строка");
    }
    WordApplication word(&shell);
    ASSERT_TRUE(word.open(letter).ok());
    // The selection is the end of the last insertion.
    const QString text = *word.activeDocumentText();
    // After inserting at 0, the selection is the end of "Уважаемый ". The two files follow it in
    // the order inserted, each moving the selection to its own end.
    ASSERT_TRUE(word.insert(QStringLiteral("Уважаемый "), 0).ok());
    ASSERT_TRUE(word.insertFile(part).ok());
    ASSERT_TRUE(word.insertFile(note).ok());
    EXPECT_EQ(*word.activeDocumentText(),
              QStringLiteral("Уважаемый Вставка один\rA\r\aB\r\a\r\aВставка два"
                             "Первая строка\rВторая строка")
                  + text);
    // A file that does not exist is an error.
    EXPECT_FALSE(word.insertFile(path("missing.docx")).ok());

    const QString out = path("with-file.docx");
    ASSERT_TRUE(word.saveAs(out).ok());
    const QJsonObject dump = Dump(out);
    const QStringList paragraphs = ParagraphTexts(dump);
    EXPECT_EQ(paragraphs[0], QStringLiteral("Уважаемый Вставка один"));
    EXPECT_EQ(paragraphs[1], QStringLiteral("Вставка дваПервая строка"));
    EXPECT_EQ(paragraphs[2], QStringLiteral("Вторая строкаУважаемый {Name}, добрый день!"));
    // Two tables: the letter's own and the one brought in from part.docx.
    EXPECT_EQ(dump[QStringLiteral("tables")].toArray().size(), 2);
}

TEST_F(WordTest, InsertedPicturesComeWithTheirParts)
{
    const QString picture = path("picture.docx");
    Tool({QStringLiteral("picture"), picture});
    WordApplication word(&shell);
    ASSERT_TRUE(word.open(letter).ok());
    // A paragraph break is added at the end before the picture document is inserted twice.
    ASSERT_TRUE(word.insertAfter(QStringLiteral("\r")).ok());
    ASSERT_TRUE(word.insertFile(picture).ok());
    ASSERT_TRUE(word.insertFile(picture).ok());
    const QString out = path("pictures.docx");
    ASSERT_TRUE(word.saveAs(out).ok());
    const QJsonObject dump = Dump(out);
    // Both pictures resolve to the image's bytes (75 bytes of PNG).
    const QJsonArray pictures = dump[QStringLiteral("pictures")].toArray();
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].toInt(), 75);
    EXPECT_EQ(pictures[1].toInt(), 75);
    // The two copies meet inside one paragraph: the first copy's last paragraph joins the second
    // copy's first.
    EXPECT_TRUE(ParagraphTexts(dump).contains(QStringLiteral("После картинкиДо картинки")));
    const QString rels = QString::fromUtf8(RunProgram(
        QStringLiteral("unzip"), {QStringLiteral("-p"), out, QStringLiteral("word/_rels/document.xml.rels")}));
    // The same image is one part, named by two relationships.
    EXPECT_EQ(rels.count(QStringLiteral("media/image1.png")), 2) << rels.toStdString();
}

TEST_F(WordTest, DocumentsListNamesActivationAndClose)
{
    WordApplication word(&shell);
    // With no document open, reading, inserting, saving and closing all fail.
    EXPECT_EQ(word.documentsCount(), 0);
    auto none = word.activeDocumentText();
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), QStringLiteral("Word: no document is open"));
    EXPECT_FALSE(word.insertAfter(QStringLiteral("x")).ok());
    EXPECT_FALSE(word.saveAs(path("x.docx")).ok());
    EXPECT_FALSE(word.activeDocumentClose().ok());

    // New documents are numbered Document1, Document2 in creation order, and indices start at 1,
    // so 0 and one past the count are errors.
    word.addDocument();
    ASSERT_TRUE(word.open(letter).ok());
    word.addDocument();
    EXPECT_EQ(word.documentsCount(), 3);
    EXPECT_EQ(*word.documentName(1), QStringLiteral("Document1"));
    EXPECT_EQ(*word.documentName(2), QStringLiteral("letter.docx"));
    EXPECT_EQ(*word.documentName(3), QStringLiteral("Document2"));
    EXPECT_FALSE(word.documentName(0).ok());
    EXPECT_FALSE(word.documentName(4).ok());
    // The document added last is active, and an empty document's text is a single paragraph mark.
    EXPECT_EQ(*word.activeDocumentText(), QStringLiteral("\r"));

    ASSERT_TRUE(word.activateDocument(2).ok());
    EXPECT_EQ(*word.activeDocumentText(), Letter);
    EXPECT_FALSE(word.activateDocument(9).ok());
    // Opening an open file again activates it.
    ASSERT_TRUE(word.activateDocument(1).ok());
    ASSERT_TRUE(word.open(letter).ok());
    EXPECT_EQ(word.documentsCount(), 3);
    EXPECT_EQ(*word.activeDocumentText(), Letter);

    // A new empty document takes text and saves as a valid document.
    ASSERT_TRUE(word.activateDocument(1).ok());
    ASSERT_TRUE(word.insertAfter(QStringLiteral("Привет\rмир")).ok());
    const QString saved = path("new.docx");
    // Saving renames the document after the file it was saved to.
    ASSERT_TRUE(word.saveAs(saved).ok());
    EXPECT_EQ(*word.documentName(1), QStringLiteral("new.docx"));
    EXPECT_EQ(ParagraphTexts(Dump(saved)), (QStringList{QStringLiteral("Привет"), QStringLiteral("мир")}));

    // Closing removes the active document, and later documents move down by one index.
    ASSERT_TRUE(word.activeDocumentClose().ok());
    EXPECT_EQ(word.documentsCount(), 2);
    EXPECT_EQ(*word.documentName(1), QStringLiteral("letter.docx"));
    // With visible left false, quit closes every document and hands nothing to the shell.
    word.quit();
    EXPECT_EQ(word.documentsCount(), 0);
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(WordTest, ReadOnlyDocumentsSaveUnderAnotherNameOnly)
{
    WordApplication word(&shell);
    ASSERT_TRUE(word.open(letter, true).ok());
    ASSERT_TRUE(*word.findAndReplace(QStringLiteral("{Name}"), QStringLiteral("Анна")));
    // The original file's bytes before the refused save, to show afterwards that the save wrote
    // nothing.
    const QByteArray before = [&] {
        QFile file(letter);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // A document opened read-only refuses to overwrite its own file but saves under another path.
    auto refused = word.saveAs(letter);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(),
              QStringLiteral("Word: \"%1\" was opened read-only: save it under another name").arg(letter));
    QFile file(letter);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), before);
    ASSERT_TRUE(word.saveAs(path("copy.docx")).ok());
    EXPECT_TRUE(ParagraphTexts(Dump(path("copy.docx")))[0].startsWith(QStringLiteral("Уважаемый Анна")));
}

TEST_F(WordTest, BadFilesAreClearErrors)
{
    WordApplication word(&shell);
    auto missing = word.open(path("none.docx"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), QStringLiteral("Word: cannot open \"%1\" does not exist").arg(path("none.docx")));

    const QString text = path("text.docx");
    QFile plain(text);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("just text");
    plain.close();
    auto notZip = word.open(text);
    ASSERT_FALSE(notZip.ok());
    EXPECT_TRUE(notZip.error().contains(QStringLiteral("is not a Word document (.docx)")))
        << notZip.error().toStdString();

    // A zip archive without a Word document inside.
    const QString zip = path("other.docx");
    // Python's zipfile builds a valid archive holding one text member and no Word document part.
    RunProgram(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                        "z.writestr('a.txt','x'); z.close()"),
         zip});
    auto noMain = word.open(zip);
    ASSERT_FALSE(noMain.ok());
    EXPECT_TRUE(noMain.error().contains(QStringLiteral("has no main document part")))
        << noMain.error().toStdString();

    // A damaged main part.
    const QString damaged = path("damaged.docx");
    // Copies letter.docx member by member but cuts word/document.xml to its first 200 bytes, so
    // the archive stays valid while the main XML is not.
    RunProgram(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import zipfile,sys; s=zipfile.ZipFile(sys.argv[1]); "
                        "d=zipfile.ZipFile(sys.argv[2],'w'); "
                        "[d.writestr(i, s.read(i.filename)[:200] if i.filename=='word/document.xml' "
                        "else s.read(i.filename)) for i in s.infolist()]; d.close()"),
         letter, damaged});
    auto broken = word.open(damaged);
    ASSERT_FALSE(broken.ok());
    EXPECT_TRUE(broken.error().contains(QStringLiteral("is a damaged Word document")))
        << broken.error().toStdString();
    // None of the failed opens added a document.
    EXPECT_EQ(word.documentsCount(), 0);

    word.addDocument();
    // Only .docx, .pdf and .odt are accepted as targets, and a name with no extension is saved
    // with .docx appended.
    auto wrongType = word.saveAs(path("out.rtf"));
    ASSERT_FALSE(wrongType.ok());
    EXPECT_TRUE(wrongType.error().contains(QStringLiteral(".docx, .pdf or .odt")));
    ASSERT_TRUE(word.saveAs(path("noextension")).ok());
    EXPECT_TRUE(QFile::exists(path("noextension.docx")));
}

TEST_F(WordTest, TemplateMakesANewDocument)
{
    const QString dotx = path("letter.dotx");
    // The tool turns the letter into a .dotx template.
    Tool({QStringLiteral("template"), letter, dotx});
    WordApplication word(&shell);
    word.addDocument();
    // addTemplate creates a new document with the template's content, named by the next number.
    ASSERT_TRUE(word.addTemplate(dotx).ok());
    EXPECT_EQ(*word.documentName(2), QStringLiteral("Document2"));
    EXPECT_EQ(*word.activeDocumentText(), Letter);
    ASSERT_TRUE(*word.findAndReplace(QStringLiteral("{Name}"), QStringLiteral("Олег")));
    const QString out = path("from-template.docx");
    ASSERT_TRUE(word.saveAs(out).ok());
    // In unzip's pattern syntax, [[] matches a literal "[", so this selects [Content_Types].xml.
    const QString types = QString::fromUtf8(
        RunProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), out, QStringLiteral("[[]Content_Types].xml")}));
    // The saved copy is typed as a main document, not as a template.
    EXPECT_TRUE(types.contains(QStringLiteral("wordprocessingml.document.main+xml"))) << types.toStdString();
    EXPECT_FALSE(types.contains(QStringLiteral("template.main")));
    EXPECT_TRUE(ParagraphTexts(Dump(out))[0].startsWith(QStringLiteral("Уважаемый Олег")));
    // The template itself is untouched.
    EXPECT_TRUE(DocumentXml(dotx).contains(QStringLiteral("{Na")));
}

TEST_F(WordTest, VisibleShowsSavedAndUnsavedDocuments)
{
    {
        WordApplication word(&shell);
        // With visible set, saveAs hands the saved file to the shell, compared as a canonical
        // path.
        word.visible = true;
        ASSERT_TRUE(word.open(letter).ok());
        const QString out = path("shown.docx");
        ASSERT_TRUE(word.saveAs(out).ok());
        ASSERT_EQ(shell.opened.size(), 1);
        EXPECT_EQ(shell.opened[0], QFileInfo(out).canonicalFilePath());
        // Unchanged since saved: nothing more to show at quit.
        word.addDocument();
        ASSERT_TRUE(word.insertAfter(QStringLiteral("не сохранён")).ok());
        // At quit the unsaved new document is written as Document1.docx, and that file is handed
        // to the shell.
        word.quit();
        ASSERT_EQ(shell.opened.size(), 2);
        EXPECT_TRUE(shell.opened[1].endsWith(QStringLiteral("/Document1.docx")));
        EXPECT_EQ(ParagraphTexts(Dump(shell.opened[1])), QStringList{QStringLiteral("не сохранён")});
    }
    // Invisible: nothing is opened.
    shell.opened.clear();
    {
        WordApplication word(&shell);
        word.addDocument();
        ASSERT_TRUE(word.insertAfter(QStringLiteral("x")).ok());
        ASSERT_TRUE(word.saveAs(path("quiet.docx")).ok());
    }
    EXPECT_TRUE(shell.opened.isEmpty());
}

// LibreOffice reads what was written, and converts through it.
TEST_F(WordTest, LibreOfficeReadsTheResult)
{
    // Skipped, not failed, when soffice cannot be found on the path.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    WordApplication word(&shell);
    ASSERT_TRUE(word.open(letter).ok());
    ASSERT_TRUE(*word.findAndReplace(QStringLiteral("{Name}"), QStringLiteral("Иван Петров")));
    ASSERT_TRUE(*word.findAndReplace(QStringLiteral("{Amount}"), QStringLiteral("1 500,00")));
    const QString docx = path("lo.docx");
    ASSERT_TRUE(word.saveAs(docx).ok());
    const QString outDir = path("txt");
    // -env:UserInstallation gives LibreOffice a user profile inside the temporary directory for
    // this headless conversion.
    RunProgram(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                  QStringLiteral("-env:UserInstallation=file://") + path("profile"),
                  QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                  QStringLiteral("--outdir"), outDir, docx});
    QFile txt(outDir + QStringLiteral("/lo.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(txt.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Уважаемый Иван Петров, добрый день!"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 500,00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("{Name}")));

    // Saving as PDF goes through LibreOffice.
    const QString pdf = path("lo.pdf");
    // A .pdf target is converted through LibreOffice, and the document then takes the PDF's name.
    auto saved = word.saveAs(pdf);
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(*word.documentName(1), QStringLiteral("lo.pdf"));
    const QString pdfText = QString::fromUtf8(RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Иван Петров"))) << pdfText.toStdString();

    // Without LibreOffice, a clear error.
    word.setOfficeProgram(path("no-such-office"));
    auto failed = word.saveAs(path("x.odt"));
    ASSERT_FALSE(failed.ok());
    EXPECT_FALSE(QFile::exists(path("x.odt")));
}

} // namespace
