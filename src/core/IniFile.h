#pragma once

#include "core/Result.h"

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
    };

    // An absent file reads as empty; a file that cannot be read or is not UTF-8 is an error.
    static Expected<IniFile> load(const QString &fileName);
    static IniFile parse(const QByteArray &text);

    const std::vector<Section> &sections() const { return m_sections; }
    const Section *section(const QString &name) const;
    bool hasKey(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    // Integer value; the fallback when absent or not an integer.
    int intValue(const QString &section, const QString &key, int fallback) const;
    // Boolean stored as an integer: 0 is false, any other integer true.
    bool boolValue(const QString &section, const QString &key, bool fallback) const;

private:
    std::vector<Section> m_sections;
};

} // namespace quorix
