#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace quorix {

Expected<IniFile> IniFile::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return IniFile();
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: %2").arg(fileName, file.errorString())};
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder(bytes));
    if (decoder.hasError())
        return Error{QStringLiteral("%1: the file is not valid UTF-8 text.").arg(fileName)};
    return parse(bytes);
}

IniFile IniFile::parse(const QByteArray &bytes)
{
    IniFile ini;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section *current = nullptr;
    int lineNo = 0;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        ++lineNo;
        QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed().toString();
            ini.m_sections.push_back(Section{name, {}, lineNo});
            current = &ini.m_sections.back();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || !current)
            continue;
        current->entries.push_back(Entry{line.left(eq).trimmed().toString(),
                                         line.mid(eq + 1).trimmed().toString(), lineNo});
    }
    return ini;
}

const IniFile::Section *IniFile::section(const QString &name) const
{
    for (const Section &s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

bool IniFile::hasKey(const QString &sectionName, const QString &key) const
{
    if (const Section *s = section(sectionName)) {
        for (const Entry &e : s->entries) {
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

QString IniFile::value(const QString &sectionName, const QString &key, const QString &fallback) const
{
    if (const Section *s = section(sectionName)) {
        for (const Entry &e : s->entries) {
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
        }
    }
    return fallback;
}

int IniFile::intValue(const QString &sectionName, const QString &key, int fallback) const
{
    if (!hasKey(sectionName, key))
        return fallback;
    bool ok = false;
    const int v = value(sectionName, key).toInt(&ok);
    return ok ? v : fallback;
}

bool IniFile::boolValue(const QString &sectionName, const QString &key, bool fallback) const
{
    if (!hasKey(sectionName, key))
        return fallback;
    bool ok = false;
    const int v = value(sectionName, key).toInt(&ok);
    return ok ? v != 0 : fallback;
}

} // namespace quorix
