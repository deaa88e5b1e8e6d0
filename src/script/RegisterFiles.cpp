// Registration group: the file, folder and archive functions. Paths may use "\" or "/";
// results use "/". Boolean functions answer False on failure; the procedures raise the
// error for the script to handle.
#include "script/FunctionArgs.h"
#include "script/Groups.h"
#include "script/ScriptFiles.h"
#include "script/ScriptHost.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "core/Shell.h"
#include "forms/TAForm.h"
#include "db/DateTimeText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace quorix::script {

namespace {

using pascal::raiseError;

// Bool and Text wrap native results in script Values, so each handler below can return its answer
// in one expression.
Value Bool(bool b) { return Value::fromBool(b); }
Value Text(const QString &s) { return Value::fromString(s); }

// Turns a failed Status into a script exception of the given class, EInOutError unless another is
// named; a successful Status does nothing, so the procedures go on to return their placeholder 0.
void Raise(const Status &s, const char *className = "EInOutError")
{
    if (!s)
        raiseError(s.error(), QLatin1String(className));
}

// A function declared without a result type: the result stays the preset 0.
Value OpenFileFn(ScriptHost &host, HostCall &call)
{
    // Only the file is passed through files::Native at this point; the program in argument 1 is
    // converted only on the openWith path.
    const QString file = files::Native(FunctionArgs(host, call).text(0));
    const QString with = FunctionArgs(host, call).text(1);
    // The declared default for OpenWith is '', so a script that leaves it out reaches the plain
    // shell open.
    if (with.isEmpty())
        host.engine().shell().open(file);
    else
        host.engine().shell().openWith(files::Native(with), file);
    return Value::fromInt(0);
}

Value FileExistsFn(ScriptHost &host, HostCall &call)
{
    // isFile is false for folders as well as for missing paths, so a folder name answers False
    // here; DirectoryExists uses isDir for the reverse check.
    return Bool(QFileInfo(files::Native(FunctionArgs(host, call).text(0))).isFile());
}

Value DirectoryExistsFn(ScriptHost &host, HostCall &call)
{
    return Bool(QFileInfo(files::Native(FunctionArgs(host, call).text(0))).isDir());
}

// Path and mask are handed to FilesList as the script wrote them, without files::Native; an
// omitted mask arrives as the declared default '*.*'.
Value GetFilesListFn(ScriptHost &host, HostCall &call)
{
    // The user interface stays responsive while a large folder is listed.
    return Text(files::FilesList(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1), [] { QCoreApplication::processEvents(); }));
}

Value RemoveDirFn(ScriptHost &host, HostCall &call)
{
    const QString dir = files::Native(FunctionArgs(host, call).text(0));
    // The empty check comes before rmdir. QDir::rmdir removes only an empty folder, so a folder
    // that still holds entries also answers False.
    return Bool(!dir.isEmpty() && QDir().rmdir(dir));
}

Value CopyFileFn(ScriptHost &host, HostCall &call)
{
    // Argument 2 is bFailIfExists, which is False when the script leaves it out.
    return Bool(files::CopyFile(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1), FunctionArgs(host, call).boolean(2)));
}

Value DeleteFileFn(ScriptHost &host, HostCall &call) { return Bool(files::DeleteFile(FunctionArgs(host, call).text(0))); }

Value RenameFileFn(ScriptHost &host, HostCall &call) { return Bool(files::Rename(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1))); }

// The Extract* and ChangeFileExt wrappers only transform the text through the files helpers and
// return the resulting string.
Value ExtractFilePathFn(ScriptHost &host, HostCall &call) { return Text(files::FilePath(FunctionArgs(host, call).text(0))); }
Value ExtractFileDirFn(ScriptHost &host, HostCall &call) { return Text(files::FileDir(FunctionArgs(host, call).text(0))); }
Value ExtractFileDriveFn(ScriptHost &host, HostCall &call) { return Text(files::FileDrive(FunctionArgs(host, call).text(0))); }
Value ExtractFileNameFn(ScriptHost &host, HostCall &call) { return Text(files::FileName(FunctionArgs(host, call).text(0))); }
Value ExtractFileExtFn(ScriptHost &host, HostCall &call) { return Text(files::FileExt(FunctionArgs(host, call).text(0))); }
Value ChangeFileExtFn(ScriptHost &host, HostCall &call)
{
    return Text(files::ChangeExt(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1)));
}

