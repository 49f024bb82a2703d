#pragma once

#include "dataset/ClientDataSet.h"
#include "dataset/RecordStore.h"

#include <QHash>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// The inside of ClientDataSet, shared with Field.
struct ClientDataSet::Private {
    struct Cell {
        const RecordStore* store = nullptr;
        int id = -1;
    };
    struct WritableCell {
        RecordStore* store = nullptr;
        int id = -1;
    };

    explicit Private(ClientDataSet* owner) : q(owner) {}

    static const QString& notOpen(); // the error of anything asked of a closed data set
    static void eraseId(std::vector<int>& ids, int id);

    // Where a field reads: the record under the filter test, the record being appended in place,
    // the edit buffer, or the current one. Inline: a filter reads through it for every record.
    Cell readCell() const {
        if (probeId >= 0)
            return {&store, probeId};
        if (appendingId >= 0)
            return {&store, appendingId};
        if (state == State::Edit || state == State::Insert)
            return {&buffer, 0};
        const int id = currentId();
        return id >= 0 ? Cell{&store, id} : Cell{};
    }
    // Where a field writes: the record being appended in place, or the edit buffer, starting an
    // edit of the current record when browsing.
    WritableCell writeCell();
    void fail(const QString& message) const { error = message; }

    void rebuildFields();             // keeps the Field objects when the layout is unchanged
    void adopt(RecordStore&& loaded); // a freshly loaded table replaces the data
    bool checkBrowseMode();           // posts a pending edit before anything moves
    int currentId() const { return cursor >= 0 && cursor < static_cast<int>(view.size()) ? view[cursor] : -1; }

    // Ordering and view.
    bool parseFieldList(const QString& fields, std::vector<int>* out) const;
    bool indexLess(int a, int b) const; // current index order, natural order among equals
    void sortAll();
    bool inRange(int id) const;
    bool passesFilter(int id);
    bool passesFilter(int id, std::vector<quint8>* kept); // the filter is on
    // The kept answers for the current filter inputs, or nullptr when they are not to be kept;
    // every answer kept is dropped first when a record or the handler changed since.
    std::vector<quint8>* filterAnswers();
    void rebuildView(int keepId); // keepId: the record to stay on when it is still in the view
    void placeAfterPost(int id, int oldPosition, bool isNew);
    // What every post ends with, once the record's cells are in the table.
    void settlePosted(int id, int oldPosition, bool isNew);
    // Without `rebuild` the view is left for the caller to work out (a range set next).
    bool setIndexFields(const QString& fields, bool descending, bool rebuild = true);
    bool keysFor(const QString& keyFields, const QVariantList& values, std::vector<int>* fields, RecordStore* keys,
                 int keyId);
    int findInView(const std::vector<int>& fields, const RecordStore& keys) const;
    int prefixCompare(int id, int keyId) const; // record vs the range's start (0) or end (1) key
    std::pair<int, int> rangeRun();             // the range's run of `sorted`
    // The range's run from its group while the whole order is not made; nullptr when the range
    // spans more than one value or its group cannot be had.
    const std::vector<int>* groupRun();
    // The range of these keys over the current index, found again or made; -1 when a key does not
    // fit its field.
    int rangeFor(const QVariantList& startKeys, const QVariantList& endKeys);
    // On success *records (when given) is the number of records read.
    bool loadBytes(const QByteArray& bytes, const QString& sourceName);

    void changed();

    ClientDataSet* q;
    QList<FieldDef> fieldDefs;
    std::vector<std::unique_ptr<Field>> fields;
    QHash<QString, int> fieldByName; // exact spelling first: most callers use it
    QHash<QString, int> fieldByLowerName;
    // Names found lately, by where their characters lie: callers pass the same literals over and
    // over (a filter, once per record), and a hit costs one comparison instead of a hash. A hit
    // is taken only when the field's name is the one asked, so a string freed and remade at the
    // same place cannot mislead it.
    struct NameHit {
        const QChar* characters = nullptr;
        int index = -1;
    };
    std::array<NameHit, 16> nameHits{};
    Field* lookUpField(const QString& name, NameHit& hit); // by the names' tables; a hit remembered
    Field& standInFor(const QString& name);                // a missing field's, reported
    std::map<QString, std::unique_ptr<Field>> missingFields;
    std::vector<int> autoIncFields; // numbered by Post(); worked out whenever a layout is adopted

