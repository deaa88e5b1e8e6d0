/*
 * A dialog that owns a prepared report and shows one page at a time in a PageView inside a scroll
 * area, beside a thumbnail list and a toolbar. Every way of moving through the report (toolbar,
 * spin box, thumbnails, find) ends in showPage. showPage clamps the index, syncs the spin box and
 * list with their signals blocked, and calls updateView. updateView recomputes the zoom for the
 * fit modes and passes the page, zoom and find mark to the PageView. The find state in m_findPage
 * and m_findItem is shared by findNext, showPage and updateView. Printing and exporting are handed
 * to the ReportRunner.
 */
#include "report/PreviewWindow.h"

#include "report/PagePainter.h"
#include "report/ReportRunner.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorix::report {

// The current page drawn at the preview's zoom, with the text found last marked.
class PageView : public QWidget {
public:
    PageView(const PreparedReport &report, QWidget *parent) : QWidget(parent), m_report(report)
    {
        setObjectName(QStringLiteral("PageView"));
    }
    // The widget takes the page size times the zoom, plus one pixel, so the scroll area scrolls
    // over it. For example, a 794-pixel width at zoom 1.5 gives 1192. An empty report gets a
    // 100x100 placeholder.
    void show(int page, double zoom, QRectF mark)
    {
        m_page = page;
        m_zoom = zoom;
        m_mark = mark;
        const QSizeF size = m_report.pages.empty() ? QSizeF(100, 100) : m_report.pages[size_t(page)].size;
        setFixedSize(int(size.width() * zoom) + 1, int(size.height() * zoom) + 1);
        update();
    }

protected:
    // Widget pixels per report pixel equal the zoom, so the zoom is passed straight to PaintPage
    // as its factor.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_report.pages.empty())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintPage(painter, m_report, m_report.pages[size_t(m_page)], m_zoom);
        // A null rect means there is no find result to mark; the mark is drawn after the page so
        // it lies on top.
        if (!m_mark.isNull()) {
            painter.setPen(QPen(QColor(255, 140, 0), 2));
            painter.setBrush(QColor(255, 200, 0, 60));
            painter.drawRect(QRectF(m_mark.topLeft() * m_zoom, m_mark.size() * m_zoom));
        }
    }

private:
    const PreparedReport &m_report;
    int m_page = 0;
    double m_zoom = 1;
    QRectF m_mark;
};

