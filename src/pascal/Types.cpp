/*
 * Classifies static types for the compiler, builds readable type names for messages, and looks up
 * members of bound classes along their ancestor chain. Each predicate treats a null type as
 * belonging to no group.
 */
#include "Types.h"

namespace quorix::pascal {

bool isOrdinal(const Type* t)
{
    if (!t) return false;
    switch (t->kind) {
    // Boolean, Char and Enum are ordinal but not integer types; that is the only difference
    // between isOrdinal and isIntegerType.
    case TypeKind::Integer: case TypeKind::Int64: case TypeKind::Cardinal: case TypeKind::Byte: case TypeKind::QWord:
    case TypeKind::Word: case TypeKind::ShortInt: case TypeKind::SmallInt: case TypeKind::Boolean:
    case TypeKind::Char: case TypeKind::Enum:
        return true;
    default: return false;
    }
}

bool isIntegerType(const Type* t)
{
    if (!t) return false;
    switch (t->kind) {
    case TypeKind::Integer: case TypeKind::Int64: case TypeKind::Cardinal: case TypeKind::Byte: case TypeKind::QWord:
    case TypeKind::Word: case TypeKind::ShortInt: case TypeKind::SmallInt:
        return true;
    default: return false;
    }
}

bool isFloatType(const Type* t)
{
    // Currency and DateTime count as floating types here.
    return t && (t->kind == TypeKind::Double || t->kind == TypeKind::Currency || t->kind == TypeKind::DateTime);
}

bool isStringType(const Type* t) { return t && (t->kind == TypeKind::String || t->kind == TypeKind::Char); }

QString typeDisplayName(const Type* t)
{
    if (!t) return QStringLiteral("untyped");
    // A declared name wins; only anonymous types get a structural name, built recursively, so an
    // anonymous array with a null element type reads "array of untyped".
    if (!t->name.isEmpty()) return t->name;
    switch (t->kind) {
    case TypeKind::StaticArray: case TypeKind::DynArray: case TypeKind::OpenArray:
        return QStringLiteral("array of ") + typeDisplayName(t->base);
    case TypeKind::Set: return QStringLiteral("set of ") + typeDisplayName(t->base);
    case TypeKind::Record: return QStringLiteral("record");
    case TypeKind::ProcType: return QStringLiteral("procedural type");
    case TypeKind::Nil: return QStringLiteral("nil");
    case TypeKind::Void: return QStringLiteral("procedure");
    default: return QStringLiteral("type");
    }
}

// Walks from this class towards the root; within each class props are searched before methods and
// then components, and the first hit returns with where set to the class that holds it. No match
// anywhere gives an empty Member.
ClassInfo::Member ClassInfo::find(const QString& up) const
{
    for (const ClassInfo* c = this; c; c = c->parent) {
        Member m;
        m.where = c;
        for (auto& p : c->props)
            if (p->upper == up) { m.prop = p.get(); return m; }
        for (auto& f : c->methods)
            if (f->upper == up) { m.method = f.get(); return m; }
        for (auto& comp : c->components)
            if (comp.upper == up) { m.component = &comp; return m; }
    }
    return {};
}

const PropInfo* ClassInfo::defaultProp() const
{
    // Returns the first default property found, own class before ancestors, or null.
    for (const ClassInfo* c = this; c; c = c->parent)
        for (auto& p : c->props)
            if (p->isDefault) return p.get();
    return nullptr;
}

} // namespace quorix::pascal
