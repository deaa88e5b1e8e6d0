// What a script holds when it holds an engine object: a reference that knows when the object
// is gone.
//
// Script values carry a plain pointer. For the engine's Qt objects that pointer is an
// ObjectRef, never the QObject itself: the reference watches the object (QPointer), so a
// script that still holds a control freed elsewhere (its form closed, Free called through
// another variable) gets a clear script error instead of touching freed memory. One object
// has one reference while it lives, so two script values of the same object compare equal.
//
// A reference may also stand for a part of an object that is no QObject of its own (a grid's
// cell, row or column): the owner is watched, the part is named by a kind and two numbers
// or a key.
#pragma once

#include <QPointer>

class QObject;

namespace quorix::script {

struct ObjectRef {
    QPointer<QObject> object;
    bool freed = false;       // Free was called: the object is on its way out
    int part = 0;             // 0: the object itself; otherwise a kind of part (see PartRef)
    const void *key = nullptr;
    int a = 0, b = 0;
};

// The script's instance pointer for a Qt object (null for null). The same object gives the
// same pointer while it lives.
void *InstanceOf(QObject *object);
// The object behind an instance pointer. Null for nil; raises the script error "... has been
// freed" when the object is gone, so a handler never sees a dangling pointer.
QObject *ObjectOf(void *instance);
// As ObjectOf, but null instead of the error.
QObject *LiveObjectOf(void *instance);
// Whether the pointer is one of the references handed out (any other script object: false).
bool IsObjectRef(const void *instance);
// The reference itself (instance must be one).
inline ObjectRef &RefOf(void *instance) { return *static_cast<ObjectRef *>(instance); }

// A reference to part of an object: the same owner, kind, key and numbers give the same
// pointer while the owner lives.
void *PartInstance(QObject *owner, int part, const void *key, int a, int b);

// Marks the object freed for scripts at once and deletes it when control returns to the
// event loop (a control may free itself from its own event handler).
void FreeObject(void *instance);

} // namespace quorix::script
