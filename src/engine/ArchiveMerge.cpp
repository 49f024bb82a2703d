/*
 * Brings the answers and exam sheets of a PendingWork into the archive and history data sets held
 * in memory. It indexes the archive by record number, updates the records whose statement still
 * matches, then appends the sheets the history lacks. Records go first because one of them can
 * raise the counter that the sheet numbering reads. Cells are written only where they differ, and
 * the MergeReport counts what happened along the way.
 */
#include "engine/ArchiveMerge.h"

#include "dataset/ClientDataSet.h"

#include <QDateTime>
#include <QHash>
#include <QMultiHash>

#include <algorithm>

namespace {

const QString kNRec = QStringLiteral("nRec");
const QString kIdMaster = QStringLiteral("IdMaster");
const QString kCounter = QStringLiteral("Data");
const QString kNumScheda = QStringLiteral("NumScheda");
const QString kRecScheda = QStringLiteral("RecScheda");
const QString kDatScheda = QStringLiteral("DatScheda");
constexpr int kCounterRecord = 1;

// The kinds of sequence whose answer is a date and a result.
const char* const kAnswerKinds[] = {"Normali", "Difficili", "Esame", "Dubbie", "Errori"};

// Bookmarks let the later steps jump to a record without searching again. If two records had the
// same number, the later one would replace the earlier in the hash.
QHash<int, ClientDataSet::Bookmark> recordsByNumber(ClientDataSet& archive) {
    QHash<int, ClientDataSet::Bookmark> records;
    records.reserve(archive.RecordCount());
    // The reference reads whichever record the cursor is on, so it is fetched once for the whole
    // walk.
    Field& nRec = archive.FieldByName(kNRec);
    for (archive.First(); !archive.Eof(); archive.Next())
        records.insert(nRec.AsInteger(), archive.GetBookmark());
    return records;
}

// Sets the cell when it holds something else; true when it was written.
bool setCell(ClientDataSet& dataSet, const QString& name, const QVariant& value) {
    Field* field = dataSet.FindField(name);
    // A column the data set does not have is passed over rather than treated as an error.
    if (!field || field->Value() == value || (value.isNull() && field->IsNull()))
        return false;
    // Leaves the record in edit state: the caller posts once, after all the cells of the record.
    return dataSet.Edit() && (value.isNull() ? field->Clear() : field->SetValue(value));
}

// Whether the archive holds an answer of this kind given later than ours.
bool archiveAnswerIsNewer(ClientDataSet& archive, const QString& dateField, const QVariant& ours) {
    Field* theirs = archive.FindField(dateField);
    // Without both dates there is nothing to compare, and our cells are written.
    if (!theirs || theirs->IsNull() || ours.isNull())
        return false;
    // Strictly later: at equal times ours is taken, and setCell then writes only what differs.
    return theirs->AsDateTime() > ours.toDateTime();
}

// Reads the current record, so the cursor has to be on the counter record. Empty or non-numeric
// text counts as 0.
int counterOf(ClientDataSet& archive) {
    return archive.FieldByName(kCounter).AsString().trimmed().toInt();
}

// Expects the cursor on the record already. Each special cell is removed from the copy once
// handled, so the closing loop sees only the plain ones.
void applyRecord(ClientDataSet& archive, const PendingWork::Record& record, MergeReport& report) {
    QVariantMap cells = record.cells;
    // The number is how the record was found, not a value to bring in.
    cells.remove(kNRec);
    if (record.nRec == kCounterRecord && cells.contains(kCounter)) {
        // Two stations each raised it from the same value: the higher count holds both sheets'
        // numbers, and a count delivered twice counts once.
        bool number = false;
        // Taken out even when it is not a number, so the closing loop cannot overwrite the
        // counter. With 12 stored, 13 is written while 11 and 12 change nothing.
        const int ours = cells.take(kCounter).toString().trimmed().toInt(&number);
        if (number && ours > counterOf(archive))
            report.cellsWritten += setCell(archive, kCounter, QString::number(ours));
    }
    for (const char* kind : kAnswerKinds) {
        const QString date = QStringLiteral("dt") + QLatin1String(kind);
        const QString result = QStringLiteral("rs") + QLatin1String(kind);
        if (!cells.contains(date) && !cells.contains(result))
            continue;
        // Date and result are kept or replaced together; mixing them would join one station's date
        // to another's result.
        if (archiveAnswerIsNewer(archive, date, cells.value(date))) {
            ++report.newerAnswersKept;
        } else {
            for (const QString& name : {date, result})
                if (cells.contains(name))
                    report.cellsWritten += setCell(archive, name, cells.value(name));
        }
        cells.remove(date);
        cells.remove(result);
    }
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell)
        report.cellsWritten += setCell(archive, cell.key(), cell.value());
    // The state is Edit only when some cell differed, so an unchanged record is not posted.
    if (archive.DataSetState() == ClientDataSet::State::Edit)
        archive.Post();
}

// RecScheda is numbered by each history file for itself, so it says nothing about whether two
// sheets are the same.
QVariantMap sheetOf(ClientDataSet& history) {
    QVariantMap sheet;
    for (int f = 0; f < history.FieldCount(); ++f) {
        Field& field = history.Fields(f);
        if (field.FieldName() != kRecScheda)
            sheet.insert(field.FieldName(), field.Value());
    }
    return sheet;
}

