/*
 * Gives scripts their view of Qt objects: owners and components, parents and alignment, texts,
 * edit and font properties, and controls a script creates. Ownership comes from a dynamic property
 * set by AdoptScriptObject, or else from the window structure; ComponentsOf and FindComponentOf
 * build on OwnerOf. Parenting and alignment share two more dynamic properties: one keeps a
 * control's wish to be shown while it has no parent, the other holds its Align value, which a
 * per-parent AlignLayout filter applies on every resize. Getters and setters take upper-case names
 * and use a quorix property or the Control interface when there is one, then fall back to the Qt
 * widget classes. CreateScriptControl builds a control hidden on a holder, and SetParentOf later
 * places and shows it.
 */
#include "script/StandardObjects.h"

#include "controls/Control.h"
#include "controls/TdbButton.h"
#include "controls/VclLook.h"
#include "forms/AttributeReader.h"
#include "forms/ControlAttributes.h"
#include "forms/FormDocument.h"
#include "forms/TAForm.h"
#include "pascal/Engine.h"
#include "script/ObjectModel.h"
#include "script/ObjectRef.h"
#include "script/ScriptHost.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include <climits>
#include <cmath>

namespace quorix::script {

using pascal::raiseError;

namespace {

// Dynamic property naming a script-created object's owner; set by AdoptScriptObject and read
// before any structural rule.
const char *const kOwner = "quorixOwner";
// True while a control is hidden only because it has no parent yet; SetParentOf shows it once it
// is placed.
const char *const kPendingShow = "quorixPendingShow";
// The control's Align value; 0 or unset means none.
const char *const kAlign = "quorixAlign";

QObject *ScriptOwner(const QObject *o)
{
    const QVariant v = o->property(kOwner);
    return v.isValid() ? qvariant_cast<QObject *>(v) : nullptr;
}

// A property of that name counts only when a quorix:: class declares it, so Qt's own properties
// never take this path.
bool HasQuorixProperty(const QObject *o, const char *name)
{
    const QMetaObject *mo = o->metaObject();
    const int i = mo->indexOfProperty(name);
    return i >= 0 && QByteArray(mo->property(i).enclosingMetaObject()->className()).startsWith("quorix::");
}

} // namespace

// Adopted objects count even without a name; others follow the same rules as the host's form scan.
bool IsScriptComponent(const QObject *o)
{
    if (!o)
        return false;
    if (o->property(kOwner).isValid())
        return true;
    const QString name = o->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return false;
    return o->isWidgetType() || qobject_cast<const QAction *>(o);
}

// Order: an owner set by the script, then for a widget its window (none when it is a window
// itself), then the window of the nearest widget ancestor.
QObject *OwnerOf(QObject *o)
{
    if (!o)
        return nullptr;
    if (QObject *owner = ScriptOwner(o))
        return owner;
    if (o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        return w->isWindow() ? nullptr : w->window();
    }
    for (QObject *p = o->parent(); p; p = p->parent()) {
        if (p->isWidgetType())
            return static_cast<QWidget *>(p)->window();
    }
    // With no widget ancestor the direct parent is the owner, or nullptr when there is none.
    return o->parent();
}

std::vector<QObject *> ComponentsOf(QObject *o)
{
    std::vector<QObject *> out;
    if (!o)
        return out;
    // Every descendant is scanned on each call and kept only when its computed owner is o itself.
    for (QObject *c : o->findChildren<QObject *>()) {
        if (IsScriptComponent(c) && OwnerOf(c) == o)
            out.push_back(c);
    }
    return out;
}

QObject *FindComponentOf(QObject *o, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (QObject *c : ComponentsOf(o)) {
        // Names compare case-insensitively; the first match in findChildren order wins.
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

QWidget *ParentOf(QWidget *w)
{
    if (!w || w->isWindow())
        return nullptr;
    QWidget *p = w->parentWidget();
    if (!p)
        return nullptr;
    // A control lying on a form's client area reports the form itself, so the script never sees
    // the client area.
    if (auto *form = qobject_cast<TAForm *>(p->window()); form && form != p && form->clientArea() == p)
        return form;
    return p;
}

void SetParentOf(QWidget *w, QObject *parent)
{
    // All three checks raise before anything changes: a parent that is not a widget, the control
    // itself, and any of its own descendants.
    auto *target = qobject_cast<QWidget *>(parent);
    if (parent && !target)
        raiseError(QStringLiteral("The parent of a control must be a control"), QStringLiteral("EInvalidOperation"));
    if (target == w)
        raiseError(QStringLiteral("A control cannot be its own parent"), QStringLiteral("EInvalidOperation"));
    for (QWidget *p = target; p; p = p->parentWidget()) {
        if (p == w)
            raiseError(QStringLiteral("A control cannot lie on its own child"), QStringLiteral("EInvalidOperation"));
    }
    // Taken before any change, so a control hidden only for want of a parent still counts as
    // visible.
    const bool visible = !w->isHidden() || w->property(kPendingShow).toBool();
    if (!target) {
        // Off every window: hidden until it gets a parent again.
        w->hide();
        w->setProperty(kPendingShow, visible);
        return;
    }
    // Placing on a form means placing on its client area.
    if (auto *form = qobject_cast<TAForm *>(target))
        target = form->clientArea();
    // The position is kept as numbers, so the control sits at the same x and y in the new parent's
    // coordinates.
    const QPoint pos = w->pos();
    const bool moved = w->parentWidget() != target;
    if (moved) {
        w->setParent(target);
        w->move(pos);
    }
    // Last in the new parent's tab order (also the first time a created control is placed).
    if (Control *c = Control::of(w); c && c->takesTabOrder() && (moved || c->readTabOrder() < 0))
        c->writeTabOrder(INT_MAX);
    // The pending flag is cleared before show so the control is no longer marked as awaiting a
    // parent.
    w->setProperty(kPendingShow, QVariant());
    if (visible)
        w->show();
    // Alignment set while the control had no parent is applied once it has one.
    if (w->property(kAlign).toInt() != 0)
        SetAlignOf(w, w->property(kAlign).toInt());
}

std::vector<QWidget *> ControlsOf(QWidget *w)
{
    std::vector<QWidget *> out;
    QWidget *client = w;
    if (auto *form = qobject_cast<TAForm *>(w))
        client = form->clientArea();
    // Only direct children count, not those on nested panels; windows and plain Qt widgets that
    // are neither Controls nor script components are skipped.
    for (QObject *c : client->children()) {
        if (!c->isWidgetType())
            continue;
        auto *cw = static_cast<QWidget *>(c);
        if (cw->isWindow() || !(Control::of(cw) || IsScriptComponent(cw)))
            continue;
        out.push_back(cw);
    }
    return out;
}

// ---- alignment --------------------------------------------------------------------------

namespace {

// Lays out the aligned controls of one parent whenever it changes size: top and bottom
// controls take whole rows from the edges, left and right ones whole columns of what is
// left, a client-aligned control fills the rest.
class AlignLayout final : public QObject {
public:
    // As a child of the parent it is deleted with it; the event filter sees the parent's resizes.
    explicit AlignLayout(QWidget *parent) : QObject(parent), m_parent(parent) { parent->installEventFilter(this); }

    // One layout per parent, found among the children and made on first use.
    static AlignLayout *of(QWidget *parent)
    {
        for (QObject *c : parent->children()) {
            if (auto *l = dynamic_cast<AlignLayout *>(c))
                return l;
        }
        return new AlignLayout(parent);
    }

    void apply()
    {
        QRect area = m_parent->contentsRect();
        if (auto *form = qobject_cast<TAForm *>(m_parent))
            area = form->clientArea()->rect();
        // Indexed by the Align value, 1 to 5; hidden controls take no space, and within a kind the
        // children's order decides.
        std::vector<QWidget *> byKind[6];
        for (QObject *c : m_parent->children()) {
            if (!c->isWidgetType())
                continue;
            const int a = c->property(kAlign).toInt();
            if (a > 0 && a < 6 && !static_cast<QWidget *>(c)->isHidden())
                byKind[a].push_back(static_cast<QWidget *>(c));
        }
        for (QWidget *c : byKind[1]) { // alTop
            // With a 300 by 200 area, a top control 20 high gets (0, 0, 300, 20) and the area then
            // starts at y 20.
            c->setGeometry(area.left(), area.top(), area.width(), c->height());
            area.setTop(area.top() + c->height());
        }
        for (QWidget *c : byKind[2]) { // alBottom
            // bottom() is inclusive, hence the +1: with the area ending at y 199 a control 30 high
            // starts at y 170 and the area then ends at 169.
            c->setGeometry(area.left(), area.bottom() + 1 - c->height(), area.width(), c->height());
            area.setBottom(area.bottom() - c->height());
        }
        for (QWidget *c : byKind[3]) { // alLeft
            c->setGeometry(area.left(), area.top(), c->width(), area.height());
            area.setLeft(area.left() + c->width());
        }
        for (QWidget *c : byKind[4]) { // alRight
            c->setGeometry(area.right() + 1 - c->width(), area.top(), c->width(), area.height());
            area.setRight(area.right() - c->width());
        }
        // Every client-aligned control gets the same rest of the area.
        for (QWidget *c : byKind[5]) // alClient
            c->setGeometry(area);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_parent && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            apply();
        // The event is never consumed, so the parent handles its resize as usual.
        return false;
    }

private:
    QWidget *m_parent;
};

} // namespace

int AlignOf(QWidget *w)
{
    return w->property(kAlign).toInt();
}

void SetAlignOf(QWidget *w, int align)
{
    // Values outside 0 to 6 raise ERangeError and leave the control unchanged.
    if (align < 0 || align > 6)
        raiseError(QStringLiteral("Invalid Align value %1").arg(align), QStringLiteral("ERangeError"));
    w->setProperty(kAlign, align);
    // Applied at once on the current parent; a control without one is laid out when SetParentOf
    // places it.
    if (QWidget *p = w->parentWidget())
        AlignLayout::of(p)->apply();
}

// ---- texts ------------------------------------------------------------------------------

QString WidgetText(QWidget *w)
{
    // Order: a quorix Caption, a quorix Text, a window's title, then the Qt class's own text;
    // anything else reads its window title.
    if (HasQuorixProperty(w, "Caption"))
        return w->property("Caption").toString();
    if (HasQuorixProperty(w, "Text"))
        return w->property("Text").toString();
    if (w->isWindow())
        return w->windowTitle();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return w->windowTitle();
}

void SetWidgetText(QWidget *w, const QString &text)
{
    if (HasQuorixProperty(w, "Caption")) {
        w->setProperty("Caption", text);
        return;
    }
    if (HasQuorixProperty(w, "Text")) {
        w->setProperty("Text", text);
        return;
    }
    if (w->isWindow())
        w->setWindowTitle(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setTitle(text);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setPlainText(text);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setPlainText(text);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(text);
    else
        w->setWindowTitle(text);
}

// ---- edits ------------------------------------------------------------------------------

namespace {

QLineEdit *LineEditOf(QWidget *w)
{
    // A combo box gives its line edit, which Qt provides only when the box is editable.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e;
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->lineEdit();
    return nullptr;
}

} // namespace

// Names arrive upper case; an unknown name or a widget that is not an edit reads as 0.
Value EditProperty(ScriptHost &, QWidget *w, const QString &name)
{
    if (name == u"TEXT")
        return Value::fromString(WidgetText(w));
    if (name == u"EDITMASK") {
        if (HasQuorixProperty(w, "EditMask"))
            return Value::fromString(w->property("EditMask").toString());
        QLineEdit *e = LineEditOf(w);
        return Value::fromString(e ? e->inputMask() : QString());
    }
    if (QLineEdit *e = LineEditOf(w)) {
        if (name == u"READONLY")
            return Value::fromBool(e->isReadOnly());
        if (name == u"MAXLENGTH")
            return Value::fromInt(HasQuorixProperty(w, "MaxLength") ? w->property("MaxLength").toInt() : e->maxLength());
        if (name == u"SELSTART")
            return Value::fromInt(e->hasSelectedText() ? e->selectionStart() : e->cursorPosition());
        if (name == u"SELLENGTH")
            return Value::fromInt(e->selectedText().size());
        if (name == u"SELTEXT")
            return Value::fromString(e->selectedText());
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        const QTextCursor c = m->textCursor();
        if (name == u"READONLY")
            return Value::fromBool(m->isReadOnly());
        if (name == u"MAXLENGTH")
            return Value::fromInt(w->property("MaxLength").toInt());
        if (name == u"SELSTART")
            return Value::fromInt(c.selectionStart());
        if (name == u"SELLENGTH")
            return Value::fromInt(c.selectionEnd() - c.selectionStart());
        if (name == u"SELTEXT")
            return Value::fromString(c.selectedText().replace(QChar(0x2029), QLatin1String("\r\n")));
    }
    return Value::fromInt(0);
}

void SetEditProperty(ScriptHost &host, QWidget *w, const QString &name, const Value &v)
{
    if (name == u"TEXT") {
        SetWidgetText(w, TextArg(host, v));
        return;
    }
    if (name == u"EDITMASK") {
        if (HasQuorixProperty(w, "EditMask"))
            w->setProperty("EditMask", TextArg(host, v));
        else if (QLineEdit *e = LineEditOf(w))
            e->setInputMask(TextArg(host, v));
        return;
    }
    if (QLineEdit *e = LineEditOf(w)) {
        if (name == u"READONLY")
            e->setReadOnly(BoolArg(host, v));
        else if (name == u"MAXLENGTH") {
            if (HasQuorixProperty(w, "MaxLength"))
                w->setProperty("MaxLength", int(IntArg(host, v)));
            else
                e->setMaxLength(int(IntArg(host, v)));
        } else if (name == u"SELSTART") {
            // Moving the cursor drops any selection.
            e->setCursorPosition(int(IntArg(host, v)));
        } else if (name == u"SELLENGTH") {
            const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            // The selection starts at the current selection start or cursor: with text "hello" and
            // the cursor at 1, SelLength 3 selects "ell".
            e->setSelection(start, int(IntArg(host, v)));
        } else if (name == u"SELTEXT") {
            e->insert(TextArg(host, v));
        }
        return;
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        QTextCursor c = m->textCursor();
        if (name == u"READONLY")
            m->setReadOnly(BoolArg(host, v));
        else if (name == u"MAXLENGTH")
            w->setProperty("MaxLength", int(IntArg(host, v)));
        else if (name == u"SELSTART") {
            // characterCount includes the document's final paragraph separator, so the last valid
            // position is the text's end.
            c.setPosition(std::clamp(int(IntArg(host, v)), 0, int(m->document()->characterCount() - 1)));
            m->setTextCursor(c);
        } else if (name == u"SELLENGTH") {
            const int start = c.selectionStart();
            c.setPosition(start);
            // The anchor stays at start, so the selection runs from there, clamped to the text.
            c.setPosition(std::clamp(start + int(IntArg(host, v)), 0, int(m->document()->characterCount() - 1)),
                          QTextCursor::KeepAnchor);
            m->setTextCursor(c);
        } else if (name == u"SELTEXT") {
            // Replaces the selection, or inserts at the cursor when there is none.
            c.insertText(TextArg(host, v));
            m->setTextCursor(c);
        }
    }
}

Value EditMethod(ScriptHost &, QWidget *w, const QString &name)
{
    // Procedures return an empty value; only GETTEXTLEN returns a number. Unknown names do
    // nothing.
    if (QLineEdit *e = LineEditOf(w)) {
        if (name == u"CLEAR")
            e->clear();
        else if (name == u"SELECTALL")
            e->selectAll();
        else if (name == u"COPYTOCLIPBOARD")
            e->copy();
        else if (name == u"CUTTOCLIPBOARD")
            e->cut();
        else if (name == u"PASTEFROMCLIPBOARD")
            e->paste();
        else if (name == u"CLEARSELECTION")
            e->del();
        else if (name == u"UNDO")
            e->undo();
        else if (name == u"GETTEXTLEN")
            return Value::fromInt(e->text().size());
        return Value();
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        if (name == u"CLEAR")
            m->clear();
        else if (name == u"SELECTALL")
            m->selectAll();
        else if (name == u"COPYTOCLIPBOARD")
            m->copy();
        else if (name == u"CUTTOCLIPBOARD")
            m->cut();
        else if (name == u"PASTEFROMCLIPBOARD")
            m->paste();
        else if (name == u"CLEARSELECTION")
            m->textCursor().removeSelectedText();
        else if (name == u"UNDO")
            m->undo();
        else if (name == u"GETTEXTLEN")
            return Value::fromInt(m->toPlainText().size());
        return Value();
    }
    // Widgets that are not edits still answer GETTEXTLEN from their displayed text.
    if (name == u"GETTEXTLEN")
        return Value::fromInt(WidgetText(w).size());
    return Value();
}

// ---- fonts ------------------------------------------------------------------------------

Value FontValue(ScriptHost &host, QWidget *w)
{
    // The font value is a reference to the widget's font part, so reads and writes go through the
    // widget each time.
    return Value::fromObject(PartInstance(w, PartFont, nullptr, 0, 0), host.script().findClass(QStringLiteral("TFont")));
}

namespace {

QWidget *FontOwner(void *font)
{
    QObject *o = ObjectOf(font);
    if (!o->isWidgetType())
        raiseError(QStringLiteral("The font belongs to no control"));
    return static_cast<QWidget *>(o);
}

int StyleBits(const QFont &f)
{
    // Bit values follow the script's font style set: bold and underline give 5.
    return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
}

} // namespace

Value FontProperty(ScriptHost &, void *font, const QString &name)
{
    // A Control's font interface takes precedence over the widget's QFont and palette.
    QWidget *w = FontOwner(font);
    Control *c = Control::of(w);
    if (name == u"NAME")
        return Value::fromString(c ? c->readFontName() : w->font().family());
    if (name == u"SIZE")
        return Value::fromInt(c ? c->readFontSize() : w->font().pointSize());
    if (name == u"HEIGHT")
        return Value::fromInt(-std::lround((c ? c->readFontSize() : w->font().pointSize()) * 96 / 72.0));
    if (name == u"COLOR")
        return Value::fromInt(c ? c->readFontColor() : ValueFromColor(w->palette().color(w->foregroundRole())));
    if (name == u"STYLE")
        return SetValue(c ? c->readFontStyle() : StyleBits(w->font()));
    return Value::fromInt(0);
}

void SetFontProperty(ScriptHost &host, void *font, const QString &name, const Value &v)
{
    QWidget *w = FontOwner(font);
    Control *c = Control::of(w);
    if (name == u"NAME") {
        if (c)
            c->writeFontName(TextArg(host, v));
        else {
            QFont f = w->font();
            f.setFamily(TextArg(host, v));
            w->setFont(f);
        }
    } else if (name == u"SIZE" || name == u"HEIGHT") {
        int size = int(IntArg(host, v));
        if (name == u"HEIGHT")
            size = int(std::lround(std::abs(size) * 72 / 96.0));
        // A size that is zero or negative after conversion changes nothing.
        if (size <= 0)
            return;
        if (c)
            c->writeFontSize(size);
        else {
            QFont f = w->font();
            f.setPointSize(size);
            w->setFont(f);
        }
    } else if (name == u"COLOR") {
        if (c)
            c->writeFontColor(int(IntArg(host, v)));
        else {
            QPalette p = w->palette();
            p.setColor(w->foregroundRole(), ColorFromValue(int(IntArg(host, v))));
            w->setPalette(p);
        }
    } else if (name == u"STYLE") {
        // Style bits as in StyleBits: 1 bold, 2 italic, 4 underline, 8 strike-out.
        const int bits = int(SetBits(v));
        if (c)
            c->writeFontStyle(bits);
        else {
            QFont f = w->font();
            f.setBold(bits & 1);
            f.setItalic(bits & 2);
            f.setUnderline(bits & 4);
            f.setStrikeOut(bits & 8);
            w->setFont(f);
        }
    }
}

void AssignFont(ScriptHost &host, void *font, const Value &source)
{
    // Only a font reference is accepted; any other value raises EConvertError.
    if (source.type != pascal::VType::Object || !IsObjectRef(source.obj.ptr) || RefOf(source.obj.ptr).part != PartFont)
        raiseError(QStringLiteral("Cannot assign this object to a TFont"), QStringLiteral("EConvertError"));
    // Copied through the getter and setter, so the same conversions as a script assignment apply;
    // HEIGHT follows from SIZE.
    for (const char *p : {"NAME", "SIZE", "COLOR", "STYLE"}) {
        const QString name = QLatin1String(p);
        SetFontProperty(host, font, name, FontProperty(host, source.obj.ptr, name));
    }
}

// ---- controls created by scripts --------------------------------------------------------

namespace {

// One class a script may create: the control kind, its default size, and whether it gets a tab
// stop.
struct Creatable {
    const char *className;
    ControlKind kind;
    int width, height;
    bool tabStop;
};

const Creatable kCreatable[] = {
    {"TButton", ControlKind::Button, 75, 25, true},
    {"TdbButton", ControlKind::Button, 75, 25, true},
    {"TEdit", ControlKind::Edit, 121, 21, true},
    {"TMaskEdit", ControlKind::Edit, 121, 21, true},
    {"TdbEdit", ControlKind::Edit, 121, 21, true},
    {"TdbEditCount", ControlKind::EditCount, 121, 21, true},
    {"TMemo", ControlKind::Memo, 185, 89, true},
    {"TdbMemo", ControlKind::Memo, 185, 89, true},
    {"TCheckBox", ControlKind::CheckBox, 97, 17, true},
    {"TdbCheckBox", ControlKind::CheckBox, 97, 17, true},
    {"TComboBox", ControlKind::ComboBox, 145, 21, true},
    {"TdbComboBox", ControlKind::ComboBox, 145, 21, true},
    {"TLabel", ControlKind::Label, 31, 13, false},
    {"TdbLabel", ControlKind::Label, 31, 13, false},
    {"TPanel", ControlKind::Panel, 185, 41, false},
    {"TdbPanel", ControlKind::Panel, 185, 41, false},
    {"TGroupBox", ControlKind::GroupBox, 185, 105, false},
    {"TdbGroupBox", ControlKind::GroupBox, 185, 105, false},
    {"TImage", ControlKind::Image, 105, 105, false},
    {"TdbImage", ControlKind::Image, 105, 105, false},
    {"TdbImageDataBase", ControlKind::ImageDataBase, 105, 105, false},
    {"TPageControl", ControlKind::PageControl, 289, 193, true},
    {"TdbPageControl", ControlKind::PageControl, 289, 193, true},
    {"TDateTimePicker", ControlKind::DateTimePicker, 186, 21, true},
    {"TdbDateTimePicker", ControlKind::DateTimePicker, 186, 21, true},
    {"TMonthCalendar", ControlKind::MonthCalendar, 225, 160, true},
    {"TdbMonthCalendar", ControlKind::MonthCalendar, 225, 160, true},
    {"TdbFileToDatabase", ControlKind::FileToDatabase, 121, 21, true},
    {"TNextGrid", ControlKind::StringGrid, 320, 120, true},
    {"TdbStringGridEx", ControlKind::StringGrid, 320, 120, true},
};

} // namespace

QObject *CreateScriptControl(ScriptHost &host, const QString &className, QObject *owner)
{
    const Creatable *what = nullptr;
    for (const Creatable &c : kCreatable) {
        // The class name compares case-insensitively, so "tbutton" creates a TButton.
        if (className.compare(QLatin1String(c.className), Qt::CaseInsensitive) == 0)
            what = &c;
    }
    if (!what)
        raiseError(QStringLiteral("Class %1 cannot be created by a script").arg(className), QStringLiteral("EInvalidOperation"));
    // Until the script gives it a parent the control lies hidden on its owner (or on the main
    // window when it has none), so it goes with that.
    QWidget *holder = ScriptControlHolder(host, owner);
    // An empty element, so every attribute takes its default.
    const FormElement element;
    const AttributeReader attributes(element);
    Expected<QWidget *> created =
        CreateControl(what->kind, holder, attributes, host.mainWindow(), [](const QString &) { return Status(); });
    if (!created || !*created)
        raiseError(QStringLiteral("Cannot create %1: %2").arg(className, created ? QString() : created.error()),
                   QStringLiteral("EInvalidOperation"));
    QWidget *w = *created;
    ApplyCommonAttributes(w, what->kind, attributes);
    // Resized after the common attributes, so the table's size is the one kept.
    w->resize(what->width, what->height);
    // A plain TButton performs no database action; only the Tdb class keeps the default action.
    if (what->kind == ControlKind::Button && !className.startsWith(QLatin1String("Tdb"), Qt::CaseInsensitive)) {
        if (auto *b = qobject_cast<TdbButton *>(w))
            b->setDbActionType(adbNone);
    }
    if (Control *c = Control::of(w); c && what->tabStop)
        c->writeTabStop(true);
    // Adoption hides the control and records its owner; it appears only once SetParentOf places
    // it.
    AdoptScriptObject(host, w, owner);
    return w;
}

QWidget *ScriptControlHolder(ScriptHost &host, QObject *owner)
{
    QWidget *holder = qobject_cast<QWidget *>(owner);
    // A form holds controls on its client area; without an owner widget the main window's client
    // area is used.
    if (auto *form = qobject_cast<TAForm *>(holder))
        holder = form->clientArea();
    if (!holder && host.mainWindow())
        holder = host.mainWindow()->clientArea();
    if (!holder)
        raiseError(QStringLiteral("No window to create the control on"), QStringLiteral("EInvalidOperation"));
    return holder;
}

void AdoptScriptObject(ScriptHost &host, QObject *o, QObject *owner)
{
    // Widgets are hidden until placed; other objects keep any parent they have and otherwise get
    // the owner or the main window.
    if (o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        w->hide();
        w->setProperty(kPendingShow, true);
    } else if (!o->parent()) {
        o->setParent(owner ? owner : static_cast<QObject *>(host.mainWindow()));
    }
    // Recorded for OwnerOf, so the object is a component of the owner wherever its Qt parent lies.
    o->setProperty(kOwner, QVariant::fromValue(owner ? owner : static_cast<QObject *>(host.mainWindow())));
    // Freed with its owner also when its parent lies elsewhere.
    if (owner && o->parent() != owner)
        QObject::connect(owner, &QObject::destroyed, o, [o] { delete o; });
}

} // namespace quorix::script