PreviewWindow::PreviewWindow(ReportRunner &runner, std::unique_ptr<PreparedReport> report,
                             const QString &title, QWidget *parent)
    : QDialog(parent), m_runner(runner), m_report(std::move(report)), m_title(title)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Preview - %1").arg(title));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewTools"));
    // Each action's slot has the window as its receiver, so the connections end when the window is
    // destroyed.
    auto action = [&](const QString &name, const QString &text, auto slot) {
        QAction *a = bar->addAction(text, this, slot);
        a->setObjectName(name);
        return a;
    };
    action(QStringLiteral("actPrint"), QStringLiteral("Print..."), [this] {
        m_runner.Print(*m_report, true, this, m_title);
    });
    auto *exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setText(QStringLiteral("Export"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(exportButton);
    menu->setObjectName(QStringLiteral("ExportMenu"));
    const std::pair<const char *, ReportRequest::Output> exports[] = {
        {"PDF file", ReportRequest::Output::Pdf}, {"HTML file", ReportRequest::Output::Html},
        {"RTF document", ReportRequest::Output::Word}, {"Excel workbook", ReportRequest::Output::Excel},
        {"OpenDocument text", ReportRequest::Output::Odt}, {"OpenDocument spreadsheet", ReportRequest::Output::Ods},
        {"JPEG pictures", ReportRequest::Output::Jpeg}, {"TIFF pictures", ReportRequest::Output::Tiff}};
    for (const auto &[text, output] : exports) {
        QAction *a = menu->addAction(QString::fromLatin1(text));
        // The output kind travels as an int because exportAs takes an int.
        const int o = int(output);
        connect(a, &QAction::triggered, this, [this, o] { exportAs(o); });
    }
    exportButton->setMenu(menu);
    bar->addWidget(exportButton);
    bar->addSeparator();
    // Each step multiplies or divides the zoom by 1.25, and setZoom keeps the result within 0.1 to
    // 8.
    action(QStringLiteral("actZoomIn"), QStringLiteral("Zoom in"), [this] { setZoom(m_zoom * 1.25); });
    action(QStringLiteral("actZoomOut"), QStringLiteral("Zoom out"), [this] { setZoom(m_zoom / 1.25); });
    action(QStringLiteral("actFitWidth"), QStringLiteral("Page width"), [this] { fitWidth(); });
    action(QStringLiteral("actFitPage"), QStringLiteral("Whole page"), [this] { fitPage(); });
    bar->addSeparator();
    action(QStringLiteral("actFirst"), QStringLiteral("First"), [this] { showPage(0); });
    action(QStringLiteral("actPrior"), QStringLiteral("Prior"), [this] { showPage(m_page - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("PageNumber"));
    // The range is at least 1..1, so the spin box stays valid for a report with no pages.
    m_pageBox->setRange(1, std::max<int>(1, int(m_report->pages.size())));
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral(" of %1 ").arg(m_report->pages.size()), bar);
    bar->addWidget(m_pageCount);
    // The spin box counts from 1 and pages count from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    action(QStringLiteral("actNext"), QStringLiteral("Next"), [this] { showPage(m_page + 1); });
    action(QStringLiteral("actLast"), QStringLiteral("Last"), [this] { showPage(int(m_report->pages.size()) - 1); });
    bar->addSeparator();
    m_find = new QLineEdit(bar);
    m_find->setObjectName(QStringLiteral("FindText"));
    m_find->setPlaceholderText(QStringLiteral("Find text"));
    m_find->setMaximumWidth(180);
    bar->addWidget(m_find);
    connect(m_find, &QLineEdit::returnPressed, this, [this] { findNext(m_find->text()); });
    action(QStringLiteral("actFind"), QStringLiteral("Find next"), [this] { findNext(m_find->text()); });
    action(QStringLiteral("actClose"), QStringLiteral("Close"), [this] { reject(); });

    m_thumbnails = new QListWidget(this);
    m_thumbnails->setObjectName(QStringLiteral("Thumbnails"));
    m_thumbnails->setViewMode(QListView::ListMode);
    m_thumbnails->setIconSize(QSize(96, 136));
    m_thumbnails->setMaximumWidth(150);
    // Only the first 200 pages get a picture, rendered at 14 dpi and shrunk to fit 96x136. An A4
    // page of 794x1123 renders at 116x164 and becomes about 96x136; later pages get an empty icon.
    for (size_t i = 0; i < m_report->pages.size(); ++i) {
        // pictures of the first pages now, the rest as the list shows them would cost less; a
        // small picture per page is cheap next to preparing the page
        const QImage thumb = i < 200 ? RenderPage(*m_report, int(i), 14).scaled(96, 136, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                     : QImage();
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumb)), QString::number(i + 1), m_thumbnails);
        item->setTextAlignment(Qt::AlignCenter);
    }
    // A row of -1, meaning no current row, is ignored.
    connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showPage(row);
    });

    m_view = new PageView(*m_report, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PageArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);

    auto *split = new QSplitter(this);
    split->addWidget(m_thumbnails);
    split->addWidget(m_scroll);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    // This call runs last because showPage uses the spin box, the thumbnail list and the view,
    // which must all exist by then.
    showPage(0);
}

PreviewWindow::~PreviewWindow() = default;

