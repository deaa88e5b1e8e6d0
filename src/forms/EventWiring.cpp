/*
 * Turns the Qt events and signals of forms and controls into calls on the main window's
 * EventRouter. For each control class, ConnectControlEvents creates an EventBridge with a bit set
 * of events to forward through event filtering, then connects the class's own signals through
 * route; ConnectFormEvents does the same for a form. Both paths reach the router through the main
 * window's shared EventRouterSlot and read its router anew on each event, so anything arriving
 * while no router is set does nothing. Key handling lets handlers swallow or replace a key and
 * resends the replacement to the control. ControlKindOfElement maps forms.xml element names to
 * control kinds.
 */
#include "forms/EventWiring.h"

#include "controls/Control.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbPageControl.h"
#include "controls/TdbStringGridEx.h"
#include "forms/EventRouter.h"
#include "forms/TAForm.h"
#include "core/VirtualKeys.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace quorix {

namespace {

// Events delivered through the event filter rather than a signal.
enum Wire : unsigned {
    wClick = 1u << 0,      // mouse click (classes without a click signal)
    wDblClick = 1u << 1,
    wEnter = 1u << 2,      // focus in
    wExit = 1u << 3,       // focus out
    wKeys = 1u << 4,       // key down, press and up
    wMouseDown = 1u << 5,
    wMouseEnter = 1u << 6,
    wMouseLeave = 1u << 7,
    wMouseMove = 1u << 8,
    wMouseUp = 1u << 9,
    wResize = 1u << 10,
    wShow = 1u << 11,
    // Set only for forms other than the main window, as ConnectFormEvents shows.
    wClose = 1u << 12,
};
// DateTimePicker, MonthCalendar and ComboBox take only the enter and leave bits of this group, so
// mouse down, move and up are never routed for them.
constexpr unsigned wMouse = wMouseDown | wMouseEnter | wMouseLeave | wMouseMove | wMouseUp;

// Which handler a double click goes to, for the classes that have their own.
enum class DblClickHandler { Default, Edit };
// Which handler a mouse click goes to.
enum class ClickHandler { Default, StringGrid };

// Translates the Qt events of one form or control into calls of the shared handlers.
class EventBridge : public QObject {
public:
    // Parented to target, so the bridge is deleted with it and needs no owner; the shared_ptr
    // keeps the slot valid for the bridge's whole life, though the router inside it may be null.
    EventBridge(QWidget *target, TAForm *mainWindow, unsigned wires)
        : QObject(target), m_target(target), m_slot(mainWindow->eventRouterSlot()), m_wires(wires)
    {
        setObjectName(QStringLiteral("qt_event_bridge"));
        // The widget and the parts it is made of (an edit inside a picker, a view's viewport);
        // controls placed inside it later are not among them.
        target->installEventFilter(this);
        for (QWidget *part : target->findChildren<QWidget *>()) {
            // Parts that are windows, such as popups, and parts that Control::of recognises as
            // controls of their own are not watched by this bridge.
            if (!part->isWindow() && !Control::of(part))
                part->installEventFilter(this);
        }
        // Qt sends moves without a pressed button only with tracking on, so hover moves reach
        // OnDefaultMouseMove only when wMouseMove is wired.
        if (wires & wMouseMove) {
            target->setMouseTracking(true);
        }
    }

    // Set by ConnectControlEvents right after construction: StringGrid clicks and Edit double
    // clicks go to class handlers instead of the default ones.
    ClickHandler clickHandler = ClickHandler::Default;
    DblClickHandler dblClickHandler = DblClickHandler::Default;