// The history's sheets by the time they were stored: a sheet is looked for among those of its
// time only, so a history of hundreds of sheets is read once, without a value made of each cell.
class StoredSheets {
public:
    explicit StoredSheets(ClientDataSet& history) : m_history(history) {
        history.SetFiltered(false);
        Field& date = history.FieldByName(kDatScheda);
        Field& number = history.FieldByName(kNumScheda);
        for (history.First(); !history.Eof(); history.Next()) {
            m_byTime.insert(date.AsWallClockMSecs(), history.GetBookmark());
            m_highest = std::max(m_highest, number.AsInteger());
        }
    }
    int highest() const { return m_highest; }
    // Moves the history's cursor while comparing, so it must not be called between Append and
    // Post.
    bool holds(const QVariantMap& sheet) {
        const qint64 time = timeOf(sheet);
        // Equal keys lie next to each other in a QMultiHash, so the first different key ends the
        // search.
        for (auto at = m_byTime.constFind(time); at != m_byTime.cend() && at.key() == time; ++at) {
            if (m_history.GotoBookmark(*at) && PendingWork::sameSheet(sheetOf(m_history), sheet))
                return true;
        }
        return false;
    }
    // To be called right after Post, with the cursor still on the new record. From then on a
    // second copy of the sheet in the same work can be found as well.
    void added(const QVariantMap& sheet, int number) {
        m_byTime.insert(timeOf(sheet), m_history.GetBookmark());
        m_highest = std::max(m_highest, number);
    }

private:
    // As Field::AsWallClockMSecs() reads the stored sheet's: 0 for none.
    static qint64 timeOf(const QVariantMap& sheet) {
        const QVariant date = sheet.value(kDatScheda);
        return date.isNull() ? 0 : wallClockMSecs(date.toDateTime());
    }

    ClientDataSet& m_history;
    QMultiHash<qint64, ClientDataSet::Bookmark> m_byTime;
    int m_highest = 0;
};

void addSheets(const PendingWork& work, ClientDataSet& archive, ClientDataSet& history,
               const QHash<int, ClientDataSet::Bookmark>& records, MergeReport& report) {
    StoredSheets stored(history);
    const auto counterRecord = records.constFind(kCounterRecord);
    const bool hasCounter = counterRecord != records.cend() && archive.GotoBookmark(*counterRecord);
    const int counter = hasCounter ? counterOf(archive) : 0;

    for (const QVariantMap& sheet : work.sheets) {
        if (stored.holds(sheet)) {
            ++report.sheetsAlreadyThere;
            continue;
        }
        // The number the session gave it, while it follows every sheet of the history; after them
        // and after the counter otherwise (another station's sheet took it meanwhile).
        const int own = sheet.value(kNumScheda).toInt();
        // With 40 the highest and the counter at 41, a sheet numbered 41 keeps it, while one
        // numbered 40 gets max(40, 41) + 1 = 42.
        const int number = own > stored.highest() ? own : std::max(stored.highest(), counter) + 1;
        bool added = history.Append();
        for (auto cell = sheet.cbegin(); added && cell != sheet.cend(); ++cell) {
            if (cell.key() != kNumScheda && !cell.value().isNull())
                added = history.FieldByName(cell.key()).SetValue(cell.value());
        }
        // The number is set apart from the other cells because it may differ from the one the
        // sheet carries.
        added = added && history.FieldByName(kNumScheda).SetAsInteger(number) && history.Post();
        if (!added) {
            // Discards the half-filled record; neither the stored sheets nor the report count it.
            history.Cancel();
            continue;
        }
        stored.added(sheet, number);
        ++report.sheetsAdded;
        report.lastSheetNumber = number;
    }
    // The counter follows only when a sheet was added and its number passed it: in the example
    // above it goes from 41 to 42.
    if (report.sheetsAdded > 0 && stored.highest() > counter && hasCounter && archive.GotoBookmark(*counterRecord)) {
        report.cellsWritten += setCell(archive, kCounter, QString::number(stored.highest()));
        if (archive.DataSetState() == ClientDataSet::State::Edit)
            archive.Post();
    }
}

} // namespace

MergeReport applyPendingWork(const PendingWork& work, ClientDataSet& archive, ClientDataSet* history) {
    MergeReport report;
    archive.SetFiltered(false);
    const QHash<int, ClientDataSet::Bookmark> records = recordsByNumber(archive);
    Field& idMaster = archive.FieldByName(kIdMaster);
    for (const PendingWork::Record& record : work.records) {
        const auto at = records.constFind(record.nRec);
        // The number alone is not enough: a rebuilt archive may hold another statement under it,
        // so IdMaster has to agree too.
        if (at == records.cend() || !archive.GotoBookmark(*at) || idMaster.AsInteger() != record.idMaster) {
            ++report.recordsElsewhere;
            continue;
        }
        applyRecord(archive, record, report);
    }
    if (!work.sheets.isEmpty() && history && history->Active())
        addSheets(work, archive, *history, records, report);
    return report;
}
