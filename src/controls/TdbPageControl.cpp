/*
 * Keeps a tab bar and a list of page widgets in step. m_pages and the bar's tabs share one index
 * order, and adds, removes and moves edit both while m_syncing is set. After each change,
 * showActive leaves only the sheet at the bar's current index visible. Layout places the bar on
 * the side named by the tab position and gives every sheet the remaining area. A press on another
 * tab is first offered to changing handlers, which may veto it.
 */
#include "controls/TdbPageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>

namespace quorix {

TdbPageControl::TdbPageControl(QWidget *parent) : QWidget(parent), Control(this)
{
    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(QStringLiteral("qt_tabbar"));
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    // The filter lets eventFilter see mouse presses before the bar switches tabs.
    m_tabBar->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this] {
        // Index changes made while m_syncing is set are ignored here; the editing method calls
        // showActive itself, and changed is not emitted.
        if (m_syncing)
            return;
        showActive();
        emit changed();
    });
}

TdbTabSheet *TdbPageControl::page(int index) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    return m_pages[size_t(index)];
}

int TdbPageControl::indexOf(const TdbTabSheet *sheet) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), sheet);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

void TdbPageControl::addPage(TdbTabSheet *sheet)
{
    // Adding the first tab makes the bar's current index 0; the flag keeps that from emitting
    // changed.
    m_syncing = true;
    m_pages.push_back(sheet);
    m_tabBar->addTab(sheet->readCaption());
    m_syncing = false;
    sheet->setGeometry(pageRect());
    showActive();
}

void TdbPageControl::removePage(TdbTabSheet *sheet)
{
    const int index = indexOf(sheet);
    if (index < 0)
        return;
    m_syncing = true;
    // Erasing shifts later pages down one index, matching removeTab; if the removed tab was
    // current, the bar picks another and showActive reveals its sheet.
    m_pages.erase(m_pages.begin() + index);
    m_tabBar->removeTab(index);
    m_syncing = false;
    showActive();
}

void TdbPageControl::movePage(TdbTabSheet *sheet, int index)
{
    const int from = indexOf(sheet);
    if (from < 0)
        return;
    // Clamping turns out-of-range targets into first or last place: with three pages, index 9
    // becomes 2 and -4 becomes 0.
    const int to = std::clamp(index, 0, pageCount() - 1);
    if (from == to)
        return;
    m_syncing = true;
    m_pages.erase(m_pages.begin() + from);
    m_pages.insert(m_pages.begin() + to, sheet);
    m_tabBar->moveTab(from, to);
    m_syncing = false;
    showActive();
}

int TdbPageControl::activePageIndex() const
{
    return m_tabBar->currentIndex();
}

void TdbPageControl::setActivePageIndex(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    m_tabBar->setCurrentIndex(index);
    showActive();
}

void TdbPageControl::updateTab(TdbTabSheet *sheet)
{
    const int index = indexOf(sheet);
    if (index < 0)
        return;
    m_tabBar->setTabText(index, sheet->readCaption());
    m_tabBar->setTabVisible(index, sheet->readTabVisible());
}

QRect TdbPageControl::pageRect() const
{
    // The bar's preferred size is reserved along the side given by m_tabPosition: 0 top, 1 bottom,
    // 2 left, 3 right, with other values treated as top.
    const QSize bar = m_tabBar->sizeHint();
    QRect r = rect();
    switch (m_tabPosition) {
    case 1: r.setBottom(r.bottom() - bar.height()); break;
    case 2: r.setLeft(r.left() + bar.width()); break;
    case 3: r.setRight(r.right() - bar.width()); break;
    default: r.setTop(r.top() + bar.height()); break;
    }
    // The 2-pixel inset leaves room for the frame that paintEvent draws; a 200x100 control with a
    // 24-pixel-high top bar gives x 2, y 26, 196 by 72.
    return r.adjusted(2, 2, -2, -2);
}

void TdbPageControl::writeStyle(int style)
{
    m_style = style;
    // Any nonzero style switches the bar to document mode, and paintEvent then skips the frame.
    m_tabBar->setDocumentMode(style != 0);
    update();
}

void TdbPageControl::writeTabPosition(int position)
{
    m_tabPosition = position;
    static const QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth,
                                            QTabBar::RoundedWest, QTabBar::RoundedEast};
    m_tabBar->setShape(shapes[std::clamp(position, 0, 3)]);
    layoutPages();
}

void TdbPageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void TdbPageControl::layoutPages()
{
    // The bar spans the full edge it sits on at its hinted thickness, and every sheet then gets
    // pageRect and is passed to FollowAnchors.
    const QSize bar = m_tabBar->sizeHint();
    switch (m_tabPosition) {
    case 1: m_tabBar->setGeometry(0, height() - bar.height(), width(), bar.height()); break;
    case 2: m_tabBar->setGeometry(0, 0, bar.width(), height()); break;
    case 3: m_tabBar->setGeometry(width() - bar.width(), 0, bar.width(), height()); break;
    default: m_tabBar->setGeometry(0, 0, width(), bar.height()); break;
    }
    const QRect r = pageRect();
    for (TdbTabSheet *sheet : m_pages) {
        sheet->setGeometry(r);
        FollowAnchors(sheet);
    }
}

void TdbPageControl::showActive()
{
    // With no current tab (-1), every sheet is hidden.
    const int active = m_tabBar->currentIndex();
    for (int i = 0; i < pageCount(); ++i)
        m_pages[size_t(i)]->setVisible(i == active);
}

void TdbPageControl::paintEvent(QPaintEvent *)
{
    if (m_style != 0)
        return;
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.rect = pageRect().adjusted(-2, -2, 2, 2);
    option.shape = m_tabBar->shape();
    option.tabBarSize = m_tabBar->sizeHint();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

bool TdbPageControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tabBar && event->type() == QEvent::MouseButtonPress) {
        const auto *me = static_cast<QMouseEvent *>(event);
        const int target = m_tabBar->tabAt(me->position().toPoint());
        if (target >= 0 && target != m_tabBar->currentIndex()) {
            bool allow = true;
            emit changing(&allow);
            // Returning true consumes the press, so the bar never sees it and the current page
            // stays.
            if (!allow)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TdbTabSheet::TdbTabSheet(TdbPageControl *pageControl)
    : QWidget(pageControl), Control(this), m_pageControl(pageControl)
{
}

void TdbTabSheet::writeCaption(const QString &caption)
{
    m_caption = caption;
    if (m_pageControl)
        m_pageControl->updateTab(this);
}

int TdbTabSheet::readPageIndex() const
{
    return m_pageControl ? m_pageControl->indexOf(this) : -1;
}

void TdbTabSheet::writePageIndex(int index)
{
    if (m_pageControl)
        m_pageControl->movePage(this, index);
}

void TdbTabSheet::writeTabVisible(bool on)
{
    m_tabVisible = on;
    if (m_pageControl)
        m_pageControl->updateTab(this);
}

} // namespace quorix
