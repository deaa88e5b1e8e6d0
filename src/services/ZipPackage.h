#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorix::services {

// The parts of a zip container (an Office Open XML package) held in memory, in their stored
// order, read and written with libzip.
class ZipPackage {
public:
    struct Part {
        QString name;
        QByteArray data;
    };

    // Limits against damaged or hostile archives.
    static constexpr qint64 MaxPartSize = 256LL * 1024 * 1024;
    static constexpr qint64 MaxTotalSize = 1024LL * 1024 * 1024;
    static constexpr qint64 MaxParts = 10000;

    // An error names the file; a file that is no zip archive says so.
    static Expected<ZipPackage> read(const QByteArray &bytes, const QString &fileName);
    // The archive's bytes, every part deflated.
    Expected<QByteArray> write() const;

    const std::vector<Part> &parts() const { return m_parts; }
    bool contains(const QString &name) const { return find(name) != nullptr; }
    // A part's bytes; empty when absent.
    QByteArray data(const QString &name) const;
    // Replaces a part's bytes or adds the part at the end.
    void setData(const QString &name, const QByteArray &data);
    void remove(const QString &name);

private:
    const Part *find(const QString &name) const;
    std::vector<Part> m_parts;
};

} // namespace quorix::services
