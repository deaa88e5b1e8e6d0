#pragma once

#include "core/ReportRequest.h"
#include "core/Result.h"
#include "report/PreparedReport.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class QPrinter;
class QWidget;

namespace quorix {
class Engine;
}
namespace quorix::db {
class ResultSet;
}

namespace quorix::report {

struct ReportModel;

// Runs the reports of the report buttons: the statement into the dataset "Report", the template
// from the project's Report folder, preparation with a cancellable progress box, then the
// preview, the printer or an export by the request's output.
class ReportRunner {
public:
    struct Services {
        // The amount in words (language "en" or "ru") for ToWords and ToWordsRu.
        std::function<Expected<QString>(const QString &language, double value, const QString &currency,
                                        int decimals, bool fraction)>
            amountInWords;
        // Called once before a report prints (the project script's frxReportBeforePrint).
        std::function<void()> beforePrint;
        // Opens the report designer with the dataset attached; unset: none is available.
        std::function<void(QObject *owner)> openDesigner;
        // The printer reports print on; unset: the system's default printer.
        std::function<std::unique_ptr<QPrinter>()> printer;
    };

    ReportRunner(Engine &engine, Services services);
    ~ReportRunner();

    // Carries out a report button's request; false when it stopped (an error was shown, or the
    // user cancelled).
    bool Run(const ReportRequest &request);
    // The main window's menu item "Report designer".
    void OpenDesigner(QObject *owner);

    // Lays a loaded template out over the current report rows (none: its own row counts); the
    // progress box lets the user cancel. Errors have been shown when nothing comes back.
    std::unique_ptr<PreparedReport> Prepare(const ReportModel &model, QObject *owner);
    // Prints the pages; with the dialog first when asked. False when cancelled or failed.
    bool Print(const PreparedReport &report, bool dialog, QWidget *owner, const QString &title);
    // Writes the pages into a new temporary file with the format's extension and opens it.
    bool ExportAndOpen(const PreparedReport &report, ReportRequest::Output output, QObject *owner,
                       const QString &title);
    // Asks for a picture file and writes the pages there (JPEG, TIFF); does not open it.
    bool ExportAsked(const PreparedReport &report, ReportRequest::Output output, QObject *owner,
                     const QString &title);

    Engine &engine() const { return m_engine; }
    // Replaces the printer reports print on (tests print into a PDF file).
    void setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> printer)
    {
        m_services.printer = std::move(printer);
    }

private:
    void error(QObject *owner, const QString &text);

    Engine &m_engine;
    Services m_services;
    // The rows of the dataset "Report" of the last report that ran a statement.
    std::unique_ptr<db::ResultSet> m_rows;
};

} // namespace quorix::report
