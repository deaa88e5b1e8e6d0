/*
 * Turns text into a QR ModuleMatrix using libqrencode, with the quiet zone added around the
 * symbol. The chosen encoding decides the bytes and the data mode. When that mode fails, or the
 * encoding is Auto, the text is encoded again with the library's own segmentation. The library
 * objects are held in unique_ptrs with custom deleters so that every return path frees them.
 */
#include "report/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace quorix::report {

namespace {

struct QrFree {
    void operator()(QRcode *code) const { QRcode_free(code); }
};
struct InputFree {
    void operator()(QRinput *input) const { QRinput_free(input); }
};

// Error correction level M: a symbol stays readable with about 15 % of it damaged.
constexpr QRecLevel Level = QR_ECLEVEL_M;

// Version 0 lets the library choose the smallest symbol that fits. The data goes in as a single
// segment of the given mode, and any failure returns nullptr.
QRcode *EncodeBytes(const QByteArray &bytes, QRencodeMode mode)
{
    std::unique_ptr<QRinput, InputFree> input(QRinput_new2(0, Level));
    if (!input)
        return nullptr;
    if (QRinput_append(input.get(), mode, int(bytes.size()),
                       reinterpret_cast<const unsigned char *>(bytes.constData()))
        != 0)
        return nullptr;
    return QRcode_encodeInput(input.get());
}

} // namespace

// For example, 2 gives 2, while -1 or 150 gives 4.
int QrQuietZone(int margin)
{
    return margin >= 0 && margin <= 100 ? margin : 4;
}

std::optional<ModuleMatrix> EncodeQr(const QString &text, QrEncoding encoding, int quietZone)
{
    // Empty text produces no symbol.
    if (text.isEmpty())
        return std::nullopt;
    std::unique_ptr<QRcode, QrFree> code;
    switch (encoding) {
    case QrEncoding::Numeric:
        code.reset(EncodeBytes(text.toLatin1(), QR_MODE_NUM));
        break;
    case QrEncoding::Alphanumeric:
        code.reset(EncodeBytes(text.toLatin1(), QR_MODE_AN));
        break;
    case QrEncoding::ISO88591:
        code.reset(EncodeBytes(text.toLatin1(), QR_MODE_8));
        break;
    case QrEncoding::UTF8NoBOM:
        code.reset(EncodeBytes(text.toUtf8(), QR_MODE_8));
        break;
    case QrEncoding::UTF8BOM:
        // The BOM bytes come before the UTF-8 text in the same byte segment.
        code.reset(EncodeBytes(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), QR_MODE_8));
        break;
    case QrEncoding::Auto:
        break;
    }
    if (!code) {
        // Automatic mode (and a text that does not fit the chosen mode): the encoder splits the
        // data into numeric, alphanumeric and byte segments itself.
        const QByteArray utf8 = text.toUtf8();
        // QRcode_encodeString takes a NUL-terminated string and would stop at an embedded NUL, so
        // such text goes in as a single byte segment. The last argument, 1, makes the encoding
        // case-sensitive.
        if (utf8.contains('\0'))
            code.reset(EncodeBytes(utf8, QR_MODE_8));
        else
            code.reset(QRcode_encodeString(utf8.constData(), 0, Level, QR_MODE_8, 1));
    }
    if (!code)
        return std::nullopt;
    // The matrix side is the symbol width plus the quiet zone on each side, so 21 with a zone of 4
    // gives 29. Bit 0 of each library byte marks a dark module.
    ModuleMatrix m;
    const int n = code->width;
    m.size = n + 2 * quietZone;
    m.dark.assign(size_t(m.size) * m.size, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (code->data[y * n + x] & 1)
                m.dark[size_t(y + quietZone) * m.size + (x + quietZone)] = 1;
    return m;
}

} // namespace quorix::report
