#include "students/InfoCustomRecord.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "dataset/CellValue.h"
#include "dataset/ClientDataSet.h"
#include "dataset/PacketFile.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr int kVolumeAuQuiz = 80;
constexpr int kVolumeMMedia = 2400;

int intero(const QString& text, int predefinito, int minimo = INT_MIN, int massimo = INT_MAX) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= minimo && value <= massimo ? value : predefinito;
}

// The program's short date and long time; the time is left out at exactly midnight.
QString testoData(const QDateTime& value, const TFormatSettings& fs) {
    const bool mezzanotte = value.time() == QTime(0, 0);
    return FormatDateTime(mezzanotte ? fs.shortDateFormat : fs.shortDateFormat + QLatin1Char(' ') + fs.longTimeFormat,
                          value, fs);
}

// The desktop locale's settings and the texts of the program's two empty dates under them.
struct FormatoDelDesktop {
    TFormatSettings impostazioni;
    QString dataNulla;
    QString dataZero;
    explicit FormatoDelDesktop(const QLocale& locale)
        : impostazioni(FormatSettingsFromLocale(locale)), dataNulla(testoData(DataNulla, impostazioni)),
          dataZero(testoData(zeroDateTime(), impostazioni)) {}
};

// Worked out again only when the desktop's locale changes: they cost more than the dates a login
// reads and writes with them.
const FormatoDelDesktop& formatoDelDesktop() {
    thread_local QLocale locale;
    thread_local FormatoDelDesktop formato(locale);
    const QLocale adesso;
    if (adesso != locale) {
        locale = adesso;
        formato = FormatoDelDesktop(locale);
    }
    return formato;
}

// A two-digit year is read in the current century, so the texts of the program's two empty dates,
// DataNulla (1900) and the zero date (1899), would come back as 1 January 2000 and 30 December 2099:
// a permit long expired, or one not due for decades. Their own texts mean them; no permit or login
// falls on those two moments of 2000 and 2099.
QDateTime data(const QString& text, const QDateTime& predefinita) {
    const FormatoDelDesktop& formato = formatoDelDesktop();
    const QString testo = text.trimmed();
    if (testo == formato.dataNulla)
        return DataNulla;
    if (testo == formato.dataZero)
        return zeroDateTime();
    QDateTime value;
    return TryStrToDateTime(testo, value, formato.impostazioni) ? value : predefinita;
}

// The question-text language is also the interface column, which has four languages.
TLinguaggioId linguaTesti(const QString& text) {
    return static_cast<TLinguaggioId>(intero(text, liItaliano, liItaliano, liSloveno));
}

TLinguaggioId linguaCommenti(const QString& text) {
    return static_cast<TLinguaggioId>(intero(text, liItaliano, liItaliano, LiNoAudio));
}

} // namespace

TInfoCustomAllievo InfoCustomIniziale(TModalitaQuiz modo) {
    TInfoCustomAllievo info;
    info.ModalitaQuiz = modo;
    info.LastAppLogin = DataNulla;
    info.VolumeAuQuiz = kVolumeAuQuiz;
    info.VolumeMMedia = kVolumeMMedia;
    info.DtScadenzaFR = DataNulla;
    return info;
}

