// A compiled image in: the loader refuses damage with a message or yields a
// program whose indexes were all checked. The program is not run (a script may loop).
#include "pascal/Engine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray image(reinterpret_cast<const char*>(data), qsizetype(size));
    quorix::pascal::Engine e;
    if (!e.loadCompiled(image) && e.lastError().message.isEmpty()) std::abort();
    return 0;
}
