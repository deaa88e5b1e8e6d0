// Registration group: the database and record functions, the result sets SQLQuery hands out
// (TDataSet with its TField columns) and the SQLite transactions scripts begin and commit.
#include "script/FunctionArgs.h"
#include "script/DataPacket.h"
#include "script/Groups.h"
#include "script/ScriptDataSet.h"
#include "script/ObjectRef.h"
#include "script/ScriptHost.h"

#include "actions/RecordActions.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "db/SqlText.h"
#include "forms/TAForm.h"
#include "pascal/DateTime.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace quorix::script {

namespace {

using pascal::raiseError;

// ---- the SQLite transaction a script holds ----

// An open transaction on the SQLite connection; rolled back when it goes without a commit
// (freed by the script, or with the host when the script never committed it).
class ScriptTransaction final : public QObject {
public:
    // The connection is held by reference, so it must outlive the transaction. The parent is the
    // host's script-object owner, so an uncommitted transaction is destroyed, and rolled back,
    // with it.
    ScriptTransaction(db::SqliteConnection &connection, QObject *parent) : QObject(parent), m_connection(connection) {}
    // A committed transaction has m_open false and sends nothing. A closed connection is skipped
    // as well.
    ~ScriptTransaction() override
    {
        // Nothing to report to at this point: a failed rollback leaves SQLite to discard the
        // transaction when the connection closes.
        if (m_open && m_connection.isOpen())
            (void)m_connection.execute(QStringLiteral("ROLLBACK"));
    }
    // IsObjectRef is checked first because LiveObjectOf reads the pointer as a reference. The
    // result is null for foreign pointers, for freed objects and for live objects of another type.
    static ScriptTransaction *of(void *instance)
    {
        return IsObjectRef(instance) ? dynamic_cast<ScriptTransaction *>(LiveObjectOf(instance)) : nullptr;
    }
    // m_open is cleared only when COMMIT succeeds, so after a failed commit the destructor still
    // rolls back.
    Status commit()
    {
        Status s = m_connection.execute(QStringLiteral("COMMIT"));
        if (s)
            m_open = false;
        return s;
    }

private:
    db::SqliteConnection &m_connection;
    bool m_open = true;
};

// ---- helpers ----

Engine &EngineOf(ScriptHost &host) { return host.engine(); }

// The SQLite connection, opened when the project works on MySQL and nothing used it yet.
db::SqliteConnection &Sqlite(ScriptHost &host)
{
    // The SQLite connection is opened lazily, on the first call that needs it. A failed open
    // raises the error as a script error.
    Engine &e = EngineOf(host);
    db::SqliteConnection &sqlite = e.database().sqlite();
    if (!sqlite.isOpen()) {
        // A MySQL project never chose a file: the connection's default, sqlite.db beside the engine.
        const QString file = e.DatabaseFile.isEmpty() ? e.ProjectFolder + QStringLiteral("sqlite.db") : e.DatabaseFile;
        if (Status s = e.database().OpenSqlite(file); !s)
            raiseError(s.error());
    }
    return sqlite;
}

// The box of a failed SQLExecute or SQLQuery: Yes shows the statement.
void ReportStatementError(ScriptHost &host, const QString &function, const QString &error, const QString &sql)
{
    // The box's lines are separated by "\r". This only reports and does not raise, so the caller
    // decides what to return. The statement is shown in a second message only when Yes is chosen.
    Engine &e = EngineOf(host);
    MessageRequest box;
    box.owner = host.mainWindow();
    box.caption = QStringLiteral("Error");
    box.icon = MessageIcon::Error;
    box.buttons = ButtonYes | ButtonNo;
    box.text = QStringLiteral("Error message: \r") + error + QStringLiteral("\r\r") + QStringLiteral("Script: \r") + function
        + QStringLiteral("\r\r") + QStringLiteral("Display the SQL query for debugging?");
    if (e.dialogs().messageBox(box) == ButtonYes)
        e.dialogs().showMessage(host.mainWindow(), sql);
}

const pascal::ClassInfo *ClassNamed(const HostCall &call, const char *name)
{
    // This is null when the call carries no engine, and the object value is then built with no
    // class.
    return call.engine ? call.engine->findClass(QLatin1String(name)) : nullptr;
}

// The instance an object argument carries; null for nil or a value that is no object.
void *ObjectArg(const HostCall &call, size_t i)
{
    const Value &v = call.args[i];
    return v.type == pascal::VType::Object ? v.obj.ptr : nullptr;
}

// live() returns null both for a freed set and for a pointer that is no data set; both raise
// EAccessViolation.
ScriptDataSet *DataSetOf(void *instance)
{
    ScriptDataSet *ds = ScriptDataSet::live(instance);
    if (!ds)
        raiseError(QStringLiteral("The data set has been freed or is not a result set"), QStringLiteral("EAccessViolation"));
    return ds;
}

ScriptField *FieldOf(void *instance)
{
    ScriptField *f = ScriptField::live(instance);
    if (!f)
        raiseError(QStringLiteral("The field has been freed with its data set"), QStringLiteral("EAccessViolation"));
    return f;
}

// A form argument: an object whose script class descends from TForm.
TAForm *FormOf(const HostCall &call, size_t i)
{
    // The script class chain is walked, so any class descending from TForm qualifies. Nil and
    // non-object values give null. ObjectOf raises for a freed form, and the qobject_cast gives
    // null when the object is no TAForm.
    const Value &v = call.args[i];
    if (v.type != pascal::VType::Object || !v.obj.ptr)
        return nullptr;
    for (const pascal::ClassInfo *c = v.obj.cls; c; c = c->parent) {
        if (c->upper == QLatin1String("TFORM"))
            return qobject_cast<TAForm *>(ObjectOf(v.obj.ptr));
    }
    return nullptr;
}

// ---- database functions ----

Value SQLExecuteFn(ScriptHost &host, HostCall &call)
{
    // SQLExecute never raises for SQL errors. It shows the error box and returns an empty Value.
    // Otherwise it returns the first column of the first row, converted by the value's kind.
    const QString sql = FunctionArgs(host, call).text(0);
    auto result = EngineOf(host).database().active().query(sql);
    if (!result) {
        ReportStatementError(host, QStringLiteral("SQLExecute"), result.error(), sql);
        return Value();
    }
    db::ResultSet &rows = **result;
    // A statement without rows (an UPDATE) runs in this step and leaves the result empty.
    if (!rows.next()) {
        if (!rows.error().isEmpty())
            ReportStatementError(host, QStringLiteral("SQLExecute"), rows.error(), sql);
        return Value();
    }
    // A row with no columns returns an empty Value.
    if (rows.columnCount() == 0)
        return Value();
    switch (rows.kind(0)) {
    case db::ValueKind::Null: return Value::null();
    case db::ValueKind::Integer: return Value::fromInt(rows.toInt64(0));
    case db::ValueKind::Real: return Value::fromDouble(rows.toDouble(0));
    case db::ValueKind::Text: return Value::fromString(rows.text(0));
    // Each byte of a blob becomes one character.
    case db::ValueKind::Blob: return Value::fromString(QString::fromLatin1(rows.bytes(0)));
    }
    return Value();
}

// The return value is always 0. The result set goes into args[1], the var parameter Results. On
// any error the box is shown and Results keeps what the script passed in.
Value SQLQueryFn(ScriptHost &host, HostCall &call)
{
    const QString sql = FunctionArgs(host, call).text(0);
    auto result = EngineOf(host).database().active().query(sql);
    if (!result) {
        ReportStatementError(host, QStringLiteral("SQLQuery"), result.error(), sql);
        return Value::fromInt(0);
    }
    std::unique_ptr<db::ResultSet> rows = std::move(*result);
    if (rows->columnCount() == 0) {
        // No result set: the statement runs, Results keeps what the script passed in.
        if (!rows->next() && !rows->error().isEmpty())
            ReportStatementError(host, QStringLiteral("SQLQuery"), rows->error(), sql);
        return Value::fromInt(0);
    }
    // The data set is parented to the host's script objects, so the host deletes it if the script
    // never frees it.
    auto *ds = new ScriptDataSet(std::move(rows), host.scriptObjects());
    if (!ds->error().isEmpty()) {
        ReportStatementError(host, QStringLiteral("SQLQuery"), ds->error(), sql);
        // A set that reports an error from construction is deleted at once and never reaches the
        // script.
        delete ds;
        return Value::fromInt(0);
    }
    call.args[1] = Value::fromObject(InstanceOf(ds), ClassNamed(call, "TDataSet"));
    return Value::fromInt(0);
}

Value LastInsertIdFn(ScriptHost &host, HostCall &)
{
    // -1 is returned when the id cannot be read.
    const Expected<int> id = EngineOf(host).database().GetLastInsertId();
    return Value::fromInt(id ? *id : -1);
}

Value TotalChangesFn(ScriptHost &host, HostCall &)
{
    // This always uses the SQLite connection, opening it if needed, even in a project that works
    // on MySQL.
    auto result = Sqlite(host).query(QStringLiteral("SELECT total_changes()"));
    if (!result)
        raiseError(result.error());
    if (!(*result)->next()) {
        if (!(*result)->error().isEmpty())
            raiseError((*result)->error());
        // A query that returns no row and no error reads -1.
        return Value::fromInt(-1);
    }
    return Value::fromInt((*result)->toInt64(0));
}

Value UpdateDatabaseFn(ScriptHost &host, HostCall &call)
{
    // The table name goes to FillDictionaries. Without RecordActions this does nothing, and it
    // returns 0 either way.
    if (RecordActions *actions = host.actions())
        actions->FillDictionaries(FunctionArgs(host, call).text(0));
    return Value::fromInt(0);
}

Value EscapeFn(ScriptHost &host, HostCall &call)
{
    // How characters are escaped depends on the active database's dialect.
    return Value::fromString(db::EscapeSQLString(FunctionArgs(host, call).text(0), EngineOf(host).database().dialect()));
}

// The database's date-time text: "yyyy-mm-dd" with an optional time "hh:nn[:ss[.zzz]]".
double SqlDateTime(const QString &text)
{
    // The date is required and the time optional. Hours and minutes come together, and seconds and
    // a fraction of 1 to 3 digits are optional. Whitespace around the text is allowed.
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?)?\\s*$"));
    const auto m = form.match(text);
    double date = 0, time = 0;
    // encodeDate rejects out-of-range parts such as month 13, and this ends in EConvertError.
    bool ok = m.hasMatch() && pascal::datetime::encodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), date);
    // Group 4 is non-empty only when a time is present. Missing seconds convert from empty text to
    // 0.
    if (ok && m.capturedLength(4) > 0) {
        const QString ms = m.captured(7);
        // The fraction is padded on the right, so ".5" becomes "500" (500 ms) and ".05" becomes
        // "050" (50 ms).
        const int millis = ms.isEmpty() ? 0 : ms.leftJustified(3, QLatin1Char('0')).toInt();
        ok = pascal::datetime::encodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), millis, time);
    }
    if (!ok)
        raiseError(QStringLiteral("'%1' is not a valid date and time").arg(text), QStringLiteral("EConvertError"));
    // Before day zero the time of day counts backwards.
    return date >= 0 ? date + time : date - time;
}

