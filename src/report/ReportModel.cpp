/*
 * Builds a ReportModel from a parsed template tree. Builder walks the tree from the root to pages,
 * then bands, then views, reading attributes through a Reader that records every name it asks for.
 * checkAttributes then reports each attribute that was neither read nor on the quiet lists.
 * Unknown node names and attributes go into model.unknown once each, in the order first met.
 * Compile errors go into expressionErrors, and aggregates found in view texts are registered in
 * model.aggregates with their page and band. Numbers accept a comma as the decimal separator, and
 * most values are clamped or replaced by defaults when out of range. LoadReport adds file loading
 * and prints the collected problems to stderr.
 */
#include "report/ReportModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace quorix::report {

namespace {

// The copy is made because replace() changes its string. For example, "12,5" reads as 12.5, while
// text that is not numeric, or is infinite or NaN, gives the fallback.
double Number(const QString &text, double fallback)
{
    bool ok = false;
    const double d = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(d) ? d : fallback;
}

// The comparison ignores case, and any other text, empty included, gives the fallback.
bool Bool(const QString &text, bool fallback)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

// Attributes that carry nothing the engine prints, read quietly.
const QSet<QString> &QuietAttributes()
{
    // Names are stored in lower case, as every lookup lowercases the attribute name first.
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char *name :
             {"Name", "Left", "Top", "Width", "Height", "Visible", "Restrictions", "ShiftMode", "Tag",
              "TagStr", "Cursor", "Hint", "Printable", "Description", "ParentFont", "Align",
              "GroupIndex", "Anchors", "URL", "CharSpacing", "Clipped", "ParagraphGap", "Wysiwyg",
              "UseDefaultCharset", "AllowHTMLTags", "AutoWidth", "Underlines", "WordBreak",
              "RTLReading", "SuppressRepeated", "FlowTo", "ExpressionDelimiters", "Version",
              "DotMatrixReport", "IniFile", "ScriptLanguage", "ScriptText.Text", "StoreInDFM",
              "OldStyleProgress", "PropData", "PaperSize", "ColumnWidth", "ColumnPositions.Text",
              "HGuides.Text", "VGuides.Text", "TitleBeforeHeader", "PrintOnPreviousPage",
              "MirrorMargins", "LargeDesignHeight", "Duplex", "EndlessHeight", "EndlessWidth",
              "Bin", "BinOtherPages", "Columns", "ColumnGap", "AllowSplit", "OutlineText",
              "PrintIfDetailEmpty", "PrintChildIfInvisible", "Filter", "FooterAfterEach",
              "KeepFooter", "KeepHeader", "KeepGroupTogether", "ResetPageNumbers", "SortType",
              "DrillDown", "KeepChild", "OutlineExpand", "DataSet", "HightQuality", "Transparent",
              "TransparentColor", "IsImageIndex", "ImageIndex", "Curve", "ShowText",
              "BackPicture.PropData", "PrintOnParent", "Editable", "Processing.ProcessAt",
              "Duplicates", "Fill.ForeColor", "Fill.Style", "Fill.BackColor", "VertAlign",
              "LockAspectRatio", "Fill.Gradient.StartColor", "Fill.Gradient.EndColor",
              "Frame.DropShadow", "Frame.ShadowWidth", "Frame.ShadowColor", "Frame.LeftLine.Width",
              "Frame.RightLine.Width", "Frame.TopLine.Width", "Frame.BottomLine.Width",
              "BrushStyle", "Curve", "ShapeKind"})
            s.insert(QString::fromLatin1(name).toLower());
        return s;
    }();
    return set;
}

// These entries are prefixes of lowercased names, so for example every "formats.*" attribute, or
// any name starting with "xmlns", counts as quiet.
const QStringList &QuietPrefixes()
{
    static const QStringList list = {
        QStringLiteral("previewoptions."), QStringLiteral("printoptions."),
        QStringLiteral("reportoptions."), QStringLiteral("engineoptions."),
        QStringLiteral("highlight."), QStringLiteral("font.charset"), QStringLiteral("xmlns"),
        QStringLiteral("formats."), QStringLiteral("highlights.")};
    return list;
}