    // Read on each event, so a router set or cleared later takes effect at once.
    EventRouter *router() const { return m_slot->router; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isFromChildControl(QObject *watched, const QPointF &pos) const;
    QPoint targetPos(QObject *watched, const QPointF &pos) const;
    bool handleKey(QObject *watched, QKeyEvent *event, bool release);

    QWidget *m_target;
    std::shared_ptr<EventRouterSlot> m_slot;
    unsigned m_wires;
    // Whether Enter was reported without a matching Exit; it keeps focus moves between the
    // target's own parts from repeating Enter.
    bool m_focused = false;
    // True only while handleKey sends its replacement key event, so that event passes this filter
    // unrouted.
    bool m_redelivering = false;
    // The type, timestamp and receiver of the last input event, used to spot the same event when
    // Qt passes it on from a part to the target.
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTimestamp = 0;
    QObject *m_lastWatched = nullptr;
};

bool EventBridge::isFromChildControl(QObject *watched, const QPointF &pos) const
{
    // A mouse event a control inside a container did not take reaches the container too;
    // the container's handlers are not for it.
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    // Walks from the deepest widget under pos up to the target. Example: a press on a label inside
    // a panel finds the label, which Control::of recognises, so the panel's handlers skip the
    // press.
    for (QWidget *c = w->childAt(pos.toPoint()); c && c != m_target; c = c->parentWidget()) {
        if (Control::of(c) && c != m_target)
            return true;
    }
    return false;
}

// Positions are relative to the widget that received the event; those from a part, such as a
// view's viewport, are mapped into target coordinates so handlers always get sender-relative x and
// y.
QPoint EventBridge::targetPos(QObject *watched, const QPointF &pos) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w == m_target)
        return pos.toPoint();
    return w->mapTo(m_target, pos.toPoint());
}

// The key the handlers see: a letter or digit typed in a non-Latin layout is the Latin key at
// its place (as the desktop platform's virtual keys are), where the window system says which
// physical key it was.
int RoutedKey(const QKeyEvent *event)
{
    const int key = event->key();
    // Keys above 0xff and below Key_Escape are printable keys outside Latin-1, such as Cyrillic
    // letters, which Qt codes by their Unicode value. Only on the xcb platform is the scan code
    // mapped, and a zero from PhysicalKey keeps Qt's key.
    if (key > 0xff && key < Qt::Key_Escape && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (const int physical = PhysicalKey(event->nativeScanCode()))
            return physical;
    }
    return key;
}

bool EventBridge::handleKey(QObject *watched, QKeyEvent *event, bool release)
{
    // The changed key this bridge hands on passes untouched.
    if (m_redelivering)
        return false;
    EventRouter *r = router();
    if (!r)
        return false;
    // One variable carries the key through the previewing form's handler and then the target's, so
    // a change made by the first is what the second sees.
    const int routedKey = RoutedKey(event);
    int key = routedKey;
    const Qt::KeyboardModifiers shift = event->modifiers();
    // QPointer turns null if a handler deletes the receiving widget, so nothing is sent to it
    // afterwards.
    QPointer<QObject> target(watched);
    // A form that previews keys sees them before its focused control.
    auto *form = qobject_cast<TAForm *>(m_target->window());
    // On the form's own bridge the target is the form, and previewing there would report each key
    // twice.
    const bool preview = form && form != m_target && form->keyPreview();
    if (preview) {
        if (release)
            r->OnDefaultKeyUp(form, key, shift);
        else
            r->OnDefaultKeyDown(form, key, shift);
        // Swallowed by the form: the target's handler never runs and returning true eats the
        // event.
        if (key == 0)
            return true;
    }
    if (release)
        r->OnDefaultKeyUp(m_target, key, shift);
    else
        r->OnDefaultKeyDown(m_target, key, shift);
    if (key == 0 || !target)
        return true;
    // Only presses that carry text get key press calls; releases and keys without text, such as
    // arrows, do not.
    QString text = event->text();
    if (!release && !text.isEmpty()) {
        QChar c = text.at(0);
        const QChar typed = c;
        if (preview) {
            r->OnDefaultKeyPress(form, c);
            if (c.isNull())
                return true;
        }
        r->OnDefaultKeyPress(m_target, c);
        if (c.isNull() || !target)
            return true;
        // When a handler replaces the character, text shrinks to that one character, and any
        // further characters of the original text are dropped.
        if (c != typed)
            text = QString(c);
    }
    // Nothing changed, so returning false lets Qt deliver the original event.
    if (key == routedKey && text == event->text())
        return false;
    // A handler changed the key: the control gets the changed key in place of the typed one.
    const int deliveredKey = key == routedKey ? event->key() : key;
    QKeyEvent changed(event->type(), deliveredKey, event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(), text, event->isAutoRepeat(),
                      ushort(event->count()));
    // The flag brackets sendEvent so this filter passes the copy straight through; returning true
    // then eats the original.
    m_redelivering = true;
    QCoreApplication::sendEvent(target, &changed);
    m_redelivering = false;
    return true;
}

