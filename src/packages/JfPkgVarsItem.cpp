/*
 * Implements one node of the variable tree: its place among siblings, its typed value and the
 * conversions between types. Nodes are joined by raw pointers, with the head of each chain held by
 * the parent or, at the top, by the package; a node's destructor unhooks it and destroys what lies
 * below. A value sits in the field for its type, and changing the type wipes it. Edits report to
 * the package through Change, so the owner must outlive its items.
 */
#include "packages/JfPkgVarsItem.h"

#include "packages/JfPkgError.h"
#include "packages/JfPkgVars.h"

#include <QCollator>
#include <QLocale>

#include <cmath>
#include <type_traits>

namespace {

// Used both for writing and for parsing floats, so the decimal sign agrees in both directions.
// Made anew on each call, it follows a change of the default locale.
QLocale numberLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Clamps before the cast, since casting a double outside the range of qint32 is undefined: 3e9
// gives 2147483647, -2.7 gives -2, and NaN gives 0.
qint32 truncated(double value) {
    if (std::isnan(value))
        return 0;
    return qint32(qBound<double>(INT32_MIN, std::trunc(value), INT32_MAX));
}

} // namespace

int TJfPkgVarsItem::compareNames(const QString& a, const QString& b) {
    static QString localeName;
    static QCollator collator;
    const QLocale locale;
    // Building a collator is costly next to a comparison, so one is kept and replaced only when
    // the default locale has another name.
    if (locale.name() != localeName) {
        localeName = locale.name();
        collator = QCollator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    return collator.compare(a, b);
}

TJfPkgVarsItem::TJfPkgVarsItem(TJfPkgVars* owner, const QString& ident, TJfPkgVarsItemType type, TJfPkgVarsItem* parent)
    : m_owner(owner), m_ident(ident), m_parent(parent), m_type(type) {
    ++m_owner->m_count;
    Clear();
}

// unlink needs the parent's chain, so a child must go while its parent still exists;
// destroyChildren runs inside the parent's destructor for that reason. Each item reports for
// itself, so deleting a folder with two children calls Change three times.
TJfPkgVarsItem::~TJfPkgVarsItem() {
    clearValue();
    unlink();
    destroyChildren();
    --m_owner->m_count;
    m_owner->Change();
}

TJfPkgVarsItem** TJfPkgVarsItem::chainHead() {
    return m_parent ? &m_parent->m_nextNiv : &m_owner->m_root;
}

// Working on the pointer that leads to the item treats the head like any other place. An item that
// was never linked is not found and the chain stays as it is.
void TJfPkgVarsItem::unlink() {
    TJfPkgVarsItem** link = chainHead();
    while (*link && *link != this)
        link = &(*link)->m_next;
    if (*link)
        *link = m_next;
    m_next = nullptr;
}

// Scans the whole chain instead of stopping at the first greater name, because a chain read from a
// stream may not be sorted. In A, D, B a new C goes after B.
void TJfPkgVarsItem::linkAfterLastNotGreater() {
    TJfPkgVarsItem** head = chainHead();
    TJfPkgVarsItem* previous = nullptr;
    for (TJfPkgVarsItem* sibling = *head; sibling; sibling = sibling->m_next)
        if (compareNames(sibling->m_ident, m_ident) <= 0)
            previous = sibling;
    TJfPkgVarsItem** link = previous ? &previous->m_next : head;
    m_next = *link;
    *link = this;
}

void TJfPkgVarsItem::destroyChildren() {
    while (m_nextNiv)
        delete m_nextNiv;
}

// Builds the path from the leaf upwards, putting each folder in front: C inside B inside A gives
// "A/B/C".
QString TJfPkgVarsItem::Path() const {
    QString path = m_ident;
    for (const TJfPkgVarsItem* up = m_parent; up; up = up->m_parent)
        path = up->m_ident + QLatin1Char('/') + path;
    return path;
}

bool TJfPkgVarsItem::SetIdent(const QString& ident, QString* error) {
    return jfpkg::guard(error, [&] {
        // A name that differs only in case sorts the same, so the item can stay where it is.
        if (compareNames(ident, m_ident) == 0) {
            m_ident = ident;
            return;
        }
        const QString reporter = m_owner->objectName();
        if (ident.contains(QLatin1Char('/')) || ident.contains(QLatin1Char('\\')))
            jfpkg::raise(reporter, jfpkg::msgBadVarName, {ident});
        for (const TJfPkgVarsItem* sibling = *chainHead(); sibling; sibling = sibling->m_next)
            if (sibling != this && compareNames(sibling->m_ident, ident) == 0)
                jfpkg::raise(reporter, jfpkg::msgVarNameInUse, {ident});
        // All checks are done by now, so a refused name leaves the chain intact. The new name must
        // be set before relinking, which compares by m_ident.
        unlink();
        m_ident = ident;
        linkAfterLastNotGreater();
        m_owner->Change();
    });
}

void TJfPkgVarsItem::SetItemType(TJfPkgVarsItemType type) {
    if (type == m_type)
        return;
    Clear();
    if (m_type == vitDirectory)
        destroyChildren();
    m_type = type;
}

// Resets the fields of all types, so no old value can show up after a change of type.
void TJfPkgVarsItem::clearValue() {
    m_boolean = false;
    m_integer = 0;
    m_float = {};
    m_string.clear();
}

void TJfPkgVarsItem::Clear() {
    clearValue();
    m_owner->Change();
}

// Numbers count as true only above zero, so -1 is false. Of strings only "True" in any case
// counts: "1" and " true" are false.
bool TJfPkgVarsItem::VBoolean() const {
    switch (m_type) {
    case vitBoolean:
        return m_boolean;
    case vitInteger:
        return m_integer > 0;
    case vitFloat:
        return jfpkg::doubleFromExtended(m_float) > 0;
    case vitString:
        return m_string.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    default:
        return false;
    }
}

// Shared by VInteger and VFloat. A failed conversion leaves value at 0 and reports through error;
// a folder gives 0 without one.
template <class T> T TJfPkgVarsItem::number(QString* error) const {
    T value = 0;
    jfpkg::guard(error, [&] {
        switch (m_type) {
        case vitBoolean:
            value = m_boolean ? 1 : 0;
            break;
        case vitInteger:
            value = T(m_integer);
            break;
        case vitFloat:
            if constexpr (std::is_integral_v<T>)
                value = truncated(jfpkg::doubleFromExtended(m_float));
            else
                value = jfpkg::doubleFromExtended(m_float);
            break;
        case vitString: {
            bool ok = false;
            // Integers must be plain decimal text: " 12 " gives 12, but "12.5" raises, although a
            // stored float of 12.5 is cut to 12.
            if constexpr (std::is_integral_v<T>)
                value = m_string.trimmed().toInt(&ok, 10);
            else
                value = numberLocale().toDouble(m_string.trimmed(), &ok);
            if (!ok)
                jfpkg::raiseConvertError(m_string, std::is_integral_v<T> ? "numero intero" : "numero");
            break;
        }
        default:
            break;
        }
    });
    return value;
}

qint32 TJfPkgVarsItem::VInteger(QString* error) const {
    return number<qint32>(error);
}

double TJfPkgVarsItem::VFloat(QString* error) const {
    return number<double>(error);
}

QString TJfPkgVarsItem::VString() const {
    switch (m_type) {
    case vitBoolean:
        return QLatin1String(m_boolean ? "True" : "False");
    case vitInteger:
        return QString::number(m_integer);
    case vitFloat:
        // Shortest form that still reads back as the same double. The ten-byte value may hold more
        // digits than a double can, which is why files are written from ExtendedValue instead.
        return numberLocale().toString(jfpkg::doubleFromExtended(m_float), 'g', QLocale::FloatingPointShortest);
    case vitString:
        return m_string;
    default:
        return {};
    }
}

void TJfPkgVarsItem::SetVBoolean(bool value) {
    // The type comes first in each setter, because a change of type clears the value and, for a
    // folder, destroys its children.
    SetItemType(vitBoolean);
    m_boolean = value;
    m_owner->Change();
}

void TJfPkgVarsItem::SetVInteger(qint32 value) {
    SetItemType(vitInteger);
    m_integer = value;
    m_owner->Change();
}

void TJfPkgVarsItem::SetVFloat(double value) {
    SetExtendedValue(jfpkg::extendedFromDouble(value));
}

void TJfPkgVarsItem::SetExtendedValue(const jfpkg::Extended& value) {
    SetItemType(vitFloat);
    m_float = value;
    m_owner->Change();
}

void TJfPkgVarsItem::SetVString(const QString& value) {
    SetItemType(vitString);
    m_string = value;
    m_owner->Change();
}
