/*
 * Judges and converts the typed values of the detail panel with functions that keep no state. The
 * birth date check rests on DataDaTesto(), and the check behind "OK" reuses the postcode and
 * province rules but looks only at the length of the date.
 */
#include "register/model/DettaglioControlli.h"

#include "platform/Cp1252.h"

namespace dettaglio {

namespace {

// Text that toInt() refuses counts as 1, so "ab/05/90" reads as 1 May 1990. A real zero stays
// zero: "__/05/90" becomes day 0, which QDate holds as invalid.
int numeroOUno(const QString& cifre) {
    bool ok = false;
    const int n = cifre.toInt(&ok);
    return ok ? n : 1;
}

// Whole years from `da` to `a`.
int anniInteri(const QDate& da, const QDate& a) {
    int anni = a.year() - da.year();
    if (a.month() < da.month() || (a.month() == da.month() && a.day() < da.day()))
        --anni;
    return anni;
}

} // namespace

QDate DataDaTesto(const QString& testo) {
    QString t = testo;
    t.replace(QLatin1Char('_'), QLatin1Char('0'));
    if (t.size() != 8 || t == QStringLiteral("  /  /  ") || t == QStringLiteral("00/00/00") || t[2] != u'/' ||
        t[5] != u'/')
        return {};
    const int giorno = numeroOUno(t.mid(0, 2));
    const int mese = numeroOUno(t.mid(3, 2));
    const int aa = numeroOUno(t.mid(6, 2));
    return QDate(aa >= 30 ? 1900 + aa : 2000 + aa, mese, giorno);
}

bool DataNascitaValida(const QString& testo, const QDate& oggi) {
    if (testo.isEmpty())
        return true;
    const QDate nascita = DataDaTesto(testo);
    if (!nascita.isValid())
        return false;
    // Counting from the day after birth makes an age valid one day after the birthday: someone
    // born on 10/05/2000 is still 14 on 10/05/2015 and 15 on the 11th.
    const int anni = anniInteri(nascita.addDays(1), oggi);
    return anni >= 15 && anni < 110;
}

bool CapValido(const QString& cap) {
    return cap.isEmpty() || cap.size() == 5;
}

bool ProvinciaValida(const QString& prov) {
    return prov.isEmpty() || prov.size() == 2;
}

bool CampiObbligatoriValidi(const QString& cognome, const QString& dataN, const QString& catPat, const QString& cap,
                            const QString& prov) {
    const bool dataOk = dataN.isEmpty() || dataN == QStringLiteral("  /  /  ") || dataN.size() == 8;
    return !cognome.isEmpty() && dataOk && !catPat.isEmpty() && CapValido(cap) && ProvinciaValida(prov);
}

LingueCategoria LinguePerCategoria(const QString& catPat) {
    LingueCategoria l;
    l.soloItaliano = catPat == QStringLiteral("CG") || catPat == QStringLiteral("KB");
    // "CG" also starts with C, so the Italian-only case has to be excluded first.
    l.audioItaliano = !l.soloItaliano && (catPat == QStringLiteral("AM") || catPat.startsWith(QLatin1Char('C')) ||
                                          catPat.startsWith(QLatin1Char('D')));
    return l;
}

bool CarattereMemorizzabile(QChar c) {
    // Control characters are refused before the code page is asked. The euro sign passes, "č" does
    // not.
    return c.unicode() >= 0x20 && platform::cp1252::canEncode(QString(c));
}

QString TestoTagliato(const QString& testo, int lunghezzaPrimaNote, int larghezzaPannello,
                      const std::function<int(const QString&)>& larghezza) {
    const int intero = int(testo.size());
    int lunghezza = qMin(lunghezzaPrimaNote + 10, intero);
    bool perLarghezza = false;
    // A text at most 11 characters longer than the part before the notes is returned whole,
    // unmeasured. With 40 characters and 12 before the notes, measuring starts at 22; if the panel
    // is filled at 30, the first 30 are kept.
    while (lunghezza < intero - 1) {
        if (larghezza(testo.left(lunghezza)) >= larghezzaPannello) {
            perLarghezza = true;
            break;
        }
        ++lunghezza;
    }
    if (perLarghezza && intero - lunghezza > 1)
        return testo.left(lunghezza) + QStringLiteral("...");
    return testo;
}

} // namespace dettaglio
