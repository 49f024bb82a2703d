#include "crossroads/model/CrossTable.h"

#include "core/Log.h"
#include "dataset/ClientDataSet.h"

#include <QFileInfo>

namespace {

constexpr int kShortEntries = 109;
constexpr int kEntries = 120;
const QString kColours = QStringLiteral("bcgnrv");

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

TCrossRecord readRecord(ClientDataSet& data) {
    TCrossRecord r;
    r.Incrocio = data.FieldByName(QStringLiteral("Incrocio")).AsString();
    r.Sequenza = data.FieldByName(QStringLiteral("Sequenza")).AsString().trimmed();
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        r.Aree[k - 1] = QRect(data.FieldByName(QStringLiteral("Xt") + n).AsInteger(),
                              data.FieldByName(QStringLiteral("Yt") + n).AsInteger(),
                              data.FieldByName(QStringLiteral("Xb") + n).AsInteger(),
                              data.FieldByName(QStringLiteral("Yb") + n).AsInteger());
    }
    r.Seq_2 = data.FieldByName(QStringLiteral("Seq_2")).AsString().trimmed();
    r.Seq_3 = data.FieldByName(QStringLiteral("Seq_3")).AsString().trimmed();
    r.Seq_4 = data.FieldByName(QStringLiteral("Seq_4")).AsString().trimmed();
    r.Colori = data.FieldByName(QStringLiteral("Colori")).AsString();
    for (int i = 1; i <= kShortEntries; ++i) {
        const QString n = QString::number(i);
        r.SErr[i].order = data.FieldByName(QStringLiteral("SErr") + n).AsString();
        r.SErr[i].start = data.FieldByName(QStringLiteral("FErr") + n).AsInteger();
    }
    for (int i = kShortEntries + 1; i <= kEntries; ++i) {
        const QString text = data.FieldByName(QStringLiteral("SErr") + QString::number(i)).AsString();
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
    for (int i = 1; i < kEntries; ++i) {
        if (record.SErr[i].order.left(5) != order)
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
        if (k >= r.Colori.size() || !kColours.contains(r.Colori[k]))
            return QStringLiteral("il veicolo %1 non ha un colore").arg(k + 1);
        const QRect& area = r.Aree[k];
        if (area.x() < 0 || area.y() < 0 || area.width() < 0 || area.height() < 0 ||
            area.x() + area.width() > kPictureSize.width() || area.y() + area.height() > kPictureSize.height())
            return QStringLiteral("l'area del veicolo %1 è fuori dall'immagine").arg(k + 1);
    }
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
    QString problem;
    if (!data.LoadFromFile(fileName))
        problem = data.ErrorString();
    else
        problem = checkLayout(data);
    if (!problem.isEmpty()) {
        WriteLog(QString(), 2,
                 QStringLiteral("TFormCross.FormCreate() > Il database incroci non è valido - FileDbCross: ") +
                     fileName + QStringLiteral(" - ") + problem);
        return false;
    }
    for (data.First(); !data.Eof(); data.Next()) {
        const TCrossRecord record = readRecord(data);
        const QString why = refusal(record);
        if (!why.isEmpty()) {
            WriteLog(QString(), 2,
                     QStringLiteral("TFormCross.FormCreate() > Incrocio scartato - Incrocio: ") + record.Incrocio +
                         QStringLiteral(" - ") + why);
            continue;
        }
        if (!m_records.contains(record.Incrocio))
            m_records.insert(record.Incrocio, record);
    }
    m_open = true;
    return true;
}

void TCrossTable::Close() {
    m_records.clear();
    m_open = false;
}

const TCrossRecord* TCrossTable::Locate(const QString& incrocio) const {
    const auto found = m_records.constFind(incrocio);
    return found == m_records.constEnd() ? nullptr : &found.value();
}

bool TCrossTable::marks(const QString& incrocio, int& start, int& end) const {
    const TCrossRecord* record = Locate(incrocio);
    if (!record)
        return false;
    start = record->numeroVeicoli() + 1;
    end = record->FErr1();
    return true;
}
