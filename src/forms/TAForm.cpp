/*
 * Implements the form window. Each property setter stores its forms.xml value in a member and then
 * pushes it into Qt state: window flags, size limits, palette, opacity or mask. Size changes go
 * through setWidth and setHeight, which drop the limits, resize, reapply the limits and call
 * FollowAnchors on the client area; the client-size setters add nonClientSize first. Showing and
 * resizing refresh the auto-scroll bars and, when colour keying is on, queue a new mask. Key
 * handling maps Esc and Enter to the Cancel and Default buttons, and SetFocusNextControl walks the
 * form's tab sequence.
 */
#include "forms/TAForm.h"

#include "controls/Control.h"
#include "controls/TdbButton.h"
#include "controls/VclLook.h"
#include "controls/AttributeValues.h"

#include <QApplication>
#include <QKeyEvent>
#include <QBitmap>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace quorix {

TAForm::TAForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Forms are laid out for 8-point text; controls that keep their parent's font inherit it.
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
}

// The slot is held through a shared pointer, so clearing its field here also reaches every
// connection that kept a copy of the pointer after the form is gone.
TAForm::~TAForm()
{
    // Events raised while the window's controls go away reach no handler.
    m_routerSlot->router = nullptr;
}

QObject *TAForm::calledFormObject() const
{
    return m_calledForm.data();
}

// qobject_cast gives null for any object that is not a TAForm, so the property then reads back as
// null; the QPointer also turns null by itself when the called form is destroyed.
void TAForm::setCalledFormObject(QObject *form)
{
    m_calledForm = qobject_cast<TAForm *>(form);
}

// Limits are cleared first because resize clamps to the current minimum and maximum, so a
// fixed-size frame would ignore the new width. applySizeLimits then reinstates them, which pins a
// non-sizeable form at its new size. A negative width becomes 0.
void TAForm::setWidth(int v)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(std::max(0, v), height());
    applySizeLimits();
    FollowAnchors(clientArea());
}

void TAForm::setHeight(int v)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(width(), std::max(0, v));
    applySizeLimits();
    FollowAnchors(clientArea());
}

int TAForm::clientWidth() const
{
    return width() - nonClientSize().width();
}

// The outer width is the client width plus the non-client margin. When the client area is a
// separate child widget, it is also resized directly and FollowAnchors runs on it as well.
void TAForm::setClientWidth(int v)
{
    setWidth(std::max(0, v) + nonClientSize().width());
    QWidget *client = clientArea();
    if (client != this) {
        client->resize(std::max(0, v), client->height());
        FollowAnchors(client);
    }
}

int TAForm::clientHeight() const
{
    return height() - nonClientSize().height();
}

void TAForm::setClientHeight(int v)
{
    // For example, with a non-client height of 20, a client height of 300 makes the form 320 high.
    setHeight(std::max(0, v) + nonClientSize().height());
    QWidget *client = clientArea();
    if (client != this) {
        client->resize(client->width(), std::max(0, v));
        FollowAnchors(client);
    }
}

// clNone and clDefault are stored but leave the palette untouched, so the window keeps the style's
// colour. Any other value paints the background, which only shows with autoFillBackground on.
void TAForm::setColor(int color)
{
    m_color = color;
    if (color == clNone || color == clDefault)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromValue(color));
    setPalette(pal);
    setAutoFillBackground(true);
}

// Opacity is AlphaBlendValue clamped to 0..255 and scaled to 0..1, so 128 gives about 0.502.
// Turning blending off restores full opacity but keeps the stored value.
void TAForm::setAlphaBlend(bool on)
{
    m_alphaBlend = on;
    setWindowOpacity(on ? qBound(0, m_alphaBlendValue, 255) / 255.0 : 1.0);
}

// Going through setAlphaBlend means a new value only takes effect while blending is on.
void TAForm::setAlphaBlendValue(int v)
{
    m_alphaBlendValue = v;
    setAlphaBlend(m_alphaBlend);
}

void TAForm::setBiDiMode(int mode)
{
    m_biDiMode = mode;
    // Every mode except bdLeftToRight mirrors the layout.
    setLayoutDirection(mode == bdLeftToRight ? Qt::LeftToRight : Qt::RightToLeft);
}

void TAForm::setBorderIcons(int icons)
{
    m_borderIcons = icons;
    applyWindowFlags();
}

