/*
 * Builds each control kind of a form from its element's attributes. CreateControl creates the
 * widget and runs the matching apply function. On success it copies the dbOn handler names and
 * connects the control's events; on failure it deletes the widget and passes the error on. Each
 * apply function hands Name to the caller's NameClaim and stops with that status when the claim
 * refuses it. ApplyCommonAttributes is a separate pass for the font, focus, visibility, cursor,
 * size limits, alignment, bevel, border, colour and hint, each written only for the kinds its
 * table lists.
 */
#include "forms/ControlAttributes.h"

#include "controls/Control.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImage.h"
#include "controls/TdbLabel.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbPageControl.h"
#include "controls/TdbPanel.h"
#include "controls/TdbStringGridEx.h"
#include "forms/AttributeReader.h"
#include "forms/EventWiring.h"

#include <QCheckBox>

namespace quorix {

namespace {

using R = AttributeReader;

// Script handler names: every dbOn attribute the class publishes, stored unchanged.
void applyHandlerNames(QWidget *w, const R &r)
{
    // Works from the element's attribute list rather than the class's properties, so only dbOn
    // attributes the file actually has are set.
    const QMetaObject *mo = w->metaObject();
    for (const auto &[attr, value] : r.element().attributes) {
        if (!attr.startsWith(QLatin1String("dbOn")))
            continue;
        // An attribute whose name is not a declared property of the class is dropped instead of
        // becoming a dynamic property.
        if (mo->indexOfProperty(attr.toLatin1().constData()) >= 0)
            w->setProperty(attr.toLatin1().constData(), value);
    }
}

void setText(QWidget *w, const char *property, const R &r, QStringView attr)
{
    w->setProperty(property, r.text(attr));
}

// When the claim refuses the name the control gets no name, and CreateControl deletes it.
Status applyName(Control *c, const R &r, const NameClaim &claim)
{
    const QString name = r.text(u"Name");
    if (Status s = claim(name); !s)
        return s;
    c->writeName(name);
    return {};
}

// Missing attributes give 0 for position and size, after the integer read clamps them.
void applyGeometry(Control *c, const R &r)
{
    c->writeLeft(r.integer(u"Left", 0));
    c->writeTop(r.integer(u"Top", 0));
    c->writeWidth(r.integer(u"Width", 0));
    c->writeHeight(r.integer(u"Height", 0));
}

// Name, Left, Top, Width, Height, dbAnchors.
Status applyHead(Control *c, const R &r, const NameClaim &claim)
{
    if (Status s = applyName(c, r, claim); !s)
        return s;
    applyGeometry(c, r);
    c->writeAnchors(r.anchors());
    return {};
}

Status applyButton(TdbButton *b, const R &r, const NameClaim &claim)
{
    if (Status s = applyName(b, r, claim); !s)
        return s;
    b->setProperty("Style", r.name(u"Style", names::ButtonStyle, 0));
    b->writeCaption(r.text(u"Caption"));
    b->setDbIconName(r.text(u"dbIconName"));
    b->writeAnchors(r.anchors());
    applyGeometry(b, r);
    // Without a dbActionType the file names, the button keeps the action type it was constructed
    // with.
    if (const auto action = r.optName(u"dbActionType", names::ActionType))
        b->setDbActionType(TActionDbType(*action));
    b->setProperty("Cancel", r.boolean(u"Cancel", false));
    b->setProperty("Default", r.boolean(u"Default", false));
    if (const auto openIn = r.optName(u"dbReportOpenIn", names::ReportOpenIn))
        b->setProperty("dbReportOpenIn", QVariant::fromValue(TReportOpenIn(*openIn)));
    for (const char *p : {"dbGeneralTable", "dbListControls", "dbListFields", "dbListFieldsNames",
                          "dbListFooters", "dbResultControl", "dbFormName"})
        setText(b, p, r, QString::fromLatin1(p));
    // dbSQL is stored after DecodeSqlText, not as the raw attribute text.
    b->setProperty("dbSQL", DecodeSqlText(r.text(u"dbSQL")));
    setText(b, "dbCustomOrderBy", r, u"dbCustomOrderBy");
    setText(b, "dbSortField", r, u"dbSortField");
    b->setProperty("dbSortAsc", r.exact(u"dbSortAsc"));
    b->setProperty("dbConfirmDelete", r.exact(u"dbConfirmDelete"));
    b->setProperty("dbCloseFormAfterSave", r.boolean(u"dbCloseFormAfterSave", true));
    b->setProperty("dbCheckNotNull", r.boolean(u"dbCheckNotNull", true));
    setText(b, "dbReportFile", r, u"dbReportFile");
    b->writeImageAlignment(r.name(u"ImageAlignment", names::ImageAlignment, 0));
    setText(b, "CommandLinkHint", r, u"CommandLinkHint");
    b->setProperty("WordWrap", r.boolean(u"WordWrap", false));
    // Read back after every attribute, so the action decided by the file (or the constructor)
    // decides whether the general table id is reset to -1. This happens for report, report without
    // SQL and save-record buttons.
    const TActionDbType action = b->dbActionType();
    if (action == adbReportNoSQL || action == adbReport || action == adbSaveRecord)
        b->setDbGeneralTableId(-1);
    return {};
}

Status applyEdit(TdbEdit *e, const R &r, const NameClaim &claim)
{
    if (Status s = applyHead(e, r, claim); !s)
        return s;
    // The text is emptied before the other edit properties, and the file's Text is written only
    // after them, so the text is set under the mask, case, length and password settings already in
    // place.
    e->writeText(QString());
    e->writeReadOnly(r.boolean(u"ReadOnly", false));
    e->setProperty("NumbersOnly", r.boolean(u"NumbersOnly", false));
    e->setDbCurrency(r.boolean(u"dbCurrency", false));
    e->setProperty("dbAccuracy", r.integer(u"dbAccuracy", 2));
    setText(e, "dbPrefix", r, u"dbPrefix");
    setText(e, "dbSuffix", r, u"dbSuffix");
    e->setProperty("dbThousandSeparator", r.boolean(u"dbThousandSeparator", false));
    setText(e, "dbDefaultValue", r, u"dbDefaultValue");
    e->writeEditMask(r.text(u"dbEditMask"));
    setText(e, "dbIncremSearch", r, u"dbIncremSearch");
    e->setProperty("dbFilter", r.filter(EditFilterOperators()));
    setText(e, "dbTable", r, u"dbTable");
    setText(e, "dbField", r, u"dbField");
    e->setProperty("AutoSelect", r.boolean(u"AutoSelect", true));
    e->setProperty("AutoSize", r.boolean(u"AutoSize", true));
    e->writeCharCase(r.name(u"CharCase", names::CharCase, ecNormal));
    e->writeMaxLength(r.integer(u"MaxLength", 0));
    // Only the first character of PasswordChar is kept; a missing attribute gives an empty string.
    e->writePasswordChar(r.text(u"PasswordChar").left(1));
    e->writeTextHint(r.text(u"TextHint"));
    e->writeText(r.text(u"Text"));
    return {};
}

Status applyEditCount(TdbEditCount *e, const R &r, const NameClaim &claim)
{
    if (Status s = applyHead(e, r, claim); !s)
        return s;
    // An edit count defaults to read-only, unlike TdbEdit, whose ReadOnly defaults to false.
    e->writeReadOnly(r.boolean(u"ReadOnly", true));
    setText(e, "dbTable", r, u"dbTable");
    e->setProperty("dbBeginValue", r.integer(u"dbBeginValue", 0));
    e->writeText(QString());
    e->setProperty("AutoSelect", r.boolean(u"AutoSelect", true));
    e->setProperty("AutoSize", r.boolean(u"AutoSize", true));
    return {};
}

Status applyMemo(TdbMemo *m, const R &r, const NameClaim &claim)
{
    if (Status s = applyHead(m, r, claim); !s)
        return s;
    m->writeReadOnly(r.boolean(u"ReadOnly", false));
    setText(m, "dbDefaultValue", r, u"dbDefaultValue");
    if (!m->document()->isEmpty())
        m->clear(); // clearing an empty memo still rebuilds its document
    setText(m, "dbTable", r, u"dbTable");
    setText(m, "dbField", r, u"dbField");
    m->setProperty("CharCase", r.name(u"CharCase", names::CharCase, ecNormal));
    m->setProperty("HideSelection", r.boolean(u"HideSelection", true));
    m->setProperty("MaxLength", r.integer(u"MaxLength", 0));
    m->writeScrollBars(r.name(u"ScrollBars", names::ScrollBars, ssNone));
    m->writeText(r.text(u"Text"));
    m->setProperty("WantReturns", r.boolean(u"WantReturns", true));
    m->writeWantTabs(r.boolean(u"WantTabs", false));
    m->writeWordWrap(r.boolean(u"WordWrap", true));
    return {};
}

Status applyCheckBox(TdbCheckBox *c, const R &r, const NameClaim &claim)
{
    if (Status s = applyHead(c, r, claim); !s)
        return s;
    // The caption is set before the name-related fields, and the state after the default state is
    // decided.
    c->writeCaption(r.text(u"Caption"));
    setText(c, "dbIncremSearch", r, u"dbIncremSearch");
    setText(c, "dbTable", r, u"dbTable");
    setText(c, "dbField", r, u"dbField");
    c->writeAllowGrayed(r.exact(u"AllowGrayed"));
    if (const auto state = r.optName(u"dbDefaultState", names::CheckState))
        c->setDbDefaultState(TCheckBoxState(*state));
    // The starting state is the default state, taken from the file when dbDefaultState names one
    // and otherwise from the control as constructed.
    c->writeState(c->dbDefaultState());
    c->setProperty("WordWrap", r.boolean(u"WordWrap", false));
    c->writeAlignment(r.name(u"Alignment", names::CheckBoxAlignment, taRightJustify));
    return {};
}

Status applyDateTimePicker(TdbDateTimePicker *p, const R &r, const NameClaim &claim)
{
    // The checkbox is shown and unchecked while the head is applied. The file's dbDefaultChecked
    // and ShowCheckbox replace both at the end, with ShowCheckbox written last.
    p->writeShowCheckbox(true);
    p->writeChecked(false);
    if (Status s = applyHead(p, r, claim); !s)
        return s;
    p->setDbKind(r.text(u"Kind"));
    const QString format = r.text(u"Format");
    // An empty Format leaves the format the control was constructed with.
    if (!format.isEmpty())
        p->writeFormat(format);
    p->setProperty("dbFilter", r.filter(DateFilterOperators()));
    if (const auto f = r.optName(u"DateFormat", names::DateFormat))
        p->writeDateFormat(*f);
    if (const auto m = r.optName(u"DateMode", names::DateMode))
        p->writeDateMode(*m);
    for (const char *prop : {"dbTable", "dbField", "dbCalendarControl", "dbIncremSearch"})
        setText(p, prop, r, QString::fromLatin1(prop));
    const bool checked = r.boolean(u"dbDefaultChecked", false);
    p->setProperty("dbDefaultChecked", checked);
    // Checked follows dbDefaultChecked, so a new picker opens in its default state.
    p->writeChecked(checked);
    p->setProperty("CalAlignment", r.name(u"CalAlignment", names::CalAlignment, 0));
    p->writeShowCheckbox(r.boolean(u"ShowCheckbox", true));
    return {};
}

Status applyMonthCalendar(TdbMonthCalendar *c, const R &r, const NameClaim &claim)
{
    if (Status s = applyHead(c, r, claim); !s)
        return s;
    c->setProperty("dbFilter", r.filter(DateFilterOperators()));
    for (const char *prop : {"dbTable", "dbField", "dbIncremSearch"})
        setText(c, prop, r, QString::fromLatin1(prop));
    c->setProperty("AutoSize", r.boolean(u"AutoSize", false));
    c->writeBorderWidth(r.integer(u"BorderWidth", 0));
    c->setProperty("MaxSelectRange", r.integer(u"MaxSelectRange", 31));
    c->setProperty("MultiSelect", r.boolean(u"MultiSelect", false));
    c->setProperty("ShowToday", r.boolean(u"ShowToday", true));
    c->setProperty("ShowTodayCircle", r.boolean(u"ShowTodayCircle", true));
    c->writeWeekNumbers(r.boolean(u"WeekNumbers", false));
    return {};
}

Status applyComboBox(TdbComboBox *c, const R &r, const NameClaim &claim)
{
    // The caption is emptied before the head is applied; no attribute sets it again here.
    c->setProperty("Caption", QString());
    if (Status s = applyHead(c, r, claim); !s)
        return s;
    setText(c, "dbForeignKey", r, u"dbForeignKey");
    setText(c, "dbField", r, u"dbField");
    c->setProperty("dbDefaultID", r.integer(u"dbDefaultID", 0));
    // A DropDownCount of 0 or below still shows one item; e.g. 0 gives 1, and a missing count
    // gives 8.
    c->setMaxVisibleItems(std::max(1, r.integer(u"DropDownCount", 8)));
    setText(c, "dbParentCombo", r, u"dbParentCombo");
    setText(c, "dbFilter", r, u"dbFilter");
    c->setProperty("dbSort", r.boolean(u"dbSort", false));
    setText(c, "dbIncremSearch", r, u"dbIncremSearch");
    c->setProperty("AutoCloseUp", r.boolean(u"AutoCloseUp", false));
    c->setProperty("AutoComplete", r.boolean(u"AutoComplete", true));
    c->setProperty("AutoCompleteDelay", r.integer(u"AutoCompleteDelay", 500));
    c->setProperty("AutoDropDown", r.boolean(u"AutoDropDown", false));
    c->setProperty("CharCase", r.name(u"CharCase", names::CharCase, ecNormal));
    c->setProperty("MaxLength", r.integer(u"MaxLength", 0));
    c->writeStyle(r.name(u"Style", names::ComboStyle, csDropDownList));
    c->setProperty("MultiSelect", r.boolean(u"MultiSelect", false));
    c->setProperty("FirstEmptyItem", r.boolean(u"FirstEmptyItem", true));
    c->setPlaceholderText(r.text(u"TextHint"));
    return {};
}

Status applyStringGrid(TdbStringGridEx *g, const R &r, const NameClaim &claim)
{
    // Options and appearance options start from the defaults, decoded from empty text, together
    // with grid line style 2 and the window-text highlight colour. The grid holds these values
    // while the head is applied; the file's own values are written further down.
    g->writeOptions(int(DecodeSet(u"", GridOptionNames(), DefaultGridOptions)));
    g->setProperty("AppearanceOptions", int(DecodeSet(u"", GridAppearanceOptionNames(),
                                                      DefaultGridAppearanceOptions)));
    g->setProperty("GridLinesStyle", 2);
    g->writeHighlightedTextColor(clWindowText);
    if (Status s = applyHead(g, r, claim); !s)
        return s;
    // Default row height is written right after the head, before the column, footer and header
    // settings.
    g->writeDefaultRowHeight(r.integer(u"DefaultRowHeight", 18));
    for (const char *prop : {"dbGeneralTable", "dbListFields", "dbListFieldsNames", "dbListFooters", "dbFilter"})
        setText(g, prop, r, QString::fromLatin1(prop));
    g->setProperty("dbAutoExecute", r.boolean(u"dbAutoExecute", false));
    setText(g, "dbCustomOrderBy", r, u"dbCustomOrderBy");
    setText(g, "dbSortField", r, u"dbSortField");
    g->setProperty("dbSortAsc", r.exact(u"dbSortAsc"));
    setText(g, "dbIncremSearch", r, u"dbIncremSearch");
    // AppearanceOptions is written a second time here, now from the file's text with the same
    // default.
    g->setProperty("AppearanceOptions",
                   r.set(u"AppearanceOptions", GridAppearanceOptionNames(), DefaultGridAppearanceOptions));
    g->setAutoScroll(r.boolean(u"AutoScroll", false));
    setText(g, "Caption", r, u"Caption");
    g->setProperty("EnableVisualStyles", r.boolean(u"EnableVisualStyles", true));
    g->setProperty("FixedCols", r.integer(u"FixedCols", 0));
    g->setProperty("FooterSize", r.integer(u"FooterSize", 18));
    g->setProperty("GridLinesColor", r.integer(u"GridLinesColor", clBtnFace));
    g->setProperty("GridLinesStyle", r.name(u"GridLinesStyle", names::GridLinesStyle, 2));
    g->setProperty("GridStyle", r.name(u"GridStyle", names::GridStyle, 0));
    g->writeHeaderSize(r.integer(u"HeaderSize", 18));
    g->setProperty("HeaderStyle", r.name(u"HeaderStyle", names::HeaderStyle, 0));
    g->writeHideScrollBar(r.boolean(u"HideScrollBar", true));
    g->writeHighlightedTextColor(r.integer(u"HighlightedTextColor", clWindowText));
    g->setProperty("HomeEndBehaviour", r.name(u"HomeEndBehaviour", names::HomeEndBehaviour, 0));
    g->setProperty("InactiveSelectionColor", r.integer(u"InactiveSelectionColor", clBtnFace));
    g->setProperty("InputSize", r.integer(u"InputSize", 16));
    g->setProperty("KeepUserSort", r.boolean(u"KeepUserSort", false));
    g->setProperty("MouseWheelEnabled", r.boolean(u"MouseWheelEnabled", true));
    // Options likewise replace the defaults written before the head.
    g->writeOptions(r.set(u"Options", GridOptionNames(), DefaultGridOptions));
    g->setProperty("ReadOnly", r.boolean(u"ReadOnly", false));
    g->writeSelectionColor(r.integer(u"SelectionColor", clHighlight));
    g->setProperty("SelectionMoveDirection", r.name(u"SelectionMoveDirection", names::SelectionMoveDirection, 2));
    g->setProperty("SortedStyle", r.name(u"SortedStyle", names::SortedStyle, 0));
    g->setProperty("TabLeaveControl", r.boolean(u"TabLeaveControl", true));
    g->setProperty("WantReturns", r.boolean(u"WantReturns", false));
    g->setProperty("WantTabs", r.boolean(u"WantTabs", false));
    for (const char *prop : {"AllowCreate", "AllowCreateEmpty", "AllowEdit", "AllowDelete"})
        g->setProperty(prop, r.boolean(QString::fromLatin1(prop), false));
    // a new grid shows five numbered columns until its first search builds its own
    for (int i = 0; i < 5; ++i)
        g->addColumn(ColumnKind::RowNumber);
    return {};
}

Status applyLabel(TdbLabel *l, const R &r, const NameClaim &claim)
{
    // AutoSize and WordWrap are written before the name, caption and geometry, so the caption is
    // laid out under them.
    l->writeAutoSize(r.boolean(u"AutoSize", false));
    l->setWordWrap(r.boolean(u"WordWrap", false));
    if (Status s = applyName(l, r, claim); !s)
        return s;
    l->writeCaption(r.text(u"Caption"));
    applyGeometry(l, r);
    // A label that sizes itself keeps fitting its caption whatever size the file gives.
    if (l->readAutoSize())
        l->writeAutoSize(true);
    l->writeAnchors(r.anchors());
    l->writeLayout(r.name(u"Layout", names::Layout, tlTop));
    l->writeTransparent(r.boolean(u"Transparent", true));
    return {};
}

Status applyPanel(TdbPanel *p, const R &r, const NameClaim &claim)
{
    if (Status s = applyHead(p, r, claim); !s)
        return s;
    // The caption is emptied before the file's values and set from Caption again after AutoSize
    // and the bevel and border widths.
    p->writeCaption(QString());
    p->setProperty("AutoSize", r.boolean(u"AutoSize", false));
    p->writeBevelWidth(r.integer(u"BevelWidth", 0));
    p->writeBorderWidth(r.integer(u"BorderWidth", 0));
    p->writeCaption(r.text(u"Caption"));
    p->writeShowCaption(r.boolean(u"ShowCaption", false));
    p->writeVerticalAlignment(r.name(u"VerticalAlignment", names::VerticalAlignment, taVerticalCenter));
    return {};
}

Status applyGroupBox(TdbGroupBox *g, const R &r, const NameClaim &claim)
{
    if (Status s = applyName(g, r, claim); !s)
        return s;
    g->setTitle(r.text(u"Caption"));
    applyGeometry(g, r);
    g->writeAnchors(r.anchors());
    return {};
}

Status applyPageControl(TdbPageControl *p, const R &r, const NameClaim &claim)
{
    if (Status s = applyName(p, r, claim); !s)
        return s;
    applyGeometry(p, r);
    if (const auto style = r.optName(u"Style", names::TabStyle))
        p->writeStyle(*style);
    if (const auto position = r.optName(u"TabPosition", names::TabPosition))
        p->writeTabPosition(*position);
    p->writeAnchors(r.anchors());
    for (const char *prop : {"HotTrack", "Multiline", "RaggedRight", "ScrollOpposite"})
        p->setProperty(prop, r.boolean(QString::fromLatin1(prop), false));
    p->setProperty("dbTabIndex", r.integer(u"TabIndex", 0));
    return {};
}

// Puts every sheet whose wanted position (its Tag) is k at position k, for k = 0, 1, ...
void orderSheets(TdbPageControl *pages)
{
    // For each position k, every page is scanned and a sheet tagged k is moved to k. Moves shift
    // later indexes, so a page can be seen again under a new index. For example, sheets A, B, C
    // tagged 2, 0, 1 become B, A, C after k = 0 and B, C, A after k = 1. A tag outside 0..n-1
    // never matches, so that sheet stays where the other moves leave it.
    const int n = pages->pageCount();
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j) {
            if (TdbTabSheet *sheet = pages->page(j); sheet && sheet->readTag() == k)
                pages->movePage(sheet, k);
            // Runs for every j, so the active page ends as the last one, n-1, whenever there are
            // pages.
            pages->setActivePageIndex(j);
        }
    }
}

