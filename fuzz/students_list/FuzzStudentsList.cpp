// Any bytes as the students list "Allievi.rec": read whole, every record once written reads back
// into the same record, the lookups answer without failing.
#include "../FuzzSupport.h"

#include "students/AllieviFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzApplication();
    const QString fileName = fuzzInputFile(QStringLiteral("Allievi.rec"), data, size);
    FileAllievi list;
    if (!list.carica(fileName)) {
        if (list.errore().isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    for (int i = 0; i < list.count(); ++i) {
        const QByteArray written = list.record(i).toBytes();
        if (written.size() != REC_ALL::Size || REC_ALL::fromBytes(written.constData()).toBytes() != written)
            std::abort();
    }
    list.senzaCancellati();
    const QString probe = QString::fromLatin1(fuzzBytes(data, size).left(10));
    REC_CercaAllievo(fileName, TipoRicercaAllievo::PerCodice, probe);
    REC_CercaAllievo(fileName, TipoRicercaAllievo::PerChiave, probe);
    return 0;
}
