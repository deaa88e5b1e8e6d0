// The save action's rules for controls the example project does not hold: a required field on
// a hidden tab page, a multiple-choice combo box, calendar and time pickers on DATE, TIME and
// DATETIME columns, and the UPDATE of a cleared picture and a linked folder. One small form
// built in code over a SQLite file.

#include "actions/ControlAccess.h"
#include "actions/RecordActions.h"
#include "TestEngine.h"
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbPageControl.h"
#include "db/Database.h"
#include "forms/TAForm.h"

#include <QApplication>

#include "ExpectOk.h"

#include <gtest/gtest.h>

#include <ostream>

// Checks the save action of RecordActions on one form that SetUp builds in code over a fresh
// SQLite file, whose tables are created by hand beside a tables.ini schema. Each test sets control
// values or properties and calls OnButtonClick on the save button, or calls ShowRecord. It then
// reads the stored row back through row(), along with the hints and messages captured by the test
// dialogs and the button's record id. The button's dbListControls decides which controls the save
// reads, so narrowing it changes which columns are written. PrintTo lets googletest show QString
// values in failures as quoted text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quorix {
namespace {

// Each test gets its own TestEngine folder, database and form. The form is shown at the end of
// SetUp so that page switching and focus can be observed.
class SaveRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The schema lists remark, but the CREATE TABLE below leaves it out. The ShowRecord test
        // depends on that gap, and no save control is bound to remark.
        t.writeFile(QStringLiteral("tables.ini"),
                    "[rooms]\nisdictionary=1\n-name=TEXT\n"
                    "[events]\n-title=TEXT\n_day=DATE\n_at=TIME\n_stamp=DATETIME\n_scan=IMAGE\n"
                    "_doc=FILE\n>id_rooms=rooms\n_remark=TEXT\n");
        t.engine().DatabaseFile = t.folder() + QStringLiteral("sqlite.db");
        ASSERT_TRUE(db().OpenSqlite(t.engine().DatabaseFile).ok());
        ASSERT_TRUE(db().schema().LoadSchema(t.folder() + QStringLiteral("tables.ini")).ok());
        // Each IMAGE and FILE field gets a BLOB column plus a matching _filename column, and the
        // UPDATE test reads both. DATE, TIME and DATETIME are plain TEXT, so row() returns the
        // stored strings as written.
        ASSERT_TRUE(db().active().execute(QStringLiteral(
            "CREATE TABLE rooms (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);"
            "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL, day TEXT, "
            "at TEXT, stamp TEXT, scan BLOB, scan_filename TEXT, doc BLOB, doc_filename TEXT, "
            "id_rooms INTEGER)")).ok());

