/*
 * Reads and writes a record store as a DATAPACKET document in XML. Reading converts the bytes to
 * UTF-8 where needed, builds the field definitions from METADATA, then turns each ROW into a
 * record by parsing its attributes according to the field kinds, so the metadata must come before
 * the rows. Row states and the change log are collected on the way and applied once all the rows
 * are in. Writing is a single pass over the records in natural order, with null cells left out.
 */
#include "dataset/CellValue.h"
#include "dataset/ChangeLog.h"
#include "dataset/DataPacket.h"

#include "platform/Cp1252.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace datapacket {

namespace {

const QString kRowState = QStringLiteral("RowState");
// Tested as a bit mask, so a row that has other bits set as well still counts as modified.
constexpr int kRowStateModified = 8;

// Packets declared in a single-byte code page are turned into UTF-8 first: the stream reader
// only knows the Unicode encodings for sure.
QByteArray asUtf8(const QByteArray& bytes) {
    // The declaration counts only at the very first byte; other input goes to the stream reader as
    // it is.
    if (!bytes.startsWith("<?xml"))
        return bytes;
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return bytes;
    static const QRegularExpression encodingPattern(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QString declaration = QString::fromLatin1(bytes.left(end));
    const QString encoding = encodingPattern.match(declaration).captured(1).toLower();
    static const QStringList singleByte = {QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                           QStringLiteral("iso-8859-1"),   QStringLiteral("iso-8859-15"),
                                           QStringLiteral("latin1"),       QStringLiteral("us-ascii")};
    if (!singleByte.contains(encoding))
        return bytes;
    // The old declaration is cut off with its closing "?>" (hence end + 2) and replaced: left in
    // place, it would make the reader decode the UTF-8 bytes in the old code page.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + platform::cp1252::decode(bytes.mid(end + 2)).toUtf8();
}

// Type names match in either case. An unsigned 16-bit ui2 becomes Integer because values up to
// 65535 don't fit a signed 16-bit field. A type not listed, or bin.hex with subtype Binary, gives
// false and leaves *kind alone.
bool kindFromXml(const QString& type, const QString& subtype, FieldKind* kind) {
    const QString t = type.toLower();
    if (t == QLatin1String("i4"))
        *kind = subtype.compare(QLatin1String("Autoinc"), Qt::CaseInsensitive) == 0 ? FieldKind::AutoInc
                                                                                    : FieldKind::Integer;
    else if (t == QLatin1String("i2") || t == QLatin1String("i1"))
        *kind = FieldKind::SmallInt;
    else if (t == QLatin1String("ui1"))
        *kind = FieldKind::Byte;
    else if (t == QLatin1String("ui2"))
        *kind = FieldKind::Integer;
    else if (t == QLatin1String("boolean"))
        *kind = FieldKind::Boolean;
    else if (t == QLatin1String("r8"))
        *kind = FieldKind::Float;
    else if (t == QLatin1String("datetime") || t == QLatin1String("date"))
        *kind = FieldKind::DateTime;
    else if (t == QLatin1String("string"))
        *kind = FieldKind::String;
    else if (t == QLatin1String("bin.hex") && subtype.compare(QLatin1String("Binary"), Qt::CaseInsensitive) != 0)
        *kind = FieldKind::Memo;
    else
        return false;
    return true;
}

// Not an exact inverse of kindFromXml(), which merges several types into one kind: a field read as
// ui2 is written back as i4, one read as i1 as i2, and one read as date as dateTime.
QString xmlTypeOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::AutoInc:
    case FieldKind::Integer:
        return QStringLiteral("i4");
    case FieldKind::SmallInt:
        return QStringLiteral("i2");
    case FieldKind::Byte:
        return QStringLiteral("ui1");
    case FieldKind::Boolean:
        return QStringLiteral("boolean");
    case FieldKind::Float:
        return QStringLiteral("r8");
    case FieldKind::DateTime:
        return QStringLiteral("dateTime");
    case FieldKind::String:
        return QStringLiteral("string");
    case FieldKind::Memo:
        return QStringLiteral("bin.hex");
    }
    return {};
}

