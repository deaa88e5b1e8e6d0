/*
 * Builds the user-facing message table in English or Russian, and maps POSIX locale names and
 * environment settings to the Windows language identifiers that decide between the two.
 * UserDefaultLanguageId reads the environment and hands the first locale name it finds to
 * LanguageIdFromLocaleName. That function normalises the name and resolves it against kLocaleIds
 * through lookup. UseRussianTexts then turns the identifier into the flag FillLang takes. The
 * functions share no state, and the table is read-only.
 */
#include "i18n/Lang.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>

namespace quorix {

// Each QUORIX_LANG entry in the included list expands to one assignment, which picks the English
// or the Russian literal for its field.
void FillLang(TLang &lang, bool russian)
{
    // Cleared before the list runs, so a table reused from an earlier fill does not keep an old
    // text in this field.
    lang.Open_report_designer.clear();
#define QUORIX_LANG(field, english, russianText) \
    lang.field = russian ? QStringLiteral(russianText) : QStringLiteral(english);
#include "i18n/LangTexts.inc"
#undef QUORIX_LANG
}

namespace {

struct LocaleId {
    const char *name; // "ll_TT", or "ll" for the language's default
    quint16 id;
};

// Locale names and the Windows identifiers of the same language and country. A language
// without its country falls back to the "ll" row (the language's primary country).
const LocaleId kLocaleIds[] = {
    {"ru_RU", 0x0419}, {"ru_MD", 0x0819}, {"ru", 0x0419},
    {"uk_UA", 0x0422}, {"uk", 0x0422},
    {"be_BY", 0x0423}, {"be", 0x0423},
    {"kk_KZ", 0x043F}, {"kk", 0x043F},
    {"hy_AM", 0x042B}, {"hy", 0x042B},
    {"az_AZ", 0x042C}, {"az", 0x042C},
    {"ky_KG", 0x0440}, {"ky", 0x0440},
    {"tg_TJ", 0x0428}, {"tg", 0x0428},
    {"uz_UZ", 0x0443}, {"uz", 0x0443},
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009},
    {"en_NZ", 0x1409}, {"en_IE", 0x1809}, {"en_ZA", 0x1C09}, {"en_IN", 0x4009}, {"en", 0x0409},
    {"de_DE", 0x0407}, {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"de", 0x0407},
    {"fr_FR", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr", 0x040C},
    {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es", 0x0C0A},
    {"it_IT", 0x0410}, {"it", 0x0410},
    {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"pt", 0x0816},
    {"pl_PL", 0x0415}, {"pl", 0x0415},
    {"cs_CZ", 0x0405}, {"cs", 0x0405},
    {"sk_SK", 0x041B}, {"sk", 0x041B},
    {"bg_BG", 0x0402}, {"bg", 0x0402},
    {"sr_RS", 0x241A}, {"sr", 0x241A},
    {"ro_RO", 0x0418}, {"ro", 0x0418},
    {"hu_HU", 0x040E}, {"hu", 0x040E},
    {"lt_LT", 0x0427}, {"lt", 0x0427},
    {"lv_LV", 0x0426}, {"lv", 0x0426},
    {"et_EE", 0x0425}, {"et", 0x0425},
    {"ka_GE", 0x0437}, {"ka", 0x0437},
    {"tr_TR", 0x041F}, {"tr", 0x041F},
    {"nl_NL", 0x0413}, {"nl_BE", 0x0813}, {"nl", 0x0413},
    {"sv_SE", 0x041D}, {"sv", 0x041D},
    {"fi_FI", 0x040B}, {"fi", 0x040B},
    {"da_DK", 0x0406}, {"da", 0x0406},
    {"nb_NO", 0x0414}, {"nb", 0x0414},
    {"el_GR", 0x0408}, {"el", 0x0408},
    {"he_IL", 0x040D}, {"he", 0x040D},
    {"ar_SA", 0x0401}, {"ar", 0x0401},
    {"zh_CN", 0x0804}, {"zh_TW", 0x0404}, {"zh", 0x0804},
    {"ja_JP", 0x0411}, {"ja", 0x0411},
    {"ko_KR", 0x0412}, {"ko", 0x0412},
};

// A locale that has a country but no identifier of its own (ru_UA, for instance) is one
// of the platform's custom locales.
constexpr quint16 kCustomUnspecified = 0x1000;

// A linear, case-sensitive scan, so callers must pass the language in lower case and the country
// in upper case. A result of 0 means no row matched; this works because no row has identifier 0.
quint16 lookup(const QString &key)
{
    for (const LocaleId &row : kLocaleIds) {
        if (key == QLatin1String(row.name))
            return row.id;
    }
    return 0;
}

} // namespace

// Strips the modifier and the codeset, then tries the exact language_country row, then the
// language alone. For "uk_UA.UTF-8" the codeset is dropped, leaving language "uk" and country
// "UA", and the uk_UA row gives 0x0422. For "ru_UA" there is no such row but "ru" exists, so the
// result is kCustomUnspecified. For an unknown "xx_YY" both lookups fail and the result is 0x0409.
quint16 LanguageIdFromLocaleName(const QString &localeName)
{
    // ll[_TT][.codeset][@modifier]
    QString name = localeName.trimmed();
    QString modifier;
    // The modifier is cut off before the codeset because it comes last in ll_TT.codeset@modifier.
    // Only "cyrillic" is acted on; others such as "euro" are dropped.
    const int at = name.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        modifier = name.mid(at + 1).toLower();
        name.truncate(at);
    }
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // Lets a name written as "de-AT" be read as "de_AT".
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return 0x0409;