class Builder {
public:
    explicit Builder(ReportModel &model) : m_model(model) {}

    // The set removes duplicates, while the list keeps the order in which each name was first
    // reported.
    void unknown(const QString &what)
    {
        if (!m_unknownSeen.contains(what)) {
            m_unknownSeen.insert(what);
            m_model.unknown << what;
        }
    }

    // Notes the attributes of a node the engine has not read.
    void checkAttributes(const TemplateNode &node, const QSet<QString> &read)
    {
        // An attribute is reported as Node.Attribute in its original case, and only when it was
        // not read, not quiet and matches no quiet prefix.
        for (const auto &a : node.attributes) {
            const QString lower = a.first.toLower();
            if (read.contains(lower) || QuietAttributes().contains(lower))
                continue;
            if (std::any_of(QuietPrefixes().begin(), QuietPrefixes().end(),
                            [&](const QString &p) { return lower.startsWith(p); }))
                continue;
            unknown(node.name + u'.' + a.first);
        }
    }

    // Reader's text() records every lowercased name it is asked for, even when the attribute is
    // absent. number() and boolean() go through text(), so they record their names too, while
    // has() records nothing.
    struct Reader {
        const TemplateNode &node;
        QSet<QString> read;
        QString text(const char *name, const QString &fallback = {})
        {
            const QString n = QString::fromLatin1(name);
            read.insert(n.toLower());
            return node.attribute(n, fallback);
        }
        double number(const char *name, double fallback)
        {
            return Number(text(name), fallback);
        }
        bool boolean(const char *name, bool fallback) { return Bool(text(name), fallback); }
        bool has(const char *name) const { return node.has(QString::fromLatin1(name)); }
    };

    // Sides are bits: left 1, right 2, top 4, bottom 8. The set "[ftLeft,ftTop]" gives 5, and a
    // numeric value keeps only its low four bits. The set form ORs into the sides already present.
    void readFrame(Reader &r, FrameDef &frame)
    {
        const QString typ = r.text("Frame.Typ");
        // Frame.Typ is a number (bits) or a set such as "[ftLeft,ftTop]".
        bool ok = false;
        const int bits = typ.toInt(&ok);
        if (ok) {
            frame.sides = bits & 15;
        } else {
            if (typ.contains(QLatin1String("ftLeft")))
                frame.sides |= 1;
            if (typ.contains(QLatin1String("ftRight")))
                frame.sides |= 2;
            if (typ.contains(QLatin1String("ftTop")))
                frame.sides |= 4;
            if (typ.contains(QLatin1String("ftBottom")))
                frame.sides |= 8;
        }
        // The width defaults to 1 and is kept within 0..100. A style name not listed below leaves
        // frame.style as it was.
        frame.width = std::clamp(r.number("Frame.Width", 1), 0.0, 100.0);
        frame.color = ColorFromDelphi(r.text("Frame.Color"), Qt::black);
        const QString style = r.text("Frame.Style");
        if (style == QLatin1String("fsDash"))
            frame.style = Qt::DashLine;
        else if (style == QLatin1String("fsDot"))
            frame.style = Qt::DotLine;
        else if (style == QLatin1String("fsDashDot"))
            frame.style = Qt::DashDotLine;
        else if (style == QLatin1String("fsDashDotDot"))
            frame.style = Qt::DashDotDotLine;
    }