// Fixed-width decimal digits; -1 when any is not a digit.
int digits(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// yyyymmdd, yyyymmddThh:nn:ss or yyyymmddThh:nn:sszzz.
bool parseDateTime(QStringView text, qint64* msecs) {
    const qsizetype n = text.size();
    // The length alone picks the form: 8 is a bare date, 17 adds the time, 20 adds milliseconds.
    if (n != 8 && n != 17 && n != 20)
        return false;
    const QDate date(digits(text, 0, 4), digits(text, 4, 2), digits(text, 6, 2));
    // digits() gives -1 for a non-digit. As a month or day that makes the QDate invalid, but -1 is
    // a valid year to QDate, so the year needs its own check.
    if (!date.isValid() || date.year() < 1)
        return false;
    QTime time(0, 0);
    if (n > 8) {
        if (text[8] != QLatin1Char('T') || text[11] != QLatin1Char(':') || text[14] != QLatin1Char(':'))
            return false;
        // The milliseconds follow the seconds with no separator: 20240131T10:20:30125 is 10:20:30
        // and 125 ms. A -1 from digits() in any part makes the QTime invalid.
        time = QTime(digits(text, 9, 2), digits(text, 12, 2), digits(text, 15, 2), n == 20 ? digits(text, 17, 3) : 0);
        if (!time.isValid())
            return false;
    }
    *msecs = cellvalue::msecsFromDate(date, time.msecsSinceStartOfDay());
    return true;
}

// Sets the cell only when the text is valid for the kind. On false the cell is not written, and
// readRow() gives up the whole packet.
bool parseValue(QStringView text, FieldKind kind, RecordStore* out, int id, int field) {
    switch (kind) {
    case FieldKind::String:
        out->setText(id, field, text);
        return true;
    case FieldKind::Memo: {
        // The content is base64, although the type is called bin.hex. The flag makes a stray
        // character an error; without it the decoder would skip the character and return altered
        // bytes.
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        out->setCodePageText(id, field, *decoded);
        return true;
    }
    case FieldKind::Boolean:
        if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            out->setInteger(id, field, 1);
        else if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            out->setInteger(id, field, 0);
        else
            return false;
        return true;
    case FieldKind::Float: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return false;
        out->setReal(id, field, value);
        return true;
    }
    case FieldKind::DateTime: {
        qint64 msecs = 0;
        if (!parseDateTime(text, &msecs))
            return false;
        out->setInteger(id, field, msecs);
        return true;
    }
    // The integer kinds, AutoInc, Integer, SmallInt and Byte, are read as 64 bits and then checked
    // against the kind, so a number too large is refused and not cut short.
    default: {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok || !cellvalue::integerFits(kind, value))
            return false;
        out->setInteger(id, field, value);
        return true;
    }
    }
}

