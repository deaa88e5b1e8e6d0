/*
 * Loads a .docx package, edits its text in place and writes it back. Loading parses the main
 * document part and every header and footer part into XML trees. The body is then read as a flat
 * list of atoms (text, special characters, paragraph marks and table row ends), and joining their
 * texts gives the document text whose positions every editing method takes. Locate turns a
 * position into a point in the tree, and InsertAt writes cleaned text there, splitting runs and
 * paragraphs on each '\r'; findAndReplace and insertDocument also work on the trees. The atom list
 * is rebuilt from the tree on every call, so atoms from one call are stale after any edit, and
 * save() serializes the trees into a copy of the package.
 */
#include "services/WordDocument.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace quorix::services {

namespace {

// Elements are matched by this namespace URI, not by prefix, so documents that bind it to a prefix
// other than "w" still work.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
// Also the base of the relationship type URIs built below; its prefix in a document marks the
// attributes that hold relationship ids.
const QString R =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString PackageRels =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString ContentTypesNs =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
// Relationship types that locate the main part from the package root and the header and footer
// parts from the main part.
const QString RelOfficeDocument = R + QStringLiteral("/officeDocument");
const QString RelHeader = R + QStringLiteral("/header");
const QString RelFooter = R + QStringLiteral("/footer");
// The macro project relationship type, dropped by makeDocumentFromTemplate together with the part
// it points to.
const QString RelVba = QStringLiteral("http://schemas.microsoft.com/office/2006/relationships/vbaProject");
const QString XmlNs = QStringLiteral("http://www.w3.org/XML/1998/namespace");
// The content type the main part gets when a template is turned into a document.
const QString MainDocumentType = QStringLiteral(
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
// Part names in the package carry no leading slash; the content types part gives them one in its
// PartName attributes.
const QString ContentTypesPart = QStringLiteral("[Content_Types].xml");

// ---- names ----

// The qualified name of a WordprocessingML element or attribute under the prefix that node's
// document uses for that namespace.
QString WName(const XmlNode *context, const char *local)
{
    // Uses the prefix the node's document declares for the namespace; if there is none, "w" is
    // used. For example, a document declaring xmlns:ns0 for it gets "ns0:t".
    QString prefix = context ? context->prefixOf(W) : QString();
    if (prefix.isNull())
        prefix = QStringLiteral("w");
    return prefix + QLatin1Char(':') + QLatin1String(local);
}

// Attributes are looked up by qualified name, so the prefix has to come from the node's own
// document.
QString WAttribute(const XmlNode *node, const char *local)
{
    return node->attribute(WName(node, local));
}

// New elements get namespace W and the prefix the context document already uses, so they serialize
// without a new declaration.
std::unique_ptr<XmlNode> WElement(const XmlNode *context, const char *local)
{
    return XmlNode::element(WName(context, local), W);
}

// Compares namespace and local name, whatever the prefix.
bool IsW(const XmlNode *node, const char *local) { return node->is(W, local); }

// ---- text atoms ----

enum class AtomKind { Text, Special, Mark, RowEnd };

} // namespace

// One piece of the flattened text; its text is what it adds to the document text, and the offsets
// of all atoms follow one another with no gaps.
struct WordDocument::Atom {
    AtomKind kind = AtomKind::Text;
    XmlNode *node = nullptr;      // w:t, a special element, w:p, or w:tr
    XmlNode *paragraph = nullptr; // the paragraph the atom belongs to (RowEnd: none)
    QString text;
    // Offset of the atom's first character in its story's text; atoms() fills it in, and it is 0
    // until then.
    int start = 0;
};

namespace {

using Atom = WordDocument::Atom;

// Turns each WordprocessingML child of a run into an atom. Children it does not list (rPr,
// drawings, field codes) add no characters, so no position can fall on them.
void WalkRun(XmlNode *run, XmlNode *paragraph, std::vector<Atom> &out)
{
    for (const auto &child : run->children) {
        if (!child->isElement() || child->ns != W)
            continue;
        const QString &local = child->local;
        QString text;
        AtomKind kind = AtomKind::Special;
        // The text of a w:t becomes a Text atom; every other element listed here becomes a Special
        // atom of one character.
        if (local == QLatin1String("t")) {
            kind = AtomKind::Text;
            text = child->allText();
        } else if (local == QLatin1String("tab") || local == QLatin1String("ptab")) {
            text = QStringLiteral("\t");
        } else if (local == QLatin1String("br")) {
            // A page break maps to '\f', a column break to 0x0E, and any other break (text
            // wrapping or no type) to '\v', the same character a w:cr gives.
            const QString type = WAttribute(child.get(), "type");
            text = type == QLatin1String("page")     ? QStringLiteral("\f")
                   : type == QLatin1String("column") ? QString(QChar(0x0E))
                                                     : QStringLiteral("\v");
        } else if (local == QLatin1String("cr")) {
            text = QStringLiteral("\v");
        } else if (local == QLatin1String("noBreakHyphen")) {
            text = QString(QChar(0x1E));
        } else if (local == QLatin1String("softHyphen")) {
            text = QString(QChar(0x1F));
        } else if (local == QLatin1String("sym")) {
            // The char attribute is read as hex, so "F0E0" gives U+F0E0; a value that fails to
            // parse, or is zero or above 0xFFFF, adds no atom.
            bool ok = false;
            const uint code = WAttribute(child.get(), "char").toUInt(&ok, 16);
            if (!ok || code == 0 || code > 0xFFFF)
                continue;
            text = QString(QChar(char16_t(code)));
        } else {
            continue;
        }
        // An empty w:t gets no atom, so a zero-length atom can never be the match for a position.
        if (kind == AtomKind::Text && text.isEmpty())
            continue;
        out.push_back({kind, child.get(), paragraph, text, 0});
    }
}

// Goes through the containers that may hold runs inside a paragraph. Elements not listed, such as
// w:del and w:moveFrom, add no text, so deleted text has no positions.
void WalkInline(XmlNode *node, XmlNode *paragraph, std::vector<Atom> &out)
{
    for (const auto &child : node->children) {
        if (!child->isElement() || child->ns != W)
            continue;
        const QString &local = child->local;
        if (local == QLatin1String("r")) {
            WalkRun(child.get(), paragraph, out);
        } else if (local == QLatin1String("hyperlink") || local == QLatin1String("smartTag")
                   || local == QLatin1String("customXml") || local == QLatin1String("ins")
                   || local == QLatin1String("moveTo") || local == QLatin1String("fldSimple")
                   || local == QLatin1String("dir") || local == QLatin1String("bdo")) {
            WalkInline(child.get(), paragraph, out);
        } else if (local == QLatin1String("sdt")) {
            // Only the content of a content control is read, never its sdtPr.
            if (XmlNode *content = child->child(W, "sdtContent"))
                WalkInline(content, paragraph, out);
        }
    }
}

// Declared ahead because cells hold blocks and blocks hold tables, so these walkers recurse into
// one another.
void WalkBlocks(XmlNode *container, std::vector<Atom> &out);

// Rows and cells, also when wrapped in content controls or custom XML.
void WalkRows(XmlNode *node, std::vector<Atom> &out);

// Each cell's blocks are walked in order, and the cell's final paragraph mark becomes "\r\a", two
// positions long.
void WalkCells(XmlNode *row, std::vector<Atom> &out)
{
    for (const auto &child : row->children) {
        if (IsW(child.get(), "tc")) {
            const size_t before = out.size();
            WalkBlocks(child.get(), out);
            // Only changed when the cell produced atoms and the last one is a paragraph mark; a
            // cell that ends in a nested table ends with that table's RowEnd, which stays as it
            // is.
            if (out.size() > before && out.back().kind == AtomKind::Mark)
                out.back().text = QStringLiteral("\r\a");
        } else if (IsW(child.get(), "sdt")) {
            if (XmlNode *content = child->child(W, "sdtContent"))
                WalkCells(content, out);
        } else if (IsW(child.get(), "customXml")) {
            WalkCells(child.get(), out);
        }
    }
}

// After each row's cells comes a RowEnd atom "\r\a" for the w:tr. Its paragraph is the nearest
// paragraph mark before it, which is normally the last cell's paragraph.
void WalkRows(XmlNode *node, std::vector<Atom> &out)
{
    for (const auto &child : node->children) {
        if (IsW(child.get(), "tr")) {
            WalkCells(child.get(), out);
            // Searches backwards over everything gathered so far, so a row with no paragraphs
            // picks up an earlier paragraph, or null if there is none.
            XmlNode *lastParagraph = nullptr;
            for (auto it = out.rbegin(); it != out.rend(); ++it)
                if (it->kind == AtomKind::Mark) {
                    lastParagraph = it->paragraph;
                    break;
                }
            out.push_back({AtomKind::RowEnd, child.get(), lastParagraph, QStringLiteral("\r\a"), 0});
        } else if (IsW(child.get(), "sdt")) {
            if (XmlNode *content = child->child(W, "sdtContent"))
                WalkRows(content, out);
        } else if (IsW(child.get(), "customXml")) {
            WalkRows(child.get(), out);
        }
    }
}

// Each paragraph gives its inline atoms and then a Mark "\r", and tables give rows. Content
// controls, custom XML and inserted or moved-to blocks are walked through, while other blocks
// (sectPr, bookmarks, deleted content) add nothing.
void WalkBlocks(XmlNode *container, std::vector<Atom> &out)
{
    for (const auto &child : container->children) {
        if (!child->isElement() || child->ns != W)
            continue;
        const QString &local = child->local;
        if (local == QLatin1String("p")) {
            WalkInline(child.get(), child.get(), out);
            // The Mark points at the paragraph itself; Locate uses its start as the place where
            // text goes at the end of a paragraph.
            out.push_back({AtomKind::Mark, child.get(), child.get(), QStringLiteral("\r"), 0});
        } else if (local == QLatin1String("tbl")) {
            WalkRows(child.get(), out);
        } else if (local == QLatin1String("sdt")) {
            if (XmlNode *content = child->child(W, "sdtContent"))
                WalkBlocks(content, out);
        } else if (local == QLatin1String("customXml") || local == QLatin1String("ins")
                   || local == QLatin1String("moveTo")) {
            WalkBlocks(child.get(), out);
        }
    }
}

// ---- editing helpers ----

void SetText(XmlNode *t, const QString &text)
{
    // Replaces every child with a single text node, so a w:t always holds exactly one text node
    // after an edit.
    t->children.clear();
    t->insert(0, XmlNode::textNode(text));
    // Marks the text as preserving spaces, so leading and trailing spaces in inserted text are
    // kept by readers that honour xml:space.
    t->setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

std::unique_ptr<XmlNode> TextElement(const XmlNode *context, const QString &text)
{
    auto t = WElement(context, "t");
    SetText(t.get(), text);
    return t;
}

// Climbs through parents to the enclosing w:p; returns null when there is none, or the node itself
// when it is a paragraph.
XmlNode *ParagraphOf(XmlNode *node)
{
    while (node && !IsW(node, "p"))
        node = node->parent;
    return node;
}

// A copy of an element for the right half of a split: name, attributes and its leading
// property children (rPr, pPr, sdtPr...) that stay on the left.
std::unique_ptr<XmlNode> CloneForSplit(const XmlNode *element, int splitIndex)
{
    // Only property children in front of the split index are copied. For example, splitting a run
    // [rPr, t1, t2] at 2 gives the right half a copy of rPr, followed by t2 once SplitUpTo moves
    // it.
    auto copy = element->shallowClone();
    for (int i = 0; i < splitIndex && i < int(element->children.size()); ++i) {
        const XmlNode *child = element->children[size_t(i)].get();
        if (child->isElement() && child->local.endsWith(QLatin1String("Pr")))
            copy->insert(int(copy->children.size()), child->clone());
    }
    // Word's paragraph ids must stay unique.
    copy->attributes.removeIf([](const auto &attribute) {
        return attribute.first.endsWith(QLatin1String(":paraId"))
               || attribute.first.endsWith(QLatin1String(":textId"));
    });
    return copy;
}

// The two nodes a split hands back: the innermost right half is where text continues, and the top
// right half is the new paragraph.
struct SplitResult {
    XmlNode *innermost = nullptr; // the right half of the element split first
    XmlNode *top = nullptr;       // the right half of the top element
};

// Splits element before its child at index, and every ancestor up to top, so that top keeps
// what came before the point and a new sibling after top holds the rest.
SplitResult SplitUpTo(XmlNode *element, int index, XmlNode *top)
{
    // Each pass moves the children from index onwards into a clone placed just after element, then
    // moves up one level. The new index is the slot of that clone, so the parent splits right
    // before it. Example: p [pPr, r1, r2] with r1 [rPr, t1, t2] split at 2 gives p [pPr, r1(rPr,
    // t1)] and p' [pPr, r1'(rPr, t2), r2]. top must be element or one of its ancestors.
    SplitResult result;
    while (true) {
        auto right = CloneForSplit(element, index);
        while (int(element->children.size()) > index)
            right->insert(int(right->children.size()), element->take(index));
        XmlNode *parent = element->parent;
        const int at = parent->indexOf(element);
        XmlNode *placed = parent->insert(at + 1, std::move(right));
        if (!result.innermost)
            result.innermost = placed;
        // The right half's properties were cloned before this point, so it keeps the sectPr and
        // only the left's copy is removed; the section break then follows the paragraph mark that
        // ends the section.
        if (element == top) {
            // A section break belongs to the paragraph mark, which is the right half's.
            if (XmlNode *properties = element->child(W, "pPr"))
                if (XmlNode *section = properties->child(W, "sectPr"))
                    section->takeSelf();
            result.top = placed;
            return result;
        }
        element = parent;
        index = at + 1;
    }
}

// Index just after an element's leading property children.
int ContentStart(const XmlNode *element)
{
    // Skips leading property elements and non-element nodes such as whitespace text. For a run
    // [rPr, t] this returns 1.
    int i = 0;
    while (i < int(element->children.size())) {
        const XmlNode *child = element->children[size_t(i)].get();
        if (child->isElement() && child->local.endsWith(QLatin1String("Pr")))
            ++i;
        else if (!child->isElement())
            ++i;
        else
            break;
    }
    return i;
}

// A new run at the end of an empty paragraph, formatted like its paragraph mark.
XmlNode *NewRunAtEnd(XmlNode *paragraph)
{
    // Revision children of the mark's properties are left out, so the new run does not carry the
    // mark's tracked-change records.
    auto run = WElement(paragraph, "r");
    if (XmlNode *properties = paragraph->child(W, "pPr"))
        if (XmlNode *markProperties = properties->child(W, "rPr")) {
            auto runProperties = WElement(paragraph, "rPr");
            for (const auto &child : markProperties->children) {
                if (child->isElement()
                    && (child->local == QLatin1String("ins") || child->local == QLatin1String("del")
                        || child->local == QLatin1String("moveFrom")
                        || child->local == QLatin1String("moveTo")
                        || child->local == QLatin1String("rPrChange")))
                    continue;
                runProperties->insert(int(runProperties->children.size()), child->clone());
            }
            run->insert(0, std::move(runProperties));
        }
    // Returns the run as it sits in the paragraph, the last child there.
    return paragraph->insert(int(paragraph->children.size()), std::move(run));
}

// Where inserted text goes: inside a w:t at an offset, between children of a run, or at the
// end of a paragraph without runs.
struct Point {
    // When set, the point lies offset characters into this w:t, and run and index are not used.
    XmlNode *t = nullptr;
    int offset = 0;
    // Used when t is null: the insertion goes before child index of this run.
    XmlNode *run = nullptr;
    int index = 0;
    // When both t and run are null, a new run is added at the end of this paragraph.
    XmlNode *paragraph = nullptr;
    int at = 0; // the text position the point stands for
};

// Text as it goes into a document: line ends become paragraph breaks, characters XML cannot
// hold are left out.
QString CleanText(const QString &text)
{
    // Keeps the characters InsertAt can write as text or elements, and drops the others.
    // "a\r\nb\x01" becomes "a\rb", so '\a' from cell ends and 0x0E from column breaks do not
    // survive a round trip through text().
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR LF pair counts as one paragraph break, the same as a lone CR or LF.
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\r');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1Char('\r');
        } else if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\v')
                   && c != QLatin1Char('\f') && c.unicode() != 0x1E && c.unicode() != 0x1F) {
            continue;
        } else if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

// Any character below 0x20 means elements have to be written, so the plain-text path cannot be
// taken.
bool HasSpecials(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20)
            return true;
    return false;
}

// Inserts cleaned text at a point; returns nothing, the caller counts positions.
void InsertAt(Point point, const QString &text)
{
    // Positions are counted by callers from the cleaned text, one per character, which matches how
    // atoms count tabs, breaks and paragraph marks.
    if (text.isEmpty())
        return;
    // Plain text at a w:t goes straight into that element and keeps its run's formatting; an
    // offset past the end is clamped to the end.
    if (point.t && !HasSpecials(text)) {
        QString current = point.t->allText();
        current.insert(qMin<qsizetype>(point.offset, current.size()), text);
        SetText(point.t, current);
        return;
    }
    XmlNode *run = point.run;
    int index = point.index;
    // Otherwise the run and child index are worked out: offset 0 means before the w:t, an offset
    // at or past its end means after it, and an offset in the middle splits it into two elements
    // that keep its attributes.
    if (point.t) {
        run = point.t->parent;
        const int at = run->indexOf(point.t);
        const QString current = point.t->allText();
        if (point.offset <= 0) {
            index = at;
        } else if (point.offset >= current.size()) {
            index = at + 1;
        } else {
            auto rest = point.t->shallowClone();
            SetText(rest.get(), current.mid(point.offset));
            SetText(point.t, current.left(point.offset));
            run->insert(at + 1, std::move(rest));
            index = at + 1;
        }
    } else if (!run) {
        run = NewRunAtEnd(point.paragraph);
        index = int(run->children.size());
    }

    // Ordinary characters collect in pending and become one w:t; flushing before each element
    // keeps the text and the elements in order.
    QString pending;
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        run->insert(index++, TextElement(run, pending));
        pending.clear();
    };
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\t':
            flush();
            run->insert(index++, WElement(run, "tab"));
            break;
        case '\v':
            flush();
            run->insert(index++, WElement(run, "br"));
            break;
        case '\f': {
            flush();
            auto pageBreak = WElement(run, "br");
            pageBreak->setAttribute(WName(run, "type"), QStringLiteral("page"));
            run->insert(index++, std::move(pageBreak));
            break;
        }
        case 0x1E:
            flush();
            run->insert(index++, WElement(run, "noBreakHyphen"));
            break;
        case 0x1F:
            flush();
            run->insert(index++, WElement(run, "softHyphen"));
            break;
        // A paragraph break splits the run and every ancestor up to the paragraph, then goes on in
        // the new run after its properties, so the rest of the text opens the new paragraph with
        // the same run formatting.
        case '\r': {
            flush();
            XmlNode *paragraph = ParagraphOf(run);
            const SplitResult split = SplitUpTo(run, index, paragraph);
            run = split.innermost;
            index = ContentStart(run);
            break;
        }
        default:
            pending += c;
        }
    }
    flush();
}

