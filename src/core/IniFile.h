#pragma once

#include "core/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorix {

// An INI text read as written: sections and keys keep their file order and spelling, and
// lookups ignore letter case (the first of equal names wins). UTF-8, with or without a
// byte-order mark.
class IniFile {
public:
    struct Entry {
        QString key;
        QString value;
        int line = 0;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        int line = 0;

        // The first entry with that key (letter case ignored); null when absent.
        const Entry *find(const QString &key) const;

        // case-folded key -> index of its first entry
        QHash<QString, qsizetype> index;
    };
    // A section name or a key that stands a second time: the later one is kept in the list
    // but every lookup answers with the first.
    struct Duplicate {
        QString section; // the section's name as first written
        QString key;     // empty for a repeated section
        int line = 0;    // line of the repetition
        int firstLine = 0;
    };

    // An absent file reads as empty; a file that cannot be read or is not UTF-8 is an error
    // that names the file and the line and column (in bytes) of the first bad byte.
    static Expected<IniFile> load(const QString &fileName);
    static IniFile parse(const QByteArray &text);

    // Offset of the first byte that is not part of a well-formed UTF-8 sequence; -1 when the
    // whole text is well-formed.
    static qsizetype firstInvalidUtf8(const QByteArray &bytes);

    const std::vector<Section> &sections() const { return m_sections; }
    const Section *section(const QString &name) const;
    bool hasKey(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    // Integer value; the fallback when absent or not an integer.
    int intValue(const QString &section, const QString &key, int fallback) const;
    // Boolean stored as an integer: 0 is false, any other integer true.
    bool boolValue(const QString &section, const QString &key, bool fallback) const;

    // Repeated section names and keys, in file order.
    const std::vector<Duplicate> &duplicates() const { return m_duplicates; }

private:
    std::vector<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // case-folded name -> first section
    std::vector<Duplicate> m_duplicates;
};

} // namespace quorix