Value GetTempFileNameFn(ScriptHost &, HostCall &)
{
    // QTemporaryFile replaces the XXXXXX of the template with unique characters when the file is
    // created inside the system temp folder.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("tmpXXXXXX")));
    // Without this, the QTemporaryFile destructor would delete the file on return, and the script
    // would get the name of a file that no longer exists.
    file.setAutoRemove(false);
    // open() is what actually creates the file; if it fails, the script gets EInOutError with Qt's
    // error text instead of a name.
    if (!file.open())
        raiseError(file.errorString(), QStringLiteral("EInOutError"));
    // The file is left on disk, empty, and the script is responsible for deleting it later.
    return Text(QFileInfo(file.fileName()).absoluteFilePath());
}

Value CreateDirFn(ScriptHost &host, HostCall &call)
{
    const QString dir = files::Native(FunctionArgs(host, call).text(0));
    // An existing file or folder answers False before any creation is tried. mkdir creates only
    // the last level, so a missing parent also gives False; ForceDirectories uses mkpath instead.
    return Bool(!dir.isEmpty() && !QFileInfo::exists(dir) && QDir().mkdir(dir));
}

Value ForceDirectoriesFn(ScriptHost &host, HostCall &call)
{
    const QString dir = files::Native(FunctionArgs(host, call).text(0));
    // mkpath creates every missing level and answers true when the folder already exists, so
    // repeated calls keep answering True.
    return Bool(!dir.isEmpty() && QDir().mkpath(dir));
}

// The folder picker of the Dialogs seam; Directory is written back when a folder was chosen.
Value SelectDirectoryFn(ScriptHost &host, HostCall &call)
{
    // Argument 2, the var parameter Directory, is also the folder the picker starts in.
    const QString start = files::Native(FunctionArgs(host, call).text(2));
    const QString chosen = host.engine().dialogs().folderName(host.mainWindow(), FunctionArgs(host, call).text(0), start);
    // An empty name from the picker counts as a cancel; Directory keeps its old value and the
    // function answers False.
    if (chosen.isEmpty())
        return Bool(false);
    // Writing into call.args[2] is how the var parameter hands the chosen folder back to the
    // script, in native separators.
    call.args[2] = Text(files::Native(chosen));
    return Bool(true);
}

Value DirectoryCopyFn(ScriptHost &host, HostCall &call)
{
    // As a procedure it has no result to report failure with; a failed copy surfaces only as the
    // raised EInOutError.
    Raise(files::CopyTree(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1)));
    return Value::fromInt(0);
}

Value DirectoryMoveFn(ScriptHost &host, HostCall &call)
{
    Raise(files::MoveTree(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1)));
    return Value::fromInt(0);
}

Value WriteLnToFileFn(ScriptHost &host, HostCall &call)
{
    Raise(files::AppendLine(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1)));
    return Value::fromInt(0);
}

// FileTime is written in every case: 0 when the time cannot be read.
Value FileTimeOf(ScriptHost &host, HostCall &call, files::FileTime which)
{
    const QDateTime t = files::TimeOf(FunctionArgs(host, call).text(0), which);
    // db::DateTimeToValue turns the timestamp into the TDateTime number the script expects.
    call.args[1] = Value::fromDate(t.isValid() ? db::DateTimeToValue(t) : 0.0);
    return Bool(t.isValid());
}
// The three wrappers share FileTimeOf and differ only in the files::FileTime selector they pass.
Value CreatedFileTimeFn(ScriptHost &host, HostCall &call) { return FileTimeOf(host, call, files::FileTime::Created); }
Value ModifiedFileTimeFn(ScriptHost &host, HostCall &call) { return FileTimeOf(host, call, files::FileTime::Modified); }
Value AccessedFileTimeFn(ScriptHost &host, HostCall &call) { return FileTimeOf(host, call, files::FileTime::Accessed); }