// The sheet is already a page of its control here, since CreateControl adds it before calling
// this.
Status applyTabSheet(TdbTabSheet *t, const R &r, const NameClaim &claim)
{
    if (Status s = applyName(t, r, claim); !s)
        return s;
    t->writeCaption(r.text(u"Caption"));
    // PageIndex becomes the Tag, and the whole control is reordered each time a sheet is added, so
    // sheets read in any order end sorted by PageIndex.
    t->writeTag(r.integer(u"PageIndex", 0));
    orderSheets(t->pageControl());
    t->writeTabVisible(r.boolean(u"TabVisible", true));
    return {};
}

void applyImageCommon(ImageControl *i, const R &r)
{
    // Proportional, Stretch and Transparent take exact flag reads, while AutoSize and Center take
    // booleans with a default.
    i->writeProportional(r.exact(u"Proportional"));
    i->writeStretch(r.exact(u"Stretch"));
    i->setProperty("Transparent", r.exact(u"Transparent"));
    i->writeLeft(r.integer(u"Left", 0));
    i->writeTop(r.integer(u"Top", 0));
    i->writeHeight(r.integer(u"Height", 0));
    i->writeWidth(r.integer(u"Width", 0));
    i->writeAnchors(r.anchors());
}

Status applyImage(TdbImage *i, const R &r, const NameClaim &claim)
{
    if (Status s = applyName(i, r, claim); !s)
        return s;
    setText(i, "dbFileName", r, u"dbFileName");
    applyImageCommon(i, r);
    i->writeAutoSize(r.boolean(u"AutoSize", false));
    i->writeCenter(r.boolean(u"Center", false));
    return {};
}

