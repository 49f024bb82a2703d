#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What a session changed in a student's files and has not yet brought to them: answers and
// settings in records of the question archive, exam sheets ended for the history. It is what a
// station delivers to the files as they are on the school's share when it saves, and what waits
// on the station's own disk while the share cannot be reached.
struct PendingWork {
    // Changed cells of one record of the question archive.
    struct Record {
        int nRec = 0;
        int idMaster = 0;  // the statement the record held: a rebuilt archive takes nothing meant for another
        QVariantMap cells; // by field name; a null QVariant empties the cell
    };

    QString archive; // the student's files, as the session opened them
    QString history;
    QList<Record> records;     // each nRec once
    QList<QVariantMap> sheets; // history records by field name, without RecScheda, oldest first

    bool isEmpty() const { return records.isEmpty() && sheets.isEmpty(); }
    // Adds what came later: its cells replace those of the same record, its sheets follow, but
    // for one already held.
    void add(const PendingWork& later);

    // A sheet is the same sheet when every field but its number (given again on delivery) agrees.
    static bool sameSheet(const QVariantMap& a, const QVariantMap& b);

    // The form kept on the station's disk: JSON, each value in the form of its field's kind.
    QByteArray toJson() const;
    // Any bytes: a work whose every name and value fits the files' layouts, or nothing with the
    // reason in Italian.
    static std::optional<PendingWork> fromJson(const QByteArray& bytes, QString* error);
};
