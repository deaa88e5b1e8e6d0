/*
 * Declares the page control and its tab sheets, which point at each other. The control owns the
 * order and visibility of its sheets. Each sheet forwards caption, tab-visibility and page-index
 * writes back to the control it was built with. TabIndex and ActivePageIndex map onto the same
 * current-page accessors, and changing lets handlers refuse a user switch before changed reports
 * one.
 */
#pragma once

#include "controls/Control.h"

#include <QWidget>

#include <vector>

class QTabBar;

namespace quorix {

class TdbTabSheet;

// Page control: a tab bar over its tab sheets, which are its direct children.
class TdbPageControl : public QWidget, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    Q_PROPERTY(QString dbOnChange MEMBER m_dbOnChange)
    Q_PROPERTY(QString dbOnChanging MEMBER m_dbOnChanging)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString dbOnResize MEMBER m_dbOnResize)
    Q_PROPERTY(int dbTabIndex MEMBER m_dbTabIndex)
    Q_PROPERTY(int TabIndex READ activePageIndex WRITE setActivePageIndex)
    Q_PROPERTY(int ActivePageIndex READ activePageIndex WRITE setActivePageIndex)
    Q_PROPERTY(int PageCount READ pageCount)
    Q_PROPERTY(int Style READ readStyle WRITE writeStyle)
    Q_PROPERTY(int TabPosition READ readTabPosition WRITE writeTabPosition)
    Q_PROPERTY(bool HotTrack MEMBER m_hotTrack)
    Q_PROPERTY(bool Multiline MEMBER m_multiline)
    Q_PROPERTY(bool RaggedRight MEMBER m_raggedRight)
    Q_PROPERTY(bool ScrollOpposite MEMBER m_scrollOpposite)

public:
    explicit TdbPageControl(QWidget *parent = nullptr);

    // Returns only the stored property; it is unrelated to the current page, which TabIndex
    // reports.
    int dbTabIndex() const { return m_dbTabIndex; }
    int pageCount() const { return int(m_pages.size()); }
    TdbTabSheet *page(int index) const;
    int indexOf(const TdbTabSheet *sheet) const;
    // Adds a sheet as the last page (the sheet is already a child of this control).
    void addPage(TdbTabSheet *sheet);
    // Unknown sheets are ignored, and the sheet widget itself is neither deleted nor reparented
    // here.
    void removePage(TdbTabSheet *sheet);
    // Moves a page to position index (clamped).
    void movePage(TdbTabSheet *sheet, int index);
    int activePageIndex() const;
    void setActivePageIndex(int index);
    // A sheet not in this control yields -1, so the call does nothing.
    void setActivePage(TdbTabSheet *sheet) { setActivePageIndex(indexOf(sheet)); }
    // Re-reads the sheet's caption and tab visibility into its tab; the sheet's writers call it.
    void updateTab(TdbTabSheet *sheet);
    QTabBar *tabBar() const { return m_tabBar; }
    // Where the sheets lie.
    QRect pageRect() const;

    int readStyle() const { return m_style; }
    void writeStyle(int style);
    int readTabPosition() const { return m_tabPosition; }
    void writeTabPosition(int position);

signals:
    // Emitted when the current tab changes outside add, remove and move.
    void changed();
    // Before the user switches pages; clearing allow keeps the current page.
    void changing(bool *allow);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    Qt::FocusPolicy tabStopPolicy() const override { return Qt::TabFocus; }
    Qt::FocusPolicy noTabStopPolicy() const override { return Qt::NoFocus; }

private:
    void layoutPages();
    void showActive();

    QTabBar *m_tabBar;
    // Kept in the same order as the bar's tabs: entry i is the sheet for tab i.
    std::vector<TdbTabSheet *> m_pages;
    // Set only around the tab-bar edits in addPage, removePage and movePage.
    bool m_syncing = false;
    QString m_dbOnChange, m_dbOnChanging, m_dbOnEnter, m_dbOnExit, m_dbOnMouseDown,
        m_dbOnMouseEnter, m_dbOnMouseLeave, m_dbOnMouseMove, m_dbOnMouseUp, m_dbOnResize;
    int m_dbTabIndex = 0;
    // 0 draws a frame around the pages; any other value uses document mode and no frame.
    int m_style = 0;
    int m_tabPosition = 0;
    bool m_hotTrack = false, m_multiline = false, m_raggedRight = false, m_scrollOpposite = false;
};

// One page of a page control.
class TdbTabSheet : public QWidget, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString dbOnResize MEMBER m_dbOnResize)
    Q_PROPERTY(QString Caption READ readCaption WRITE writeCaption)
    Q_PROPERTY(int PageIndex READ readPageIndex WRITE writePageIndex)
    Q_PROPERTY(bool TabVisible READ readTabVisible WRITE writeTabVisible)

public:
    // The control becomes the parent; registering as a page needs a separate addPage call.
    explicit TdbTabSheet(TdbPageControl *pageControl);

    bool takesTabOrder() const override { return false; }
    TdbPageControl *pageControl() const { return m_pageControl; }
    QString readCaption() const { return m_caption; }
    void writeCaption(const QString &caption);
    int readPageIndex() const;
    void writePageIndex(int index);
    bool readTabVisible() const { return m_tabVisible; }
    void writeTabVisible(bool on);

private:
    // Fixed at construction and may be null, which each reader and writer of the sheet checks
    // before use.
    TdbPageControl *m_pageControl;
    QString m_dbOnEnter, m_dbOnExit, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave,
        m_dbOnMouseMove, m_dbOnMouseUp, m_dbOnResize;
    QString m_caption;
    // Governs only the tab; showActive decides whether the sheet itself is shown.
    bool m_tabVisible = true;
};

} // namespace quorix
