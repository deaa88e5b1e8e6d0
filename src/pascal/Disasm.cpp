/*
 * Renders a compiled program as text: for each function, a header with its index, name, parameter
 * count, frame size and depth, then one line per instruction with its index, opcode name, the
 * fields a, b, c and x, and its source line.
 */
#include "Bytecode.h"

namespace quorix::pascal {

const char* opName(Op op)
{
    static const char* const names[] = {
#define QX_NAME(n) #n,
        QX_OPCODES(QX_NAME)
#undef QX_NAME
    };
    // Opcode values outside the generated name table print as "?".
    return size_t(op) < sizeof(names) / sizeof(names[0]) ? names[size_t(op)] : "?";
}

QString disassemble(const Program& prog)
{
    QString out;
    for (size_t f = 0; f < prog.funcs.size(); ++f) {
        const FuncInfo& fn = prog.funcs[f];
        out += QStringLiteral("func %1 %2 params=%3 frame=%4 depth=%5\n").arg(f).arg(fn.name).arg(fn.nParams).arg(fn.frameSize).arg(fn.depth);
        for (size_t i = 0; i < fn.code.size(); ++i) {
            const Instr& in = fn.code[i];
            // Shifting the line entry right by 12 drops its low 12 bits, leaving the printed line
            // number; lines needs one entry per instruction.
            out += QStringLiteral("  %1 %2 %3 %4 %5 x=%6  ; line %7\n")
                       .arg(i, 4).arg(QLatin1String(opName(in.op)), -10).arg(in.a).arg(in.b).arg(in.c).arg(in.x).arg(fn.lines[i] >> 12);
        }
    }
    return out;
}

} // namespace quorix::pascal
