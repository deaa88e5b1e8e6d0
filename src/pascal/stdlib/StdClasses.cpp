// Standard classes: TObject, exceptions, TStrings/TStringList, TIniFile.
#include "StdLib.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace quorix::pascal::stdlib {

namespace {

// Carries no data of its own. It gives TObject.Create something this Vm can own and later delete
// through Free.
struct PlainObject final : NativeObject {};

// `items` and `objects` are parallel: every operation inserts, removes, reorders or clears both
// together, so objects[i] always belongs to items[i].
struct StringList final : NativeObject {
    QStringList items;
    std::vector<Value> objects;
    // When set, add inserts at the binary-search position and indexOf uses find. Order is
    // established only by sort, which slSetSorted calls when Sorted is switched on.
    bool sorted = false;
    int duplicates = 0;   // dupIgnore, dupAccept, dupError
    QChar delimiter = u',';
    QChar quoteChar = u'"';
    // Drives compare, and so affects sorting, searching, duplicate detection and name lookup.
    bool caseSensitive = false;
    // When false, spaces and control characters also end unquoted items while parsing, and they
    // force quoting when writing.
    bool strictDelimiter = false;
    QChar nameValueSeparator = u'=';

    int compare(const QString& a, const QString& b) const
    {
        return QString::compare(a, b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    // Binary search in a sorted list; returns true when found, index = position.
    bool find(const QString& s, int& index) const
    {
        // With duplicates other than dupAccept, the first match ends the loop and `lo` lands on
        // it. Under dupAccept the search keeps going left to the first match, so equal strings are
        // added before existing ones. Trace: ["a","b","b","c"] searching "b" under dupAccept gives
        // mid=1 (match, hi=0), then mid=0 (lo=1), so index=1.
        int lo = 0, hi = int(items.size()) - 1;
        bool found = false;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            int c = compare(items[mid], s);
            if (c < 0) lo = mid + 1;
            else {
                hi = mid - 1;
                if (c == 0) { found = true; if (duplicates != 1) lo = mid; }
            }
        }
        // When nothing matched, `lo` is the insertion point: searching "b" in ["a","c"] ends with
        // lo=1.
        index = lo;
        return found;
    }
    int indexOf(const QString& s) const
    {
        // The binary search is valid only while the list is really in order, which the sorted flag
        // is meant to guarantee.
        if (sorted) {
            int i;
            return find(s, i) ? i : -1;
        }
        for (int i = 0; i < items.size(); ++i)
            if (compare(items[i], s) == 0) return i;
        return -1;
    }
    // Returns the new item's index. On a sorted list this is where it was inserted, not the end.
    int add(const QString& s, const Value& obj)
    {
        if (!sorted) {
            items.append(s);
            objects.push_back(obj);
            return int(items.size()) - 1;
        }
        int i;
        if (find(s, i)) {
            // dupIgnore returns the existing index without inserting, and the object passed in is
            // not stored. dupError raises EStringListError.
            if (duplicates == 0) return i;
            if (duplicates == 2) raiseError(QStringLiteral("String list does not allow duplicates"), QStringLiteral("EStringListError"));
        }
        items.insert(i, s);
        objects.insert(objects.begin() + i, obj);
        return i;
    }
    // Sorts a permutation of indexes rather than the strings, so objects can be reordered the same
    // way. The stable sort keeps equal strings in their previous relative order.
    void sort()
    {
        std::vector<int> idx(size_t(items.size()));
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = int(i);
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return compare(items[a], items[b]) < 0; });
        QStringList ni;
        std::vector<Value> no;
        for (int i : idx) { ni.append(items[i]); no.push_back(objects[size_t(i)]); }
        items = ni;
        objects = no;
    }
    // Raises EStringListError naming the bad index; valid indexes are 0 to Count-1.
    void check(int64_t i) const
    {
        if (i < 0 || i >= items.size())
            raiseError(QStringLiteral("List index out of bounds (%1)").arg(i), QStringLiteral("EStringListError"));
    }
    // Every line, including the last, ends with CRLF; an empty list gives an empty string.
    QString text() const
    {
        QString r;
        for (const QString& s : items) { r += s; r += QStringLiteral("\r\n"); }
        return r;
    }
    // Replaces the contents, treating CRLF, CR and LF alike as line breaks.
    void setText(const QString& t)
    {
        clear();
        QString s = t;
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\r', u'\n');
        QStringList lines = s.split(u'\n');
        // A trailing line break would leave an empty last piece, so "a\r\nb\r\n" becomes ["a","b"]
        // and an empty text becomes an empty list.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        // Lines go through add, so a sorted list keeps its order and applies its duplicates rule
        // while loading.
        for (const QString& l : lines) add(l, Value::nil());
    }
    void clear() { items.clear(); objects.clear(); }
    QString delimited(QChar delim) const
    {
        QString r;
        for (int i = 0; i < items.size(); ++i) {
            if (i) r += delim;
            const QString& s = items[i];
            bool needQuote = s.isEmpty() && items.size() > 1 ? false : false;
            // An item is quoted when it contains the delimiter or the quote character, or, when
            // strictDelimiter is false, a space or control character.
            for (QChar c : s)
                if (c == delim || c == quoteChar || (!strictDelimiter && (c == u' ' || c < u' '))) needQuote = true;
            if (needQuote) {
                QString q = s;
                // Quote characters inside the item are doubled: a "b" with the default quote
                // becomes "a ""b""".
                q.replace(quoteChar, QString(quoteChar) + quoteChar);
                r += quoteChar + q + quoteChar;
            } else {
                r += s;
            }
        }
        return r;
    }
    // Parses the format delimited() writes. For example, `"a ""b""",c` yields a "b" and c. When
    // strictDelimiter is false, leading blanks are skipped and blanks also split unquoted items,
    // so "x y" gives two items.
    void setDelimited(const QString& text, QChar delim)
    {
        clear();
        int i = 0;
        const int n = int(text.size());
        auto skipSpaces = [&] { while (!strictDelimiter && i < n && text[i] <= u' ') ++i; };
        skipSpaces();
        while (i < n) {
            QString item;
            // Inside quotes a doubled quote stands for one quote character, and the first single
            // quote closes the item. An unclosed quote takes the rest of the text.
            if (text[i] == quoteChar) {
                ++i;
                while (i < n) {
                    if (text[i] == quoteChar) {
                        if (i + 1 < n && text[i + 1] == quoteChar) { item += quoteChar; i += 2; continue; }
                        ++i;
                        break;
                    }
                    item += text[i++];
                }
            } else {
                while (i < n && text[i] != delim && (strictDelimiter || text[i] > u' ')) item += text[i++];
            }
            add(item, Value::nil());
            skipSpaces();
            if (i < n && text[i] == delim) {
                ++i;
                skipSpaces();
                // A delimiter at the very end adds a final empty item, so "a," gives "a" and "".
                if (i >= n) add(QString(), Value::nil());
            }
        }
    }
    // Returns the text before the first separator, or an empty string when the item has none.
    QString nameOf(int i) const
    {
        int p = int(items[i].indexOf(nameValueSeparator));
        return p < 0 ? QString() : items[i].left(p);
    }
    // A linear scan even on a sorted list, because items are ordered by their whole text, not by
    // name. Items without a separator never match.
    int indexOfName(const QString& name) const
    {
        for (int i = 0; i < items.size(); ++i) {
            int p = int(items[i].indexOf(nameValueSeparator));
            if (p >= 0 && compare(items[i].left(p), name) == 0) return i;
        }
        return -1;
    }
};