// The length in text positions of cleaned text.
int TextLength(const QString &cleaned) { return int(cleaned.size()); }

// ---- Word's ^ codes ----

QString FindCodes(const QString &text, bool replacement, const QString &found)
{
    // Translates Word's caret codes into document characters: ^t tab, ^l line break, ^m page
    // break, ^s no-break space, ^~ and ^- the hyphen characters, ^p paragraph mark, ^^ caret. A
    // code it does not know, and a final lone caret, are copied as they are.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('^') || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const QChar code = text[i + 1];
        ++i;
        switch (code.unicode()) {
        case 't': out += QLatin1Char('\t'); break;
        case 'l': out += QLatin1Char('\v'); break;
        case 'm': out += QLatin1Char('\f'); break;
        case 's': out += QChar(0x00A0); break;
        case '~': out += QChar(0x1E); break;
        case '-': out += QChar(0x1F); break;
        case '^': out += QLatin1Char('^'); break;
        case 'p': out += QLatin1Char('\r'); break;
        // In a replacement, ^& stands for the matched text, so "[^&]" with found text "Cat" gives
        // "[Cat]"; in a search text it stays literal.
        case '&':
            if (replacement) {
                out += found;
                break;
            }
            [[fallthrough]];
        default:
            out += QLatin1Char('^');
            out += code;
        }
    }
    return out;
}

