/*
 * Converts between QString and the single-byte Windows code page picked from the system locale's
 * script. It runs iconv in a loop that grows the output buffer on demand and writes a replacement
 * for each sequence it cannot convert. FromAnsi converts to UTF-8, and ToAnsi hands iconv the
 * string's UTF-16 units as UTF-16LE.
 */
#include "forms/AnsiText.h"

#include <QLocale>

#include <iconv.h>

#include <cerrno>

namespace quorix {

QByteArray AnsiCodePageName()
{
    // Only the Cyrillic script selects CP1251; every other script falls back to CP1252.
    switch (QLocale::system().script()) {
    case QLocale::CyrillicScript:
        return "CP1251";
    default:
        return "CP1252";
    }
}

namespace {

// Runs iconv over the whole input; an invalid or unconvertible sequence costs one input unit
// and gives the replacement instead.
QByteArray convert(const char *to, const char *from, const QByteArray &input, int unit,
                   const QByteArray &replacement)
{
    iconv_t cd = iconv_open(to, from);
    // When iconv lacks either encoding the result is an empty array, so FromAnsi then gives an
    // empty string.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    // Four bytes per input byte plus 16 covers most text at once; E2BIG doubles the buffer.
    out.resize(input.size() * 4 + 16);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        // A non-failing return means iconv consumed all remaining input.
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            // The written length is kept as an offset because resize may move the buffer.
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
            continue;
        }
        // EILSEQ or EINVAL: skip one unit of input.
        const size_t skip = std::min(inLeft, size_t(unit));
        in += skip;
        inLeft -= skip;
        // The buffer is grown first when the replacement would not fit in what is left.
        if (outLeft < size_t(replacement.size())) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2 + replacement.size());
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
        }
        memcpy(dst, replacement.constData(), size_t(replacement.size()));
        dst += replacement.size();
        outLeft -= size_t(replacement.size());
    }
    // Cuts the buffer down to the bytes actually written.
    out.resize(dst - out.data());
    iconv_close(cd);
    return out;
}

} // namespace

QString FromAnsi(const QByteArray &bytes)
{
    // Unit 1: each bad byte is skipped and becomes U+FFFD, written as its UTF-8 bytes.
    const QByteArray utf8 = convert("UTF-8", AnsiCodePageName().constData(), bytes, 1, "\xEF\xBF\xBD");
    return QString::fromUtf8(utf8);
}

QByteArray ToAnsi(const QString &text)
{
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // Unit 2 skips one UTF-16 code unit per failure and writes one "?" for it.
    return convert(AnsiCodePageName().constData(), "UTF-16LE", utf16, 2, "?");
}

} // namespace quorix
