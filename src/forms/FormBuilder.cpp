/*
 * Builds the windows that a parsed forms document describes. The first form element configures the
 * existing main window, and each later one becomes a new top-level TAForm. For every form,
 * CreateControls walks the element tree, creates the controls and records each Name in a
 * lower-case set for that form through claimName, so repeated names are caught whatever their
 * case. It also recurses into named windowed controls. Once the controls exist, the code settles
 * tab orders, selects page-control tabs, rebuilds the focus chain and assigns accessible texts, in
 * that order.
 */
#include "forms/FormBuilder.h"

#include "controls/Control.h"
#include "controls/ImageControl.h"
#include "controls/TdbLabel.h"
#include "controls/TdbPageControl.h"
#include "core/Engine.h"
#include "forms/Accessibility.h"
#include "forms/AttributeReader.h"
#include "forms/ControlAttributes.h"
#include "forms/ControlKind.h"
#include "forms/EventWiring.h"
#include "forms/TAForm.h"

#include <algorithm>

namespace quorix {

bool IsValidComponentName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit is accepted only after the first character, so "a1" and "_2" pass while "1a"
        // fails; anything other than ASCII letters, digits and "_", such as "-" or "é", fails at
        // any position.
        if (!letter && !(i > 0 && digit))
            return false;
    }
    return true;
}