// ---- package helpers ----

QString PartFolder(const QString &partName)
{
    // "word/document.xml" gives "word/"; a name with no slash gives an empty folder, which is the
    // package root.
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : partName.left(slash + 1);
}

QString RelsPartOf(const QString &partName)
{
    // "word/document.xml" gives "word/_rels/document.xml.rels", and an empty name gives
    // "_rels/.rels".
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    return PartFolder(partName) + QStringLiteral("_rels/") + partName.mid(slash + 1)
           + QStringLiteral(".rels");
}

// A relationship target resolved against the folder of its source part.
QString ResolveTarget(const QString &sourcePart, const QString &target)
{
    // A leading slash makes the target absolute in the package; "." and empty pieces are dropped,
    // and ".." removes the previous piece but never goes above the root. Example: source
    // "word/document.xml" and target "../media/a.png" give "media/a.png".
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                       : PartFolder(sourcePart) + target;
    QStringList out;
    for (const QString &piece : path.split(QLatin1Char('/'))) {
        if (piece == QLatin1String("..")) {
            if (!out.isEmpty())
                out.removeLast();
        } else if (!piece.isEmpty() && piece != QLatin1String(".")) {
            out << piece;
        }
    }
    return out.join(QLatin1Char('/'));
}

struct Relationship {
    QString id;
    QString type;
    QString target;
    bool external = false;
};

