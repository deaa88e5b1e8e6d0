/*
 * Runs a report request from start to finish. It queries the rows of the "Report" dataset, loads
 * the template into a ReportModel and lays it out into a PreparedReport. It then shows a modal
 * preview, prints, or exports. Prepare feeds engine formats, user functions and a cancellable
 * progress box into the layout options. Query rows stay in m_rows between runs; a scope guard
 * drops them at the end of Run when the engine uses MySQL. A request without a template opens the
 * designer instead.
 */
#include "report/ReportRunner.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "core/Shell.h"
#include "db/Database.h"
#include "report/DbDataset.h"
#include "report/Exporters.h"
#include "report/LayoutEngine.h"
#include "report/PagePainter.h"
#include "report/PreviewWindow.h"
#include "report/ReportModel.h"
#include "report/UserFunctions.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryFile>

#include <cstdio>

namespace quorix::report {

namespace {

// Output kinds that have no entry here, such as Preview, Print and PrintQuick, give nullopt, and
// both export methods then return false.
std::optional<ExportFormat> FormatOf(ReportRequest::Output output)
{
    using O = ReportRequest::Output;
    switch (output) {
    case O::Excel: return ExportFormat::Xlsx;
    case O::Word: return ExportFormat::Rtf;
    case O::Pdf: return ExportFormat::Pdf;
    case O::Html: return ExportFormat::Html;
    case O::Odt: return ExportFormat::Odt;
    case O::Ods: return ExportFormat::Ods;
    case O::Jpeg: return ExportFormat::Jpeg;
    case O::Tiff: return ExportFormat::Tiff;
    default: return std::nullopt;
    }
}

// Null or invalid variants become monostate, every integer type is passed as a 64-bit integer, and
// doubles and byte arrays keep their type. Anything else, such as a date or a bool, is sent as its
// string form.
db::SqlValue SqlValueOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::monostate{};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QByteArray:
        return v.toByteArray();
    default:
        return v.toString();
    }
}

// Dialogs need a window parent even when the owner is not a widget, so this climbs the parent
// chain to the first widget and takes its top-level window. It is null when no ancestor is a
// widget.
QWidget *WidgetOf(QObject *o)
{
    for (; o; o = o->parent())
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->window();
    return nullptr;
}

} // namespace

ReportRunner::ReportRunner(Engine &engine, Services services)
    : m_engine(engine), m_services(std::move(services))
{
}

ReportRunner::~ReportRunner() = default;

void ReportRunner::error(QObject *owner, const QString &text)
{
    MessageRequest box;
    box.owner = owner;
    box.text = text;
    box.caption = m_engine.Lang.Error;
    box.icon = MessageIcon::Error;
    m_engine.dialogs().messageBox(box);
}

// Without an openDesigner service the user only gets an information box.
void ReportRunner::OpenDesigner(QObject *owner)
{
    if (m_services.openDesigner) {
        m_services.openDesigner(owner);
        return;
    }
    MessageRequest box;
    box.owner = owner;
    box.text = QStringLiteral("The report designer is not available in this build.");
    box.caption = m_engine.Lang.Info;
    box.icon = MessageIcon::Information;
    m_engine.dialogs().messageBox(box);
}

