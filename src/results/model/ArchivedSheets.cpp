/*
 * Turns the stored exam history into the sheet list, one sheet's answers and the four question
 * rows in view. A period from ImpostaTimeRangeStorico selects what CaricaSchedeStorico lists, and
 * each listed item carries in tag the index of its sheet in the history. LeggiListaRisposte parses
 * a sheet's answer text once into positions; VisualizzaDomandeScheda and ProssimoErrore then read
 * them for a given top. The caller keeps the parsed sheet and the top between calls.
 */
#include "results/model/ArchivedSheets.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "engine/DomandeEsame.h"
#include "platform/DateSerial.h"
#include "results/model/ResultsPeriod.h"

#include <QLocale>

namespace {

// The answer-list field holds at most this many characters.
constexpr int LunghezzaListaMassima = 1024;
constexpr int SchedeUltime = 30;
constexpr int RigheVisibili = 4;
const QChar SeparatoreTerzina(0x00A6); // "¦" between the stem and the statement

// Fills "%s" and "%d" in order.
QString riempi(QString modello, const QStringList& valori) {
    // da moves past each inserted value, so a "%" inside a value is not taken for the next
    // placeholder. Values left over when the placeholders run out are dropped.
    int da = 0;
    for (const QString& valore : valori) {
        const int s = modello.indexOf(QLatin1Char('%'), da);
        if (s < 0 || s + 1 >= modello.size())
            break;
        modello.replace(s, 2, valore);
        da = s + int(valore.size());
    }
    return modello;
}

// The number written in exactly `quante` decimal digits, or -1.
int cifre(QStringView testo, int quante) {
    if (testo.size() != quante)
        return -1;
    int numero = 0;
    for (QChar c : testo) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        numero = numero * 10 + (c.unicode() - '0');
    }
    return numero;
}

bool vf(QStringView testo) {
    return testo == u"V" || testo == u"F";
}

// "01_1234_V_V" (between the brackets): its position and what it says; false when it is not
// that form. Read by hand: the 610 lists of a history are read at every opening.
bool leggiVoce(QStringView voce, int& posizione, TDomandaScheda& domanda) {
    // Exactly three underscores are required. "02_0087__F" has them at 2, 7 and 8, so the answer
    // is empty and counts as unanswered; the result after the last one must be V or F.
    const qsizetype primo = voce.indexOf(QLatin1Char('_'));
    const qsizetype secondo = primo < 0 ? -1 : voce.indexOf(QLatin1Char('_'), primo + 1);
    const qsizetype terzo = secondo < 0 ? -1 : voce.indexOf(QLatin1Char('_'), secondo + 1);
    if (terzo < 0 || voce.indexOf(QLatin1Char('_'), terzo + 1) >= 0)
        return false;
    const QStringView numero = voce.first(primo);
    const QStringView id = voce.sliced(primo + 1, secondo - primo - 1);
    const QStringView risposta = voce.sliced(secondo + 1, terzo - secondo - 1);
    const QStringView esito = voce.sliced(terzo + 1);
    const int letta = cifre(numero, 2);
    const int idMaster = decodeAnswerListId(id);
    // The outputs are written after this check, so a rejected item leaves them untouched.
    if (letta < 0 || idMaster < 0 || !(risposta.isEmpty() || vf(risposta)) || !vf(esito))
        return false;
    // Shared texts: a history's lists hold thousands of answers.
    static const QString vero = QStringLiteral("V");
    static const QString falso = QStringLiteral("F");
    posizione = letta;
    domanda.letta = true;
    domanda.IdMaster = idMaster;
    domanda.Svolta = risposta.isEmpty() ? QString() : (risposta == u"V" ? vero : falso);
    domanda.ok = esito == u"V";
    return true;
}

} // namespace

