/*
 * Turns a Program into a flat little-endian byte image and back, and checks a loaded Program
 * before it runs. serializeProgram drives Writer through a fixed order: magic, format version,
 * file names, constants, globals, run-time type descriptors, imports, routines with their
 * instructions, and an end marker. deserializeProgram drives Reader through the same order, so a
 * change to one must be mirrored in the other. Reader never throws: a short read or an implausible
 * count sets its bad flag, later reads return zeros, and loops stop early. verifyProgram then
 * checks the indices and sizes of an already decoded Program against each other.
 */
#include "Serializer.h"

#include "Types.h"
#include "Vm.h"

#include <cstring>

namespace quorix::pascal {

namespace {

constexpr char kMagic[4] = {'Q', 'X', 'P', 'S'};
// Nested array and record constants are bounded so a crafted file cannot recurse deeply.
constexpr int kMaxValueDepth = 32;

// Appends fixed-width little-endian fields to data; it has no error path, and the width of each
// field must match what Reader reads back.
class Writer {
public:
    QByteArray data;
    void u8(uint8_t v) { data.append(char(v)); }
    // Least significant byte first: 0x01020304 is appended as 04 03 02 01.
    void u32(uint32_t v) { for (int i = 0; i < 4; ++i) data.append(char((v >> (8 * i)) & 0xFF)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    // Low 32-bit word first, then the high word, going through unsigned so negative values keep
    // their bit pattern.
    void i64(int64_t v) { u32(uint32_t(uint64_t(v))); u32(uint32_t(uint64_t(v) >> 32)); }
    // Stores the IEEE bit pattern, so NaN payloads and negative zero come back unchanged.
    void f64(double d) { int64_t v; std::memcpy(&v, &d, 8); i64(v); }
    void str(const QString& s)
    {
        // The count is of UTF-16 code units, not bytes; each unit follows as two bytes, low first,
        // so "ab" takes 4 + 4 bytes.
        u32(uint32_t(s.size()));
        for (QChar c : s) { u8(uint8_t(c.unicode() & 0xFF)); u8(uint8_t(c.unicode() >> 8)); }
    }
    // Writes a type tag byte and then a payload whose layout depends on the tag; arrays and
    // records recurse once per element.
    void value(const Value& v)
    {
        u8(uint8_t(v.type));
        switch (v.type) {
        case VType::Bool: u8(v.b); break;
        case VType::Int: i64(v.i); break;
        // Date shares the double payload; only the tag tells them apart on reading.
        case VType::Double: case VType::Date: f64(v.d); break;
        // Currency goes out as its scaled integer, so nothing is rounded on the way.
        case VType::Currency: i64(v.i); break;
        case VType::Char: u32(v.ch); break;
        case VType::String: str(v.s); break;
        case VType::Set:
            // The 256-member set becomes 32 bytes: byte i/8 holds members i to i+7, member i+k in
            // bit k.
            for (int i = 0; i < 256; i += 8) {
                uint8_t b = 0;
                for (int k = 0; k < 8; ++k) if (asSet(v)->bits.test(size_t(i + k))) b |= uint8_t(1 << k);
                u8(b);
            }
            break;
        case VType::Array: {
            ArrayObj* a = asArray(v);
            // The static flag and lower bound precede the items, so Reader sets the array's bounds
            // before reading the elements.
            u8(a->isStatic);
            i64(a->low);
            u32(uint32_t(a->items.size()));
            for (const Value& x : a->items) value(x);
            break;
        }
        case VType::Record: {
            RecordObj* r = asRecord(v);
            u32(uint32_t(r->fields.size()));
            for (const Value& x : r->fields) value(x);
            break;
        }
        // Only the tag goes out, so an object constant always reads back as nil.
        default: break;   // Empty, Null, nil object
        }
    }
};

// Reads the fields Writer produced from a borrowed byte array; the array must outlive the Reader,
// which keeps only a reference.
class Reader {
public:
    explicit Reader(const QByteArray& d) : data(d) {}
    const QByteArray& data;
    // Read position; deserializeProgram moves it past the magic before the first read.
    qsizetype pos = 0;
    // Sticky failure flag: once set, need refuses every read, so each reader returns 0 or empty
    // and callers only test it at loop heads and at the end.
    bool bad = false;

    qsizetype left() const { return data.size() - pos; }
    // A negative n also counts as damage, which catches sizes computed from corrupt counts.
    bool need(qsizetype n) { if (bad || n < 0 || left() < n) { bad = true; return false; } return true; }
    uint8_t u8() { if (!need(1)) return 0; return uint8_t(data[pos++]); }
    uint32_t u32() { if (!need(4)) return 0; uint32_t v = 0; for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(data[pos++])) << (8 * i); return v; }
    int32_t i32() { return int32_t(u32()); }
    // Both halves go through u32, so a short read leaves bad set and yields 0 rather than half a
    // value.
    int64_t i64() { uint64_t lo = u32(); uint64_t hi = u32(); return int64_t(lo | (hi << 32)); }
    double f64() { int64_t v = i64(); double d; std::memcpy(&d, &v, 8); return d; }
    // A count of elements that each take at least `minBytes`: larger than the rest of the file means damage.
    uint32_t count(qsizetype minBytes) { uint32_t n = u32(); if (qsizetype(n) * minBytes > left()) { bad = true; return 0; } return n; }
    QString str()
    {
        // Every code unit takes two bytes, so count(2) rejects a length needing more bytes than
        // remain before the string is allocated.
        uint32_t n = count(2);
        if (bad) return {};
        QString s(qsizetype(n), Qt::Uninitialized);
        // Bytes are combined low first, the inverse of Writer::str.
        for (uint32_t i = 0; i < n; ++i) { uint16_t lo = u8(), hi = u8(); s[qsizetype(i)] = QChar(char16_t(lo | (hi << 8))); }
        return s;
    }
    Value value(int depth)
    {
        // Top-level constants start at depth 0, so elements can nest kMaxValueDepth levels below
        // them; one level more marks the file bad.
        if (depth > kMaxValueDepth) { bad = true; return {}; }
        VType t = VType(u8());
        switch (t) {
        case VType::Empty: return Value();
        case VType::Null: return Value::null();
        case VType::Bool: return Value::fromBool(u8() != 0);
        case VType::Int: return Value::fromInt(i64());
        case VType::Double: return Value::fromDouble(f64());
        case VType::Currency: return Value::fromCurrencyScaled(i64());
        case VType::Date: return Value::fromDate(f64());
        case VType::Char: return Value::fromChar(char16_t(u32()));
        case VType::String: return Value::fromString(str());
        case VType::Object: return Value::nil();
        case VType::Set: {
            std::bitset<256> bits;
            for (int i = 0; i < 256; i += 8) {
                uint8_t b = u8();
                for (int k = 0; k < 8; ++k) if (b & (1 << k)) bits.set(size_t(i + k));
            }
            return makeSet(bits);
        }
        case VType::Array: {
            // The object is handed to a Value at once, so it is owned by v while elements are
            // read, including when reading fails part way.
            auto* a = new ArrayObj;
            Value v = Value::fromHeap(VType::Array, a);
            a->isStatic = u8() != 0;
            a->low = i64();
            // Each element needs at least its tag byte, hence count(1).
            uint32_t n = count(1);
            for (uint32_t i = 0; i < n && !bad; ++i) a->items.push_back(value(depth + 1));
            return v;
        }
        case VType::Record: {
            auto* r = new RecordObj;
            Value v = Value::fromHeap(VType::Record, r);
            uint32_t n = count(1);
            for (uint32_t i = 0; i < n && !bad; ++i) r->fields.push_back(value(depth + 1));
            return v;
        }
        // An unknown tag marks the file damaged instead of guessing a layout.
        default: bad = true; return {};
        }
    }
};

} // namespace

// Must be read field for field by deserializeProgram; a field added here without the matching read
// makes every image fail the end-marker test.
QByteArray serializeProgram(const Program& p)
{
    Writer w;
    w.data.append(kMagic, 4);
    w.u32(Program::kFormatVersion);
    w.u32(uint32_t(p.files.size()));
    for (const QString& f : p.files) w.str(f);
    w.u32(uint32_t(p.consts.size()));
    for (const Value& v : p.consts) w.value(v);
    w.u32(uint32_t(p.globalInits.size()));
    // Globals are stored as one record per index, taken from three parallel vectors of the same
    // length.
    for (size_t i = 0; i < p.globalInits.size(); ++i) {
        w.i32(p.globalInits[i]);
        w.i32(p.globalConst[i]);
        w.str(p.globalNames[i]);
    }
    w.u32(uint32_t(p.rtTypes.size()));
    for (const RtType& t : p.rtTypes) {
        w.u8(t.isRecord);
        w.u32(uint32_t(t.fieldInits.size()));
        for (int32_t k : t.fieldInits) w.i32(k);
        w.i64(t.low);
        w.i64(t.count);
        w.i32(t.elemInit);
    }
    w.u32(uint32_t(p.imports.size()));
    for (const Import& im : p.imports) {
        w.u8(uint8_t(im.kind));
        w.str(im.owner);
        w.str(im.name);
    }
    w.u32(uint32_t(p.funcs.size()));
    for (const FuncInfo& f : p.funcs) {
        w.str(f.name);
        w.i32(f.nParams);
        w.i32(f.frameSize);
        w.i32(f.depth);
        w.u8(f.isFunction);
        // Parameter modes and initialisers have no count of their own: nParams, written just
        // above, tells the reader how many pairs follow.
        for (int i = 0; i < f.nParams; ++i) { w.u8(f.paramModes[size_t(i)]); w.i32(f.paramInits[size_t(i)]); }
        w.u32(uint32_t(f.code.size()));
        for (size_t i = 0; i < f.code.size(); ++i) {
            const Instr& in = f.code[i];
            w.u8(uint8_t(in.op));
            w.u8(in.x);
            w.i32(in.a);
            w.i32(in.b);
            w.i32(in.c);
            w.i32(f.lines[i]);
            // fileOf is kept as its 16-bit pattern in a 32-bit field; reading narrows it back, so
            // -1 survives as -1.
            w.u32(uint32_t(uint16_t(f.fileOf[i])));
        }
    }
    // Lets the reader tell a complete image from one cut off exactly at a record boundary.
    w.u32(0x454E4421);   // end marker
    return w.data;
}

// On success p holds the decoded program; on failure error is set and p may be partly filled, so
// callers test the result before using p. Checks of the content itself are left to verifyProgram.
bool deserializeProgram(const QByteArray& data, Program& p, QString& error)
{
    // Eight bytes cover the magic and the version, the minimum before anything can be read.
    if (data.size() < 8 || std::memcmp(data.constData(), kMagic, 4) != 0) {
        error = QStringLiteral("Not a compiled script");
        return false;
    }
    Reader r(data);
    r.pos = 4;
    uint32_t version = r.u32();
    if (version != Program::kFormatVersion) {
        // A version mismatch is reported apart from damage, since such a file is intact but meant
        // for another engine.
        error = QStringLiteral("Compiled script of version %1; this engine reads version %2").arg(version).arg(Program::kFormatVersion);
        return false;
    }
    // Clears what p held, so every vector below is filled from empty.
    p = Program{};
    // Each minimum passed to count is the smallest encoding of one entry: a file name is at least
    // its 4-byte length.
    uint32_t n = r.count(4);
    for (uint32_t i = 0; i < n && !r.bad; ++i) p.files << r.str();
    n = r.count(1);
    for (uint32_t i = 0; i < n && !r.bad; ++i) p.consts.push_back(r.value(0));
    // A global takes two i32 fields and a string length: 4 + 4 + 4 = 12 bytes.
    n = r.count(12);
    for (uint32_t i = 0; i < n && !r.bad; ++i) {
        p.globalInits.push_back(r.i32());
        p.globalConst.push_back(r.i32());
        p.globalNames.push_back(r.str());
    }
    // A type descriptor takes flag 1, field count 4, low 8, count 8 and elemInit 4: 25 bytes with
    // no fields.
    n = r.count(25);
    for (uint32_t i = 0; i < n && !r.bad; ++i) {
        RtType t;
        t.isRecord = r.u8() != 0;
        uint32_t k = r.count(4);
        for (uint32_t j = 0; j < k && !r.bad; ++j) t.fieldInits.push_back(r.i32());
        t.low = r.i64();
        t.count = r.i64();
        t.elemInit = r.i32();
        p.rtTypes.push_back(std::move(t));
    }
    // An import takes its kind byte and two string lengths: 1 + 4 + 4 = 9 bytes.
    n = r.count(9);
    for (uint32_t i = 0; i < n && !r.bad; ++i) {
        Import im;
        uint8_t k = r.u8();
        // Kinds above ParentVar have no ImportKind, so only named kinds are ever stored.
        if (k > uint8_t(ImportKind::ParentVar)) r.bad = true;
        im.kind = ImportKind(k);
        im.owner = r.str();
        im.name = r.str();
        p.imports.push_back(im);
    }
    // A routine header is a name length 4, three i32 fields 12 and a flag 1: 17 bytes.
    n = r.count(17);
    for (uint32_t i = 0; i < n && !r.bad; ++i) {
        FuncInfo f;
        f.name = r.str();
        f.nParams = r.i32();
        f.frameSize = r.i32();
        f.depth = r.i32();
        f.isFunction = r.u8() != 0;
        // nParams is a signed field from the file, so it is bounded and 5 bytes per pair (mode
        // byte plus i32) are required before the loop grows any vector; nParams 3 needs 15
        // remaining bytes.
        if (f.nParams < 0 || f.nParams > 10000 || !r.need(qsizetype(f.nParams) * 5)) { r.bad = true; break; }
        for (int k = 0; k < f.nParams; ++k) { f.paramModes.push_back(r.u8()); f.paramInits.push_back(r.i32()); }
        uint32_t m = r.count(22);
        f.code.reserve(m);
        for (uint32_t k = 0; k < m && !r.bad; ++k) {
            Instr in;
            uint8_t op = r.u8();
            // Op::Count and above are not opcodes; this keeps every decoded op inside the switch
            // in verifyProgram.
            if (op >= uint8_t(Op::Count)) r.bad = true;
            in.op = Op(op);
            in.x = r.u8();
            in.a = r.i32();
            in.b = r.i32();
            in.c = r.i32();
            f.code.push_back(in);
            f.lines.push_back(r.i32());
            f.fileOf.push_back(int16_t(r.u32()));
        }
        p.funcs.push_back(std::move(f));
    }
    if (!r.bad && r.u32() != 0x454E4421) r.bad = true;
    // Bytes after the end marker also count as damage, so the image must be consumed exactly.
    if (r.bad || r.left() != 0) {
        error = QStringLiteral("Compiled script is damaged");
        return false;
    }
    return true;
}

// Checks before running that every index in the program refers to something that exists and that
// memory sizes stay bounded, returning at the first problem with a short reason in error.
// Instructions are checked only for operand ranges.
bool verifyProgram(const Program& p, QString& error)
{
    auto bad = [&](const QString& what) { error = QStringLiteral("Compiled script is damaged: %1").arg(what); return false; };
    // Routine 0 is the main block: Call and LoadProc below accept only indices above 0.
    if (p.funcs.empty()) return bad(QStringLiteral("no main block"));
    if (p.globalConst.size() != p.globalInits.size() || p.globalNames.size() != p.globalInits.size()) return bad(QStringLiteral("globals"));
    const int nK = int(p.consts.size()), nG = int(p.globalInits.size()), nI = int(p.imports.size()), nF = int(p.funcs.size());
    // Values below kFirstRtType are built-in starting kinds; k from kFirstRtType on names
    // descriptor k - kFirstRtType, which must be below `below`. With kFirstRtType 16 and below 3,
    // 18 passes and 19 fails.
    auto initOk = [&](int32_t k, size_t below) { return (k >= 0 && k < kFirstRtType) || (k >= kFirstRtType && size_t(k - kFirstRtType) < below); };
    // Descriptors may only refer to earlier ones (no cycles); sizes stay bounded.
    std::vector<int64_t> cells(p.rtTypes.size(), 1);
    std::vector<int> nest(p.rtTypes.size(), 1);
    for (size_t i = 0; i < p.rtTypes.size(); ++i) {
        const RtType& t = p.rtTypes[i];
        // A built-in kind takes one cell; a descriptor takes the total already computed for it,
        // which exists because only earlier ones may be named.
        auto sizeOf = [&](int32_t k) { return k >= kFirstRtType ? cells[size_t(k - kFirstRtType)] : int64_t(1); };
        int64_t total = 0;
        if (t.isRecord) {
            for (int32_t k : t.fieldInits) { if (!initOk(k, i)) return bad(QStringLiteral("type")); total += sizeOf(k); }
        } else {
            // count is capped before the multiplication and sizeOf is at most 16000000, so the
            // product stays well inside int64.
            if (!initOk(t.elemInit, i) || t.count < 0 || t.count > 16000000) return bad(QStringLiteral("type"));
            // An array of 1000 elements of a descriptor worth 4 cells gives 4000 cells.
            total = t.count * sizeOf(t.elemInit);
        }
        if (total > 16000000) return bad(QStringLiteral("type size"));
        // An empty record or zero-length array still counts as one cell, so no type contributes
        // zero.
        cells[i] = std::max<int64_t>(total, 1);
        auto depthOf = [&](int32_t k) { return k >= kFirstRtType ? nest[size_t(k - kFirstRtType)] : 0; };
        int d = 0;
        if (t.isRecord) for (int32_t k : t.fieldInits) d = std::max(d, depthOf(k));
        else d = depthOf(t.elemInit);
        // A type nests one level deeper than its deepest component; built-in components count 0,
        // so a flat record has 1.
        nest[i] = d + 1;
        if (nest[i] > 64) return bad(QStringLiteral("type nesting"));
    }
    int64_t globalCells = 0;
    for (int i = 0; i < nG; ++i) {
        if (!initOk(p.globalInits[size_t(i)], p.rtTypes.size())) return bad(QStringLiteral("global"));
        int32_t k = p.globalInits[size_t(i)];
        globalCells += k >= kFirstRtType ? cells[size_t(k - kFirstRtType)] : 1;
        if (globalCells > 16000000) return bad(QStringLiteral("globals too large"));
        // -1 is accepted besides a constant index.
        if (p.globalConst[size_t(i)] < -1 || p.globalConst[size_t(i)] >= nK) return bad(QStringLiteral("global"));
    }
    for (int fi = 0; fi < nF; ++fi) {
        const FuncInfo& f = p.funcs[size_t(fi)];
        const int n = int(f.code.size());
        const int fs = f.frameSize;
        // The frame must hold at least nParams + 1 registers.
        if (fs < 1 || fs > 65536 || f.nParams < 0 || f.nParams + 1 > fs || f.depth < 0 || f.depth > 1000) return bad(QStringLiteral("routine"));
        if (f.lines.size() != f.code.size() || f.fileOf.size() != f.code.size()) return bad(QStringLiteral("positions"));
        // Each routine has at least one instruction, and its last one is Ret.
        if (n == 0 || f.code.back().op != Op::Ret) return bad(QStringLiteral("routine end"));
        for (size_t k = 0; k < f.paramInits.size(); ++k)
            if (!initOk(f.paramInits[k], p.rtTypes.size()) || f.paramModes[k] > 3) return bad(QStringLiteral("parameter"));
        // R tests a register index against the frame, J a jump target against this routine's code.
        auto R = [&](int r) { return r >= 0 && r < fs; };
        auto J = [&](int t) { return t >= 0 && t < n; };
        auto imp = [&](int i, std::initializer_list<ImportKind> kinds) {
            if (i < 0 || i >= nI) return false;
            for (ImportKind k : kinds) if (p.imports[size_t(i)].kind == k) return true;
            return false;
        };
        // Member names are string constants; strK also rejects a constant of any other type.
        auto strK = [&](int k) { return k >= 0 && k < nK && p.consts[size_t(k)].type == VType::String; };
        for (int pc = 0; pc < n; ++pc) {
            const Instr& in = f.code[size_t(pc)];
            bool ok = true;
            switch (in.op) {
            case Op::Nop: case Op::Ret: case Op::PopH: case Op::Reraise: case Op::ExcLeave: case Op::WriteLn: break;
            case Op::Move: case Op::Take: case Op::LoadRef: case Op::StoreRef: case Op::RefL: case Op::NotI: case Op::NegI: case Op::NegL:
            case Op::NegD: case Op::NotB: case Op::VNeg: case Op::VNot: case Op::I2D: case Op::ToDbl: case Op::V2I: case Op::V2D:
            case Op::V2S: case Op::V2B: case Op::V2C: case Op::C2S: case Op::C2I: case Op::I2C: case Op::B2I: case Op::I2B:
            case Op::ToCur: case Op::ToDate: case Op::U2D: case Op::U2S: case Op::Length: case Op::High: case Op::Low: case Op::IterLen: case Op::CopyValue:
            case Op::SetAdd: case Op::Append:
                ok = R(in.a) && R(in.b); break;
            case Op::Wrap: ok = R(in.a) && R(in.b); break;
            case Op::LoadK: case Op::RefK: ok = R(in.a) && in.b >= 0 && in.b < nK; break;
            case Op::LoadI: case Op::LoadNil: case Op::SetNew: case Op::ExcEnter: case Op::Raise: case Op::EndFin: ok = R(in.a); break;
            case Op::LoadG: case Op::RefG: ok = R(in.a) && in.b >= 0 && in.b < nG; break;
            case Op::StoreG: case Op::AppendG: ok = in.a >= 0 && in.a < nG && R(in.b); break;
            case Op::LoadUp: case Op::RefUp: ok = R(in.a) && in.b >= 0 && in.c >= 0 && in.c < 65536; break;
            case Op::StoreUp: ok = in.a >= 0 && in.b >= 0 && in.b < 65536 && R(in.c); break;
            case Op::RefIndex: case Op::RefField: case Op::Index: case Op::Field: case Op::SetChar: case Op::IterGet:
                // Field and RefField take a field number in c that only has to be non-negative;
                // the others take a register there.
                ok = R(in.a) && R(in.b) && (in.op == Op::RefField || in.op == Op::Field ? in.c >= 0 : R(in.c)); break;
            case Op::AddI: case Op::SubI: case Op::MulI: case Op::DivI: case Op::ModI: case Op::AddL: case Op::SubL: case Op::MulL:
            case Op::DivL: case Op::ModL: case Op::AndI: case Op::OrI: case Op::XorI: case Op::AddD: case Op::SubD: case Op::MulD:
            case Op::DivD: case Op::XorB: case Op::Concat: case Op::EqI: case Op::NeI: case Op::LtI: case Op::LeI: case Op::GtI:
            case Op::GeI: case Op::EqD: case Op::NeD: case Op::LtD: case Op::LeD: case Op::GtD: case Op::GeD: case Op::EqS:
            case Op::NeS: case Op::LtS: case Op::LeS: case Op::GtS: case Op::GeS: case Op::VArith: case Op::VEq: case Op::VNe:
            case Op::VLt: case Op::VLe: case Op::VGt: case Op::VGe: case Op::SetAddRange: case Op::SetUnion: case Op::SetDiff:
            case Op::SetInter: case Op::SetIn: case Op::SetEq: case Op::SetLe: case Op::DivU: case Op::ModU:
                ok = R(in.a) && R(in.b) && R(in.c); break;
            case Op::CmpU: ok = R(in.a) && R(in.b) && R(in.c) && in.x < 4; break;
            case Op::Shl: case Op::Shr: ok = R(in.a) && R(in.b) && R(in.c) && (in.x == 32 || in.x == 64); break;
            case Op::AddIK: case Op::AddLK: ok = R(in.a) && R(in.b); break;
            case Op::Jmp: ok = J(in.a); break;
            case Op::JT: case Op::JF: ok = R(in.a) && J(in.b); break;
            case Op::JEqI: case Op::JNeI: case Op::JLtI: case Op::JLeI: case Op::JGtI: case Op::JGeI: case Op::ForI: case Op::ForD:
                ok = R(in.a) && R(in.b) && J(in.c); break;
            case Op::JEqIK: case Op::JNeIK: case Op::JLtIK: case Op::JLeIK: case Op::JGtIK: case Op::JGeIK: ok = R(in.a) && J(in.c); break;
            // The callee's arguments occupy registers b+1 to b+nParams: with fs 10, b 5 and 4
            // parameters, 5 + 1 + 4 = 10 fits.
            case Op::Call: ok = in.a > 0 && in.a < nF && R(in.b) && in.b + 1 + p.funcs[size_t(in.a)].nParams <= fs; break;
            case Op::CallV: ok = R(in.a) && R(in.b) && in.c >= 0 && in.b + 1 + in.c <= fs; break;
            case Op::CallN: case Op::Construct:
                ok = imp(in.a, {ImportKind::Function, ImportKind::Method}) && R(in.b) && in.c >= 0 && in.b + 1 + in.c <= fs; break;
            case Op::GetProp: ok = R(in.a) && R(in.b) && imp(in.c, {ImportKind::Prop}); break;
            case Op::SetProp: ok = R(in.a) && imp(in.b, {ImportKind::Prop}) && R(in.c); break;
            case Op::GetIProp: case Op::SetIProp: ok = R(in.a) && imp(in.b, {ImportKind::Prop}) && in.c >= 1 && in.a + 1 + in.c <= fs; break;
            case Op::GetMember: ok = R(in.a) && R(in.b) && strK(in.c); break;
            case Op::SetMember: ok = R(in.a) && strK(in.b) && R(in.c); break;
            case Op::CallMember: ok = strK(in.a) && R(in.b) && in.c >= 1 && in.b + 1 + in.c <= fs; break;
            case Op::LoadPG: case Op::RefPG: ok = R(in.a) && imp(in.b, {ImportKind::ParentVar}); break;
            case Op::StorePG: ok = imp(in.a, {ImportKind::ParentVar}) && R(in.b); break;
            case Op::LoadImport: ok = R(in.a) && imp(in.b, {ImportKind::Object, ImportKind::Class, ImportKind::Component}); break;
            case Op::IsClass: case Op::AsClass: ok = R(in.a) && R(in.b) && imp(in.c, {ImportKind::Class}); break;
            // Only routines at depth 0 may be loaded as procedure values.
            case Op::LoadProc: ok = R(in.a) && in.b > 0 && in.b < nF && p.funcs[size_t(in.b)].depth == 0; break;
            case Op::Init: ok = R(in.a) && initOk(in.b, p.rtTypes.size()); break;
            case Op::InitG: ok = in.a >= 0 && in.a < nG && initOk(in.b, p.rtTypes.size()); break;
            case Op::ConcatN: ok = R(in.a) && in.b >= 0 && in.c >= 1 && in.b + in.c <= fs; break;
            case Op::NewArray: ok = R(in.a) && in.c >= 0 && in.b >= 0 && in.b + in.c <= fs; break;
            case Op::SetLen: ok = R(in.a) && R(in.b) && (in.c == -1 || initOk(in.c, p.rtTypes.size())); break;
            case Op::TryExcept: case Op::TryFinally: ok = J(in.a) && R(in.b); break;
            case Op::Write: ok = R(in.a) && (in.b == -1 || R(in.b)) && (in.c == -1 || R(in.c)); break;
            // Never a valid opcode; deserializeProgram already rejects it.
            case Op::Count: ok = false; break;
            }
            if (!ok) return bad(QStringLiteral("instruction %1 of '%2'").arg(pc).arg(f.name));
        }
    }
    return true;
}

} // namespace quorix::pascal