// Sections and keys of an INI file in file order; written back on every change.
struct IniFile final : NativeObject {
    QString fileName;
    // Each section's keys and values are parallel lists in file order. Lookups are
    // case-insensitive and use the first match.
    struct Section { QString name; QStringList keys; QStringList values; };
    std::vector<Section> sections;

    // A file that cannot be opened leaves the object with no sections and raises no error.
    void load()
    {
        sections.clear();
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) return;
        QString all = QString::fromUtf8(f.readAll());
        for (QString line : all.split(u'\n')) {
            line = line.trimmed();
            // Lines are trimmed first, which also drops the CR of CRLF endings. Blank lines and
            // lines starting with ';' are skipped.
            if (line.isEmpty() || line.startsWith(u';')) continue;
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                sections.push_back({line.mid(1, line.size() - 2), {}, {}});
                continue;
            }
            int eq = int(line.indexOf(u'='));
            // Lines without '=' are ignored, and so are key lines that come before any section
            // header.
            if (eq < 0 || sections.empty()) continue;
            sections.back().keys.append(line.left(eq).trimmed());
            // The key is trimmed and the value is everything after the first '='. Because the line
            // was trimmed, "name = value" gives key "name" and value " value".
            sections.back().values.append(line.mid(eq + 1));
        }
    }
    void save()
    {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // save leaves the old file in place. Both failure points raise EIniFileException.
        QSaveFile f(fileName);
        if (!f.open(QIODevice::WriteOnly))
            raiseError(QStringLiteral("Unable to write to %1").arg(fileName), QStringLiteral("EIniFileException"));
        QString out;
        for (auto& s : sections) {
            // Each section is written as a header, its key=value lines and a blank line, all with
            // CRLF endings.
            out += u'[' + s.name + QStringLiteral("]\r\n");
            for (int i = 0; i < s.keys.size(); ++i) out += s.keys[i] + u'=' + s.values[i] + QStringLiteral("\r\n");
            out += QStringLiteral("\r\n");
        }
        f.write(out.toUtf8());
        if (!f.commit()) raiseError(QStringLiteral("Unable to write to %1").arg(fileName), QStringLiteral("EIniFileException"));
    }
    Section* section(const QString& name)
    {
        for (auto& s : sections)
            if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
        return nullptr;
    }
    // Returns false when the section or the key is absent, leaving `out` untouched, so callers can
    // fall back to a default.
    bool read(const QString& sec, const QString& key, QString& out)
    {
        Section* s = section(sec);
        if (!s) return false;
        for (int i = 0; i < s->keys.size(); ++i)
            if (s->keys[i].compare(key, Qt::CaseInsensitive) == 0) { out = s->values[i]; return true; }
        return false;
    }
    // A missing section is appended at the end, an existing key is updated in place, and a new key
    // goes at the end of its section. Each write saves the whole file at once.
    void write(const QString& sec, const QString& key, const QString& value)
    {
        Section* s = section(sec);
        if (!s) { sections.push_back({sec, {}, {}}); s = &sections.back(); }
        for (int i = 0; i < s->keys.size(); ++i)
            if (s->keys[i].compare(key, Qt::CaseInsensitive) == 0) { s->values[i] = value; save(); return; }
        s->keys.append(key);
        s->values.append(value);
        save();
    }
};

