#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

namespace quorix::services {

// A small XML tree for editing a document part in place: read with QXmlStreamReader and
// written back with QXmlStreamWriter, keeping element and attribute names as written (prefixes
// and namespace declarations included), text and comments, so that what is not edited comes
// out as it went in. Elements also know their namespace URI and local name for lookups.
struct XmlNode {
    enum class Kind { Element, Text, Comment, Instruction };

    Kind kind = Kind::Element;
    QString name;      // qualified name as written ("w:p"); the target of an instruction
    QString ns;        // namespace URI of an element
    QString local;     // local name of an element
    QList<QPair<QString, QString>> attributes; // qualified names as written, xmlns ones too
    QString text;      // text, comment or instruction data
    XmlNode *parent = nullptr;
    std::vector<std::unique_ptr<XmlNode>> children;

    bool isElement() const { return kind == Kind::Element; }
    bool is(const QString &nsUri, const char *localName) const
    {
        return kind == Kind::Element && local == QLatin1String(localName) && ns == nsUri;
    }
    // Value of the attribute with that qualified name; empty when absent.
    QString attribute(const QString &qualifiedName) const;
    void setAttribute(const QString &qualifiedName, const QString &value);
    void removeAttribute(const QString &qualifiedName);
    // The first child element with that namespace and local name; null when none.
    XmlNode *child(const QString &nsUri, const char *localName) const;
    // All text below this node, in document order.
    QString allText() const;
    int indexOf(const XmlNode *child) const;
    // Inserts at index (children.size() appends) and returns the inserted node.
    XmlNode *insert(int index, std::unique_ptr<XmlNode> node);
    std::unique_ptr<XmlNode> take(int index);
    std::unique_ptr<XmlNode> takeSelf() { return parent->take(parent->indexOf(this)); }
    // A copy of this node and everything below it (without a parent).
    std::unique_ptr<XmlNode> clone() const;
    // A copy of the element alone: name, namespace and attributes.
    std::unique_ptr<XmlNode> shallowClone() const;
    // The prefix under which a namespace is declared on this node or an ancestor; null QString
    // when undeclared.
    QString prefixOf(const QString &nsUri) const;

    static std::unique_ptr<XmlNode> element(const QString &qualifiedName, const QString &nsUri);
    static std::unique_ptr<XmlNode> textNode(const QString &text);
};

// A parsed part: its root element and what stood before it.
struct XmlTree {
    std::unique_ptr<XmlNode> document; // holds instructions, comments and the root element
    bool standalone = false;

    XmlNode *root() const;
    // Reads a part; a DTD is refused (no entity expansion from documents).
    static Expected<XmlTree> parse(const QByteArray &bytes, const QString &partName);
    QByteArray serialize() const;
};

} // namespace quorix::services
