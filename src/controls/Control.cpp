/*
 * Implements the shared control properties by acting on the wrapped widget. Writes to size or
 * position store the control's distances to its parent's right and bottom edges. If the control is
 * anchored right or bottom, its parent also gets a single watcher. When the parent resizes,
 * FollowAnchors makes each child Control re-apply those distances, and this cascades down through
 * nested controls. Tab positions are numbers kept dense among siblings. TabSequence sorts the
 * siblings by them, and RebuildFocusChain links the whole window depth-first with
 * QWidget::setTabOrder.
 */
#include "controls/Control.h"

#include "controls/VclLook.h"
#include "controls/AttributeValues.h"

#include <QEvent>
#include <QFont>
#include <QWidget>

#include <algorithm>

namespace quorix {

namespace {

// Watches a parent widget's size and lets its anchored controls follow.
class AnchorWatcher : public QObject {
public:
    explicit AnchorWatcher(QWidget *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("qt_anchor_watcher"));
        // The watcher's QObject parent is the watched widget, so it is deleted with it.
        parent->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            FollowAnchors(static_cast<QWidget *>(watched));
        // Returning false lets the resize still reach the widget itself.
        return false;
    }
};

} // namespace

Control::Control(QWidget *self) : m_self(self) {}

Control::~Control() = default;

Control *Control::of(QObject *object)
{
    // Null for any object whose dynamic type does not also derive from Control.
    return dynamic_cast<Control *>(object);
}

QString Control::readName() const
{
    return m_self->objectName();
}

void Control::writeName(const QString &name)
{
    m_self->setObjectName(name);
}

int Control::readLeft() const
{
    return m_self->x();
}

void Control::writeLeft(int v)
{
    m_self->move(v, m_self->y());
    geometryChanged();
}

int Control::readTop() const
{
    return m_self->y();
}

void Control::writeTop(int v)
{
    m_self->move(m_self->x(), v);
    geometryChanged();
}

int Control::readWidth() const
{
    return m_self->width();
}

void Control::writeWidth(int v)
{
    // Negative widths become 0. FollowAnchors passes the new size to controls anchored inside,
    // because a hidden widget gets no resize event.
    m_self->resize(std::max(0, v), m_self->height());
    geometryChanged();
    FollowAnchors(m_self);
}

int Control::readHeight() const
{
    return m_self->height();
}

void Control::writeHeight(int v)
{
    m_self->resize(m_self->width(), std::max(0, v));
    geometryChanged();
    FollowAnchors(m_self);
}

bool Control::readVisible() const
{
    // isHidden, not isVisible, so a control on a form not yet shown still reads as visible.
    return !m_self->isHidden();
}

void Control::writeVisible(bool v)
{
    m_self->setVisible(v);
}

bool Control::readEnabled() const
{
    return m_self->isEnabled();
}

void Control::writeEnabled(bool v)
{
    m_self->setEnabled(v);
}

void Control::writeHint(const QString &hint)
{
    m_hint = hint;
    // The hint is kept even while ShowHint is off, so turning ShowHint on restores it.
    m_self->setToolTip(m_showHint ? m_hint : QString());
}

void Control::writeShowHint(bool on)
{
    m_showHint = on;
    m_self->setToolTip(m_showHint ? m_hint : QString());
}

void Control::writeCursor(int code)
{
    m_cursor = code;
    ApplyCursorCode(m_self, code);
}

void Control::writeBiDiMode(int mode)
{
    m_biDiMode = mode;
    // Any mode other than bdLeftToRight gives right-to-left.
    m_self->setLayoutDirection(mode == bdLeftToRight ? Qt::LeftToRight : Qt::RightToLeft);
    layoutDirectionChanged();
}

void Control::writeAnchors(int anchors)
{
    // Bits outside the four anchor flags are dropped.
    m_anchors = anchors & (akLeft | akTop | akRight | akBottom);
    geometryChanged();
}

void Control::writeMaxHeight(int v)
{
    m_maxHeight = v;
    applyConstraints();
}

void Control::writeMinHeight(int v)
{
    m_minHeight = v;
    applyConstraints();
}

void Control::writeMaxWidth(int v)
{
    m_maxWidth = v;
    applyConstraints();
}

void Control::writeMinWidth(int v)
{
    m_minWidth = v;
    applyConstraints();
}