// The class of the receiver in arg 0. For a constructor call this is the class the new object is
// given.
const ClassInfo* clsOf(Value* a) { return arg(a, 0).obj.cls; }

Value objCreate(Vm& vm, Value* a, int) { return vm.newObject(new PlainObject, clsOf(a)); }
Value objFree(Vm& vm, Value* a, int) { vm.freeObject(arg(a, 0)); return Value(); }
// Falls back to "TObject" when the value carries no class.
Value objClassName(Vm& vm, Value* a, int)
{
    const Value& v = arg(a, 0);
    return Value::fromString(v.obj.cls ? v.obj.cls->name : QStringLiteral("TObject"));
}

// The message comes from the constructor's first parameter. The object is owned by the Vm, so
// exceptionObject and throwObject can read it back.
Value excCreate(Vm& vm, Value* a, int)
{
    auto* e = new ExceptionObject;
    e->message = argStr(vm, a, 1);
    return vm.newObject(e, clsOf(a));
}
Value excGetMessage(Vm& vm, Value* a, int) { return Value::fromString(self<ExceptionObject>(vm, a)->message); }
Value excSetMessage(Vm& vm, Value* a, int) { self<ExceptionObject>(vm, a)->message = argStr(vm, a, 1); return Value(); }

Value slCreate(Vm& vm, Value* a, int) { return vm.newObject(new StringList, clsOf(a)); }
StringList* sl(Vm& vm, Value* a) { return self<StringList>(vm, a); }
Value slAdd(Vm& vm, Value* a, int) { return Value::fromInt(sl(vm, a)->add(argStr(vm, a, 1), Value::nil())); }
Value slAddObject(Vm& vm, Value* a, int) { return Value::fromInt(sl(vm, a)->add(argStr(vm, a, 1), arg(a, 2))); }
// Index Count is accepted and appends; check is called only to raise the error for indexes outside
// 0..Count.
Value slInsert(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int64_t i = arg(a, 1).i;
    if (i < 0 || i > l->items.size()) l->check(i);
    // Inserting at a chosen position would break a sorted list's order, so it is refused.
    if (l->sorted) raiseError(QStringLiteral("Operation not allowed on sorted list"), QStringLiteral("EStringListError"));
    l->items.insert(qsizetype(i), argStr(vm, a, 2));
    l->objects.insert(l->objects.begin() + i, Value::nil());
    return Value();
}
Value slDelete(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int64_t i = arg(a, 1).i;
    l->check(i);
    l->items.removeAt(qsizetype(i));
    l->objects.erase(l->objects.begin() + i);
    return Value();
}
Value slClear(Vm& vm, Value* a, int) { sl(vm, a)->clear(); return Value(); }
// On a sorted list, Index is the match or the insertion point from find. On an unsorted list it is
// the linear match, or Count when the string is absent.
Value slFind(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    QString s = argStr(vm, a, 1);
    int i = 0;
    bool found;
    if (l->sorted) {
        found = l->find(s, i);
    } else {
        i = l->indexOf(s);
        found = i >= 0;
        if (!found) i = int(l->items.size());
    }
    // Writes the var Index argument before returning whether the string was found.
    out(a, 2) = Value::fromInt(i);
    return Value::fromBool(found);
}
Value slSort(Vm& vm, Value* a, int) { sl(vm, a)->sort(); return Value(); }
Value slIndexOf(Vm& vm, Value* a, int) { return Value::fromInt(sl(vm, a)->indexOf(argStr(vm, a, 1))); }
Value slIndexOfName(Vm& vm, Value* a, int) { return Value::fromInt(sl(vm, a)->indexOfName(argStr(vm, a, 1))); }
// Both indexes are checked before anything is swapped, so a bad index changes nothing.
Value slExchange(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int64_t i = arg(a, 1).i, j = arg(a, 2).i;
    l->check(i);
    l->check(j);
    l->items.swapItemsAt(qsizetype(i), qsizetype(j));
    std::swap(l->objects[size_t(i)], l->objects[size_t(j)]);
    return Value();
}
Value slCount(Vm& vm, Value* a, int) { return Value::fromInt(sl(vm, a)->items.size()); }
Value slGetString(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int64_t i = arg(a, 1).i;
    l->check(i);
    return Value::fromString(l->items[qsizetype(i)]);
}
Value slSetString(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int64_t i = arg(a, 1).i;
    l->check(i);
    l->items[qsizetype(i)] = argStr(vm, a, 2);
    return Value();
}
Value slGetObject(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int64_t i = arg(a, 1).i;
    l->check(i);
    return l->objects[size_t(i)];
}
Value slSetObject(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int64_t i = arg(a, 1).i;
    l->check(i);
    l->objects[size_t(i)] = arg(a, 2);
    return Value();
}
Value slGetText(Vm& vm, Value* a, int) { return Value::fromString(sl(vm, a)->text()); }
Value slSetText(Vm& vm, Value* a, int) { sl(vm, a)->setText(argStr(vm, a, 1)); return Value(); }
Value slGetComma(Vm& vm, Value* a, int) { return Value::fromString(sl(vm, a)->delimited(u',')); }
Value slSetComma(Vm& vm, Value* a, int) { sl(vm, a)->setDelimited(argStr(vm, a, 1), u','); return Value(); }
Value slGetDelim(Vm& vm, Value* a, int) { return Value::fromChar(sl(vm, a)->delimiter.unicode()); }
// Delimiter and QuoteChar accept any value that converts to a Char under the engine's format
// settings.
Value slSetDelim(Vm& vm, Value* a, int) { sl(vm, a)->delimiter = QChar(variant::toChar(arg(a, 1), vm.fs())); return Value(); }
Value slGetQuote(Vm& vm, Value* a, int) { return Value::fromChar(sl(vm, a)->quoteChar.unicode()); }
Value slSetQuote(Vm& vm, Value* a, int) { sl(vm, a)->quoteChar = QChar(variant::toChar(arg(a, 1), vm.fs())); return Value(); }
// DelimitedText uses the list's current Delimiter, while CommaText always uses ','.
Value slGetDelimited(Vm& vm, Value* a, int) { return Value::fromString(sl(vm, a)->delimited(sl(vm, a)->delimiter)); }
Value slSetDelimited(Vm& vm, Value* a, int) { sl(vm, a)->setDelimited(argStr(vm, a, 1), sl(vm, a)->delimiter); return Value(); }
Value slGetStrict(Vm& vm, Value* a, int) { return Value::fromBool(sl(vm, a)->strictDelimiter); }
Value slSetStrict(Vm& vm, Value* a, int) { sl(vm, a)->strictDelimiter = arg(a, 1).b; return Value(); }
Value slGetSorted(Vm& vm, Value* a, int) { return Value::fromBool(sl(vm, a)->sorted); }
// Switching Sorted on sorts the list once. Switching it off keeps the current order, and later
// adds append.
Value slSetSorted(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    bool s = arg(a, 1).b;
    if (s && !l->sorted) l->sort();
    l->sorted = s;
    return Value();
}
Value slGetDup(Vm& vm, Value* a, int) { return Value::fromInt(sl(vm, a)->duplicates); }
// The stored ordinal follows the TDuplicates order registered below: 0 dupIgnore, 1 dupAccept, 2
// dupError, which are the values add tests.
Value slSetDup(Vm& vm, Value* a, int) { sl(vm, a)->duplicates = int(arg(a, 1).i); return Value(); }
Value slGetCase(Vm& vm, Value* a, int) { return Value::fromBool(sl(vm, a)->caseSensitive); }
Value slSetCase(Vm& vm, Value* a, int) { sl(vm, a)->caseSensitive = arg(a, 1).b; return Value(); }
Value slGetName(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int64_t i = arg(a, 1).i;
    l->check(i);
    return Value::fromString(l->nameOf(int(i)));
}
// Returns the text after the first separator, or an empty string when the item has none.
Value slGetValueFromIndex(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int64_t i = arg(a, 1).i;
    l->check(i);
    const QString& s = l->items[qsizetype(i)];
    int p = int(s.indexOf(l->nameValueSeparator));
    return Value::fromString(p < 0 ? QString() : s.mid(p + 1));
}
// An absent name reads as an empty string.
Value slGetValue(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    int i = l->indexOfName(argStr(vm, a, 1));
    if (i < 0) return Value::fromString(QString());
    return Value::fromString(l->items[i].mid(l->items[i].indexOf(l->nameValueSeparator) + 1));
}
// An empty value deletes the name's entry. Otherwise an existing "name=value" line is replaced
// whole, or a new one is added through add, so a sorted list places it in order.
Value slSetValue(Vm& vm, Value* a, int)
{
    StringList* l = sl(vm, a);
    QString name = argStr(vm, a, 1), value = argStr(vm, a, 2);
    int i = l->indexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0) { l->items.removeAt(i); l->objects.erase(l->objects.begin() + i); }
    } else if (i >= 0) {
        l->items[i] = name + l->nameValueSeparator + value;
    } else {
        l->add(name + l->nameValueSeparator + value, Value::nil());
    }
    return Value();
}
// Open failures raise EFOpenError with the system's error text. The content is decoded as UTF-8
// and split into lines by setText.
Value slLoad(Vm& vm, Value* a, int)
{
    QFile f(argStr(vm, a, 1));
    if (!f.open(QIODevice::ReadOnly))
        raiseError(QStringLiteral("Cannot open file \"%1\". %2").arg(f.fileName(), f.errorString()), QStringLiteral("EFOpenError"));
    QByteArray data = f.readAll();
    // Drops a leading UTF-8 byte order mark so it does not become part of the first line.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    sl(vm, a)->setText(QString::fromUtf8(data));
    return Value();
}
// Writes the Text form, so each line including the last ends with CRLF. Open and commit failures
// both raise EFCreateError.
Value slSave(Vm& vm, Value* a, int)
{
    QSaveFile f(argStr(vm, a, 1));
    if (!f.open(QIODevice::WriteOnly))
        raiseError(QStringLiteral("Cannot create file \"%1\". %2").arg(f.fileName(), f.errorString()), QStringLiteral("EFCreateError"));
    f.write(sl(vm, a)->text().toUtf8());
    if (!f.commit()) raiseError(QStringLiteral("Cannot create file \"%1\"").arg(f.fileName()), QStringLiteral("EFCreateError"));
    return Value();
}
// A nil or non-object source is ignored. Each source item is added with its object through add, so
// the target's sorted and duplicates settings apply.
Value slAddStrings(Vm& vm, Value* a, int)
{
    const Value& o = arg(a, 1);
    if (o.type != VType::Object || !o.obj.ptr) return Value();
    StringList* src = static_cast<StringList*>(static_cast<NativeObject*>(o.obj.ptr));
    StringList* l = sl(vm, a);
    for (int i = 0; i < src->items.size(); ++i) l->add(src->items[i], src->objects[size_t(i)]);
    return Value();
}
// Clears the target first, then copies the source's items and objects as AddStrings does.
Value slAssign(Vm& vm, Value* a, int n)
{
    sl(vm, a)->clear();
    return slAddStrings(vm, a, n);
}

