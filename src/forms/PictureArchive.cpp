/*
 * Reads, extracts and writes picture archives. An archive is a little-endian 32-bit entry count
 * followed by entries, each with a name length, the name in ANSI encoding, a stored size and,
 * unless that size is -1 for an empty entry, one zlib stream. Reader walks the bytes, and
 * ReadPictureArchive validates each entry and hands it to a callback. LoadPictureArchive uses that
 * callback to feed TdbImage controls, ExtractPictureArchive writes the entries below a folder, and
 * BuildPictureArchive produces the same layout.
 */
#include "forms/PictureArchive.h"

#include "controls/TdbImage.h"
#include "forms/AnsiText.h"
#include "forms/TAForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <cstring>
#include <limits>

namespace quorix {

namespace {

// Deflate cannot expand data by more than about 1032 to 1; a larger stored size is a lie.
constexpr qint64 MaxInflateRatio = 1032;

// Holds a reference to the archive bytes, so those bytes must outlive it; every read advances the
// position only on success.
class Reader {
public:
    explicit Reader(const QByteArray &data) : m_data(data) {}
    qint64 remaining() const { return m_data.size() - m_pos; }
    bool readInt(qint32 &v)
    {
        if (remaining() < 4)
            return false;
        const auto *p = reinterpret_cast<const uchar *>(m_data.constData() + m_pos);
        // Little-endian: the bytes 01 00 00 00 give 1, and four 0xFF bytes give -1.
        v = qint32(quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24));
        m_pos += 4;
        return true;
    }
    bool readBytes(qint64 n, QByteArray &out)
    {
        if (n < 0 || remaining() < n)
            return false;
        out = m_data.mid(m_pos, n);
        m_pos += n;
        return true;
    }
    // Inflates one zlib stream that must give exactly size bytes; moves past its trailer.
    Status inflateStream(qint64 size, QByteArray &out)
    {
        // The output is sized exactly, so inflate with Z_FINISH must end the stream without asking
        // for more room.
        out.resize(size);
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            return Error{QStringLiteral("zlib cannot start")};
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_data.constData() + m_pos));
        // The whole rest of the archive is offered, clamped to what zlib's uInt can express; the
        // stream's own end decides how much is consumed.
        z.avail_in = uInt(std::min<qint64>(remaining(), std::numeric_limits<uInt>::max()));
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(size);
        int rc = inflate(&z, Z_FINISH);
        if (rc == Z_BUF_ERROR && z.avail_out == 0) {
            // The stored size is reached before the stream's end: what follows must be the end
            // itself (the trailer), not more data.
            unsigned char probe;
            z.next_out = &probe;
            z.avail_out = 1;
            rc = inflate(&z, Z_FINISH);
            // A byte came out beyond the stored size; if none did, rc is the probe's result,
            // usually Z_STREAM_END after the trailer.
            if (z.avail_out == 0) {
                inflateEnd(&z);
                return Error{QStringLiteral("the data is longer than its stored size %1").arg(size)};
            }
        }
        const qint64 consumed = qint64(z.total_in);
        const qint64 produced = qint64(z.total_out);
        inflateEnd(&z);
        // Z_OK or Z_BUF_ERROR here means inflate still wanted input when the archive ran out.
        if (rc == Z_BUF_ERROR || rc == Z_OK)
            return Error{QStringLiteral("the file ends inside the compressed data")};
        if (rc != Z_STREAM_END)
            return Error{QStringLiteral("the compressed data is damaged")};
        if (produced != size)
            return Error{QStringLiteral("the data has %1 bytes instead of its stored size %2").arg(produced).arg(size)};
        // Only the consumed bytes are skipped, so the next entry's header starts right after this
        // stream's trailer.
        m_pos += consumed;
        return {};
    }

private:
    const QByteArray &m_data;
    qint64 m_pos = 0;
};

