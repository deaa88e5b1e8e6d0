// Grid column counts and widths kept in settings.ini [Grids] across runs.
#include "TestEngine.h"
#include "controls/TdbStringGridEx.h"
#include "forms/TAForm.h"
#include "settings/GridLayout.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

struct TwoGridForm {
    TAForm form;
    TdbStringGridEx *first;
    TdbStringGridEx *second;
    TwoGridForm()
    {
        form.setObjectName("frmOrders");
        first = new TdbStringGridEx(&form);
        first->setObjectName("gridOrders");
        second = new TdbStringGridEx(&form);
        second->setObjectName("gridLines");
    }
};

// While it lives, no file of this process may grow past `bytes`: a write beyond fails with
// EFBIG (the signal that would end the process is ignored), as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_oldAction);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }

private:
    rlimit m_old{};
    struct sigaction m_oldAction {};
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files in the folder other than the ones named.
QStringList strayFiles(const QString &folder, const QStringList &expected)
{
    QStringList stray;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (!expected.contains(name))
            stray << name;
    return stray;
}

} // namespace

TEST(GridLayout, SavedLayoutOfUsedGridsComesBackOnTheNextRun)
{
    test::TestEngine t;
    const QString ini = t.folder() + "settings.ini";
    {
        TwoGridForm run;
        const int before = run.first->columnCount();
        run.first->addColumn(ColumnKind::Text, "Name");
        run.first->addColumn(ColumnKind::Text, "Phone");
        run.first->setColumnWidth(before, 140);
        run.first->setColumnWidth(before + 1, 75);
        run.first->setProperty("dbIfUsed", true);
        run.second->addColumn(ColumnKind::Text, "Never searched");
        SaveGridColumns(t.engine(), ini, {&run.form});
        EXPECT_TRUE(t.dialogs().messages.empty());
    }
    const SettingsFile file(ini);
    EXPECT_FALSE(file.valueExists("check", "check"));
    EXPECT_FALSE(file.valueExists("Grids", "frmOrders.gridLines.ColCount"));
    const int saved = file.readInteger("Grids", "frmOrders.gridOrders.ColCount", -1);
    ASSERT_GE(saved, 2);

    TwoGridForm next;
    const int builtFirst = next.first->columnCount();
    const int builtSecond = next.second->columnCount();
    LoadGridColumns(ini, {&next.form});
    // the stored count is added to what the grid was built with; the other grid gets nothing
    EXPECT_EQ(next.first->columnCount(), builtFirst + saved);
    EXPECT_EQ(next.second->columnCount(), builtSecond);
    EXPECT_EQ(next.first->columnWidth(saved - 2), 140);
    EXPECT_EQ(next.first->columnWidth(saved - 1), 75);
}

TEST(GridLayout, OddValuesReadAsTheirDefaults)
{
    test::TestEngine t;
    const QString ini = t.folder() + "settings.ini";
    t.writeFile("settings.ini", "[Grids]\nfrmOrders.gridOrders.ColCount=many\nfrmOrders.gridOrders.0=wide\n"
                                "frmOrders.gridOrders.1=60\n");
    TwoGridForm run;
    const int built = run.first->columnCount();
    LoadGridColumns(ini, {&run.form});
    EXPECT_EQ(run.first->columnCount(), built + 5); // a count that is no integer reads as 5
    EXPECT_EQ(run.first->columnWidth(0), 100);      // a width that is no integer reads as 100
    EXPECT_EQ(run.first->columnWidth(1), 60);
}

TEST(GridLayout, UnwritableSettingsAreReportedAndNothingIsSaved)
{
    test::TestEngine t;
    t.writeFile("blocker", "a file where the settings folder should be");
    TwoGridForm run;
    run.first->setProperty("dbIfUsed", true);
    SaveGridColumns(t.engine(), t.folder() + "blocker/settings.ini", {&run.form});
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].caption, "Error");
    EXPECT_EQ(t.dialogs().messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(t.dialogs().messages[0].text.startsWith("EIniFileException\r"));
    EXPECT_FALSE(QFile::exists(t.folder() + "blocker/settings.ini"));
}

