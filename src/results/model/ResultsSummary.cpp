/*
 * Writes the figures of one recount as text for the results window. SintesiRisultati gets the
 * sheet count from FrammentoSchede and hands it to the exam or the statistics summary, which join
 * their rows into one string of panel markup. RigheArgomenti works apart from them and makes the
 * topic lines from the per-topic tables. The counts are only read here, so they must be complete
 * before these functions are called.
 */
#include "results/model/ResultsSummary.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/TextTable.h"

namespace {

// Topic entries the counts keep: as many as a selection of topics can name.
constexpr int MaxArgomenti = 31;

QString grassetto(int n) {
    return QStringLiteral("<B>") + QString::number(n) + QStringLiteral("</B>");
}

QString elenco(const QString& contenuto) {
    return QStringLiteral("<UL>") + contenuto + QStringLiteral("</UL>");
}

// "<UL>Domande ... svolte: <B>n</B>,  Errate: <B>m</B>" and what follows, up to "</UL>".
QString svolteErrate(Txt titolo, int svolte, int errate) {
    return sessionText(titolo) + grassetto(svolte) + QStringLiteral(",  ") + sessionText(Txt::Errate) +
           grassetto(errate);
}

// Puts the sheet count on top, then the three kinds with answered, wrong and total, then the
// doubtful and the error rows. The error row shows ErrateErrori alone; the statistics summary adds
// SvolteErrori to it.
QString sintesiEsame(const TConteggiRisultati& k, const QString& h) {
    const TConteggioDomande& c = k.c;
    QString s = QStringLiteral("<UL><FONT size=\"13\" color=\"#384D2B\">") + sessionText(Txt::NumeroSchedeEsameSvolte) +
                h + QStringLiteral("</FONT></UL>");
    s += QStringLiteral("<FONT size=\"10\" color=\"113311\"></FONT><UL></UL>");
    const auto tipo = [&](Txt titolo, int svolte, int errate, int totale) {
        s += elenco(svolteErrate(titolo, svolte, errate) + sessionText(Txt::SuTotaleApertura) +
                    QString::number(totale) + sessionText(Txt::InTotaleChiusura));
    };
    tipo(Txt::DomandeTipoEsameSvolte, c.SvolteEsame, c.ErrateEsame, c.TotEsame);
    tipo(Txt::DomandeNormaliSvolte, c.SvolteNormali, c.ErrateNormali, c.TotNormali);
    tipo(Txt::DomandeDifficiliSvolte, c.SvolteDifficili, c.ErrateDifficili, c.TotDifficili);
    s += QStringLiteral("<UL></UL>");
    s += elenco(sessionText(Txt::DomandeDubbieTrovate) + grassetto(c.SvolteDubbie) + QStringLiteral(",  ") +
                sessionText(Txt::DaSvolgere) + grassetto(c.ErrateDubbie));
    s += elenco(sessionText(Txt::DomandePerErroriDaSvolgere) + grassetto(c.ErrateErrori));
    return s;
}

QString sintesiStatistica(const TConteggiRisultati& k, const QString& h) {
    const TConteggioDomande& c = k.c;
    QString s = elenco(sessionText(Txt::TotaleDomandeInArchivio) + grassetto(c.TotArchivio));
    s += elenco(svolteErrate(Txt::SommaTotaleDomandeSvolte, k.SvolteTot, k.ErrateTot));
    s += elenco(svolteErrate(Txt::DomandeNormaliSvolte, c.SvolteNormali, c.ErrateNormali));
    s += elenco(svolteErrate(Txt::DomandeDifficiliSvolte, c.SvolteDifficili, c.ErrateDifficili));
    s += elenco(svolteErrate(Txt::DomandeTipoEsameSvolte, c.SvolteEsame, c.ErrateEsame));
    s += elenco(sessionText(Txt::DomandeDubbieTrovate) + grassetto(c.SvolteDubbie) + QStringLiteral(",  ") +
                sessionText(Txt::DaSvolgere) + grassetto(c.ErrateDubbie));
    s += elenco(sessionText(Txt::DomandePerErroriAnalizzate) + grassetto(c.SvolteErrori) + QStringLiteral(",  ") +
                sessionText(Txt::DaSvolgere) + grassetto(c.ErrateErrori));
    s += elenco(sessionText(Txt::NumeroSchedeEsameSvolte) + QStringLiteral("<B>") + h + QStringLiteral("</B>"));
    return s;
}

} // namespace

