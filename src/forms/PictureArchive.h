#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorix {

// The picture archive graphics.dll: a count, then per entry a name in the ANSI code page, the
// stored size (-1 for an empty file) and, unless empty, one zlib stream. All integers are 32-bit
// little-endian.

// One entry as read; data is absent for an empty stored file.
struct PictureArchiveEntry {
    QString name;
    bool empty = false;
    QByteArray data;
};

// Reads the archive's entries in order and hands each to onEntry; onEntry may stop the reading
// by returning an error. A damaged archive (truncated, a bad or mismatched zlib stream,
// impossible sizes) gives an error naming the file and the entry.
Status ReadPictureArchive(const QByteArray &archive, const QString &fileName,
                          const std::function<Status(const PictureArchiveEntry &)> &onEntry);

// Gives each picture of the archive to loadPicture with the name folder + "/" + entry name
// (just "/" + name for an empty folder) and goes on after pictures that cannot be shown. The
// result lists one message per problem; reading stops at damage that loses the entries' bounds.
QStringList LoadPictureArchive(const QString &fileName, const QString &folder,
                               const std::function<Status(const QByteArray &, const QString &)> &loadPicture);

// Writes every entry as a file below folder (creating folders; an empty entry gives an empty
// file). Entry names that would leave the folder are refused.
Status ExtractPictureArchive(const QString &fileName, const QString &folder);

// Writes an archive from source files and their entry names (parallel lists); writes nothing
// for an empty list.
Status BuildPictureArchive(const QStringList &files, const QStringList &names, const QString &fileName);

// Shows picture data in the TdbImage that a four-part name "x.Form.Image.ext" designates on the
// open forms (letter case respected; the last match wins). Names that do not designate an image
// do nothing; data the named format cannot decode is an error naming the entry.
Status LoadPicture(const QByteArray &picture, const QString &name);

} // namespace quorix
