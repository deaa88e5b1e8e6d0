/*
 * Builds the statements that read a content column and its "_filename" partner from one record,
 * reads that pair back into a StoredFile, and supplies the small helpers a file field needs: the
 * bare name of a path, its menu captions per storage kind, and a folder remembered across the run.
 * Read builds its statement with FileQuery, which puts the content column first and the name
 * second, so Read takes column 0 as content and column 1 as name. The remembered folder is a
 * dynamic property on the application object, so it needs an application instance to exist.
 */
#include "controls/StoredFile.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "i18n/Lang.h"

#include <QCoreApplication>
#include <QVariant>

namespace quorix::storedfile {

namespace {

// The remembered folder lives with the application object: one per run, shared by every
// file field, gone with the process.
constexpr char kRememberedFolderProperty[] = "quorixFileFieldFolder";

// Shared by FileQuery and PictureQuery, which differ only in the separator; for table docs, field
// photo, id 7 and separator "," it yields SELECT photo,photo_filename FROM docs WHERE id=7, with
// each name quoted by the dialect and the id written as a plain number.
QString selectPair(const QString &table, const QString &field, int id, const db::Dialect &dialect,
                   const QString &separator)
{
    return QStringLiteral("SELECT ") + dialect.quote(field) + separator
        + dialect.quote(FileNameColumn(field)) + QStringLiteral(" FROM ") + dialect.quote(table)
        + QStringLiteral(" WHERE id=") + QString::number(id);
}

} // namespace

// Appends the suffix to the field as given, so "Photo" pairs with "Photo_filename"; quoting is
// left to the caller.
QString FileNameColumn(const QString &field)
{
    return field + QStringLiteral("_filename");
}

QString FileQuery(const QString &table, const QString &field, int id, const db::Dialect &dialect)
{
    return selectPair(table, field, id, dialect, QStringLiteral(","));
}

QString PictureQuery(const QString &table, const QString &field, int id, const db::Dialect &dialect)
{
    return selectPair(table, field, id, dialect, QStringLiteral(", "));
}

// The value's kind is checked first, then the declared type, so a BLOB column whose current value
// reports another kind still counts; the match on "BLOB" is a case-sensitive substring test, so a
// declared type such as MEDIUMBLOB passes too.
bool IsBlobColumn(const db::ResultSet &result, int column)
{
    return result.kind(column) == db::ValueKind::Blob
        || result.declaredType(column).contains(QLatin1String("BLOB"));
}

Expected<std::optional<StoredFile>> Read(db::Connection &connection, const QString &table,
                                         const QString &field, int id)
{
    // Id -1 means no record, so no query is sent and the result is an empty optional, not an
    // error.
    if (id == -1)
        return std::optional<StoredFile>();
    auto query = connection.query(FileQuery(table, field, id, connection.dialect()));
    if (!query)
        return Error{query.error()};
    db::ResultSet &rs = **query;
    // No row at all: a cursor error is passed back, while a plain empty result gives no file.
    if (!rs.next()) {
        if (!rs.error().isEmpty())
            return Error{rs.error()};
        return std::optional<StoredFile>();
    }
    StoredFile file;
    // A NULL or non-binary content column leaves content empty rather than failing.
    if (IsBlobColumn(rs, 0) && !rs.isNull(0))
        file.content = rs.bytes(0);
    file.fileName = rs.columnCount() > 1 && !rs.isNull(1) ? rs.text(1) : QString();
    // exactly one row
    if (rs.next())
        return std::optional<StoredFile>();
    // Checked after the second next(), so an error met while looking for a further row is reported
    // instead of returning the file.
    if (!rs.error().isEmpty())
        return Error{rs.error()};
    return std::optional<StoredFile>(std::move(file));
}

QString NamePart(const QString &fileName)
{
    // Takes the later of the last slash and the last backslash; with neither, the cut is -1 and
    // mid(0) returns the whole string. For "C:\docs/a.txt" the slash at 7 beats the backslash at
    // 2, giving "a.txt"; a trailing separator gives an empty name.
    const qsizetype cut = std::max(fileName.lastIndexOf(QLatin1Char('/')),
                                   fileName.lastIndexOf(QLatin1Char('\\')));
    return fileName.mid(cut + 1);
}

MenuPlan MenuFor(TTypeFileDatabase type, const TLang &lang)
{
    // Linked files and folders get Clear, and a linked folder has no save entry; stored files, and
    // any value the switch does not list, fall through to the final return with the save entry and
    // a delete caption.
    switch (type) {
    case tflLinkFile:
        return {lang.Open_file, lang.Open_folder_with_file, true, lang.Clear};
    case tflLinkFolder:
        return {lang.Open, QString(), false, lang.Clear};
    case tflStore:
        break;
    }
    return {lang.Open_file, lang.Save_file, true, lang.Delete_file};
}

QString RememberedFolder()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application instance there is nowhere to keep the folder, so this gives an empty
    // string.
    return app ? app->property(kRememberedFolderProperty).toString() : QString();
}

void SetRememberedFolder(const QString &folder)
{
    // Without an application instance the folder is silently dropped.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(kRememberedFolderProperty, folder);
}

} // namespace quorix::storedfile
