#include "students/LetturaAllievoRegistro.h"

#include "dataset/ClientDataSet.h"
#include "dataset/PacketFile.h"

#include <QFile>

namespace {

// Sheets averaged when the option of the results chart holds no usable number.
constexpr int kSchedeMedia = 15;

} // namespace

int SchedePerMediaDaOpzione(const QString& PResultDomXpagGrph) {
    bool ok = false;
    const int n = PResultDomXpagGrph.trimmed().toInt(&ok);
    return ok && n > 0 ? n : kSchedeMedia;
}

MediaErroriLetta LeggiMediaErroriDaFile(const QString& nomeStorico, int massimo) {
    MediaErroriLetta letta;
    std::optional<datapacket::ReadTable> tabella = datapacket::readTable(nomeStorico, &letta.errore);
    letta.stamp = tabella ? tabella->stamp : platform::FileStamp{nomeStorico};
    if (!tabella) {
        // Asked only when the reading fails: a school's register reads thousands of histories.
        letta.esito =
            QFile::exists(nomeStorico) ? MediaErroriLetta::Esito::Illegibile : MediaErroriLetta::Esito::SenzaStorico;
        return letta;
    }
    ClientDataSet storico;
    storico.LoadFromTable(std::move(*tabella));
    if (storico.IsEmpty()) {
        letta.esito = MediaErroriLetta::Esito::Vuota;
        return letta;
    }
    letta.schede = storico.RecordCount();
    // The results window averages the same sheets the same way: both show the same figure.
    if (!storico.FindField(QStringLiteral("ErrScheda")) ||
        !ErroriUltimeSchede(storico, massimo > 0 ? massimo : letta.schede, letta.ultime)) {
        letta.esito = MediaErroriLetta::Esito::SenzaErrori;
        letta.errore = storico.ErrorString();
        return letta;
    }
    letta.esito = MediaErroriLetta::Esito::Letta;
    return letta;
}

LingueLette LeggiLingueDelRegistro(const QString& nomeArchivio) {
    LingueLette lette;
    lette.esito = LeggiLingueDaFile(nomeArchivio, lette.lingue, &lette.errore, &lette.stamp);
    return lette;
}
