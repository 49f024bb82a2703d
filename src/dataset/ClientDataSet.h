#pragma once

#include "dataset/Field.h"
#include "platform/Durability.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QIODevice;
namespace datapacket {
struct ReadTable;
}

// An in-memory table of typed, nullable fields, loaded from and saved to a data-packet file.
//
// Naming: the methods keep the names the program's callers were written against (First(),
// Next(), Eof(), FieldByName(), Locate(), SetRange(), Post(), LoadFromFile(), ...), PascalCase,
// with Set... for the writable properties (Filtered() / SetFiltered()). Failures never throw:
// an operation that can fail returns false and leaves an Italian description in ErrorString().
//
// The view. The records a caller sees (RecordCount(), navigation, Locate()) are those that pass
// the filter callback while Filtered() is on and lie inside the range, in the order of the
// current index (natural order without one). Equal index keys keep the natural order. The view
// is worked out when the filter is switched on, the index or range changes, or on Refresh();
// after a Post() only the posted record is tested again: when it no longer passes, it leaves the
// view and the cursor goes to the next record of the view (the previous one when it was last).
//
// Files. LoadFromFile() reads either packet form whatever the name; SaveToFile() writes the XML
// form when the name ends ".xml" (any case), the binary form otherwise, atomically, and by default
// waits until the file is on the disk (platform::Durability). Close()
// never writes. Only current rows are kept and saved: a change log found in a file is merged
// while loading, so MergeChangeLog() has nothing left to do.
//
// Comparisons (index order, ranges, Locate()): null sorts first; a null String and an empty one
// are equal; texts compare by character code, exactly.
class ClientDataSet {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class PacketFormat { ByName, Binary, Xml };

    enum class IndexOption { Primary = 0x1, Descending = 0x2 };
    Q_DECLARE_FLAGS(IndexOptions, IndexOption)

    struct IndexDef {
        QString name;
        QString fields; // "Capitolo;Blocco;dtEsame"
        IndexOptions options;
    };

    // A record's identity, valid until the record is deleted or the data set reloaded or closed.
    struct Bookmark {
        qint64 id = -1;
        bool isNull() const { return id < 0; }
    };

    // The filter: `accept` arrives true; the fields read the record under test. The handler only
    // reads fields: it must not move, edit or refilter the data set.
    using FilterRecordEvent = std::function<void(ClientDataSet& dataSet, bool& accept)>;
    // Something shown by a data-aware view changed: data, view or current record.
    using ChangeEvent = std::function<void()>;

    ClientDataSet();
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    // --- Definition and life cycle -----------------------------------------------------------
    const QList<FieldDef>& FieldDefs() const;
    void AddFieldDef(const QString& name, FieldKind kind, int size = 0); // while inactive
    void ClearFieldDefs();                                               // while inactive
    bool CreateDataSet(); // an empty, open table from FieldDefs(); false on a bad definition
    bool EmptyDataSet();  // drops every record; the auto-increment counter goes on

    const QString& FileName() const;
    void SetFileName(const QString& fileName);
    bool Open();  // loads FileName() when not yet active
    void Close(); // drops the data, never writes; index definitions and the filter stay
    bool Active() const;
    State DataSetState() const;

    bool LoadFromFile(const QString& fileName = {}); // empty: FileName(); on failure nothing changes
    bool LoadFromStream(QIODevice& device, const QString& sourceName);
    // What LoadFromFile() would load, read earlier by datapacket::readTable().
    void LoadFromTable(datapacket::ReadTable&& table);
    bool SaveToFile(const QString& fileName = {}, PacketFormat format = PacketFormat::ByName,
                    platform::Durability durability = platform::Durability::Synced);
    bool SaveToStream(QIODevice& device, PacketFormat format);
    QString ErrorString() const; // the last failure's description

    bool LogChanges() const;
    void SetLogChanges(bool on);
    void MergeChangeLog();

    // --- Fields --------------------------------------------------------------------------------
    int FieldCount() const;
    Field& Fields(int index);
    Field* FindField(const QString& name); // any case; nullptr when there is none
    // Any case. A missing field gives a stand-in that reads null and refuses every value, and
    // sets ErrorString(), so a caller working on an older layout degrades instead of crashing.
    Field& FieldByName(const QString& name);