Status applyImageDataBase(TdbImageDataBase *i, const R &r, const NameClaim &claim)
{
    if (Status s = applyName(i, r, claim); !s)
        return s;
    setText(i, "dbTable", r, u"dbTable");
    setText(i, "dbField", r, u"dbField");
    applyImageCommon(i, r);
    setText(i, "dbCopyTo", r, u"dbCopyTo");
    if (const auto type = r.optName(u"dbType", names::ImageFileType))
        i->setProperty("dbType", QVariant::fromValue(TTypeFileDatabase(*type)));
    i->writeAutoSize(r.boolean(u"AutoSize", false));
    i->writeCenter(r.boolean(u"Center", false));
    i->setProperty("EnablePreview", r.boolean(u"EnablePreview", true));
    i->setProperty("dbShowButtons", r.boolean(u"ShowButtons", true));
    return {};
}

Status applyFileToDatabase(TdbFileToDatabase *f, const R &r, const NameClaim &claim)
{
    if (Status s = applyName(f, r, claim); !s)
        return s;
    // Only Left, Top and Width are read; the height stays as the control sets it.
    f->writeLeft(r.integer(u"Left", 0));
    f->writeTop(r.integer(u"Top", 0));
    f->writeWidth(r.integer(u"Width", 0));
    f->writeAnchors(r.anchors());
    f->setLeftButtonVisible(true);
    f->setRightButtonVisible(true);
    f->writeText(QString());
    f->writeShowHint(true);
    // Button hints are refreshed here and once more at the end of ApplyCommonAttributes, after
    // Hint and ShowHint are written.
    f->updateButtonHints();
    for (const char *prop : {"dbTable", "dbField", "dbCopyTo"})
        setText(f, prop, r, QString::fromLatin1(prop));
    if (const auto type = r.optName(u"dbType", names::FileType))
        f->setProperty("dbType", QVariant::fromValue(TTypeFileDatabase(*type)));
    f->setProperty("AutoSelect", r.boolean(u"AutoSelect", true));
    f->setProperty("AutoSize", r.boolean(u"AutoSize", true));
    f->writeCharCase(r.name(u"CharCase", names::CharCase, ecNormal));
    f->setProperty("HideSelection", r.boolean(u"HideSelection", true));
    f->writeMaxLength(r.integer(u"MaxLength", 0));
    // Read-only by default, unlike TdbEdit; the text itself is written last, after TextHint.
    f->writeReadOnly(r.boolean(u"ReadOnly", true));
    f->writeTextHint(r.text(u"TextHint"));
    f->writeText(r.text(u"Text"));
    return {};
}

