#pragma once

#include <QtGlobal>

#include <vector>

class ClientDataSet;
class Field;

// Fields of records of one data set copied into records of another, of another layout, for a loop
// that appends thousands of records, each from a source record found by its key anywhere in a large
// table: the loop notes each record with its key as it goes, and copy() then finds the source
// records and copies their fields in one pass over the source, each of its columns read front to
// back, instead of a cache line away from the last one at every record.
//
// A key is an integer field of the source, read as Field::AsInteger() reads it. Each pair of fields
// stores in the target what `to.SetAsX(from.AsX())` would have stored at the source record, X being
// the pair's kind of value (String, Integer or Boolean); a missing source field reads as a null
// cell does, as through a Field. The source must not change between the notes and the copy, its
// view included: copy() refuses a source whose records changed.
class FieldCopies {
public:
    enum class As { String, Integer, Boolean };

    FieldCopies(ClientDataSet& from, const Field& key, ClientDataSet& to);
    FieldCopies(const FieldCopies&) = delete;
    FieldCopies& operator=(const FieldCopies&) = delete;

    // False, adding nothing, when `to` stands in for a field the target lacks (its setters refuse
    // every value), or either field belongs to another data set.
    bool addField(const Field& from, Field& to, As as);
    // The source record whose key reads `key`, for the target's record being appended (inside the
    // fill of AppendRecord()) or, while browsing, its current record: the record at position
    // `hint` (0-based) of the source's view when its key is that one, else the first of the view
    // with that key. False when the target has no such record or either data set is not open.
    bool note(int key, int hint);
    int noted() const { return static_cast<int>(m_notes.size()); }
    // Finds the noted records and copies their fields, then forgets the notes. A target record
    // deleted since is passed over. False, with nothing copied, when the target is not browsing,
    // or either data set was loaded, emptied or closed since the first note, or the source's
    // records changed. False, with every record found copied, when a key is not in the source:
    // firstMissing() then gives the first such note, counted from 0 in the order of the notes.
    // False, with the target's ErrorString() naming the field, when a value did not fit its field;
    // every other cell is copied.
    bool copy();
    int firstMissing() const { return m_firstMissing; }

private:
    struct FieldPair {
        int from; // -1: a field the source lacks
        int to;
        As as;
    };
    struct Note {
        int key;
        int hint;
        int to;        // record id of the target's store
        int from = -1; // record id of the source's store, once found
        int order = 0; // of the notes
    };

    // The notes by source position, then by source record: counted out rather than sorted.
    static std::vector<Note> countedOut(const std::vector<Note>& notes, int Note::*by);
    bool find(std::vector<Note>& notes);

    ClientDataSet& m_from;
    int m_key;
    ClientDataSet& m_to;
    std::vector<FieldPair> m_fields;
    std::vector<Note> m_notes;
    int m_firstMissing = -1;
    // What the first note saw, for the copy to check against.
    qint64 m_fromGeneration = -1;
    qint64 m_toGeneration = -1;
    quint64 m_fromVersion = 0;
};
