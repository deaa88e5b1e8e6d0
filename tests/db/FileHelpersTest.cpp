// Listing a folder tree and reading file times.
#include "db/DateTimeText.h"
#include "db/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorix::db;

namespace {

// Parent folders are made first because QFile::open does not create missing folders. The ASSERT
// here can only return from touch itself, so a failed open is recorded but the calling test keeps
// running.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(FileHelpers, ListsContentsBeforeTheirFolderAndDoesNotFollowLinks)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/root";
    touch(root + "/a.txt");
    touch(root + "/.hidden");
    touch(root + "/sub/b.txt");
    touch(root + "/sub/deep/c.txt");
    QDir().mkpath(root + "/empty");
    // a link back to the root: entering it would never end
    ASSERT_TRUE(QFile::link(root, root + "/loop"));

    // Each folder's entries come in name order, so ".hidden" sorts before "a.txt". A folder's
    // contents come before the folder itself, as "sub/deep/c.txt" precedes "sub/deep", which
    // precedes "sub". The empty folder and the link are listed, but the link is not entered.
    const QStringList expected = {
        root + "/.hidden",
        root + "/a.txt",
        root + "/empty",
        root + "/loop",
        root + "/sub/b.txt",
        root + "/sub/deep/c.txt",
        root + "/sub/deep",
        root + "/sub",
    };
    // The list starts with an entry so the test can show that ListFilesRecursive appends to it and
    // keeps what was there.
    QStringList list{"kept"};
    ListFilesRecursive(root, list);
    EXPECT_EQ(list, QStringList{"kept"} + expected);

    QStringList withSeparator;
    // A root given with a trailing slash yields the same paths, with no doubled separator.
    ListFilesRecursive(root + "/", withSeparator);
    EXPECT_EQ(withSeparator, expected);

    QStringList none;
    // A root that does not exist adds nothing.
    ListFilesRecursive(dir.path() + "/absent", none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(FileHelpers, FileTimesInLocalTime)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/f.txt";
    touch(path);
    // These are built without a time spec, so they are local times, and DateTimeToValue turns them
    // into the same kind of value that GetFileTime reports.
    const QDateTime modified(QDate(2020, 5, 6), QTime(7, 8, 9));
    const QDateTime accessed(QDate(2021, 1, 2), QTime(3, 4, 5));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        ASSERT_TRUE(f.setFileTime(accessed, QFileDevice::FileAccessTime));
    }
    double value = -1;
    ASSERT_TRUE(GetFileTime(path, FileModified, value));
    EXPECT_NEAR(value, DateTimeToValue(modified), 1e-6);
    ASSERT_TRUE(GetFileTime(path, FileAccessed, value));
    EXPECT_NEAR(value, DateTimeToValue(accessed), 1e-6);

    // creation time: only where the file system records it
    const QDateTime born = QFileInfo(path).birthTime();
    value = -1;
    // The result of GetFileTime follows whether the platform reports a birth time. When it returns
    // false, the value must stay untouched.
    EXPECT_EQ(GetFileTime(path, FileCreated, value), born.isValid());
    if (born.isValid())
        EXPECT_NEAR(value, DateTimeToValue(born), 1e-6);
    else
        EXPECT_EQ(value, -1);

    // Kind numbers other than the named constants are refused and leave the output as it was.
    for (int kind : {0, 4, -1}) {
        value = -1;
        EXPECT_FALSE(GetFileTime(path, kind, value)) << kind;
        EXPECT_EQ(value, -1);
    }
    // A missing file and an empty path both give false.
    EXPECT_FALSE(GetFileTime(dir.path() + "/absent", FileModified, value));
    EXPECT_FALSE(GetFileTime(QString(), FileModified, value));
}
