#pragma once

#include <QString>
#include <QVariantList>

namespace quorix {

// How a call into the project script ended.
enum class ScriptCallOutcome {
    NotCalled, // no script, or no procedure of that name: nothing happened
    Done,
    Failed,    // the procedure raised an error (already reported): the event's follow-up stops
};

// How the engine calls a procedure of the project script by its name. Arguments passed by
// reference come back changed in args.
class ScriptCall {
public:
    virtual ~ScriptCall() = default;
    virtual ScriptCallOutcome CallProcedure(const QString &name, QVariantList &args) = 0;
};

} // namespace quorix