        form.setObjectName(QStringLiteral("frmEvent"));
        pages = new TdbPageControl(&form);
        pages->setObjectName(QStringLiteral("pcEvent"));
        for (int i = 0; i < 2; ++i) {
            auto *sheet = new TdbTabSheet(pages);
            sheet->setObjectName(QStringLiteral("tsPage%1").arg(i));
            pages->addPage(sheet);
        }
        // Page 0 is active, so the required title placed on page 1 starts out hidden.
        pages->setActivePageIndex(0);
        title = bound<TdbEdit>(pages->page(1), "edTitle", "title");
        calendar = bound<TdbMonthCalendar>(&form, "calDay", "day");
        at = bound<TdbDateTimePicker>(&form, "dtAt", "at");
        // Both pickers get dtkTime. On the TIME column the date part is dropped: the 2001-01-01
        // 13:45:10 set later is stored as 1899-12-30 13:45:10.000.
        at->setDbKind(QStringLiteral("dtkTime"));
        stamp = bound<TdbDateTimePicker>(&form, "dtStamp", "stamp");
        stamp->setDbKind(QStringLiteral("dtkTime"));
        // This links the stamp picker to calDay, so its date comes from the calendar. The
        // 2001-01-01 08:30 set later is saved as 2024-02-29 08:30:00.000.
        access::Set(stamp, "dbCalendarControl", QStringLiteral("calDay"));
        scan = bound<TdbImageDataBase>(&form, "imgScan", "scan");
        doc = bound<TdbFileToDatabase>(&form, "fdDoc", "doc");
        // The combo is bound through dbForeignKey instead of dbTable/dbField, so it is built
        // directly rather than through bound(). With nothing chosen, id_rooms stays NULL.
        room = new TdbComboBox(&form);
        room->setObjectName(QStringLiteral("cbRoom"));
        access::Set(room, "dbForeignKey", QStringLiteral("events.id_rooms"));
        save = new TdbButton(&form);
        save->setObjectName(QStringLiteral("btnSave"));
        save->setDbActionType(adbSaveRecord);
        // An id of -1 makes the save an INSERT, and the tests check that the button returns to it
        // afterwards.
        save->setDbGeneralTableId(-1);
        access::Set(save, "dbGeneralTable", QStringLiteral("events"));
        // With this set, the NOT NULL title column turns an empty edTitle into a required-field
        // hint instead of a failed INSERT.
        access::Set(save, "dbCheckNotNull", true);
        access::Set(save, "dbCloseFormAfterSave", false);
        access::Set(save, "dbListControls", QStringLiteral("edTitle,calDay,dtAt,dtStamp,imgScan,fdDoc,cbRoom"));
        form.show();
    }

    db::Database &db() { return t.engine().database(); }

    // Creates a T owned by parent through Qt's parent chain, names it and binds it to the given
    // events column.
    template<typename T>
    T *bound(QWidget *parent, const char *name, const char *field)
    {
        auto *w = new T(parent);
        w->setObjectName(QLatin1String(name));
        access::Set(w, "dbTable", QStringLiteral("events"));
        access::Set(w, "dbField", QLatin1String(field));
        return w;
    }

    // Returns the first row's columns as text, with NULL shown as <null>. The list is empty when
    // the query fails (also reported through EXPECT_OK) or when it yields no row.
    QStringList row(const QString &sql)
    {
        QStringList out;
        auto result = db().active().query(sql);
        EXPECT_OK(result);
        if (!result || !(*result)->next())
            return out;
        for (int c = 0; c < (*result)->columnCount(); ++c)
            out << ((*result)->isNull(c) ? QStringLiteral("<null>") : (*result)->text(c));
        return out;
    }

    // Members are built in declaration order, so t and form already exist when actions is
    // constructed from them.
    test::TestEngine t;
    TAForm form;
    RecordActions actions{t.engine(), &form};
    TdbPageControl *pages = nullptr;
    TdbEdit *title = nullptr;
    TdbMonthCalendar *calendar = nullptr;
    TdbDateTimePicker *at = nullptr;
    TdbDateTimePicker *stamp = nullptr;
    TdbImageDataBase *scan = nullptr;
    TdbFileToDatabase *doc = nullptr;
    TdbComboBox *room = nullptr;
    TdbButton *save = nullptr;
};

TEST_F(SaveRules, RequiredFieldOnAHiddenPageBringsThePageForward)
{
    // Making the form the active window lets QApplication::focusWidget() report the control that
    // the failed save focuses.
    QApplication::setActiveWindow(&form);
    actions.OnButtonClick(save);
    ASSERT_EQ(t.dialogs().hints.size(), 1u);
    EXPECT_EQ(t.dialogs().hints[0], QStringLiteral("edTitle: This field is required. Please enter a value for the field."));
    // Page 1 is the page holding edTitle.
    EXPECT_EQ(pages->activePageIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), title);
    // The refused save leaves the table empty.
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM events")), QStringList{"0"});
}

TEST_F(SaveRules, MultipleChoiceComboCannotBeSaved)
{
    // The title is filled so that the not-null check passes and the multiple-choice rule is what
    // stops the save.
    title->setText(QStringLiteral("x"));
    room->setMultiSelect(true);
    actions.OnButtonClick(save);
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(t.dialogs().messages[0].text,
              QStringLiteral("Component: frmEvent.cbRoom\r\rNot permitted to use ComboBox with the property "
                             "MultiSelect=True for saving record."));
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM events")), QStringList{"0"});
}