FormBuilder::FormBuilder(TAForm *mainWindow, Engine &engine) : m_main(mainWindow), m_engine(engine)
{
    // The main window's own components already hold their names.
    QSet<QString> &taken = m_names[m_main];
    for (QObject *o : m_main->findChildren<QObject *>()) {
        // Objects with Qt's internal "qt_" prefix are skipped; the rest are stored in lower case
        // like the names claimName adds, so "OK" here blocks "ok" in forms.xml.
        if (!o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_")))
            taken.insert(o->objectName().toLower());
    }
}

Status FormBuilder::claimName(const FormElement &element, TAForm *form, const QString &name)
{
    // A control without a name is allowed; it just cannot be found by name.
    if (name.isEmpty())
        return {};
    // Built only when an error is reported; the column is where the element's start tag ends, as
    // the parser records it.
    auto where = [&] {
        return QStringLiteral("%1:%2:%3: element \"%4\"")
            .arg(m_fileName)
            .arg(element.line)
            .arg(element.column)
            .arg(element.name);
    };
    // The forms.xml name is preferred because the main window receives its objectName only after
    // its controls are built.
    const QString formName = m_formNames.value(form, form->objectName());
    if (!IsValidComponentName(name)) {
        return Error{QStringLiteral("%1: the Name \"%2\" is not a valid component name (on the form \"%3\")")
                         .arg(where(), name, formName)};
    }
    QSet<QString> &taken = m_names[form];
    // With one set per form, "Button1" followed by "BUTTON1" on the same form is refused, while
    // the same name on another form is accepted.
    const QString key = name.toLower();
    if (taken.contains(key)) {
        return Error{QStringLiteral("%1: a component named \"%2\" already exists on the form \"%3\"")
                         .arg(where(), name, formName)};
    }
    taken.insert(key);
    return {};
}

Status FormBuilder::Build(const FormsDocument &document)
{
    m_fileName = document.fileName;
    for (size_t i = 0; i < document.forms.size(); ++i) {
        const Status s = i == 0 ? configureMainWindow(document.forms[i]) : buildForm(document.forms[i]);
        if (!s)
            return s;
    }
    return {};
}

namespace {

// Rows 3 and 6 to 18 of the form attributes (colour, translucency, frame, constraints, ...).
void applyFormLook(TAForm *f, const AttributeReader &r, bool withCaption, bool mainWindow)
{
    f->setColor(r.integer(u"Color", f->color()));
    if (withCaption)
        f->setWindowTitle(r.text(u"Caption"));
    // Read once so the same client size can be applied again after the border settings; the main
    // window passes withCaption false, so only the second application reaches it.
    const int clientW = r.integer(u"Width", 640);
    const int clientH = r.integer(u"Height", 480);
    if (withCaption) {
        f->setClientWidth(clientW);
        f->setClientHeight(clientH);
    }
    f->setAlphaBlendValue(r.integer(u"AlphaBlendValue", 255));
    f->setAlphaBlend(r.boolean(u"AlphaBlend", false));
    f->setAutoScroll(r.boolean(u"AutoScroll", false));
    f->setBiDiMode(r.name(u"BiDiMode", names::BiDiMode, bdLeftToRight));
    f->setBorderIcons(r.set(u"BorderIcons", BorderIconNames(), DefaultBorderIcons));
    f->setBorderStyle(r.name(u"BorderStyle", names::FormBorderStyle, bsSingle));
    f->setMaxHeight(r.integer(u"MaxHeight", 0));
    f->setMaxWidth(r.integer(u"MaxWidth", 0));
    f->setMinHeight(r.integer(u"MinHeight", 0));
    f->setMinWidth(r.integer(u"MinWidth", 0));
    f->setCursorCode(r.name(u"Cursor", names::Cursor, 0));
    f->setProperty("KeyPreview", r.boolean(u"KeyPreview", false));
    f->setTransparentColor(r.boolean(u"TransparentColor", false));
    // Sizeable overrides the BorderStyle and BorderIcons read above; without it, bsSizeToolWin is
    // turned into bsSingle.
    if (r.boolean(u"Sizeable", false)) {
        f->setBorderStyle(bsSizeable);
        f->setBorderIcons(biSystemMenu | biMinimize | biMaximize);
    } else if (f->borderStyle() == bsSizeToolWin) {
        f->setBorderStyle(bsSingle);
    }
    // Once more, now that the frame is final.
    f->setClientWidth(clientW);
    f->setClientHeight(clientH);
    f->setVclWindowState(r.name(u"WindowState", names::WindowState, wsNormal));
    static const char *const handlers[] = {"dbOnClick", "dbOnClose", "dbOnDoubleClick",
                                           "dbOnKeyDown", "dbOnKeyPress", "dbOnKeyUp",
                                           "dbOnMouseDown", "dbOnMouseEnter", "dbOnMouseLeave",
                                           "dbOnMouseMove", "dbOnMouseUp", "dbOnResize", "dbOnShow"};
    for (const char *h : handlers)
        f->setProperty(h, r.text(QString::fromLatin1(h)));
    Q_UNUSED(mainWindow);
}

} // namespace

Status FormBuilder::configureMainWindow(const FormElement &element)
{
    const AttributeReader r(element);
    TAForm *main = m_main;
    main->setPosition(r.name(u"Position", names::FormPosition, poScreenCenter));
    main->setClientWidth(r.integer(u"Width", 640));
    main->setClientHeight(r.integer(u"Height", 480));
    m_engine.ScriptEnabled = r.boolean(u"ScriptEnabled", false);
    if (m_engine.ScriptEnabled
        && r.text(u"Directives").contains(QLatin1String("{$MySQL disable_connectdialog}"))) {
        m_engine.MySQLConnectDialogDisabled = true;
    }
    // Registered before CreateControls so that naming errors raised while its controls are built
    // name this form.
    m_formNames.insert(main, element.name);
    if (Status s = CreateControls(main->clientArea(), element, main); !s)
        return s;
    ApplyTabIndexes(main);
    // Caption is set here because applyFormLook skips it for the main window; the object name
    // follows only after the controls have claimed theirs.
    main->setWindowTitle(r.text(u"Caption"));
    main->setObjectName(element.name);
    ConnectFormEvents(main, main);
    applyFormLook(main, r, false, true);
    RebuildFocusChain(main);
    AssignAccessibleTextsIfActive(main);
    return {};
}

Status FormBuilder::buildForm(const FormElement &element)
{
    const AttributeReader r(element);
    // A window of its own: not tied to the active form, with its own task-bar entry.
    auto *form = new TAForm(nullptr);
    // Closing the window then hides it instead of deleting it, so the pointer kept in m_forms
    // stays valid.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->setEventRouter(nullptr);
    // Recorded before any check, so a form that fails validation still reaches the caller through
    // createdForms.
    m_forms.push_back(form);
    if (!element.name.isEmpty() && !IsValidComponentName(element.name)) {
        return Error{QStringLiteral("%1:%2:%3: the form name \"%4\" is not a valid component name")
                         .arg(m_fileName)
                         .arg(element.line)
                         .arg(element.column)
                         .arg(element.name)};
    }
    std::vector<const TAForm *> others(m_forms.begin(), m_forms.end());
    others.push_back(m_main);
    // The new form is already in m_forms and is skipped by pointer; the comparison ignores case,
    // so "Form2" is refused if the main window or an earlier form is named "form2".
    for (const TAForm *other : others) {
        if (other != form && other->objectName().compare(element.name, Qt::CaseInsensitive) == 0) {
            return Error{QStringLiteral("%1:%2:%3: a form named \"%4\" already exists")
                             .arg(m_fileName)
                             .arg(element.line)
                             .arg(element.column)
                             .arg(element.name)};
        }
    }
    form->setObjectName(element.name);
    form->setPosition(r.name(u"Position", names::FormPosition, poScreenCenter));
    applyFormLook(form, r, true, false);
    ConnectFormEvents(form, m_main);
    form->setFocusPolicy(Qt::NoFocus);
    if (Status s = CreateControls(form->clientArea(), element, form); !s)
        return s;
    ApplyTabIndexes(form);
    RebuildFocusChain(form);
    AssignAccessibleTextsIfActive(form);
    return {};
}

Status FormBuilder::CreateControls(QWidget *parent, const FormElement &element, TAForm *form)
{
    struct TabEntry {
        int key;
        Control *control;
    };
    std::vector<TabEntry> tabOrder;
    // The parent's tab sequence, kept here while its controls are added.
    std::vector<Control *> sequence = TabSequence(parent);

    for (const FormElement &child : element.children) {
        const AttributeReader r(child);
        ControlKind kind;
        // An element whose name is no known control kind creates nothing, but its children are
        // still placed below.
        if (ControlKindOfElement(child.name, &kind)) {
            Expected<QWidget *> created = CreateControl(
                kind, parent, r, m_main,
                [&](const QString &name) { return claimName(child, form, name); });
            if (!created)
                return Error{created.error()};
            if (QWidget *w = *created) {
                ApplyCommonAttributes(w, kind, r);
                Control *c = Control::of(w);
                if (c && c->takesTabOrder()) {
                    // Each tab-taking control first takes the next position after those already in
                    // the sequence; the sort below moves it.
                    c->assignTabOrder(int(sequence.size()));
                    sequence.push_back(c);
                    // The key is the text before the first comma of "TabOrder,Name".
                    const QString entry = r.text(u"TabOrder") + QLatin1Char(',') + r.text(u"Name");
                    // If TabOrder contains a comma, only the text before it counts; an absent
                    // TabOrder gives empty text, with 999 passed as DecodeInteger's fallback.
                    tabOrder.push_back({DecodeInteger(QStringView(entry).left(entry.indexOf(QLatin1Char(','))), 999), c});
                }
            }
        }
        // Children go into the windowed child of the same name, whether or not this element
        // created it.
        // (An element without children would add nothing there.)
        const QString name = child.children.empty() ? QString() : child.attribute(u"Name");
        if (name.isEmpty())
            continue;
        // Only the direct children of parent are searched; the first matching non-window control
        // receives the nested elements, and if none matches they are skipped.
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // Labels and images are drawn on their parent and hold no controls.
            if (w && !w->isWindow() && Control::of(w) && !qobject_cast<TdbLabel *>(w)
                && !qobject_cast<ImageControl *>(w)
                && w->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                if (Status s = CreateControls(w, child, form); !s)
                    return s;
                break;
            }
        }
    }

    // Setting the positions in ascending order puts each control on its requested position;
    // a position beyond the siblings puts it last.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const TabEntry &a, const TabEntry &b) { return a.key < b.key; });
    // Example: A, B and C with keys 2, 0 and 1 start as A, B, C and sort to B, C, A. B goes to 0,
    // giving B, A, C; C goes to 1, giving B, C, A; A goes to 2. A key of 999 with three siblings
    // clamps to 3.
    for (const TabEntry &e : tabOrder) {
        sequence.erase(std::find(sequence.begin(), sequence.end(), e.control));
        const int at = std::clamp(e.key, 0, int(sequence.size()));
        sequence.insert(sequence.begin() + at, e.control);
    }
    // Renumbers the whole sequence from 0, including controls that were there before this call.
    for (size_t i = 0; i < sequence.size(); ++i)
        sequence[i]->assignTabOrder(int(i));
    return {};
}

void ApplyTabIndexes(QWidget *form)
{
    for (TdbPageControl *pages : form->findChildren<TdbPageControl *>())
        pages->setActivePageIndex(pages->dbTabIndex());
}

Status LoadForms(TAForm *mainWindow, const QString &fileName, Engine &engine,
                 std::vector<TAForm *> *createdForms)
{
    Expected<FormsDocument> document = ReadFormsXml(fileName);
    if (!document)
        return Error{document.error()};
    FormBuilder builder(mainWindow, engine);
    const Status built = builder.Build(*document);
    // Filled even when Build fails, so the caller gets the forms created before the failure; a
    // read or parse error returns earlier and leaves the vector untouched.
    if (createdForms)
        *createdForms = builder.createdForms();
    return built;
}

} // namespace quorix