    RecordStore store;
    bool active = false;
    State state = State::Inactive;
    RecordStore buffer; // one record: the record being edited or inserted
    // One record: the keys of a Locate() or Lookup(), made with the layout rather than per search,
    // which would cost a column of every field for a search that often stops at the first record.
    RecordStore searchKeys;
    int editId = -1;         // the record being edited
    int insertBeforeId = -1; // where an inserted record goes; -1 at the end
    int probeId = -1;        // the record under the filter test
    int appendingId = -1;    // the record AppendRecord() fills in place
    qint64 generation = 0;   // changes whenever record ids may be reused, so old bookmarks fail

    QString fileName;
    mutable QString error;
    bool logChanges = true;

    FilterRecordEvent filter;
    bool filtered = false;
    // The filter's answers by record id (0 not asked yet, 1 passes, 2 fails), per the inputs the
    // caller named, valid for one handler over one state of the records: any change to either
    // moves its counter away from the one they were taken at.
    struct FilterAnswers {
        quint64 handler = 0;
        qint64 generation = -1;
        quint64 version = 0;
        std::map<QByteArray, std::vector<quint8>> byInputs;
    };
    quint64 filterHandler = 0;              // counts the handlers set
    std::optional<QByteArray> filterInputs; // named by the last switch-on; none: not kept
    FilterAnswers answers;
    QList<IndexDef> indexDefs;
    QString indexName;
    QString indexFieldNames;
    std::vector<int> indexFields;
    bool descending = false;
    std::vector<int> sorted; // every record in index order
    bool sortedValid = false;
    // The order of the index chosen before the current one, kept while no record changes: callers
    // that switch back and forth between two indexes on a large table sort it only once each.
    struct KeptOrder {
        std::vector<int> fields;
        bool descending = false;
        qint64 generation = -1;
        quint64 version = 0;
        std::vector<int> ids;
    };
    KeptOrder keptOrder;
    // The records grouped by the cells of the current index's leading fields, each group in
    // natural order until it is ordered by the index: a range of one value takes its group as its
    // run, and the whole order, once something needs it, is the groups one after the other, so a
    // few ranges over a large table cost no sort of it. A group set holds for one state of the
    // records; once the records change under it, it is not made again for that table (ranges
    // then search the whole order, which follows posts as before).
    struct Groups {
        std::vector<int> fields; // the index's, ascending
        int keyCount = 0;        // the leading fields grouped on
        qint64 generation = -1;
        quint64 version = 0;
        bool stale = false;
        std::vector<std::vector<int>> members;
        std::vector<bool> ordered;
        std::unordered_multimap<size_t, int> byHash;
    };
    std::vector<Groups> groups;
    Groups* groupsFor(int keyCount); // of the current index; nullptr when they cannot be had
    const std::vector<int>& orderedGroup(Groups& g, int group);
    bool sortFromGroups(); // false when the current index has no groups

    bool rangeOn = false;
    int rangeFieldCount = 0;
    // The keys of the ranges set lately, two records each (start, end): one store of every field
    // costs more to make than a range search of a large table. A new range's keys go to new
    // records, so keys that turn out invalid leave the current range alone.
    RecordStore rangeKeys;
    int rangeKeyRow = 0; // the current range's start key; its end key follows
    // Ranges set again over the same order are found by their keys with their run of `sorted`:
    // a composition sets the same few ranges hundreds of times. The runs hold for one state of
    // the records, each for its own index.
    struct KeptRange {
        std::vector<int> fields;
        bool descending = false;
        QVariantList start;
        QVariantList end;
        int keyRow = 0;
        int first = -1; // the run, once searched
        int last = -1;
    };
    struct KeptRanges {
        qint64 generation = -1;
        quint64 version = 0;
        std::vector<KeptRange> ranges;
        std::unordered_multimap<size_t, int> byKeys;
        // By where the start keys lie, for a caller setting a range again from the lists it kept.
        std::unordered_map<const QVariant*, int> byList;
    };
    KeptRanges keptRanges;
    int currentRange = -1; // in keptRanges.ranges

    std::vector<int> view;
    int cursor = -1;
    bool eof = true;
    bool bof = true;

    ChangeEvent onChange;
    int controlsDisabled = 0;
    bool changedWhileDisabled = false;
};
