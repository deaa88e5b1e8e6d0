#pragma once

#include "core/FormatSettings.h"

#include <QChar>
#include <QString>

#include <optional>

namespace quorix {

// The number entry of TdbEdit without the widget: which typed keys are taken, how a displayed
// text is cleaned back to a bare number, how a number is displayed, read and pasted.
namespace number {

// The control characters that typing passes through: backspace, Ctrl+C, Ctrl+V, Ctrl+Z.
inline constexpr char16_t kBackspace = 0x08;
inline constexpr char16_t kCtrlC = 0x03;
inline constexpr char16_t kCtrlV = 0x16;
inline constexpr char16_t kCtrlZ = 0x1A;

// The character a typed key enters, or nullopt when the key is dropped. Digits and the control
// characters above pass; "." and "," enter the decimal separator when the text has none yet;
// "-" passes only at the start of a text without one.
std::optional<QChar> FilterKey(QChar key, const QString &text, int caret, QChar decimalSeparator);

// The decorations of a currency display.
struct Decoration {
    QString prefix;
    QString suffix;
};

// Turns a displayed text back into a bare number text: prefix and suffix removed, an empty
// text becomes "0", a leading separator gets a "0" in front, then only digits, the first
// separator (none when separatorPresent) and, unless minusForbidden, the minus of a text that
// begins with one are kept.
QString Clean(const QString &text, const Decoration &decoration, QChar decimalSeparator,
              bool separatorPresent = false, bool minusForbidden = false);

// The value with `accuracy` digits after the separator, grouped or not, in the given settings,
// then suffix and prefix added.
QString Format(double value, int accuracy, bool grouping, const Decoration &decoration,
               const FormatSettings &format);

// The number in general format (up to 15 significant digits) with the settings' separator.
QString General(double value, const FormatSettings &format);

// A text converted to a number with the given decimal separator: optional blanks around, an
// optional sign, digits with at most one separator, an optional exponent. nullopt when the
// text is not such a number.
std::optional<double> Parse(const QString &text, QChar decimalSeparator);
// As Parse, 0 when the text is not a number.
double ParseOrZero(const QString &text, QChar decimalSeparator);

// Pasted text with "." and "," read as the user meant them: when both appear, the last one
// separates the decimals and the other groups digits (and is dropped); one that appears more
// than once groups digits; a single one separates the decimals. The decimal separator is
// then written as the given one.
QString NormalizeSeparators(const QString &text, QChar decimalSeparator);

// Pasting into a currency edit: the text and the caret after the paste, or nullopt when
// nothing changes (an empty clipboard).
struct PasteResult {
    QString text;
    int caret = 0;
};
std::optional<PasteResult> Paste(const QString &text, int selectionStart, int selectionLength,
                                 int caret, const QString &clipboard,
                                 const Decoration &decoration, QChar decimalSeparator);

} // namespace number

} // namespace quorix
