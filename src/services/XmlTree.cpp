/*
 * Turns a part's XML bytes into an owned tree of XmlNode objects and writes such a tree back out.
 * parse walks QXmlStreamReader tokens, keeping a pointer to the open element so each new node is
 * appended to it, and stores namespace declarations as ordinary "xmlns" attributes. serialize then
 * writes names and attributes exactly as stored, so prefixes stay declared without a
 * namespace-aware writer. Every child is owned by its parent's children vector and points back
 * through parent; insert and take keep that link, and prefixOf and the parser's end-element step
 * rely on it.
 */
#include "services/XmlTree.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace quorix::services {

// Matches the qualified name with its prefix (for example "w:val"); an absent attribute and an
// empty value both give an empty QString.
QString XmlNode::attribute(const QString &qualifiedName) const
{
    for (const auto &[name, value] : attributes)
        if (name == qualifiedName)
            return value;
    return {};
}

// An existing attribute keeps its place in the order; a new one is appended, so it is written
// last.
void XmlNode::setAttribute(const QString &qualifiedName, const QString &value)
{
    for (auto &attribute : attributes)
        if (attribute.first == qualifiedName) {
            attribute.second = value;
            return;
        }
    attributes.append({qualifiedName, value});
}

void XmlNode::removeAttribute(const QString &qualifiedName)
{
    // Removes every attribute with that name, not only the first.
    attributes.removeIf([&](const auto &attribute) { return attribute.first == qualifiedName; });
}

// Looks at direct children only and returns the first for which is() holds, or null.
XmlNode *XmlNode::child(const QString &nsUri, const char *localName) const
{
    for (const auto &node : children)
        if (node->is(nsUri, localName))
            return node.get();
    return nullptr;
}

// Concatenates descendant text in document order, skipping comments and instructions:
// <a>x<!--c--><b>y</b></a> gives "xy".
QString XmlNode::allText() const
{
    if (kind == Kind::Text)
        return text;
    QString out;
    for (const auto &node : children)
        if (node->kind == Kind::Text || node->kind == Kind::Element)
            out += node->allText();
    return out;
}

// Returns -1 when node is not a direct child.
int XmlNode::indexOf(const XmlNode *node) const
{
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == node)
            return int(i);
    return -1;
}

// index must lie in 0..size; the node must already be detached, and it gets this node as parent.
// The returned pointer stays valid while the tree owns the node.
XmlNode *XmlNode::insert(int index, std::unique_ptr<XmlNode> node)
{
    node->parent = this;
    XmlNode *raw = node.get();
    children.insert(children.begin() + index, std::move(node));
    return raw;
}

// Clearing parent keeps prefix lookups on the detached node from reaching its old ancestors.
std::unique_ptr<XmlNode> XmlNode::take(int index)
{
    std::unique_ptr<XmlNode> node = std::move(children[size_t(index)]);
    children.erase(children.begin() + index);
    node->parent = nullptr;
    return node;
}

// Copies everything except children; the copy's parent is null.
std::unique_ptr<XmlNode> XmlNode::shallowClone() const
{
    auto copy = std::make_unique<XmlNode>();
    copy->kind = kind;
    copy->name = name;
    copy->ns = ns;
    copy->local = local;
    copy->attributes = attributes;
    copy->text = text;
    return copy;
}

// Children go through insert, so each copied child's parent points into the copy, not the source.
std::unique_ptr<XmlNode> XmlNode::clone() const
{
    auto copy = shallowClone();
    for (const auto &node : children)
        copy->insert(int(copy->children.size()), node->clone());
    return copy;
}

// Walks from this node up through its ancestors, so the nearest declaration wins: "xmlns:w" gives
// "w". A default "xmlns" declaration never matches, and an undeclared URI gives an empty string.
QString XmlNode::prefixOf(const QString &nsUri) const
{
    for (const XmlNode *node = this; node; node = node->parent)
        for (const auto &[name, value] : node->attributes)
            if (value == nsUri && name.startsWith(QLatin1String("xmlns:")))
                return name.mid(6);
    return {};
}

// The local name is everything after the first colon ("w:p" gives "p"); the prefix is not checked
// against nsUri.
std::unique_ptr<XmlNode> XmlNode::element(const QString &qualifiedName, const QString &nsUri)
{
    auto node = std::make_unique<XmlNode>();
    node->kind = Kind::Element;
    node->name = qualifiedName;
    node->ns = nsUri;
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    node->local = colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
    return node;
}

std::unique_ptr<XmlNode> XmlNode::textNode(const QString &text)
{
    auto node = std::make_unique<XmlNode>();
    node->kind = Kind::Text;
    node->text = text;
    return node;
}

