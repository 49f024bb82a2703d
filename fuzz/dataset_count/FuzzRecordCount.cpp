// Any bytes as a stored packet, in either form: the record counter, a second walker of the packet
// that keeps no value, agrees with the loading on every input. Both refuse it with the same
// reason, or the count is the number of records the loading gives.
#include "dataset/DataPacket.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    RecordStore store;
    QString loadError;
    const bool loaded = datapacket::read(bytes, &store, &loadError);
    int count = -1;
    QString countError;
    const bool counted = datapacket::countRecords(bytes, &count, &countError);
    if (loaded != counted)
        std::abort();
    if (loaded ? count != store.recordCount() : countError != loadError)
        std::abort();
    return 0;
}
