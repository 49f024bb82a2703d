// Any bytes as the CSV text of "vt-data create": a data set is built or the faulty line named;
// what is built saves and loads back into the same bytes.
#include "../FuzzSupport.h"

#include "../../tools/vt-data/CsvImport.h"
#include "dataset/ClientDataSet.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClientDataSet ds;
    QString error;
    if (!createFromCsv(QString::fromUtf8(fuzzBytes(data, size)), ds, &error)) {
        if (error.isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    QBuffer first;
    first.open(QIODevice::WriteOnly);
    if (!ds.SaveToStream(first, ClientDataSet::PacketFormat::Binary))
        std::abort();
    first.close();
    first.open(QIODevice::ReadOnly);
    ClientDataSet again;
    if (!again.LoadFromStream(first, QStringLiteral("csv.cds")))
        std::abort();
    QBuffer second;
    second.open(QIODevice::WriteOnly);
    if (!again.SaveToStream(second, ClientDataSet::PacketFormat::Binary) || second.data() != first.data())
        std::abort();
    return 0;
}
