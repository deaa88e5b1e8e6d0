#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorix {

// An INI file read and written key by key. Every read opens the file afresh; every write
// changes only its own line and reaches the disk at once, atomically (a new file renamed over
// the old, see ReplaceFile), so other sections, keys, comments and their order stay as they were and a crash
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
    friend class SettingsEdit;
    struct Text {
        QStringList lines;
        QString eol = QStringLiteral("\n");
        bool bom = false;
    };
    Expected<Text> load() const;
    Status save(const Text &text) const;
    static void setValue(Text &text, const QString &section, const QString &key, const QString &value);
    static bool removeKey(Text &text, const QString &section, const QString &key);
    // every section of that name; true when one was there
    static bool removeSection(Text &text, const QString &section);

    QString m_path;
    bool m_private = false;
};

// Several changes to one settings file made on one reading of it and written back with one
// replace: all of them reach the disk, or none.
class SettingsEdit {
public:
    explicit SettingsEdit(const SettingsFile &file);

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    // Every section of that name.
    void eraseSection(const QString &section);

    // Writes the file, also when nothing changed (so the write itself is tested); the error
    // of reading it, when it could not be read.
    Status commit();

private:
    const SettingsFile &m_file;
    SettingsFile::Text m_text;
    QString m_loadError;
};

} // namespace quorix