// A missing, empty or unparseable relationships part gives an empty list rather than an error;
// TargetMode is compared without regard to case.
std::vector<Relationship> ReadRelationships(const ZipPackage &package, const QString &relsPart)
{
    std::vector<Relationship> out;
    const QByteArray bytes = package.data(relsPart);
    if (bytes.isEmpty())
        return out;
    auto tree = XmlTree::parse(bytes, relsPart);
    if (!tree)
        return out;
    for (const auto &child : tree->root()->children)
        if (child->is(PackageRels, "Relationship"))
            out.push_back({child->attribute(QStringLiteral("Id")),
                           child->attribute(QStringLiteral("Type")),
                           child->attribute(QStringLiteral("Target")),
                           child->attribute(QStringLiteral("TargetMode"))
                                   .compare(QLatin1String("External"), Qt::CaseInsensitive)
                               == 0});
    return out;
}

// Content type of a part: its Override, else the Default of its extension.
QString ContentTypeOf(const ZipPackage &package, const QString &partName)
{
    // Parses the content types part again on every call. A matching Override, compared without
    // case against "/" + partName, wins at once; otherwise the last Default for the extension
    // counts, and the result is empty when nothing matches or the part cannot be parsed.
    auto tree = XmlTree::parse(package.data(ContentTypesPart), ContentTypesPart);
    if (!tree)
        return {};
    const QString extension = QFileInfo(partName).suffix();
    QString byDefault;
    for (const auto &child : tree->root()->children) {
        if (child->is(ContentTypesNs, "Override")
            && child->attribute(QStringLiteral("PartName")).compare(
                   QLatin1Char('/') + partName, Qt::CaseInsensitive)
                   == 0)
            return child->attribute(QStringLiteral("ContentType"));
        if (child->is(ContentTypesNs, "Default")
            && child->attribute(QStringLiteral("Extension")).compare(extension, Qt::CaseInsensitive)
                   == 0)
            byDefault = child->attribute(QStringLiteral("ContentType"));
    }
    return byDefault;
}

// The parts of a new document: content types, package and main-part relationships, a style sheet
// with document defaults and a Normal style, and a body holding one empty paragraph and section
// properties.
const char *const BlankContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";
const char *const BlankPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "</Relationships>";
const char *const BlankDocumentRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";
const char *const BlankStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr>"
    "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
    "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"ru-RU\"/>"
    "</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
    "</w:styles>";
const char *const BlankDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<w:body><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:top=\"1134\" w:right=\"850\" w:bottom=\"1134\" w:left=\"1701\" w:header=\"708\" "
    "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";

} // namespace

// ---- loading and saving ----

WordDocument::~WordDocument() = default;

// Both a damaged zip and a package that fails load() come back as an error carrying the message of
// the step that failed.
Expected<std::unique_ptr<WordDocument>> WordDocument::fromBytes(const QByteArray &bytes,
                                                                const QString &fileName)
{
    auto package = ZipPackage::read(bytes, fileName);
    if (!package)
        return Error{package.error()};
    std::unique_ptr<WordDocument> document(new WordDocument);
    if (Status loaded = document->load(std::move(*package), fileName); !loaded)
        return Error{loaded.error()};
    return document;
}

// The parts are fixed, so loading them is expected always to succeed; the name passed to load()
// only appears in messages.
std::unique_ptr<WordDocument> WordDocument::blank()
{
    ZipPackage package;
    package.setData(ContentTypesPart, BlankContentTypes);
    package.setData(QStringLiteral("_rels/.rels"), BlankPackageRels);
    package.setData(QStringLiteral("word/document.xml"), BlankDocument);
    package.setData(QStringLiteral("word/_rels/document.xml.rels"), BlankDocumentRels);
    package.setData(QStringLiteral("word/styles.xml"), BlankStyles);
    std::unique_ptr<WordDocument> document(new WordDocument);
    const Status loaded = document->load(std::move(package), QStringLiteral("Document"));
    Q_ASSERT(loaded.ok());
    return document;
}

