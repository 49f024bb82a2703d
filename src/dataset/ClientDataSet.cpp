/*
 * Keeps a cursor over a view, a list of record ids, while the cells themselves stay in a record
 * store. Loading and creating hand a finished store to adopt(); reads go from cursor to id to
 * cell. Edits gather in a one-record buffer that Post() copies into the store, whereas
 * AppendRecord() writes to the store directly, and both end in settlePosted(). Moves and saves go
 * through checkBrowseMode() first and stop if it refuses. A generation number, raised when records
 * are dropped wholesale, keeps old bookmarks from matching new records.
 */
#include "dataset/ClientDataSet.h"

#include "dataset/CellValue.h"
#include "dataset/ClientDataSetPrivate.h"
#include "dataset/DataPacket.h"
#include "dataset/PacketFile.h"
#include "dataset/RecordCountMemo.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <utility>

using Private = ClientDataSet::Private;

namespace {

// The generation fills the upper 32 bits and the record id the lower: generation 3 with id 5 gives
// 3 * 2^32 + 5. The unsigned cast keeps an id's sign from spreading over the generation.
qint64 bookmarkId(qint64 generation, int id) {
    return (generation << 32) | static_cast<quint32>(id);
}

} // namespace

// --- Definition and life cycle -------------------------------------------------------------------

ClientDataSet::ClientDataSet() : d(std::make_unique<Private>(this)) {}
// Defined here because destroying the unique_ptr needs the complete Private type, which the public
// header only declares.
ClientDataSet::~ClientDataSet() = default;

const QList<FieldDef>& ClientDataSet::FieldDefs() const {
    return d->fieldDefs;
}

void ClientDataSet::AddFieldDef(const QString& name, FieldKind kind, int size) {
    if (d->active) {
        d->fail(QStringLiteral("I campi di un data set aperto non possono essere cambiati."));
        return;
    }
    // Only a String keeps its size; one given with another kind is stored as 0.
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
    // The definitions are checked before anything is touched, so a bad one leaves the table
    // already open as it was.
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
        d->fail(Private::notOpen());
        return false;
    }
    d->state = State::Browse;
    d->store.clear();
    // Without a new generation, an old bookmark could match a later record that received the same
    // id. The sorted list is marked invalid as well, since the ids in it are gone.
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

// The field definitions are not cleared, so CreateDataSet() can build the same table again. With
// the cursor at -1 and both end flags set, a closed data set looks like an empty view: RecNo()
// gives 0 and a loop on Eof() ends at once.
void ClientDataSet::Close() {
    if (!d->active)
        return;
    d->active = false;
    d->state = State::Inactive;
    d->store = RecordStore();
    d->view.clear();
    d->sorted.clear();
    d->sortedValid = false;
    d->keptOrder = {};
    d->groups.clear();
    d->rangeOn = false;
    d->cursor = -1;
    d->bof = d->eof = true;
    ++d->generation;
    d->changed();
}

ClientDataSet::RecordsState ClientDataSet::CurrentRecordsState() const {
    // Both halves are needed: Close() puts in a new store with a version of its own, and the
    // generation tells it from the old one.
    return {d->generation, d->store.version()};
}

bool ClientDataSet::Active() const {
    return d->active;
}
ClientDataSet::State ClientDataSet::DataSetState() const {
    return d->state;
}

// The file is read into a separate table, and the current records are replaced only once that has
// succeeded. A name passed in is not remembered, so a later save without a name still goes to
// FileName().
bool ClientDataSet::LoadFromFile(const QString& fileName) {
    QString error;
    std::optional<datapacket::ReadTable> table =
        datapacket::readTable(fileName.isEmpty() ? d->fileName : fileName, &error);
    if (!table) {
        d->fail(error);
        return false;
    }
    LoadFromTable(std::move(*table));
    return true;
}

void ClientDataSet::LoadFromTable(datapacket::ReadTable&& table) {
    // The record count has to be taken before the next line moves the records out of the table.
    datapacket::rememberRecordCount(table.stamp, table.records.recordCount());
    d->adopt(std::move(table.records));
}

