#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quorix::services {

// SOAP 1.1, RPC style with SOAP encoding, as far as a client of a few text operations needs it.

// The request envelope of an operation in namespace ns: an element named after the operation
// holding one xsd:string element per parameter, in the given order. UTF-8.
QByteArray SoapRequest(const QString &ns, const QString &operation,
                       const QList<QPair<QString, QString>> &parameters);

// The SOAPAction header value of an operation: the namespace, "/" and the operation, quoted.
QByteArray SoapAction(const QString &ns, const QString &operation);

// An answer read back. A fault is kept apart from an answer that cannot be read.
struct SoapAnswer {
    bool fault = false;
    QString faultCode;
    QString faultString;
    // The result of a text operation: the text of the response element's first child.
    QString text;
    // The result of an array operation: the "ResultArray" elements inside the response element
    // (an inline array), or else the child elements of its first child (a wrapped array).
    QStringList items;
};

// Reads a response envelope; an error when it is not well-formed XML or has no SOAP body.
Expected<SoapAnswer> ParseSoapAnswer(const QByteArray &xml);

} // namespace quorix::services