void TAForm::setBorderStyle(int style)
{
    m_borderStyle = style;
    applyWindowFlags();
    applySizeLimits();
}

bool TAForm::isSizeable() const
{
    return m_borderStyle == bsSizeable || m_borderStyle == bsSizeToolWin;
}

void TAForm::applyWindowFlags()
{
    // Every form stays a top-level window of its own, so each has its own task-bar entry.
    Qt::WindowFlags flags = Qt::Window;
    if (m_borderStyle == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint limits the frame to the buttons requested below.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // Dialog and tool-window frames never get minimise or maximise buttons, whatever
        // BorderIcons holds; close and help still follow biSystemMenu.
        const bool dialogFrame = m_borderStyle == bsDialog || m_borderStyle == bsToolWindow
            || m_borderStyle == bsSizeToolWin;
        // Without biSystemMenu the frame keeps only its title: no close, minimise, maximise or
        // help button.
        if (m_borderIcons & biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (!dialogFrame) {
                if (m_borderIcons & biMinimize)
                    flags |= Qt::WindowMinimizeButtonHint;
                if (m_borderIcons & biMaximize)
                    flags |= Qt::WindowMaximizeButtonHint;
            }
            if (m_borderIcons & biHelp)
                flags |= Qt::WindowContextHelpButtonHint;
        }
    }
    // setWindowFlags hides a visible widget, so the form is shown again afterwards. Comparing
    // first skips that hide and show when nothing changed.
    if (windowFlags() != flags) {
        const bool shown = isVisible();
        setWindowFlags(flags);
        if (shown)
            show();
    }
}

void TAForm::setMaxHeight(int v)
{
    m_maxHeight = v;
    applySizeLimits();
}

void TAForm::setMaxWidth(int v)
{
    m_maxWidth = v;
    applySizeLimits();
}

void TAForm::setMinHeight(int v)
{
    m_minHeight = v;
    applySizeLimits();
}

void TAForm::setMinWidth(int v)
{
    m_minWidth = v;
    applySizeLimits();
}

void TAForm::applySizeLimits()
{
    // A frame that is not sizeable is pinned to its current size, and the Min and Max values are
    // ignored. A Max of 0 or less means unlimited, and a negative Min counts as 0.
    if (!isSizeable()) {
        setFixedSize(size());
        return;
    }
    setMinimumSize(std::max(0, m_minWidth), std::max(0, m_minHeight));
    setMaximumSize(m_maxWidth > 0 ? m_maxWidth : QWIDGETSIZE_MAX,
                   m_maxHeight > 0 ? m_maxHeight : QWIDGETSIZE_MAX);
}

void TAForm::setCursorCode(int code)
{
    m_cursor = code;
    ApplyCursorCode(this, code);
}