template<typename T>
Expected<QWidget *> finish(T *control, Status applied)
{
    if (!applied) {
        delete control;
        return Error{applied.error()};
    }
    return static_cast<QWidget *>(control);
}

} // namespace

Expected<QWidget *> CreateControl(ControlKind kind, QWidget *parent, const AttributeReader &r,
                                  TAForm *mainWindow, const NameClaim &claim)
{
    // Starts as a null widget, which the check after the switch treats as nothing to wire.
    Expected<QWidget *> created = static_cast<QWidget *>(nullptr);
    switch (kind) {
    case ControlKind::Button: { auto *c = new TdbButton(parent); created = finish(c, applyButton(c, r, claim)); break; }
    case ControlKind::Edit: { auto *c = new TdbEdit(parent); created = finish(c, applyEdit(c, r, claim)); break; }
    case ControlKind::EditCount: { auto *c = new TdbEditCount(parent); created = finish(c, applyEditCount(c, r, claim)); break; }
    case ControlKind::Memo: { auto *c = new TdbMemo(parent); created = finish(c, applyMemo(c, r, claim)); break; }
    case ControlKind::CheckBox: { auto *c = new TdbCheckBox(parent); created = finish(c, applyCheckBox(c, r, claim)); break; }
    case ControlKind::DateTimePicker: { auto *c = new TdbDateTimePicker(parent); created = finish(c, applyDateTimePicker(c, r, claim)); break; }
    case ControlKind::MonthCalendar: { auto *c = new TdbMonthCalendar(parent); created = finish(c, applyMonthCalendar(c, r, claim)); break; }
    case ControlKind::ComboBox: { auto *c = new TdbComboBox(parent); created = finish(c, applyComboBox(c, r, claim)); break; }
    case ControlKind::StringGrid: { auto *c = new TdbStringGridEx(parent); created = finish(c, applyStringGrid(c, r, claim)); break; }
    case ControlKind::Label: { auto *c = new TdbLabel(parent); created = finish(c, applyLabel(c, r, claim)); break; }
    case ControlKind::Panel: { auto *c = new TdbPanel(parent); created = finish(c, applyPanel(c, r, claim)); break; }
    case ControlKind::GroupBox: { auto *c = new TdbGroupBox(parent); created = finish(c, applyGroupBox(c, r, claim)); break; }
    case ControlKind::PageControl: { auto *c = new TdbPageControl(parent); created = finish(c, applyPageControl(c, r, claim)); break; }
    case ControlKind::TabSheet: {
        auto *pages = qobject_cast<TdbPageControl *>(parent);
        // A tab sheet whose parent is not a page control creates nothing and returns a null
        // widget, not an error.
        if (!pages)
            return static_cast<QWidget *>(nullptr);
        auto *c = new TdbTabSheet(pages);
        // The sheet is added before the attributes are applied because applyTabSheet reorders the
        // control's pages, including this one; on failure it is removed from the pages before it
        // is deleted.
        pages->addPage(c);
        Status applied = applyTabSheet(c, r, claim);
        if (!applied) {
            pages->removePage(c);
            delete c;
            return Error{applied.error()};
        }
        created = static_cast<QWidget *>(c);
        break;
    }
    case ControlKind::Image: { auto *c = new TdbImage(parent); created = finish(c, applyImage(c, r, claim)); break; }
    case ControlKind::ImageDataBase: { auto *c = new TdbImageDataBase(parent); created = finish(c, applyImageDataBase(c, r, claim)); break; }
    case ControlKind::FileToDatabase: { auto *c = new TdbFileToDatabase(parent); created = finish(c, applyFileToDatabase(c, r, claim)); break; }
    }
    // Handler names and events are wired only for a control that was built without error.
    if (created && *created) {
        applyHandlerNames(*created, r);
        ConnectControlEvents(*created, kind, mainWindow);
    }
    return created;
}

