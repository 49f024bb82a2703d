#include "dataset/ClientDataSet.h"

#include "dataset/CellValue.h"
#include "dataset/ClientDataSetPrivate.h"
#include "dataset/DataPacket.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

using Private = ClientDataSet::Private;

namespace {

const QString kNotOpen = QStringLiteral("Il data set non è aperto.");

qint64 bookmarkId(qint64 generation, int id) {
    return (generation << 32) | static_cast<quint32>(id);
}

void eraseId(std::vector<int>& ids, int id) {
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end())
        ids.erase(it);
}

} // namespace

// --- Private ---------------------------------------------------------------------------------

Private::Cell Private::readCell() const {
    if (probeId >= 0)
        return {&store, probeId};
    if (state == State::Edit || state == State::Insert)
        return {&buffer, 0};
    const int id = currentId();
    return id >= 0 ? Cell{&store, id} : Cell{};
}

RecordStore* Private::writeBuffer() {
    if (!active) {
        fail(kNotOpen);
        return nullptr;
    }
    if (probeId >= 0) {
        fail(QStringLiteral("Un record non può essere modificato mentre viene filtrato."));
        return nullptr;
    }
    if (state == State::Browse && !q->Edit())
        return nullptr;
    return &buffer;
}

void Private::rebuildFields() {
    if (static_cast<int>(fields.size()) == fieldDefs.size()) {
        bool same = true;
        for (int i = 0; i < fieldDefs.size() && same; ++i) {
            const Field& f = *fields[i];
            same = f.FieldName() == fieldDefs[i].name && f.Kind() == fieldDefs[i].kind && f.Size() == fieldDefs[i].size;
        }
        if (same)
            return;
    }
    fields.clear();
    fieldByName.clear();
    fieldByLowerName.clear();
    for (int i = 0; i < fieldDefs.size(); ++i) {
        fields.push_back(std::unique_ptr<Field>(new Field(q, i, fieldDefs[i])));
        fieldByName.insert(fieldDefs[i].name, i);
        fieldByLowerName.insert(fieldDefs[i].name.toLower(), i);
    }
}

void Private::adopt(RecordStore&& loaded) {
    fieldDefs = loaded.defs();
    rebuildFields();
    store = std::move(loaded);
    buffer = RecordStore(fieldDefs);
    buffer.append();
    active = true;
    state = State::Browse;
    editId = -1;
    rangeOn = false;
    ++generation;
    // An index on fields an older layout lacks is dropped rather than failing the load.
    std::vector<int> keep;
    if (!parseFieldList(indexFieldNames, &keep)) {
        indexName.clear();
        indexFieldNames.clear();
        descending = false;
        keep.clear();
    }
    indexFields = keep;
    error.clear();
    sortedValid = false;
    rebuildView(-1);
}

bool Private::checkBrowseMode() {
    return state == State::Edit || state == State::Insert ? q->Post() : true;
}

bool Private::parseFieldList(const QString& list, std::vector<int>* out) const {
    out->clear();
    for (const QString& part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const auto it = fieldByLowerName.constFind(name.toLower());
        if (it == fieldByLowerName.constEnd()) {
            fail(QStringLiteral("Campo \"%1\" non trovato.").arg(name));
            return false;
        }
        out->push_back(it.value());
    }
    return true;
}

bool Private::indexLess(int a, int b) const {
    for (int f : indexFields) {
        const int c = RecordStore::compare(store, a, store, b, f);
        if (c != 0)
            return descending ? c > 0 : c < 0;
    }
    return store.naturalRank(a) < store.naturalRank(b);
}

void Private::sortAll() {
    if (sortedValid)
        return;
    sorted = store.naturalOrder();
    if (!indexFields.empty() && !sorted.empty()) {
        store.naturalRank(sorted.front()); // settle the ranks once, outside the comparisons
        std::sort(sorted.begin(), sorted.end(), [this](int a, int b) { return indexLess(a, b); });
    }
    sortedValid = true;
}

