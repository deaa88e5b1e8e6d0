#include "script/ObjectRef.h"

#include "pascal/Value.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

namespace quorix::script {

namespace {

struct RefKey {
    const QObject *object;
    int part;
    const void *key;
    int a, b;
    bool operator==(const RefKey &) const = default;
};
size_t qHash(const RefKey &k, size_t seed) { return qHashMulti(seed, k.object, k.part, k.key, k.a, k.b); }

// References live as long as the process: a script may keep one after its object is gone.
// A reference whose object died is dropped from the lookup, so an object later created at
// the same address gets a fresh one.
struct RefStore {
    QHash<RefKey, ObjectRef *> byObject;
    QSet<const void *> all;
    std::vector<std::unique_ptr<ObjectRef>> refs;

    ObjectRef *get(QObject *owner, int part, const void *key, int a, int b)
    {
        const RefKey k{owner, part, key, a, b};
        auto it = byObject.find(k);
        if (it != byObject.end() && it.value()->object == owner && !it.value()->freed)
            return it.value();
        auto ref = std::make_unique<ObjectRef>();
        ref->object = owner;
        ref->part = part;
        ref->key = key;
        ref->a = a;
        ref->b = b;
        ObjectRef *p = ref.get();
        refs.push_back(std::move(ref));
        all.insert(p);
        byObject.insert(k, p);
        return p;
    }
};

RefStore &Store()
{
    static RefStore store;
    return store;
}

} // namespace

void *InstanceOf(QObject *object)
{
    return object ? Store().get(object, 0, nullptr, 0, 0) : nullptr;
}

void *PartInstance(QObject *owner, int part, const void *key, int a, int b)
{
    return owner ? Store().get(owner, part, key, a, b) : nullptr;
}

QObject *LiveObjectOf(void *instance)
{
    if (!instance)
        return nullptr;
    ObjectRef &ref = RefOf(instance);
    return ref.freed ? nullptr : ref.object.data();
}

QObject *ObjectOf(void *instance)
{
    if (!instance)
        return nullptr;
    QObject *o = LiveObjectOf(instance);
    if (!o)
        pascal::raiseError(QStringLiteral("The object has been freed and can no longer be used"),
                           QStringLiteral("EAccessViolation"));
    return o;
}

bool IsObjectRef(const void *instance)
{
    return instance && Store().all.contains(instance);
}

void FreeObject(void *instance)
{
    if (!IsObjectRef(instance))
        return;
    ObjectRef &ref = RefOf(instance);
    QObject *o = ref.object.data();
    if (!o || ref.freed || ref.part != 0)
        return;
    // Every reference to the object or its parts is dead for scripts from now on.
    for (auto it = Store().byObject.begin(); it != Store().byObject.end();) {
        if (it.key().object == o) {
            it.value()->freed = true;
            it = Store().byObject.erase(it);
        } else {
            ++it;
        }
    }
    ref.freed = true;
    if (o->isWidgetType())
        static_cast<QWidget *>(o)->hide();
    o->setObjectName(QString());
    o->deleteLater();
}

} // namespace quorix::script
