#pragma once

#include "report/ReportDataset.h"

namespace quorix::db {
class ResultSet;
}

namespace quorix::report {

// A database result set as the report's dataset. Integer and real columns give numbers, text
// columns text, blobs their bytes (blob()) and an empty text (value()).
class DbDataset : public ReportDataset {
public:
    DbDataset(db::ResultSet &rows, QString name = QStringLiteral("Report"));

    QString name() const override { return m_name; }
    int columnCount() const override;
    QString columnName(int column) const override;
    bool next() override;
    QString error() const override;
    Value value(int column) const override;
    QByteArray blob(int column) const override;

private:
    db::ResultSet &m_rows;
    QString m_name;
};

} // namespace quorix::report
