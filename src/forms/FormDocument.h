#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace quorix {

// One element of forms.xml as plain data: its name, its attributes in document order, its
// child elements and where it starts in the file. Text content is not kept.
struct FormElement {
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<FormElement> children;
    qint64 line = 0;
    qint64 column = 0;

    // The attribute's text; an absent attribute reads as empty text.
    QString attribute(QStringView attributeName) const;
    bool hasAttribute(QStringView attributeName) const;
};

// The parsed forms.xml: the children of the root element "main", one per form, in order.
struct FormsDocument {
    QString fileName;
    std::vector<FormElement> forms;
};

// Elements nested deeper than this are refused: the builder recurses once per level.
inline constexpr int MaxFormNesting = 200;

// Parses forms.xml text. Errors name the file, line and column.
Expected<FormsDocument> ParseFormsXml(const QByteArray &data, const QString &fileName);
// Reads and parses the file.
Expected<FormsDocument> ReadFormsXml(const QString &fileName);

} // namespace quorix
