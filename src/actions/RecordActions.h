#pragma once

#include "actions/ScriptCall.h"
#include "forms/EventRouter.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace quorix {

class Engine;
class ScriptCall;
class TAForm;
class TdbButton;
class TdbComboBox;
struct MessageRequest;
struct ReportRequest;

// The actions that other modules carry out for a button: the search, reports and exports.
// An action returns false when it stopped (the after-click step is then skipped). An unset
// hook does nothing and lets the click end normally.
struct ActionHooks {
    std::function<bool(TdbButton &)> search;        // adbSearch
    // Runs a report once its button has built the statement (adbReport, adbReportNoSQL).
    std::function<bool(const ReportRequest &)> runReport;
    // A grid's search from its settings and filter controls (dbExecute); unset: the grid's own.
    std::function<bool(QObject &grid)> gridExecute;
    // Runs a grid's own statement (dbSQL) and fills it; gives the statement that ran, nothing
    // when it did not run.
    std::function<std::optional<QString>(QObject &grid)> gridSqlExecute;
};

// What buttons and dictionary combo boxes do with records: the click handler with its script
// hooks and the save, delete, show-record, new-record, form and free-SQL actions; the filling
// of dictionaries and linked combo boxes. One instance per main window.
//
// The implementation is split by action: ButtonActions.cpp (dispatch, forms, after-click),
// SaveRecord.cpp, DeleteRecord.cpp, ShowRecord.cpp, FormActions.cpp, FreeSql.cpp,
// ReportActions.cpp, GridToExcel.cpp and Dictionaries.cpp.
class RecordActions {
public:
    RecordActions(Engine &engine, TAForm *mainWindow);
    ~RecordActions();
    RecordActions(const RecordActions &) = delete;
    RecordActions &operator=(const RecordActions &) = delete;

    Engine &engine() const { return m_engine; }
    TAForm *mainWindow() const { return m_main; }

    // The project forms (besides the main window) in their order; forms are found among them.
    void setProjectForms(std::function<std::vector<TAForm *>()> forms) { m_forms = std::move(forms); }
    // The main window first, then the project forms.
    std::vector<TAForm *> OpenForms() const;
    // The first open form whose name is exactly name; null when none.
    TAForm *FindForm(const QString &name) const;

    // The script's procedures; none until a script host is set.
    void setScriptCall(ScriptCall *script) { m_script = script; }
    ActionHooks &hooks() { return m_hooks; }

    // The last record a save inserted (-1 and empty until one did).
    int LastSavedId = -1;
    QString LastSavedTable;

    // The click of any project button.
    void OnButtonClick(TdbButton *button);
    // The user changed a dictionary combo box's choice.
    void OnComboChange(TdbComboBox *combo);

    // Refills the combo boxes listing the table (all without a parent for an empty name) and
    // reruns the auto-executing grids of visible forms that show it.
    void FillDictionaries(const QString &tableName);
    // Selects itemId in a child combo box and the matching choices in all its ancestors.
    void SetLinkedComboBoxValue(TdbComboBox *child, int itemId);

    // Shows record id of generalTable in the form the button names; savedTable is the table
    // saved in that form while it was open (empty when none or when it was already visible).
    // False when there is no such form or its statement failed.
    bool FillForm(int id, TdbButton *button, QString &savedTable, const QString &generalTable);
    // Hands a record id to the buttons of a form.
    void FillForm2(int id, TAForm *form, const QString &table);
    // The form method ShowRecord: shows record id of the table in the form, then refreshes
    // the dictionaries of a table saved there.
    void ShowRecord(TAForm *form, const QString &tableName, int id);

    // Calls a script procedure when the name is set.
    ScriptCallOutcome CallScript(const QString &procedure, QVariantList &args);

private:
    bool SaveRecord(TdbButton &button);
    bool DeleteRecord(TdbButton &button);
    bool ShowRecordAction(TdbButton &button);
    bool NewRecord(TdbButton &button);
    bool ShowForm(TdbButton &button);
    bool CloseForm(TdbButton &button);
    bool FreeSql(TdbButton &button);
    // adbReportNoSQL, adbReport, adbGridToExcel (ReportActions.cpp, GridToExcel.cpp).
    bool ReportAction(TdbButton &button);
    bool GridToExcel(TdbButton &button);
    // A report button on a form other than the main window saves the form's record first (the
    // first save button; with sameTableOnly, the first for the report button's table).
    void SaveCallingRecord(TdbButton &button, bool sameTableOnly);
    void AfterClick(TdbButton &button);

    // Reruns a grid's search: its own statement when it has one and preferSql, else dbExecute.
    void RefreshGrid(QObject *grid, bool preferSql);
    bool GridExecute(QObject *grid);
    // Empties a form for a new record.
    void ResetForm(TAForm &form, TdbButton &newRecordButton);
    // Fills a combo box from its list query; false (after the error box) when the query failed.
    bool FillCombo(TdbComboBox *combo, const QString &where, bool sortQualifiedOrCalc,
                   bool reportErrors);
    int Message(QObject *owner, const QString &text, const QString &caption, int icon,
                int buttons = 0x01);

    Engine &m_engine;
    TAForm *m_main;
    std::function<std::vector<TAForm *>()> m_forms;
    ScriptCall *m_script = nullptr;
    ActionHooks m_hooks;
};

// The shared handlers that belong to the record actions: button clicks and combo box changes.
class ActionRouter : public EventRouter {
public:
    ActionRouter(Engine &engine, TAForm *mainWindow);
    ~ActionRouter() override;

    RecordActions &actions() { return *m_actions; }

    void OnButtonClick(QObject *sender) override;
    void OnComboChange(QObject *sender) override;

private:
    std::unique_ptr<RecordActions> m_actions;
};

} // namespace quorix
