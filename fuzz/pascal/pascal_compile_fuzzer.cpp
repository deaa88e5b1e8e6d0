// Script source in: lexing, parsing and compiling must end with a program or an
// error with a position, never a crash. A compiled program's image must load again.
#include "pascal/Engine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024) return 0;
    QString src = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    quorix::pascal::Engine e;
    if (!e.compile(src)) {
        if (e.lastError().message.isEmpty()) std::abort();
        return 0;
    }
    QByteArray image = e.saveCompiled();
    quorix::pascal::Engine again;
    if (!again.loadCompiled(image)) std::abort();
    return 0;
}