    // Font.Height is used by absolute value, and when absent it defaults to the current height.
    // Font.Size is in points and overrides it: 10 points gives int(10*96/72 + 0.5) = 13. Both are
    // kept within 1..1000.
    void readFont(Reader &r, FontDef &font)
    {
        font.family = r.text("Font.Name", font.family);
        const double height = r.number("Font.Height", -font.pixelHeight);
        font.pixelHeight = std::clamp(int(std::abs(height)), 1, 1000);
        if (r.has("Font.Size"))
            font.pixelHeight = std::clamp(int(r.number("Font.Size", 10) * 96 / 72 + 0.5), 1, 1000);
        font.color = ColorFromDelphi(r.text("Font.Color"), Qt::black);
        const QString style = r.text("Font.Style");
        bool ok = false;
        const int bits = style.toInt(&ok);
        // Numeric style bits are bold 1, italic 2, underline 4, strikeout 8. Otherwise the style
        // text is searched for each name.
        if (ok) {
            font.bold = bits & 1;
            font.italic = bits & 2;
            font.underline = bits & 4;
            font.strikeOut = bits & 8;
        } else {
            font.bold = style.contains(QLatin1String("fsBold"));
            font.italic = style.contains(QLatin1String("fsItalic"));
            font.underline = style.contains(QLatin1String("fsUnderline"));
            font.strikeOut = style.contains(QLatin1String("fsStrikeOut"));
        }
    }