Error entryError(const QString &fileName, qint32 index, const QString &name, const QString &what)
{
    // Entry numbers in messages are one-based: index 0 is "entry 1".
    const QString entry = name.isEmpty() ? QStringLiteral("entry %1").arg(index + 1)
                                         : QStringLiteral("entry %1 \"%2\"").arg(index + 1).arg(name);
    return Error{QStringLiteral("%1: %2: %3").arg(fileName, entry, what)};
}

} // namespace

Status ReadPictureArchive(const QByteArray &archive, const QString &fileName,
                          const std::function<Status(const PictureArchiveEntry &)> &onEntry)
{
    Reader in(archive);
    qint32 count = 0;
    if (!in.readInt(count))
        return Error{QStringLiteral("%1: the file is too short to be a picture archive").arg(fileName)};
    if (count < 0)
        return Error{QStringLiteral("%1: the entry count %2 is negative").arg(fileName).arg(count)};
    for (qint32 i = 0; i < count; ++i) {
        qint32 nameLength = 0;
        if (!in.readInt(nameLength))
            return entryError(fileName, i, {}, QStringLiteral("the file ends before the entry"));
        QByteArray rawName;
        if (nameLength < 0 || !in.readBytes(nameLength, rawName))
            return entryError(fileName, i, {}, QStringLiteral("the name length %1 does not fit the file").arg(nameLength));
        PictureArchiveEntry entry;
        entry.name = FromAnsi(rawName);
        qint32 size = 0;
        if (!in.readInt(size))
            return entryError(fileName, i, entry.name, QStringLiteral("the file ends before the stored size"));
        if (size == -1) {
            entry.empty = true;
        } else {
            // The ratio check refuses an oversized allocation early: with 10 bytes left, the
            // largest accepted size is 1032 * 10 + 64 = 10384.
            if (size < 0 || size > MaxInflateRatio * in.remaining() + 64)
                return entryError(fileName, i, entry.name, QStringLiteral("the stored size %1 is impossible").arg(size));
            if (Status s = in.inflateStream(size, entry.data); !s)
                return entryError(fileName, i, entry.name, s.error());
        }
        // A callback error stops the reading and is returned unchanged, without entry context.
        if (onEntry) {
            if (Status s = onEntry(entry); !s)
                return s;
        }
    }
    return {};
}

QStringList LoadPictureArchive(const QString &fileName, const QString &folder,
                               const std::function<Status(const QByteArray &, const QString &)> &loadPicture)
{
    QStringList problems;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("%1: cannot be read: %2").arg(fileName, file.errorString());
        return problems;
    }
    const QByteArray archive = file.readAll();
    const QString prefix = folder + QLatin1Char('/');
    const Status read = ReadPictureArchive(archive, fileName, [&](const PictureArchiveEntry &entry) -> Status {
        if (entry.empty)
            return {};
        // A picture that fails is recorded, and reading goes on; only a damaged archive stops it,
        // and that error is appended last.
        if (Status s = loadPicture(entry.data, prefix + entry.name); !s)
            problems << QStringLiteral("%1: %2").arg(fileName, s.error());
        return {};
    });
    if (!read)
        problems << read.error();
    return problems;
}

namespace {

// The target of an entry name below folder, or an empty string when the name would leave it.
QString targetPath(const QDir &root, const QString &name)
{
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes count as separators; absolute paths and any ":" (a drive letter, for example)
    // are refused outright.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char(':')))
        return {};
    const QString path = QDir::cleanPath(root.absoluteFilePath(relative));
    const QString base = QDir::cleanPath(root.absolutePath());
    // cleanPath resolves "..", so with root "/p" the name "a/../../x" becomes "/x" and is refused;
    // "." becomes "/p" itself and fails too for lack of the trailing "/".
    if (!path.startsWith(base + QLatin1Char('/')))
        return {};
    return path;
}

} // namespace

