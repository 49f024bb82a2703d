/*
 * Holds the rules of the question-and-statements sheet: its settings, the split and colours of its
 * texts, the answer boxes, and the grouping of the summary. Posizione links a question and a
 * statement within it to one place in the flat list of rows, counted from 1. Other modes pass
 * through the same functions and get the plain variants.
 */
#include "engine/CigSheet.h"

#include <QRegularExpression>

namespace cig {

TConfigScheda ConfigScheda(TModalitaQuiz mode) {
    TConfigScheda config;
    config.numDomande = NumAffermazioni;
    config.minuti = Minuti;
    config.capAutomatica = mode == mqCig ? 112 : 100;
    config.schema = mode == mqCig ? ChapterScheme::CG : ChapterScheme::AM;
    // Its own name stands only in front of the sheet counter; the rest keeps the A/B window's.
    config.prefissi = TPrefissiScheda::tutti(QStringLiteral("TFNewSim"));
    config.prefissi.conteggio = QStringLiteral("TFormCigSim");
    config.regola999 = TRegola999::DomandaDopoPasso;
    config.guardiaClick = false;
    config.fermaSuIncongruenza = true;
    return config;
}

TDomandaAffermazione SeparaCig(const QString& testo) {
    const TDomandaAffermazione parti = SeparaDomandaAffermazione(testo);
    // The question ends in exactly one space, so the statement can follow it directly on the same
    // line.
    return {parti.domanda.trimmed() + QLatin1Char(' '), parti.affermazione.trimmed()};
}

QList<TTextRun> TestoDomanda(const QString& testo, TModalitaQuiz mode) {
    if (mode != mqCig)
        return {{testo, ColoreAffermazione}};
    const TDomandaAffermazione parti = SeparaCig(testo);
    return {{parti.domanda, ColoreDomanda}, {parti.affermazione, ColoreAffermazione}};
}

TCaselle ColoriCaselle(const QString& svolta, TModalitaQuiz mode) {
    const QString scelta = mode == mqCig ? QStringLiteral("sbSimC") : QStringLiteral("Blu");
    const QString bianco = QStringLiteral("Bianco");
    const QString risposta = svolta.trimmed();
    if (risposta.isEmpty())
        return {bianco, bianco};
    // The first box belongs to "V"; any other answer that is not empty marks the second.
    return risposta == QLatin1String("V") ? TCaselle{scelta, bianco} : TCaselle{bianco, scelta};
}

QList<TDomandaCig> RiepilogoCig(const QList<TRigaRiepilogo>& righe) {
    QList<TDomandaCig> domande;
    for (int j = 1; j <= NumDomande; ++j) {
        TDomandaCig domanda;
        for (int k = 1; k <= PerDomanda; ++k) {
            const int i = Posizione(j, k) - 1;
            // A short list still yields all NumDomande entries; the places without a row keep
            // their defaults.
            if (i >= righe.size())
                break;
            const TRigaRiepilogo& riga = righe[i];
            const TDomandaAffermazione parti = SeparaCig(riga.testoItaliano);
            // The question and figure are taken from the first statement's row, the others adding
            // only their statement and answer.
            if (k == 1) {
                domanda.domanda = parti.domanda;
                domanda.figura = riga.figura;
            }
            domanda.affermazioni[std::size_t(k - 1)] = {parti.affermazione, riga.svolta};
        }
        domande.append(domanda);
    }
    return domande;
}

// "d7" and "i7" give the first statement of question 7, "a10_3" the third of question 10. Names
// such as "d11" or "a3_4" give 0, which is no position. The ranges are written into the patterns
// and do not follow NumDomande or PerDomanda.
int PosizioneDaNomeRiepilogo(const QString& nome) {
    static const QRegularExpression domanda(QStringLiteral("^[di](10|[1-9])$"));
    static const QRegularExpression affermazione(QStringLiteral("^a(10|[1-9])_([1-3])$"));
    if (const QRegularExpressionMatch m = domanda.match(nome); m.hasMatch())
        return Posizione(m.captured(1).toInt(), 1);
    if (const QRegularExpressionMatch m = affermazione.match(nome); m.hasMatch())
        return Posizione(m.captured(1).toInt(), m.captured(2).toInt());
    return 0;
}

} // namespace cig
