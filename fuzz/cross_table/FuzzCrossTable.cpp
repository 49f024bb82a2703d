// Any bytes as the crossroads table "rk_cross.cds": refused, or opened with only the crossroads the
// trainer can show soundly; every look-up the trainer and the quiz form make on them answers
// within the table: the marks of a crossroads and the clip segment of every order it lists.
#include "core/Log.h"
#include "dataset/ClientDataSet.h"
#include "crossroads/model/CrossLists.h"
#include "crossroads/model/CrossTable.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

void checkLookUps(const TCrossTable& table, const QString& incrocio) {
    const TCrossRecord* record = table.Locate(incrocio);
    int start = -1;
    int end = -1;
    if (table.marks(incrocio, start, end) != (record != nullptr))
        std::abort();
    if (!record)
        return;
    if (!TCrossTable::refusal(*record).isEmpty() || start != record->numeroVeicoli() + 1)
        std::abort();
    for (const TCrossRecord::Entry& entry : record->SErr) {
        const TCrossSegment segment = segmentFor(*record, entry.order.left(5));
        if (segment.found && (segment.start < 0 || segment.end < 0))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        ModoLogging = 0;
        return true;
    }();
    (void)quiet;
    QBuffer file;
    file.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    file.open(QIODevice::ReadOnly);
    ClientDataSet stored;
    if (!stored.LoadFromStream(file, QStringLiteral("rk_cross.cds")))
        return 0;
    TCrossTable table;
    if (!table.Open(stored, QStringLiteral("rk_cross.cds")))
        return 0;
    for (stored.First(); !stored.Eof(); stored.Next())
        checkLookUps(table, stored.FieldByName(QStringLiteral("Incrocio")).AsString());
    for (const int number : crosslists::numbers(mmTutti))
        checkLookUps(table, QString::number(number));
    return 0;
}
