/*
 * Loads a zip container from a byte buffer into an ordered list of named parts, and builds a new
 * archive from that list. libzip memory sources are used in both directions. Reading opens the
 * buffer read-only with consistency checks and skips folder entries. It refuses archives that go
 * over MaxParts, MaxPartSize or MaxTotalSize before it reads each remaining part whole. Writing
 * adds each part deflated at level 6 to a buffer source, closes the archive, then copies the
 * finished bytes back out of that same source. find, data, setData and remove look parts up by
 * exact, case-sensitive name in m_parts.
 */
#include "services/ZipPackage.h"

#include <zip.h>

#include <memory>

namespace quorix::services {

namespace {

// Deleters let unique_ptr release libzip handles on every early return; zip_discard drops an
// archive without writing anything.
struct ArchiveDeleter {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct SourceDeleter {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
struct FileDeleter {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// Reads the message text out of an error structure, so callers must call this before
// zip_error_fini clears it.
QString ZipMessage(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

Expected<ZipPackage> ZipPackage::read(const QByteArray &bytes, const QString &fileName)
{
    // The error structure is filled by the source and open calls below and must be finalised on
    // every path that leaves with it.
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 the source does not free the buffer, so bytes must stay alive while the archive
    // is open, which holds inside this function.
    std::unique_ptr<zip_source_t, SourceDeleter> source(
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error));
    if (!source) {
        const QString message = ZipMessage(&error);
        zip_error_fini(&error);
        return Error{QStringLiteral("\"%1\": %2").arg(fileName, message)};
    }
    std::unique_ptr<zip_t, ArchiveDeleter> archive(
        zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        // The code is read before finalising so that a non-zip file gets its own message rather
        // than libzip's text.
        const bool notZip = zip_error_code_zip(&error) == ZIP_ER_NOZIP;
        const QString message = ZipMessage(&error);
        zip_error_fini(&error);
        if (notZip)
            return Error{QStringLiteral("\"%1\" is not a Word document (.docx): it is no zip "
                                        "archive")
                             .arg(fileName)};
        return Error{QStringLiteral("\"%1\" cannot be read as a Word document: %2")
                         .arg(fileName, message)};
    }
    (void)source.release(); // the archive owns it now
    zip_error_fini(&error);

    ZipPackage package;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // The entry count is checked before any data is read, so an archive listing too many entries
    // costs nothing further.
    if (count > MaxParts)
        return Error{QStringLiteral("\"%1\" holds too many parts (%2)").arg(fileName).arg(count)};
    // Sums the sizes of the file entries only; folder entries are skipped before they are counted.
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0)
            return Error{QStringLiteral("\"%1\": %2")
                             .arg(fileName, QString::fromUtf8(zip_strerror(archive.get())))};
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder entry
        // The running total only grows after the per-part check passes, by short-circuit. For
        // example, six parts of 200 MiB each pass the 256 MiB part limit, but the sixth brings the
        // total to 1200 MiB, which is above 1024 MiB and fails. A size not marked valid in the
        // stat is refused.
        if (!(stat.valid & ZIP_STAT_SIZE) || qint64(stat.size) > MaxPartSize
            || (total += qint64(stat.size)) > MaxTotalSize)
            return Error{QStringLiteral("\"%1\": the part %2 is too large").arg(fileName, name)};
        std::unique_ptr<zip_file_t, FileDeleter> file(
            zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!file)
            return Error{QStringLiteral("\"%1\": the part %2 cannot be read: %3")
                             .arg(fileName, name, QString::fromUtf8(zip_strerror(archive.get())))};
        // The buffer is sized from the stat, so a read that returns fewer bytes means the entry
        // and its recorded size disagree.
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file.get(), data.data(), stat.size);
        if (got != zip_int64_t(stat.size))
            return Error{QStringLiteral("\"%1\": the part %2 is damaged").arg(fileName, name)};
        package.m_parts.push_back({name, std::move(data)});
    }
    // Parts are kept in index order, which write reproduces.
    return package;
}

Expected<QByteArray> ZipPackage::write() const
{
    // The target is an empty, growable buffer source that zip_close fills and that is read back
    // afterwards.
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceDeleter> target(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target) {
        zip_error_fini(&error);
        return Error{QStringLiteral("cannot make a zip archive in memory")};
    }
    // The archive takes a reference; ours keeps the buffer alive after zip_close.
    zip_source_keep(target.get());
    // ZIP_TRUNCATE starts an empty archive in the target. On failure, one reference is dropped
    // here and the deleter drops the other, the one added by zip_source_keep.
    std::unique_ptr<zip_t, ArchiveDeleter> archive(
        zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        const QString message = ZipMessage(&error);
        zip_error_fini(&error);
        zip_source_free(target.get());
        return Error{QStringLiteral("cannot make a zip archive: %1").arg(message)};
    }
    zip_error_fini(&error);
    for (const Part &part : m_parts) {
        // Part data is not copied and must live until zip_close; this holds because write is const
        // and m_parts is left unchanged meanwhile.
        zip_source_t *source =
            zip_source_buffer(archive.get(), part.data.constData(), zip_uint64_t(part.data.size()), 0);
        if (!source)
            return Error{QStringLiteral("cannot add %1 to the archive").arg(part.name)};
        const QByteArray name = part.name.toUtf8();
        // ZIP_FL_OVERWRITE lets a later part replace an entry of the same name that was already
        // added, instead of failing.
        const zip_int64_t index =
            zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // A source that zip_file_add did not take is still ours to free.
        if (index < 0) {
            zip_source_free(source);
            return Error{QStringLiteral("cannot add %1 to the archive: %2")
                             .arg(part.name, QString::fromUtf8(zip_strerror(archive.get())))};
        }
        // Compression is applied when zip_close writes the entry.
        zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    }
    // When closing fails, the archive stays open and its deleter discards it.
    if (zip_close(archive.get()) != 0)
        return Error{QStringLiteral("cannot write the archive: %1")
                         .arg(QString::fromUtf8(zip_strerror(archive.get())))};
    (void)archive.release(); // closed successfully: freed by zip_close

    QByteArray out;
    // Once closed, the target holds the complete archive, which is copied out in 64 KiB chunks.
    if (zip_source_open(target.get()) != 0)
        return Error{QStringLiteral("cannot read back the archive written")};
    char buffer[65536];
    zip_int64_t got;
    while ((got = zip_source_read(target.get(), buffer, sizeof buffer)) > 0)
        out.append(buffer, qsizetype(got));
    zip_source_close(target.get());
    // The loop ends with got at 0 at the end of the data, or below 0 on a read error.
    if (got < 0)
        return Error{QStringLiteral("cannot read back the archive written")};
    return out;
}

// A linear search that returns the first part with exactly that name.
const ZipPackage::Part *ZipPackage::find(const QString &name) const
{
    for (const Part &part : m_parts)
        if (part.name == name)
            return &part;
    return nullptr;
}

QByteArray ZipPackage::data(const QString &name) const
{
    const Part *part = find(name);
    return part ? part->data : QByteArray();
}

// Replacing keeps the part in its place, so the stored order survives.
void ZipPackage::setData(const QString &name, const QByteArray &data)
{
    for (Part &part : m_parts)
        if (part.name == name) {
            part.data = data;
            return;
        }
    m_parts.push_back({name, data});
}

void ZipPackage::remove(const QString &name)
{
    // Removes every part with that name, not just the first.
    std::erase_if(m_parts, [&](const Part &part) { return part.name == name; });
}

} // namespace quorix::services
