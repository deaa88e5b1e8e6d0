#pragma once

#include "controls/grid/GridActions.h"
#include "controls/grid/RecordGrid.h"
#include "forms/TAForm.h"

#include "TestEngine.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace quorix::test {

// Regional settings of a German machine.
inline FormatSettings GermanFormat()
{
    FormatSettings fs = FormatSettings::invariant();
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    fs.DateSeparator = QLatin1Char('.');
    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    return fs;
}

// Records what a grid asks of the record-action layer; the search runs a callback.
struct RecordingGridActions : GridActions {
    std::vector<QString> calls;
    std::function<void(RecordGrid &)> onSearch;
    void FillDictionaries(const QString &table) override { calls.push_back("FillDictionaries " + table); }
    bool Search(RecordGrid &grid) override
    {
        calls.push_back(QStringLiteral("Search"));
        if (onSearch)
            onSearch(grid);
        return true;
    }
};

// A record grid on a form, with columns as the search's fill makes them.
struct GridOnForm {
    TAForm form;
    RecordGrid *grid;
    RecordingGridActions actions;

    explicit GridOnForm(const QString &table = QStringLiteral("t"))
    {
        form.setObjectName(QStringLiteral("frmMain"));
        grid = new RecordGrid(&form);
        grid->setObjectName(QStringLiteral("grdT"));
        grid->setDbGeneralTable(table);
        grid->setActions(&actions);
    }
    GridColumn &add(ColumnKind kind, const QString &field, const QString &type,
                    const QString &table = QStringLiteral("t"))
    {
        GridColumn &c = grid->addColumn(kind, field);
        c.TableName = table;
        c.FieldName = field;
        c.FieldType = type;
        return c;
    }
    // A list column of a BOOLEAN field: "", Yes, No.
    GridColumn &addBoolean(const QString &field)
    {
        GridColumn &c = add(ColumnKind::List, field, QStringLiteral("BOOLEAN"));
        c.Items = {{QString(), -1}, {QStringLiteral("Yes"), -1}, {QStringLiteral("No"), -1}};
        return c;
    }
    // The hidden id column, always last.
    void addIdColumn()
    {
        GridColumn &c = grid->addColumn(ColumnKind::Text, QStringLiteral("id"));
        c.FieldName = QStringLiteral("KEY");
        c.visible = false;
        grid->columnChanged(grid->columnCount() - 1);
    }
    int addRow(const QStringList &values)
    {
        const int row = grid->addRow();
        for (int c = 0; c < values.size(); ++c)
            grid->setCellValue(c, row, values.at(c));
        return row;
    }
};

} // namespace quorix::test