// An index out of range is clamped, so Next on the last page stays there. Moving to a different
// page drops the find mark.
void PreviewWindow::showPage(int index)
{
    if (m_report->pages.empty())
        return;
    index = std::clamp(index, 0, int(m_report->pages.size()) - 1);
    if (index != m_page)
        m_findItem = -1;
    m_page = index;
    {
        // Blocking signals stops valueChanged and currentRowChanged from calling showPage again.
        const QSignalBlocker quiet(m_pageBox);
        m_pageBox->setValue(index + 1);
    }
    {
        const QSignalBlocker quiet(m_thumbnails);
        m_thumbnails->setCurrentRow(index);
    }
    updateView();
}

// An explicit zoom leaves fit mode, so later resizes keep it.
void PreviewWindow::setZoom(double zoom)
{
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updateView();
}

void PreviewWindow::fitWidth()
{
    m_fit = Fit::Width;
    updateView();
}

void PreviewWindow::fitPage()
{
    m_fit = Fit::Page;
    updateView();
}

// Only the fit modes depend on the window size, so a resize redraws only while one of them is on.
void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_fit != Fit::None)
        updateView();
}

// The fit modes leave 8 pixels of room inside the viewport. With Fit::Width, an 808-pixel viewport
// and a 794-pixel page give a zoom of 800/794, about 1.008. Fit::None keeps m_zoom as it is.
void PreviewWindow::updateView()
{
    if (m_report->pages.empty())
        return;
    const QSizeF page = m_report->pages[size_t(m_page)].size;
    const QSize room = m_scroll->viewport()->size() - QSize(8, 8);
    if (m_fit == Fit::Width)
        m_zoom = std::max(0.1, room.width() / page.width());
    else if (m_fit == Fit::Page)
        m_zoom = std::max(0.1, std::min(room.width() / page.width(), room.height() / page.height()));
    QRectF mark;
    // The mark is shown only while the found item lies on the page being shown.
    if (m_findItem >= 0 && m_findPage == m_page)
        mark = m_report->pages[size_t(m_page)].items[size_t(m_findItem)].rect;
    m_view->show(m_page, m_zoom, mark);
}

// The search starts after the last hit on its page, or at the start of the current page when there
// is no hit. It walks pages.size()+1 pages so the start page is searched again from item 0 after
// wrapping. For example, with 3 pages and a last hit at page 1 item 5, it searches page 1 from
// item 6, then pages 2 and 0, then page 1 from item 0.
bool PreviewWindow::findNext(const QString &text)
{
    if (text.isEmpty() || m_report->pages.empty())
        return false;
    int page = m_findItem >= 0 ? m_findPage : m_page;
    int item = m_findItem + 1;
    for (size_t visited = 0; visited <= m_report->pages.size(); ++visited) {
        const auto &items = m_report->pages[size_t(page)].items;
        for (; item < int(items.size()); ++item) {
            if (items[size_t(item)].kind == PreparedItem::Kind::Text
                && items[size_t(item)].text.contains(text, Qt::CaseInsensitive)) {
                m_findPage = page;
                m_findItem = item;
                showPage(page);
                m_findItem = item; // showPage forgets the find on another page
                updateView();
                // The item's centre is turned into widget pixels at the current zoom and scrolled
                // into view.
                m_scroll->ensureVisible(int(items[size_t(item)].rect.center().x() * m_zoom),
                                        int(items[size_t(item)].rect.center().y() * m_zoom));
                return true;
            }
        }
        page = (page + 1) % int(m_report->pages.size());
        item = 0;
    }
    return false;
}

// JPEG and TIFF go to ExportAsked; every other output goes to ExportAndOpen.
void PreviewWindow::exportAs(int output)
{
    const auto o = ReportRequest::Output(output);
    if (o == ReportRequest::Output::Jpeg || o == ReportRequest::Output::Tiff)
        m_runner.ExportAsked(*m_report, o, this, m_title);
    else
        m_runner.ExportAndOpen(*m_report, o, this, m_title);
}

} // namespace quorix::report
