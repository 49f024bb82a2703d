#pragma once

#include "dataset/Field.h"

class ClientDataSet;

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

// One crossroads of the table "rk_cross.cds".
struct TCrossRecord {
    // One entry of the segment table: an entered order and the first frame of the clip segment
    // that shows it (-1: no frame). Entries 110 to 120 carry their frame in their text.
    struct Entry {
        QString order;
        int start = -1;
    };

    QString Incrocio;
    QString Sequenza;
    // Click area of vehicle k (index k - 1): left, top, width, height on the picture.
    std::array<QRect, 5> Aree;
    QString Seq_2, Seq_3, Seq_4;
    QString Colori;
    std::array<Entry, 121> SErr; // entries 1 to 120; [0] unused

    int numeroVeicoli() const { return int(Sequenza.size()); }
    // The last frame of the right animation, which runs from frame N + 1.
    int FErr1() const { return SErr[1].start; }
};

// The clip segment of an entered order; none is start 0, end 0.
struct TCrossSegment {
    int start = 0;
    int end = 0;
    bool found = false;
};

// The segment table's look-up: every entry is compared, the last match wins. Entry i ends where
// entry i + 1 starts; entry 120, which has no end, is never a match.
TCrossSegment segmentFor(const TCrossRecord& record, const QString& order);

// The crossroads table, read once and never written. Crossroads that the trainer cannot show
// soundly (an order over five vehicles, a vehicle without a colour, a click area outside the
// picture, a long segment entry without its frame) are refused at load with a level-2 line.
class TCrossTable {
public:
    static constexpr int kFieldCount = 256;
    // The picture the clips are drawn at; the click areas must lie within it.
    static constexpr QSize kPictureSize{440, 350};

    // The stored layout, field by field.
    static const QList<FieldDef>& fieldDefs();

    // Loads the table; a missing file or one whose fields are not the layout above leaves the
    // table closed, with a level-2 line.
    bool Open(const QString& fileName);
    // The same over a table already loaded from the file `fileName`.
    bool Open(ClientDataSet& data, const QString& fileName);
    void Close();
    bool isOpen() const { return m_open; }

    // The crossroads whose number has this text; nullptr when there is none.
    const TCrossRecord* Locate(const QString& incrocio) const;
    // The quiz form's marks of a crossroads: its right animation, from N + 1 to FErr1.
    bool marks(const QString& incrocio, int& start, int& end) const;

    // Why a record cannot be used; empty when it can.
    static QString refusal(const TCrossRecord& record);

private:
    // A record is some kilobytes: they are kept once, in order, and looked up by number.
    std::vector<TCrossRecord> m_records;
    QHash<QString, int> m_positions;
    bool m_open = false;
};
