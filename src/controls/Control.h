#pragma once

#include <QMargins>
#include <QPalette>
#include <QString>

#include <vector>

class QObject;
class QWidget;

namespace quorix {

// The platform-style properties every control shares, under the names forms.xml and scripts
// use. A control class lists them with these macros and inherits their accessors from Control.
#define QUORIX_CONTROL_PROPERTIES                                                   \
    Q_PROPERTY(QString Name READ readName WRITE writeName)                          \
    Q_PROPERTY(int Left READ readLeft WRITE writeLeft)                              \
    Q_PROPERTY(int Top READ readTop WRITE writeTop)                                 \
    Q_PROPERTY(int Width READ readWidth WRITE writeWidth)                           \
    Q_PROPERTY(int Height READ readHeight WRITE writeHeight)                        \
    Q_PROPERTY(bool Visible READ readVisible WRITE writeVisible)                    \
    Q_PROPERTY(bool Enabled READ readEnabled WRITE writeEnabled)                    \
    Q_PROPERTY(QString Hint READ readHint WRITE writeHint)                          \
    Q_PROPERTY(bool ShowHint READ readShowHint WRITE writeShowHint)                 \
    Q_PROPERTY(int Tag READ readTag WRITE writeTag)                                 \
    Q_PROPERTY(int Cursor READ readCursor WRITE writeCursor)                        \
    Q_PROPERTY(int BiDiMode READ readBiDiMode WRITE writeBiDiMode)                  \
    Q_PROPERTY(int Anchors READ readAnchors WRITE writeAnchors)                     \
    Q_PROPERTY(int MaxHeight READ readMaxHeight WRITE writeMaxHeight)               \
    Q_PROPERTY(int MinHeight READ readMinHeight WRITE writeMinHeight)               \
    Q_PROPERTY(int MaxWidth READ readMaxWidth WRITE writeMaxWidth)                  \
    Q_PROPERTY(int MinWidth READ readMinWidth WRITE writeMinWidth)                  \
    Q_PROPERTY(QString FontName READ readFontName WRITE writeFontName)              \
    Q_PROPERTY(int FontSize READ readFontSize WRITE writeFontSize)                  \
    Q_PROPERTY(int FontColor READ readFontColor WRITE writeFontColor)               \
    Q_PROPERTY(int FontStyle READ readFontStyle WRITE writeFontStyle)

// Controls with a window of their own take part in the tab sequence.
#define QUORIX_TAB_PROPERTIES                                                       \
    Q_PROPERTY(bool TabStop READ readTabStop WRITE writeTabStop)                    \
    Q_PROPERTY(int TabOrder READ readTabOrder WRITE writeTabOrder)

#define QUORIX_COLOR_PROPERTY Q_PROPERTY(int Color READ readColor WRITE writeColor)

// Mix-in of every data-aware control: the shared properties and how they act on the widget.
// Colours use the forms.xml colour values (see VclLook.h).
class Control {
public:
    explicit Control(QWidget *self);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    // The control behind a widget, or null for other widgets.
    static Control *of(QObject *object);
    QWidget *widget() const { return m_self; }

    QString readName() const;
    void writeName(const QString &name);
    int readLeft() const;
    void writeLeft(int v);
    int readTop() const;
    void writeTop(int v);
    int readWidth() const;
    void writeWidth(int v);
    int readHeight() const;
    void writeHeight(int v);
    bool readVisible() const;
    void writeVisible(bool v);
    bool readEnabled() const;
    void writeEnabled(bool v);
    QString readHint() const { return m_hint; }
    void writeHint(const QString &hint);
    bool readShowHint() const { return m_showHint; }
    void writeShowHint(bool on);
    int readTag() const { return m_tag; }
    void writeTag(int v) { m_tag = v; }
    int readCursor() const { return m_cursor; }
    void writeCursor(int code);
    int readBiDiMode() const { return m_biDiMode; }
    void writeBiDiMode(int mode);
    int readAnchors() const { return m_anchors; }
    void writeAnchors(int anchors);
    int readMaxHeight() const { return m_maxHeight; }
    void writeMaxHeight(int v);
    int readMinHeight() const { return m_minHeight; }
    void writeMinHeight(int v);
    int readMaxWidth() const { return m_maxWidth; }
    void writeMaxWidth(int v);
    int readMinWidth() const { return m_minWidth; }
    void writeMinWidth(int v);
    QString readFontName() const;
    void writeFontName(const QString &family);
    int readFontSize() const;
    void writeFontSize(int points);
    int readFontColor() const { return m_fontColor; }
    void writeFontColor(int color);
    int readFontStyle() const;
    void writeFontStyle(int style);
    int readColor() const { return m_color; }
    void writeColor(int color);
    bool readTabStop() const { return m_tabStop; }
    void writeTabStop(bool on);
    int readTabOrder() const;
    void writeTabOrder(int position);

    // Puts the control last in its parent's tab sequence (a new control).
    void joinTabSequence();
    // Stores a position the caller has already made unique among the siblings.
    void assignTabOrder(int position);
    // Sets the tab position without rebuilding the window's focus chain (the builder does
    // that once per form).
    void setTabPosition(int position);
    // Whether the class has a tab order at all (labels and images have none).
    virtual bool takesTabOrder() const { return true; }

    // Re-applies anchored sides after the parent changed size.
    void followParent();

protected:
    // Called after BiDiMode changed the layout direction; classes whose own attributes also
    // decide the direction re-apply them here.
    virtual void layoutDirectionChanged() {}

protected:
    // The palette role the control's Color paints.
    virtual QPalette::ColorRole colorRole() const { return QPalette::Window; }
    // Containers paint their own background when given a colour.
    virtual bool fillsBackground() const { return false; }
    // The text roles the font colour applies to.
    virtual std::vector<QPalette::ColorRole> fontColorRoles() const;
    // Focus policy of a tab stop and of a control that is none.
    virtual Qt::FocusPolicy tabStopPolicy() const { return Qt::StrongFocus; }
    virtual Qt::FocusPolicy noTabStopPolicy() const { return Qt::ClickFocus; }

private:
    void geometryChanged();
    void applyConstraints();
    void watchParent();

    QWidget *m_self;
    QString m_hint;
    bool m_showHint = false;
    int m_tag = 0;
    int m_cursor = 0;
    int m_biDiMode = 0;
    int m_anchors = 3; // left and top
    QMargins m_anchorMargins; // distances to the parent's right and bottom edges
    int m_maxHeight = 0, m_minHeight = 0, m_maxWidth = 0, m_minWidth = 0;
    int m_fontColor = 0;
    int m_color = 0;
    bool m_tabStop = false;
    int m_tabOrder = -1;
    bool m_following = false;
};

// Lets the anchored controls directly inside parent follow its current size. Hidden windows
// get no resize events, so the code that resizes calls this itself.
void FollowAnchors(QWidget *parent);

// Rebuilds the focus chain of a window from the tab positions of its controls: each parent's
// controls in tab order, each followed by the controls inside it.
void RebuildFocusChain(QWidget *window);
// The controls directly inside parent that take part in its tab sequence, in tab order.
std::vector<Control *> TabSequence(QWidget *parent);

} // namespace quorix