int Private::prefixCompare(int id, int keyId) const {
    for (int k = 0; k < rangeFieldCount; ++k) {
        const int c = RecordStore::compare(store, id, rangeKeys, keyId, indexFields[k]);
        if (c != 0)
            return descending ? -c : c;
    }
    return 0;
}

bool Private::inRange(int id) const {
    return !rangeOn || (prefixCompare(id, 0) >= 0 && prefixCompare(id, 1) <= 0);
}

bool Private::passesFilter(int id) {
    if (!filtered || !filter)
        return true;
    bool accept = true;
    const int saved = probeId;
    probeId = id;
    filter(*q, accept);
    probeId = saved;
    return accept;
}

void Private::rebuildView(int keepId) {
    sortAll();
    auto begin = sorted.cbegin();
    auto end = sorted.cend();
    if (rangeOn) {
        // The range keys lead the index, so the records inside it are one run of the order.
        begin = std::partition_point(begin, end, [this](int id) { return prefixCompare(id, 0) < 0; });
        end = std::partition_point(begin, end, [this](int id) { return prefixCompare(id, 1) <= 0; });
    }
    view.clear();
    for (auto it = begin; it != end; ++it) {
        if (passesFilter(*it))
            view.push_back(*it);
    }
    const auto kept = keepId >= 0 ? std::find(view.begin(), view.end(), keepId) : view.end();
    if (kept != view.end()) {
        cursor = static_cast<int>(kept - view.begin());
        bof = eof = false;
    } else {
        cursor = view.empty() ? -1 : 0;
        bof = true;
        eof = view.empty();
    }
    changed();
}

void Private::placeAfterPost(int id, int oldPosition, bool isNew) {
    if (sortedValid) {
        if (!isNew)
            eraseId(sorted, id);
        sorted.insert(
            std::lower_bound(sorted.begin(), sorted.end(), id, [this](int a, int b) { return indexLess(a, b); }), id);
    }
    if (!isNew)
        eraseId(view, id);
    if (inRange(id) && passesFilter(id)) {
        const auto at =
            std::lower_bound(view.begin(), view.end(), id, [this](int a, int b) { return indexLess(a, b); });
        const auto placed = view.insert(at, id);
        cursor = static_cast<int>(placed - view.begin());
    } else {
        // The record left the view: the one after it takes its place, or the last one.
        cursor = view.empty() ? -1 : std::clamp(oldPosition, 0, static_cast<int>(view.size()) - 1);
    }
    bof = eof = view.empty();
}

bool Private::setIndexFields(const QString& list, bool descendingOrder) {
    std::vector<int> parsed;
    if (!parseFieldList(list, &parsed))
        return false;
    if (!checkBrowseMode())
        return false;
    indexFields = parsed;
    descending = descendingOrder;
    rangeOn = false;
    sortedValid = false;
    if (active)
        rebuildView(currentId());
    return true;
}

bool Private::keysFor(const QString& keyFields, const QVariantList& values, std::vector<int>* keyList,
                      RecordStore* keys, int keyId) {
    if (!parseFieldList(keyFields, keyList))
        return false;
    if (keyList->empty() || static_cast<int>(keyList->size()) != values.size()) {
        fail(QStringLiteral("I valori di ricerca non corrispondono ai campi \"%1\".").arg(keyFields));
        return false;
    }
    for (size_t k = 0; k < keyList->size(); ++k) {
        const int f = (*keyList)[k];
        if (!cellvalue::assign(*keys, keyId, f, values[static_cast<int>(k)])) {
            fail(QStringLiteral("Valore non valido per il campo \"%1\".").arg(fieldDefs[f].name));
            return false;
        }
    }
    return true;
}

