#pragma once

#include "core/Result.h"
#include "report/Formatting.h"
#include "report/PreparedReport.h"
#include "report/ReportModel.h"
#include "report/Value.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace quorix::report {

class ReportDataset;

// Functions report expressions may call beyond the built-in ones (the engine's user functions):
// true when the name (upper case) is known, with the result in `result`.
using UserFunction =
    std::function<bool(const QString &upperName, const std::vector<Value> &args, Value &result)>;

struct LayoutOptions {
    ReportFormats formats;
    QDateTime now = QDateTime::currentDateTime();
    UserFunction userFunction;
    // Called every few hundred rows with the rows done and the pages so far; false cancels.
    std::function<bool(int rows, int pages)> progress;
    // Folder that relative picture file names are read from.
    QString baseFolder;
};

// Lays the template out over the dataset (may be null: data bands print their RowCount) into
// prepared pages. The dataset is read once, forward; memory holds the prepared pages and two
// rows. Fails only when cancelled or when the dataset reports an error.
Expected<PreparedReport> PrepareReport(const ReportModel &model, ReportDataset *data,
                                       const LayoutOptions &options = {});

// The font a text style is drawn with, at `scale` times its pixel height (fonts are measured and
// drawn ten times larger than the report's pixels, so hinting of small sizes plays no part).
QFont FontForStyle(const TextStyle &style, double scale);

} // namespace quorix::report