Value CompressDirectoryFn(ScriptHost &host, HostCall &call)
{
    // A failed compression raises EInOutError through Raise, the same as the tree copy and move
    // procedures above.
    Raise(files::CompressTree(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1)));
    return Value::fromInt(0);
}

Value CompressFileFn(ScriptHost &host, HostCall &call)
{
    Raise(files::CompressOne(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1)));
    return Value::fromInt(0);
}

Value DecompressFilesFn(ScriptHost &host, HostCall &call)
{
    Raise(files::Decompress(FunctionArgs(host, call).text(0), FunctionArgs(host, call).text(1)));
    return Value::fromInt(0);
}

// Each row pairs a Pascal-style declaration with its handler. The handlers read arguments by
// position, so reordering parameters here means changing every text(i) and boolean(i) index to
// match.
const FunctionRow kFunctions[] = {
    {"function OpenFile(FileName: string; OpenWith: string = '');", OpenFileFn},
    {"function FileExists(const FileName: string): boolean;", FileExistsFn},
    {"function DirectoryExists(const Directory: string): boolean", DirectoryExistsFn},
    {"function GetFilesList(Path: string; ext: string = '*.*'): string", GetFilesListFn},
    {"function RemoveDir(const Dir: string): Boolean", RemoveDirFn},
    {"function CopyFile(ExistingFileName, NewFileName: string; bFailIfExists: boolean = False): boolean", CopyFileFn},
    {"function DeleteFile(const FileName: string): Boolean", DeleteFileFn},
    {"function RenameFile(const OldName, NewName: string): Boolean", RenameFileFn},
    {"function ExtractFilePath(const FileName: string): string", ExtractFilePathFn},
    {"function ExtractFileDir(const FileName: string): string", ExtractFileDirFn},
    {"function ExtractFileDrive(const FileName: string): string", ExtractFileDriveFn},
    {"function ExtractFileName(const FileName: string): string", ExtractFileNameFn},
    {"function ExtractFileExt(const FileName: string): string", ExtractFileExtFn},
    {"function ChangeFileExt(const FileName, Extension: string): string", ChangeFileExtFn},
    {"function GetTempFileName: string", GetTempFileNameFn},
    {"function CreateDir(Dir: string): boolean", CreateDirFn},
    {"function ForceDirectories(Dir: string): boolean", ForceDirectoriesFn},
    {"function SelectDirectory(const Caption: string; const Root: String; var Directory: string; "
     "optNewFolder: boolean = False; optShowFiles: boolean = False) : Boolean",
     SelectDirectoryFn},
    {"procedure DirectoryCopy(const SourceDirName, DestDirName: string)", DirectoryCopyFn},
    {"procedure DirectoryMove(const SourceDirName, DestDirName: string)", DirectoryMoveFn},
    {"procedure WriteLnToFile(const FileName: string; text: string)", WriteLnToFileFn},
    {"function CreatedFileTime(const FileName: string; var FileTime: TDateTime): boolean", CreatedFileTimeFn},
    {"function ModifiedFileTime(const FileName: string; var FileTime: TDateTime): boolean", ModifiedFileTimeFn},
    {"function AccessedFileTime(const FileName: string; var FileTime: TDateTime): boolean", AccessedFileTimeFn},
    {"procedure CompressDirectory(DirectoryName, ZlibFilename: string)", CompressDirectoryFn},
    {"procedure CompressFile(FileName, ZlibFilename: string)", CompressFileFn},
    {"procedure DecompressFiles(const ZlibFilename, DestDirectory : string)", DecompressFilesFn},
};

} // namespace

// Bundles the function table under one group name for registration with the script host.
const Group kFilesGroup{
    .name = "file functions",
    .functions = kFunctions,
};

} // namespace quorix::script
