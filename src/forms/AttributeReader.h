/*
 * Wraps one FormElement and reads its attributes through the shared decoders of AttributeValues.
 * Each read takes the attribute name and a value to use when the text is missing or does not
 * decode. The reader holds only a reference, so the element must outlive it.
 */
#pragma once

#include "controls/AttributeValues.h"
#include "forms/FormDocument.h"

namespace quorix {

// Typed reads of one element's attributes, by the value kinds of forms.xml.
class AttributeReader {
public:
    explicit AttributeReader(const FormElement &element) : m_element(element) {}

    const FormElement &element() const { return m_element; }
    QString text(QStringView name) const { return m_element.attribute(name); }
    bool has(QStringView name) const { return m_element.hasAttribute(name); }
    // The number, clamped to the sane range of that attribute (IntegerAttributeBounds).
    int integer(QStringView name, int defaultValue) const
    {
        // The default also passes through BoundedInteger, so it is clamped the same way a read
        // value is.
        return BoundedInteger(name, DecodeInteger(text(name), defaultValue));
    }
    bool boolean(QStringView name, bool defaultValue) const { return DecodeBoolean(text(name), defaultValue); }
    bool exact(QStringView name) const { return DecodeExactFlag(text(name)); }
    int name(QStringView attr, NameTable table, int fallback) const { return DecodeName(text(attr), table, fallback); }
    std::optional<int> optName(QStringView attr, NameTable table) const { return LookupName(text(attr), table); }
    int set(QStringView attr, const QStringList &names, QStringView defaultText) const
    {
        return int(DecodeSet(text(attr), names, defaultText));
    }
    // anchors and filter always read the fixed attributes dbAnchors and dbFilter, whatever control
    // is being built.
    int anchors() const { return DecodeAnchors(text(u"dbAnchors")); }
    QString filter(const QStringList &allowed) const { return DecodeFilter(text(u"dbFilter"), allowed); }

private:
    // A reference, not a copy: reads see the element as it is at the time of each call.
    const FormElement &m_element;
};

} // namespace quorix
