// Any bytes as the head of a stored binary packet, whole or the start of a longer file: the head
// reader never refuses without a reason, never refuses what the whole load takes, and what it
// reads is the whole load's first records.
#include "dataset/DataPacket.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameFirstRecords(const RecordStore& head, const RecordStore& whole) {
    if (head.defs() != whole.defs() || head.recordCount() > whole.recordCount())
        return false;
    for (int r = 0; r < head.recordCount(); ++r)
        for (int f = 0; f < whole.fieldCount(); ++f) {
            const int h = head.naturalOrder()[r];
            const int w = whole.naturalOrder()[r];
            if (head.isNull(h, f) != whole.isNull(w, f) || RecordStore::compare(head, h, whole, w, f) != 0)
                return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    RecordStore whole;
    QString wholeError;
    const bool loaded = datapacket::looksLikeBinary(bytes) && datapacket::readBinary(bytes, &whole, &wholeError);
    for (const int rows : {1, 3, 16}) {
        // The whole file, then its first half as the first reading of a longer one.
        for (const qsizetype available : {bytes.size(), bytes.size() / 2}) {
            RecordStore head;
            QString error;
            switch (datapacket::readBinaryHead(bytes.left(available), bytes.size(), rows, &head, &error)) {
            case datapacket::HeadRead::Refused:
                if (error.isEmpty() || loaded)
                    std::abort();
                break;
            case datapacket::HeadRead::Read:
                if (head.recordCount() > rows || (loaded && !sameFirstRecords(head, whole)))
                    std::abort();
                if (loaded && head.recordCount() != std::min(rows, whole.recordCount()))
                    std::abort();
                break;
            case datapacket::HeadRead::NeedsMoreBytes:
                if (available == bytes.size())
                    std::abort();
                break;
            case datapacket::HeadRead::NeedsWholeFile:
                break;
            }
        }
    }
    return 0;
}
