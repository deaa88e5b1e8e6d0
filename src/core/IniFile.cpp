/*
 * Reads an INI file by first rejecting any byte that is not well-formed UTF-8, then parsing the
 * lines into sections and key/value entries kept in file order. The file and each section keep a
 * hash from a case-folded name to the index of its first occurrence. Later repeats are stored but
 * recorded as duplicates, so lookups through section() and Section::find return the first. The
 * typed getters go through hasKey and value and return their fallback when the key is absent or
 * its text is not an integer.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>

namespace quorix {

Expected<IniFile> IniFile::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return IniFile();
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: %2").arg(fileName, file.errorString())};
    const QByteArray bytes = file.readAll();
    const qsizetype bad = firstInvalidUtf8(bytes);
    if (bad >= 0) {
        const qsizetype lineStart = bytes.lastIndexOf('\n', bad) + 1;
        const qsizetype line = bytes.left(bad).count('\n') + 1;
        return Error{QStringLiteral("%1, line %2, column %3: the file is not valid UTF-8 text.")
                         .arg(fileName)
                         .arg(line)
                         .arg(bad - lineStart + 1)};
    }
    return parse(bytes);
}

qsizetype IniFile::firstInvalidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // no overlong forms
            else if (c == 0xED)
                high = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            // 0x80 to 0xC1 (stray continuation bytes and overlong two-byte leads) and 0xF5 to 0xFF
            // are never valid lead bytes.
            return i;
        }
        // A sequence cut off by the end of the data counts as invalid at its lead byte.
        if (i + length > n)
            return i;
        if (p[i + 1] < low || p[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return i;
        }
        i += length;
    }
    return -1;
}

IniFile IniFile::parse(const QByteArray &bytes)
{
    IniFile ini;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section *current = nullptr;
    int lineNo = 0;
    // Splits on "\n" only; the "\r" of CRLF line endings is removed by trimmed().
    for (QStringView raw : QStringView(text).split(u'\n')) {
        ++lineNo;
        QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a closing bracket the rest of the line is the name, so "[Main" names section
            // Main.
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed().toString();
            if (const Section *first = ini.section(name))
                ini.m_duplicates.push_back(Duplicate{first->name, {}, lineNo, first->line});
            else
                ini.m_sectionIndex.insert(name.toCaseFolded(), qsizetype(ini.m_sections.size()));
            // A repeated section is still appended and becomes current, so its keys go into it and
            // are reachable only through sections(), not section().
            ini.m_sections.push_back(Section{name, {}, lineNo, {}});
            // This pointer is reset after every push_back, so reallocation of m_sections never
            // leaves it dangling.
            current = &ini.m_sections.back();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without "=" and keys before the first section header are dropped.
        if (eq < 0 || !current)
            continue;
        Entry entry{line.left(eq).trimmed().toString(), line.mid(eq + 1).trimmed().toString(),
                    lineNo};
        // A key repeated within one section is stored but not indexed, so find keeps answering
        // with the first value.
        if (const Entry *first = current->find(entry.key))
            ini.m_duplicates.push_back(Duplicate{current->name, entry.key, lineNo, first->line});
        else
            current->index.insert(entry.key.toCaseFolded(), qsizetype(current->entries.size()));
        current->entries.push_back(std::move(entry));
    }
    return ini;
}

const IniFile::Entry *IniFile::Section::find(const QString &key) const
{
    const auto it = index.constFind(key.toCaseFolded());
    return it == index.constEnd() ? nullptr : &entries[size_t(*it)];
}

const IniFile::Section *IniFile::section(const QString &name) const
{
    const auto it = m_sectionIndex.constFind(name.toCaseFolded());
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

bool IniFile::hasKey(const QString &sectionName, const QString &key) const
{
    const Section *s = section(sectionName);
    return s && s->find(key);
}

QString IniFile::value(const QString &sectionName, const QString &key, const QString &fallback) const
{
    if (const Section *s = section(sectionName)) {
        if (const Entry *e = s->find(key))
            return e->value;
    }
    return fallback;
}

int IniFile::intValue(const QString &sectionName, const QString &key, int fallback) const
{
    if (!hasKey(sectionName, key))
        return fallback;
    bool ok = false;
    // For example "12" gives 12, while "abc" or "1.5" gives the fallback.
    const int v = value(sectionName, key).toInt(&ok);
    return ok ? v : fallback;
}

bool IniFile::boolValue(const QString &sectionName, const QString &key, bool fallback) const
{
    if (!hasKey(sectionName, key))
        return fallback;
    bool ok = false;
    const int v = value(sectionName, key).toInt(&ok);
    // "2" and "-1" read as true, "0" as false, and "yes" gives the fallback.
    return ok ? v != 0 : fallback;
}

} // namespace quorix