bool EventBridge::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Nearly every case returns false, so the widget still handles the event itself; only
    // swallowed keys and a vetoed close are consumed.
    EventRouter *r = router();
    if (!r)
        return false;

    // An input event a part did not take travels on to the control itself: handle it once.
    if (event->isInputEvent()) {
        const quint64 ts = static_cast<QInputEvent *>(event)->timestamp();
        // The same type and timestamp with another receiver means Qt passed the event on from a
        // part; for example, a key the picker's inner edit ignored reaches the picker again.
        if (type == m_lastType && ts == m_lastTimestamp && watched != m_lastWatched)
            return false;
        m_lastType = type;
        m_lastTimestamp = ts;
        m_lastWatched = watched;
    }

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        // A mouse event that a nested control passed up to the target is not routed, but the
        // target still handles it as usual.
        if (watched == m_target && isFromChildControl(watched, me->position()))
            return false;
        const QPoint p = targetPos(watched, me->position());
        if (type == QEvent::MouseButtonPress && (m_wires & wMouseDown)) {
            r->OnDefaultMouseDown(m_target, me->button(), me->modifiers(), p.x(), p.y());
        } else if (type == QEvent::MouseButtonRelease) {
            if (m_wires & wMouseUp)
                r->OnDefaultMouseUp(m_target, me->button(), me->modifiers(), p.x(), p.y());
            // A click is a left-button release inside the target's rectangle, so dragging off
            // before release is no click. Classes with a click signal, Button and CheckBox, are
            // not wired for wClick.
            if ((m_wires & wClick) && me->button() == Qt::LeftButton && m_target->rect().contains(p)) {
                if (clickHandler == ClickHandler::StringGrid)
                    r->OnStringGridOnClick(m_target);
                else
                    r->OnDefaultClick(m_target);
            }
        } else if (type == QEvent::MouseButtonDblClick && (m_wires & wDblClick)) {
            if (dblClickHandler == DblClickHandler::Edit)
                r->OnEditDblClick(m_target);
            else
                r->OnDefaultDblClick(m_target);
        } else if (type == QEvent::MouseMove && (m_wires & wMouseMove)) {
            r->OnDefaultMouseMove(m_target, me->modifiers(), p.x(), p.y());
        }
        return false;
    }
    case QEvent::Enter:
        // Enter and Leave from parts are ignored, or moving between a control's parts would report
        // leaving and entering the same control.
        if (watched == m_target && (m_wires & wMouseEnter))
            r->OnDefaultMouseEnter(m_target);
        return false;
    case QEvent::Leave:
        if (watched == m_target && (m_wires & wMouseLeave))
            r->OnDefaultMouseLeave(m_target);
        return false;
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus regained on window activation or when a popup closes is not a new Enter.
        if (!m_focused && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_focused = true;
            if (m_wires & wEnter)
                r->OnDefaultEnter(m_target);
        }
        // Set for those reasons too, so the next real focus out reports Exit even though no Enter
        // was reported.
        m_focused = true;
        return false;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or to a popup, such as a drop-down list, is no Exit.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        QWidget *next = QApplication::focusWidget();
        // Focus moving to the target or any widget inside it, nested controls included, stays
        // within the control.
        if (next && (next == m_target || m_target->isAncestorOf(next)))
            return false;
        if (m_focused) {
            m_focused = false;
            if (m_wires & wExit)
                r->OnDefaultExit(m_target);
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!(m_wires & wKeys))
            return false;
        if (m_target->isWindow()) {
            // A key a focused control did not take travels on to its form; the form's own key
            // handlers are only for keys the form itself receives.
            QWidget *focus = m_target->focusWidget();
            if (focus && focus != m_target)
                return false;
        }
        return handleKey(watched, static_cast<QKeyEvent *>(event), type == QEvent::KeyRelease);
    case QEvent::Resize:
        if (watched == m_target && (m_wires & wResize))
            r->OnDefaultResize(m_target);
        return false;
    case QEvent::Show:
        // A window restored from the task bar is not shown anew.
        if (watched == m_target && (m_wires & wShow) && !event->spontaneous())
            r->OnDefaultShow(m_target);
        return false;
    case QEvent::Close:
        if (watched == m_target && (m_wires & wClose)) {
            // The handler starts from caHide; only caNone stops the close, by ignoring and
            // consuming the event, and any other action lets the close go on.
            CloseAction action = CloseAction::caHide;
            r->OnDefaultClose(m_target, action);
            if (action == CloseAction::caNone) {
                event->ignore();
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

// Each emission checks the slot's router, so a signal that fires while no router is set does
// nothing. Qt hands over only as many signal arguments as the lambda accepts, so textChanged's
// string is dropped for a lambda that takes only the router.
template<typename Call>
auto route(TAForm *mainWindow, Call call)
{
    std::shared_ptr<EventRouterSlot> slot = mainWindow->eventRouterSlot();
    // The trailing return type lets the connection see how many signal arguments it takes.
    return [slot, call](auto &&...args)
               -> decltype(void(call(static_cast<EventRouter *>(nullptr), args...))) {
        if (slot->router)
            call(slot->router, args...);
    };
}

} // namespace

bool ControlKindOfElement(const QString &elementName, ControlKind *kind)
{
    static const struct {
        const char *name;
        ControlKind kind;
    } table[] = {
        {"TdbButton", ControlKind::Button},
        {"TdbEdit", ControlKind::Edit},
        {"TdbEditCount", ControlKind::EditCount},
        {"TdbMemo", ControlKind::Memo},
        {"TdbCheckBox", ControlKind::CheckBox},
        {"TdbDateTimePicker", ControlKind::DateTimePicker},
        {"TdbMonthCalendar", ControlKind::MonthCalendar},
        {"TdbComboBox", ControlKind::ComboBox},
        {"TdbStringGrid", ControlKind::StringGrid},
        {"TdbLabel", ControlKind::Label},
        {"TdbPanel", ControlKind::Panel},
        {"TdbGroupBox", ControlKind::GroupBox},
        {"TdbPageControl", ControlKind::PageControl},
        {"TdbTabSheet", ControlKind::TabSheet},
        {"TdbImage", ControlKind::Image},
        {"TdbImageDataBase", ControlKind::ImageDataBase},
        {"TdbFileToDatabase", ControlKind::FileToDatabase},
    };
    // A linear, case-sensitive search; kind is written only on a match and keeps its old value
    // when false is returned.
    for (const auto &row : table) {
        if (elementName == QLatin1String(row.name)) {
            *kind = row.kind;
            return true;
        }
    }
    return false;
}

void ConnectFormEvents(TAForm *form, TAForm *mainWindow)
{
    // Forms get every filtered event except focus Enter and Exit, and no signals are connected;
    // the main window gets no wClose, so closing it never calls OnDefaultClose.
    unsigned wires = wClick | wDblClick | wKeys | wMouse | wResize | wShow;
    if (form != mainWindow)
        wires |= wClose;
    // Owned by the form through its QObject parent, so no pointer is kept.
    new EventBridge(form, mainWindow, wires);
}

void ConnectControlEvents(QWidget *control, ControlKind kind, TAForm *main)
{
    const unsigned focus = wEnter | wExit;
    // Each class gets a bridge with its own wires and then its signals, and a signal handler
    // replaces the filtered event where one exists. Every class first creates exactly one bridge,
    // and the switch covers every kind.
    switch (kind) {
    case ControlKind::Button: {
        new EventBridge(control, main, focus | wKeys | wMouse);
        // Also fires on keyboard activation, such as the space key, which the filter's mouse click
        // would miss.
        QObject::connect(static_cast<TdbButton *>(control), &QPushButton::clicked, control,
                         route(main, [control](EventRouter *r) { r->OnButtonClick(control); }));
        break;
    }
    case ControlKind::Edit: {
        auto *bridge = new EventBridge(control, main, wClick | wDblClick | focus | wKeys | wMouse);
        bridge->dblClickHandler = DblClickHandler::Edit;
        // textChanged also fires when code sets the text, not only when the user types.
        QObject::connect(static_cast<TdbEdit *>(control), &QLineEdit::textChanged, control,
                         route(main, [control](EventRouter *r) { r->OnEditChange(control); }));
        break;
    }
    case ControlKind::EditCount:
        new EventBridge(control, main, wClick | wDblClick | focus | wKeys | wMouse);
        QObject::connect(static_cast<TdbEditCount *>(control), &QLineEdit::textChanged, control,
                         route(main, [control](EventRouter *r) { r->OnDefaultChange(control); }));
        break;
    case ControlKind::Memo:
        new EventBridge(control, main, wClick | wDblClick | focus | wKeys | wMouse);
        QObject::connect(static_cast<TdbMemo *>(control), &QPlainTextEdit::textChanged, control,
                         route(main, [control](EventRouter *r) { r->OnDefaultChange(control); }));
        break;
    case ControlKind::CheckBox:
        new EventBridge(control, main, focus | wKeys | wMouse);
        QObject::connect(static_cast<TdbCheckBox *>(control), &QCheckBox::clicked, control,
                         route(main, [control](EventRouter *r) { r->OnCheckBoxClick(control); }));
        break;
    case ControlKind::DateTimePicker: {
        auto *picker = static_cast<TdbDateTimePicker *>(control);
        new EventBridge(control, main, wClick | focus | wKeys | wMouseEnter | wMouseLeave);
        auto change = route(main, [control](EventRouter *r) { r->OnDateTimePickerChange(control); });
        QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, control, change);
        // Ticking the picker's check box reaches the same change handler as a new date does.
        QObject::connect(picker->checkBox(), &QCheckBox::clicked, control, change);
        QObject::connect(picker, &TdbDateTimePicker::closeUp, control,
                         route(main, [control](EventRouter *r) { r->OnDateTimePickerCloseUp(control); }));
        QObject::connect(picker, &TdbDateTimePicker::dropDown, control,
                         route(main, [control](EventRouter *r) { r->OnDefaultDropDown(control); }));
        break;
    }
    case ControlKind::MonthCalendar: {
        auto *calendar = static_cast<TdbMonthCalendar *>(control);
        new EventBridge(control, main, focus | wKeys | wMouseEnter | wMouseLeave);
        QObject::connect(calendar, &QCalendarWidget::clicked, control,
                         route(main, [control](EventRouter *r, QDate) { r->OnMonthCalendarOnClick(control); }));
        QObject::connect(calendar, &QCalendarWidget::activated, control,
                         route(main, [control](EventRouter *r, QDate) { r->OnDefaultDblClick(control); }));
        break;
    }
    case ControlKind::ComboBox: {
        auto *combo = static_cast<TdbComboBox *>(control);
        new EventBridge(control, main, wClick | wDblClick | focus | wKeys | wMouseEnter | wMouseLeave);
        // activated fires for the user's choices only, not when code sets the current index.
        QObject::connect(combo, &QComboBox::activated, control,
                         route(main, [control](EventRouter *r, int) { r->OnComboChange(control); }));
        QObject::connect(combo, &TdbComboBox::closeUp, control,
                         route(main, [control](EventRouter *r) { r->OnDefaultCloseUp(control); }));
        QObject::connect(combo, &TdbComboBox::dropDown, control,
                         route(main, [control](EventRouter *r) { r->OnDefaultDropDown(control); }));
        break;
    }
    case ControlKind::StringGrid: {
        auto *grid = static_cast<TdbStringGridEx *>(control);
        auto *bridge = new EventBridge(control, main, wClick | wDblClick | focus | wKeys | wMouse | wResize);
        // The grid's clicked signal carries a cell index; the filtered click without one goes to
        // OnStringGridOnClick.
        bridge->clickHandler = ClickHandler::StringGrid;
        QObject::connect(grid, &QAbstractItemView::clicked, control,
                         route(main, [control](EventRouter *r, const QModelIndex &i) {
                             r->OnGridCellClick(control, i.column(), i.row());
                         }));
        QObject::connect(grid, &QAbstractItemView::doubleClicked, control,
                         route(main, [control](EventRouter *r, const QModelIndex &i) {
                             r->OnGridCellDoubleClick(control, i.column(), i.row());
                         }));
        QHeaderView *header = grid->horizontalHeader();
        QObject::connect(header, &QHeaderView::sectionClicked, control,
                         route(main, [control](EventRouter *r, int c) { r->OnGridHeaderClick(control, c); }));
        QObject::connect(header, &QHeaderView::sectionDoubleClicked, control,
                         route(main, [control](EventRouter *r, int c) { r->OnGridHeaderDoubleClick(control, c); }));
        QObject::connect(header, &QHeaderView::sectionResized, control,
                         route(main, [control](EventRouter *r, int c, int, int) { r->OnGridColumnResize(control, c); }));
        QObject::connect(header, &QHeaderView::sortIndicatorChanged, control,
                         route(main, [control](EventRouter *r, int c, Qt::SortOrder o) {
                             // The sort order becomes true for ascending and false for descending.
                             r->OnGridSortColumn(control, c, o == Qt::AscendingOrder);
                         }));
        QObject::connect(grid, &TdbStringGridEx::afterSort, control,
                         route(main, [control](EventRouter *r, int c) { r->OnGridAfterSort(control, c); }));
        QObject::connect(grid, &TdbStringGridEx::footerClick, control,
                         route(main, [control](EventRouter *r, int c) { r->OnGridFooterClick(control, c); }));
        QObject::connect(grid, &TdbStringGridEx::loadProgress, control,
                         route(main, [control](EventRouter *r, int first, int second) {
                             r->OnGridLoadProgress(control, first, second);
                         }));
        // afterEdit is declared on DataGrid, which the grid must derive from for this connection.
        QObject::connect(grid, &DataGrid::afterEdit, control,
                         route(main, [control](EventRouter *r, int c, int row, const QString &value) {
                             r->OnGridAfterEdit(control, c, row, value);
                         }));
        break;
    }
    // Display classes get no focus or key wiring, only clicks and the mouse.
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::ImageDataBase:
        new EventBridge(control, main, wClick | wDblClick | wMouse);
        break;
    case ControlKind::Panel:
        new EventBridge(control, main, wClick | wDblClick | focus | wMouse | wResize);
        break;
    case ControlKind::GroupBox:
        new EventBridge(control, main, wClick | wDblClick | focus | wMouse);
        break;
    case ControlKind::PageControl: {
        auto *pages = static_cast<TdbPageControl *>(control);
        new EventBridge(control, main, focus | wMouse | wResize);
        QObject::connect(pages, &TdbPageControl::changed, control,
                         route(main, [control](EventRouter *r) { r->OnDefaultChange(control); }));
        QObject::connect(pages, &TdbPageControl::changing, control,
                         route(main, [control](EventRouter *r, bool *allow) { r->OnDefaultChanging(control, *allow); }));
        break;
    }
    case ControlKind::TabSheet:
        // A tab sheet routes no clicks or keys, only focus, mouse and resize.
        new EventBridge(control, main, focus | wMouse | wResize);
        break;
    case ControlKind::FileToDatabase: {
        auto *field = static_cast<TdbFileToDatabase *>(control);
        new EventBridge(control, main, wClick | wDblClick | focus | wKeys | wMouse);
        QObject::connect(field, &QLineEdit::textChanged, control,
                         route(main, [control](EventRouter *r) { r->OnDefaultChange(control); }));
        // The field's two buttons each report to a handler of their own, apart from the text
        // change.
        QObject::connect(field, &TdbFileToDatabase::leftButtonClicked, control,
                         route(main, [control](EventRouter *r) { r->OnDefaultLeftButtonClick(control); }));
        QObject::connect(field, &TdbFileToDatabase::rightButtonClicked, control,
                         route(main, [control](EventRouter *r) { r->OnDefaultRightButtonClick(control); }));
        break;
    }
    }
}

} // namespace quorix