// A settings file is outside input: a count beyond what a grid can show adds only up to the
// bound of 1000 columns (a count of two billion once stalled the start), widths are held to
// 0..10000 pixels.
TEST(GridLayout, NumbersBeyondWhatAGridCanShowAreBounded)
{
    struct Case {
        const char *count;
        const char *width;
        int addedColumns;
        int firstWidth;
    } cases[] = {
        {"5000", "2000000000", 1000, 10000},
        {"2000000000", "-40", 1000, 0},
        {"-3", "70", 0, 70},
    };
    for (const Case &c : cases) {
        test::TestEngine t;
        const QString ini = t.folder() + "settings.ini";
        t.writeFile("settings.ini", QByteArray("[Grids]\nfrmOrders.gridOrders.ColCount=") + c.count
                                        + "\nfrmOrders.gridOrders.0=" + c.width + "\n");
        TwoGridForm run;
        run.first->addColumn(ColumnKind::Text, "Built");
        const int built = run.first->columnCount();
        LoadGridColumns(ini, {&run.form});
        EXPECT_EQ(run.first->columnCount(), built + c.addedColumns) << c.count;
        EXPECT_EQ(run.first->columnWidth(0), c.firstWidth) << c.width;
    }
}

// A disk too full for the new content: the old settings.ini stays byte for byte, no temporary
// is left beside it, and the user is told once (the file's small write test alone would pass).
TEST(GridLayout, SettingsThatCannotGrowKeepTheirOldContentAndTheUserIsTold)
{
    test::TestEngine t;
    const QString ini = t.folder() + "settings.ini";
    const QByteArray old = "[Options]\nDBMS=sqlite\n";
    t.writeFile("settings.ini", old);
    TwoGridForm run;
    for (int i = 0; i < 4; ++i)
        run.first->addColumn(ColumnKind::Text, "Column");
    run.first->setProperty("dbIfUsed", true);
    {
        const FileSizeLimit full(old.size() + 16);
        SaveGridColumns(t.engine(), ini, {&run.form});
    }
    EXPECT_EQ(readAll(ini), old);
    EXPECT_EQ(strayFiles(t.folder(), {"settings.ini", "forms.xml"}), QStringList());
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.startsWith("EIniFileException\r"));
    EXPECT_TRUE(t.dialogs().messages[0].text.contains("settings.ini")) << qPrintable(t.dialogs().messages[0].text);

    // with room again the same close writes it
    SaveGridColumns(t.engine(), ini, {&run.form});
    EXPECT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(SettingsFile(ini).readInteger("Grids", "frmOrders.gridOrders.ColCount", -1), run.first->columnCount());
    EXPECT_EQ(SettingsFile(ini).readString("Options", "DBMS"), "sqlite");
}

// What a killed earlier run may have left: [check] sections (twice) and blank lines. One close
// clears them; further closes leave the file exactly as it is.
TEST(GridLayout, LeftoversOfAKilledRunGoAndClosesDoNotGrowTheFile)
{
    test::TestEngine t;
    const QString ini = t.folder() + "settings.ini";
    t.writeFile("settings.ini", "[Options]\nDBMS=sqlite\n\n[check]\ncheck=check\n\n[Grids]\n"
                                "frmOrders.gridLines.ColCount=1\n\n[check]\ncheck=check\n\n\n");
    TwoGridForm run;
    run.first->addColumn(ColumnKind::Text, "Name");
    run.first->setProperty("dbIfUsed", true);
    SaveGridColumns(t.engine(), ini, {&run.form});
    const QByteArray first = readAll(ini);
    EXPECT_FALSE(first.contains("[check]")) << first.constData();
    EXPECT_FALSE(first.endsWith("\n\n")) << first.constData();
    EXPECT_TRUE(first.contains("frmOrders.gridLines.ColCount=1\n")) << first.constData();
    for (int close = 0; close < 3; ++close) {
        SaveGridColumns(t.engine(), ini, {&run.form});
        EXPECT_EQ(readAll(ini), first) << "close " << close;
    }
    EXPECT_TRUE(t.dialogs().messages.empty());
    EXPECT_EQ(strayFiles(t.folder(), {"settings.ini", "forms.xml"}), QStringList());
}
