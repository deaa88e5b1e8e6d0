#pragma once

#include <QString>
#include <QVariantList>

namespace quorix {

// How the engine calls a procedure of the project script by its name. Arguments passed by
// reference come back changed in args. A project without a script, or a script without that
// procedure, finds none: the call returns false and changes nothing.
class ScriptCall {
public:
    virtual ~ScriptCall() = default;
    virtual bool CallProcedure(const QString &name, QVariantList &args) = 0;
};

} // namespace quorix
