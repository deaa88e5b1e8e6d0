// Builds, lists and extracts picture archives (graphics.dll) of a project folder.
//
//   quorix-pictures build <archive> <file>[=<entry name>] ...   entry name defaults to the file name
//   quorix-pictures build <archive> <folder>                    every file of the folder, by name
//   quorix-pictures list <archive>
//   quorix-pictures extract <archive> <folder>
#include "forms/PictureArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace quorix;

namespace {

// Status 2 marks a command-line mistake and is kept apart from the status 1 that fail returns for
// an operation that failed.
int usage()
{
    std::fprintf(stderr,
                 "usage: quorix-pictures build <archive> <file>[=<entry name>]... | <folder>\n"
                 "       quorix-pictures list <archive>\n"
                 "       quorix-pictures extract <archive> <folder>\n");
    return 2;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "quorix-pictures: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, so args[0] is the command and args[1] the archive, which
    // every command needs.
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString command = args[0];
    const QString archive = args[1];

    if (command == QLatin1String("build")) {
        QStringList files, names;
        const QStringList sources = args.mid(2);
        // Only a lone folder argument is expanded. A folder given beside other sources is treated
        // as a file by the loop below.
        if (sources.size() == 1 && QFileInfo(sources[0]).isDir()) {
            const QDir dir(sources[0]);
            // Files only, sorted by name, so entry order follows file names and each entry is
            // named by its bare file name.
            for (const QFileInfo &f : dir.entryInfoList(QDir::Files, QDir::Name)) {
                files << f.filePath();
                names << f.fileName();
            }
        } else {
            for (const QString &s : sources) {
                // Splits at the first '='. For example, "img/a.png=logo" stores img/a.png as entry
                // logo, while "img/a.png" alone is stored as a.png.
                const qsizetype eq = s.indexOf(QLatin1Char('='));
                const QString file = eq < 0 ? s : s.left(eq);
                files << file;
                names << (eq < 0 ? QFileInfo(file).fileName() : s.mid(eq + 1));
            }
        }
        // Reached by build with no sources, or with an empty folder.
        if (files.isEmpty())
            return fail(QStringLiteral("no files to put into %1").arg(archive));
        if (Status s = BuildPictureArchive(files, names, archive); !s)
            return fail(s.error());
        std::printf("%s: %lld entries\n", qPrintable(archive), qlonglong(files.size()));
        return 0;
    }
    if (command == QLatin1String("list")) {
        QFile file(archive);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1: %2").arg(archive, file.errorString()));
        const Status s = ReadPictureArchive(file.readAll(), archive, [](const PictureArchiveEntry &e) {
            // The size is right-aligned in ten columns, and entries flagged empty show -1.
            std::printf("%10lld  %s\n", e.empty ? -1LL : qlonglong(e.data.size()), qPrintable(e.name));
            return Status();
        });
        return s ? 0 : fail(s.error());
    }
    // extract needs exactly one folder argument. Any other argument count, or an unknown command,
    // falls through to usage.
    if (command == QLatin1String("extract") && args.size() == 3) {
        const Status s = ExtractPictureArchive(archive, args[2]);
        return s ? 0 : fail(s.error());
    }
    return usage();
}
