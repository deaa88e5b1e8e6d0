#pragma once

#include "report/PreparedReport.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace quorix::report {

class ReportRunner;
class PageView;

// The preview of a prepared report: the page at a zoom (or fitted to the window's width or the
// whole page), page navigation, thumbnails of every page, finding text, printing and the export
// menu.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(ReportRunner &runner, std::unique_ptr<PreparedReport> report, const QString &title,
                  QWidget *parent = nullptr);
    ~PreviewWindow() override;

    const PreparedReport &report() const { return *m_report; }
    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }

    void showPage(int index);
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();
    // Finds the text from the page after the last find (case ignored); false when not found.
    bool findNext(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateView();
    void exportAs(int output);

    ReportRunner &m_runner;
    std::unique_ptr<PreparedReport> m_report;
    QString m_title;
    int m_page = 0;
    double m_zoom = 1.0;
    enum class Fit { None, Width, Page } m_fit = Fit::None;
    int m_findPage = 0;
    int m_findItem = -1;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QListWidget *m_thumbnails = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QLineEdit *m_find = nullptr;
};

} // namespace quorix::report