    std::optional<ViewDef> readView(const TemplateNode &node, const BandDef &band, int pageIndex)
    {
        static const QHash<QString, ViewKind> kinds = {
            {QStringLiteral("TfrxMemoView"), ViewKind::Memo},
            {QStringLiteral("TfrxSysMemoView"), ViewKind::SysMemo},
            {QStringLiteral("TfrxPictureView"), ViewKind::Picture},
            {QStringLiteral("TfrxLineView"), ViewKind::Line},
            {QStringLiteral("TfrxShapeView"), ViewKind::Shape},
            {QStringLiteral("TfrxQRcode"), ViewKind::QRCode},
        };
        const auto it = kinds.find(node.name);
        // A class name not in the table is reported, and the view is left out of its band.
        if (it == kinds.end()) {
            unknown(node.name);
            return std::nullopt;
        }
        Reader r{node, {}};
        ViewDef v;
        v.kind = *it;
        v.name = r.text("Name");
        v.rect = QRectF(r.number("Left", 0), r.number("Top", 0), r.number("Width", 0),
                        r.number("Height", 0));
        v.visible = r.boolean("Visible", true);
        readFrame(r, v.frame);
        // An empty or transparent Color gives an invalid QColor, and Fill.BackColor is then tried
        // as a second source.
        v.fill = ColorFromDelphi(r.text("Color"), QColor());
        if (!v.fill.isValid() && r.has("Fill.BackColor"))
            v.fill = ColorFromDelphi(r.text("Fill.BackColor"), QColor());
        v.dataSet = r.text("DataSetName");
        v.dataField = r.text("DataField");
        // Each aggregate compiled from this view's text is stored with this page index and this
        // band's name and kind. The index it gets in model.aggregates is returned to the compiler.
        AggregateRegistrar registrar = [&](const AggregateDef &agg) {
            AggregateUse use;
            use.agg = agg;
            use.page = pageIndex;
            use.shownInBand = band.name;
            use.shownInKind = band.kind;
            m_model.aggregates.push_back(use);
            return int(m_model.aggregates.size()) - 1;
        };
        switch (v.kind) {
        case ViewKind::Memo:
        case ViewKind::SysMemo: {
            v.text = r.text("Text");
            readFont(r, v.font);
            const QString h = r.text("HAlign");
            v.hAlign = h == QLatin1String("haRight")    ? HAlign::Right
                       : h == QLatin1String("haCenter") ? HAlign::Center
                       : h == QLatin1String("haBlock")  ? HAlign::Block
                                                        : HAlign::Left;
            const QString va = r.text("VAlign");
            v.vAlign = va == QLatin1String("vaBottom")   ? VAlign::Bottom
                       : va == QLatin1String("vaCenter") ? VAlign::Center
                                                         : VAlign::Top;
            v.wordWrap = r.boolean("WordWrap", true);
            const QString sm = r.text("StretchMode");
            v.stretch = sm == QLatin1String("smActualHeight") ? StretchMode::ActualHeight
                        : sm == QLatin1String("smMaxHeight")  ? StretchMode::MaxHeight
                                                              : StretchMode::DontStretch;
            if (r.boolean("AutoHeight", false) && v.stretch == StretchMode::DontStretch)
                v.stretch = StretchMode::ActualHeight;
            // The rotation is brought into 0..359, so -90 becomes 270 and 450 becomes 90.
            v.rotation = ((int(r.number("Rotation", 0)) % 360) + 360) % 360;
            const QString kind = r.text("DisplayFormat.Kind");
            v.displayFormat.kind = kind == QLatin1String("fkNumeric")    ? DisplayFormat::Kind::Numeric
                                   : kind == QLatin1String("fkDateTime") ? DisplayFormat::Kind::DateTime
                                   : kind == QLatin1String("fkBoolean")  ? DisplayFormat::Kind::Boolean
                                                                         : DisplayFormat::Kind::Text;
            v.displayFormat.formatStr = r.text("DisplayFormat.FormatStr");
            v.displayFormat.decimalSeparator = r.text("DisplayFormat.DecimalSeparator");
            v.displayFormat.thousandSeparator = r.text("DisplayFormat.ThousandSeparator");
            // A Text format that has a format string is treated as Numeric.
            if (v.displayFormat.kind == DisplayFormat::Kind::Text && !v.displayFormat.formatStr.isEmpty())
                v.displayFormat.kind = DisplayFormat::Kind::Numeric;
            v.hideZeros = r.boolean("HideZeros", false);
            v.allowExpressions = r.boolean("AllowExpressions", true);
            v.gapX = r.number("GapX", 2);
            v.gapY = r.number("GapY", 1);
            v.lineSpacing = r.number("LineSpacing", 2);
            // The delimiters are read from the node directly, not through the Reader. "<%,%>"
            // splits at its first comma into "<%" and "%>"; with no comma, or a comma at index 0,
            // "[" and "]" are used.
            const QString delimiters = node.attribute(QStringLiteral("ExpressionDelimiters"),
                                                      QStringLiteral("[,]"));
            const int comma = int(delimiters.indexOf(u','));
            const QString open = comma > 0 ? delimiters.left(comma) : QStringLiteral("[");
            const QString close = comma > 0 ? delimiters.mid(comma + 1) : QStringLiteral("]");
            // For example, DataField Amount with no DataSetName gives the text [Report."Amount"].
            QString text = v.text;
            // A memo bound to a field without a text shows the field.
            if (text.isEmpty() && !v.dataField.isEmpty())
                text = QStringLiteral("[%1.\"%2\"]").arg(v.dataSet.isEmpty() ? QStringLiteral("Report") : v.dataSet, v.dataField);
            if (v.allowExpressions) {
                QStringList errors;
                v.compiled = CompileText(text, open, close, registrar, &errors);
                for (const QString &e : errors)
                    m_model.expressionErrors << QStringLiteral("%1: %2").arg(v.name, e);
            } else {
                // With expressions turned off, the whole text becomes one literal part.
                TextPart part;
                part.literal = text;
                v.compiled.parts.push_back(std::move(part));
            }
            break;
        }
        case ViewKind::Picture: {
            v.fileLink = r.text("FileLink");
            v.keepAspectRatio = r.boolean("KeepAspectRatio", true);
            v.center = r.boolean("Center", false);
            v.stretchPicture = r.boolean("Stretched", true);
            v.pictureData = QByteArray::fromHex(r.text("Picture.PropData").toLatin1());
            break;
        }
        case ViewKind::Line:
            v.diagonal = r.boolean("Diagonal", false);
            // A line view with no frame sides set gets all four sides.
            if (v.frame.sides == 0)
                v.frame.sides = 15;
            break;
        case ViewKind::Shape: {
            const QString s = r.text("Shape");
            v.shape = s == QLatin1String("skRoundRectangle") ? ShapeKind::RoundRectangle
                      : s == QLatin1String("skEllipse")      ? ShapeKind::Ellipse
                      : s == QLatin1String("skTriangle")     ? ShapeKind::Triangle
                      : s == QLatin1String("skDiamond")      ? ShapeKind::Diamond
                      : s == QLatin1String("skDiagonal1")    ? ShapeKind::Diagonal1
                      : s == QLatin1String("skDiagonal2")    ? ShapeKind::Diagonal2
                                                             : ShapeKind::Rectangle;
            break;
        }
        case ViewKind::QRCode: {
            v.text = r.text("Text", QStringLiteral("Tessaro"));
            {
                QStringList errors;
                // QR code text always uses "[" and "]" as its expression delimiters.
                v.compiled = CompileText(v.text, QStringLiteral("["), QStringLiteral("]"), registrar,
                                         &errors);
                for (const QString &e : errors)
                    m_model.expressionErrors << QStringLiteral("%1: %2").arg(v.name, e);
            }
            v.qrMargin = int(r.number("CodeParams.Margin", 2));
            v.qrPixelSize = r.number("CodeParams.PixelSize", 2.0);
            // A pixel size that is not positive, is NaN or is above 1000 falls back to 2.
            if (!(v.qrPixelSize > 0) || v.qrPixelSize > 1000)
                v.qrPixelSize = 2.0;
            const QString e = r.text("CodeParams.Encoding");
            v.qrEncoding = e == QLatin1String("qrNumeric")        ? QrEncoding::Numeric
                           : e == QLatin1String("qrAlphanumeric") ? QrEncoding::Alphanumeric
                           : e == QLatin1String("qrISO88591")     ? QrEncoding::ISO88591
                           : e == QLatin1String("qrUTF8NoBOM")    ? QrEncoding::UTF8NoBOM
                           : e == QLatin1String("qrUTF8BOM")      ? QrEncoding::UTF8BOM
                                                                  : QrEncoding::Auto;
            break;
        }
        }
        // This check runs after the kind-specific reads so that those attributes count as read.
        // Child nodes of a view are not read and are each reported as Parent/Child.
        checkAttributes(node, r.read);
        for (const auto &child : node.children)
            unknown(node.name + u'/' + child.name);
        return v;
    }

