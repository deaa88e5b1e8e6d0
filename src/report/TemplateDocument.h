#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace quorix::report {

// One element of a template file, kept whole: its attributes in file order and its children, so
// that whatever the engine does not understand survives a load and a save.
struct TemplateNode {
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<TemplateNode> children;
    int line = 0;
    int column = 0;

    bool has(const QString &attribute) const;
    QString attribute(const QString &attribute, const QString &fallback = {}) const;
    void setAttribute(const QString &attribute, const QString &value);
    void removeAttribute(const QString &attribute);
};

// A template file: the root element (TfrxReport) and the name it was read from.
struct TemplateDocument {
    QString fileName;
    TemplateNode root;
};

// Reads a template; a malformed file gives "file:line:column: what".
Expected<TemplateDocument> ParseTemplate(const QByteArray &xml, const QString &fileName);
Expected<TemplateDocument> LoadTemplateFile(const QString &path);
// The document as UTF-8 XML in the layout the reporting format uses.
QByteArray SaveTemplate(const TemplateDocument &document);

} // namespace quorix::report
