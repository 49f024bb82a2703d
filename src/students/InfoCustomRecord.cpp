#include "students/InfoCustomRecord.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "dataset/ClientDataSet.h"

#include <QLocale>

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

QDateTime data(const QString& text, const QDateTime& predefinita) {
    QDateTime value;
    return TryStrToDateTime(text.trimmed(), value, FormatSettingsFromLocale(QLocale())) ? value : predefinita;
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

bool LeggiInfoCustom(ClientDataSet& archivio, TInfoCustomAllievo& info) {
    if (!archivio.Active() || !archivio.FindField(QStringLiteral("Data")))
        return false;
    Field& dati = archivio.FieldByName(QStringLiteral("Data"));
    Field& testo = archivio.FieldByName(QStringLiteral("Info"));
    for (int n = 1; n <= 7; ++n) {
        if (!archivio.Locate(QStringLiteral("nRec"), n))
            continue;
        const QString d = dati.AsString();
        switch (n) {
        case 1:
            info.NumSchedeEsa = intero(d, 0);
            break;
        case 2:
            info.ModalitaQuiz = static_cast<TModalitaQuiz>(intero(d, mqAuto, mqNone, mqCapB));
            break;
        case 3:
            info.LinguaTxtDom = linguaTesti(d);
            info.LastAppLogin = data(testo.AsString(), zeroDateTime());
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
            info.DtScadenzaFR = data(testo.AsString(), DataNulla);
            break;
        }
    }
    return true;
}

bool ScriviInfoCustom(ClientDataSet& archivio, const TInfoCustomAllievo& info) {
    if (!archivio.Active() || !archivio.FindField(QStringLiteral("Data")))
        return false;
    struct Voce {
        int nRec;
        std::optional<QString> data;
        std::optional<QString> info;
    };
    // Made once: a locale's settings cost more than the dates written with them.
    const TFormatSettings fs = FormatSettingsFromLocale(QLocale());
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
