#pragma once

#include "core/Result.h"
#include "services/XmlTree.h"
#include "services/ZipPackage.h"

#include <QString>

#include <memory>
#include <vector>

namespace quorix::services {

// One Word document (.docx, Office Open XML) edited in memory: the package's parts, with the
// main document part and its headers and footers parsed into XML trees.
//
// Text positions count the characters of text(): the body's text as Word's range text gives
// it. Runs' text as written; a tab "\t"; a line break "\v" (page break "\f"); each paragraph
// ended by "\r"; the last paragraph of a table cell ended by "\r\a" (two positions) and each
// table row by "\r\a". Deleted revisions and field codes are not text; inserted revisions are.
//
// Edits keep everything they do not touch as it was: text inserted at a position joins the run
// of the character before it (at a paragraph's start, the run after it), so it takes that
// formatting; "\r" or "\n" in inserted text starts a new paragraph with the same paragraph
// properties; "\t" becomes a tab and "\v" a line break.
class WordDocument {
public:
    // Reads a .docx (or .dotx) file's bytes; errors name the file.
    static Expected<std::unique_ptr<WordDocument>> fromBytes(const QByteArray &bytes,
                                                             const QString &fileName);
    // A valid empty document: one empty paragraph, an A4 page.
    static std::unique_ptr<WordDocument> blank();
    ~WordDocument();

    // A template becomes a document (content type of the main part), as Word makes a new
    // document from a template; macros are not carried over.
    void makeDocumentFromTemplate();

    QString text() const;
    int length() const { return int(text().size()); }

    // Inserts text before the character at position (clamped to the end: the end of the last
    // paragraph); end receives the position after the inserted text.
    Status insertText(int position, const QString &text, int *end = nullptr);
    // Replaces the find text, letter case ignored, in the body and then the headers and
    // footers: every occurrence, or the first one only. Word's codes ^t (tab), ^l (line break),
    // ^s (no-break space), ^^ (caret) may stand in both texts, ^& (the text found) and ^p (a new
    // paragraph) in the replacement. A match lies within one paragraph. True when found.
    // firstEnd (when not null) receives the body position after the first replacement made in
    // the body, or -1.
    bool findAndReplace(const QString &findText, const QString &replaceText, bool replaceAll,
                        int *firstEnd = nullptr);
    // Inserts the body of another document at position (its paragraphs and tables; pictures
    // and links come along with their parts); end receives the position after it.
    Status insertDocument(int position, const WordDocument &other, int *end = nullptr);

    // The package's bytes with the edited parts written back.
    Expected<QByteArray> save() const;

    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // A piece of the text and the element it comes from (internal to the editing code).
    struct Atom;

private:
    WordDocument() = default;
    Status load(ZipPackage package, const QString &fileName);
    std::vector<Atom> atoms(const XmlNode *container) const;
    XmlNode *body() const;

    ZipPackage m_package;
    QString m_mainPart;      // "word/document.xml"
    XmlTree m_document;
    // Headers and footers: part name and tree.
    std::vector<std::pair<QString, XmlTree>> m_headerFooters;
    bool m_modified = false;
};

} // namespace quorix::services