// The package is kept whole, and only the main part and header and footer parts are parsed; all
// other parts are written back byte for byte by save().
Status WordDocument::load(ZipPackage package, const QString &fileName)
{
    m_package = std::move(package);
    // A path relative to the package root, because the source is empty; with several internal
    // officeDocument relationships, the last one wins.
    for (const Relationship &rel : ReadRelationships(m_package, QStringLiteral("_rels/.rels")))
        if (rel.type == RelOfficeDocument && !rel.external)
            m_mainPart = ResolveTarget(QString(), rel.target);
    if (m_mainPart.isEmpty() || !m_package.contains(m_mainPart))
        return Error{QStringLiteral("\"%1\" is not a Word document (.docx): it has no main "
                                    "document part")
                         .arg(fileName)};
    auto tree = XmlTree::parse(m_package.data(m_mainPart), fileName + QLatin1Char(':') + m_mainPart);
    if (!tree)
        return Error{QStringLiteral("\"%1\" is a damaged Word document: %2").arg(fileName, tree.error())};
    m_document = std::move(*tree);
    // The root must be a w:document with a w:body, because every text method starts from body().
    if (!m_document.root()->is(W, "document") || !body())
        return Error{QStringLiteral("\"%1\" is not a Word document (.docx): its main part is "
                                    "not a WordprocessingML document")
                         .arg(fileName)};
    // Headers and footers are kept in the order of the relationships part. A target missing from
    // the package is skipped, while one that fails to parse fails the whole load.
    for (const Relationship &rel : ReadRelationships(m_package, RelsPartOf(m_mainPart))) {
        if (rel.external || (rel.type != RelHeader && rel.type != RelFooter))
            continue;
        const QString part = ResolveTarget(m_mainPart, rel.target);
        if (!m_package.contains(part))
            continue;
        auto story = XmlTree::parse(m_package.data(part), fileName + QLatin1Char(':') + part);
        if (!story)
            return Error{QStringLiteral("\"%1\" is a damaged Word document: %2")
                             .arg(fileName, story.error())};
        m_headerFooters.emplace_back(part, std::move(*story));
    }
    return Status::success();
}

// Null when the tree has no root or the root has no w:body; load() rejects such documents.
XmlNode *WordDocument::body() const
{
    XmlNode *root = m_document.root();
    return root ? root->child(W, "body") : nullptr;
}

void WordDocument::makeDocumentFromTemplate()
{
    // The Override for the main part gets the document content type; if the content types part
    // cannot be parsed, it is left unchanged.
    auto types = XmlTree::parse(m_package.data(ContentTypesPart), ContentTypesPart);
    if (types) {
        for (const auto &child : types->root()->children)
            if (child->is(ContentTypesNs, "Override")
                && child->attribute(QStringLiteral("PartName")) == QLatin1Char('/') + m_mainPart)
                child->setAttribute(QStringLiteral("ContentType"), MainDocumentType);
        m_package.setData(ContentTypesPart, types->serialize());
    }
    // Macros of a macro-enabled template do not go into a .docx.
    const QString relsPart = RelsPartOf(m_mainPart);
    // Relationships are visited from the end, so take(i) never shifts one not yet visited; each
    // macro relationship loses both its entry and the part it points to.
    auto rels = XmlTree::parse(m_package.data(relsPart), relsPart);
    if (rels) {
        XmlNode *root = rels->root();
        for (int i = int(root->children.size()) - 1; i >= 0; --i) {
            XmlNode *rel = root->children[size_t(i)].get();
            if (rel->is(PackageRels, "Relationship")
                && rel->attribute(QStringLiteral("Type")) == RelVba) {
                m_package.remove(ResolveTarget(m_mainPart, rel->attribute(QStringLiteral("Target"))));
                root->take(i);
            }
        }
        m_package.setData(relsPart, rels->serialize());
    }
    // Marked modified whether or not either part changed.
    m_modified = true;
}

Expected<QByteArray> WordDocument::save() const
{
    // Works on a copy, so save() does not change the loaded package and can be called again.
    ZipPackage package = m_package;
    package.setData(m_mainPart, m_document.serialize());
    // Header and footer trees are serialized back to the part names they were read from.
    for (const auto &[part, tree] : m_headerFooters)
        package.setData(part, tree.serialize());
    // [Content_Types].xml first, as readers of the format expect.
    ZipPackage ordered;
    // Copying the content types part first makes it the first entry of the written zip; the
    // remaining parts keep their order.
    ordered.setData(ContentTypesPart, package.data(ContentTypesPart));
    for (const auto &part : package.parts())
        if (part.name != ContentTypesPart)
            ordered.setData(part.name, part.data);
    return ordered.write();
}

// ---- text ----

std::vector<WordDocument::Atom> WordDocument::atoms(const XmlNode *container) const
{
    // Starts are running sums of the atom texts. Example: a paragraph "Hi" followed by an empty
    // one gives t "Hi" at 0, a mark at 2 and a mark at 3, four positions in all.
    std::vector<Atom> out;
    WalkBlocks(const_cast<XmlNode *>(container), out);
    int position = 0;
    for (Atom &atom : out) {
        atom.start = position;
        position += int(atom.text.size());
    }
    return out;
}

QString WordDocument::text() const
{
    QString out;
    // The body alone; header and footer text has no positions.
    for (const Atom &atom : atoms(body()))
        out += atom.text;
    return out;
}

namespace {

// The point where text inserted before the character at position goes.
Point Locate(const std::vector<Atom> &atoms, int position)
{
    // The total is the end of the last atom. Positions at or past it are moved onto the last
    // paragraph mark, so text goes at the end of the last paragraph.
    int total = atoms.empty() ? 0 : atoms.back().start + int(atoms.back().text.size());
    int a = -1;
    if (position >= total) {
        // The end: the end of the last paragraph.
        for (int i = int(atoms.size()) - 1; i >= 0; --i)
            if (atoms[size_t(i)].kind == AtomKind::Mark) {
                a = i;
                break;
            }
        if (a >= 0)
            position = atoms[size_t(a)].start;
    } else {
        // Otherwise the atom used is the first one whose range holds the position.
        for (size_t i = 0; i < atoms.size(); ++i)
            if (position < atoms[i].start + int(atoms[i].text.size())) {
                a = int(i);
                break;
            }
    }
    if (a < 0)
        return {};
    // A row end cannot take text, so the position moves back to the last paragraph mark before it,
    // the end of the row's last cell.
    if (atoms[size_t(a)].kind == AtomKind::RowEnd) {
        // The end of a row: the end of the row's last cell.
        while (a >= 0 && atoms[size_t(a)].kind != AtomKind::Mark)
            --a;
        if (a < 0)
            return {};
        position = atoms[size_t(a)].start;
    }
    const Atom &at = atoms[size_t(a)];
    // Both characters of a cell's "\r\a" map to the start of the mark.
    if (at.kind == AtomKind::Mark)
        position = at.start; // the second position of a cell's end mark too
    // Inside a text atom the point is an offset into its w:t. Example: text "ab\r" at position 1
    // gives offset 1 in the "ab" element.
    if (at.kind == AtomKind::Text && position > at.start)
        return {at.node, position - at.start, nullptr, 0, at.paragraph, position};
    // At the start of an atom, text is preferably added to the end of the previous text in the
    // same paragraph, so it takes that run's formatting; position 2 in "ab\r" goes to the end of
    // "ab". After a special element it goes right behind that element in its run.
    if (a > 0) {
        const Atom &before = atoms[size_t(a - 1)];
        if (before.paragraph == at.paragraph && before.kind == AtomKind::Text)
            return {before.node, int(before.text.size()), nullptr, 0, at.paragraph, position};
        if (before.paragraph == at.paragraph && before.kind == AtomKind::Special)
            return {nullptr, 0, before.node->parent, before.node->parent->indexOf(before.node) + 1,
                    at.paragraph, position};
    }
    // Otherwise it goes in front of this atom's own element.
    if (at.kind == AtomKind::Text)
        return {at.node, 0, nullptr, 0, at.paragraph, position};
    if (at.kind == AtomKind::Special)
        return {nullptr, 0, at.node->parent, at.node->parent->indexOf(at.node), at.paragraph,
                position};
    // A mark with no atom before it in its paragraph leaves only the paragraph, so InsertAt adds a
    // new run.
    return {nullptr, 0, nullptr, 0, at.paragraph, position};
}

} // namespace