bool ClientDataSet::LoadFromStream(QIODevice& device, const QString& sourceName) {
    const QByteArray bytes = platform::readAtMost(device, datapacket::kMaxFileSize);
    if (bytes.size() > datapacket::kMaxFileSize) {
        d->fail(QStringLiteral("Il file \"%1\" è troppo grande per essere un archivio.").arg(sourceName));
        return false;
    }
    return d->loadBytes(bytes, sourceName);
}

bool ClientDataSet::SaveToFile(const QString& fileName, PacketFormat format, platform::Durability durability) {
    const QString name = fileName.isEmpty() ? d->fileName : fileName;
    if (name.isEmpty()) {
        d->fail(QStringLiteral("Nome del file non indicato."));
        return false;
    }
    // The format is settled here because SaveToStream() knows no file name and would write ByName
    // as binary.
    if (format == PacketFormat::ByName)
        format = datapacket::isXmlName(name) ? PacketFormat::Xml : PacketFormat::Binary;
    platform::SaveFile file(name, {}, durability);
    if (!file.open()) {
        d->fail(QStringLiteral("Impossibile salvare il file \"%1\" (%2).").arg(name, file.errorString()));
        return false;
    }
    if (!SaveToStream(file.device(), format)) {
        // A write cut short (a full disk) is told by the save, with the system's reason in Italian.
        if (!file.finishWriting())
            d->fail(QStringLiteral("Impossibile salvare il file \"%1\" (%2).").arg(name, file.errorString()));
        else
            d->fail(QStringLiteral("Impossibile salvare il file \"%1\": %2").arg(name, d->error));
        return false;
    }
    // The commit comes last, after the whole packet has been written; the failing paths above
    // return without reaching it.
    if (!file.commit()) {
        d->fail(QStringLiteral("Impossibile salvare il file \"%1\" (%2).").arg(name, file.errorString()));
        return false;
    }
    return true;
}

bool ClientDataSet::SaveToStream(QIODevice& device, PacketFormat format) {
    if (!d->active) {
        d->fail(Private::notOpen());
        return false;
    }
    // The packet is built from the store alone, so cells still waiting in the edit buffer would be
    // missing from it.
    if (!d->checkBrowseMode())
        return false;
    const QByteArray bytes =
        format == PacketFormat::Xml ? datapacket::writeXml(d->store) : datapacket::writeBinary(d->store);
    // A partial write counts as a failure too, since a truncated packet is of no use.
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
    if (index >= 0 && index < static_cast<int>(d->fields.size()))
        return *d->fields[index];
    return FieldByName(QStringLiteral("#%1").arg(index));
}