    const int sep = name.indexOf(QLatin1Char('_'));
    // Case is normalised to the table's spelling, so "RU_ru" becomes language "ru" and country
    // "RU".
    const QString language = (sep >= 0 ? name.left(sep) : name).toLower();
    const QString country = sep >= 0 ? name.mid(sep + 1).toUpper() : QString();

    // Script variants with identifiers of their own are decided before the table is consulted,
    // since the table holds one row per language or language and country.
    if (modifier == QLatin1String("cyrillic")) {
        if (language == QLatin1String("az"))
            return 0x082C;
        if (language == QLatin1String("uz"))
            return 0x0843;
        if (language == QLatin1String("sr"))
            return 0x281A;
    }
    // For a known language, a country that the table does not list gives the custom-locale
    // identifier rather than the language's default row.
    if (!country.isEmpty()) {
        if (quint16 id = lookup(language + QLatin1Char('_') + country))
            return id;
        if (lookup(language) != 0)
            return kCustomUnspecified;
    }
    // Reached with no country, or when the language itself is unknown; in the second case this
    // lookup also yields 0.
    if (quint16 id = lookup(language))
        return id;
    return 0x0409;
}

quint16 UserDefaultLanguageId()
{
    // The first variable that is set and has a non-empty first entry decides; later variables are
    // not read.
    for (const char *var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(var);
        if (value.isEmpty())
            continue;
        // LANGUAGE is a priority list "uk:ru:en"; its first entry is the user's language.
        const QString first = QString::fromLocal8Bit(value).section(QLatin1Char(':'), 0, 0);
        // A value such as ":uk" has an empty first entry, so it passes on to the next variable
        // rather than to "uk".
        if (!first.isEmpty())
            return LanguageIdFromLocaleName(first);
    }
    return 0x0409;
}

// Only the identifiers listed take Russian texts; every other identifier gives false, and with it
// English.
bool UseRussianTexts(quint16 languageId)
{
    switch (languageId) {
    case 0x0419: // Russian
    case 0x0422: // Ukrainian
    case 0x0423: // Belarusian
    case 0x043F: // Kazakh
    case 0x042B: // Armenian
    case 0x082C: // Azerbaijani (Cyrillic)
    case 0x0440: // Kyrgyz
    case 0x0428: // Tajik
        return true;
    default:
        return false;
    }
}

} // namespace quorix
