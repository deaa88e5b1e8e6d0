/*
 * Shifts each UTF-16 unit of a text up or down by the code of a key character, and chooses that
 * key from an environment variable or the built-in one.
 */
#include "settings/PasswordScrambler.h"

namespace quorix {

namespace {

constexpr int kKeyLength = 25;

// A key of the wrong length returns the text unchanged. Position 0 uses key[1] and position 24
// uses key[0]. Because both directions wrap modulo 65536, -1 exactly undoes +1.
QString shifted(const QString &text, const QString &key, int direction)
{
    if (key.size() != kKeyLength)
        return text;
    QString out(text.size(), Qt::Uninitialized);
    for (int p = 0; p < text.size(); ++p) {
        const int k = key.at((p + 1) % kKeyLength).unicode();
        out[p] = QChar(char16_t((text.at(p).unicode() + direction * k) & 0xFFFF));
    }
    return out;
}

// Only 25 ASCII letters or digits are accepted as a key.
bool validKey(const QString &key)
{
    if (key.size() != kKeyLength)
        return false;
    for (QChar c : key) {
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

} // namespace

QString ScramblePassword(const QString &text, const QString &key)
{
    return shifted(text, key, +1);
}

QString UnscramblePassword(const QString &text, const QString &key)
{
    return shifted(text, key, -1);
}

QString PasswordScrambleKey()
{
    const QString configured = qEnvironmentVariable("QUORIX_PASSWORD_KEY");
    if (validKey(configured))
        return configured;
    return QStringLiteral("Qx7rM2kP9wLt4NbV8zCh3SyDj");
}

} // namespace quorix
