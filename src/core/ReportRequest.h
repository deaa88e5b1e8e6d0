#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class QObject;

namespace quorix {

// What a report button asks the report engine for, once the action has built its statement:
// the button side (actions) fills it, the report side runs it.
struct ReportRequest {
    // Report output, in the order of the buttons' dbReportOpenIn.
    enum class Output {
        Preview, Print, PrintQuick, Excel, Word, Pdf, Html, Odt, Ods, Jpeg, Tiff
    };
    // The statement giving the rows of the dataset "Report"; empty: the previous rows stay.
    QString statement;
    // Values bound to the statement's ":name" parameters (null, integer, double or text).
    std::vector<std::pair<QString, QVariant>> parameters;
    // The template's full path; empty: the report designer opens instead.
    QString templateFile;
    Output output = Output::Preview;
    // Print: whether the print dialog is shown first.
    bool printDialog = true;
    // The window and the button the report runs for (error boxes, the statement error dialog).
    QObject *form = nullptr;
    QObject *button = nullptr;
};

} // namespace quorix