// Skips comments and instructions before the root element; null for an empty or unparsed tree.
XmlNode *XmlTree::root() const
{
    if (!document)
        return nullptr;
    for (const auto &node : document->children)
        if (node->isElement())
            return node.get();
    return nullptr;
}

Expected<XmlTree> XmlTree::parse(const QByteArray &bytes, const QString &partName)
{
    // The document node is a nameless holder for the root and any prolog nodes; current is the
    // innermost open element.
    XmlTree tree;
    tree.document = std::make_unique<XmlNode>();
    XmlNode *current = tree.document.get();
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            tree.standalone = xml.isStandaloneDocument();
            break;
        case QXmlStreamReader::DTD:
            // Any document type declaration stops parsing with an error.
            return Error{QStringLiteral("%1: a document type declaration is not allowed here")
                             .arg(partName)};
        case QXmlStreamReader::StartElement: {
            auto node = XmlNode::element(xml.qualifiedName().toString(),
                                         xml.namespaceUri().toString());
            node->local = xml.name().toString();
            // Declarations are stored before the other attributes, so serialize writes them as
            // they came.
            for (const auto &declaration : xml.namespaceDeclarations()) {
                const QString prefix = declaration.prefix().toString();
                node->attributes.append({prefix.isEmpty() ? QStringLiteral("xmlns")
                                                          : QStringLiteral("xmlns:") + prefix,
                                         declaration.namespaceUri().toString()});
            }
            for (const auto &attribute : xml.attributes())
                node->attributes.append(
                    {attribute.qualifiedName().toString(), attribute.value().toString()});
            // The new element stays current until its end tag.
            current = current->insert(int(current->children.size()), std::move(node));
            break;
        }
        case QXmlStreamReader::EndElement:
            // The reader only reports balanced tags, so this never climbs above the document node.
            current = current->parent;
            break;
        case QXmlStreamReader::Characters:
            // Text directly under the document node, outside the root element, is dropped.
            if (current != tree.document.get()) {
                // Neighbouring text (a CDATA section beside plain text) becomes one node.
                if (!current->children.empty()
                    && current->children.back()->kind == XmlNode::Kind::Text)
                    current->children.back()->text += xml.text();
                else
                    current->insert(int(current->children.size()),
                                    XmlNode::textNode(xml.text().toString()));
            }
            break;
        // Comments and instructions are kept at every level, including before the root, so they
        // are written back.
        case QXmlStreamReader::Comment: {
            auto node = std::make_unique<XmlNode>();
            node->kind = XmlNode::Kind::Comment;
            node->text = xml.text().toString();
            current->insert(int(current->children.size()), std::move(node));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            auto node = std::make_unique<XmlNode>();
            node->kind = XmlNode::Kind::Instruction;
            node->name = xml.processingInstructionTarget().toString();
            node->text = xml.processingInstructionData().toString();
            current->insert(int(current->children.size()), std::move(node));
            break;
        }
        // Other tokens, such as the end of the document, add nothing.
        default:
            break;
        }
    }
    // A malformed part ends the loop with an error; the message gives the part name, line and
    // column.
    if (xml.hasError())
        return Error{QStringLiteral("%1: %2 (line %3, column %4)")
                         .arg(partName, xml.errorString())
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber())};
    // Input without any element is rejected, so root() is non-null on every tree this returns.
    if (!tree.root())
        return Error{QStringLiteral("%1: no root element").arg(partName)};
    return tree;
}

namespace {

// Recurses once per nesting level and writes names and attributes exactly as stored.
void Write(QXmlStreamWriter &xml, const XmlNode &node)
{
    switch (node.kind) {
    case XmlNode::Kind::Element:
        xml.writeStartElement(node.name);
        for (const auto &[name, value] : node.attributes)
            xml.writeAttribute(name, value);
        for (const auto &child : node.children)
            Write(xml, *child);
        xml.writeEndElement();
        break;
    case XmlNode::Kind::Text:
        xml.writeCharacters(node.text);
        break;
    case XmlNode::Kind::Comment:
        xml.writeComment(node.text);
        break;
    case XmlNode::Kind::Instruction:
        xml.writeProcessingInstruction(node.name, node.text);
        break;
    }
}

} // namespace

// Needs a tree from parse, since document is dereferenced; the declaration carries the standalone
// flag read at parse.
QByteArray XmlTree::serialize() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(QStringLiteral("1.0"), standalone);
    for (const auto &node : document->children)
        Write(xml, *node);
    xml.writeEndDocument();
    return out;
}

} // namespace quorix::services
