// Static-type categories shared by the compiler's expression files.
#pragma once

#include "Types.h"

namespace quorix::pascal::compile {

// Coarse categories the compiler switches on; CVar is also the category of a null type, so code
// that handles variants handles untyped operands too.
enum Cat { CInt, CI64, CFlt, CStr, CBool, CEnum, CSet, CVar, CObj, CArr, CRec, CProc, COther };

inline bool isQWord(const Type* t) { return t && t->kind == TypeKind::QWord; }
inline bool isCurrency(const Type* t) { return t && t->kind == TypeKind::Currency; }

// Maps a type kind to its category: Cardinal and QWord land in CI64 rather than CInt, Char counts
// as CStr, and any kind not listed gives COther.
inline Cat cat(const Type* t)
{
    if (!t) return CVar;
    switch (t->kind) {
    case TypeKind::Integer: case TypeKind::Byte: case TypeKind::Word: case TypeKind::ShortInt: case TypeKind::SmallInt:
        return CInt;
    case TypeKind::Int64: case TypeKind::Cardinal: case TypeKind::QWord: return CI64;
    case TypeKind::Double: case TypeKind::Currency: case TypeKind::DateTime: return CFlt;
    case TypeKind::String: case TypeKind::Char: return CStr;
    case TypeKind::Boolean: return CBool;
    case TypeKind::Enum: return CEnum;
    case TypeKind::Set: return CSet;
    case TypeKind::Variant: return CVar;
    case TypeKind::Class: case TypeKind::Nil: return CObj;
    case TypeKind::StaticArray: case TypeKind::DynArray: case TypeKind::OpenArray: case TypeKind::ArrayOfConst: return CArr;
    case TypeKind::Record: return CRec;
    case TypeKind::ProcType: return CProc;
    default: return COther;
    }
}

inline bool isIntCat(Cat c) { return c == CInt || c == CI64; }
inline bool isNumCat(Cat c) { return c == CInt || c == CI64 || c == CFlt; }

// Ordinal of a constant value: a Char gives its code, a Bool gives 0 or 1, and every other value
// type returns v.i unchanged.
inline int64_t ordOf(const Value& v)
{
    switch (v.type) {
    case VType::Char: return v.ch;
    case VType::Bool: return v.b ? 1 : 0;
    default: return v.i;
    }
}


} // namespace quorix::pascal::compile
