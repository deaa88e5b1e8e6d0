// The message table and the choice of its language from the locale environment.
#include "i18n/Lang.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace quorix;

TEST(Lang, LocaleNamesMapToLanguageIdentifiers)
{
    struct Case {
        const char *locale;
        quint16 id;
        bool russian;
    } cases[] = {
        {"ru_RU.UTF-8", 0x0419, true},
        {"uk_UA.UTF-8", 0x0422, true},
        {"uk", 0x0422, true},
        {"be_BY.UTF-8", 0x0423, true},
        {"kk_KZ.UTF-8", 0x043F, true},
        {"hy_AM", 0x042B, true},
        {"az_AZ@cyrillic", 0x082C, true},
        {"az_AZ.UTF-8", 0x042C, false}, // Latin Azerbaijani
        {"ky_KG", 0x0440, true},
        {"tg_TJ.UTF-8", 0x0428, true},
        {"ru_UA.UTF-8", 0x1000, false}, // Russian of another country: its own identifier
        {"ru_MD", 0x0819, false},
        {"en_US.UTF-8", 0x0409, false},
        {"de_DE@euro", 0x0407, false},
        {"C", 0x0409, false},
        {"POSIX", 0x0409, false},
        {"xx_YY", 0x0409, false},
    };
    for (const Case &c : cases) {
        // Codeset and modifier such as .UTF-8 or @euro do not change the result, but @cyrillic
        // changes it for az. A bare language such as uk is enough, and C, POSIX and unknown names
        // fall back to the en_US identifier.
        const quint16 id = LanguageIdFromLocaleName(QString::fromLatin1(c.locale));
        EXPECT_EQ(id, c.id) << c.locale;
        // Russian texts follow the identifier, not the language code: several other languages get
        // them, while ru_UA and ru_MD, with identifiers of their own, do not.
        EXPECT_EQ(UseRussianTexts(id), c.russian) << c.locale;
    }
}

namespace {

// Sets locale variables for one test and puts back what the process had before.
class EnvironmentGuard {
public:
    // Both whether each variable was set and its value are kept, since unset and set-to-empty
    // differ.
    explicit EnvironmentGuard(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    ~EnvironmentGuard()
    {
        for (const Saved &s : m_saved) {
            // Variables that were absent before are removed again instead of being left set to an
            // empty value.
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

} // namespace

TEST(Lang, EnvironmentOrderDecides)
{
    // The guard restores all four variables, whatever the cases leave behind.
    const EnvironmentGuard guard{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        quint16 id;
    } cases[] = {
        {"", "", "", "uk_UA.UTF-8", 0x0422},
        {"", "", "ru_RU.UTF-8", "en_US.UTF-8", 0x0419},
        {"", "en_GB.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", 0x0809},
        {"uk:ru:en", "en_US.UTF-8", "", "", 0x0422},
        {"", "", "", "", 0x0409},
    };
    // LANGUAGE wins over LC_ALL, which wins over LC_MESSAGES and then LANG, and an empty value is
    // passed over. From the list uk:ru:en the first entry decides, and with all four empty the
    // result is the en_US identifier.
    for (const Case &c : cases) {
        qputenv("LANGUAGE", c.language);
        qputenv("LC_ALL", c.lcAll);
        qputenv("LC_MESSAGES", c.lcMessages);
        qputenv("LANG", c.lang);
        EXPECT_EQ(UserDefaultLanguageId(), c.id) << c.language << "|" << c.lcAll << "|"
                                                 << c.lcMessages << "|" << c.lang;
    }
}

TEST(Lang, TablesInBothLanguages)
{
    TLang en, ru;
    FillLang(en, false);
    FillLang(ru, true);
    // Open_report_designer has no text in either language.
    EXPECT_TRUE(en.Open_report_designer.isEmpty());
    EXPECT_TRUE(ru.Open_report_designer.isEmpty());
    EXPECT_EQ(en.Counter_field, "Counter");
    EXPECT_EQ(en.The_database_file_is_not_found, "The database file is not found.");
    EXPECT_EQ(en.Info, "Information");
    EXPECT_EQ(ru.File_not_found, QString::fromUtf8("Файл не найден."));
    EXPECT_EQ(ru.Export_image_from_database, QString::fromUtf8("Сохранить изображение в файл"));
    EXPECT_EQ(ru.Error, QString::fromUtf8("Ошибка"));

    // every entry of the table is filled, and differs between the languages (the designer's
    // entry is not in the table and stays empty)
    int entries = 0;
// LangTexts.inc invokes QUORIX_LANG once per table entry with its field and both texts; this
// definition turns each invocation into checks and counts it.
#define QUORIX_LANG(field, english, russianText)                                          \
    ++entries;                                                                            \
    EXPECT_FALSE(en.field.isEmpty()) << #field;                                           \
    EXPECT_FALSE(ru.field.isEmpty()) << #field;                                           \
    EXPECT_NE(en.field, ru.field) << #field;                                              \
    EXPECT_EQ(en.field, QString::fromUtf8(english)) << #field;                            \
    EXPECT_EQ(ru.field, QString::fromUtf8(russianText)) << #field;
#include "i18n/LangTexts.inc"
#undef QUORIX_LANG
    // every field of TLang but the designer's comes from the table
    EXPECT_EQ(entries + 1, int(sizeof(TLang) / sizeof(QString)));
}