int Private::findInView(const std::vector<int>& keyList, const RecordStore& keys) const {
    for (size_t pos = 0; pos < view.size(); ++pos) {
        const bool match = std::all_of(keyList.begin(), keyList.end(),
                                       [&](int f) { return RecordStore::compare(store, view[pos], keys, 0, f) == 0; });
        if (match)
            return static_cast<int>(pos);
    }
    return -1;
}

bool Private::loadBytes(const QByteArray& bytes, const QString& sourceName) {
    RecordStore loaded;
    QString reason;
    if (!datapacket::read(bytes, &loaded, &reason)) {
        fail(QStringLiteral("Il file \"%1\" non è un archivio valido: %2").arg(sourceName, reason));
        return false;
    }
    adopt(std::move(loaded));
    return true;
}

void Private::changed() {
    if (controlsDisabled > 0) {
        changedWhileDisabled = true;
        return;
    }
    if (onChange)
        onChange();
}

// --- Definition and life cycle -------------------------------------------------------------------

ClientDataSet::ClientDataSet() : d(std::make_unique<Private>(this)) {}
ClientDataSet::~ClientDataSet() = default;

const QList<FieldDef>& ClientDataSet::FieldDefs() const {
    return d->fieldDefs;
}

void ClientDataSet::AddFieldDef(const QString& name, FieldKind kind, int size) {
    if (d->active) {
        d->fail(QStringLiteral("I campi di un data set aperto non possono essere cambiati."));
        return;
    }
    d->fieldDefs.append(FieldDef{name, kind, kind == FieldKind::String ? size : 0});
}

void ClientDataSet::ClearFieldDefs() {
    if (d->active) {
        d->fail(QStringLiteral("I campi di un data set aperto non possono essere cambiati."));
        return;
    }
    d->fieldDefs.clear();
}

bool ClientDataSet::CreateDataSet() {
    const QString fault = datapacket::checkDefinitions(d->fieldDefs);
    if (!fault.isEmpty()) {
        d->fail(QStringLiteral("Impossibile creare il data set: %1").arg(fault));
        return false;
    }
    d->state = State::Inactive;
    d->adopt(RecordStore(d->fieldDefs));
    return true;
}

bool ClientDataSet::EmptyDataSet() {
    if (!d->active) {
        d->fail(kNotOpen);
        return false;
    }
    d->state = State::Browse;
    d->store.clear();
    ++d->generation;
    d->sortedValid = false;
    d->rebuildView(-1);
    return true;
}

const QString& ClientDataSet::FileName() const {
    return d->fileName;
}
void ClientDataSet::SetFileName(const QString& fileName) {
    d->fileName = fileName;
}

bool ClientDataSet::Open() {
    if (d->active)
        return true;
    if (d->fileName.isEmpty()) {
        d->fail(QStringLiteral("Nessun file da aprire."));
        return false;
    }
    return LoadFromFile();
}

void ClientDataSet::Close() {
    if (!d->active)
        return;
    d->active = false;
    d->state = State::Inactive;
    d->store = RecordStore();
    d->view.clear();
    d->sorted.clear();
    d->sortedValid = false;
    d->rangeOn = false;
    d->cursor = -1;
    d->bof = d->eof = true;
    ++d->generation;
    d->changed();
}

bool ClientDataSet::Active() const {
    return d->active;
}
ClientDataSet::State ClientDataSet::DataSetState() const {
    return d->state;
}

bool ClientDataSet::LoadFromFile(const QString& fileName) {
    const QString name = fileName.isEmpty() ? d->fileName : fileName;
    if (name.isEmpty()) {
        d->fail(QStringLiteral("Nome del file non indicato."));
        return false;
    }
    if (!QFileInfo::exists(name)) {
        d->fail(QStringLiteral("Il file \"%1\" non esiste.").arg(name));
        return false;
    }
    QString error;
    const std::optional<QByteArray> bytes = platform::readRegularFile(name, datapacket::kMaxFileSize, &error);
    if (!bytes) {
        d->fail(QStringLiteral("Impossibile leggere l'archivio: %1.").arg(error));
        return false;
    }
    return d->loadBytes(*bytes, name);
}