void Control::applyConstraints()
{
    // 0 means no limit.
    m_self->setMinimumSize(std::max(0, m_minWidth), std::max(0, m_minHeight));
    // A non-positive maximum means unlimited, and a negative minimum becomes 0. For example,
    // MinWidth 50 with MaxWidth 0 allows widths from 50 up to QWIDGETSIZE_MAX.
    m_self->setMaximumSize(m_maxWidth > 0 ? m_maxWidth : QWIDGETSIZE_MAX,
                           m_maxHeight > 0 ? m_maxHeight : QWIDGETSIZE_MAX);
    geometryChanged();
}

QString Control::readFontName() const
{
    return m_self->font().family();
}

void Control::writeFontName(const QString &family)
{
    if (family.isEmpty())
        return;
    QFont f = m_self->font();
    // setFamilies replaces any fallback families with this one.
    f.setFamilies({family});
    m_self->setFont(f);
}

int Control::readFontSize() const
{
    return m_self->font().pointSize();
}

void Control::writeFontSize(int points)
{
    // Non-positive sizes are ignored, and an unchanged size skips a font propagation.
    if (points <= 0 || m_self->font().pointSize() == points)
        return;
    QFont f = m_self->font();
    f.setPointSize(points);
    m_self->setFont(f);
}

std::vector<QPalette::ColorRole> Control::fontColorRoles() const
{
    return {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
}

void Control::writeFontColor(int color)
{
    m_fontColor = color;
    QPalette pal = m_self->palette();
    const QColor c = ColorFromValue(color);
    const std::vector<QPalette::ColorRole> roles = fontColorRoles();
    // Setting a palette costs a propagation through the widget; skip what changes nothing.
    if (std::all_of(roles.begin(), roles.end(), [&](QPalette::ColorRole r) {
            // Only the Active and Inactive groups are set, so the Disabled group keeps the style's
            // colours.
            return pal.color(QPalette::Active, r) == c && pal.color(QPalette::Inactive, r) == c;
        })) {
        return;
    }
    for (QPalette::ColorRole role : roles) {
        pal.setColor(QPalette::Active, role, c);
        pal.setColor(QPalette::Inactive, role, c);
    }
    m_self->setPalette(pal);
}

int Control::readFontStyle() const
{
    const QFont f = m_self->font();
    return (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0)
        | (f.underline() ? fsUnderline : 0) | (f.strikeOut() ? fsStrikeOut : 0);
}

void Control::writeFontStyle(int style)
{
    // The style is compared as the four flags, so an unchanged style sets no font.
    if (readFontStyle() == style)
        return;
    QFont f = m_self->font();
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    m_self->setFont(f);
}

void Control::writeColor(int color)
{
    m_color = color;
    // The value is stored, but the widget keeps its current palette colour.
    if (color == clNone || color == clDefault)
        return;
    const QColor c = ColorFromValue(color);
    // The write is skipped when the colour is already in place and, for containers, background
    // filling is already on.
    if (m_self->palette().color(colorRole()) == c && (!fillsBackground() || m_self->autoFillBackground()))
        return;
    QPalette pal = m_self->palette();
    pal.setColor(colorRole(), c);
    m_self->setPalette(pal);
    if (fillsBackground())
        m_self->setAutoFillBackground(true);
}

void Control::writeTabStop(bool on)
{
    m_tabStop = on;
    m_self->setFocusPolicy(on ? tabStopPolicy() : noTabStopPolicy());
}

int Control::readTabOrder() const
{
    return m_tabOrder;
}

void Control::writeTabOrder(int position)
{
    setTabPosition(position);
    // setTabPosition has already renumbered the siblings; the window's focus chain is then rebuilt
    // to match.
    if (QWidget *window = m_self->window())
        RebuildFocusChain(window);
}

void Control::joinTabSequence()
{
    // A non-negative position means the control has already been placed, so joining twice does not
    // move it.
    if (!takesTabOrder() || m_tabOrder >= 0)
        return;
    // With siblings at 0, 1 and 2 the new control gets 3.
    m_tabOrder = int(TabSequence(m_self->parentWidget()).size());
}

void Control::assignTabOrder(int position)
{
    if (takesTabOrder())
        m_tabOrder = position;
}

void Control::setTabPosition(int position)
{
    if (!takesTabOrder())
        return;
    std::vector<Control *> sequence = TabSequence(m_self->parentWidget());
    sequence.erase(std::remove(sequence.begin(), sequence.end(), this), sequence.end());
    // Out-of-range positions clamp to the ends. With a, b, c and this control at 3, position 1
    // gives a, this, b, c, renumbered 0 to 3; position 99 puts it last.
    const int at = std::clamp(position, 0, int(sequence.size()));
    sequence.insert(sequence.begin() + at, this);
    for (int i = 0; i < int(sequence.size()); ++i)
        sequence[size_t(i)]->m_tabOrder = i;
}

void Control::geometryChanged()
{
    // Skipped while followParent applies anchored geometry, so the stored margins stay those of
    // the last explicit write.
    if (m_following)
        return;
    // Only right or bottom anchors make a control move with its parent.
    if (m_anchors & (akRight | akBottom))
        watchParent();
    const QWidget *parent = m_self->parentWidget();
    if (!parent)
        return;
    const QRect g = m_self->geometry();
    // QRect::right() is left + width - 1. In a parent 400 wide, x 300 and width 80 give right()
    // 379 and a right margin of 20.
    m_anchorMargins = QMargins(0, 0, parent->width() - g.right() - 1,
                               parent->height() - g.bottom() - 1);
}

void Control::watchParent()
{
    QWidget *parent = m_self->parentWidget();
    if (!parent)
        return;
    for (QObject *child : parent->children()) {
        // One watcher serves every anchored child of this parent.
        if (dynamic_cast<AnchorWatcher *>(child))
            return;
    }
    new AnchorWatcher(parent);
}

void Control::followParent()
{
    const QWidget *parent = m_self->parentWidget();
    if (!parent || !(m_anchors & (akRight | akBottom)))
        return;
    QRect g = m_self->geometry();
    if (m_anchors & akRight) {
        const int right = parent->width() - m_anchorMargins.right();
        if (m_anchors & akLeft)
            g.setWidth(std::max(0, right - g.left()));
        else
            g.moveLeft(right - g.width());
    }
    if (m_anchors & akBottom) {
        const int bottom = parent->height() - m_anchorMargins.bottom();
        if (m_anchors & akTop)
            g.setHeight(std::max(0, bottom - g.top()));
        else
            g.moveTop(bottom - g.height());
    }
    m_following = true;
    m_self->setGeometry(g);
    m_following = false;
    // Passes the new size on to controls anchored inside this one.
    FollowAnchors(m_self);
}

void FollowAnchors(QWidget *parent)
{
    for (QObject *child : parent->children()) {
        // Only direct children that are Controls follow; other widgets are left alone.
        if (Control *c = Control::of(child))
            c->followParent();
    }
}

std::vector<Control *> TabSequence(QWidget *parent)
{
    std::vector<Control *> result;
    if (!parent)
        return result;
    for (QObject *child : parent->children()) {
        Control *c = Control::of(child);
        // Controls with position -1 have not joined and are left out, as are classes without a tab
        // order.
        if (c && c->takesTabOrder() && c->readTabOrder() >= 0)
            result.push_back(c);
    }
    // stable_sort keeps child order among equal positions.
    std::stable_sort(result.begin(), result.end(), [](Control *a, Control *b) {
        return a->readTabOrder() < b->readTabOrder();
    });
    return result;
}

namespace {

// Depth-first: each control in the tab sequence, then its own descendants, then a walk through
// other child widgets to reach controls inside plain containers.
void collectChain(QWidget *w, std::vector<QWidget *> &out)
{
    const std::vector<Control *> sequence = TabSequence(w);
    for (Control *c : sequence) {
        out.push_back(c->widget());
        collectChain(c->widget(), out);
    }
    const bool insideControl = Control::of(w) != nullptr;
    for (QObject *child : w->children()) {
        auto *cw = qobject_cast<QWidget *>(child);
        // Separate windows keep their own focus chain.
        if (!cw || cw->isWindow())
            continue;
        Control *c = Control::of(cw);
        // Already added by the sequence loop above.
        if (c && c->takesTabOrder() && c->readTabOrder() >= 0)
            continue;
        // The parts a control is made of hold no controls of ours.
        if (!c && insideControl)
            continue;
        collectChain(cw, out);
    }
}

} // namespace

void RebuildFocusChain(QWidget *window)
{
    std::vector<QWidget *> chain;
    collectChain(window, chain);
    // Links each widget to the next; with fewer than two nothing changes.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace quorix