// Look-ups are cached by the address of the name's characters, which pays off when a caller passes
// the same string again and again. The address is shifted by 4 because its lowest bits hardly
// vary, then reduced to a slot; names sharing a slot displace each other at no cost but speed.
Field* ClientDataSet::FindField(const QString& name) {
    // The hit is all a filter's look-up does for every record: the hash look-ups stay out of
    // this function, so that it saves no registers it does not use.
    Private::NameHit& hit = d->nameHits[(reinterpret_cast<quintptr>(name.constData()) >> 4) % d->nameHits.size()];
    // A matching address is not proof enough, as freed memory can come back holding another name,
    // so the text is compared too. The index is checked against the current field list because a
    // remembered hit may come from a longer one. A name in different case fails this exact
    // comparison and takes the slower path.
    if (hit.characters == name.constData() && hit.index >= 0 && hit.index < static_cast<int>(d->fields.size())) {
        // Compared as bytes: a name is a few characters.
        const QString& known = d->fields[hit.index]->FieldName();
        if (known.size() == name.size() &&
            std::memcmp(known.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0)
            return d->fields[hit.index].get();
    }
    return d->lookUpField(name, hit);
}

Field& ClientDataSet::FieldByName(const QString& name) {
    if (Field* field = FindField(name))
        return *field;
    return d->standInFor(name);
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
    // In an empty view both flags are set, so a loop that calls First() and runs until Eof() never
    // enters its body.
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

// An end flag is set only when the move is cut short. With 5 records and the cursor at 3, moving
// by 3 stops at 4, returns 1 and sets Eof; moving by 1 also lands on 4 but leaves Eof false, so a
// loop still handles the last record.
int ClientDataSet::MoveBy(int distance) {
    if (!d->checkBrowseMode())
        return 0;
    if (d->view.empty()) {
        d->bof = d->eof = true;
        return 0;
    }
    const int last = static_cast<int>(d->view.size()) - 1;
    // The sum is made in 64 bits so that a huge distance cannot overflow before it is clamped.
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
    // During an edit the bookmark names the record being edited, wherever the cursor stands. A
    // record being inserted through the buffer has no id until Post().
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
    // The position is searched after checkBrowseMode(), because settling an edit could shift
    // records within the view. The search is linear over the view.
    const auto it = std::find(d->view.begin(), d->view.end(), static_cast<int>(bookmark.id & 0xffffffff));
    if (it == d->view.end()) {
        d->fail(QStringLiteral("Il record indicato è escluso dalla vista corrente."));
        return false;
    }
    d->cursor = static_cast<int>(it - d->view.begin());
    // A jump clears both flags even when it lands on the first or last record.
    d->bof = d->eof = false;
    d->changed();
    return true;
}

bool ClientDataSet::Locate(const QString& keyFields, const QVariantList& keyValues) {
    if (!d->active) {
        d->fail(Private::notOpen());
        return false;
    }
    if (!d->checkBrowseMode())
        return false;
    std::vector<int> keyList;
    // The key cells go into searchKeys, which Lookup() shares, so they hold only until the next
    // search.
    if (!d->keysFor(keyFields, keyValues, &keyList, &d->searchKeys, 0))
        return false;
    // When nothing matches, the cursor and both end flags stay as they were.
    const int pos = d->findInView(keyList, d->searchKeys);
    if (pos < 0)
        return false;
    d->cursor = pos;
    d->bof = d->eof = false;
    d->changed();
    return true;
}

// There is no checkBrowseMode() here, so a look-up can be made in the middle of an edit without
// ending it. It reads stored cells, which means changes not yet posted are not seen.
QVariant ClientDataSet::Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultFields) {
    if (!d->active) {
        d->fail(Private::notOpen());
        return {};
    }
    std::vector<int> keyList;
    std::vector<int> results;
    if (!d->keysFor(keyFields, keyValues, &keyList, &d->searchKeys, 0) || !d->parseFieldList(resultFields, &results))
        return {};
    const int pos = d->findInView(keyList, d->searchKeys);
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
        d->fail(Private::notOpen());
        return false;
    }
    // A second Edit() must not copy the record again, or it would overwrite the changes already
    // made in the buffer.
    if (d->state == State::Edit || d->state == State::Insert)
        return true;
    const int id = d->currentId();
    if (id < 0) {
        d->fail(QStringLiteral("Nessun record da modificare."));
        return false;
    }
    // The stored record stays untouched until Post(), which is why Cancel() has nothing to
    // restore.
    d->buffer.copyRecord(0, d->store, id);
    d->editId = id;
    d->state = State::Edit;
    return true;
}

bool ClientDataSet::Append() {
    if (!d->active) {
        d->fail(Private::notOpen());
        return false;
    }
    if (!d->checkBrowseMode())
        return false;
    // A null cell holds nothing to forget.
    for (int f = 0, n = int(d->fieldDefs.size()); f < n; ++f) {
        if (!d->buffer.isNull(0, f))
            d->buffer.setNull(0, f);
    }
    // -1 stands for the end of the natural order; Insert() replaces it afterwards.
    d->insertBeforeId = -1;
    d->state = State::Insert;
    return true;
}

bool ClientDataSet::Insert() {
    if (!Append())
        return false;
    // With natural order 4, 7, 9 and the cursor on 7, the new record goes between 4 and 7. When
    // there is no current record the id is negative, and the insertion works like Append().
    d->insertBeforeId = d->currentId();
    return true;
}

