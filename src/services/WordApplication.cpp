/*
 * Keeps an ordered list of documents held in memory, one of them active. Each entry has a name, an
 * optional file path, a read-only flag and a selection offset. Opening a file, creating from a
 * template or adding a blank document appends an entry and makes it active. The editing and saving
 * operations then act on the entry that active() returns. Saving writes .docx directly, or .pdf
 * and .odt through a LibreOffice run in a temporary folder. When visible is set and a Shell is
 * given, saved files and documents with unsaved changes are opened through the shell.
 */
#include "services/WordApplication.h"

#include "core/Shell.h"
#include "services/WordDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>

namespace quorix::services {

// Owned through unique_ptr in m_documents, so its address stays fixed while the vector grows; a
// pointer from active() stays valid until the entry is erased.
struct WordApplication::Document {
    std::unique_ptr<WordDocument> content;
    QString name;
    QString path;        // the file it was opened from or last saved to; empty for new ones
    bool readOnly = false;
    // Insertion point used by insertFile, set to the end of the last insertion or single
    // replacement.
    int selection = 0;
};

namespace {

// What a file holds, judged by its first bytes.
enum class FileKind { Zip, OldWord, Rtf, Other };

// Only leading signatures are compared; an empty file is Other.
FileKind KindOf(const QByteArray &bytes)
{
    if (bytes.startsWith("PK\x03\x04"))
        return FileKind::Zip;
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return FileKind::OldWord;
    if (bytes.startsWith("{\\rtf"))
        return FileKind::Rtf;
    return FileKind::Other;
}

Expected<QByteArray> ReadWholeFile(const QString &fileName)
{
    // Each failure gets its own message: no name, a missing file, a folder, or an unreadable file.
    if (fileName.isEmpty())
        return Error{QStringLiteral("no file name given")};
    QFileInfo info(fileName);
    if (!info.exists())
        return Error{QStringLiteral("\"%1\" does not exist").arg(fileName)};
    if (info.isDir())
        return Error{QStringLiteral("\"%1\" is a folder, not a file").arg(fileName)};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("\"%1\" cannot be read: %2").arg(fileName, file.errorString())};
    // The whole file is read into memory at once.
    return file.readAll();
}

Expected<std::unique_ptr<WordDocument>> ReadDocument(const QString &fileName)
{
    auto bytes = ReadWholeFile(fileName);
    if (!bytes)
        return Error{bytes.error()};
    // Old binary and RTF files are refused with their own messages; anything else, including a
    // file that is not a zip, goes to WordDocument::fromBytes.
    if (KindOf(*bytes) == FileKind::OldWord)
        return Error{QStringLiteral("\"%1\" is an old binary Word document (.doc); only .docx "
                                    "documents can be opened")
                         .arg(fileName)};
    if (KindOf(*bytes) == FileKind::Rtf)
        return Error{QStringLiteral("\"%1\" is an RTF document; only .docx documents can be "
                                    "opened")
                         .arg(fileName)};
    return WordDocument::fromBytes(*bytes, fileName);
}

// The canonical path resolves links and ".." but is empty for a file that does not exist yet, so
// such a name falls back to its absolute path; this lets a save target that is not yet written be
// compared with open documents.
QString SamePath(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Every error raised in this file is prefixed with "Word: ".
Error WordError(const QString &what) { return Error{QStringLiteral("Word: ") + what}; }

} // namespace

WordApplication::WordApplication(Shell *shell) : m_shell(shell) {}

WordApplication::~WordApplication()
{
    // Documents with unsaved changes are shown before the list is destroyed, but only when visible
    // is set and a shell is present.
    showUnsaved();
}

Expected<WordApplication::Document *> WordApplication::active() const
{
    // -1 means that nothing is open.
    if (m_active < 0 || m_active >= int(m_documents.size()))
        return WordError(QStringLiteral("no document is open"));
    return m_documents[size_t(m_active)].get();
}

Status WordApplication::open(const QString &fileName, bool readOnly)
{
    // A document already open is activated, as Word does.
    for (size_t i = 0; i < m_documents.size(); ++i)
        if (!m_documents[i]->path.isEmpty() && SamePath(m_documents[i]->path) == SamePath(fileName)) {
            m_active = int(i);
            // Opening again read-only makes the entry read-only; opening again writable never
            // clears the flag. Entries without a path never match.
            m_documents[i]->readOnly = m_documents[i]->readOnly || readOnly;
            return Status::success();
        }
    // The file is read and parsed only when no open entry has the same path.
    auto content = ReadDocument(fileName);
    if (!content)
        return WordError(QStringLiteral("cannot open %1").arg(content.error()));
    auto document = std::make_unique<Document>();
    document->content = std::move(*content);
    // The name is the bare file name, while path keeps the resolved full path used for matching.
    document->name = QFileInfo(fileName).fileName();
    document->path = SamePath(fileName);
    document->readOnly = readOnly;
    m_documents.push_back(std::move(document));
    m_active = int(m_documents.size()) - 1;
    return Status::success();
}

Status WordApplication::addTemplate(const QString &fileName)
{
    auto content = ReadDocument(fileName);
    if (!content)
        return WordError(QStringLiteral("cannot make a document from the template %1")
                             .arg(content.error()));
    (*content)->makeDocumentFromTemplate();
    // A document made from a template has no path, so saving it needs a name and open() never
    // matches it.
    auto document = std::make_unique<Document>();
    document->content = std::move(*content);
    // The counter is shared with addDocument and never goes back: a template and then a blank
    // document are named Document1 and Document2.
    document->name = QStringLiteral("Document%1").arg(++m_newDocuments);
    m_documents.push_back(std::move(document));
    m_active = int(m_documents.size()) - 1;
    return Status::success();
}

void WordApplication::addDocument()
{
    auto document = std::make_unique<Document>();
    // blank() hands back the document directly, so addDocument has no error path.
    document->content = WordDocument::blank();
    document->name = QStringLiteral("Document%1").arg(++m_newDocuments);
    m_documents.push_back(std::move(document));
    m_active = int(m_documents.size()) - 1;
}

Expected<QString> WordApplication::documentName(int index) const
{
    // Indexes are 1-based: with three documents open, 1 to 3 are valid.
    if (index < 1 || index > int(m_documents.size()))
        return WordError(QStringLiteral("there is no document %1 (%2 open)")
                             .arg(index)
                             .arg(m_documents.size()));
    return m_documents[size_t(index - 1)]->name;
}

Status WordApplication::activateDocument(int index)
{
    if (index < 1 || index > int(m_documents.size()))
        return WordError(QStringLiteral("there is no document %1 (%2 open)")
                             .arg(index)
                             .arg(m_documents.size()));
    // Stored 0-based, like every other use of m_active.
    m_active = index - 1;
    return Status::success();
}

Expected<QString> WordApplication::activeDocumentText() const
{
    auto document = active();
    if (!document)
        return Error{document.error()};
    return (*document)->content->text();
}

Expected<bool> WordApplication::findAndReplace(const QString &findText, const QString &replaceText,
                                               bool replaceAll)
{
    auto document = active();
    if (!document)
        return Error{document.error()};
    int end = -1;
    const bool found = (*document)->content->findAndReplace(findText, replaceText, replaceAll, &end);
    // The selection moves only for a single replacement that reported its end; a replace-all never
    // moves it.
    if (!replaceAll && end >= 0)
        (*document)->selection = end;
    return found;
}

Status WordApplication::insertAtPosition(Document &document, int position, const QString &text)
{
    int end = 0;
    if (Status inserted = document.content->insertText(position, text, &end); !inserted)
        return WordError(inserted.error());
    // The selection moves to the end that insertText reports, so consecutive insertFile calls
    // place their text one after another.
    document.selection = end;
    return Status::success();
}

Status WordApplication::insert(const QString &text, int position)
{
    auto document = active();
    if (!document)
        return Error{document.error()};
    return insertAtPosition(**document, position, text);
}

Status WordApplication::insertBefore(const QString &text)
{
    // Position 0 is the start of the document's content.
    return insert(text, 0);
}

Status WordApplication::insertAfter(const QString &text)
{
    auto document = active();
    if (!document)
        return Error{document.error()};
    // The content's current length is its end, so the text is appended.
    return insertAtPosition(**document, (*document)->content->length(), text);
}

void WordApplication::setRange(int start, int end)
{
    // Stored without any check; either order is accepted.
    m_rangeStart = start;
    m_rangeEnd = end;
}

Status WordApplication::rangeInsertBefore(const QString &text)
{
    // The smaller end is used, so after setRange(10, 4) this inserts at 4 and rangeInsertAfter
    // inserts at 10.
    return insert(text, qMin(m_rangeStart, m_rangeEnd));
}

Status WordApplication::rangeInsertAfter(const QString &text)
{
    return insert(text, qMax(m_rangeStart, m_rangeEnd));
}

Status WordApplication::insertFile(const QString &fileName)
{
    auto document = active();
    if (!document)
        return Error{document.error()};
    auto bytes = ReadWholeFile(fileName);
    if (!bytes)
        return WordError(QStringLiteral("cannot insert the file %1").arg(bytes.error()));
    Document &target = **document;
    switch (KindOf(*bytes)) {
    // A zip file is taken as a .docx and inserted as a document at the selection, not as text.
    case FileKind::Zip: {
        auto other = WordDocument::fromBytes(*bytes, fileName);
        if (!other)
            return WordError(QStringLiteral("cannot insert the file %1").arg(other.error()));
        int end = 0;
        if (Status inserted = target.content->insertDocument(target.selection, **other, &end);
            !inserted)
            return WordError(inserted.error());
        target.selection = end;
        return Status::success();
    }
    case FileKind::OldWord:
    case FileKind::Rtf:
        return WordError(QStringLiteral("cannot insert the file \"%1\": only .docx documents and "
                                        "plain text files can be inserted")
                             .arg(fileName));
    case FileKind::Other:
        break;
    }
    // Plain text: UTF-8 (with or without a byte-order mark), else the system's code page.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The system code page is used only when UTF-8 decoding reports an error, so pure ASCII reads
    // the same either way.
    QString text = utf8.decode(*bytes);
    if (utf8.hasError()) {
        QStringDecoder local(QStringDecoder::System);
        text = local.decode(*bytes);
    }
    // A leading U+FEFF left by either decoder is removed before the text is inserted.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return insertAtPosition(target, target.selection, text);
}

Status WordApplication::convert(const QByteArray &docx, const QString &target,
                                const QString &format) const
{
    // Search order: m_officeProgram when set, then soffice, then libreoffice, both looked up on
    // PATH.
    QString program = m_officeProgram;
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (program.isEmpty())
        return WordError(QStringLiteral("cannot save \"%1\": saving as .%2 needs LibreOffice "
                                        "(soffice), which is not installed")
                             .arg(target, format));
    // Everything below lives in a temporary folder that is deleted, with its contents, when the
    // function returns, on success or failure.
    QTemporaryDir work;
    if (!work.isValid())
        return WordError(QStringLiteral("cannot save \"%1\": no temporary folder").arg(target));
    // The source takes the target's base name, so the converted file's name is known beforehand:
    // target report.v2.pdf gives report.v2.docx and then out/report.v2.pdf.
    const QString source = work.filePath(QFileInfo(target).completeBaseName() + QStringLiteral(".docx"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(docx) != docx.size())
        return WordError(QStringLiteral("cannot save \"%1\": %2").arg(target, file.errorString()));
    file.close();
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    QProcess office;
    // Output and errors are merged, so readAll below returns the whole log for the error message.
    office.setProcessChannelMode(QProcess::MergedChannels);
    // A profile folder inside the temporary folder keeps this run apart from the user's own
    // LibreOffice profile.
    office.start(program, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("-env:UserInstallation=")
                               + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                           QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
                           outDir, source});
    // Waits up to 30 seconds for the process to start.
    if (!office.waitForStarted(30000))
        return WordError(QStringLiteral("cannot save \"%1\": LibreOffice (%2) cannot be started: %3")
                             .arg(target, program, office.errorString()));
    // A conversion takes seconds; a hung office process must not hang the engine.
    if (!office.waitForFinished(180000)) {
        // After 180 seconds the process is killed and given up to 5 more seconds to exit.
        office.kill();
        office.waitForFinished(5000);
        return WordError(QStringLiteral("cannot save \"%1\": LibreOffice did not finish the "
                                        "conversion")
                             .arg(target));
    }
    const QString converted = outDir + QLatin1Char('/') + QFileInfo(source).completeBaseName()
                              + QLatin1Char('.') + format;
    QFile result(converted);
    // A zero exit code is not enough on its own: the expected output file must also exist and
    // open.
    if (office.exitCode() != 0 || !result.open(QIODevice::ReadOnly))
        return WordError(QStringLiteral("cannot save \"%1\": LibreOffice could not convert the "
                                        "document: %2")
                             .arg(target, QString::fromLocal8Bit(office.readAll()).trimmed()));
    // QSaveFile replaces the target only at commit, so a failed write leaves an existing file
    // unchanged.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(result.readAll()) < 0 || !out.commit())
        return WordError(QStringLiteral("cannot save \"%1\": %2").arg(target, out.errorString()));
    return Status::success();
}

Status WordApplication::saveAs(const QString &fileName)
{
    auto document = active();
    if (!document)
        return Error{document.error()};
    Document &current = **document;
    if (fileName.isEmpty())
        return WordError(QStringLiteral("no file name given to save the document under"));
    QString target = fileName;
    // The suffix is compared in lower case, so "A.PDF" is saved as PDF; a name without a suffix is
    // saved as .docx.
    QString suffix = QFileInfo(target).suffix().toLower();
    if (suffix.isEmpty()) {
        target += QStringLiteral(".docx");
        suffix = QStringLiteral("docx");
    }
    if (suffix != QLatin1String("docx") && suffix != QLatin1String("pdf")
        && suffix != QLatin1String("odt"))
        return WordError(QStringLiteral("cannot save \"%1\": documents are saved as .docx, .pdf "
                                        "or .odt")
                             .arg(fileName));
    // Only the read-only document's own file is refused; the same content may be saved under any
    // other name.
    if (current.readOnly && !current.path.isEmpty() && SamePath(target) == current.path)
        return WordError(QStringLiteral("\"%1\" was opened read-only: save it under another name")
                             .arg(fileName));
    // The document is serialized to .docx for every format; PDF and ODT are converted from these
    // bytes.
    auto bytes = current.content->save();
    if (!bytes)
        return WordError(QStringLiteral("cannot save \"%1\": %2").arg(target, bytes.error()));
    if (suffix == QLatin1String("docx")) {
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
            return WordError(QStringLiteral("cannot save \"%1\": %2").arg(target, out.errorString()));
    } else if (Status converted = convert(*bytes, target, suffix); !converted) {
        return converted;
    }
    // The document is now that file, as after Word's Save As.
    current.name = QFileInfo(target).fileName();
    // After a PDF or ODT save, the path points to that file, so opening it later activates this
    // entry.
    current.path = SamePath(target);
    current.readOnly = false;
    // Cleared so that showUnsaved does not show the document again on close or quit.
    current.content->setModified(false);
    // visible is checked at save time; when it is set, the saved file is handed to the shell.
    if (visible && m_shell)
        m_shell->open(current.path);
    return Status::success();
}

Status WordApplication::activeDocumentClose()
{
    auto document = active();
    if (!document)
        return Error{document.error()};
    // A visible document with unsaved changes is shown before it goes, as a visible word
    // processor would have shown it.
    showUnsaved(**document);
    // The last remaining document becomes active, not a neighbour: closing the first of three
    // activates the second of the two that remain. With none left, m_active becomes -1.
    m_documents.erase(m_documents.begin() + m_active);
    m_active = int(m_documents.size()) - 1;
    return Status::success();
}

void WordApplication::quit()
{
    // Shown before the list is cleared, so the destructor then finds nothing to show.
    showUnsaved();
    m_documents.clear();
    m_active = -1;
}

void WordApplication::showUnsaved()
{
    for (const auto &document : m_documents)
        showUnsaved(*document);
}

void WordApplication::showUnsaved(Document &document)
{
    // Nothing happens unless visible is set, a shell is present and the document has unsaved
    // changes.
    if (!visible || !m_shell || !document.content->modified())
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                           + QStringLiteral("/quorix-word");
    QDir().mkpath(folder);
    // The temporary copy is named after the document, so Document2 becomes
    // quorix-word/Document2.docx in the temporary location; a name without a base name gives
    // Document.docx.
    QString base = QFileInfo(document.name).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Document");
    const QString target = folder + QLatin1Char('/') + base + QStringLiteral(".docx");
    auto bytes = document.content->save();
    QSaveFile out(target);
    // Any failure to save or write returns quietly and leaves the modified flag set.
    if (!bytes || !out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size()
        || !out.commit())
        return;
    // Marked unmodified so that the document is shown only once.
    document.content->setModified(false);
    m_shell->open(target);
}

} // namespace quorix::services
