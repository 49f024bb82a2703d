/*
 * Turns packet rows into plain current rows by linking each changed row to its original, filling
 * in its inherited cells, then copying the surviving rows into a fresh store. Readers enter
 * through finishPacketRows(), which merges first and sets the counter last, because merging
 * replaces the whole store. Row numbers double as record ids throughout, so the store must hold
 * the rows in file order.
 */
#include "dataset/ChangeLog.h"

#include <algorithm>

bool PacketRows::hasChanges() const {
    return !inherits.empty() || std::any_of(status.begin(), status.end(), [](quint8 s) { return s != 0; });
}

void mergeChangeLog(RecordStore* rows, const PacketRows& info) {
    const int count = static_cast<int>(info.status.size());
    std::vector<int> originalOf(count, -1);
    // An incomplete triple at the end is ignored, and so is a row that names itself or a row out
    // of range.
    for (size_t t = 0; t + 2 < info.changeLog.size(); t += 3) {
        const qint64 row = qint64(info.changeLog[t]) - 1;
        const qint64 original = qint64(info.changeLog[t + 1]) - 1;
        if (row >= 0 && row < count && original >= 0 && original < count && original != row)
            originalOf[row] = static_cast<int>(original);
    }
    // Without a usable log a changed row follows its original, as writers lay them out.
    int lastOriginal = -1;
    // With statuses 1, 8 and no log, row 1 takes row 0 as its original.
    for (int row = 0; row < count; ++row) {
        if (info.status[row] & PacketRows::Original)
            lastOriginal = row;
        else if (originalOf[row] < 0 && (info.status[row] & PacketRows::Modified))
            originalOf[row] = lastOriginal;
    }

    // The map runs in ascending row order, so when row 2 inherits from row 1 and row 1 from row 0,
    // row 1 is already complete.
    for (const auto& [row, fields] : info.inherits) {
        if (row < 0 || row >= count)
            continue;
        const int original = originalOf[row];
        for (int field : fields) {
            if (original < 0)
                rows->setNull(row, field);
            else
                rows->copyCell(row, field, *rows, original);
        }
    }

    RecordStore current(rows->defs());
    current.setNextAutoInc(rows->nextAutoInc());
    current.reserve(count);
    constexpr quint8 dropped = PacketRows::Original | PacketRows::Deleted | PacketRows::Unused;
    for (int row = 0; row < count; ++row) {
        if (!(info.status[row] & dropped))
            current.copyRecord(current.append(), *rows, row);
    }
    *rows = std::move(current);
}

void finishPacketRows(RecordStore* rows, const PacketRows& info, qint64 declaredNextAutoInc) {
    if (info.hasChanges())
        mergeChangeLog(rows, info);
    qint64 highest = 0;
    for (int f = 0; f < rows->fieldCount(); ++f) {
        if (rows->kind(f) != FieldKind::AutoInc)
            continue;
        for (int id : rows->naturalOrder()) {
            if (!rows->isNull(id, f))
                highest = std::max(highest, rows->integer(id, f));
        }
    }
    // Declared 5 with a highest value of 9 gives 10; the cap keeps the result within 32 bits.
    rows->setNextAutoInc(static_cast<qint32>(std::min<qint64>(std::max(declaredNextAutoInc, highest + 1), INT32_MAX)));
}
