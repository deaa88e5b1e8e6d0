// graphics.dll: the archive reader for any input.
#include "forms/PictureArchive.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The entry callback ignores each entry and returns a default Status, so only the archive
    // reader's own parsing is exercised; the result is dropped.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)quorix::ReadPictureArchive(bytes, QStringLiteral("graphics.dll"),
                                     [](const quorix::PictureArchiveEntry &) { return quorix::Status(); });
    return 0;
}
