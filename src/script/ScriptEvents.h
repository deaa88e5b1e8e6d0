// Procedures a running script assigned to events of objects (Edit1.OnChange := MyChange).
//
// An assignment replaces the object's configured handler for that event together with the
// engine's follow-up; assigning nil removes the handler entirely. The event routing asks
// this store first for every event it routes.
#pragma once

#include "pascal/Value.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace quorix::script {

class ScriptEvents {
public:
    enum class State { NotAssigned, Procedure, Removed };

    ScriptEvents() = default;
    ~ScriptEvents();
    ScriptEvents(const ScriptEvents &) = delete;
    ScriptEvents &operator=(const ScriptEvents &) = delete;

    // value: a procedure (Proc) or nil; anything else counts as nil.
    void assign(QObject *object, const QString &event, const pascal::Value &value);
    State state(const QObject *object, const QString &event) const;
    // The assigned procedure, or nil.
    pascal::Value procedure(const QObject *object, const QString &event) const;
    bool empty() const { return m_assigned.isEmpty(); }
    // Told of every assignment (the event's name in upper case), for events that need their
    // platform side connected when a procedure is first assigned.
    void setOnAssign(std::function<void(QObject *object, const QString &event)> notify)
    {
        m_onAssign = std::move(notify);
    }

private:
    struct Key {
        const QObject *object;
        QString event; // upper case
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.object, k.event); }

    QHash<Key, pascal::Value> m_assigned;
    QHash<const QObject *, QMetaObject::Connection> m_watched;
    std::function<void(QObject *, const QString &)> m_onAssign;
};

} // namespace quorix::script