bool ClientDataSet::LoadFromStream(QIODevice& device, const QString& sourceName) {
    const QByteArray bytes = device.read(datapacket::kMaxFileSize + 1);
    if (bytes.size() > datapacket::kMaxFileSize) {
        d->fail(QStringLiteral("Il file \"%1\" è troppo grande per essere un archivio.").arg(sourceName));
        return false;
    }
    return d->loadBytes(bytes, sourceName);
}

bool ClientDataSet::SaveToFile(const QString& fileName, PacketFormat format) {
    const QString name = fileName.isEmpty() ? d->fileName : fileName;
    if (name.isEmpty()) {
        d->fail(QStringLiteral("Nome del file non indicato."));
        return false;
    }
    if (format == PacketFormat::ByName)
        format = datapacket::isXmlName(name) ? PacketFormat::Xml : PacketFormat::Binary;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        d->fail(QStringLiteral("Impossibile salvare il file \"%1\" (%2).").arg(name, file.errorString()));
        return false;
    }
    if (!SaveToStream(file, format)) {
        d->fail(QStringLiteral("Impossibile salvare il file \"%1\": %2").arg(name, d->error));
        return false;
    }
    if (!platform::commitDurably(file)) {
        d->fail(QStringLiteral("Impossibile salvare il file \"%1\" (%2).").arg(name, file.errorString()));
        return false;
    }
    return true;
}

bool ClientDataSet::SaveToStream(QIODevice& device, PacketFormat format) {
    if (!d->active) {
        d->fail(kNotOpen);
        return false;
    }
    if (!d->checkBrowseMode())
        return false;
    const QByteArray bytes =
        format == PacketFormat::Xml ? datapacket::writeXml(d->store) : datapacket::writeBinary(d->store);
    if (device.write(bytes) != bytes.size()) {
        d->fail(QStringLiteral("scrittura non riuscita (%1).").arg(device.errorString()));
        return false;
    }
    return true;
}

QString ClientDataSet::ErrorString() const {
    return d->error;
}

bool ClientDataSet::LogChanges() const {
    return d->logChanges;
}
void ClientDataSet::SetLogChanges(bool on) {
    d->logChanges = on;
}
void ClientDataSet::MergeChangeLog() {
    d->checkBrowseMode();
}

// --- Fields ------------------------------------------------------------------------------------

int ClientDataSet::FieldCount() const {
    return static_cast<int>(d->fields.size());
}

Field& ClientDataSet::Fields(int index) {
    if (index >= 0 && index < FieldCount())
        return *d->fields[index];
    return FieldByName(QStringLiteral("#%1").arg(index));
}

Field* ClientDataSet::FindField(const QString& name) {
    const auto exact = d->fieldByName.constFind(name);
    if (exact != d->fieldByName.constEnd())
        return d->fields[exact.value()].get();
    const auto it = d->fieldByLowerName.constFind(name.toLower());
    return it == d->fieldByLowerName.constEnd() ? nullptr : d->fields[it.value()].get();
}

Field& ClientDataSet::FieldByName(const QString& name) {
    if (Field* field = FindField(name))
        return *field;
    d->fail(QStringLiteral("Campo \"%1\" non trovato.").arg(name));
    std::unique_ptr<Field>& standIn = d->missingFields[name.toLower()];
    if (!standIn)
        standIn.reset(new Field(this, -1, FieldDef{name, FieldKind::String, 0}));
    return *standIn;
}

// --- Navigation --------------------------------------------------------------------------------

int ClientDataSet::RecordCount() const {
    return static_cast<int>(d->view.size());
}
bool ClientDataSet::IsEmpty() const {
    return d->view.empty();
}
int ClientDataSet::RecNo() const {
    return d->cursor + 1;
}