TTimeRange ImpostaTimeRangeStorico(int Indice, const QDateTime& adesso) {
    TTimeRange range;
    range.da = adesso;
    range.a = adesso;
    if (Indice < 0 || Indice > 7)
        Indice = 0;
    // Names and switch cases share the index, so both must keep the same order.
    static constexpr Txt voci[] = {Txt::Ultime30Schede,   Txt::SoloOggi,   Txt::IeriEOggi,   Txt::UltimaSettimana,
                                   Txt::Ultime2Settimane, Txt::UltimoMese, Txt::Ultimi2Mesi, Txt::DallInizioAOggi};
    switch (Indice) {
    case 0:
        // A numSk above zero makes CaricaSchedeStorico select by count and ignore the dates. The
        // other periods leave it 0 and select by date.
        range.numSk = SchedeUltime;
        break;
    case 1:
        range.da = orePrima(adesso, 12);
        break;
    case 2:
        range.da = orePrima(adesso, 30);
        break;
    case 3:
        range.da = orePrima(adesso, 7 * 24);
        break;
    case 4:
        range.da = orePrima(adesso, 14 * 24);
        break;
    case 5:
        // The length is that of the month of adesso, not of the one before: 28 days in a common
        // February, 31 in March. The next two cases step by calendar months.
        range.da = orePrima(adesso, 24.0 * adesso.date().daysInMonth());
        break;
    case 6:
        range.da = adesso.addMonths(-2);
        break;
    default:
        range.da = adesso.addMonths(-6);
        break;
    }
    range.str = sessionText(voci[Indice]);
    return range;
}

TListaStorico CaricaSchedeStorico(const TArrCampioni<TStoricoEsame>& storico, const TTimeRange& Range) {
    TListaStorico lista;
    const bool perNumero = Range.numSk >= 1 && Range.numSk < MaxCampioni;
    for (int k = MaxCampioni; k >= 1; --k) {
        const TStoricoEsame& scheda = storico[k];
        if (!scheda.sIdsch.startsWith(QLatin1Char('E')) || scheda.TotDomande == 0)
            continue;
        // Counted before the selection, so the total includes usable sheets outside the period or
        // beyond the count. The loop must therefore go on after the list is full.
        ++lista.totale;
        const bool elencata =
            perNumero ? lista.voci.size() < Range.numSk : !(scheda.Quando < Range.da) && !(Range.a < scheda.Quando);
        if (!elencata)
            continue;
        // Integer division drops the fraction: 4 errors in 30 questions give 400 / 30 = 13
        // percent.
        lista.voci.append({scheda.sIdsch, QLocale().toString(scheda.Quando.date(), QStringLiteral("dd-MMM-yy")),
                           scheda.TotDomande > 0 ? scheda.Errate * 100 / scheda.TotDomande : 0, k});
    }
    if (lista.voci.isEmpty())
        lista.LbSchede = sessionText(Txt::NessunaSchedaDisponibile);
    else
        lista.LbSchede = riempi(sessionText(Txt::SchedeInLista),
                                {QString::number(lista.voci.size()), QString::number(lista.totale)});
    return lista;
}

QString DidascaliaScheda(const TStoricoEsame& scheda) {
    QString errori;
    if (scheda.Errate == 0)
        errori = sessionText(Txt::NessunErroreCommessoSu);
    else if (scheda.Errate == 1)
        errori = sessionText(Txt::UnErroreCommessoSu);
    else
        errori = QStringLiteral(" - ") + QString::number(scheda.Errate) + sessionText(Txt::ErroriCommessiSu);
    return riempi(sessionText(Txt::SchedaDelOre),
                  {scheda.sIdsch, scheda.Quando.toString(QStringLiteral("dd-MM-yyyy")),
                   scheda.Quando.toString(QStringLiteral("hh:mm")) + errori, QString::number(scheda.TotDomande)});
}

int NumeroScheda(const TStoricoEsame& scheda) {
    // Drops the leading letter, so "E012" gives 12; toInt yields 0 when the rest is not a number.
    return scheda.sIdsch.mid(1).toInt();
}