int TAForm::vclWindowState() const
{
    const Qt::WindowStates s = windowState();
    // Minimised wins when both the minimised and maximised flags are set.
    if (s & Qt::WindowMinimized)
        return wsMinimized;
    if (s & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

void TAForm::setVclWindowState(int state)
{
    // Any value other than wsMinimized and wsMaximized gives the normal state.
    Qt::WindowStates s = Qt::WindowNoState;
    if (state == wsMinimized)
        s = Qt::WindowMinimized;
    else if (state == wsMaximized)
        s = Qt::WindowMaximized;
    if (s != Qt::WindowNoState && !isSizeable()) {
        // A fixed frame cannot grow to the screen; lift the limits for the maximised window.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    setWindowState(s);
}

void TAForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_placed limits placement to the first show, so hiding and showing again keeps the window
    // where it was.
    if (!m_placed) {
        m_placed = true;
        placeOnFirstShow();
    }
    updateScrollRange();
    // The mask is built on a zero-delay timer, which runs it after this show event has finished.
    if (m_transparentColor)
        QTimer::singleShot(0, this, &TAForm::updateTransparency);
}

void TAForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateScrollRange();
    // A hidden form skips this; showEvent builds its mask later.
    if (m_transparentColor && isVisible())
        QTimer::singleShot(0, this, &TAForm::updateTransparency);
}

void TAForm::setAutoScroll(bool on)
{
    m_autoScroll = on;
    updateScrollRange();
}

void TAForm::updateScrollRange()
{
    QWidget *client = clientArea();
    // With AutoScroll off, the bars are set back to 0 before hiding. That value change runs
    // scrollTo, which moves the controls back to their unscrolled places.
    if (!m_autoScroll) {
        if (m_hScroll) {
            m_hScroll->setValue(0);
            m_hScroll->hide();
        }
        if (m_vScroll) {
            m_vScroll->setValue(0);
            m_vScroll->hide();
        }
        return;
    }
    // Both bars are created together, so a non-null m_hScroll means m_vScroll exists too. They are
    // children of the client area, not of the form.
    if (!m_hScroll) {
        // named "qt_" so that they count as no control of the form
        m_hScroll = new QScrollBar(Qt::Horizontal, client);
        m_hScroll->setObjectName(QStringLiteral("qt_form_hscroll"));
        m_vScroll = new QScrollBar(Qt::Vertical, client);
        m_vScroll->setObjectName(QStringLiteral("qt_form_vscroll"));
        m_hScroll->hide();
        m_vScroll->hide();
        // scrollTo shifts each plain child by the difference between the old and new offsets.
        // Moving the horizontal bar from 0 to 40 shifts each control 40 pixels left, and
        // m_scrolled keeps the running total.
        auto scrollTo = [this](Qt::Orientation orientation, int value) {
            const QPoint to = orientation == Qt::Horizontal ? QPoint(value, m_scrolled.y())
                                                            : QPoint(m_scrolled.x(), value);
            const QPoint by = m_scrolled - to;
            m_scrolled = to;
            for (QObject *child : clientArea()->children()) {
                auto *w = qobject_cast<QWidget *>(child);
                // Scroll bars and separate windows are not moved.
                if (w && w != m_hScroll && w != m_vScroll && !w->isWindow())
                    w->move(w->pos() + by);
            }
        };
        connect(m_hScroll, &QScrollBar::valueChanged, this, [scrollTo](int v) { scrollTo(Qt::Horizontal, v); });
        connect(m_vScroll, &QScrollBar::valueChanged, this, [scrollTo](int v) { scrollTo(Qt::Vertical, v); });
    }
    // where the controls lie when not scrolled
    QRect extent;
    // Hidden controls do not count. Starting from a null rectangle, an empty form gets right and
    // bottom of -1, so no bar is shown.
    for (QObject *o : client->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w != m_hScroll && w != m_vScroll && !w->isWindow() && !w->isHidden())
            extent |= w->geometry().translated(m_scrolled);
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int w = client->width(), h = client->height();
    // Bars are decided twice because one bar narrows the other direction. With a 200x200 client,
    // extent right 190 and bottom 250, the first pass needs only the vertical bar. That cuts the
    // width to 200 minus the bar (183 for a 17-pixel bar), so 190 then needs the horizontal bar
    // too.
    bool needH = extent.right() >= w, needV = extent.bottom() >= h;
    if (needH)
        h -= bar;
    if (needV)
        w -= bar;
    needH = extent.right() >= w;
    needV = extent.bottom() >= h;
    const int viewW = client->width() - (needV ? bar : 0), viewH = client->height() - (needH ? bar : 0);
    // The range lets the extent's last pixel reach the visible edge: right 299 with viewW 183
    // gives a maximum of 117. The page step is the visible size and the single step a twentieth of
    // it, at least 1.
    m_hScroll->setRange(0, needH ? extent.right() + 1 - viewW : 0);
    m_hScroll->setPageStep(std::max(1, viewW));
    m_hScroll->setSingleStep(std::max(1, viewW / 20));
    m_vScroll->setRange(0, needV ? extent.bottom() + 1 - viewH : 0);
    m_vScroll->setPageStep(std::max(1, viewH));
    m_vScroll->setSingleStep(std::max(1, viewH / 20));
    // The bars lie along the client area's bottom and right edges, each shortened by the other's
    // thickness when both show. They are raised above the controls.
    m_hScroll->setGeometry(0, client->height() - bar, viewW, bar);
    m_vScroll->setGeometry(client->width() - bar, 0, bar, viewH);
    m_hScroll->setVisible(needH);
    m_vScroll->setVisible(needV);
    m_hScroll->raise();
    m_vScroll->raise();
}

void TAForm::setTransparentColor(bool on)
{
    m_transparentColor = on;
    // Turning keying off removes the mask at once. Turning it on builds the mask only for a
    // visible form; otherwise showEvent does it.
    if (!on)
        clearMask();
    else if (isVisible())
        updateTransparency();
}

void TAForm::setTransparentColorValue(int value)
{
    m_transparentColorValue = value;
    if (m_transparentColor && isVisible())
        updateTransparency();
}

void TAForm::updateTransparency()
{
    if (!m_transparentColor || width() <= 0 || height() <= 0)
        return;
    clearMask();
    QImage image = grab().toImage();
    // On scaled screens grab returns device pixels. The image is scaled back to the form's logical
    // size with nearest-pixel sampling, which keeps key-colour pixels exact instead of blending
    // them.
    if (image.size() != size())
        image = image.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QRgb key = ColorFromValue(m_transparentColorValue).rgb();
    // QRegion takes a mask bitmap's unset pixels: mark the key colour's pixels to leave them out
    const QImage shape = image.convertToFormat(QImage::Format_RGB32).createMaskFromColor(key, Qt::MaskInColor);
    setMask(QRegion(QBitmap::fromImage(shape)));
}

void TAForm::placeOnFirstShow()
{
    // Maximised or full-screen forms are left where they are.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QRect area;
    switch (m_position) {
    case poScreenCenter:
    case poDesktopCenter:
        if (QScreen *s = screen())
            area = s->availableGeometry();
        break;
    // Owner- and main-centred forms use the frame of the first other visible TAForm among the
    // top-level widgets, falling back to the form's screen. Any other Position leaves the window
    // where it is.
    case poMainFormCenter:
    case poOwnerFormCenter:
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != this && w->isVisible() && qobject_cast<TAForm *>(w)) {
                area = w->frameGeometry();
                break;
            }
        }
        if (area.isNull() && screen())
            area = screen()->availableGeometry();
        break;
    default:
        return;
    }
    if (area.isNull())
        return;
    // The frame, title bar included, is centred on the area.
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void TAForm::SetFocusNextControl()
{
    QWidget *client = clientArea();
    std::vector<QWidget *> order;
    // The form's whole tab order, nested controls included; only direct ones qualify.
    std::function<void(QWidget *)> collect = [&](QWidget *w) {
        for (Control *c : TabSequence(w)) {
            order.push_back(c->widget());
            collect(c->widget());
        }
    };
    collect(client);
    if (order.empty()) {
        if (QWidget *f = focusWidget())
            f->clearFocus();
        return;
    }
    QWidget *current = focusWidget();
    // The focus may sit on an inner part of a control, so this walks up to the nearest ancestor
    // that is in the order.
    while (current && current != this && std::find(order.begin(), order.end(), current) == order.end())
        current = current->parentWidget();
    const auto it = std::find(order.begin(), order.end(), current);
    // When nothing in the order has the focus, start is the last index, so the search begins at
    // the first entry.
    const int start = it == order.end() ? int(order.size()) - 1 : int(it - order.begin());
    int i = start;
    // Each entry is visited once, ending back at start. The focused control itself is chosen again
    // when it is the only one that qualifies.
    do {
        i = (i + 1) % int(order.size());
        QWidget *w = order[size_t(i)];
        Control *c = Control::of(w);
        // Only controls whose parent is the client area qualify. Each must also be visible within
        // the form, enabled, wrapped by a Control and have readTabStop true.
        if (w->parentWidget() == client && w->isVisibleTo(this) && w->isEnabled() && c
            && c->readTabStop()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    } while (i != start);
    if (QWidget *f = focusWidget())
        f->clearFocus();
}

} // namespace quorix

namespace quorix {

void TAForm::keyPressEvent(QKeyEvent *event)
{
    // Escape counts only with no modifier. Enter may carry just the keypad modifier, so the
    // numeric-pad Enter works but Ctrl+Enter does not.
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier);
    if (escape || enter) {
        // With a button focused, Enter gets the default handling instead of clicking the Default
        // button.
        if (enter && qobject_cast<QAbstractButton *>(focusWidget())) {
            QWidget::keyPressEvent(event);
            return;
        }
        // findChildren searches all descendants, so the window() check skips buttons that sit in
        // other windows. The first visible, enabled button in child order with the property set is
        // clicked.
        for (TdbButton *b : findChildren<TdbButton *>()) {
            if (b->window() != this || !b->isVisibleTo(this) || !b->isEnabled())
                continue;
            if (b->property(escape ? "Cancel" : "Default").toBool()) {
                b->click();
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace quorix
