// The compiled form: register code per routine, a constant pool, run-time type
// descriptors, and an import table that names everything bound from outside
// (standard library, host routines, classes, members, objects), so a compiled
// program can be linked again without its source.
#pragma once

#include "Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quorix::pascal {

// R = registers of the current frame, K = constants, G = globals, I = imports.
#define QX_OPCODES(X) \
    X(Nop) X(Move) X(Take) X(LoadK) X(RefK) X(LoadPG) X(StorePG) X(RefPG) X(LoadI) X(LoadNil) X(LoadG) X(StoreG) X(LoadUp) X(StoreUp) \
    X(LoadRef) X(StoreRef) X(RefL) X(RefG) X(RefUp) X(RefIndex) X(RefField) \
    X(Index) X(Field) X(SetChar) \
    X(AddI) X(SubI) X(MulI) X(DivI) X(ModI) X(AddL) X(SubL) X(MulL) X(DivL) X(ModL) \
    X(AddIK) X(AddLK) X(AndI) X(OrI) X(XorI) X(Shl) X(Shr) X(NotI) X(NegI) X(NegL) \
    X(AddD) X(SubD) X(MulD) X(DivD) X(NegD) X(NotB) X(XorB) \
    X(Concat) X(ConcatN) X(Append) X(AppendG) \
    X(EqI) X(NeI) X(LtI) X(LeI) X(GtI) X(GeI) X(EqD) X(NeD) X(LtD) X(LeD) X(GtD) X(GeD) \
    X(EqS) X(NeS) X(LtS) X(LeS) X(GtS) X(GeS) \
    X(VArith) X(VNeg) X(VNot) X(VEq) X(VNe) X(VLt) X(VLe) X(VGt) X(VGe) \
    X(Jmp) X(JT) X(JF) X(JEqI) X(JNeI) X(JLtI) X(JLeI) X(JGtI) X(JGeI) \
    X(JEqIK) X(JNeIK) X(JLtIK) X(JLeIK) X(JGtIK) X(JGeIK) X(ForI) X(ForD) \
    X(I2D) X(ToDbl) X(Wrap) X(V2I) X(V2D) X(V2S) X(V2B) X(V2C) X(C2S) X(C2I) X(I2C) X(B2I) X(I2B) X(ToCur) X(ToDate) \
    X(SetNew) X(SetAdd) X(SetAddRange) X(SetUnion) X(SetDiff) X(SetInter) X(SetIn) X(SetEq) X(SetLe) \
    X(Call) X(CallN) X(CallV) X(Ret) \
    X(GetProp) X(SetProp) X(GetIProp) X(SetIProp) X(GetMember) X(SetMember) X(CallMember) \
    X(Construct) X(LoadImport) X(IsClass) X(AsClass) X(LoadProc) \
    X(Init) X(InitG) X(NewArray) X(SetLen) X(Length) X(High) X(Low) X(CopyValue) \
    X(TryExcept) X(TryFinally) X(PopH) X(EndFin) X(Raise) X(Reraise) X(ExcEnter) X(ExcLeave) \
    X(Write) X(WriteLn) X(IterLen) X(IterGet) \
    X(DivU) X(ModU) X(CmpU) X(U2D) X(U2S)

enum class Op : uint8_t {
#define QX_ENUM(n) n,
    QX_OPCODES(QX_ENUM)
#undef QX_ENUM
    Count
};

struct Instr {
    Op op = Op::Nop;
    uint8_t x = 0;   // small operand: variant operator, shift width
    int32_t a = 0, b = 0, c = 0;
};

struct FuncInfo {
    QString name;
    int nParams = 0;
    int frameSize = 1;
    int depth = 0;            // 0 = top level
    bool isFunction = false;
    std::vector<uint8_t> paramModes;   // PMode per parameter
    std::vector<int32_t> paramInits;   // InitKind per parameter: how a host argument is converted
    std::vector<Instr> code;
    std::vector<int32_t> lines;        // per instruction: line << 12 | col (col clipped), file in files
    std::vector<int16_t> fileOf;       // per instruction: file index
};

enum class ImportKind : uint8_t { Function, Method, Prop, Class, Object, Component, ParentVar };

struct Import {
    ImportKind kind = ImportKind::Function;
    QString owner;   // class name (Method, Prop, Class, Component)
    QString name;    // upper case
};

// Describes a record or static array so variables of it can be made.
struct RtType {
    bool isRecord = true;
    std::vector<int32_t> fieldInits;  // record: InitKind per field
    int64_t low = 0, count = 0;       // static array
    int32_t elemInit = 0;
};

struct Program {
    static constexpr uint32_t kFormatVersion = 1;
    std::vector<FuncInfo> funcs;       // funcs[0] is the main block
    std::vector<Value> consts;
    std::vector<int32_t> globalInits;  // InitKind per global
    std::vector<int32_t> globalConst;  // constant index giving a starting value, -1 none
    std::vector<QString> globalNames;  // upper case, for child scripts
    std::vector<RtType> rtTypes;
    std::vector<Import> imports;
    QStringList files;
};

const char* opName(Op op);

} // namespace quorix::pascal

namespace quorix::pascal {
// A readable listing of the program, for the runner's -d switch and for debugging.
QString disassemble(const Program& prog);
}
