// Any bytes given to the XML packet reader: refused cleanly, or loaded and then surviving a save
// and reload unchanged.
#include "dataset/DataPacket.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    RecordStore store;
    QString error;
    if (!datapacket::readXml(bytes, &store, &error)) {
        if (error.isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    const QByteArray xml = datapacket::writeXml(store);
    RecordStore again;
    if (!datapacket::readXml(xml, &again, &error) || datapacket::writeXml(again) != xml)
        std::abort();
    return 0;
}