namespace {

// Kinds that read FontName, FontSize, FontColor and FontStyle; every other kind keeps its own
// font.
bool hasFontRow(ControlKind k)
{
    switch (k) {
    case ControlKind::Button: case ControlKind::ComboBox: case ControlKind::Edit:
    case ControlKind::EditCount: case ControlKind::Memo: case ControlKind::CheckBox:
    case ControlKind::DateTimePicker: case ControlKind::StringGrid: case ControlKind::Label:
    case ControlKind::GroupBox: case ControlKind::PageControl: case ControlKind::FileToDatabase:
        return true;
    default:
        return false;
    }
}

// Every kind takes TabStop except labels, tab sheets and the two image kinds.
bool hasTabRows(ControlKind k)
{
    switch (k) {
    case ControlKind::Label: case ControlKind::TabSheet: case ControlKind::Image:
    case ControlKind::ImageDataBase:
        return false;
    default:
        return true;
    }
}

// Kinds that take the Alignment property with left-justify as default.
bool hasAlignmentRow(ControlKind k)
{
    return k == ControlKind::Label || k == ControlKind::Edit || k == ControlKind::EditCount
        || k == ControlKind::Memo || k == ControlKind::Panel || k == ControlKind::FileToDatabase;
}

// Kinds that take BevelInner, BevelOuter and BevelKind.
bool hasBevelRows(ControlKind k)
{
    return k == ControlKind::Edit || k == ControlKind::EditCount || k == ControlKind::Memo
        || k == ControlKind::ComboBox || k == ControlKind::DateTimePicker
        || k == ControlKind::Panel || k == ControlKind::FileToDatabase;
}

// Kinds that take a BorderStyle property.
bool hasBorderStyleRow(ControlKind k)
{
    return k == ControlKind::Edit || k == ControlKind::EditCount || k == ControlKind::Memo
        || k == ControlKind::Panel || k == ControlKind::FileToDatabase;
}

// The colour default of the classes that read Color; nullopt for the others.
std::optional<int> colorDefault(ControlKind k)
{
    switch (k) {
    case ControlKind::Label: case ControlKind::Panel:
        return clBtnFace;
    case ControlKind::Edit: case ControlKind::EditCount: case ControlKind::Memo:
    case ControlKind::ComboBox: case ControlKind::StringGrid: case ControlKind::FileToDatabase:
        return clWindow;
    default:
        return std::nullopt;
    }
}

} // namespace

