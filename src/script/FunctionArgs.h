// Reading the arguments of a global function the way the script's own variant rules read them,
// with the number and date formats of the project script.
#pragma once

#include "pascal/Engine.h"
#include "pascal/Value.h"
#include "script/ScriptHost.h"

#include <QString>

namespace quorix::script {

class FunctionArgs {
public:
    FunctionArgs(ScriptHost &host, pascal::HostCall &call) : m_call(call), m_formats(host.script().formatSettings()) {}

    const pascal::Value &operator[](size_t i) const { return m_call.args[i]; }
    size_t size() const { return m_call.args.size(); }

    QString text(size_t i) const { return pascal::variant::toStr(at(i), m_formats); }
    int64_t integer(size_t i) const { return pascal::variant::toInt(at(i), m_formats); }
    double number(size_t i) const { return pascal::variant::toDouble(at(i), m_formats); }
    bool boolean(size_t i) const { return pascal::variant::toBool(at(i), m_formats); }
    // Writes a var argument back.
    void set(size_t i, pascal::Value value) { m_call.args[i] = std::move(value); }

private:
    const pascal::Value &at(size_t i) const
    {
        static const pascal::Value empty;
        return i < m_call.args.size() ? m_call.args[i] : empty;
    }

    pascal::HostCall &m_call;
    const pascal::FormatSettings &m_formats;
};

} // namespace quorix::script