IniFile* ini(Vm& vm, Value* a) { return self<IniFile>(vm, a); }
// The file is read once at creation, and a missing file gives an empty object.
Value iniCreate(Vm& vm, Value* a, int)
{
    auto* f = new IniFile;
    f->fileName = argStr(vm, a, 1);
    f->load();
    return vm.newObject(f, clsOf(a));
}
// The Default argument is returned when the section or key is absent.
Value iniReadString(Vm& vm, Value* a, int)
{
    QString v;
    if (!ini(vm, a)->read(argStr(vm, a, 1), argStr(vm, a, 2), v)) v = argStr(vm, a, 3);
    return Value::fromString(v);
}
Value iniWriteString(Vm& vm, Value* a, int) { ini(vm, a)->write(argStr(vm, a, 1), argStr(vm, a, 2), argStr(vm, a, 3)); return Value(); }
// Falls back to Default when the key is absent or its text does not parse as an integer.
Value iniReadInteger(Vm& vm, Value* a, int)
{
    QString v;
    int64_t r;
    if (ini(vm, a)->read(argStr(vm, a, 1), argStr(vm, a, 2), v) && parseInt(v, r)) return Value::fromInt(int32_t(r));
    return Value::fromInt(arg(a, 3).i);
}
Value iniWriteInteger(Vm& vm, Value* a, int) { ini(vm, a)->write(argStr(vm, a, 1), argStr(vm, a, 2), QString::number(arg(a, 3).i)); return Value(); }
// The stored text is read as an integer, and any non-zero value is true; this matches the "1"/"0"
// written by WriteBool.
Value iniReadBool(Vm& vm, Value* a, int)
{
    QString v;
    int64_t r;
    if (ini(vm, a)->read(argStr(vm, a, 1), argStr(vm, a, 2), v) && parseInt(v, r)) return Value::fromBool(r != 0);
    return Value::fromBool(arg(a, 3).b);
}
Value iniWriteBool(Vm& vm, Value* a, int) { ini(vm, a)->write(argStr(vm, a, 1), argStr(vm, a, 2), arg(a, 3).b ? QStringLiteral("1") : QStringLiteral("0")); return Value(); }
Value iniReadFloat(Vm& vm, Value* a, int)
{
    QString v;
    double r;
    // Reading and writing floats both use the engine's format settings, so the decimal separator
    // is the same in both directions.
    if (ini(vm, a)->read(argStr(vm, a, 1), argStr(vm, a, 2), v) && parseFloat(v, vm.fs(), r)) return Value::fromDouble(r);
    return Value::fromDouble(numAsDouble(arg(a, 3)));
}
Value iniWriteFloat(Vm& vm, Value* a, int) { ini(vm, a)->write(argStr(vm, a, 1), argStr(vm, a, 2), floatToStr(numAsDouble(arg(a, 3)), vm.fs())); return Value(); }
Value iniSectionExists(Vm& vm, Value* a, int) { return Value::fromBool(ini(vm, a)->section(argStr(vm, a, 1)) != nullptr); }
Value iniValueExists(Vm& vm, Value* a, int)
{
    QString v;
    return Value::fromBool(ini(vm, a)->read(argStr(vm, a, 1), argStr(vm, a, 2), v));
}
// Removes only the first section that matches case-insensitively, and saves only when one was
// found.
Value iniEraseSection(Vm& vm, Value* a, int)
{
    IniFile* f = ini(vm, a);
    QString name = argStr(vm, a, 1);
    for (size_t i = 0; i < f->sections.size(); ++i)
        if (f->sections[i].name.compare(name, Qt::CaseInsensitive) == 0) { f->sections.erase(f->sections.begin() + long(i)); f->save(); break; }
    return Value();
}
// Removes the first matching key and its value together, keeping the parallel lists aligned, and
// saves only when something was removed.
Value iniDeleteKey(Vm& vm, Value* a, int)
{
    IniFile* f = ini(vm, a);
    if (auto* s = f->section(argStr(vm, a, 1))) {
        QString key = argStr(vm, a, 2);
        for (int i = 0; i < s->keys.size(); ++i)
            if (s->keys[i].compare(key, Qt::CaseInsensitive) == 0) { s->keys.removeAt(i); s->values.removeAt(i); f->save(); break; }
    }
    return Value();
}
// Fills the given list with the section's key names only. The target must be a TStringList owned
// by this Vm; anything else is ignored.
Value iniReadSection(Vm& vm, Value* a, int)
{
    const Value& o = arg(a, 2);
    if (o.type != VType::Object || !o.obj.ptr) return Value();
    auto* l = vm.ownsObject(o.obj.ptr) ? dynamic_cast<StringList*>(static_cast<NativeObject*>(o.obj.ptr)) : nullptr;
    if (!l) return Value();
    l->clear();
    if (auto* s = ini(vm, a)->section(argStr(vm, a, 1)))
        for (const QString& k : s->keys) l->add(k, Value::nil());
    return Value();
}
// Replaces the list's contents with all section names in file order.
Value iniReadSections(Vm& vm, Value* a, int)
{
    const Value& o = arg(a, 1);
    if (o.type != VType::Object || !o.obj.ptr) return Value();
    auto* l = vm.ownsObject(o.obj.ptr) ? dynamic_cast<StringList*>(static_cast<NativeObject*>(o.obj.ptr)) : nullptr;
    if (!l) return Value();
    l->clear();
    for (auto& s : ini(vm, a)->sections) l->add(s.name, Value::nil());
    return Value();
}
Value iniFileName(Vm& vm, Value* a, int) { return Value::fromString(ini(vm, a)->fileName); }
// Shared by BeginUpdate, EndUpdate and UpdateFile, which need no work here; an INI file is already
// saved on every change.
Value nop(Vm&, Value*, int) { return Value(); }

