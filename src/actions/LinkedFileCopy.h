#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quorix::record {

// Where a linked picture or file is copied before its path is stored, from the source file,
// the designer's copy folder (dbCopyTo) and the database file.
//
// The copy folder is written the designer's way: "\" or "/" separate folders. A folder that
// starts with a single separator (or has no separator in front at all) lies below the folder of
// the database file; the stored path then keeps that relative form ("\img\photo.jpg"), which
// the show-record action resolves against the database folder again. A folder that starts with
// two separators (a network share as mounted here) or is an absolute path of this system
// ("/srv/pics" with more than one character) is taken as it stands. A drive path ("C:\pics")
// names nothing on this system and gives no copy.
struct CopyPlan {
    QString destination; // the file to copy to, before a free name is looked for
    QString storedFolder; // the copy folder as the stored path begins, with its separator
};
std::optional<CopyPlan> PlanLinkedCopy(const QString &sourceFile, const QString &copyTo,
                                       const QString &databaseFile);

// The first name that does not exist: the file itself, else its name with "(1)", "(2)", ...
// before the extension (photo.jpg, photo(1).jpg, ...).
QString FreeFileName(const QString &file, const std::function<bool(const QString &)> &exists);

// Copies the source by the plan: creates the destination folder, picks a free name, copies.
// Gives the path to store (stored folder + the name copied to), or nothing when no copy was
// made (no plan, or the copy failed); the caller then stores the name as entered.
std::optional<QString> CopyLinkedFile(const QString &sourceFile, const QString &copyTo,
                                      const QString &databaseFile);

// The file whose folder relative link paths start from: the database file, or on a server,
// which has none, a file in the project folder.
QString LinkBaseFile(const QString &databaseFile, const QString &projectFolder);

} // namespace quorix::record