void ClientDataSet::First() {
    if (!d->checkBrowseMode())
        return;
    d->cursor = d->view.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->view.empty();
    d->changed();
}

void ClientDataSet::Last() {
    if (!d->checkBrowseMode())
        return;
    d->cursor = static_cast<int>(d->view.size()) - 1;
    d->eof = true;
    d->bof = d->view.empty();
    d->changed();
}

void ClientDataSet::Next() {
    MoveBy(1);
}
void ClientDataSet::Prior() {
    MoveBy(-1);
}

int ClientDataSet::MoveBy(int distance) {
    if (!d->checkBrowseMode())
        return 0;
    if (d->view.empty()) {
        d->bof = d->eof = true;
        return 0;
    }
    const int last = static_cast<int>(d->view.size()) - 1;
    const int target = static_cast<int>(std::clamp<qint64>(qint64(d->cursor) + distance, 0, last));
    const int moved = target - d->cursor;
    d->cursor = target;
    d->eof = distance > 0 && moved < distance;
    d->bof = distance < 0 && moved > distance;
    if (moved != 0)
        d->changed();
    return moved;
}

bool ClientDataSet::Eof() const {
    return d->eof;
}
bool ClientDataSet::Bof() const {
    return d->bof;
}

ClientDataSet::Bookmark ClientDataSet::GetBookmark() const {
    const int id = d->state == State::Edit ? d->editId : d->currentId();
    return id < 0 ? Bookmark{} : Bookmark{bookmarkId(d->generation, id)};
}

bool ClientDataSet::BookmarkValid(Bookmark bookmark) const {
    return !bookmark.isNull() && d->active && (bookmark.id >> 32) == d->generation &&
           d->store.exists(static_cast<int>(bookmark.id & 0xffffffff));
}

bool ClientDataSet::GotoBookmark(Bookmark bookmark) {
    if (!BookmarkValid(bookmark)) {
        d->fail(QStringLiteral("Il record indicato non esiste più."));
        return false;
    }
    if (!d->checkBrowseMode())
        return false;
    const auto it = std::find(d->view.begin(), d->view.end(), static_cast<int>(bookmark.id & 0xffffffff));
    if (it == d->view.end()) {
        d->fail(QStringLiteral("Il record indicato è escluso dalla vista corrente."));
        return false;
    }
    d->cursor = static_cast<int>(it - d->view.begin());
    d->bof = d->eof = false;
    d->changed();
    return true;
}

bool ClientDataSet::Locate(const QString& keyFields, const QVariantList& keyValues) {
    if (!d->active) {
        d->fail(kNotOpen);
        return false;
    }
    if (!d->checkBrowseMode())
        return false;
    RecordStore keys(d->fieldDefs);
    keys.append();
    std::vector<int> keyList;
    if (!d->keysFor(keyFields, keyValues, &keyList, &keys, 0))
        return false;
    const int pos = d->findInView(keyList, keys);
    if (pos < 0)
        return false;
    d->cursor = pos;
    d->bof = d->eof = false;
    d->changed();
    return true;
}

QVariant ClientDataSet::Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultFields) {
    if (!d->active) {
        d->fail(kNotOpen);
        return {};
    }
    RecordStore keys(d->fieldDefs);
    keys.append();
    std::vector<int> keyList;
    std::vector<int> results;
    if (!d->keysFor(keyFields, keyValues, &keyList, &keys, 0) || !d->parseFieldList(resultFields, &results))
        return {};
    const int pos = d->findInView(keyList, keys);
    if (pos < 0 || results.empty())
        return {};
    const int id = d->view[pos];
    if (results.size() == 1)
        return cellvalue::toVariant(d->store, id, results.front());
    QVariantList values;
    for (int f : results)
        values.append(cellvalue::toVariant(d->store, id, f));
    return values;
}

// --- Editing -----------------------------------------------------------------------------------

