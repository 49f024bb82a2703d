/*
 * Turns the detail panel's input into values fit to store. Both date functions share one parser,
 * so they agree on what counts as a date, and a list position out of range becomes a default.
 */
#include "students/StoredDetail.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"

#include <QLocale>

#include <optional>

namespace {

std::optional<QDateTime> comeData(const QString& testo) {
    QDateTime valore;
    // DataNulla stands for no date, so a text that parses to it is refused too.
    if (!TryStrToDate(testo, valore, FormatSettingsFromLocale(QLocale())) || valore == DataNulla)
        return std::nullopt;
    return valore;
}

} // namespace

QString dataDaConservare(const QString& testo) {
    return comeData(testo) ? testo.left(8) : QString();
}

QDateTime scadenzaFoglioRosa(const QString& testo) {
    return comeData(testo).value_or(DataNulla);
}

TLinguaggioId linguaTesti(int voce) {
    return voce >= liItaliano && voce <= liSloveno ? static_cast<TLinguaggioId>(voce) : liItaliano;
}

TLinguaggioId linguaAudio(int voce) {
    return voce >= liItaliano && voce <= liTedesco ? static_cast<TLinguaggioId>(voce) : LiNoAudio;
}