    // Each band kind comes from the node name, and unknown names are reported and the band
    // dropped. RowCount is kept within 0..1000000.
    std::optional<BandDef> readBand(const TemplateNode &node, int pageIndex)
    {
        static const QHash<QString, BandKind> kinds = {
            {QStringLiteral("TfrxReportTitle"), BandKind::ReportTitle},
            {QStringLiteral("TfrxPageHeader"), BandKind::PageHeader},
            {QStringLiteral("TfrxColumnHeader"), BandKind::ColumnHeader},
            {QStringLiteral("TfrxHeader"), BandKind::Header},
            {QStringLiteral("TfrxMasterData"), BandKind::MasterData},
            {QStringLiteral("TfrxFooter"), BandKind::Footer},
            {QStringLiteral("TfrxGroupHeader"), BandKind::GroupHeader},
            {QStringLiteral("TfrxGroupFooter"), BandKind::GroupFooter},
            {QStringLiteral("TfrxPageFooter"), BandKind::PageFooter},
            {QStringLiteral("TfrxReportSummary"), BandKind::ReportSummary},
            {QStringLiteral("TfrxChild"), BandKind::Child},
            {QStringLiteral("TfrxOverlay"), BandKind::Overlay},
        };
        const auto it = kinds.find(node.name);
        if (it == kinds.end()) {
            unknown(node.name);
            return std::nullopt;
        }
        Reader r{node, {}};
        BandDef b;
        b.kind = *it;
        b.name = r.text("Name");
        b.top = r.number("Top", 0);
        b.height = std::max(0.0, r.number("Height", 0));
        b.visible = r.boolean("Visible", true);
        b.child = r.text("Child");
        b.stretched = r.boolean("Stretched", false);
        b.startNewPage = r.boolean("StartNewPage", false);
        b.printOnFirstPage = r.boolean("PrintOnFirstPage", true);
        b.printOnLastPage = r.boolean("PrintOnLastPage", true);
        b.reprintOnNewPage = r.boolean("ReprintOnNewPage", false);
        b.keepTogether = r.boolean("KeepTogether", false);
        b.dataSet = r.text("DataSetName");
        b.rowCount = std::clamp(int(r.number("RowCount", 0)), 0, 1000000);
        if (b.kind == BandKind::GroupHeader) {
            b.condition = r.text("Condition").trimmed();
            QString cond = b.condition;
            // The outer brackets are stripped before compiling, so "[Report.Group]" compiles as
            // Report.Group. When compiling fails, conditionExpr stays empty and the error is
            // recorded with the band's name.
            if (cond.startsWith(u'[') && cond.endsWith(u']'))
                cond = cond.mid(1, cond.size() - 2);
            if (!cond.isEmpty()) {
                QString error;
                b.conditionExpr = CompileExpression(cond, {}, &error);
                if (!b.conditionExpr)
                    m_model.expressionErrors << QStringLiteral("%1: condition %2: %3").arg(b.name, b.condition, error);
            }
        }
        // The band is passed to each view so that the view's aggregates record which band shows
        // them.
        for (const auto &child : node.children)
            if (auto v = readView(child, b, pageIndex))
                b.views.push_back(std::move(*v));
        checkAttributes(node, r.read);
        return b;
    }