// yyyymmddThh:nn:sszzz
QString formatDateTime(qint64 msecs) {
    int ms = 0;
    const QDate date = cellvalue::dateOfMsecs(msecs, &ms);
    char16_t text[20];
    // Writes digits from right to left and fills with zeros: put(4, 3, 2) sets '3' at position 5
    // and '0' at position 4. A value wider than its field would lose its leading digits.
    auto put = [&text](int at, int value, int width) {
        for (int i = at + width - 1; i >= at; --i, value /= 10)
            text[i] = char16_t(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    put(4, date.month(), 2);
    put(6, date.day(), 2);
    text[8] = u'T';
    // ms counts from midnight. For 37230125: 37230125 / 3600000 is 10 hours, 620 % 60 is 20
    // minutes, 37230 % 60 is 30 seconds, and 125 ms remain.
    put(9, ms / 3600000, 2);
    text[11] = u':';
    put(12, ms / 60000 % 60, 2);
    text[14] = u':';
    put(15, ms / 1000 % 60, 2);
    put(17, ms % 1000, 3);
    // The buffer has no terminating zero, so the length is passed explicitly.
    return QString(reinterpret_cast<const QChar*>(text), 20);
}

// Gives the text that parseValue() reads back for the same kind. It has no form for null, so
// writeXml() tests for null before calling.
QString formatValue(const RecordStore& store, int id, int field) {
    switch (store.kind(field)) {
    case FieldKind::String:
        return store.text(id, field).toString();
    case FieldKind::Memo:
        return QString::fromLatin1(store.text(id, field).toCodePage().toBase64());
    case FieldKind::Boolean:
        return store.integer(id, field) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldKind::Float:
        // 17 significant digits are enough for a double to come back as exactly the same value.
        return QString::number(store.real(id, field), 'g', 17);
    case FieldKind::DateTime:
        return formatDateTime(store.integer(id, field));
    default:
        return QString::number(store.integer(id, field));
    }
}

std::vector<qint32> parseIntegerList(QStringView text) {
    std::vector<qint32> values;
    for (QStringView part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.toInt(&ok);
        // A part that is not a number becomes 0 instead of being dropped, so the numbers after it
        // keep their positions: "1 x 4" gives 1, 0, 4.
        values.push_back(ok ? v : 0);
    }
    return values;
}

// Reads one packet and is then spent: read() consumes the stream and moves the store out.
// Everything is built in members, so the caller's store is replaced only when the whole document
// has been accepted.
class XmlPacketReader {
public:
    explicit XmlPacketReader(const QByteArray& bytes) : m_size(bytes.size()), m_xml(asUtf8(bytes)) {}

    bool read(RecordStore* out, QString* error);

private:
    bool readMetadata(QString* error);
    bool readRow(QString* error);
    int fieldOf(int position, QStringView name);

    // The size of the bytes as received, before any conversion to UTF-8; the memory budget is
    // measured against it.
    qsizetype m_size;
    QXmlStreamReader m_xml;
    QList<FieldDef> m_defs;
    QHash<QString, int> m_fieldByName;
    std::vector<int> m_lastOrder; // field of each attribute position in the previous row
    RecordStore m_store;
    PacketRows m_rows;
    qint64 m_nextAutoInc = 0;
    bool m_haveFields = false;
    // What one record costs in memory, fixed once the fields are known.
    qsizetype m_recordCost = 0;
    // The running cost of the inherits lists, which come on top of the records.
    qsizetype m_inheritCost = 0;
};

int XmlPacketReader::fieldOf(int position, QStringView name) {
    // Rows list their attributes in the same order, so the previous row's answer is usually right.
    if (position < static_cast<int>(m_lastOrder.size())) {
        const int guess = m_lastOrder[position];
        // The remembered field is used only if its name matches, so a row that leaves out
        // attributes still reads correctly. After a row with A, B, C, a row with A, C finds B at
        // position 1, looks C up by name and remembers it there.
        if (guess >= 0 && m_defs[guess].name == name)
            return guess;
    } else {
        // New positions start at -1, which never passes as a guess. An unknown name is also stored
        // as -1 and is looked up again in the next row.
        m_lastOrder.resize(position + 1, -1);
    }
    const int field = m_fieldByName.value(name.toString(), -1);
    m_lastOrder[position] = field;
    return field;
}

// Consumes the METADATA element to its end. FIELDS and PARAMS may come in either order, because
// the definitions are checked and the store is built only after the loop.
bool XmlPacketReader::readMetadata(QString* error) {
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String("FIELDS")) {
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() != QLatin1String("FIELD")) {
                    m_xml.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes a = m_xml.attributes();
                FieldDef def;
                def.name = a.value(QLatin1String("attrname")).toString();
                const QString type = a.value(QLatin1String("fieldtype")).toString();
                if (!kindFromXml(type, a.value(QLatin1String("SUBTYPE")).toString(), &def.kind)) {
                    *error = QStringLiteral("il campo \"%1\" è di un tipo non gestito (%2).").arg(def.name, type);
                    return false;
                }
                if (def.kind == FieldKind::String) {
                    bool ok = false;
                    // A WIDTH that is missing or not a number falls back to 255.
                    def.size = a.value(QLatin1String("WIDTH")).toInt(&ok);
                    if (!ok)
                        def.size = 255;
                }
                m_defs.append(def);
                // Moves past the end of FIELD, so that the next readNextStartElement() looks at
                // its siblings and not at its children.
                m_xml.skipCurrentElement();
            }
        } else if (m_xml.name() == QLatin1String("PARAMS")) {
            const QXmlStreamAttributes a = m_xml.attributes();
            m_nextAutoInc = a.value(QLatin1String("AUTOINCVALUE")).toInt();
            m_rows.changeLog = parseIntegerList(a.value(QLatin1String("CHANGE_LOG")));
            m_xml.skipCurrentElement();
        } else {
            m_xml.skipCurrentElement();
        }
    }
    const QString fault = checkDefinitions(m_defs);
    if (!fault.isEmpty()) {
        *error = fault;
        return false;
    }
    for (int i = 0; i < m_defs.size(); ++i)
        m_fieldByName.insert(m_defs[i].name, i);
    m_store = RecordStore(m_defs);
    m_recordCost = m_store.recordCost();
    m_haveFields = true;
    return true;
}