// Set by openClasses; newStringList uses it, so openClasses must run first.
const ClassInfo* gStringListClass = nullptr;

// The ownership check comes before dynamic_cast, so only objects created through this Vm are cast.
// Anything else yields null.
StringList* liveStringList(Vm& vm, const Value& v)
{
    if (v.type != VType::Object || !v.obj.ptr || !vm.ownsObject(v.obj.ptr)) return nullptr;
    return dynamic_cast<StringList*>(static_cast<NativeObject*>(v.obj.ptr));
}

} // namespace

// Lets host code build a TStringList. The new list is unsorted, so add keeps the given order.
Value newStringList(Vm& vm, const QStringList& items)
{
    auto* l = new StringList;
    for (const QString& s : items) l->add(s, Value::nil());
    return vm.newObject(l, gStringListClass);
}

// Returns false, leaving `items` unchanged, when the value is not a live string list.
bool stringListItems(Vm& vm, const Value& list, QStringList& items)
{
    StringList* l = liveStringList(vm, list);
    if (!l) return false;
    items = l->items;
    return true;
}

// Replaces the contents through add, so the list's sorted and duplicates settings apply to the new
// items.
bool setStringListItems(Vm& vm, const Value& list, const QStringList& items)
{
    StringList* l = liveStringList(vm, list);
    if (!l) return false;
    l->clear();
    for (const QString& s : items) l->add(s, Value::nil());
    return true;
}

