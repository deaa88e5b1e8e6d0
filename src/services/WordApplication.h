#pragma once

#include "core/Result.h"

#include <QString>

#include <memory>
#include <vector>

namespace quorix {
class Shell;
}

namespace quorix::services {

class WordDocument;

// The word processor behind the script class TWord, without a word processor: an application
// object with a list of open .docx documents that it edits itself. Documents are counted from 1
// as Word counts them; new ones are named "Document1", "Document2", ... Positions are those of
// activeDocumentText() (see WordDocument).
//
// The selection of a document (where insertFile() inserts) is the end of the last insertion,
// position 0 at first. A document opened read-only can be saved under another name only.
// With visible set, a saved document is opened with the desktop's handler, and documents still
// open unsaved at quit() or destruction are saved to a temporary folder and opened, as the
// user would have seen them in a visible word processor.
class WordApplication {
public:
    explicit WordApplication(Shell *shell = nullptr);
    ~WordApplication();
    WordApplication(const WordApplication &) = delete;
    WordApplication &operator=(const WordApplication &) = delete;

    bool visible = false;

    Status open(const QString &fileName, bool readOnly = false);
    Status addTemplate(const QString &fileName);
    void addDocument();
    int documentsCount() const { return int(m_documents.size()); }
    Expected<QString> documentName(int index) const;
    Status activateDocument(int index);

    Expected<QString> activeDocumentText() const;
    Expected<bool> findAndReplace(const QString &findText, const QString &replaceText,
                                  bool replaceAll = true);
    Status insert(const QString &text, int position);
    Status insertBefore(const QString &text);
    Status insertAfter(const QString &text);
    Status insertFile(const QString &fileName);
    void setRange(int start, int end);
    Status rangeInsertBefore(const QString &text);
    Status rangeInsertAfter(const QString &text);

    // A .docx file, or a .pdf or .odt one converted by LibreOffice (an error when it is not
    // installed); a name without extension gets ".docx".
    Status saveAs(const QString &fileName);
    Status activeDocumentClose();
    void quit();

    // The LibreOffice program used for conversions; empty: "soffice" looked up on PATH.
    void setOfficeProgram(const QString &program) { m_officeProgram = program; }

private:
    struct Document;
    Expected<Document *> active() const;
    Status insertAtPosition(Document &document, int position, const QString &text);
    Status convert(const QByteArray &docx, const QString &target, const QString &format) const;
    void showUnsaved();
    void showUnsaved(Document &document);

    Shell *m_shell = nullptr;
    std::vector<std::unique_ptr<Document>> m_documents;
    int m_active = -1;
    int m_newDocuments = 0;
    int m_rangeStart = 0;
    int m_rangeEnd = 0;
    QString m_officeProgram;
};

} // namespace quorix::services