bool ClientDataSet::Edit() {
    if (!d->active) {
        d->fail(kNotOpen);
        return false;
    }
    if (d->state == State::Edit || d->state == State::Insert)
        return true;
    const int id = d->currentId();
    if (id < 0) {
        d->fail(QStringLiteral("Nessun record da modificare."));
        return false;
    }
    d->buffer.copyRecord(0, d->store, id);
    d->editId = id;
    d->state = State::Edit;
    return true;
}

bool ClientDataSet::Append() {
    if (!d->active) {
        d->fail(kNotOpen);
        return false;
    }
    if (!d->checkBrowseMode())
        return false;
    for (int f = 0; f < FieldCount(); ++f)
        d->buffer.setNull(0, f);
    d->insertBeforeId = -1;
    d->state = State::Insert;
    return true;
}

bool ClientDataSet::Insert() {
    if (!Append())
        return false;
    d->insertBeforeId = d->currentId();
    return true;
}

bool ClientDataSet::Post() {
    if (!d->active) {
        d->fail(kNotOpen);
        return false;
    }
    if (d->state == State::Browse)
        return true;
    int id = d->editId;
    int oldPosition = d->cursor;
    const bool isNew = d->state == State::Insert;
    if (isNew) {
        for (int f = 0; f < FieldCount(); ++f) {
            if (d->fieldDefs[f].kind == FieldKind::AutoInc && d->buffer.isNull(0, f))
                d->buffer.setInteger(0, f, d->store.nextAutoInc());
        }
        id = d->store.insertBefore(d->insertBeforeId);
    } else {
        const auto it = std::find(d->view.begin(), d->view.end(), id);
        oldPosition = it == d->view.end() ? d->cursor : static_cast<int>(it - d->view.begin());
    }
    d->store.copyRecord(id, d->buffer, 0);
    for (int f = 0; f < FieldCount(); ++f) {
        if (d->fieldDefs[f].kind == FieldKind::AutoInc && !d->store.isNull(id, f) &&
            d->store.integer(id, f) >= d->store.nextAutoInc())
            d->store.setNextAutoInc(static_cast<qint32>(std::min<qint64>(d->store.integer(id, f) + 1, INT32_MAX)));
    }
    d->state = State::Browse;
    d->editId = -1;
    d->placeAfterPost(id, oldPosition, isNew);
    d->changed();
    return true;
}

void ClientDataSet::Cancel() {
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    d->state = State::Browse;
    d->editId = -1;
    d->changed();
}

bool ClientDataSet::Delete() {
    if (d->state == State::Insert) {
        Cancel();
        return true;
    }
    Cancel();
    const int id = d->currentId();
    if (!d->active || id < 0) {
        d->fail(d->active ? QStringLiteral("Nessun record da cancellare.") : kNotOpen);
        return false;
    }
    d->store.remove(id);
    if (d->sortedValid)
        eraseId(d->sorted, id);
    d->view.erase(d->view.begin() + d->cursor);
    d->cursor = d->view.empty() ? -1 : std::min(d->cursor, static_cast<int>(d->view.size()) - 1);
    d->bof = d->eof = d->view.empty();
    d->changed();
    return true;
}

// --- Filter, indexes, range --------------------------------------------------------------------

void ClientDataSet::SetOnFilterRecord(FilterRecordEvent handler) {
    d->filter = std::move(handler);
    if (d->active && d->filtered && d->checkBrowseMode())
        d->rebuildView(d->currentId());
}

bool ClientDataSet::Filtered() const {
    return d->filtered;
}

void ClientDataSet::SetFiltered(bool on) {
    if (!d->checkBrowseMode())
        return;
    d->filtered = on;
    if (d->active)
        d->rebuildView(-1);
}

void ClientDataSet::Refresh() {
    if (d->active && d->checkBrowseMode())
        d->rebuildView(d->currentId());
}

