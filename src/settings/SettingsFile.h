#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorix {

// An INI file read and written key by key. Every read opens the file afresh; every write
// changes only its own line and reaches the disk at once, atomically (a new file renamed over
// the old), so other sections, keys, comments and their order stay as they were and a crash
// never leaves half a file. Section and key names are compared without regard to case.
class SettingsFile {
public:
    explicit SettingsFile(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }

    bool valueExists(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &fallback = {}) const;
    // The text after "=" exactly as the file holds it (only the line break removed); nullopt
    // when the key is absent.
    std::optional<QString> readRaw(const QString &section, const QString &key) const;
    // Integer value; the fallback when absent or not an integer.
    int readInteger(const QString &section, const QString &key, int fallback) const;
    // Booleans are stored as integers: 0 is false, any other integer true; otherwise fallback.
    bool readBool(const QString &section, const QString &key, bool fallback) const;

    Status writeString(const QString &section, const QString &key, const QString &value);
    Status writeInteger(const QString &section, const QString &key, int value);
    // Written as "1" or "0".
    Status writeBool(const QString &section, const QString &key, bool value);
    Status deleteKey(const QString &section, const QString &key);
    Status eraseSection(const QString &section);

    // Permissions given to a newly written file (default: the process's umask).
    void setPrivate(bool ownerOnly) { m_private = ownerOnly; }

private:
    struct Text {
        QStringList lines;
        QString eol = QStringLiteral("\n");
        bool bom = false;
    };
    Expected<Text> load() const;
    Status save(const Text &text) const;

    QString m_path;
    bool m_private = false;
};

} // namespace quorix
