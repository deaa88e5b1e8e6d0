/*
 * Converts values between Qt's QVariant and the script's Value. ToValue maps an unknown-type
 * variant to a default Value, every integer width to a 64-bit Int, both floating kinds to Double,
 * and all other types to text. ToVariant turns Currency and Date into their double and any other
 * unlisted Value kind into an invalid QVariant.
 */
#include "script/ValueConvert.h"

namespace quorix::script {

pascal::Value ToValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType: return pascal::Value();
    case QMetaType::Bool: return pascal::Value::fromBool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return pascal::Value::fromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return pascal::Value::fromDouble(v.toDouble());
    case QMetaType::QChar: return pascal::Value::fromString(QString(v.toChar()));
    // A null variant of any other type, such as a null QString, becomes script Null rather than
    // empty text.
    default: return v.isNull() ? pascal::Value::null() : pascal::Value::fromString(v.toString());
    }
}

QVariant ToVariant(const pascal::Value &v)
{
    using pascal::VType;
    switch (v.type) {
    case VType::Bool: return v.b;
    case VType::Int: return qlonglong(v.i);
    case VType::Double:
    case VType::Currency:
    case VType::Date: return v.d;
    case VType::Char: return QString(QChar(v.ch));
    case VType::String: return v.str();
    default: return {};
    }
}

} // namespace quorix::script