// Positions past the end are accepted and clamp to the end of the last paragraph, and *end reports
// the position just after the inserted text.
Status WordDocument::insertText(int position, const QString &text, int *end)
{
    if (position < 0)
        return Error{QStringLiteral("the position %1 lies before the start of the document")
                         .arg(position)};
    XmlNode *container = body();
    auto list = atoms(container);
    // A body with no paragraph gets an empty one before its sectPr, or at the end when there is
    // none, so Locate always has a mark to find.
    if (list.empty()) {
        // A body without paragraphs gets one before its section properties.
        int at = int(container->children.size());
        if (XmlNode *section = container->child(W, "sectPr"))
            at = container->indexOf(section);
        container->insert(at, WElement(container, "p"));
        list = atoms(container);
    }
    // point.at is the position after clamping, so *end is worked out from where the text actually
    // went.
    const Point point = Locate(list, position);
    const QString cleaned = CleanText(text);
    InsertAt(point, cleaned);
    // Inserting "xy" at 99 into "ab\r" puts it at 2 and sets *end to 4.
    if (end)
        *end = point.at + TextLength(cleaned);
    // Empty cleaned text changes nothing and leaves the modified flag as it was.
    if (!cleaned.isEmpty())
        m_modified = true;
    return Status::success();
}

namespace {

// Replaces in one story (body, header or footer); returns the number of replacements and the
// story position after the first one.
int ReplaceInStory(std::vector<Atom> atoms, const QString &find, const QString &replaceText,
                   bool replaceAll, int *firstEnd)
{
    // The atom list is the caller's fresh copy; its starts stay right for the current paragraph
    // only, because later matches are replaced first.
    int replaced = 0;
    int shift = 0; // length change made by earlier replacements in this story
    size_t i = 0;
    // A paragraph here is a stretch of Text and Special atoms; marks and row ends separate
    // stretches and are never part of a match, so a match never crosses a paragraph.
    while (i < atoms.size()) {
        // One paragraph: its text and special atoms up to its mark.
        size_t end = i;
        while (end < atoms.size() && (atoms[end].kind == AtomKind::Text
                                      || atoms[end].kind == AtomKind::Special))
            ++end;
        // A lone mark or row end, with no text before it, is stepped over.
        if (end == i) {
            ++i;
            continue;
        }
        const int paragraphStart = atoms[i].start;
        QString text;
        for (size_t k = i; k < end; ++k)
            text += atoms[k].text;
        // Matches are found without regard to case, without overlapping, from the left; with
        // replaceAll off, the search stops at the first one.
        std::vector<qsizetype> matches;
        for (qsizetype from = 0;;) {
            const qsizetype at = text.indexOf(find, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            matches.push_back(at);
            from = at + find.size();
            if (!replaceAll && replaced + qsizetype(matches.size()) >= 1)
                break;
        }
        // Last first: earlier atoms keep their nodes and offsets.
        int paragraphShift = 0;
        // Working from the last match back means nothing before a match has changed yet. Example:
        // t "aXbXc" with find "X" and replacement "YY" becomes "aXbYYc" and then "aYYbYYc", and
        // offset 1 is still right for the second step.
        for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
            const int matchStart = paragraphStart + int(*m);
            const int matchEnd = matchStart + int(find.size());
            const QString found = text.mid(*m, find.size());
            // Worked out for each match, because ^& brings in the matched text with its own case.
            const QString replacement = CleanText(FindCodes(replaceText, true, found));
            Point point;
            // Every atom the match touches loses the matched characters: text atoms are cut and
            // special elements are removed. The first atom touched gives the point where the
            // replacement goes.
            for (size_t k = i; k < end; ++k) {
                Atom &atom = atoms[k];
                const int atomEnd = atom.start + int(atom.text.size());
                if (atomEnd <= matchStart || atom.start >= matchEnd)
                    continue;
                const bool first = !point.t && !point.run;
                if (atom.kind == AtomKind::Text) {
                    const int from = qMax(matchStart, atom.start) - atom.start;
                    const int to = qMin(matchEnd, atomEnd) - atom.start;
                    QString current = atom.node->allText();
                    current.remove(from, to - from);
                    SetText(atom.node, current);
                    if (first)
                        point = {atom.node, from, nullptr, 0, atom.paragraph};
                } else {
                    XmlNode *run = atom.node->parent;
                    if (first)
                        point = {nullptr, 0, run, run->indexOf(atom.node), atom.paragraph};
                    atom.node->takeSelf();
                }
            }
            // The replacement goes where the match began, into the first text element it touched
            // or before the first special element.
            InsertAt(point, replacement);
            paragraphShift += int(replacement.size()) - int(find.size());
            // Only for the leftmost match of the first paragraph with matches, which is handled
            // last; then shift is still 0. Example: "abc" with "b" replaced by "XY" gives 1 + 0 +
            // 2 = 3, just after "XY".
            if (firstEnd && m + 1 == matches.rend() && replaced == 0)
                *firstEnd = matchStart + shift + int(replacement.size());
        }
        replaced += int(matches.size());
        shift += paragraphShift;
        // Remove text elements emptied by the replacements, then runs left without content.
        std::vector<XmlNode *> runs;
        // Text elements emptied by the cuts are removed first, and after them any run left holding
        // only rPr or non-element nodes.
        for (size_t k = i; k < end; ++k) {
            if (atoms[k].kind != AtomKind::Text || !atoms[k].node->parent
                || !atoms[k].node->allText().isEmpty())
                continue;
            XmlNode *run = atoms[k].node->parent;
            atoms[k].node->takeSelf();
            if (std::find(runs.begin(), runs.end(), run) == runs.end())
                runs.push_back(run);
        }
        for (XmlNode *run : runs) {
            const bool empty = std::all_of(run->children.begin(), run->children.end(),
                                           [](const auto &child) {
                                               return !child->isElement() || IsW(child.get(), "rPr");
                                           });
            if (empty && run->parent)
                run->takeSelf();
        }
        // Replacing a single match ends the story scan after the paragraph that held it.
        if (!replaceAll && replaced > 0)
            break;
        i = end;
    }
    return replaced;
}

} // namespace