bool XmlPacketReader::readRow(QString* error) {
    // Checked before the record is added, hence the + 1, so a small file cannot make the store
    // grow far beyond what its size justifies.
    if (!withinMemoryBudget(qsizetype(m_store.recordCount() + 1) * m_recordCost + m_inheritCost, m_size)) {
        *error = QStringLiteral("il file dichiara più dati di quanti ne possa contenere.");
        return false;
    }
    const int id = m_store.append();
    const QXmlStreamAttributes attributes = m_xml.attributes();
    quint8 status = 0;
    for (int i = 0; i < attributes.size(); ++i) {
        const QXmlStreamAttribute& a = attributes[i];
        const QStringView name = a.name();
        const int field = fieldOf(i, name);
        // Fields are looked up first, so in a packet with a field named RowState the attribute
        // would be that field's value and not the row's state. Other unknown attributes are
        // ignored.
        if (field < 0) {
            if (name == kRowState)
                status = static_cast<quint8>(a.value().toInt());
            continue;
        }
        if (!parseValue(a.value(), m_defs[field].kind, &m_store, id, field)) {
            *error =
                QStringLiteral("valore non valido nel campo \"%1\" del record %2.").arg(m_defs[field].name).arg(id + 1);
            return false;
        }
    }
    // One entry for every row, 0 when it has no RowState, so that the list keeps step with the
    // records.
    m_rows.status.push_back(status);
    // A modified row carries only what changed (its other cells are still null); the rest comes
    // from its original.
    if (status & kRowStateModified) {
        // Taken after all the attributes are parsed: only then does a null cell mean that the row
        // did not carry it.
        std::vector<int>& inherits = m_rows.inherits[id];
        for (int f = 0; f < m_defs.size(); ++f) {
            if (m_store.isNull(id, f))
                inherits.push_back(f);
        }
        // Four bytes for each listed field plus a fixed amount for the row: ten inherited fields
        // count as 64 + 40 = 104. The next row's budget check includes it.
        m_inheritCost += 64 + 4 * qsizetype(inherits.size());
    }
    m_xml.skipCurrentElement();
    return true;
}

bool XmlPacketReader::read(RecordStore* out, QString* error) {
    // Malformed or empty input sets the reader's error and gets the message with the line;
    // well-formed XML with another root element gets the second one.
    if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("DATAPACKET")) {
        *error = m_xml.hasError()
                     ? QStringLiteral("XML non valido (riga %1: %2).").arg(m_xml.lineNumber()).arg(m_xml.errorString())
                     : QStringLiteral("non è un archivio né binario né XML.");
        return false;
    }
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String("METADATA")) {
            if (!readMetadata(error))
                return false;
        } else if (m_xml.name() == QLatin1String("ROWDATA")) {
            // Without the definitions there are no kinds to parse the values by and no store to
            // add records to.
            if (!m_haveFields) {
                *error = QStringLiteral("i record precedono la descrizione dei campi.");
                return false;
            }
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() != QLatin1String("ROW")) {
                    m_xml.skipCurrentElement();
                    continue;
                }
                if (!readRow(error))
                    return false;
            }
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // Anything after the packet must still be well-formed.
    while (!m_xml.atEnd())
        m_xml.readNext();
    // readNextStartElement() returns false for an error as well as for an end tag, so the loops
    // above simply stop at malformed XML. This is where a document cut off in the middle of its
    // rows is refused.
    if (m_xml.hasError()) {
        *error = QStringLiteral("XML non valido (riga %1: %2).").arg(m_xml.lineNumber()).arg(m_xml.errorString());
        return false;
    }
    if (!m_haveFields) {
        *error = QStringLiteral("mancano le definizioni dei campi.");
        return false;
    }
    // Has to wait for the last row, as it works on the states, inherited fields and change log of
    // the whole packet.
    finishPacketRows(&m_store, m_rows, m_nextAutoInc);
    *out = std::move(m_store);
    return true;
}

} // namespace

// On false, *error holds the reason, in Italian for the user, and *out is left as it was.
bool readXml(const QByteArray& bytes, RecordStore* out, QString* error) {
    XmlPacketReader reader(bytes);
    return reader.read(out, error);
}

// Writes the records as they are now, with neither RowState nor CHANGE_LOG, so reading the result
// gives every row the state 0.
QByteArray writeXml(const RecordStore& store) {
    QByteArray bytes;
    // A rough guess of 16 bytes a cell to spare reallocations; the array still grows if the text
    // is longer.
    bytes.reserve(256 + store.recordCount() * store.fieldCount() * 16);
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (const FieldDef& def : store.defs()) {
        // An empty element stays open for attributes until the next element is written, so it
        // needs no writeEndElement().
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), def.name);
        w.writeAttribute(QStringLiteral("fieldtype"), xmlTypeOf(def.kind));
        if (def.kind == FieldKind::AutoInc)
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Autoinc"));
        else if (def.kind == FieldKind::Memo)
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        else if (def.kind == FieldKind::String)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(def.size));
    }
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeAttribute(QStringLiteral("AUTOINCVALUE"), QString::number(store.nextAutoInc()));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (int id : store.naturalOrder()) {
        w.writeEmptyElement(QStringLiteral("ROW"));
        // A null cell gets no attribute at all, and the reader leaves a cell without an attribute
        // null.
        for (int f = 0; f < store.fieldCount(); ++f) {
            if (!store.isNull(id, f))
                w.writeAttribute(store.defs()[f].name, formatValue(store, id, f));
        }
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

} // namespace datapacket