    void readPage(const TemplateNode &node)
    {
        Reader r{node, {}};
        PageDef p;
        // The index is taken before the page is pushed, so it equals the position this page will
        // have.
        const int pageIndex = int(m_model.pages.size());
        p.name = r.text("Name");
        // Paper sizes default to 210x297 and are kept within 10..5000. Each margin is kept within
        // 0 and half the matching paper dimension.
        p.paperWidth = std::clamp(r.number("PaperWidth", 210), 10.0, 5000.0);
        p.paperHeight = std::clamp(r.number("PaperHeight", 297), 10.0, 5000.0);
        p.leftMargin = std::clamp(r.number("LeftMargin", 10), 0.0, p.paperWidth / 2);
        p.rightMargin = std::clamp(r.number("RightMargin", 10), 0.0, p.paperWidth / 2);
        p.topMargin = std::clamp(r.number("TopMargin", 10), 0.0, p.paperHeight / 2);
        p.bottomMargin = std::clamp(r.number("BottomMargin", 10), 0.0, p.paperHeight / 2);
        p.landscape = r.text("Orientation") == QLatin1String("poLandscape");
        // In landscape, a portrait size such as 210x297 is swapped to 297x210.
        if (p.landscape && p.paperWidth < p.paperHeight)
            std::swap(p.paperWidth, p.paperHeight);
        for (const auto &child : node.children)
            if (auto b = readBand(child, pageIndex))
                p.bands.push_back(std::move(*b));
        // stable_sort orders bands by top while keeping bands with equal tops in document order.
        std::stable_sort(p.bands.begin(), p.bands.end(),
                         [](const BandDef &a, const BandDef &b) { return a.top < b.top; });
        checkAttributes(node, r.read);
        m_model.pages.push_back(std::move(p));
    }

    void readReport(const TemplateNode &root)
    {
        Reader r{root, {}};
        m_model.scriptText = r.text("ScriptText.Text");
        for (const auto &child : root.children) {
            if (child.name == QLatin1String("TfrxReportPage")) {
                readPage(child);
            } else if (child.name == QLatin1String("Datasets")) {
                // Each dataset name comes from DataSetName, or from DataSet when DataSetName is
                // absent.
                for (const auto &item : child.children)
                    m_model.dataSetNames << item.attribute(QStringLiteral("DataSetName"),
                                                           item.attribute(QStringLiteral("DataSet")));
            } else if (child.name == QLatin1String("Variables")) {
                for (const auto &item : child.children) {
                    const QString name = item.attribute(QStringLiteral("Name"));
                    // A name beginning with a blank is a category heading.
                    if (!name.isEmpty() && !name.startsWith(u' '))
                        m_model.variables.emplace_back(name, item.attribute(QStringLiteral("Value")));
                }
            } else {
                unknown(child.name);
            }
        }
        checkAttributes(root, r.read);
    }

private:
    ReportModel &m_model;
    QSet<QString> m_unknownSeen;
};

} // namespace