    // --- Navigation over the view --------------------------------------------------------------
    int RecordCount() const;
    bool IsEmpty() const;
    int RecNo() const; // 1-based position in the view, 0 when empty
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance); // stops at either end; returns the distance moved
    bool Eof() const;         // a Next() went past the last record, or the view is empty
    bool Bof() const;         // a Prior() went before the first record, or First() was called

    Bookmark GetBookmark() const;
    bool BookmarkValid(Bookmark bookmark) const; // the record still exists
    bool GotoBookmark(Bookmark bookmark);        // false when it is not in the view

    // "IdMaster;nRec" with one value per field; moves to the first match of the view.
    bool Locate(const QString& keyFields, const QVariantList& keyValues);
    template <typename T> bool Locate(const QString& keyField, const T& keyValue) {
        return Locate(keyField, QVariantList{QVariant(keyValue)});
    }
    // The value of resultFields at the first match, without moving; several ";"-separated result
    // fields give a QVariantList. A null QVariant when nothing matches.
    QVariant Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultFields);

    // --- Editing -------------------------------------------------------------------------------
    bool Edit();
    bool Append(); // a new record at the end of the natural order
    bool Insert(); // a new record before the current one in the natural order
    bool Post();
    void Cancel();
    // A new record at the end of the natural order, posted at once: `fill` sets its cells through
    // the fields as after Append(), and answers whether the record is to be kept; the cells go
    // straight into the table, not through the edit buffer, for loops that add thousands of
    // records. `fill` only sets and reads fields. A refused record leaves nothing behind.
    template <typename Fill> bool AppendRecord(Fill&& fill) {
        if (!beginAppendRecord())
            return false;
        const bool keep = fill();
        return endAppendRecord(keep);
    }
    bool Delete(); // the cursor goes to the next record of the view, the previous when it was last
    // Room for `records` records in all, for a caller about to append that many: the table then
    // grows once instead of step by step.
    void ReserveRecords(int records);

    // --- Filter, indexes, range ----------------------------------------------------------------
    void SetOnFilterRecord(FilterRecordEvent handler);
    bool Filtered() const;
    void SetFiltered(bool on); // goes to the first record
    // Switches the filter on for a caller that can name what the handler reads besides the record
    // (the settings it tests against) in `inputs`. The answers are kept per inputs while the
    // handler stays and no record is added, deleted, edited or loaded: switching on again with the
    // same inputs, or moving the range or the index under the filter, asks no record twice. Every
    // other way of switching on, Refresh() and a new handler ask the filter again.
    void SetFiltered(bool on, const QByteArray& inputs);
    void Refresh(); // works the view out again, staying on the current record if it can

    const QList<IndexDef>& IndexDefs() const;
    bool AddIndex(const QString& name, const QString& fields, IndexOptions options = {});
    void ClearIndexDefs(); // also drops the current index
    QString IndexName() const;
    bool SetIndexName(const QString& name); // exact name; empty: natural order
    QString IndexFieldNames() const;
    bool SetIndexFieldNames(const QString& fields); // empty: natural order

    // Exact range on the leading fields of the current index, one key per field; an empty text
    // on a field that is not a String or Memo stands for null (on a date: "never"). Goes to the
    // first record of the range.
    bool SetRange(const QVariantList& startKeys, const QVariantList& endKeys);
    // SetIndexFieldNames(fields), then SetRange(keys, keys), with the view worked out once, for
    // the range alone: moving from a range of one index to a range of another.
    bool SetRangeOnIndex(const QString& fields, const QVariantList& keys);
    void CancelRange();

    // --- Change tracking -----------------------------------------------------------------------
    // One state of the records: it moves with every load, close, emptying, post and deletion, and
    // stays while the view only moves (navigation, filter, index, range), so an answer worked out
    // from the records holds while the state it was worked out at is still the current one.
    struct RecordsState {
        qint64 generation = -1;
        quint64 version = 0;
        friend bool operator==(const RecordsState&, const RecordsState&) = default;
    };
    RecordsState CurrentRecordsState() const;

    // --- Change notification -------------------------------------------------------------------
    void SetOnChange(ChangeEvent handler);
    void DisableControls(); // counted; while above zero no change is notified
    void EnableControls();  // at zero, one notification when something changed meanwhile
    bool ControlsDisabled() const;

    struct Private; // the inside, opaque to callers

private:
    friend class Field;
    friend class FieldCopies;
    friend class TableSnapshot;
    friend class ViewColumns;
    bool beginAppendRecord();
    bool endAppendRecord(bool keep);
    std::unique_ptr<Private> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ClientDataSet::IndexOptions)
