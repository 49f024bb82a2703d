/*
 * Merges, compares and serialises the work a session has yet to deliver. Two field layouts, taken
 * from the dataset definitions of the archive and the history, drive both directions: toJson picks
 * a value's JSON form by its field's kind, and fromJson takes the value back only when name, type
 * and range fit the same layout. Reading is all or nothing: the first misfit gives nullopt with a
 * reason in *error, so a caller never holds half a work. Merging happens in memory, with records
 * matched by nRec and sheets by sameSheet.
 */
#include "engine/PendingWork.h"

#include "dataset/ClientDataSet.h"
#include "engine/ArchiveLayout.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Written by toJson and demanded by fromJson: raising it makes every file already waiting on a
// station unreadable to the new program.
constexpr int kFormat = 1;
// Far beyond what a student can give between two deliveries; a file claiming more is not ours.
constexpr qsizetype kMaxRecords = 100000;
constexpr qsizetype kMaxSheets = 10000;
const QString kPendingNumScheda = QStringLiteral("NumScheda");

struct Layout {
    QHash<QString, FieldDef> fields;
};

// The dataset is a throwaway, filled only to read its field definitions. The key field is left
// out, so a file that names it among the cells is refused as having an unknown field; a record's
// nRec travels beside its cells instead.
Layout layoutOf(void (*define)(ClientDataSet&), const QString& key) {
    ClientDataSet dataSet;
    define(dataSet);
    Layout layout;
    for (const FieldDef& def : dataSet.FieldDefs())
        if (def.name != key)
            layout.fields.insert(def.name, def);
    return layout;
}

// Built at the first call and kept until the program ends, so the reference stays valid for
// callers.
const Layout& archiveLayout() {
    static const Layout layout = layoutOf(DefineArchivioAllievoFields, QStringLiteral("nRec"));
    return layout;
}

const Layout& historyLayout() {
    static const Layout layout = layoutOf(DefineStoricoSchedeFields, QStringLiteral("RecScheda"));
    return layout;
}

// Gives 23 characters for a four-digit year: 10 of date, the T, 12 of time. fromJsonValue insists
// on that length, so the two must change together. No time zone is written, and the text is read
// back as local time.
QString dateTimeText(const QDateTime& value) {
    return value.date().toString(Qt::ISODate) + QLatin1Char('T') +
           value.time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QJsonValue toJsonValue(const QVariant& value, FieldKind kind) {
    // Must come before the conversions: toInt() on a null would give 0, and a cell meant to be
    // emptied would be filled with a zero.
    if (value.isNull())
        return QJsonValue::Null;
    switch (kind) {
    case FieldKind::Boolean:
        return value.toBool();
    case FieldKind::DateTime:
        return dateTimeText(value.toDateTime());
    case FieldKind::String:
    case FieldKind::Memo:
        return value.toString();
    case FieldKind::Float:
        return value.toDouble();
    default:
        return value.toInt();
    }
}

// Two kinds of nothing come back: nullopt means the value does not fit the field, while a null
// QVariant is a valid result that empties the cell. A key absent from the JSON is undefined rather
// than null, so it falls through to the type tests and is refused.
std::optional<QVariant> fromJsonValue(const QJsonValue& value, const FieldDef& def) {
    if (value.isNull())
        return QVariant();
    switch (def.kind) {
    case FieldKind::Boolean:
        if (value.isBool())
            return QVariant(value.toBool());
        return std::nullopt;
    case FieldKind::DateTime: {
        const QString text = value.toString();
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss.zzz"));
        // The length is tested before at(10), which needs an index inside the string; left() and
        // mid() above accept short text.
        if (!value.isString() || text.size() != 23 || text.at(10) != QLatin1Char('T') || !date.isValid() ||
            !time.isValid())
            return std::nullopt;
        return QVariant(QDateTime(date, time));
    }
    case FieldKind::String:
        // The limit counts UTF-16 units, as QString::size() does. A memo, below, has no limit of
        // its own.
        if (value.isString() && value.toString().size() <= def.size)
            return QVariant(value.toString());
        return std::nullopt;
    case FieldKind::Memo:
        if (value.isString())
            return QVariant(value.toString());
        return std::nullopt;
    case FieldKind::Float:
        if (value.isDouble())
            return QVariant(value.toDouble());
        return std::nullopt;
    default: {
        const double number = value.toDouble();
        if (!value.isDouble() || number != static_cast<double>(static_cast<qint64>(number)) || number < -2147483648.0 ||
            number > 2147483647.0)
            return std::nullopt;
        return QVariant(static_cast<int>(number));
    }
    }
}

QJsonObject cellsToJson(const QVariantMap& cells, const Layout& layout) {
    QJsonObject object;
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell)
        object.insert(cell.key(), toJsonValue(cell.value(), layout.fields.value(cell.key()).kind));
    return object;
}

std::optional<QVariantMap> cellsFromJson(const QJsonValue& value, const Layout& layout, QString* error) {
    if (!value.isObject()) {
        *error = QStringLiteral("un elenco di campi non è un oggetto");
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    QVariantMap cells;
    for (auto cell = object.begin(); cell != object.end(); ++cell) {
        // Names are checked against the layout before any conversion, since the field's kind
        // decides how the value is read. An empty object is accepted and gives no cells.
        const auto def = layout.fields.constFind(cell.key());
        if (def == layout.fields.cend()) {
            *error = QStringLiteral("campo sconosciuto \"%1\"").arg(cell.key());
            return std::nullopt;
        }
        const std::optional<QVariant> converted = fromJsonValue(cell.value(), *def);
        if (!converted) {
            *error = QStringLiteral("valore non valido per il campo \"%1\"").arg(cell.key());
            return std::nullopt;
        }
        cells.insert(cell.key(), *converted);
    }
    return cells;
}

} // namespace

