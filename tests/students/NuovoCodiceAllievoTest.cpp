/*
 * Checks the code and the list position that ScegliNuovoAllievo picks for a new student, using
 * lists that differ only in codes and status letters. A deleted record offers its position for
 * reuse, otherwise the position is the list's size; the code must not belong to an active record.
 */
#include "students/NuovoCodiceAllievo.h"

#include "toolbox/ToolsText.h"

#include <gtest/gtest.h>

namespace {

struct Record {
    int codice;
    char presenza;
};

QList<REC_ALL> records(const QList<Record>& list) {
    QList<REC_ALL> out;
    for (const Record& r : list) {
        REC_ALL rec;
        // Codes are stored as four-digit text, so 5 becomes "0005".
        rec.Codice = TrkToolsText::PadL0(r.codice, 4);
        rec.Presenza = r.presenza;
        out.append(rec);
    }
    return out;
}

QList<Record> active(int from, int to) {
    QList<Record> list;
    for (int c = from; c <= to; ++c)
        list.append({c, 'S'});
    return list;
}

} // namespace

TEST(NuovoCodiceAllievo, CodeAndSlotOfTheNewStudent) {
    QList<Record> tenWithFiveDeleted = active(1, 10);
    // Index 4 holds code 5, as the codes start at 1.
    tenWithFiveDeleted[4].presenza = 'C';
    QList<Record> deletedFiveBesideActiveFive = active(1, 4);
    // Code 5 is in use, so only the slot of the deleted record, index 4, can be reused; the new
    // code is 6.
    deletedFiveBesideActiveFive << Record{5, 'C'} << Record{5, 'S'};
    QList<Record> lowerCaseDeleted = active(1, 3);
    lowerCaseDeleted[1].presenza = 'c';
    QList<Record> upTo360And9999 = active(1, 360);
    upTo360And9999 << Record{9999, 'S'};
    QList<Record> allBut7000 = active(1, 9999);
    // Removes code 7000 and leaves 9998 records, so the new one is appended at index 9998.
    allBut7000.removeAt(6999);

    struct Case {
        const char* what;
        QList<Record> list;
        int codice;
        int posizione;
    };
    // Positions count from 0. A full list gives code 0, meaning none is free, with position 9999.
    const Case cases[] = {
        {"empty list", {}, 1, 0},
        {"1..10 active", active(1, 10), 11, 10},
        {"5 deleted before any save", tenWithFiveDeleted, 5, 4},
        {"2..10 active", active(2, 10), 1, 9},
        {"1..360 active", active(1, 360), 361, 360},
        {"deleted 5 while an active 5 exists", deletedFiveBesideActiveFive, 6, 4},
        {"status read in any case", lowerCaseDeleted, 2, 1},
        {"lowest free code", {{1, 'S'}, {2, 'S'}, {4, 'S'}}, 3, 3},
        {"9999 taken: the lowest code no active record bears", upTo360And9999, 361, 361},
        {"1..9999 all active: none", active(1, 9999), 0, 9999},
        {"no fifth digit: the gap above 360", allBut7000, 7000, 9998},
    };
    for (const Case& c : cases) {
        const SceltaNuovoAllievo scelta = ScegliNuovoAllievo(records(c.list));
        EXPECT_EQ(scelta.codice, c.codice) << c.what;
        EXPECT_EQ(scelta.posizione, c.posizione) << c.what;
    }
}