bool ClientDataSet::Post() {
    if (!d->active) {
        d->fail(Private::notOpen());
        return false;
    }
    // During AppendRecord() the state is Insert but the cells are not in the buffer, so posting
    // would add a second record from unrelated contents.
    if (d->appendingId >= 0) {
        d->fail(QStringLiteral("Un record aggiunto direttamente non passa dal buffer di modifica."));
        return false;
    }
    if (d->state == State::Browse)
        return true;
    int id = d->editId;
    int oldPosition = d->cursor;
    const bool isNew = d->state == State::Insert;
    if (isNew) {
        // Numbers are given out at posting, not in Append(), so a cancelled insert uses none. A
        // value the caller has set is kept.
        for (const int f : d->autoIncFields) {
            if (d->buffer.isNull(0, f))
                d->buffer.setInteger(0, f, d->store.nextAutoInc());
        }
        id = d->store.insertBefore(d->insertBeforeId);
    } else if (d->cursor < 0 || d->cursor >= static_cast<int>(d->view.size()) || d->view[d->cursor] != id) {
        // The record edited is nearly always the current one; only otherwise is it looked for.
        const auto it = std::find(d->view.begin(), d->view.end(), id);
        // settlePosted() is given the place the record held before the edit. If the record is not
        // in the view at all, the cursor stands in for it.
        oldPosition = it == d->view.end() ? d->cursor : static_cast<int>(it - d->view.begin());
    }
    if (isNew)
        d->store.copyIntoNew(id, d->buffer, 0);
    else
        d->store.copyRecord(id, d->buffer, 0);
    // This must follow the copy, since the record is tested against the filter with its new
    // values.
    d->settlePosted(id, oldPosition, isNew);
    return true;
}

void ClientDataSet::ReserveRecords(int records) {
    if (d->active)
        d->store.reserve(records);
}

bool ClientDataSet::beginAppendRecord() {
    if (!d->active) {
        d->fail(Private::notOpen());
        return false;
    }
    // A record still being filled blocks a second one, so calls cannot nest.
    if (d->appendingId >= 0 || !d->checkBrowseMode())
        return false;
    // The record exists in the store from here on, but it joins the view only when
    // endAppendRecord() settles it.
    d->appendingId = d->store.append();
    d->state = State::Insert;
    return true;
}

bool ClientDataSet::endAppendRecord(bool keep) {
    // The marker is cleared before anything else, so the data set is no longer in direct appending
    // when the record is removed or settled.
    const int id = std::exchange(d->appendingId, -1);
    d->state = State::Browse;
    if (!keep) {
        // The cells were written straight into the store, so refusing the record means removing
        // it. This happens before numbering, and a refused record therefore takes no number here.
        d->store.remove(id);
        d->changed();
        return false;
    }
    for (const int f : d->autoIncFields) {
        if (d->store.isNull(id, f))
            d->store.setInteger(id, f, d->store.nextAutoInc());
    }
    d->settlePosted(id, d->cursor, true);
    return true;
}

// Dropping the state is enough, as the buffer is filled afresh by the next Edit() or cleared by
// Append(). Outside an edit this does nothing, which lets Delete() call it unconditionally.
void ClientDataSet::Cancel() {
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    d->state = State::Browse;
    d->editId = -1;
    d->changed();
}

bool ClientDataSet::Delete() {
    // Deleting during an insert only discards the new record; the record under the cursor stays.
    if (d->state == State::Insert) {
        Cancel();
        return true;
    }
    Cancel();
    const int id = d->currentId();
    if (!d->active || id < 0) {
        d->fail(d->active ? QStringLiteral("Nessun record da cancellare.") : Private::notOpen());
        return false;
    }
    d->store.remove(id);
    // A valid sorted list is patched in place, which saves sorting again; an invalid one is left
    // alone.
    if (d->sortedValid)
        Private::eraseId(d->sorted, id);
    d->view.erase(d->view.begin() + d->cursor);
    // After the erase the same position already holds the next record. Deleting position 2 of 3
    // leaves 2 records, so the cursor drops to 1, the previous one.
    d->cursor = d->view.empty() ? -1 : std::min(d->cursor, static_cast<int>(d->view.size()) - 1);
    d->bof = d->eof = d->view.empty();
    d->changed();
    return true;
}