QString FrammentoSchede(const TConteggiRisultati& conteggi, TResultModes GrResultMode) {
    // In the exam summary the first closing FONT tag ends the font that sintesiEsame opened, and
    // the small font opened further down is ended by sintesiEsame in turn; change the two
    // functions together.
    QString h = QStringLiteral("<B>") + conteggi.c.NumSchede + QStringLiteral("</B> </FONT>");
    if (GrResultMode != rmStatistica)
        h += QStringLiteral("<BR>");
    h += QStringLiteral("<FONT size=\"10\">(");
    bool numero = false;
    // The counter is kept as text. Anything but a number counts as 0, so the history's own number
    // is then shown unless it is 0 too.
    int contatore = conteggi.c.NumSchede.toInt(&numero);
    if (!numero)
        contatore = 0;
    // With a counter of "12" and G at 10 the 10 is added; with G at 12 both agree and the extra
    // number is left out.
    if (conteggi.G != contatore)
        h += QString::number(conteggi.G) + sessionText(Txt::NelGrafico);
    h += sessionText(Txt::DiCui) + QString::number(conteggi.NskInsuff) + sessionText(Txt::Insufficienti) +
         QLatin1Char(')');
    return h;
}

QString SintesiRisultati(const TConteggiRisultati& conteggi, TResultModes GrResultMode) {
    const QString h = FrammentoSchede(conteggi, GrResultMode);
    return GrResultMode == rmStatistica ? sintesiStatistica(conteggi, h) : sintesiEsame(conteggi, h);
}

QList<TRigaArgomento> RigheArgomenti(const TArrArgomenti& argomenti, const TConteggioDomande& c, int tipoIndice,
                                     int statoDebug) {
    // Topics past the 31st get no line, just one log entry with their number: 34 topics give 31
    // lines and a log text ending in 3.
    const int numero = qMin(int(argomenti.size()), MaxArgomenti);
    if (argomenti.size() > MaxArgomenti)
        WriteLog(QString(), 3,
                 QStringLiteral("TFormRisultati.CreaStatistiche() > Argomenti oltre il n. 31 non conteggiati: ") +
                     QString::number(argomenti.size() - MaxArgomenti));
    // A count table may be shorter than the topic list; a topic beyond its end gets a default
    // entry instead of a read past the table.
    const auto voce = [](const TArrArgomenti& tabella, int j) {
        return j < tabella.size() ? tabella[j] : TArgomento();
    };
    const int taglio = statoDebug != 0 ? 35 : 39;
    QList<TRigaArgomento> righe;
    righe.reserve(numero);
    for (int j = 0; j < numero; ++j) {
        TRigaArgomento r;
        const TArgomento normali = voce(c.ArgNormali, j);
        const TArgomento difficili = voce(c.ArgDifficili, j);
        const TArgomento esame = voce(c.ArgEsame, j);
        switch (tipoIndice) {
        case trDomandeNormali:
            // The values follow the field order of TRigaArgomento: answers go to massimo, errors
            // to valore, and the empty text is filled in below. With 41 answers and 3 errors the
            // line ends in 3/41.
            r = {QString(), normali.RecordSvolti, normali.RecordErrori};
            break;
        case trDomandeDifficili:
            r = {QString(), difficili.RecordSvolti, difficili.RecordErrori};
            break;
        case trSchedeEsame:
            r = {QString(), esame.RecordSvolti, esame.RecordErrori};
            break;
        default:
            r = {QString(), normali.RecordSvolti + difficili.RecordSvolti + esame.RecordSvolti,
                 normali.RecordErrori + difficili.RecordErrori + esame.RecordErrori};
            break;
        }
        const QString& titolo = argomenti[j].Testo;
        r.testo = titolo.left(taglio);
        // The dots come on top of the cut: a title of 45 characters keeps 39 and ends up with 42.
        if (titolo.size() > taglio)
            r.testo += QStringLiteral("...");
        r.testo +=
            statoDebug != 0 ? QStringLiteral(" [") + argomenti[j].Indice + QStringLiteral(", ") : QStringLiteral("  [");
        r.testo += QString::number(r.valore) + QLatin1Char('/') + QString::number(r.massimo) + QLatin1Char(']');
        righe.append(r);
    }
    return righe;
}
