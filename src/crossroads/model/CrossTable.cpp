/*
 * Loads the crossroads table into memory and answers look-ups by crossroads number. Open checks
 * the field layout first, because readRecord then reads by position alone; refusal decides record
 * by record what is kept. Kept records sit in m_records, with m_positions mapping the number's
 * text to its index, and Locate hands out pointers into that vector. Those pointers last only
 * until the next Open or Close, so a holder such as the trainer must not keep one across a reload.
 * segmentFor works on a single record and needs no open table.
 */
#include "crossroads/model/CrossTable.h"

#include "core/Log.h"
#include "dataset/ClientDataSet.h"

#include <QFileInfo>

namespace {

constexpr int kShortEntries = 109;
constexpr int kEntries = 120;
const QString kColours = QStringLiteral("bcgnrv");

// The order here is the order readRecord walks, so the two must change together. The count comes
// to 3 + 20 + 4 + 2 x 109 + 11 = 256 fields.
QList<FieldDef> buildLayout() {
    QList<FieldDef> defs;
    defs.append({QStringLiteral("Rec"), FieldKind::AutoInc, 0});
    defs.append({QStringLiteral("Incrocio"), FieldKind::SmallInt, 0});
    defs.append({QStringLiteral("Sequenza"), FieldKind::String, 5});
    for (int k = 1; k <= 5; ++k)
        for (const char* name : {"Xt", "Yt", "Xb", "Yb"})
            defs.append({QLatin1String(name) + QString::number(k), FieldKind::SmallInt, 0});
    for (const char* name : {"Seq_2", "Seq_3", "Seq_4", "Colori"})
        defs.append({QLatin1String(name), FieldKind::String, 5});
    for (int i = 1; i <= kShortEntries; ++i) {
        defs.append({QStringLiteral("SErr") + QString::number(i), FieldKind::String, 5});
        defs.append({QStringLiteral("FErr") + QString::number(i), FieldKind::SmallInt, 0});
    }
    for (int i = kShortEntries + 1; i <= kEntries; ++i)
        defs.append({QStringLiteral("SErr") + QString::number(i), FieldKind::String, 10});
    return defs;
}

QString checkLayout(ClientDataSet& data) {
    const QList<FieldDef>& layout = TCrossTable::fieldDefs();
    if (data.FieldCount() != layout.size())
        return QStringLiteral("%1 campi invece di %2").arg(data.FieldCount()).arg(layout.size());
    for (int i = 0; i < layout.size(); ++i) {
        Field& field = data.Fields(i);
        if (field.FieldName() != layout[i].name || field.Kind() != layout[i].kind)
            return QStringLiteral("campo %1 \"%2\" invece di \"%3\"").arg(i + 1).arg(field.FieldName(), layout[i].name);
    }
    return QString();
}

// The fields are read by position: the layout was checked field by field before.
TCrossRecord readRecord(ClientDataSet& data) {
    TCrossRecord r;
    int f = 1; // after Rec
    r.Incrocio = data.Fields(f++).AsString();
    r.Sequenza = data.Fields(f++).AsString().trimmed();
    for (QRect& area : r.Aree) {
        // The four values go to QRect as left, top, width and height, so Xb and Yb are sizes here
        // and not a corner.
        area = QRect(data.Fields(f).AsInteger(), data.Fields(f + 1).AsInteger(), data.Fields(f + 2).AsInteger(),
                     data.Fields(f + 3).AsInteger());
        f += 4;
    }
    r.Seq_2 = data.Fields(f++).AsString().trimmed();
    r.Seq_3 = data.Fields(f++).AsString().trimmed();
    r.Seq_4 = data.Fields(f++).AsString().trimmed();
    // Left untrimmed, unlike the orders: colours are read by index, character k - 1 for vehicle k,
    // and a dropped leading space would shift them all.
    r.Colori = data.Fields(f++).AsString();
    for (int i = 1; i <= kShortEntries; ++i) {
        r.SErr[i].order = data.Fields(f++).AsString();
        r.SErr[i].start = data.Fields(f++).AsInteger();
    }
    for (int i = kShortEntries + 1; i <= kEntries; ++i) {
        const QString text = data.Fields(f++).AsString();
        // The first five characters are the order and the rest the frame: "ABCDE 1200" gives ABCDE
        // and 1200. A text with no number after the order gets -1.
        r.SErr[i].order = text.left(5);
        bool ok = false;
        const int start = text.mid(5).trimmed().toInt(&ok);
        r.SErr[i].start = ok ? start : -1;
    }
    return r;
}

} // namespace

