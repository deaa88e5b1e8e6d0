// Programs in the subset shared with Free Pascal run through both: fpc -Mdelphi
// compiles and runs each one, quorix-script runs it, and the outputs must agree.
#include <QDir>
#include <QFileInfo>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Searches PATH on each call. An empty result means fpc is not installed, and each case is then
// skipped.
QString fpcPath() { return QStandardPaths::findExecutable(QStringLiteral("fpc")); }

// Collects only the .pas files directly inside QX_DIFF_DIR, because no subdirectory flag is
// passed. It sorts the paths so the test instances and their names come out in the same order on
// every run.
std::vector<std::string> programs()
{
    std::vector<std::string> out;
    QDirIterator it(QStringLiteral(QX_DIFF_DIR), {QStringLiteral("*.pas")}, QDir::Files);
    while (it.hasNext()) out.push_back(it.next().toStdString());
    std::sort(out.begin(), out.end());
    return out;
}

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to the end, with a limit of two minutes. On timeout the process is killed and
// waited for, and the Outcome keeps exitCode -1 with err "timed out". A crash also gives -1,
// because only a normal exit reports its code.
Outcome run(const QString& program, const QStringList& args, const QString& dir = {})
{
    QProcess p;
    if (!dir.isEmpty()) p.setWorkingDirectory(dir);
    p.start(program, args);
    Outcome r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = "timed out";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

class FpcDifferential : public ::testing::TestWithParam<std::string> {};

TEST_P(FpcDifferential, SameOutput)
{
    if (fpcPath().isEmpty()) GTEST_SKIP() << "fpc is not installed";
    QString src = QString::fromStdString(GetParam());
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QString exe = tmp.filePath(QStringLiteral("prog"));
    // -FE and -o both point into the temporary directory, so the built executable and fpc's other
    // output files stay there, not beside the source.
    Outcome c = run(fpcPath(), {QStringLiteral("-Mdelphi"), QStringLiteral("-vw0"), QStringLiteral("-FE") + tmp.path(),
                            QStringLiteral("-o") + exe, src});
    ASSERT_EQ(c.exitCode, 0) << "fpc failed:\n" << c.out.toStdString() << c.err.toStdString();
    // The output of the fpc-built program is the reference. It must exit with 0 before the
    // runner's output means anything.
    Outcome expected = run(exe, {});
    ASSERT_EQ(expected.exitCode, 0) << expected.err.toStdString();
    Outcome ours = run(QStringLiteral(QX_RUNNER), {src});
    ASSERT_EQ(ours.exitCode, 0) << ours.err.toStdString();
    // Standard output is compared byte for byte, so spacing and the final newline must match.
    // Standard error is not compared.
    EXPECT_EQ(ours.out.toStdString(), expected.out.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Programs, FpcDifferential, ::testing::ValuesIn(programs()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             // completeBaseName drops only the last suffix, so "loops.pas" gives
                             // the test name "loops".
                             QString n = QFileInfo(QString::fromStdString(i.param)).completeBaseName();
                             return n.toStdString();
                         });

} // namespace