void PendingWork::add(const PendingWork& later) {
    // The paths already held win; those of the later work are taken only where this one has none.
    // Nothing here compares the two, so the caller must pass work for the same student.
    if (archive.isEmpty())
        archive = later.archive;
    if (history.isEmpty())
        history = later.history;
    // Positions are kept rather than pointers, because appending to the list may move its records.
    QHash<int, qsizetype> held;
    for (qsizetype i = 0; i < records.size(); ++i)
        held.insert(records[i].nRec, i);
    for (const Record& record : later.records) {
        const auto at = held.constFind(record.nRec);
        if (at == held.cend()) {
            // The size before the append is the index the new record will get. Noting it lets a
            // second record with the same nRec in the later work merge into this one.
            held.insert(record.nRec, records.size());
            records.append(record);
            continue;
        }
        Record& mine = records[*at];
        mine.idMaster = record.idMaster;
        // Cells merge one by one: A=1, B=2 followed by B=3, C=4 leaves A=1, B=3, C=4.
        for (auto cell = record.cells.cbegin(); cell != record.cells.cend(); ++cell)
            mine.cells.insert(cell.key(), cell.value());
    }
    for (const QVariantMap& sheet : later.sheets) {
        // The search covers sheets appended in earlier turns too, so a sheet repeated inside the
        // later work is also added once.
        const bool known = std::any_of(sheets.cbegin(), sheets.cend(),
                                       [&](const QVariantMap& mine) { return sameSheet(mine, sheet); });
        if (!known)
            sheets.append(sheet);
    }
}

bool PendingWork::sameSheet(const QVariantMap& a, const QVariantMap& b) {
    // Walks the layout, not the maps, so a field missing from one side is still compared. Missing
    // from both counts as equal.
    for (const QString& name : historyLayout().fields.keys()) {
        if (name != kPendingNumScheda && a.value(name) != b.value(name))
            return false;
    }
    return true;
}

QByteArray PendingWork::toJson() const {
    QJsonArray recordList;
    for (const Record& record : records)
        recordList.append(QJsonObject{{QStringLiteral("nRec"), record.nRec},
                                      {QStringLiteral("IdMaster"), record.idMaster},
                                      {QStringLiteral("campi"), cellsToJson(record.cells, archiveLayout())}});
    QJsonArray sheetList;
    for (const QVariantMap& sheet : sheets)
        sheetList.append(cellsToJson(sheet, historyLayout()));
    const QJsonObject root{{QStringLiteral("formato"), kFormat},
                           {QStringLiteral("archivio"), archive},
                           {QStringLiteral("storico"), history},
                           {QStringLiteral("record"), recordList},
                           {QStringLiteral("schede"), sheetList}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<PendingWork> PendingWork::fromJson(const QByteArray& bytes, QString* error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("il contenuto non è leggibile (%1)").arg(parse.errorString());
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // A missing or non-numeric format becomes -1 and fails the same test as a wrong number.
    if (root.value(QStringLiteral("formato")).toInt(-1) != kFormat) {
        *error = QStringLiteral("formato sconosciuto");
        return std::nullopt;
    }
    PendingWork work;
    work.archive = root.value(QStringLiteral("archivio")).toString();
    work.history = root.value(QStringLiteral("storico")).toString();
    const QJsonValue recordList = root.value(QStringLiteral("record"));
    const QJsonValue sheetList = root.value(QStringLiteral("schede"));
    // toString() gives an empty string for a value that is not text, so this catches a wrong type
    // as well as a missing path.
    if (work.archive.isEmpty() || work.history.isEmpty() || !recordList.isArray() || !sheetList.isArray()) {
        *error = QStringLiteral("mancano i file dell'allievo o gli elenchi delle risposte e delle schede");
        return std::nullopt;
    }
    if (recordList.toArray().size() > kMaxRecords || sheetList.toArray().size() > kMaxSheets) {
        *error = QStringLiteral("troppi elementi");
        return std::nullopt;
    }
    // Keeps each nRec unique within the work: a repeated number refuses the file instead of
    // merging.
    QSet<int> seen;
    for (const QJsonValue& item : recordList.toArray()) {
        const QJsonObject object = item.toObject();
        Record record;
        const std::optional<QVariant> nRec =
            fromJsonValue(object.value(QStringLiteral("nRec")), FieldDef{{}, FieldKind::Integer});
        const std::optional<QVariant> idMaster =
            fromJsonValue(object.value(QStringLiteral("IdMaster")), FieldDef{{}, FieldKind::Integer});
        // The optionals are tested before they are dereferenced. The null test matters for
        // IdMaster: a JSON null converts successfully and would pass as 0, a value otherwise
        // accepted here. nRec must be above zero.
        if (!item.isObject() || !nRec || !idMaster || nRec->isNull() || idMaster->isNull() || nRec->toInt() <= 0 ||
            seen.contains(nRec->toInt())) {
            *error = QStringLiteral("un record senza numero valido");
            return std::nullopt;
        }
        record.nRec = nRec->toInt();
        record.idMaster = idMaster->toInt();
        seen.insert(record.nRec);
        const std::optional<QVariantMap> cells =
            cellsFromJson(object.value(QStringLiteral("campi")), archiveLayout(), error);
        if (!cells)
            return std::nullopt;
        record.cells = *cells;
        work.records.append(record);
    }
    for (const QJsonValue& item : sheetList.toArray()) {
        // Sheets keep the order of the file, and equal ones are not dropped here as they are in
        // add.
        const std::optional<QVariantMap> sheet = cellsFromJson(item, historyLayout(), error);
        if (!sheet)
            return std::nullopt;
        work.sheets.append(*sheet);
    }
    return work;
}