// Returns false when the query, load, layout, print or export fails or is cancelled. Opening the
// designer and a missing template file both end with a message and return true.
bool ReportRunner::Run(const ReportRequest &request)
{
    db::Database &database = m_engine.database();
    // 1. The rows of the dataset "Report".
    if (!request.statement.isEmpty()) {
        // Earlier results are freed before the query, so a failed query leaves m_rows empty rather
        // than stale.
        database.FreeReportResults();
        m_rows.reset();
        db::SqlParameters parameters;
        for (const auto &[name, value] : request.parameters)
            parameters.push_back({name, SqlValueOf(value)});
        auto rows = database.active().query(request.statement, parameters);
        if (!rows) {
            database.ShowStatementError(request.form, request.button, rows.error(), request.statement);
            return false;
        }
        m_rows = std::move(*rows);
    }
    // The guard runs on every return below, including the early ones. With MySQL the rows never
    // outlive this call; otherwise they are kept for the next Run.
    struct CloseOnMySql {
        Engine &engine;
        std::unique_ptr<db::ResultSet> &rows;
        ~CloseOnMySql()
        {
            if (engine.UseMySQL)
                rows.reset();
        }
    } closeAfterwards{m_engine, m_rows};

    // 2. The template, or the designer without one.
    if (request.templateFile.isEmpty()) {
        OpenDesigner(request.form);
        return true;
    }
    // A missing template shows the not-found text and the path with an information icon, and still
    // counts as success.
    if (!QFileInfo::exists(request.templateFile)) {
        MessageRequest box;
        box.owner = request.form;
        box.text = m_engine.Lang.Report_file_not_found + QStringLiteral(":\r")
                   + QDir::toNativeSeparators(request.templateFile);
        box.caption = m_engine.Lang.Error;
        box.icon = MessageIcon::Information;
        m_engine.dialogs().messageBox(box);
        return true;
    }
    auto model = LoadReport(request.templateFile);
    if (!model) {
        error(request.form, model.error());
        return false;
    }
    const QString title = QFileInfo(request.templateFile).completeBaseName();

    using O = ReportRequest::Output;
    // The preview window takes ownership of the prepared report and lives on this stack frame, so
    // showModal must block until the window closes.
    if (request.output == O::Preview) {
        std::unique_ptr<PreparedReport> prepared = Prepare(**model, request.form);
        if (!prepared)
            return false;
        PreviewWindow preview(*this, std::move(prepared), title, WidgetOf(request.form));
        m_engine.dialogs().showModal(&preview);
        return true;
    }
    std::unique_ptr<PreparedReport> prepared = Prepare(**model, request.form);
    if (!prepared)
        return false;
    // PrintQuick never shows the print dialog; Print shows it only when the request sets
    // printDialog.
    if (request.output == O::Print || request.output == O::PrintQuick)
        return Print(*prepared, request.output == O::Print && request.printDialog, WidgetOf(request.form), title);
    // JPEG and TIFF ask the user for a file name; the other formats go to a temporary file that
    // the shell opens.
    if (request.output == O::Jpeg || request.output == O::Tiff)
        return ExportAsked(*prepared, request.output, request.form, title);
    return ExportAndOpen(*prepared, request.output, request.form, title);
}

std::unique_ptr<PreparedReport> ReportRunner::Prepare(const ReportModel &model, QObject *owner)
{
    db::Database &database = m_engine.database();
    std::unique_ptr<DbDataset> dataset;
    // Rows from this runner's own query win over the database's report result. With neither,
    // layout receives a null dataset.
    if (m_rows)
        dataset = std::make_unique<DbDataset>(*m_rows);
    else if (db::ResultSet *rows = database.reportResult())
        dataset = std::make_unique<DbDataset>(*rows);

    LayoutOptions options;
    options.now = m_engine.now();
    options.baseFolder = m_engine.ProjectFolder;
    options.formats.decimalSeparator = m_engine.Format.DecimalSeparator;
    options.formats.thousandSeparator = m_engine.Format.ThousandSeparator;
    options.formats.shortDateFormat = m_engine.Format.ShortDateFormat;
    options.formats.longTimeFormat = m_engine.Format.LongTimeFormat;
    Engine &engine = m_engine;
    // The SQL error callback captures the engine by reference and the owner by value. After the
    // error text it offers to show the failing statement.
    options.userFunction = MakeUserFunctions(UserFunctionHost{
        &database.active(),
        [&engine, owner](const QString &message, const QString &statement) {
            MessageRequest box;
            box.owner = owner;
            box.text = QStringLiteral("Error message: \r") + message
                       + QStringLiteral("\r\rScript: \rSQLExecute\r\rDisplay the SQL query for debugging?");
            box.caption = engine.Lang.Error;
            box.icon = MessageIcon::Error;
            box.buttons = ButtonYes | ButtonNo;
            if (engine.dialogs().messageBox(box) == ButtonYes)
                engine.dialogs().showMessage(owner, statement);
        },
        m_services.amountInWords});

    // The progress box shows after a moment and lets the user stop a long report.
    std::unique_ptr<QProgressDialog> progress;
    // The box is made only in a GUI application; elsewhere box stays null and the callback always
    // lets layout continue.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Preparing the report..."),
                                                     QStringLiteral("Cancel"), 0, 0, WidgetOf(owner));
        progress->setWindowTitle(QStringLiteral("Report"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
        progress->setObjectName(QStringLiteral("ReportProgress"));
    }
    QProgressDialog *box = progress.get();
    // Layout calls this with its running row and page counts. Processing events keeps the window
    // responsive and lets a Cancel click register, and returning false asks layout to stop.
    options.progress = [box](int rows, int pages) {
        if (!box)
            return true;
        box->setLabelText(QStringLiteral("Preparing the report: %1 rows, %2 pages").arg(rows).arg(pages));
        // With a range of 0 to 0 the dialog acts as a busy indicator; setValue also gives it the
        // chance to appear once the 500 ms minimum duration has passed.
        box->setValue(0);
        QCoreApplication::processEvents();
        return !box->wasCanceled();
    };
    if (m_services.beforePrint)
        m_services.beforePrint();
    auto prepared = PrepareReport(model, dataset.get(), options);
    // The progress box is destroyed before any error box appears.
    progress.reset();
    if (!prepared) {
        error(owner, prepared.error());
        return nullptr;
    }
    // Layout warnings go to stderr, each prefixed with the template's file name.
    for (const QString &w : prepared->warnings)
        std::fprintf(stderr, "%s: %s\n", qPrintable(model.fileName), qPrintable(w));
    return std::make_unique<PreparedReport>(std::move(*prepared));
}