TEST_F(SaveRules, CalendarAndTimePickersByColumnType)
{
    title->setText(QStringLiteral("x"));
    // With no time of its own, this date is stored for the day column as 2024-02-29 00:00:00.000.
    calendar->setSelectedDate(QDate(2024, 2, 29));
    at->writeChecked(true);
    at->setDateTime(QDateTime(QDate(2001, 1, 1), QTime(13, 45, 10)));
    stamp->writeChecked(true);
    stamp->setDateTime(QDateTime(QDate(2001, 1, 1), QTime(8, 30)));
    actions.OnButtonClick(save);
    // id_rooms, scan and doc_filename stay NULL because no room, picture or file was given.
    EXPECT_EQ(row(QStringLiteral("SELECT day, at, stamp, id_rooms, scan, doc_filename FROM events")),
              (QStringList{"2024-02-29 00:00:00.000", "1899-12-30 13:45:10.000", "2024-02-29 08:30:00.000",
                           "<null>", "<null>", "<null>"}));
    EXPECT_EQ(stamp->date(), QDate(2024, 2, 29)) << "the adjusted value is shown";
    // After an INSERT the button is back at -1, ready for the next new record.
    EXPECT_EQ(save->dbGeneralTableId(), -1);
    EXPECT_EQ(actions.LastSavedTable, QStringLiteral("events"));
}

TEST_F(SaveRules, UpdateWritesOnlyChangedPicturesAndFiles)
{
    ASSERT_TRUE(db().active().execute(QStringLiteral(
        "INSERT INTO events (id, title, scan, scan_filename, doc, doc_filename) "
        "VALUES (4, 'old', x'0102', 'a.png', x'03', 'b.txt')")).ok());
    title->setText(QStringLiteral("new"));
    // A real id turns the save into an UPDATE of row 4.
    save->setDbGeneralTableId(4);
    access::Set(save, "dbListControls", QStringLiteral("edTitle,imgScan,fdDoc"));

    // Unchanged: both stay.
    actions.OnButtonClick(save);
    // Neither change flag is set, so the picture and file columns keep a.png and b.txt while the
    // title changes.
    EXPECT_EQ(row(QStringLiteral("SELECT title, scan_filename, doc_filename FROM events")),
              (QStringList{"new", "a.png", "b.txt"}));
    EXPECT_EQ(save->dbGeneralTableId(), -1) << "a plain save returns to the new-record state";

    // A cleared picture empties both columns; a linked folder writes only the name column.
    save->setDbGeneralTableId(4);
    // Marking the picture as changed with no picture loaded clears it, leaving both scan and
    // scan_filename NULL.
    access::Set(scan, "dbImageIsChanged", true);
    // In linked-folder mode only doc_filename receives the path. The doc BLOB keeps its byte, so
    // hex(doc) still reads 03.
    access::Set(doc, "dbType", QVariant::fromValue(tflLinkFolder));
    access::Set(doc, "dbFileName", QStringLiteral("/srv/docs"));
    access::Set(doc, "dbFileIsChanged", true);
    // This keeps id 4 on the button for this one save, and the save then clears the flag itself.
    access::Set(save, "dbDontResetID", true);
    actions.OnButtonClick(save);
    EXPECT_EQ(row(QStringLiteral("SELECT scan, scan_filename, hex(doc), doc_filename FROM events")),
              (QStringList{"<null>", "<null>", "03", "/srv/docs"}));
    EXPECT_EQ(save->dbGeneralTableId(), 4) << "kept once";
    EXPECT_FALSE(access::Flag(save, "dbDontResetID"));
    EXPECT_EQ(actions.LastSavedId, -1) << "an UPDATE is no new record";
}

TEST_F(SaveRules, ShowRecordReportsAFailingStatementAndOffersIt)
{
    // tables.ini names a column the table lacks, so the row cannot be read.
    title->setText(QStringLiteral("kept"));
    // Answering Yes to the question that ends the first message makes the statement appear as the
    // second, plain message. The test finds remark in that second message.
    t.dialogs().answers = {ButtonYes};
    // Row 1 does not exist, but the statement fails on the missing column before any row matters.
    actions.ShowRecord(&form, QStringLiteral("events"), 1);
    ASSERT_EQ(t.dialogs().messages.size(), 2u);
    EXPECT_TRUE(t.dialogs().messages[0].text.startsWith(QLatin1String("Error message: \r")));
    EXPECT_TRUE(t.dialogs().messages[0].text.endsWith(
        QLatin1String("\r\rAction (Show Record): \rfrmEvent\r\rDisplay the SQL query for debugging?")));
    EXPECT_TRUE(t.dialogs().messages[1].plain);
    EXPECT_TRUE(t.dialogs().messages[1].text.contains(QLatin1String("\"remark\"")));
    EXPECT_EQ(title->text(), QStringLiteral("kept")) << "the form is not cleared";
    EXPECT_TRUE(t.dialogs().modals.empty());
}

} // namespace
} // namespace quorix