bool WordDocument::findAndReplace(const QString &findText, const QString &replaceText,
                                  bool replaceAll, int *firstEnd)
{
    // Stays -1 unless a body match is replaced; matches in headers and footers never set it.
    if (firstEnd)
        *firstEnd = -1;
    // ^& is literal in the search text; a search that is empty after cleaning, or that holds a
    // paragraph mark, cannot match within one paragraph, so it returns false and changes nothing.
    const QString find = CleanText(FindCodes(findText, false, QString()));
    if (find.isEmpty() || find.contains(QLatin1Char('\r')))
        return false;
    // The body comes first, then headers and footers in load order; with replaceAll off, the first
    // story that had a replacement ends the search.
    int replaced = ReplaceInStory(atoms(body()), find, replaceText, replaceAll, firstEnd);
    for (auto &[part, tree] : m_headerFooters) {
        if (!replaceAll && replaced > 0)
            break;
        replaced += ReplaceInStory(atoms(tree.root()), find, replaceText, replaceAll, nullptr);
    }
    if (replaced > 0)
        m_modified = true;
    return replaced > 0;
}

// ---- inserting another document ----

namespace {

// Removes, below node, the elements that only make sense in their own document: section
// breaks, comment marks, note references.
void StripForeignMarks(XmlNode *node)
{
    // Children are visited from the end, so take(i) leaves unvisited indices as they were; only
    // the children that are kept are searched further.
    for (int i = int(node->children.size()) - 1; i >= 0; --i) {
        XmlNode *child = node->children[size_t(i)].get();
        if (child->isElement() && child->ns == W
            && (child->local == QLatin1String("sectPr")
                || child->local == QLatin1String("commentRangeStart")
                || child->local == QLatin1String("commentRangeEnd")
                || child->local == QLatin1String("commentReference")
                || child->local == QLatin1String("footnoteReference")
                || child->local == QLatin1String("endnoteReference"))) {
            node->take(i);
            continue;
        }
        // Recurses into every kept child, text nodes included; for text nodes the loop has nothing
        // to visit.
        StripForeignMarks(child);
    }
}

// Gathers the prefixes used by element and attribute names anywhere below node; "w14:paraId" adds
// "w14".
void CollectPrefixes(const XmlNode *node, QSet<QString> &prefixes)
{
    if (!node->isElement())
        return;
    auto add = [&](const QString &name) {
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        // Namespace declarations are skipped, and names without a prefix add nothing.
        if (colon > 0 && !name.startsWith(QLatin1String("xmlns")))
            prefixes.insert(name.left(colon));
    };
    add(node->name);
    for (const auto &attribute : node->attributes)
        add(attribute.first);
    for (const auto &child : node->children)
        CollectPrefixes(child.get(), prefixes);
}

// Moves the content (all but leading properties) of from to the end of to, or its start.
void MoveContent(XmlNode *from, XmlNode *to, bool atStart)
{
    // The content of from goes after the property children of to when atStart is set, otherwise
    // after all its children; the property children of from stay behind in from.
    int at = atStart ? ContentStart(to) : int(to->children.size());
    const int start = ContentStart(from);
    while (int(from->children.size()) > start)
        to->insert(at++, from->take(start));
}

} // namespace

