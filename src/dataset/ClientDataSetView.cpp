// Which records a data set shows and in what order: filter, indexes and range; and who hears of
// its changes.
#include "dataset/ClientDataSet.h"

#include "dataset/CellValue.h"
#include "dataset/ClientDataSetPrivate.h"

#include <utility>

using Private = ClientDataSet::Private;

// --- Filter, indexes, range --------------------------------------------------------------------

void ClientDataSet::SetOnFilterRecord(FilterRecordEvent handler) {
    // The same function set again (a caller installing its filter at each use) keeps the answers.
    using Function = void (*)(ClientDataSet&, bool&);
    // target() gives a pointer only when the std::function holds a plain function of exactly this
    // signature. A lambda, a functor or an empty handler gives null, so setting one counts as a
    // new handler even over an identical one.
    const Function* before = d->filter.target<Function>();
    const Function* after = handler.target<Function>();
    if (!before || !after || *before != *after)
        ++d->filterHandler;
    // before and after point into the two handlers, so the comparison has to be finished before
    // this move.
    d->filter = std::move(handler);
    d->filterInputs.reset();
    if (d->active && d->filtered && d->checkBrowseMode())
        d->rebuildView(d->currentId());
}

bool ClientDataSet::Filtered() const {
    return d->filtered;
}

// While checkBrowseMode() fails, the flag and the inputs stay as they were. This form names no
// inputs, so Refresh() then has no kept entry to erase.
void ClientDataSet::SetFiltered(bool on) {
    if (!d->checkBrowseMode())
        return;
    d->filtered = on;
    d->filterInputs.reset();
    if (d->active)
        d->rebuildView(-1);
}

void ClientDataSet::SetFiltered(bool on, const QByteArray& inputs) {
    if (!d->checkBrowseMode())
        return;
    d->filtered = on;
    d->filterInputs = inputs;
    if (d->active)
        d->rebuildView(-1);
}

void ClientDataSet::Refresh() {
    if (!d->active || !d->checkBrowseMode())
        return;
    if (d->filterInputs)
        d->answers.byInputs.erase(*d->filterInputs);
    d->rebuildView(d->currentId());
}

const QList<ClientDataSet::IndexDef>& ClientDataSet::IndexDefs() const {
    return d->indexDefs;
}

// Only records the definition: the order changes through SetIndexName(), and the field names are
// not looked up here. Names are compared with case, so "Nome" and "nome" are two indexes.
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
    // An order set through SetIndexFieldNames() has an empty index name and so survives the
    // clearing.
    if (!d->indexName.isEmpty())
        SetIndexName({});
}

QString ClientDataSet::IndexName() const {
    return d->indexName;
}

// The name and field list are stored only after setIndexFields() succeeds, so a refusal leaves the
// earlier pair in place. An empty name also drops an order set by SetIndexFieldNames().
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
        d->fail(Private::notOpen());
        return false;
    }
    const int count = static_cast<int>(startKeys.size());
    // Fewer keys than index fields are accepted: with three index fields, lists of one to three
    // keys pass and four are refused, as are empty lists or lists of different lengths.
    if (count == 0 || endKeys.size() != count || count > static_cast<int>(d->indexFields.size())) {
        d->fail(QStringLiteral("L'intervallo non corrisponde ai campi dell'indice corrente."));
        return false;
    }
    if (!d->checkBrowseMode())
        return false;
    const int range = d->rangeFor(startKeys, endKeys);
    if (range < 0)
        return false;
    d->currentRange = range;
    d->rangeKeyRow = d->keptRanges.ranges[range].keyRow;
    d->rangeFieldCount = count;
    d->rangeOn = true;
    d->rebuildView(-1);
    return true;
}

// The same list serves as start and end of the range. When the order already comes from exactly
// this text, only the range is set; otherwise the order changes first, because SetRange() checks
// the keys against the current index fields.
bool ClientDataSet::SetRangeOnIndex(const QString& fields, const QVariantList& keys) {
    if (d->indexName.isEmpty() && d->indexFieldNames == fields)
        return SetRange(keys, keys);
    if (!d->setIndexFields(fields, false, false))
        return false;
    d->indexName.clear();
    d->indexFieldNames = fields;
    if (SetRange(keys, keys))
        return true;
    // As SetIndexFieldNames() alone leaves it.
    if (d->active)
        d->rebuildView(d->currentId());
    return false;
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
    // The notification waits for the outermost call: after two DisableControls() only the second
    // EnableControls() can call onChange, once however many changes came between. The flag is
    // cleared first, so a handler that disables and enables again is not called for the same
    // change.
    if (--d->controlsDisabled == 0 && d->changedWhileDisabled) {
        d->changedWhileDisabled = false;
        if (d->onChange)
            d->onChange();
    }
}

bool ClientDataSet::ControlsDisabled() const {
    return d->controlsDisabled > 0;
}