// An empty text gives the fallback. "clNone", "536870911" and "clTransparent" give an invalid
// QColor, meaning no colour.
QColor ColorFromDelphi(const QString &text, const QColor &fallback)
{
    if (text.isEmpty())
        return fallback;
    static const QHash<QString, QRgb> named = {
        {QStringLiteral("clBlack"), 0x000000}, {QStringLiteral("clWhite"), 0xFFFFFF},
        {QStringLiteral("clRed"), 0xFF0000},   {QStringLiteral("clGreen"), 0x008000},
        {QStringLiteral("clBlue"), 0x0000FF},  {QStringLiteral("clGray"), 0x808080},
        {QStringLiteral("clSilver"), 0xC0C0C0}, {QStringLiteral("clYellow"), 0xFFFF00},
        {QStringLiteral("clNavy"), 0x000080},  {QStringLiteral("clMaroon"), 0x800000},
        {QStringLiteral("clBtnFace"), 0xF0F0F0}, {QStringLiteral("clWindow"), 0xFFFFFF},
        {QStringLiteral("clWindowText"), 0x000000},
    };
    if (text == QLatin1String("clNone") || text == QLatin1String("536870911")
        || text == QLatin1String("clTransparent"))
        return QColor();
    const auto it = named.find(text);
    if (it != named.end())
        return QColor::fromRgb(*it);
    bool ok = false;
    // A leading '$' means hexadecimal, and anything else is read as decimal; text that parses as
    // neither gives the fallback.
    qint64 v = text.startsWith(u'$') ? text.mid(1).toLongLong(&ok, 16) : text.toLongLong(&ok);
    if (!ok)
        return fallback;
    // A value outside 0..0xFFFFFF is checked for the 0x80000000 pattern in its upper byte, which a
    // negative decimal such as -2147483643 also matches. Index 5 gives white, 15 gives light grey
    // and any other index black, while values without the pattern give an invalid colour.
    if (v < 0 || v > 0xFFFFFF) {
        // System colours (0x80000000 + index) and clNone-like values.
        if ((v & 0xFF000000) == 0x80000000) {
            const int index = int(v & 0xFF);
            if (index == 5 || index == 15)
                return index == 5 ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0);
            return QColor(Qt::black);
        }
        return QColor();
    }
    // The low byte is red, so "$0000FF" is red and "$FF0000" is blue.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// A template without any report page is an error, while unknown nodes and attributes alone do not
// fail the build.
Expected<std::unique_ptr<ReportModel>> BuildReportModel(const TemplateDocument &document)
{
    auto model = std::make_unique<ReportModel>();
    model->fileName = document.fileName;
    Builder builder(*model);
    builder.readReport(document.root);
    if (model->pages.empty())
        return Error{QStringLiteral("%1: the template has no report page (TfrxReportPage)")
                         .arg(document.fileName)};
    return model;
}

// A file that cannot be loaded returns its error. Otherwise the skipped names and expression
// errors are printed to stderr, and the model is still returned.
Expected<std::unique_ptr<ReportModel>> LoadReport(const QString &path)
{
    auto document = LoadTemplateFile(path);
    if (!document)
        return Error{document.error()};
    auto model = BuildReportModel(*document);
    if (!model)
        return model;
    if (!(*model)->unknown.isEmpty())
        std::fprintf(stderr, "%s: skipped: %s\n", qPrintable(path),
                     qPrintable((*model)->unknown.join(QStringLiteral(", "))));
    for (const QString &e : (*model)->expressionErrors)
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(e));
    return model;
}

} // namespace quorix::report
