#pragma once

#include <QPointer>
#include <QPoint>
#include <QWidget>

class QScrollBar;

#include <memory>

namespace quorix {

class EventRouter;

// Where a main window's shared handlers are found. It outlives the window for the event
// connections that still hold it while the window's controls go away.
struct EventRouterSlot {
    EventRouter *router = nullptr;
};

// Base of every project form and of the main window. The dbOn properties hold the names of
// the script procedures that handle the form's events; dbAction says why the form was last
// opened or closed. The other properties are the window attributes forms.xml sets; colours,
// positions and names use the forms.xml values (see controls/AttributeValues.h).
class TAForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString dbAction MEMBER m_dbAction)
    Q_PROPERTY(QObject *CalledForm READ calledFormObject WRITE setCalledFormObject)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnClose MEMBER m_dbOnClose)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnKeyDown MEMBER m_dbOnKeyDown)
    Q_PROPERTY(QString dbOnKeyPress MEMBER m_dbOnKeyPress)
    Q_PROPERTY(QString dbOnKeyUp MEMBER m_dbOnKeyUp)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString dbOnResize MEMBER m_dbOnResize)
    Q_PROPERTY(QString dbOnShow MEMBER m_dbOnShow)
    Q_PROPERTY(int ModalResult MEMBER m_modalResult)
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName)
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
    Q_PROPERTY(int Left READ x WRITE setLeft)
    Q_PROPERTY(int Top READ y WRITE setTop)
    Q_PROPERTY(int Width READ width WRITE setWidth)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(int ClientWidth READ clientWidth WRITE setClientWidth)
    Q_PROPERTY(int ClientHeight READ clientHeight WRITE setClientHeight)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int Position MEMBER m_position)
    Q_PROPERTY(int Color READ color WRITE setColor)
    Q_PROPERTY(bool AlphaBlend READ alphaBlend WRITE setAlphaBlend)
    Q_PROPERTY(int AlphaBlendValue READ alphaBlendValue WRITE setAlphaBlendValue)
    Q_PROPERTY(bool AutoScroll READ autoScroll WRITE setAutoScroll)
    Q_PROPERTY(int BiDiMode READ biDiMode WRITE setBiDiMode)
    Q_PROPERTY(int BorderIcons READ borderIcons WRITE setBorderIcons)
    Q_PROPERTY(int BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(int MaxHeight READ maxHeight WRITE setMaxHeight)
    Q_PROPERTY(int MaxWidth READ maxWidth WRITE setMaxWidth)
    Q_PROPERTY(int MinHeight READ minHeight WRITE setMinHeight)
    Q_PROPERTY(int MinWidth READ minWidth WRITE setMinWidth)
    Q_PROPERTY(int Cursor READ cursorCode WRITE setCursorCode)
    Q_PROPERTY(bool KeyPreview MEMBER m_keyPreview)
    Q_PROPERTY(bool TransparentColor READ transparentColor WRITE setTransparentColor)
    Q_PROPERTY(int TransparentColorValue READ transparentColorValue WRITE setTransparentColorValue)
    Q_PROPERTY(int WindowState READ vclWindowState WRITE setVclWindowState)
    Q_PROPERTY(int Tag MEMBER m_tag)
    Q_PROPERTY(QString Hint MEMBER m_hint)
    Q_PROPERTY(bool ShowHint MEMBER m_showHint)

public:
    explicit TAForm(QWidget *parent = nullptr);
    ~TAForm() override;

    QString dbAction() const { return m_dbAction; }
    void setDbAction(const QString &action) { m_dbAction = action; }
    TAForm *CalledForm() const { return m_calledForm; }
    void setCalledForm(TAForm *form) { m_calledForm = form; }

    // The widget that holds the form's controls: the form itself, or the area below a menu.
    virtual QWidget *clientArea() { return this; }

    // Moves the focus to the next tab stop placed directly on the form, wrapping around; no
    // control has the focus afterwards when none qualifies.
    Q_INVOKABLE void SetFocusNextControl();

    void setLeft(int v) { move(v, y()); }
    void setTop(int v) { move(x(), v); }
    void setWidth(int v);
    void setHeight(int v);
    int clientWidth() const;
    void setClientWidth(int v);
    int clientHeight() const;
    void setClientHeight(int v);
    int color() const { return m_color; }
    void setColor(int color);
    bool alphaBlend() const { return m_alphaBlend; }
    void setAlphaBlend(bool on);
    int alphaBlendValue() const { return m_alphaBlendValue; }
    void setAlphaBlendValue(int v);
    int biDiMode() const { return m_biDiMode; }
    void setBiDiMode(int mode);
    int borderIcons() const { return m_borderIcons; }
    void setBorderIcons(int icons);
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int maxHeight() const { return m_maxHeight; }
    void setMaxHeight(int v);
    int maxWidth() const { return m_maxWidth; }
    void setMaxWidth(int v);
    int minHeight() const { return m_minHeight; }
    void setMinHeight(int v);
    int minWidth() const { return m_minWidth; }
    void setMinWidth(int v);
    int cursorCode() const { return m_cursor; }
    void setCursorCode(int code);
    int vclWindowState() const;
    void setVclWindowState(int state);
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    bool keyPreview() const { return m_keyPreview; }
    // Scroll bars when controls lie outside the client area; scrolling moves the controls.
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);
    // The scroll bars' ranges follow the controls and the client area's size.
    void updateScrollRange();
    QScrollBar *horizontalScrollBar() const { return m_hScroll; }
    QScrollBar *verticalScrollBar() const { return m_vScroll; }
    // Colour-keyed transparency: the form's pixels of TransparentColorValue (a forms.xml colour,
    // black unless set) are cut out of the window, as drawn when shown and on every resize.
    bool transparentColor() const { return m_transparentColor; }
    void setTransparentColor(bool on);
    int transparentColorValue() const { return m_transparentColorValue; }
    void setTransparentColorValue(int value);
    void updateTransparency();
    bool isSizeable() const;

    // The shared event handlers; set on the main window, whose handlers every form uses.
    EventRouter *eventRouter() const { return m_routerSlot->router; }
    void setEventRouter(EventRouter *router) { m_routerSlot->router = router; }
    const std::shared_ptr<EventRouterSlot> &eventRouterSlot() const { return m_routerSlot; }