// Splits the paragraph at the position and puts the other body's blocks between the halves. The
// first and last inserted paragraphs are joined to the halves, and relationship targets and
// namespace declarations come along. *end is the position just after the inserted content.
Status WordDocument::insertDocument(int position, const WordDocument &other, int *end)
{
    if (position < 0)
        return Error{QStringLiteral("the position %1 lies before the start of the document")
                         .arg(position)};
    const int before = length();
    XmlNode *container = body();
    auto list = atoms(container);
    // With no atoms in this body, the call becomes insertText with empty text, which only adds a
    // paragraph and sets *end.
    if (list.empty())
        return insertText(position, QString(), end);
    // Positions past the end clamp to the end, as in insertText.
    Point point = Locate(list, qMin(position, before));

    // Split the paragraph at the point: left keeps what came before, right the rest.
    XmlNode *left = point.paragraph;
    SplitResult split;
    // The w:t is split as InsertAt splits it, except that offset 0 splits before the element; the
    // run and everything up to the paragraph are then split at that child.
    if (point.t) {
        XmlNode *run = point.t->parent;
        const int at = run->indexOf(point.t);
        const QString current = point.t->allText();
        int index = at;
        if (point.offset >= current.size()) {
            index = at + 1;
        } else if (point.offset > 0) {
            auto rest = point.t->shallowClone();
            SetText(rest.get(), current.mid(point.offset));
            SetText(point.t, current.left(point.offset));
            run->insert(at + 1, std::move(rest));
            index = at + 1;
        }
        // left is both the paragraph and the top of the split, so the split stops there.
        split = SplitUpTo(run, index, left);
    } else if (point.run) {
        split = SplitUpTo(point.run, point.index, left);
    } else {
        // A paragraph with no text atoms splits at its end; the right half gets only its property
        // copies and the sectPr.
        split = SplitUpTo(left, int(left->children.size()), left);
    }
    // right is the new paragraph just after left, holding what followed the point and the
    // paragraph mark's section break.
    XmlNode *right = split.top;

    // The other body's blocks, with their relationships carried over.
    std::vector<std::unique_ptr<XmlNode>> blocks;
    // Only elements are copied, the other body's section properties are not, and marks tied to the
    // other document's comments and notes are removed from the copies.
    for (const auto &child : other.body()->children) {
        if (!child->isElement() || child->is(W, "sectPr"))
            continue;
        auto copy = child->clone();
        StripForeignMarks(copy.get());
        blocks.push_back(std::move(copy));
    }

    // Namespaces the copied content uses that this document does not declare yet.
    XmlNode *root = m_document.root();
    // Each prefix the copied content uses but this root does not declare is declared with the URI
    // that the other root gives it; declarations on inner elements of the other document are not
    // looked up.
    QSet<QString> prefixes;
    for (const auto &block : blocks)
        CollectPrefixes(block.get(), prefixes);
    for (const QString &prefix : prefixes) {
        const QString declaration = QStringLiteral("xmlns:") + prefix;
        if (root->attribute(declaration).isEmpty()) {
            const QString uri = other.m_document.root()->attribute(declaration);
            if (!uri.isEmpty())
                root->setAttribute(declaration, uri);
        }
    }

    // Relationship ids in r:* attributes point into the other package: copy what they name.
    const auto otherRels = other.m_package.contains(RelsPartOf(other.m_mainPart))
                               ? ReadRelationships(other.m_package, RelsPartOf(other.m_mainPart))
                               : std::vector<Relationship>();
    // With no relationships part, or one that cannot be parsed, an empty Relationships root is
    // used, and it is written only if something gets added.
    const QString relsPart = RelsPartOf(m_mainPart);
    auto rels = XmlTree::parse(m_package.data(relsPart), relsPart);
    if (!rels) {
        rels = XmlTree::parse(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>",
            relsPart);
    }
    // Ids already in use, so that new ids never clash.
    QSet<QString> usedIds;
    for (const auto &child : rels->root()->children)
        usedIds.insert(child->attribute(QStringLiteral("Id")));
    // Parsed once and changed in memory; the part is written again after each new Override.
    auto types = XmlTree::parse(m_package.data(ContentTypesPart), ContentTypesPart);
    QHash<QString, QString> idMap;
    // Attributes with the other document's relationship prefix are taken to hold relationship ids.
    const QString otherRelPrefix = other.m_document.root()->prefixOf(R);
    // Walks every copied node. Each old id is handled once and mapped through idMap, so repeated
    // references share one new relationship; ids the other package does not define are left as
    // they are.
    std::function<void(XmlNode *)> remap = [&](XmlNode *node) {
        for (auto &attribute : node->attributes) {
            const qsizetype colon = attribute.first.indexOf(QLatin1Char(':'));
            if (colon <= 0 || attribute.first.left(colon) != otherRelPrefix)
                continue;
            const QString oldId = attribute.second;
            if (idMap.contains(oldId)) {
                attribute.second = idMap.value(oldId);
                continue;
            }
            const auto rel = std::find_if(otherRels.begin(), otherRels.end(),
                                          [&](const Relationship &r) { return r.id == oldId; });
            if (rel == otherRels.end())
                continue;
            QString target = rel->target;
            // Internal targets have their part copied. The name comes from resolving the old
            // target against this main part; if a different part already has that name, "_2", "_3"
            // and so on are added before the extension, while identical data reuses the existing
            // part. Example: "word/media/image1.png" becomes "word/media/image1_2.png".
            if (!rel->external) {
                const QString source = ResolveTarget(other.m_mainPart, rel->target);
                if (!other.m_package.contains(source))
                    continue;
                const QByteArray data = other.m_package.data(source);
                QString name = ResolveTarget(m_mainPart, rel->target);
                const QFileInfo info(name);
                for (int n = 2; m_package.contains(name) && m_package.data(name) != data; ++n)
                    name = info.path() + QLatin1Char('/') + info.completeBaseName()
                           + QStringLiteral("_%1.").arg(n) + info.suffix();
                m_package.setData(name, data);
                // The target is relative to the main part's folder when the part lies inside it,
                // and package-absolute otherwise.
                target = name.startsWith(PartFolder(m_mainPart))
                             ? name.mid(PartFolder(m_mainPart).size())
                             : QLatin1Char('/') + name;
                // An Override is added only when the content type this package would give the name
                // differs from the one in the source package.
                const QString type = ContentTypeOf(other.m_package, source);
                if (types && !type.isEmpty() && ContentTypeOf(m_package, name) != type) {
                    auto override = XmlNode::element(QStringLiteral("Override"), ContentTypesNs);
                    override->setAttribute(QStringLiteral("PartName"), QLatin1Char('/') + name);
                    override->setAttribute(QStringLiteral("ContentType"), type);
                    types->root()->insert(int(types->root()->children.size()), std::move(override));
                    m_package.setData(ContentTypesPart, types->serialize());
                }
            }
            // The first free id of "rIdQx1", "rIdQx2" and so on.
            QString newId;
            for (int n = 1; newId.isEmpty() || usedIds.contains(newId); ++n)
                newId = QStringLiteral("rIdQx%1").arg(n);
            usedIds.insert(newId);
            auto relNode = XmlNode::element(QStringLiteral("Relationship"), PackageRels);
            relNode->setAttribute(QStringLiteral("Id"), newId);
            relNode->setAttribute(QStringLiteral("Type"), rel->type);
            relNode->setAttribute(QStringLiteral("Target"), target);
            // External relationships keep their target text as it is, with no part copied.
            if (rel->external)
                relNode->setAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
            rels->root()->insert(int(rels->root()->children.size()), std::move(relNode));
            idMap.insert(oldId, newId);
            attribute.second = newId;
        }
        for (const auto &child : node->children)
            remap(child.get());
    };
    for (const auto &block : blocks)
        remap(block.get());
    if (!idMap.isEmpty())
        m_package.setData(relsPart, rels->serialize());

    // In between the halves; a first and last paragraph join the halves as Word joins them.
    XmlNode *parent = left->parent;
    // The blocks go straight after left, so they sit in front of right.
    int at = parent->indexOf(left) + 1;
    std::vector<XmlNode *> placed;
    for (auto &block : blocks)
        placed.push_back(parent->insert(at++, std::move(block)));
    // A first inserted paragraph is merged into left: its content follows the text before the
    // point, and its pPr replaces left's.
    if (!placed.empty() && IsW(placed.front(), "p")) {
        XmlNode *first = placed.front();
        MoveContent(first, left, false);
        if (XmlNode *properties = first->child(W, "pPr")) {
            if (XmlNode *own = left->child(W, "pPr"))
                own->takeSelf();
            left->insert(0, properties->takeSelf());
        }
        first->takeSelf();
        // left stands in for the merged paragraph, so with a single inserted paragraph the
        // last-paragraph step below joins left to right.
        placed.front() = left;
    }
    // With nothing inserted, last is left, and left's content returns to the start of right,
    // undoing the split.
    XmlNode *last = placed.empty() ? left : placed.back();
    // The last paragraph's content opens right and the paragraph is removed, so right's properties
    // and mark stay. Example: inserting a one-paragraph "XY" at 1 in "ab" gives left "aXY", which
    // then merges into right to make "aXYb". A table at the end is not merged.
    if (IsW(last, "p")) {
        MoveContent(last, right, true);
        last->takeSelf();
    }
    m_modified = true;
    if (end)
        *end = point.at + (length() - before);
    return Status::success();
}

} // namespace quorix::services
