#pragma once

#include "report/Value.h"

#include <QByteArray>
#include <QString>

namespace quorix::report {

// The one forward-only dataset a report walks: its rows are read once, in order.
class ReportDataset {
public:
    virtual ~ReportDataset() = default;
    // The name report expressions use ("Report").
    virtual QString name() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Moves to the next row; false at the end or after an error (see error()).
    virtual bool next() = 0;
    virtual QString error() const { return {}; }
    // Values of the current row.
    virtual Value value(int column) const = 0;
    virtual QByteArray blob(int column) const = 0;
};

} // namespace quorix::report