void ApplyCommonAttributes(QWidget *w, ControlKind kind, const AttributeReader &r)
{
    // A widget that Control::of does not recognise gets no common attributes at all.
    Control *c = Control::of(w);
    if (!c)
        return;
    if (hasFontRow(kind)) {
        c->writeFontName(r.text(u"FontName"));
        // A missing FontSize gives 8 and a missing FontColor gives black.
        c->writeFontSize(r.integer(u"FontSize", 8));
        c->writeFontColor(r.integer(u"FontColor", clBlack));
        c->writeFontStyle(DecodeFontStyle(r.text(u"FontStyle")));
        // An edit keeps its starting font colour and style. They are read back from the control
        // after writing, so they hold what the control actually took.
        if (kind == ControlKind::Edit) {
            w->setProperty("dbDefaultFontColor", c->readFontColor());
            w->setProperty("dbDefaultFontStyle", c->readFontStyle());
        }
    }
    if (hasTabRows(kind))
        c->writeTabStop(r.exact(u"TabStop"));
    c->writeEnabled(r.boolean(u"dbEnabled", true));
    // Tab sheets skip dbVisible; their visibility comes from TabVisible in applyTabSheet.
    if (kind != ControlKind::TabSheet)
        c->writeVisible(r.boolean(u"dbVisible", true));
    const int cursor = r.name(u"Cursor", names::Cursor, 0);
    c->writeCursor(cursor);
    // An edit also keeps its starting cursor as dbDefaultCursor.
    if (kind == ControlKind::Edit)
        w->setProperty("dbDefaultCursor", cursor);
    c->writeBiDiMode(r.name(u"BiDiMode", names::BiDiMode, bdLeftToRight));
    c->writeMaxHeight(r.integer(u"MaxHeight", 0));
    c->writeMinHeight(r.integer(u"MinHeight", 0));
    c->writeMaxWidth(r.integer(u"MaxWidth", 0));
    c->writeMinWidth(r.integer(u"MinWidth", 0));
    if (hasAlignmentRow(kind))
        w->setProperty("Alignment", r.name(u"Alignment", names::Alignment, taLeftJustify));
    if (hasBevelRows(kind)) {
        // Panels default to no inner bevel and a raised outer one; the other kinds default to
        // raised inner and lowered outer.
        const bool panel = kind == ControlKind::Panel;
        w->setProperty("BevelInner", r.name(u"BevelInner", names::Bevel, panel ? bvNone : bvRaised));
        w->setProperty("BevelOuter", r.name(u"BevelOuter", names::Bevel, panel ? bvRaised : bvLowered));
        w->setProperty("BevelKind", r.name(u"BevelKind", names::BevelKind, 0));
    }
    if (hasBorderStyleRow(kind)) {
        // The default border is none for panels and single for the other kinds in the list.
        w->setProperty("BorderStyle", r.name(u"BorderStyle", names::ControlBorderStyle,
                                             kind == ControlKind::Panel ? bsNone : bsSingle));
    }
    // Only kinds with a colour default read Color; for the rest it is not written.
    if (const auto color = colorDefault(kind))
        c->writeColor(r.integer(u"Color", *color));
    c->writeHint(r.text(u"Hint"));
    c->writeShowHint(r.boolean(u"ShowHint", false));
    // Refreshed again now that the hint and ShowHint have been written.
    if (kind == ControlKind::FileToDatabase)
        static_cast<TdbFileToDatabase *>(w)->updateButtonHints();
}

} // namespace quorix
