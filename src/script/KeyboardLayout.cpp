/*
 * Finds the configured X11 layout that types a language and makes it the active one by running
 * setxkbmap again with that layout moved to the front. LayoutsOfLanguage gives the layout codes of
 * a language, SetxkbmapArguments parses the "setxkbmap -query" output and builds the new
 * arguments, and ChangeKeyboardLayout runs the query, then the change, only on the xcb platform.
 */
#include "script/KeyboardLayout.h"

#include <QGuiApplication>
#include <QProcess>

namespace quorix::script {

QStringList LayoutsOfLanguage(int primaryLanguage)
{
    static const struct {
        int language;
        const char *layouts;
    } table[] = {
        {0x01, "ara"},   {0x02, "bg"},    {0x03, "es,ad"},    {0x04, "cn,tw"}, {0x05, "cz"},    {0x06, "dk"},
        {0x07, "de,ch,at"}, {0x08, "gr"}, {0x09, "us,gb,au,ca,ie,nz,za"}, {0x0A, "es,latam"},
        {0x0B, "fi"},    {0x0C, "fr,be,ca,ch"}, {0x0D, "il"}, {0x0E, "hu"}, {0x0F, "is"},
        {0x10, "it"},    {0x11, "jp"},    {0x12, "kr"},    {0x13, "nl,be"}, {0x14, "no"},
        {0x15, "pl"},    {0x16, "pt,br"}, {0x18, "ro"},    {0x19, "ru"},    {0x1A, "hr,rs,ba"},
        {0x1B, "sk"},    {0x1C, "al"},    {0x1D, "se"},    {0x1E, "th"},    {0x1F, "tr"},
        {0x20, "pk"},    {0x21, "id"},    {0x22, "ua"},    {0x23, "by"},    {0x24, "si"},
        {0x25, "ee"},    {0x26, "lv"},    {0x27, "lt"},    {0x29, "ir"},    {0x2A, "vn"},
        {0x2B, "am"},    {0x2C, "az"},    {0x2F, "mk"},    {0x37, "ge"},    {0x39, "in"},
        {0x3F, "kz"},    {0x40, "kg"},    {0x42, "tm"},    {0x43, "uz"},    {0x44, "ru"},
        {0x2D, "es"},    {0x36, "za"},    {0x38, "fo"},    {0x50, "mn"},
    };
    // The first row with the language wins; an unknown language yields an empty list, so
    // SetxkbmapArguments finds no layout.
    for (const auto &row : table) {
        if (row.language == primaryLanguage)
            return QString::fromLatin1(row.layouts).split(QLatin1Char(','));
    }
    return {};
}

std::optional<QStringList> SetxkbmapArguments(const QString &query, int primaryLanguage)
{
    QStringList layouts, variants, options;
    // Lines without a colon are skipped and a repeated key keeps its last line; values keep their
    // inner spaces, so layout codes are trimmed before they are compared.
    for (const QString &line : query.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = line.left(colon).trimmed();
        const QStringList values = line.mid(colon + 1).trimmed().split(QLatin1Char(','));
        if (key == QLatin1String("layout"))
            layouts = values;
        else if (key == QLatin1String("variant"))
            variants = values;
        else if (key == QLatin1String("options"))
            options = values;
    }
    const QStringList wanted = LayoutsOfLanguage(primaryLanguage);
    qsizetype found = -1;
    // The loop stops at the first match, so the earliest configured layout for the language is
    // chosen.
    for (qsizetype i = 0; i < layouts.size() && i < 17 && found < 0; ++i) {
        if (wanted.contains(layouts[i].trimmed()))
            found = i;
    }
    if (found < 0)
        return std::nullopt;
    // Padding gives every layout a variant slot so both lists move in step. Example: layouts
    // "us,ru" with no variant line and language 0x19 give found 1, layouts ru,us, variants "," and
    // the arguments -layout ru,us -variant , -option "".
    while (variants.size() < layouts.size())
        variants << QString();
    layouts.move(found, 0);
    variants.move(found, 0);
    // The empty -option clears the current option list in setxkbmap, so the options appended below
    // replace the old ones instead of adding to them.
    QStringList args{QStringLiteral("-layout"), layouts.join(QLatin1Char(',')), QStringLiteral("-variant"),
                     variants.join(QLatin1Char(',')), QStringLiteral("-option"), QString()};
    for (const QString &option : options) {
        if (!option.trimmed().isEmpty())
            args << QStringLiteral("-option") << option.trimmed();
    }
    return args;
}

namespace {

bool Run(const QStringList &arguments, QString *output)
{
    QProcess process;
    // Failure means not finished within 5000 ms, a crash or a nonzero exit code; output is read
    // only after success.
    process.start(QStringLiteral("setxkbmap"), arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return true;
}

} // namespace

bool ChangeKeyboardLayout(int primaryLanguage)
{
    // Any other platform returns false without starting a process.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    QString query;
    if (!Run({QStringLiteral("-query")}, &query))
        return false;
    const auto arguments = SetxkbmapArguments(query, primaryLanguage);
    // No matching layout means setxkbmap is not run a second time.
    return arguments && Run(*arguments, nullptr);
}

} // namespace quorix::script