namespace {

// The Data and Info texts of the records nRec 1..7 that the archive holds, by nRec.
struct VociCustom {
    std::optional<QString> dati[8];
    std::optional<QString> testi[8];
};

void applica(const VociCustom& voci, TInfoCustomAllievo& info) {
    for (int n = 1; n <= 7; ++n) {
        if (!voci.dati[n])
            continue;
        const QString& d = *voci.dati[n];
        switch (n) {
        case 1:
            info.NumSchedeEsa = intero(d, 0);
            break;
        case 2:
            info.ModalitaQuiz = static_cast<TModalitaQuiz>(intero(d, mqAuto, mqNone, mqCapB));
            break;
        case 3:
            info.LinguaTxtDom = linguaTesti(d);
            info.LastAppLogin = data(*voci.testi[n], zeroDateTime());
            break;
        case 4:
            info.LinguaCommnt = linguaCommenti(d);
            break;
        case 5:
            info.VolumeAuQuiz = intero(d, kVolumeAuQuiz);
            break;
        case 6:
            info.VolumeMMedia = intero(d, kVolumeMMedia);
            break;
        case 7:
            info.DtScadenzaFR = data(*voci.testi[n], DataNulla);
            break;
        }
    }
}

// A field's index by its name as a data set finds it: the exact spelling first, then any case.
int campo(const RecordStore& store, const QString& nome) {
    const QList<FieldDef>& defs = store.defs();
    for (int f = 0; f < defs.size(); ++f)
        if (defs[f].name == nome)
            return f;
    for (int f = 0; f < defs.size(); ++f)
        if (defs[f].name.compare(nome, Qt::CaseInsensitive) == 0)
            return f;
    return -1;
}

// The custom record's records among the first ones of an archive: false when a whole load must
// tell (a record not among them, or fields the archive lays out otherwise).
bool vociInTesta(const RecordStore& testa, bool testaIntera, VociCustom& voci) {
    const int nRec = campo(testa, QStringLiteral("nRec"));
    const int dati = campo(testa, QStringLiteral("Data"));
    const int testi = campo(testa, QStringLiteral("Info"));
    if (nRec < 0 || dati < 0 || testi < 0)
        return false;
    // The key is made as Locate() makes it, so that it matches the records Locate() matches.
    RecordStore chiave(testa.defs());
    chiave.append();
    for (int n = 1; n <= 7; ++n) {
        if (!cellvalue::assign(chiave, 0, nRec, n))
            return false;
        const std::vector<int>& ordine = testa.naturalOrder();
        const auto trovato = std::find_if(ordine.begin(), ordine.end(), [&](int id) {
            return RecordStore::compare(testa, id, chiave, 0, nRec) == 0;
        });
        if (trovato == ordine.end()) {
            if (!testaIntera)
                return false;
            continue;
        }
        voci.dati[n] = cellvalue::toText(testa, *trovato, dati);
        voci.testi[n] = cellvalue::toText(testa, *trovato, testi);
    }
    return true;
}

// A student archive keeps its custom record in its first records, written with the archive.
constexpr int kRecordInTesta = 16;

// The items of an open archive, found as Locate() finds them; false without a Data field.
bool vociDellArchivio(ClientDataSet& archivio, VociCustom& voci) {
    if (!archivio.Active() || !archivio.FindField(QStringLiteral("Data")))
        return false;
    Field& dati = archivio.FieldByName(QStringLiteral("Data"));
    Field& testo = archivio.FieldByName(QStringLiteral("Info"));
    for (int n = 1; n <= 7; ++n) {
        if (!archivio.Locate(QStringLiteral("nRec"), n))
            continue;
        voci.dati[n] = dati.AsString();
        voci.testi[n] = testo.AsString();
    }
    return true;
}

// The items of an archive file, from its head where it holds them, else from the whole archive;
// in *letto the stamp of the file they were read from.
LetturaInfoCustom vociDelFile(const QString& nomeArchivio, VociCustom& voci, QString* errore,
                              platform::FileStamp* letto) {
    RecordStore testa;
    switch (datapacket::readFileHead(nomeArchivio, kRecordInTesta, &testa, errore, letto)) {
    case datapacket::FileHead::Refused:
        return LetturaInfoCustom::ArchivioIllegibile;
    case datapacket::FileHead::Read:
        if (testa.recordCount() == 0)
            return LetturaInfoCustom::ArchivioVuoto;
        if (campo(testa, QStringLiteral("Data")) < 0)
            return LetturaInfoCustom::SenzaCampoData;
        if (vociInTesta(testa, testa.recordCount() < kRecordInTesta, voci))
            return LetturaInfoCustom::Letta;
        voci = {};
        break;
    case datapacket::FileHead::NeedsWholeLoad:
        break;
    }
    std::optional<datapacket::ReadTable> tabella = datapacket::readTable(nomeArchivio, errore);
    if (letto)
        *letto = tabella ? tabella->stamp : platform::FileStamp{nomeArchivio};
    if (!tabella)
        return LetturaInfoCustom::ArchivioIllegibile;
    ClientDataSet archivio;
    archivio.LoadFromTable(std::move(*tabella));
    if (archivio.IsEmpty())
        return LetturaInfoCustom::ArchivioVuoto;
    return vociDellArchivio(archivio, voci) ? LetturaInfoCustom::Letta : LetturaInfoCustom::SenzaCampoData;
}

} // namespace