// Registers the class tree: TObject, exception classes, TStrings with TStringList, and TIniFile.
// Each class takes its parent's members.
void openClasses(Registry& r)
{
    ClassInfo* obj = r.addClass(QStringLiteral("TObject"), nullptr);
    obj->native = true;
    method(r, obj, "constructor Create", objCreate, true);
    method(r, obj, "procedure Free", objFree);
    method(r, obj, "function ClassName: String", objClassName);
    ClassInfo* pers = r.addClass(QStringLiteral("TPersistent"), obj);
    ClassInfo* comp = r.addClass(QStringLiteral("TComponent"), pers);
    (void)comp;

    ClassInfo* exc = r.addClass(QStringLiteral("Exception"), obj);
    method(r, exc, "constructor Create(const Msg: String)", excCreate, true);
    prop(r, exc, "Message", "String", excGetMessage, excSetMessage);
    // The error class names raised across the library, such as EStringListError, EAccessViolation
    // and EStackOverflow, must be registered here. Otherwise exceptionObject falls back to the
    // base EXCEPTION class.
    auto sub = [&](const char* name, const ClassInfo* parent) { return r.addClass(QLatin1String(name), parent); };
    sub("EAbort", exc);
    sub("EAssertionFailed", exc);
    sub("EConvertError", exc);
    ClassInfo* math = sub("EMathError", exc);
    sub("EZeroDivide", math);
    sub("EInvalidArgument", math);
    sub("EOverflow", math);
    ClassInfo* intErr = sub("EIntError", exc);
    sub("EDivByZero", intErr);
    sub("ERangeError", intErr);
    sub("EIntOverflow", intErr);
    ClassInfo* varErr = sub("EVariantError", exc);
    sub("EVariantTypeCastError", varErr);
    sub("EInvalidCast", exc);
    sub("EAccessViolation", exc);
    sub("EStackOverflow", exc);
    sub("EOutOfMemory", exc);
    ClassInfo* io = sub("EInOutError", exc);
    (void)io;
    ClassInfo* stream = sub("EStreamError", exc);
    ClassInfo* fopen = sub("EFOpenError", stream);
    (void)fopen;
    sub("EFCreateError", stream);
    sub("EStringListError", exc);
    sub("EIniFileException", exc);

    // The enum's ordinal order must stay dupIgnore, dupAccept, dupError, because StringList::add
    // compares the stored number against 0 and 2.
    r.enumType(QStringLiteral("TDuplicates"), {QStringLiteral("dupIgnore"), QStringLiteral("dupAccept"), QStringLiteral("dupError")});
    // Most members are registered on TStrings. Create, Sort, Find, Sorted, Duplicates and
    // CaseSensitive are registered only on TStringList.
    ClassInfo* strings = r.addClass(QStringLiteral("TStrings"), pers);
    ClassInfo* list = r.addClass(QStringLiteral("TStringList"), strings);
    gStringListClass = list;
    method(r, list, "constructor Create", slCreate, true);
    method(r, strings, "function Add(const S: String): Integer", slAdd);
    method(r, strings, "function AddObject(const S: String; AObject: TObject): Integer", slAddObject);
    method(r, strings, "procedure Insert(Index: Integer; const S: String)", slInsert);
    method(r, strings, "procedure Delete(Index: Integer)", slDelete);
    method(r, strings, "procedure Clear", slClear);
    method(r, strings, "function IndexOf(const S: String): Integer", slIndexOf);
    method(r, strings, "function IndexOfName(const Name: String): Integer", slIndexOfName);
    method(r, strings, "procedure Exchange(Index1, Index2: Integer)", slExchange);
    method(r, strings, "procedure LoadFromFile(const FileName: String)", slLoad);
    method(r, strings, "procedure SaveToFile(const FileName: String)", slSave);
    method(r, strings, "procedure AddStrings(Strings: TStrings)", slAddStrings);
    method(r, strings, "procedure Assign(Source: TPersistent)", slAssign);
    method(r, strings, "procedure BeginUpdate", nop);
    method(r, strings, "procedure EndUpdate", nop);
    method(r, list, "procedure Sort", slSort);
    method(r, list, "function Find(const S: String; var Index: Integer): Boolean", slFind);
    prop(r, strings, "Count", "Integer", slCount, nullptr);
    prop(r, strings, "Strings", "String", slGetString, slSetString, {"Integer"}, true);
    prop(r, strings, "Objects", "TObject", slGetObject, slSetObject, {"Integer"});
    prop(r, strings, "Names", "String", slGetName, nullptr, {"Integer"});
    prop(r, strings, "ValueFromIndex", "String", slGetValueFromIndex, nullptr, {"Integer"});
    prop(r, strings, "Values", "String", slGetValue, slSetValue, {"String"});
    prop(r, strings, "Text", "String", slGetText, slSetText);
    prop(r, strings, "CommaText", "String", slGetComma, slSetComma);
    prop(r, strings, "Delimiter", "Char", slGetDelim, slSetDelim);
    prop(r, strings, "QuoteChar", "Char", slGetQuote, slSetQuote);
    prop(r, strings, "DelimitedText", "String", slGetDelimited, slSetDelimited);
    prop(r, strings, "StrictDelimiter", "Boolean", slGetStrict, slSetStrict);
    prop(r, list, "Sorted", "Boolean", slGetSorted, slSetSorted);
    prop(r, list, "Duplicates", "TDuplicates", slGetDup, slSetDup);
    prop(r, list, "CaseSensitive", "Boolean", slGetCase, slSetCase);

    ClassInfo* iniC = r.addClass(QStringLiteral("TIniFile"), obj);
    // TMemIniFile is registered as the same type as TIniFile, so it also writes each change to
    // disk at once.
    r.addType(QStringLiteral("TMemIniFile"), iniC->type);
    method(r, iniC, "constructor Create(const FileName: String)", iniCreate, true);
    method(r, iniC, "function ReadString(const Section, Ident, Default: String): String", iniReadString);
    method(r, iniC, "procedure WriteString(const Section, Ident, Value: String)", iniWriteString);
    method(r, iniC, "function ReadInteger(const Section, Ident: String; Default: Integer): Integer", iniReadInteger);
    method(r, iniC, "procedure WriteInteger(const Section, Ident: String; Value: Integer)", iniWriteInteger);
    method(r, iniC, "function ReadBool(const Section, Ident: String; Default: Boolean): Boolean", iniReadBool);
    method(r, iniC, "procedure WriteBool(const Section, Ident: String; Value: Boolean)", iniWriteBool);
    method(r, iniC, "function ReadFloat(const Section, Ident: String; Default: Double): Double", iniReadFloat);
    method(r, iniC, "procedure WriteFloat(const Section, Ident: String; Value: Double)", iniWriteFloat);
    method(r, iniC, "function SectionExists(const Section: String): Boolean", iniSectionExists);
    method(r, iniC, "function ValueExists(const Section, Ident: String): Boolean", iniValueExists);
    method(r, iniC, "procedure EraseSection(const Section: String)", iniEraseSection);
    method(r, iniC, "procedure DeleteKey(const Section, Ident: String)", iniDeleteKey);
    method(r, iniC, "procedure ReadSection(const Section: String; Strings: TStrings)", iniReadSection);
    method(r, iniC, "procedure ReadSections(Strings: TStrings)", iniReadSections);
    method(r, iniC, "procedure UpdateFile", nop);
    prop(r, iniC, "FileName", "String", iniFileName, nullptr);
}

} // namespace quorix::pascal::stdlib