Value SQLDateTimeToDateTimeFn(ScriptHost &host, HostCall &call)
{
    return Value::fromDate(SqlDateTime(FunctionArgs(host, call).text(0)));
}

Value BeginTransactionFn(ScriptHost &host, HostCall &call)
{
    // BEGIN runs before the object is created, so a failed BEGIN raises and leaves no transaction
    // object behind.
    db::SqliteConnection &sqlite = Sqlite(host);
    if (Status s = sqlite.execute(QStringLiteral("BEGIN")); !s)
        raiseError(s.error());
    auto *t = new ScriptTransaction(sqlite, host.scriptObjects());
    return Value::fromObject(InstanceOf(t), ClassNamed(call, "TDBXSqliteTransaction"));
}

Value CommitTransactionFn(ScriptHost &, HostCall &call)
{
    // A nil, freed or foreign argument gives null here and raises "Invalid transaction".
    ScriptTransaction *t = ScriptTransaction::of(ObjectArg(call, 0));
    if (!t)
        raiseError(QStringLiteral("Invalid transaction"), QStringLiteral("EAccessViolation"));
    // A failed COMMIT raises before the delete. The object stays open, and its destructor rolls
    // back later.
    if (Status s = t->commit(); !s)
        raiseError(s.error());
    // After a successful commit m_open is false, so the destructor sends no ROLLBACK.
    delete t;
    return Value::fromInt(0);
}