protected:
    // Space the window adds around its client area (the main window's menu bar).
    virtual QSize nonClientSize() const { return QSize(0, 0); }
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Esc clicks the form's Cancel button, Enter its Default button (unless a button has the
    // focus), when the focused control leaves the key to the form.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QObject *calledFormObject() const;
    void setCalledFormObject(QObject *form);
    void applyWindowFlags();
    void applySizeLimits();
    void placeOnFirstShow();

    QString m_dbAction;
    QPointer<TAForm> m_calledForm;
    QString m_dbOnClick, m_dbOnClose, m_dbOnDoubleClick, m_dbOnKeyDown, m_dbOnKeyPress,
        m_dbOnKeyUp, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave, m_dbOnMouseMove,
        m_dbOnMouseUp, m_dbOnResize, m_dbOnShow;
    int m_modalResult = 0;
    int m_position = 4; // poScreenCenter
    int m_color = -16777201;
    bool m_alphaBlend = false;
    int m_alphaBlendValue = 255;
    bool m_autoScroll = false;
    int m_biDiMode = 0;
    int m_borderIcons = 3;  // system menu and minimise
    int m_borderStyle = 2;  // bsSizeable until forms.xml says otherwise
    int m_maxHeight = 0, m_maxWidth = 0, m_minHeight = 0, m_minWidth = 0;
    int m_cursor = 0;
    bool m_keyPreview = false;
    bool m_transparentColor = false;
    int m_transparentColorValue = 0;
    QScrollBar *m_hScroll = nullptr;
    QScrollBar *m_vScroll = nullptr;
    QPoint m_scrolled; // how far the controls are scrolled
    int m_tag = 0;
    QString m_hint;
    bool m_showHint = false;
    bool m_placed = false;
    std::shared_ptr<EventRouterSlot> m_routerSlot = std::make_shared<EventRouterSlot>();
};

} // namespace quorix