TCrossSegment segmentFor(const TCrossRecord& record, const QString& order) {
    TCrossSegment segment;
    // With entry 3 starting at frame 200 and entry 4 at 260, the order of entry 3 gives 200 to
    // 260. The loop goes on after a match, and a later match with an unknown frame wipes an
    // earlier good one.
    for (int i = 1; i < kEntries; ++i) {
        if (QStringView(record.SErr[i].order).left(5) != order)
            continue;
        const int start = record.SErr[i].start;
        const int end = record.SErr[i + 1].start;
        // An entry whose end is unknown shows nothing rather than the rest of the clip.
        if (start < 0 || end < 0)
            segment = TCrossSegment();
        else
            segment = {start, end, true};
    }
    return segment;
}

const QList<FieldDef>& TCrossTable::fieldDefs() {
    static const QList<FieldDef> layout = buildLayout();
    return layout;
}

QString TCrossTable::refusal(const TCrossRecord& r) {
    const int n = r.numeroVeicoli();
    if (n < 1 || n > 5)
        return QStringLiteral("la sequenza \"%1\" non ha da 1 a 5 veicoli").arg(r.Sequenza);
    for (int k = 0; k < n; ++k) {
        if (!r.Sequenza[k].isLetter())
            return QStringLiteral("la sequenza \"%1\" non è fatta di lettere").arg(r.Sequenza);
        // The size test comes first, as it keeps the index into Colori in range; LoadCross later
        // relies on one colour for each vehicle.
        if (k >= r.Colori.size() || !kColours.contains(r.Colori[k]))
            return QStringLiteral("il veicolo %1 non ha un colore").arg(k + 1);
        const QRect& area = r.Aree[k];
        if (area.x() < 0 || area.y() < 0 || area.width() < 0 || area.height() < 0 ||
            area.x() + area.width() > kPictureSize.width() || area.y() + area.height() > kPictureSize.height())
            return QStringLiteral("l'area del veicolo %1 è fuori dall'immagine").arg(k + 1);
    }
    // Blank long entries also have start -1 and are accepted; only an entry with an order must
    // have its frame.
    for (int i = kShortEntries + 1; i <= kEntries; ++i)
        if (!r.SErr[i].order.trimmed().isEmpty() && r.SErr[i].start < 0)
            return QStringLiteral("SErr%1 non ha il fotogramma di inizio").arg(i);
    return QString();
}

bool TCrossTable::Open(const QString& fileName) {
    Close();
    if (!QFileInfo(fileName).isFile()) {
        WriteLog(QString(), 2,
                 QStringLiteral("TFormCross.FormCreate() > Il file del database incroci non esiste - FileDbCross: ") +
                     fileName);
        return false;
    }
    ClientDataSet data;
    if (!data.LoadFromFile(fileName)) {
        WriteLog(QString(), 2,
                 QStringLiteral("TFormCross.FormCreate() > Il database incroci non è valido - FileDbCross: ") +
                     fileName + QStringLiteral(" - ") + data.ErrorString());
        return false;
    }
    return Open(data, fileName);
}

bool TCrossTable::Open(ClientDataSet& data, const QString& fileName) {
    Close();
    const QString problem = checkLayout(data);
    if (!problem.isEmpty()) {
        WriteLog(QString(), 2,
                 QStringLiteral("TFormCross.FormCreate() > Il database incroci non è valido - FileDbCross: ") +
                     fileName + QStringLiteral(" - ") + problem);
        return false;
    }
    m_records.reserve(size_t(data.RecordCount()));
    for (data.First(); !data.Eof(); data.Next()) {
        TCrossRecord record = readRecord(data);
        const QString why = refusal(record);
        if (!why.isEmpty()) {
            WriteLog(QString(), 2,
                     QStringLiteral("TFormCross.FormCreate() > Incrocio scartato - Incrocio: ") + record.Incrocio +
                         QStringLiteral(" - ") + why);
            continue;
        }
        // The first record of a number wins and a later duplicate is dropped without a log line.
        // The index is taken before the push, when the size is still the new record's place.
        if (!m_positions.contains(record.Incrocio)) {
            m_positions.insert(record.Incrocio, int(m_records.size()));
            m_records.push_back(std::move(record));
        }
    }
    // Refused records do not fail the load: the table opens with those left, even with none.
    m_open = true;
    return true;
}

void TCrossTable::Close() {
    m_records.clear();
    m_positions.clear();
    m_open = false;
}

const TCrossRecord* TCrossTable::Locate(const QString& incrocio) const {
    const auto found = m_positions.constFind(incrocio);
    return found == m_positions.constEnd() ? nullptr : &m_records[size_t(*found)];
}

bool TCrossTable::marks(const QString& incrocio, int& start, int& end) const {
    const TCrossRecord* record = Locate(incrocio);
    if (!record)
        return false;
    // With three vehicles the animation starts at frame 4. When the crossroads is missing, both
    // arguments keep their values.
    start = record->numeroVeicoli() + 1;
    end = record->FErr1();
    return true;
}
