/*
 * Reads and edits an INI file as a list of lines, so comments, unknown lines and the spelling of
 * existing keys survive an edit. Value reads parse the file with IniFile on every call. readRaw
 * and all writes go through load, which records the BOM and the line ending so that save can
 * reproduce them. Each write* call loads, edits one value and replaces the whole file;
 * SettingsEdit instead loads once, applies many edits in memory and saves once in commit. Section
 * and key names match without regard to case.
 */
#include "settings/SettingsFile.h"

#include "core/FileReplace.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorix {

namespace {

// "[Grids ] x" gives "Grids", and a header with no closing bracket, "[Grids", gives "Grids" too.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const int close = int(t.indexOf(QLatin1Char(']')));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool isSection(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

// "  Port = 1" matches the key "port". Comment lines never match, and neither does a line without
// '='.
bool isKey(const QString &line, const QString &key)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    const int eq = int(t.indexOf(QLatin1Char('=')));
    return eq >= 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

// [first line after the header, end) of the section, or {-1, -1} when absent.
std::pair<int, int> findSection(const QStringList &lines, const QString &section)
{
    // Only the first section with that name is found; begin is the line after its header.
    for (int i = 0; i < lines.size(); ++i) {
        if (isSection(lines[i]) && sectionOf(lines[i]).compare(section, Qt::CaseInsensitive) == 0) {
            int end = i + 1;
            while (end < lines.size() && !isSection(lines[end]))
                ++end;
            return {i + 1, end};
        }
    }
    return {-1, -1};
}

IniFile parsed(const QString &path)
{
    auto ini = IniFile::load(path);
    return ini ? *ini : IniFile();
}

} // namespace

bool SettingsFile::valueExists(const QString &section, const QString &key) const
{
    return parsed(m_path).hasKey(section, key);
}

QString SettingsFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const IniFile ini = parsed(m_path);
    return ini.hasKey(section, key) ? ini.value(section, key) : fallback;
}

std::optional<QString> SettingsFile::readRaw(const QString &section, const QString &key) const
{
    // The value is everything after the first '=', untrimmed, so "key = a=b" yields " a=b".
    const auto text = load();
    if (!text)
        return std::nullopt;
    auto [begin, end] = findSection(text->lines, section);
    // A begin of -1 for an absent section skips the loop.
    for (int i = begin; i >= 0 && i < end; ++i) {
        if (isKey(text->lines[i], key)) {
            const QString &line = text->lines[i];
            return line.mid(line.indexOf(QLatin1Char('=')) + 1);
        }
    }
    return std::nullopt;
}

int SettingsFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    return parsed(m_path).intValue(section, key, fallback);
}

bool SettingsFile::readBool(const QString &section, const QString &key, bool fallback) const
{
    return parsed(m_path).boolValue(section, key, fallback);
}

Expected<SettingsFile::Text> SettingsFile::load() const
{
    Text text;
    QFile file(m_path);
    // A missing file reads as empty text, so a write creates it.
    if (!file.exists())
        return text;
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: %2").arg(m_path, file.errorString())};
    QByteArray bytes = file.readAll();
    // A UTF-8 byte order mark is stripped here and written again by save.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text.bom = true;
        bytes.remove(0, 3);
    }
    // A single CRLF anywhere makes every line save with CRLF.
    if (bytes.contains("\r\n"))
        text.eol = QStringLiteral("\r\n");
    QString content = QString::fromUtf8(bytes);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.lines = content.split(QLatin1Char('\n'));
    // "a=1\n" splits into "a=1" and "". The empty last entry is dropped because save adds a line
    // ending after every line.
    if (!text.lines.isEmpty() && text.lines.last().isEmpty())
        text.lines.removeLast(); // the final line break
    return text;
}

Status SettingsFile::save(const Text &text) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("%1: the folder cannot be created.").arg(folder)};
    QByteArray bytes;
    if (text.bom)
        bytes += "\xEF\xBB\xBF";
    for (const QString &line : text.lines)
        bytes += (line + text.eol).toUtf8();
    // m_private is passed on to ReplaceFile unchanged.
    return ReplaceFile(m_path, bytes, m_private);
}

void SettingsFile::setValue(Text &text, const QString &section, const QString &key, const QString &value)
{
    QStringList &lines = text.lines;
    auto [begin, end] = findSection(lines, section);
    // A new section goes at the end, after one blank separator unless the file is empty or already
    // ends blank.
    if (begin < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
        return;
    }
    for (int i = begin; i < end; ++i) {
        if (isKey(lines[i], key)) {
            // keep the key as the file spells it
            const QString t = lines[i].trimmed();
            lines[i] = t.left(int(t.indexOf(QLatin1Char('=')))).trimmed() + QLatin1Char('=') + value;
            return;
        }
    }
    // For example, with lines "[A]", "a=1", "", "[B]", end is 3, at moves back to 2, and the key
    // is inserted before the blank line.
    int at = end;
    while (at > begin && lines[at - 1].trimmed().isEmpty())
        --at; // after the section's last entry, before the blank lines that part sections
    lines.insert(at, key + QLatin1Char('=') + value);
}

// Only the first matching line is removed.
bool SettingsFile::removeKey(Text &text, const QString &section, const QString &key)
{
    auto [begin, end] = findSection(text.lines, section);
    for (int i = begin; i >= 0 && i < end; ++i) {
        if (isKey(text.lines[i], key)) {
            text.lines.removeAt(i);
            return true;
        }
    }
    return false;
}

// Loops until no section of that name is left, so duplicate sections all go; begin - 1 is the
// header line.
bool SettingsFile::removeSection(Text &text, const QString &section)
{
    bool removed = false;
    for (;;) {
        auto [begin, end] = findSection(text.lines, section);
        if (begin < 0)
            return removed;
        text.lines.erase(text.lines.begin() + (begin - 1), text.lines.begin() + end);
        // a section that was the last one takes the blank lines that parted it along
        if (begin - 1 == text.lines.size()) {
            while (!text.lines.isEmpty() && text.lines.last().trimmed().isEmpty())
                text.lines.removeLast();
        }
        removed = true;
    }
}

Status SettingsFile::writeString(const QString &section, const QString &key, const QString &value)
{
    auto text = load();
    if (!text)
        return Error{text.error()};
    setValue(*text, section, key, value);
    return save(*text);
}

Status SettingsFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

Status SettingsFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

Status SettingsFile::deleteKey(const QString &section, const QString &key)
{
    auto text = load();
    if (!text)
        return Error{text.error()};
    // When the key is absent, nothing is saved and the call succeeds.
    if (!removeKey(*text, section, key))
        return {};
    return save(*text);
}

Status SettingsFile::eraseSection(const QString &section)
{
    auto text = load();
    if (!text)
        return Error{text.error()};
    if (!removeSection(*text, section))
        return {};
    return save(*text);
}

// A load error is only recorded here. Edits still apply to the empty text, but commit refuses to
// save it.
SettingsEdit::SettingsEdit(const SettingsFile &file) : m_file(file)
{
    auto text = file.load();
    if (text)
        m_text = std::move(*text);
    else
        m_loadError = text.error();
}

void SettingsEdit::writeString(const QString &section, const QString &key, const QString &value)
{
    SettingsFile::setValue(m_text, section, key, value);
}

void SettingsEdit::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void SettingsEdit::eraseSection(const QString &section)
{
    SettingsFile::removeSection(m_text, section);
}

Status SettingsEdit::commit()
{
    // a file that could not be read is not overwritten with what little is known of it
    if (!m_loadError.isEmpty())
        return Error{m_loadError};
    return m_file.save(m_text);
}

} // namespace quorix
