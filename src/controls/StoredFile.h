#pragma once

#include "controls/ControlEnums.h"
#include "core/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>


namespace quorix {

struct TLang;

namespace db {
class Connection;
class ResultSet;
struct Dialect;
} // namespace db

// Files and pictures kept in a record: the column pair F (content) and F + "_filename" (name
// or link path), the statements that read them, and the file field's menu per storage kind.
namespace storedfile {

// The name column next to a content column.
QString FileNameColumn(const QString &field);

// "SELECT QFQ,QF_filenameQ FROM QTQ WHERE id=<id>", the file field's read.
QString FileQuery(const QString &table, const QString &field, int id, const db::Dialect &dialect);
// "SELECT QFQ, QF_filenameQ FROM QTQ WHERE id=<id>", the picture field's read.
QString PictureQuery(const QString &table, const QString &field, int id, const db::Dialect &dialect);

// Whether a result column holds binary content (a BLOB column, or a blob value).
bool IsBlobColumn(const db::ResultSet &result, int column);

// A stored file: its content and its name as the record keeps them.
struct StoredFile {
    QByteArray content;
    QString fileName;
};

// Reads the stored file of record id: none for id -1 or when not exactly one row comes back;
// the content is empty when column F is not binary. Query errors are given back.
Expected<std::optional<StoredFile>> Read(db::Connection &connection, const QString &table,
                                         const QString &field, int id);

// The name part of a stored or chosen file name, whichever separator it was written with.
QString NamePart(const QString &fileName);

// The file field's menu as it opens for a storage kind.
struct MenuPlan {
    QString runCaption;     // mniRunFile
    QString saveCaption;    // mniSaveFile
    bool saveVisible = true;
    QString deleteCaption;  // mniDeleteFile
};
MenuPlan MenuFor(TTypeFileDatabase type, const TLang &lang);

// The folder chosen last in any folder dialog of a file field, kept for the whole run and
// shared by all file fields.
QString RememberedFolder();
void SetRememberedFolder(const QString &folder);

} // namespace storedfile

} // namespace quorix