TDomandeScheda LeggiListaRisposte(const QString& lista, int TotDomande) {
    TDomandeScheda domande;
    // This bound keeps the positions accepted below inside the array; a negative count gives a
    // sheet without positions.
    domande.numero = qBound(0, TotDomande, MaxPosizioniScheda);
    // Trimming comes before the cut, so leading blanks do not use up the 1024 characters.
    const QStringView testo = QStringView(lista).trimmed().left(LunghezzaListaMassima);
    qsizetype da = 0;
    while (true) {
        const qsizetype apre = testo.indexOf(QLatin1Char('['), da);
        if (apre < 0)
            break;
        const qsizetype chiude = testo.indexOf(QLatin1Char(']'), apre + 1);
        if (chiude < 0)
            break; // a truncated last item
        // In "[01_12[02_0087__F]" a second bracket opens before the first item closes; reading
        // restarts there, so question 2 is still read.
        const qsizetype altra = testo.indexOf(QLatin1Char('['), apre + 1);
        if (altra >= 0 && altra < chiude) {
            da = altra; // an item broken off by the next one
            continue;
        }
        int posizione = 0;
        TDomandaScheda domanda;
        // The first readable item for a position wins over later duplicates. Position 00 has a
        // valid form but must be refused here, as it would index the array at -1.
        if (leggiVoce(testo.mid(apre + 1, chiude - apre - 1), posizione, domanda) && posizione >= 1 &&
            posizione <= domande.numero && !domande.posizioni[std::size_t(posizione - 1)].letta)
            domande.posizioni[std::size_t(posizione - 1)] = domanda;
        da = chiude + 1;
    }
    return domande;
}

int ProssimoErrore(const TDomandeScheda& domande, int Top) {
    const int n = domande.numero;
    // The search begins after the first shown row, so a repeated search moves on from an error
    // already at the top. Top -1 makes s zero and includes question 1.
    const int s = Top + 1;
    for (int k = 1; k <= n; ++k) {
        // k - 1 puts question k in the first row, limited to the last four rows. With 30
        // questions, an error at 12 gives 11 and one at 29 gives 26.
        if (((s == 0 && k == 1) || k > s) && domande.errata(k))
            return qMin(k - 1, qMax(n - RigheVisibili, 0));
    }
    return -1;
}

TVistaDomande VisualizzaDomandeScheda(const TDomandeScheda& domande, int Top, bool capB, const TCercaDomanda& cerca) {
    TVistaDomande vista;
    const int n = domande.numero;
    const int t = qMax(Top, 0);
    bool qualcheErrore = false;
    for (int k = 1; k <= n; ++k)
        qualcheErrore = qualcheErrore || domande.errata(k);
    for (int r = 1; r <= RigheVisibili && t + r <= n; ++r) {
        const int q = t + r;
        const TDomandaScheda& d = domande[q];
        TRigaDomanda& riga = vista.righe[std::size_t(r - 1)];
        riga.numero = q;
        if (!d.letta)
            continue; // nothing readable: an empty row
        QString figura;
        // The lookup writes straight into the row's text, so the text is cleared again when it
        // reports no question.
        if (cerca && cerca(d.IdMaster, riga.testo, figura)) {
            figura = figura.trimmed();
            riga.conFigura = !figura.isEmpty();
            riga.figura = figura.toInt();
        } else {
            riga.testo.clear();
        }
        if (!d.Svolta.isEmpty()) {
            const bool vero = d.Svolta == QLatin1String("V");
            (vero ? riga.casellaV : riga.casellaF) = true;
            (vero ? riga.coloreV : riga.coloreF) = d.ok ? ColoreGiusta : ColoreSbagliata;
        }
        // An unanswered question was counted as an error: it shows the mark without an answer.
        riga.segnoErrore = !d.ok;
        if (!capB)
            continue;
        const qsizetype separatore = riga.testo.indexOf(SeparatoreTerzina);
        if (separatore >= 0)
            riga.testo.remove(separatore, 1);
        // The triplet is judged at its last question, a multiple of 3, so q - 2 is at least 1.
        if (q % 3 != 0 || !(domande.errata(q) || domande.errata(q - 1) || domande.errata(q - 2)))
            continue;
        // Goes back over the triplet's rows that are in view. With Top 4, question 6 is in row 2,
        // so rows 2 and 1 are marked and question 4 lies above the window.
        for (int m = r; m >= 1 && m > r - 3; --m) {
            TRigaDomanda& terzina = vista.righe[std::size_t(m - 1)];
            terzina.segnoErrore = true;
            if (terzina.casellaV && domande[terzina.numero].ok)
                terzina.coloreV = ColoreTerzinaErrata;
        }
    }
    const int b = ProssimoErrore(domande, t);
    // With 30 questions the last top is 26, where this button and scrolling down both go off. With
    // four questions or fewer they are off from the start.
    vista.BtFindErr = b >= 0 && b <= n - RigheVisibili && qualcheErrore && t < n - RigheVisibili;
    vista.BtScrollUp = t > 0;
    vista.BtScrollDw = t < n - RigheVisibili;
    return vista;
}
