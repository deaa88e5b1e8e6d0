#pragma once

#include <QString>

class QObject;

namespace quorix {

class Engine;

// The text of the box a control shows when one of its own queries fails: the error, the
// component as form name "." control name, the function that ran the query, and the offer
// to show the statement.
QString ComponentQueryErrorText(const QString &error, const QObject *form, const QObject *control,
                                const QString &function);

// Shows that box (no owner, caption "Error", stop icon, Yes and No); on Yes the statement
// follows in a plain message.
void ShowComponentQueryError(Engine &engine, const QString &error, const QObject *control,
                             const QString &function, const QString &sql);

// The form a control sits on: its top-level window.
const QObject *FormOf(const QObject *control);

} // namespace quorix