bool ReportRunner::Print(const PreparedReport &report, bool dialog, QWidget *owner, const QString &title)
{
    // A printer service may supply the printer or return null, and null cancels printing.
    std::unique_ptr<QPrinter> printer = m_services.printer ? m_services.printer()
                                                           : std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printer)
        return false;
    printer->setDocName(title);
    // A range of 0 to 0 means no page range is set. setMinMax then limits the dialog's range to
    // page 1 up to the page count.
    printer->setFromTo(0, 0);
    if (dialog) {
        QPrintDialog box(printer.get(), owner);
        box.setObjectName(QStringLiteral("PrintDialog"));
        box.setMinMax(1, int(report.pages.size()));
        if (m_engine.dialogs().showModal(&box) != QDialog::Accepted)
            return false;
    }
    return PrintPages(report, *printer);
}

bool ReportRunner::ExportAndOpen(const PreparedReport &report, ReportRequest::Output output,
                                 QObject *owner, const QString &title)
{
    const auto format = FormatOf(output);
    if (!format)
        return false;
    // A new temporary file with the format's extension; nothing is asked.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("report-XXXXXX") + ExtensionOf(*format)));
    // The file has to outlive this object so the shell can open it, so it is never deleted here.
    file.setAutoRemove(false);
    if (!file.open()) {
        error(owner, QStringLiteral("%1: cannot be written: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    const QString name = file.fileName();
    // The file is closed before export, so the exporter writes it by name.
    file.close();
    if (Status s = ExportReport(report, *format, name, title); !s) {
        error(owner, s.error());
        return false;
    }
    m_engine.shell().open(name);
    return true;
}

bool ReportRunner::ExportAsked(const PreparedReport &report, ReportRequest::Output output,
                               QObject *owner, const QString &title)
{
    const auto format = FormatOf(output);
    if (!format)
        return false;
    const bool jpeg = *format == ExportFormat::Jpeg;
    // Filters use the "description|pattern" form, and the suggested name is the title plus the
    // format's extension, for example "sales.jpg" in the home folder.
    const QString name = m_engine.dialogs().saveFileName(
        owner, QStringLiteral("Export"), QDir::homePath(),
        jpeg ? QStringLiteral("JPEG picture|*.jpg") : QStringLiteral("TIFF picture|*.tif"),
        title + ExtensionOf(*format));
    if (name.isEmpty())
        return false;
    QString file = name;
    // A chosen name whose own format differs from the output's format gets the extension appended.
    // For example, "sales.png" picked for a JPEG export becomes "sales.png.jpg".
    if (FormatOf(output) != FormatOfFile(file))
        file += ExtensionOf(*format);
    if (Status s = ExportReport(report, *format, file, title); !s) {
        error(owner, s.error());
        return false;
    }
    return true;
}

} // namespace quorix::report
