#pragma once

#include <QString>

namespace quorix {

// The reversible scrambling of the saved MySQL password: each UTF-16 code unit at position p
// is shifted by the code of the key character at (p + 1) mod 25, modulo 65536.
QString ScramblePassword(const QString &text, const QString &key);
QString UnscramblePassword(const QString &text, const QString &key);

// The 25-character key: QUORIX_PASSWORD_KEY when it holds 25 ASCII letters and digits,
// otherwise the key every version has used (stored passwords stay readable).
QString PasswordScrambleKey();

} // namespace quorix
