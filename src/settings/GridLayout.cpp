#include "settings/GridLayout.h"

#include "controls/grid/DataGrid.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "core/IniFile.h"
#include "settings/SettingsFile.h"

#include <QWidget>

#include <algorithm>

namespace quorix {

namespace {

const QString kGrids = QStringLiteral("Grids");

bool isProjectGrid(QObject *o)
{
    return o->inherits("quorix::TdbStringGridEx") && qobject_cast<DataGrid *>(o);
}

} // namespace

QList<QWidget *> FormGrids(QWidget *form)
{
    QList<QWidget *> grids;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (isProjectGrid(w))
            grids << w;
    }
    return grids;
}

void LoadGridColumns(const QString &settingsIni, const QList<QWidget *> &forms)
{
    // read once: a file with many keys would otherwise be parsed again for every key
    const Expected<IniFile> loaded = IniFile::load(settingsIni);
    if (!loaded)
        return;
    const IniFile &file = *loaded;
    for (QWidget *form : forms) {
        for (QWidget *w : FormGrids(form)) {
            auto *grid = qobject_cast<DataGrid *>(w);
            const QString prefix = form->objectName() + QLatin1Char('.') + grid->objectName() + QLatin1Char('.');
            if (file.hasKey(kGrids, prefix + QStringLiteral("ColCount"))) {
                // a count that is no integer reads as 5
                const int count = std::clamp(file.intValue(kGrids, prefix + QStringLiteral("ColCount"), 5), 0,
                                             MaxRestoredGridColumns);
                for (int i = 0; i < count; ++i)
                    grid->addColumn(ColumnKind::Text);
            }
            for (int n = 0; n < grid->columnCount(); ++n) {
                const QString key = prefix + QString::number(n);
                if (file.hasKey(kGrids, key))
                    grid->setColumnWidth(n, std::clamp(file.intValue(kGrids, key, 100), 0, MaxRestoredColumnWidth));
            }
        }
    }
}

void SaveGridColumns(Engine &engine, const QString &settingsIni, const QList<QWidget *> &forms)
{
    // All widths go into the file with one replace, which is also the write test: a file that
    // cannot be written keeps its old content whole and the user is told. A [check] section
    // that an older run left behind goes with it.
    SettingsFile file(settingsIni);
    SettingsEdit edit(file);
    edit.eraseSection(QStringLiteral("check"));
    for (QWidget *form : forms) {
        for (QWidget *w : FormGrids(form)) {
            auto *grid = qobject_cast<DataGrid *>(w);
            if (!grid->property("dbIfUsed").toBool())
                continue;
            const QString prefix = form->objectName() + QLatin1Char('.') + grid->objectName() + QLatin1Char('.');
            edit.writeInteger(kGrids, prefix + QStringLiteral("ColCount"), grid->columnCount());
            for (int n = 0; n < grid->columnCount(); ++n)
                edit.writeInteger(kGrids, prefix + QString::number(n), grid->columnWidth(n));
        }
    }
    if (const Status saved = edit.commit(); !saved) {
        MessageRequest box;
        box.text = QStringLiteral("EIniFileException\r") + saved.error();
        box.caption = QStringLiteral("Error");
        box.icon = MessageIcon::Error;
        engine.dialogs().messageBox(box);
    }
}

} // namespace quorix
