#pragma once

#include <QString>

#include <variant>

namespace quorix::report {

// The value of a report expression, a field or a variable: the variant kinds report
// expressions work with. Dates are serial days since 1899-12-30 with the time as fraction.
class Value {
public:
    enum class Type { Null, Bool, Int, Float, Text, Date };

    Value() = default;
    Value(bool b) : m_type(Type::Bool), m_int(b) {}
    Value(int i) : m_type(Type::Int), m_int(i) {}
    Value(qint64 i) : m_type(Type::Int), m_int(i) {}
    Value(double d) : m_type(Type::Float), m_float(d) {}
    Value(QString s) : m_type(Type::Text), m_text(std::move(s)) {}
    static Value date(double serial)
    {
        Value v(serial);
        v.m_type = Type::Date;
        return v;
    }

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const
    {
        return m_type == Type::Int || m_type == Type::Float || m_type == Type::Date
               || m_type == Type::Bool;
    }
    bool isText() const { return m_type == Type::Text; }

    double toDouble() const;
    qint64 toInt() const;
    bool toBool() const;
    // The text a memo shows for the value when no display format applies.
    QString toText() const;

    // Comparison for =, <, > and the group conditions: numbers as numbers, otherwise texts.
    static int compare(const Value &a, const Value &b);
    bool operator==(const Value &other) const { return compare(*this, other) == 0; }

private:
    Type m_type = Type::Null;
    qint64 m_int = 0;
    double m_float = 0;
    QString m_text;
};

} // namespace quorix::report
