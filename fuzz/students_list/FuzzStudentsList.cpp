// Any bytes as the students list "Allievi.rec": every record once written reads back into the same
// record, the list without its deleted records keeps whole records, the lookups answer without
// failing. The list reads the file whole, so the input goes to it as bytes.
#include "../FuzzSupport.h"

#include "students/AllieviFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    FileAllievi list;
    list.setBytes(bytes);
    for (int i = 0; i < list.count(); ++i) {
        const QByteArray written = list.record(i).toBytes();
        if (written.size() != REC_ALL::Size || REC_ALL::fromBytes(written.constData()).toBytes() != written)
            std::abort();
    }
    if (list.senzaCancellati().size() % REC_ALL::Size != 0)
        std::abort();
    const QString probe = QString::fromLatin1(bytes.left(10));
    for (const TipoRicercaAllievo kind : {TipoRicercaAllievo::PerCodice, TipoRicercaAllievo::PerChiave}) {
        const EsitoRicercaAllievo found = REC_CercaAllievo(list, kind, probe);
        if (found.stato == EsitoRicercaAllievo::Stato::Trovato &&
            (found.posizione < 0 || found.posizione >= list.count() || found.record.isCancellato()))
            std::abort();
    }
    return 0;
}
