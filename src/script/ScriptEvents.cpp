/*
 * Stores per-object event procedures under the object and the upper-cased event name. Each object
 * gets one destroyed connection, which drops all of that object's entries when it goes away.
 */
#include "script/ScriptEvents.h"

namespace quorix::script {

ScriptEvents::~ScriptEvents()
{
    // The connections are cut first because each destroyed handler captures this store.
    for (const QMetaObject::Connection &c : std::as_const(m_watched))
        QObject::disconnect(c);
}

void ScriptEvents::assign(QObject *object, const QString &event, const pascal::Value &value)
{
    if (!object)
        return;
    const Key key{object, event.toUpper()};
    // Any value that is not a procedure is stored as nil, so state reports Removed rather than
    // NotAssigned.
    m_assigned.insert(key, value.type == pascal::VType::Proc ? value : pascal::Value::nil());
    if (!m_watched.contains(object)) {
        // An object that goes away takes its assignments with it.
        m_watched.insert(object, QObject::connect(object, &QObject::destroyed, [this, object] {
                             m_assigned.removeIf([object](const auto &it) { return it.key().object == object; });
                             m_watched.remove(object);
                         }));
    }
    if (m_onAssign)
        m_onAssign(object, key.event);
}

ScriptEvents::State ScriptEvents::state(const QObject *object, const QString &event) const
{
    // Returns at once while no script has assigned anything.
    if (m_assigned.isEmpty())
        return State::NotAssigned;
    auto it = m_assigned.constFind(Key{object, event.toUpper()});
    if (it == m_assigned.constEnd())
        return State::NotAssigned;
    return it->type == pascal::VType::Proc ? State::Procedure : State::Removed;
}

pascal::Value ScriptEvents::procedure(const QObject *object, const QString &event) const
{
    auto it = m_assigned.constFind(Key{object, event.toUpper()});
    // An entry stored as nil also yields nil here; only state tells it apart from having no entry.
    return it == m_assigned.constEnd() ? pascal::Value::nil() : *it;
}

} // namespace quorix::script
