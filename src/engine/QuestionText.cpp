/*
 * Prepares the strings of the question panels: coloured text runs, a trimmed comment with its font
 * size, and the HTML information strip. The functions keep no state; only the strip reads anything
 * shared, the student's language for its captions. For question text the figure reference goes
 * first, then the split at the bar, so the reference is found even across the whole text.
 */
#include "engine/QuestionText.h"

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"

namespace {

constexpr int LongCommentLength = 228;
constexpr int LateEccIndex = 39; // character 40, counted from 0
const QColor StemColor(128, 64, 0);
const QColor TextColor(22, 49, 15);
const QColor StripColor(99, 122, 68);
const QColor WrongColor(97, 31, 31);

} // namespace

QString SenzaRiferimentoFigura(QString testo, const QString& figura) {
    const QString reference = QStringLiteral(" (") + figura + QLatin1Char(')');
    // Only the first match is cut: "Stop (12) qui" with figura "12" becomes "Stop qui".
    const qsizetype at = testo.indexOf(reference, 0, Qt::CaseInsensitive);
    if (at >= 0)
        testo.remove(at, reference.size());
    return testo;
}

TDomandaAffermazione SeparaDomandaAffermazione(const QString& testo) {
    const qsizetype bar = testo.indexOf(QChar(0x00A6));
    if (bar < 0)
        return {QStringLiteral(" "), testo};
    // The bar itself is dropped; any later bar stays in the statement.
    return {testo.left(bar), testo.mid(bar + 1)};
}

QList<TTextRun> questionTextRuns(const QString& text, const QString& figura, TModalitaQuiz mode) {
    const QString shown = SenzaRiferimentoFigura(text, figura);
    if (mode != mqCig && mode != mqCapB)
        return {{shown, TextColor}};
    // Without a bar the stem is blank and the whole text is the statement.
    const TDomandaAffermazione parts = SeparaDomandaAffermazione(shown);
    const QString separator = mode == mqCig ? QStringLiteral(" ") : QStringLiteral("\r\n");
    return {{parts.domanda.trimmed() + separator, StemColor}, {parts.affermazione.trimmed(), TextColor}};
}

TFormattedComment FormattaCommento(const QString& Text) {
    TFormattedComment result{Text.trimmed()};
    // lastIndexOf gives -1 without an "ecc.", so the period is blanked then too; a last "ecc." at
    // index 38 loses it, one at 39 keeps it. Empty text fails endsWith, so back() always has a
    // character.
    if (result.text.endsWith(QLatin1Char('.')) && result.text.lastIndexOf(QStringLiteral("ecc.")) < LateEccIndex)
        result.text.back() = QLatin1Char(' ');
    // Blanking the period keeps the length: 228 characters take size 15, 229 take 14.
    result.fontSize = result.text.size() <= LongCommentLength ? 15 : 14;
    return result;
}

TInfoStrip ScriviInfoDomanda(const QString& Kind, const QString& Title, const QString& Text, const QString& Block) {
    if (Kind == QLatin1String("Risposta"))
        return {Title, Text, WrongColor};
    if (Kind != QLatin1String("Domanda"))
        return {Title, Text, StripColor};
    QString html = QStringLiteral("<FONT size=\"10\"><SUB>") + tableText(Txt::Domanda, studentSession().IdLingua) +
                   QStringLiteral(" </SUB></FONT><FONT size=\"15\"><SUB><SUP>") + Text +
                   QStringLiteral("</SUP></SUB></FONT>");
    if (!Block.isEmpty())
        html += QStringLiteral("&nbsp;&nbsp;<FONT color=\"#99AA77\"><FONT size=\"10\"><SUB>(") +
                tableText(Txt::Blocco, studentSession().IdLingua) + QStringLiteral("  ") + Block +
                QStringLiteral(") </SUB></FONT></FONT>");
    return {Title, html, StripColor};
}
