/*
 * Parses forms.xml into a tree of FormElement values using an explicit stack instead of recursion.
 * The first element must be "main", and its direct children become the forms of the document. Each
 * start tag pushes an element with its name, attributes and position. Each end tag pops that
 * element into its parent's children, which keeps document order. Errors carry the reader's
 * current line and column.
 */
#include "forms/FormDocument.h"

#include <QFile>
#include <QXmlStreamReader>

namespace quorix {

QString FormElement::attribute(QStringView attributeName) const
{
    for (const auto &a : attributes) {
        // A linear scan; if a name occurs more than once, the first match wins.
        if (a.first == attributeName)
            return a.second;
    }
    return {};
}

bool FormElement::hasAttribute(QStringView attributeName) const
{
    for (const auto &a : attributes) {
        if (a.first == attributeName)
            return true;
    }
    return false;
}

namespace {

Error locatedError(const QString &fileName, const QXmlStreamReader &xml, const QString &message)
{
    return Error{QStringLiteral("%1:%2:%3: %4")
                     .arg(fileName)
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(message)};
}

void readAttributes(const QXmlStreamReader &xml, FormElement &element)
{
    const QXmlStreamAttributes attrs = xml.attributes();
    element.attributes.reserve(attrs.size());
    for (const QXmlStreamAttribute &a : attrs)
        element.attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
}

} // namespace

Expected<FormsDocument> ParseFormsXml(const QByteArray &data, const QString &fileName)
{
    FormsDocument doc;
    doc.fileName = fileName;
    QXmlStreamReader xml(data);

    // Elements under construction, root first; the root "main" itself is not kept.
    std::vector<FormElement> stack;
    bool rootSeen = false;
    bool rootClosed = false;

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!rootSeen) {
                rootSeen = true;
                if (xml.name() != QLatin1String("main")) {
                    return locatedError(fileName, xml,
                                        QStringLiteral("the root element is \"%1\"; expected \"main\"")
                                            .arg(xml.name().toString()));
                }
                stack.emplace_back();
                stack.back().name = QStringLiteral("main");
                continue;
            }
            // The stack still holds the root, so a stack of 200 admits an element 200 levels below
            // "main", while 201 refuses the next one.
            if (int(stack.size()) > MaxFormNesting) {
                return locatedError(fileName, xml,
                                    QStringLiteral("elements are nested more than %1 levels deep")
                                        .arg(MaxFormNesting));
            }
            FormElement element;
            element.name = xml.name().toString();
            element.line = xml.lineNumber();
            // The reader stands after the start tag; the column names where the tag ends.
            element.column = xml.columnNumber();
            readAttributes(xml, element);
            stack.push_back(std::move(element));
        } else if (token == QXmlStreamReader::EndElement) {
            // Only the root is left, so its children become the forms and the root itself is
            // dropped.
            if (stack.size() == 1) {
                rootClosed = true;
                doc.forms = std::move(stack.back().children);
                stack.clear();
                continue;
            }
            FormElement done = std::move(stack.back());
            stack.pop_back();
            stack.back().children.push_back(std::move(done));
        }
    }
    if (xml.hasError()) {
        // An empty input gives a premature-end error before any element; it gets the same message
        // as a file with no root.
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !rootSeen)
            return locatedError(fileName, xml, QStringLiteral("the file holds no XML element"));
        return locatedError(fileName, xml, xml.errorString());
    }
    if (!rootClosed)
        return locatedError(fileName, xml, QStringLiteral("the file holds no XML element"));
    return doc;
}

Expected<FormsDocument> ReadFormsXml(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: cannot be read: %2").arg(fileName, file.errorString())};
    return ParseFormsXml(file.readAll(), fileName);
}

} // namespace quorix
