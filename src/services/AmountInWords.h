#pragma once

#include "core/Result.h"

#include <QString>

namespace quorix::services {

// A money amount spelled out for invoices and receipts: the integer part in words, the currency
// name in its fitting plural form, then the fraction in digits with the minor unit's name.
// Known currencies are "usd" and "rub" (any case); another name spells the number without
// unit names. Only integer parts below 10^12 are spelled. A negative value fails with the
// conversion error, because its minus sign is met where a digit is expected.

// English words: ToWords(1234.5) is "One thousand two hundred thirty four dollars and 50 cents".
Expected<QString> ToWords(double value, const QString &currency = QStringLiteral("usd"),
                          int decimals = 2, bool fraction = false);
// Russian words: ToWordsRu(2.01) is "Два рубля и 01 коп.".
Expected<QString> ToWordsRu(double value, const QString &currency = QStringLiteral("rub"),
                            int decimals = 2, bool fraction = false);

// The shared conversion; language is "en" or "ru". With fraction true the decimals are
// written as a fraction ("07/100"). Fraction digits are appended for 2 to 6 decimals only.
Expected<QString> AmountToWords(double value, const QString &currency, int decimals,
                                bool fraction, const QString &language);

// Spell an integer given as decimal text of up to 12 digits (blanks count as zero), with the
// first letter capitalised: "1200" gives "One thousand two hundred" (trailing blanks are kept;
// callers trim). Any other character fails with a message naming it and its position.
Expected<QString> NumberToWordsEn(const QString &digits);
Expected<QString> NumberToWordsRu(const QString &digits);

} // namespace quorix::services
