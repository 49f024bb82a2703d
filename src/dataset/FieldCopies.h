#pragma once

#include <QtGlobal>

#include <vector>

class ClientDataSet;
class Field;

// Fields of records of one data set copied into records of another, of another layout, for a loop
// that appends thousands of records, each from a source record found anywhere in a large table:
// the loop notes each pair of records as it goes, and copy() then reads each source column front
// to back, once, instead of a cache line away from the last one at every record.
//
// Each pair of fields stores in the target what `to.SetAsX(from.AsX())` would have stored when the
// records were noted, X being the pair's kind of value (String, Integer or Boolean). A missing
// source field reads as a null cell does, as through a Field. The source must not change
// between the notes and the copy: copy() then refuses.
class FieldCopies {
public:
    enum class As { String, Integer, Boolean };

    FieldCopies(ClientDataSet& from, ClientDataSet& to);
    FieldCopies(const FieldCopies&) = delete;
    FieldCopies& operator=(const FieldCopies&) = delete;

    // False, adding nothing, when `to` stands in for a field the target lacks (its setters refuse
    // every value), or either field belongs to another data set.
    bool addField(const Field& from, Field& to, As as);
    // The source's current record for the target's record being appended (inside the fill of
    // AppendRecord()) or, while browsing, its current record. False when either has none.
    bool note();
    int noted() const { return static_cast<int>(m_records.size()); }
    // Copies the fields of every pair of records noted, and forgets them. A target record deleted
    // since is passed over. False, with nothing copied, when the target is not browsing, or either
    // data set was loaded, emptied or closed since the first note, or the source's records changed.
    // False, with the target's ErrorString() naming the field, when a value did not fit its field;
    // every other cell is copied.
    bool copy();

private:
    struct FieldPair {
        int from; // -1: a field the source lacks
        int to;
        As as;
    };
    struct RecordPair {
        int from; // record ids of the stores
        int to;
    };

    static std::vector<RecordPair> inSourceOrder(const std::vector<RecordPair>& records);

    ClientDataSet& m_from;
    ClientDataSet& m_to;
    std::vector<FieldPair> m_fields;
    std::vector<RecordPair> m_records;
    // What the first note saw, for the copy to check against.
    qint64 m_fromGeneration = -1;
    qint64 m_toGeneration = -1;
    quint64 m_fromVersion = 0;
};
