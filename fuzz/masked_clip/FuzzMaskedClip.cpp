// Any bytes as a stored clip, read by its masked reader through any seeks and reads: the reader
// serves exactly the file's bytes with the kind's standard first bytes in place of the mask, and
// never changes the file. The input: the kind (byte 0), the count of reads (byte 1), each read as
// a position of two bytes and a length of one, then the file's contents.
#include "../FuzzSupport.h"

#include "platform/ClipMask.h"
#include "platform/MaskedClipReader.h"

namespace {

const QString kNames[] = {QStringLiteral("Flm1.RKV"), QStringLiteral("Crs601.RKA"), QStringLiteral("Flm2.RKS"),
                          QStringLiteral("Flm3.MPG")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const QString& name = kNames[data[0] % 4];
    const int reads = data[1] % 8;
    if (size < std::size_t(2 + 3 * reads))
        return 0;
    const std::uint8_t* plan = data + 2;
    const QByteArray contents = fuzzBytes(plan + 3 * reads, size - 2 - 3 * reads);
    const QString fileName = fuzzInputFile(name, reinterpret_cast<const std::uint8_t*>(contents.constData()),
                                           std::size_t(contents.size()));

    QByteArray served = contents;
    if (const platform::ClipMask* kind = platform::clipMaskForStored(name))
        platform::putHead(kind->standard, 0, served.data(), served.size());

    platform::MaskedClipReader reader(fileName);
    if (!reader.open(QIODevice::ReadOnly) || reader.size() != contents.size() || reader.readAll() != served)
        std::abort();
    for (int i = 0; i < reads; ++i, plan += 3) {
        const qint64 position = plan[0] | (plan[1] << 8);
        const qint64 length = plan[2];
        if (reader.seek(position) != (position <= served.size()))
            std::abort();
        if (position <= served.size() && reader.read(length) != served.mid(position, length))
            std::abort();
    }
    reader.close();
    QFile stored(fileName);
    if (!stored.open(QIODevice::ReadOnly) || stored.readAll() != contents)
        std::abort();
    return 0;
}