Value TransactionFree(ScriptHost &, HostCall &call)
{
    // Freeing an uncommitted transaction rolls it back. For a freed or foreign pointer, of() gives
    // null and the delete does nothing.
    delete ScriptTransaction::of(call.instance);
    return Value::fromInt(0);
}

// Only the file-name part of the stored name is used, so a stored "..\x" or "/etc/x" cannot
// write outside the temporary folder.
Value SaveFileFromDataBaseFn(ScriptHost &host, HostCall &call)
{
    Engine &e = EngineOf(host);
    const QString table = FunctionArgs(host, call).text(0);
    const QString field = FunctionArgs(host, call).text(1);
    const qint64 id = FunctionArgs(host, call).integer(2);
    const QString q = e.QuoteChar();
    // Table and field names are placed between the engine's quote characters as given. Example:
    // table docs, field doc, id 7 with quote " give SELECT "doc","doc_filename" FROM "docs" WHERE
    // id=7.
    const QString sql = QStringLiteral("SELECT ") + q + field + q + QLatin1Char(',') + q + field + QStringLiteral("_filename") + q
        + QStringLiteral(" FROM ") + q + table + q + QStringLiteral(" WHERE id=") + QString::number(id);
    auto result = e.database().active().query(sql);
    if (!result)
        raiseError(result.error());
    db::ResultSet &rows = **result;
    if (!rows.next()) {
        if (!rows.error().isEmpty())
            raiseError(rows.error());
        return Value::fromString(QString());
    }
    // An empty string is returned for no row, fewer than two columns, a first column that is no
    // blob, or more than one row.
    if (rows.columnCount() < 2 || rows.kind(0) != db::ValueKind::Blob)
        return Value::fromString(QString());
    const QByteArray bytes = rows.bytes(0);
    QString stored = rows.text(1);
    // This second next() only checks whether another row exists.
    if (rows.next())
        return Value::fromString(QString()); // not exactly one row
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: a stored "C:\files\a.pdf" becomes "C:/files/a.pdf" and then "a.pdf".
    const QString name = stored.mid(stored.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return Value::fromString(QString());
    const QString target = QDir(QDir::tempPath()).filePath(name);
    // QSaveFile writes to a temporary file and renames it only on commit, so the target never
    // appears half written. A file of the same name is replaced.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        raiseError(QStringLiteral("Cannot create file \"%1\". %2").arg(target, out.errorString()), QStringLiteral("EFCreateError"));
    return Value::fromString(target);
}

Value DataSetToXMLFn(ScriptHost &host, HostCall &call)
{
    // DataSetOf raises for a freed or foreign set. WriteDataPacket is told whether a current row
    // exists.
    ScriptDataSet *ds = DataSetOf(ObjectArg(call, 0));
    const QString fileName = FunctionArgs(host, call).text(1);
    if (Status s = WriteDataPacket(ds->rows(), !ds->eof(), fileName); !s)
        raiseError(s.error(), QStringLiteral("EFCreateError"));
    // After writing, the remaining rows are stepped through until next returns false. The function
    // always returns true, and failures raise instead.
    while (ds->next()) {
    }
    return Value::fromBool(true);
}

Value ShowRecordFn(ScriptHost &host, HostCall &call)
{
    // Nil, or an object outside TForm, raises. Without RecordActions the call does nothing.
    TAForm *form = FormOf(call, 0);
    if (!form)
        raiseError(QStringLiteral("ShowRecord: no form given"));
    if (RecordActions *actions = host.actions())
        actions->ShowRecord(form, FunctionArgs(host, call).text(1), int(FunctionArgs(host, call).integer(2)));
    return Value::fromInt(0);
}

// ---- TDataSet and TField ----

Value DataSetNext(ScriptHost &, HostCall &call)
{
    ScriptDataSet *ds = DataSetOf(call.instance);
    // Reaching the end is not an error. Only a next() that fails and leaves an error message
    // raises.
    if (!ds->next() && !ds->error().isEmpty())
        raiseError(ds->error());
    return Value::fromInt(0);
}

Value DataSetFieldByName(ScriptHost &host, HostCall &call)
{
    ScriptDataSet *ds = DataSetOf(call.instance);
    const QString name = FunctionArgs(host, call).text(0);
    const int column = ds->indexOf(name);
    // FieldByName raises EDatabaseError for an unknown name, while FindField returns nil.
    if (column < 0)
        raiseError(QStringLiteral("Field '%1' not found").arg(name), QStringLiteral("EDatabaseError"));
    return Value::fromObject(InstanceOf(ds->field(column)), ClassNamed(call, "TField"));
}

Value DataSetFindField(ScriptHost &host, HostCall &call)
{
    ScriptDataSet *ds = DataSetOf(call.instance);
    const int column = ds->indexOf(FunctionArgs(host, call).text(0));
    if (column < 0)
        return Value::nil();
    return Value::fromObject(InstanceOf(ds->field(column)), ClassNamed(call, "TField"));
}

Value DataSetClose(ScriptHost &, HostCall &call)
{
    ScriptDataSet *ds = DataSetOf(call.instance);
    // Close only steps to the end of the rows. The data set itself stays alive until Free.
    while (ds->next()) {
    }
    return Value::fromInt(0);
}

Value DataSetFree(ScriptHost &, HostCall &call)
{
    // A second Free finds no live set, and deleting null does nothing. After the set is gone,
    // FieldOf raises for its fields.
    delete ScriptDataSet::live(call.instance);
    return Value::fromInt(0);
}

// Fields[i] (read-only).
Value DataSetFields(ScriptHost &host, HostCall &call)
{
    ScriptDataSet *ds = DataSetOf(call.instance);
    const qint64 i = FunctionArgs(host, call).integer(0);
    // Indexes run from 0 to FieldCount-1. Anything else raises EListError with the index.
    if (i < 0 || i >= ds->fieldCount())
        raiseError(QStringLiteral("List index out of bounds (%1)").arg(i), QStringLiteral("EListError"));
    return Value::fromObject(InstanceOf(ds->field(int(i))), ClassNamed(call, "TField"));
}

Value DataSetEof(ScriptHost &, void *instance, const QString &) { return Value::fromBool(DataSetOf(instance)->eof()); }
Value DataSetFieldCount(ScriptHost &, void *instance, const QString &)
{
    return Value::fromInt(DataSetOf(instance)->fieldCount());
}
// A live set reads true. A freed one raises in DataSetOf before anything is returned.
Value DataSetActive(ScriptHost &, void *instance, const QString &) { return Value::fromBool(DataSetOf(instance) != nullptr); }

// The column's value is returned unconverted, so Null reaches the script as Null.
Value FieldValue(ScriptHost &, void *instance, const QString &) { return FieldOf(instance)->value(); }
Value FieldName(ScriptHost &, void *instance, const QString &) { return Value::fromString(FieldOf(instance)->name()); }
Value FieldIsNull(ScriptHost &, void *instance, const QString &)
{
    return Value::fromBool(FieldOf(instance)->value().type == pascal::VType::Null);
}
Value FieldAsString(ScriptHost &host, void *instance, const QString &)
{
    const Value v = FieldOf(instance)->value();
    if (v.type == pascal::VType::Null)
        return Value::fromString(QString());
    // A Null value reads as an empty string. Anything else is converted with the script's format
    // settings.
    return Value::fromString(pascal::variant::toStr(v, host.script().formatSettings()));
}
Value FieldAsInteger(ScriptHost &host, void *instance, const QString &)
{
    const Value v = FieldOf(instance)->value();
    if (v.type == pascal::VType::Int || v.type == pascal::VType::Null)
        return Value::fromInt(v.type == pascal::VType::Int ? v.i : 0);
    return Value::fromInt(pascal::variant::toInt(v, host.script().formatSettings()));
}
Value FieldAsFloat(ScriptHost &, void *instance, const QString &)
{
    ScriptField *f = FieldOf(instance);
    const Value v = f->value();
    if (v.type == pascal::VType::Null)
        return Value::fromDouble(0);
    if (v.type == pascal::VType::String) {
        // Stored text uses "." whatever the user's separator.
        bool ok = false;
        const double d = v.str().trimmed().toDouble(&ok);
        if (!ok)
            raiseError(QStringLiteral("'%1' is not a valid floating point value").arg(v.str()), QStringLiteral("EConvertError"));
        return Value::fromDouble(d);
    }
    return Value::fromDouble(pascal::variant::toDouble(v, pascal::FormatSettings()));
}
Value FieldAsBoolean(ScriptHost &host, void *instance, const QString &)
{
    const Value v = FieldOf(instance)->value();
    if (v.type == pascal::VType::Null)
        return Value::fromBool(false);
    if (v.type == pascal::VType::String) {
        const QString t = v.str().trimmed().toUpper();
        // After trimming and upper-casing, only TRUE, T and 1 read true. Any other text, such as
        // "yes", reads false.
        return Value::fromBool(t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1"));
    }
    return Value::fromBool(pascal::variant::toBool(v, host.script().formatSettings()));
}
Value FieldAsDateTime(ScriptHost &, void *instance, const QString &)
{
    const Value v = FieldOf(instance)->value();
    if (v.type == pascal::VType::Null)
        return Value::fromDate(0);
    // Numbers are taken as TDateTime day values. Text must match the SqlDateTime pattern, or
    // EConvertError is raised.
    if (v.isNumeric())
        return Value::fromDate(v.type == pascal::VType::Int ? double(v.i) : v.d);
    return Value::fromDate(SqlDateTime(v.str()));
}

const ClassRow kClasses[] = {
    {"TDataSet", "TComponent"},
    {"TField", "TComponent"},
    {"TDBXSqliteTransaction", "TObject"},
};

// The Free rows send a script's Free for data sets and transactions to the functions that delete
// them.
const MethodRow kMethods[] = {
    {"TDataSet", "procedure Next", DataSetNext},
    {"TDataSet", "function FieldByName(const FieldName: string): TField", DataSetFieldByName},
    {"TDataSet", "function FindField(const FieldName: string): TField", DataSetFindField},
    {"TDataSet", "procedure Close", DataSetClose},
    {"TDataSet", "procedure Free", DataSetFree},
    {"TDBXSqliteTransaction", "procedure Free", TransactionFree},
};

// Every property here has a null setter, so data sets and fields are read-only to scripts.
const PropertyRow kProperties[] = {
    {"TDataSet", "Eof", "Boolean", DataSetEof, nullptr},
    {"TDataSet", "FieldCount", "Integer", DataSetFieldCount, nullptr},
    {"TDataSet", "Active", "Boolean", DataSetActive, nullptr},
    {"TField", "AsString", "String", FieldAsString, nullptr},
    {"TField", "AsInteger", "Integer", FieldAsInteger, nullptr},
    {"TField", "AsFloat", "Double", FieldAsFloat, nullptr},
    {"TField", "AsBoolean", "Boolean", FieldAsBoolean, nullptr},
    {"TField", "AsDateTime", "TDateTime", FieldAsDateTime, nullptr},
    {"TField", "Value", "Variant", FieldValue, nullptr},
    {"TField", "IsNull", "Boolean", FieldIsNull, nullptr},
    {"TField", "FieldName", "String", FieldName, nullptr},
};

const IndexedPropertyRow kIndexed[] = {
    {"TDataSet", "Fields", "Integer", "TField", DataSetFields, true, false},
};

// In SQLQuery, Results is a var parameter: SQLQueryFn writes the new data set into args[1].
const FunctionRow kFunctions[] = {
    {"function SQLExecute(s: String): Variant", SQLExecuteFn},
    {"function SQLQuery(SQL: String; var Results: TDataSet): integer", SQLQueryFn},
    {"function Last_Insert_id: integer", LastInsertIdFn},
    {"function Total_changes: integer", TotalChangesFn},
    {"procedure UpdateDatabase(TableName: string)", UpdateDatabaseFn},
    {"function escape_special_characters(Str: string): string", EscapeFn},
    {"function SQLDateTimeToDateTime (const DateTime: string) : TDateTime", SQLDateTimeToDateTimeFn},
    {"function BeginSQLiteTransaction: TDBXSqliteTransaction", BeginTransactionFn},
    {"procedure CommitSQLiteTransaction(Transaction: TDBXSqliteTransaction)", CommitTransactionFn},
    {"function SaveFileFromDataBase (TableName, FieldName: string; id: integer): string", SaveFileFromDataBaseFn},
    {"function DataSetToXML(DataSet: TDataSet; const FileName: string): boolean", DataSetToXMLFn},
    {"procedure ShowRecord(Form: TForm; TableName: string; id: integer)", ShowRecordFn},
};

} // namespace

// The group registers classes, methods, plain and indexed properties, and the global functions.
const Group kDatabaseGroup{
    .name = "database functions",
    .classes = kClasses,
    .methods = kMethods,
    .properties = kProperties,
    .indexedProperties = kIndexed,
    .functions = kFunctions,
};

} // namespace quorix::script