const QList<ClientDataSet::IndexDef>& ClientDataSet::IndexDefs() const {
    return d->indexDefs;
}

bool ClientDataSet::AddIndex(const QString& name, const QString& fields, IndexOptions options) {
    if (name.isEmpty() || fields.trimmed().isEmpty()) {
        d->fail(QStringLiteral("Un indice ha bisogno di un nome e di almeno un campo."));
        return false;
    }
    for (const IndexDef& def : d->indexDefs) {
        if (def.name == name) {
            d->fail(QStringLiteral("L'indice \"%1\" esiste già.").arg(name));
            return false;
        }
    }
    d->indexDefs.append(IndexDef{name, fields, options});
    return true;
}

void ClientDataSet::ClearIndexDefs() {
    d->indexDefs.clear();
    if (!d->indexName.isEmpty())
        SetIndexName({});
}

QString ClientDataSet::IndexName() const {
    return d->indexName;
}

bool ClientDataSet::SetIndexName(const QString& name) {
    if (name.isEmpty()) {
        if (!d->setIndexFields({}, false))
            return false;
        d->indexName.clear();
        d->indexFieldNames.clear();
        return true;
    }
    for (const IndexDef& def : d->indexDefs) {
        if (def.name != name)
            continue;
        if (!d->setIndexFields(def.fields, def.options.testFlag(IndexOption::Descending)))
            return false;
        d->indexName = name;
        d->indexFieldNames = def.fields;
        return true;
    }
    d->fail(QStringLiteral("Indice \"%1\" non trovato.").arg(name));
    return false;
}

QString ClientDataSet::IndexFieldNames() const {
    return d->indexName.isEmpty() ? d->indexFieldNames : QString();
}

bool ClientDataSet::SetIndexFieldNames(const QString& fields) {
    if (!d->setIndexFields(fields, false))
        return false;
    d->indexName.clear();
    d->indexFieldNames = fields;
    return true;
}

bool ClientDataSet::SetRange(const QVariantList& startKeys, const QVariantList& endKeys) {
    if (!d->active) {
        d->fail(kNotOpen);
        return false;
    }
    const int count = static_cast<int>(startKeys.size());
    if (count == 0 || endKeys.size() != count || count > static_cast<int>(d->indexFields.size())) {
        d->fail(QStringLiteral("L'intervallo non corrisponde ai campi dell'indice corrente."));
        return false;
    }
    if (!d->checkBrowseMode())
        return false;
    RecordStore keys(d->fieldDefs);
    keys.append();
    keys.append();
    for (int k = 0; k < count; ++k) {
        const int f = d->indexFields[k];
        if (!cellvalue::assign(keys, 0, f, startKeys[k]) || !cellvalue::assign(keys, 1, f, endKeys[k])) {
            d->fail(QStringLiteral("Valore non valido per il campo \"%1\".").arg(d->fieldDefs[f].name));
            return false;
        }
    }
    d->rangeKeys = std::move(keys);
    d->rangeFieldCount = count;
    d->rangeOn = true;
    d->rebuildView(-1);
    return true;
}

void ClientDataSet::CancelRange() {
    if (!d->rangeOn || !d->checkBrowseMode())
        return;
    d->rangeOn = false;
    d->rebuildView(d->currentId());
}

// --- Change notification -----------------------------------------------------------------------

void ClientDataSet::SetOnChange(ChangeEvent handler) {
    d->onChange = std::move(handler);
}

void ClientDataSet::DisableControls() {
    ++d->controlsDisabled;
}

void ClientDataSet::EnableControls() {
    if (d->controlsDisabled == 0)
        return;
    if (--d->controlsDisabled == 0 && d->changedWhileDisabled) {
        d->changedWhileDisabled = false;
        if (d->onChange)
            d->onChange();
    }
}

bool ClientDataSet::ControlsDisabled() const {
    return d->controlsDisabled > 0;
}