Status ExtractPictureArchive(const QString &fileName, const QString &folder)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: cannot be read: %2").arg(fileName, file.errorString())};
    const QByteArray archive = file.readAll();
    const QDir root(folder);
    return ReadPictureArchive(archive, fileName, [&](const PictureArchiveEntry &entry) -> Status {
        const QString target = targetPath(root, entry.name);
        if (target.isEmpty())
            return Error{QStringLiteral("%1: entry \"%2\": the name leaves the folder %3").arg(fileName, entry.name, folder)};
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return Error{QStringLiteral("%1: cannot create the folder of %2").arg(fileName, target)};
        // QSaveFile writes beside the target and replaces it only on commit; an empty entry yields
        // an empty file.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || (!entry.data.isEmpty() && out.write(entry.data) != entry.data.size())
            || !out.commit()) {
            return Error{QStringLiteral("%1: cannot write: %2").arg(target, out.errorString())};
        }
        return {};
    });
}

Status BuildPictureArchive(const QStringList &files, const QStringList &names, const QString &fileName)
{
    // With no files, no archive file is written at all.
    if (files.isEmpty())
        return {};
    if (files.size() != names.size())
        return Error{QStringLiteral("%1: %2 files but %3 names").arg(fileName).arg(files.size()).arg(names.size())};
    QByteArray out;
    auto writeInt = [&out](qint32 v) {
        const quint32 u = quint32(v);
        const char bytes[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char((u >> 24) & 0xFF)};
        out.append(bytes, 4);
    };
    writeInt(qint32(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        QFile in(files[i]);
        if (!in.open(QIODevice::ReadOnly))
            return Error{QStringLiteral("%1: cannot be read: %2").arg(files[i], in.errorString())};
        const QByteArray content = in.readAll();
        if (content.size() > std::numeric_limits<qint32>::max())
            return Error{QStringLiteral("%1: too large for a picture archive").arg(files[i])};
        const QByteArray name = ToAnsi(names[i]);
        writeInt(qint32(name.size()));
        out += name;
        if (content.isEmpty()) {
            // Empty content is marked with -1 and carries no zlib stream, matching the reader's
            // empty case.
            writeInt(-1);
            continue;
        }
        writeInt(qint32(content.size()));
        // compressBound gives the largest possible output; compress2 then shrinks length to the
        // bytes actually produced.
        uLongf length = compressBound(uLong(content.size()));
        QByteArray packed(qsizetype(length), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef *>(packed.data()), &length,
                      reinterpret_cast<const Bytef *>(content.constData()), uLong(content.size()),
                      Z_BEST_COMPRESSION) != Z_OK) {
            return Error{QStringLiteral("%1: cannot be compressed").arg(files[i])};
        }
        out.append(packed.constData(), qsizetype(length));
    }
    // Written whole or not at all.
    QSaveFile archive(fileName);
    if (!archive.open(QIODevice::WriteOnly) || archive.write(out) != out.size() || !archive.commit())
        return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, archive.errorString())};
    return {};
}

Status LoadPicture(const QByteArray &picture, const QString &name)
{
    // Exactly four dot-separated parts are needed, so "a.Form1.Image1.png" means form "Form1",
    // image "Image1" and type "png"; any other shape is ignored without error.
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return {};
    const QString &formName = parts[1];
    const QString &imageName = parts[2];
    TdbImage *target = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<TAForm *>(w);
        // Names match case-sensitively across all top-level forms; if several images match, the
        // last one found is used.
        if (!form || form->objectName() != formName)
            continue;
        for (TdbImage *image : form->findChildren<TdbImage *>()) {
            if (image->objectName() == imageName)
                target = image;
        }
    }
    if (!target)
        return {};
    bool known = false;
    const QImage image = DecodePicture(picture, parts[3], &known);
    // An unknown picture type is skipped silently; only a known type that fails to decode is an
    // error.
    if (!known)
        return {};
    if (image.isNull()) {
        return Error{QStringLiteral("entry \"%1\": the picture cannot be decoded as %2")
                         .arg(QFileInfo(name).fileName(), parts[3].toUpper())};
    }
    target->setPicture(image);
    return {};
}

} // namespace quorix
