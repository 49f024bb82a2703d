/*
 * Composes the texts and colours that show the outcome of a block of questions, as a modal box or
 * as a sliding panel, and the positions the panel moves through. Both forms take their figures
 * from the same TBlockCheck and share the helpers for the time line and the block noun. The moment
 * is passed in as a parameter, so the functions never read the clock.
 */
#include "engine/BlockCheckText.h"

#include "core/Globals.h"
#include "core/TextTable.h"

namespace {

// Minutes within the hour and seconds, as "nn:ss".
QString tempoImpiegato(const TBlockCheck& check, const QDateTime& now) {
    // A start later than now counts as no time. After 3725 seconds the text is "02:05", since 62
    // minutes leave 2 within the hour.
    const qint64 seconds = qMax<qint64>(0, check.tempoPerScheda.secsTo(now));
    return QStringLiteral("%1:%2")
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The singular serves for 0 as well as 1.
QString blocks(const TBlockCheck& check) {
    return sessionText(check.progressivoScheda <= 1 ? Txt::SchedaPunto : Txt::SchedePunto);
}

QString timeLine(const TBlockCheck& check, const QDateTime& now) {
    return sessionText(Txt::TempoImpiegato) + tempoImpiegato(check, now) + sessionText(Txt::Minuti);
}

} // namespace

TBlockCheckDialog blockCheckDialog(const TBlockCheck& check, const QDateTime& now) {
    // A block without errors gets a sentence of its own instead of a count of 0.
    const QString errors = check.erroriPerScheda > 0
                               ? sessionText(Txt::ErroriSchedaAttuale) + QString::number(check.erroriPerScheda)
                               : sessionText(Txt::SchedaAttualeSenzaErrori);
    return {sessionText(Txt::VerificaSchedaSvolta),
            errors + QStringLiteral("<BR>") + timeLine(check, now) + QStringLiteral("<BR>"),
            sessionText(Txt::TotaleErroriCommessi) + QString::number(check.erroriInTotale) + sessionText(Txt::Su) +
                QString::number(check.progressivoScheda) + blocks(check)};
}

TBlockCheckPopup blockCheckPopup(const TBlockCheck& check, const QDateTime& now) {
    // Decides the hint and the colours only; the figures are the same in both forms.
    const bool timed = check.type == mesTimePopup;
    TBlockCheckPopup popup;
    popup.caption = sessionText(Txt::VerificaPerSchede);
    popup.hint = sessionText(timed ? Txt::RispondiDomandaCorrente : Txt::CliccareQuiPerProseguire);
    popup.errorsColor = timed ? QColor(149, 164, 113) : QColor(125, 133, 112);
    popup.errors = QStringLiteral("<FONT size=\"15\"><SUP>Hai commesso&nbsp;</SUP></FONT><B><FONT size=\"26\">") +
                   QString::number(check.erroriPerScheda) + QStringLiteral("&nbsp;errori</FONT></B>");
    popup.details = QStringLiteral("&nbsp;&nbsp;<BR><BR>&nbsp;&nbsp;<SUB>") + timeLine(check, now) +
                    QStringLiteral("</SUB><BR><SUB>&nbsp;&nbsp;<FONT color=\"") +
                    (timed ? QStringLiteral("#405E4D") : QStringLiteral("#56432E")) + QStringLiteral("\">") +
                    sessionText(Txt::TotaleErroriCommessi) + QStringLiteral("<B>") +
                    QString::number(check.erroriInTotale) + QStringLiteral("</B>&nbsp;") + sessionText(Txt::Su) +
                    QStringLiteral("<B>") + QString::number(check.progressivoScheda) + QStringLiteral("&nbsp;</B>") +
                    blocks(check) + QStringLiteral("</FONT></SUB>");
    return popup;
}

// From 100 to 0 the edges are 100, 57, 15 and 0: moves of 43 and 42, then a last one cut short
// because 41 would pass the target.
QList<int> slideInSteps(int start, int target) {
    QList<int> edges;
    int x = start;
    int step = 12;
    // Runs at least once, so a start at or beyond the target still gives one edge, the target
    // itself.
    do {
        x = qMax(x, target);
        edges.append(x);
        --step;
        x -= qMax(1, 32 + step); // a very wide area still ends: the moves never fall below 1
    } while (x > target);
    if (edges.last() != target)
        edges.append(target);
    return edges;
}
