/*
 * Reads a template XML file into a tree of TemplateNode values and writes such a tree back out.
 * ParseTemplate walks the stream reader's tokens while keeping a stack of pointers to the elements
 * still open. Each start tag becomes a child of the innermost open element, and each end tag
 * closes it; text, comments and other tokens are dropped. LoadTemplateFile only reads the bytes
 * and hands them to ParseTemplate, and SaveTemplate writes the tree recursively in stored order.
 * All four attribute helpers match names without regard to case.
 */
#include "report/TemplateDocument.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace quorix::report {

namespace {

// Templates are shallow (report, page, band, view, a few property elements); a deeper file is
// hostile or broken, and is refused before it can exhaust the stack.
constexpr int MaxDepth = 64;

} // namespace

bool TemplateNode::has(const QString &attributeName) const
{
    // Stops at the first case-insensitive match, so "name" finds a stored "Name".
    for (const auto &a : attributes)
        if (a.first.compare(attributeName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TemplateNode::attribute(const QString &attributeName, const QString &fallback) const
{
    // When several names differ only in case, the earliest in file order wins.
    for (const auto &a : attributes)
        if (a.first.compare(attributeName, Qt::CaseInsensitive) == 0)
            return a.second;
    return fallback;
}

void TemplateNode::setAttribute(const QString &attributeName, const QString &value)
{
    // Replacing keeps the stored spelling and position: setting "height" on a node holding
    // "Height" changes only the value, and only the first match.
    for (auto &a : attributes)
        if (a.first.compare(attributeName, Qt::CaseInsensitive) == 0) {
            a.second = value;
            return;
        }
    // A new attribute goes last, after those read from the file.
    attributes.emplace_back(attributeName, value);
}

void TemplateNode::removeAttribute(const QString &attributeName)
{
    // Removes every case variant, unlike setAttribute, which touches only the first.
    std::erase_if(attributes, [&](const auto &a) {
        return a.first.compare(attributeName, Qt::CaseInsensitive) == 0;
    });
}

Expected<TemplateDocument> ParseTemplate(const QByteArray &xml, const QString &fileName)
{
    QXmlStreamReader reader(xml);
    TemplateDocument document;
    document.fileName = fileName;
    std::vector<TemplateNode *> stack;
    bool haveRoot = false;
    // Errors read "file:line:column: what", for example "a.fr3:3:7: more than one root element".
    auto fail = [&](const QString &what, qint64 line, qint64 column) {
        return Error{QStringLiteral("%1:%2:%3: %4").arg(fileName).arg(line).arg(column).arg(what)};
    };
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            TemplateNode node;
            node.name = reader.name().toString();
            node.line = int(reader.lineNumber());
            node.column = int(reader.columnNumber());
            for (const auto &a : reader.attributes())
                node.attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            // An empty stack means nothing is open: either this is the first element, or the root
            // has already closed.
            if (stack.empty()) {
                if (haveRoot)
                    return fail(QStringLiteral("more than one root element"), node.line,
                                node.column);
                if (node.name != QLatin1String("TfrxReport"))
                    return fail(QStringLiteral("the root element is <%1>, not <TfrxReport>")
                                    .arg(node.name),
                                node.line, node.column);
                document.root = std::move(node);
                stack.push_back(&document.root);
                haveRoot = true;
            } else {
                // The root counts as one level, so with 64 elements open a 65th is refused.
                if (stack.size() >= MaxDepth)
                    return fail(QStringLiteral("elements nested deeper than %1 levels").arg(MaxDepth),
                                node.line, node.column);
                // The pointers on the stack stay valid. Pushing into the innermost element's
                // children can move only that vector, and its earlier elements are already closed
                // and off the stack.
                auto &children = stack.back()->children;
                children.push_back(std::move(node));
                stack.push_back(&children.back());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Popping only while something is open keeps the stack from underflowing; a mismatched
            // end tag instead ends the loop with a reader error.
            if (!stack.empty())
                stack.pop_back();
        }
    }
    // Reader errors such as malformed XML are checked after the loop and take priority over a
    // missing root.
    if (reader.hasError())
        return fail(reader.errorString(), reader.lineNumber(), reader.columnNumber());
    // Also the outcome for empty input.
    if (!haveRoot)
        return fail(QStringLiteral("no <TfrxReport> element"), reader.lineNumber(),
                    reader.columnNumber());
    return document;
}

Expected<TemplateDocument> LoadTemplateFile(const QString &path)
{
    QFile file(path);
    // The path also becomes the file name in any parse error.
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString())};
    return ParseTemplate(file.readAll(), path);
}

namespace {

void WriteNode(QXmlStreamWriter &writer, const TemplateNode &node)
{
    writer.writeStartElement(node.name);
    for (const auto &a : node.attributes)
        writer.writeAttribute(a.first, a.second);
    for (const auto &child : node.children)
        WriteNode(writer, child);
    writer.writeEndElement();
}

} // namespace

QByteArray SaveTemplate(const TemplateDocument &document)
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    // Each nesting level is indented by two spaces.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    // Emits the XML declaration ahead of the root.
    writer.writeStartDocument();
    WriteNode(writer, document.root);
    writer.writeEndDocument();
    return out;
}

} // namespace quorix::report
