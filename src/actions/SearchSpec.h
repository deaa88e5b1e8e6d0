#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quorix::actions {

// The kinds of control that can filter a search.
enum class FilterKind { Edit, Memo, EditCount, CheckBox, ComboBox, Grid, DateTimePicker, MonthCalendar };

// One filter control as the statement builder sees it: plain values read from the control.
// Only the members of the entry's kind are read.
struct FilterEntry {
    FilterKind kind = FilterKind::Edit;
    QString name;   // the control's name
    QString table;  // dbTable
    QString field;  // dbField (the combo box's shown field)
    QString filter; // dbFilter: the comparison

    // Edit, memo, counter: the text (an edit with an input mask gives it trimmed).
    QString text;
    // Edit: number entry flags and the numeric value of the text.
    bool numbersOnly = false;
    bool currency = false;
    double number = 0;

    // Check box: checked, unchecked, or no value (grayed).
    std::optional<bool> checked;

    // Combo box: dbForeignKey, dbGetTableName, and the choice. A single choice is the
    // selected entry's id (-1 for none); a multiple choice lists the ids of the checked
    // entries with the first entry left out when it is the empty one.
    QString foreignKey;
    QString dictionaryTable;
    bool multiSelect = false;
    int itemId = -1;
    std::vector<int> checkedIds;

    // Grid: its dbGeneralTable; itemId above holds the selected row's id, rowSelected whether
    // a row is selected.
    QString generalTable;
    bool rowSelected = false;

    // Date picker and month calendar: whether the picker has a value (checked, or without a
    // check box), its kind (dbKind), its date-time, and for a time picker with
    // dbCalendarControl the date of the named control.
    bool hasValue = false;
    QString pickerKind;
    QDateTime dateTime;
    bool calendarControlSet = false;
    std::optional<QDate> calendarDate;
};

// A grid's search settings and its filter controls, in the order dbListControls names them.
struct SearchSpec {
    QString generalTable;     // dbGeneralTable
    QString parentTable;      // dbParentTable
    int parentTableId = -1;   // dbParentTableId; -1: no parent link
    QString listFields;       // dbListFields
    QString sortField;        // dbSortField
    bool sortAsc = true;      // dbSortAsc
    QString customOrderBy;    // dbCustomOrderBy
    QString filter;           // the grid's dbFilter
    int limit = 0;            // dbLimit; 0: no limit
    std::vector<FilterEntry> filters;
};

// A listed column of the search result.
struct ListedColumn {
    bool rowNumber = false; // the "#" entry
    QString table;
    QString field;
    QString type;           // the schema type of table.field (empty when unknown)
};

// A joined table with the hidden key column the join brings into the result.
struct JoinedKey {
    QString table;     // the joined table
    QString keyTable;  // the table holding the key column
    QString keyColumn; // the key column ("id_" + the other table)
};

// Something reading the filters asks of the controls: a refused number (the edit is emptied
// and the user told), or a picker's value adjusted to what the search compared.
struct FilterEffect {
    enum class Kind { NotANumber, SetDateTime };
    Kind kind = Kind::NotANumber;
    int filterIndex = -1;
    QString text;       // the refused text
    QDateTime dateTime; // the picker's new value
};

// The built statement and what filling the grid needs to know about its result: the listed
// columns (then the row's id, then one key column per join, in join order).
struct SearchStatement {
    QString sql;        // empty when the grid has no table
    QString mainTable;  // X
    std::vector<ListedColumn> columns;
    std::vector<JoinedKey> joins;
    std::vector<FilterEffect> effects;

    // Result position of the key column of the join of a table; -1 when not joined.
    int keyColumnOf(const QString &table) const;
};

} // namespace quorix::actions
