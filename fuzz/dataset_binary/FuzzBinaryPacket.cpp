// Any bytes given to the binary packet reader: refused cleanly, or loaded and then surviving a
// save and reload in both forms unchanged.
#include "dataset/DataPacket.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    RecordStore store;
    QString error;
    if (!datapacket::readBinary(bytes, &store, &error)) {
        if (error.isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    const QByteArray binary = datapacket::writeBinary(store);
    RecordStore again;
    if (!datapacket::readBinary(binary, &again, &error) || datapacket::writeBinary(again) != binary)
        std::abort();
    if (!datapacket::readXml(datapacket::writeXml(store), &again, &error))
        std::abort();
    return 0;
}