bool LeggiInfoCustom(ClientDataSet& archivio, TInfoCustomAllievo& info) {
    VociCustom voci;
    if (!vociDellArchivio(archivio, voci))
        return false;
    applica(voci, info);
    return true;
}

LetturaInfoCustom LeggiInfoCustomDaFile(const QString& nomeArchivio, TInfoCustomAllievo& info, QString* errore) {
    VociCustom voci;
    const LetturaInfoCustom lettura = vociDelFile(nomeArchivio, voci, errore, nullptr);
    if (lettura == LetturaInfoCustom::Letta)
        applica(voci, info);
    return lettura;
}

LetturaInfoCustom LeggiLingueDaFile(const QString& nomeArchivio, LingueAllievo& lingue, QString* errore,
                                    platform::FileStamp* letto) {
    VociCustom voci;
    const LetturaInfoCustom lettura = vociDelFile(nomeArchivio, voci, errore, letto);
    if (lettura != LetturaInfoCustom::Letta)
        return lettura;
    if (voci.dati[3])
        lingue.testi = linguaTesti(*voci.dati[3]);
    if (voci.dati[4])
        lingue.commenti = linguaCommenti(*voci.dati[4]);
    return lettura;
}

namespace {

// Whether setting the text would leave the field as it is: a text field that holds it already,
// and that would not cut it.
bool giaScritto(const Field& campo, const std::optional<QString>& testo) {
    if (!testo)
        return true;
    const bool testuale =
        campo.Kind() == FieldKind::Memo || (campo.Kind() == FieldKind::String && testo->size() <= campo.Size());
    return testuale && !campo.IsNull() && campo.AsString() == *testo;
}

} // namespace

bool ScriviInfoCustom(ClientDataSet& archivio, const TInfoCustomAllievo& info) {
    if (!archivio.Active() || !archivio.FindField(QStringLiteral("Data")))
        return false;
    struct Voce {
        int nRec;
        std::optional<QString> data;
        std::optional<QString> info;
    };
    const TFormatSettings& fs = formatoDelDesktop().impostazioni;
    const Voce voci[] = {
        {1, QString::number(info.NumSchedeEsa), info.Cogn_Allievo},
        {2, QString::number(info.ModalitaQuiz), info.Nome_Allievo},
        {3, QString::number(info.LinguaTxtDom), testoData(info.LastAppLogin, fs)},
        {4, QString::number(info.LinguaCommnt), std::nullopt},
        {5, QString::number(info.VolumeAuQuiz), std::nullopt},
        {6, QString::number(info.VolumeMMedia), std::nullopt},
        {7, std::nullopt, testoData(info.DtScadenzaFR, fs)},
    };
    Field& dati = archivio.FieldByName(QStringLiteral("Data"));
    Field& testo = archivio.FieldByName(QStringLiteral("Info"));
    for (const Voce& voce : voci) {
        if (!archivio.Locate(QStringLiteral("nRec"), voce.nRec))
            continue;
        // Each login writes the record back, nearly always as it was.
        if (giaScritto(dati, voce.data) && giaScritto(testo, voce.info))
            continue;
        if (!archivio.Edit())
            return false;
        if (voce.data)
            dati.SetAsString(*voce.data);
        if (voce.info)
            testo.SetAsString(*voce.info);
        if (!archivio.Post())
            return false;
    }
    return true;
}
