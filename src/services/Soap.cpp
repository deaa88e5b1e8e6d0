/*
 * Builds SOAP request envelopes and reads SOAP answers with Qt's streaming XML classes.
 * SoapRequest and SoapAction produce the body and the header for one operation. ParseSoapAnswer
 * walks an answer once, in document order, from the root Envelope to the first Body and then to
 * that Body's first child. That child is read either as a Fault or, by ReadResponse, as the
 * operation's result, and nothing after it is read.
 */
#include "services/Soap.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace quorix::services {

namespace {

const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString EncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString SchemaNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString InstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Skips to the next start element inside the current element; false at its end.
bool NextChild(QXmlStreamReader &xml)
{
    // Characters, comments and processing instructions are passed over. When the reader sits on a
    // start element, the first start found is a child and the first end found is that element's
    // own end.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            return true;
        if (xml.isEndElement())
            return false;
    }
    // The input ran out, or the reader stopped on an error, which ParseSoapAnswer reports later.
    return false;
}

// The child elements of the current element: name and whole text of each, and every
// "ResultArray" element found at any depth. Leaves the reader at the element's end.
void ReadResponse(QXmlStreamReader &xml, SoapAnswer &answer, QStringList &firstChildItems)
{
    // depth counts the open elements below the response element: 1 is a child, 2 a grandchild, and
    // 0 is the response element itself, whose end ends the loop.
    int depth = 0;
    QString childText;
    QStringList grandChildren;
    QString grandChildText;
    bool inResultArray = false;
    QString resultArrayText;
    int resultArrayDepth = 0;
    bool firstChild = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // Only the outermost ResultArray is tracked; a nested one adds to its text instead of
            // giving a separate item.
            if (!inResultArray && xml.name() == QLatin1String("ResultArray")) {
                inResultArray = true;
                resultArrayDepth = depth;
                resultArrayText.clear();
            }
            if (depth == 2)
                grandChildText.clear();
        } else if (xml.isCharacters()) {
            // Text at any depth under a child counts towards that child, so a child's text is its
            // whole text content, nested elements included.
            const QString text = xml.text().toString();
            if (depth >= 1)
                childText += text;
            if (depth >= 2)
                grandChildText += text;
            if (inResultArray)
                resultArrayText += text;
        } else if (xml.isEndElement()) {
            if (depth == 0)
                return;
            // An item is the complete text of one ResultArray, so a ResultArray holding "a" and
            // then an element holding "b" gives "ab".
            if (inResultArray && depth == resultArrayDepth) {
                answer.items << resultArrayText;
                inResultArray = false;
            }
            // Grandchildren are collected only for the first child; they become the wrapped array.
            if (depth == 2 && firstChild)
                grandChildren << grandChildText;
            if (depth == 1) {
                // Later children are read but change nothing in the answer.
                if (firstChild) {
                    answer.text = childText;
                    firstChildItems = grandChildren;
                }
                firstChild = false;
                childText.clear();
            }
            --depth;
        }
    }
}

} // namespace

QByteArray SoapRequest(const QString &ns, const QString &operation,
                       const QList<QPair<QString, QString>> &parameters)
{
    // Namespaces declared with writeNamespace go onto the next start element, so all four prefixes
    // are declared on the Envelope.
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(EnvelopeNs, QStringLiteral("SOAP-ENV"));
    xml.writeNamespace(EncodingNs, QStringLiteral("SOAP-ENC"));
    xml.writeNamespace(SchemaNs, QStringLiteral("xsd"));
    xml.writeNamespace(InstanceNs, QStringLiteral("xsi"));
    xml.writeStartElement(EnvelopeNs, QStringLiteral("Envelope"));
    xml.writeStartElement(EnvelopeNs, QStringLiteral("Body"));
    // encodingStyle is placed on Body and qualified with the envelope prefix.
    xml.writeAttribute(EnvelopeNs, QStringLiteral("encodingStyle"), EncodingNs);
    // The operation's namespace is declared on the operation's element itself.
    xml.writeStartElement(QStringLiteral("NS1:") + operation);
    xml.writeAttribute(QStringLiteral("xmlns:NS1"), ns);
    for (const auto &[name, value] : parameters) {
        // Parameter elements carry no prefix, and each is typed xsd:string whatever its value;
        // writeCharacters escapes markup characters.
        xml.writeStartElement(name);
        xml.writeAttribute(InstanceNs, QStringLiteral("type"), QStringLiteral("xsd:string"));
        xml.writeCharacters(value);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // A trailing newline left by the writer is dropped, so the body ends at the closing Envelope
    // tag.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

QByteArray SoapAction(const QString &ns, const QString &operation)
{
    // "urn:x" and "Auth" give the bytes "urn:x/Auth", quotes included.
    return '"' + (ns + QLatin1Char('/') + operation).toUtf8() + '"';
}

Expected<SoapAnswer> ParseSoapAnswer(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    SoapAnswer answer;
    bool sawEnvelope = false;
    bool sawBody = false;
    // The root element must be Envelope in the SOAP envelope namespace; a root with any other name
    // or namespace leaves sawEnvelope false.
    if (NextChild(xml) && xml.name() == QLatin1String("Envelope")
        && xml.namespaceUri() == EnvelopeNs) {
        sawEnvelope = true;
        while (NextChild(xml)) {
            // Header and any other child that is not Body are skipped whole.
            if (xml.name() != QLatin1String("Body") || xml.namespaceUri() != EnvelopeNs) {
                xml.skipCurrentElement();
                continue;
            }
            sawBody = true;
            // A Body with no child element still counts as a body and gives an answer with every
            // field empty.
            if (NextChild(xml)) {
                if (xml.name() == QLatin1String("Fault") && xml.namespaceUri() == EnvelopeNs) {
                    answer.fault = true;
                    // readElementText leaves the reader on the child's end element, so NextChild
                    // then moves to the next sibling; children other than faultcode and
                    // faultstring are ignored.
                    while (NextChild(xml)) {
                        const QString name = xml.name().toString();
                        const QString text =
                            xml.readElementText(QXmlStreamReader::IncludeChildElements);
                        if (name == QLatin1String("faultcode"))
                            answer.faultCode = text.trimmed();
                        else if (name == QLatin1String("faultstring"))
                            answer.faultString = text.trimmed();
                    }
                } else {
                    QStringList wrapped;
                    ReadResponse(xml, answer, wrapped);
                    // Inline ResultArray items take precedence; the wrapped list is used only when
                    // no ResultArray was found.
                    if (answer.items.isEmpty())
                        answer.items = wrapped;
                }
            }
            // Only the first Body is read; the rest of the document is not parsed.
            break;
        }
    }
    // Checked before the envelope test, so a malformed answer reports the parser's message and
    // position rather than a missing envelope.
    if (xml.hasError())
        return Error{QStringLiteral("the answer is not well-formed XML: %1 (line %2, column %3)")
                         .arg(xml.errorString())
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber())};
    if (!sawEnvelope || !sawBody)
        return Error{QStringLiteral("the answer is not a SOAP envelope with a body")};
    return answer;
}

} // namespace quorix::services
