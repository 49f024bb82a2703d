#include "engine/QuestionText.h"

#include "core/Globals.h"
#include "core/TextTable.h"

namespace {

constexpr int LongCommentLength = 228;
constexpr int LateEccIndex = 39; // character 40, counted from 0
const QColor StemColor(128, 64, 0);
const QColor TextColor(22, 49, 15);
const QColor StripColor(99, 122, 68);
const QColor WrongColor(97, 31, 31);

} // namespace

QList<TTextRun> questionTextRuns(const QString& text, const QString& figura, TModalitaQuiz mode) {
    QString shown = text;
    const QString reference = QStringLiteral(" (") + figura + QLatin1Char(')');
    const qsizetype at = shown.indexOf(reference, 0, Qt::CaseInsensitive);
    if (at >= 0)
        shown.remove(at, reference.size());
    if (mode != mqCig && mode != mqCapB)
        return {{shown, TextColor}};
    // Without a bar the stem is empty and the whole text is the statement.
    const qsizetype bar = shown.indexOf(QChar(0x00A6));
    const QString stem = bar < 0 ? QString() : shown.left(bar).trimmed();
    const QString separator = mode == mqCig ? QStringLiteral(" ") : QStringLiteral("\r\n");
    return {{stem + separator, StemColor}, {shown.mid(bar + 1).trimmed(), TextColor}};
}

TFormattedComment FormattaCommento(const QString& Text) {
    TFormattedComment result{Text.trimmed()};
    if (result.text.endsWith(QLatin1Char('.')) && result.text.lastIndexOf(QStringLiteral("ecc.")) < LateEccIndex)
        result.text.back() = QLatin1Char(' ');
    result.fontSize = result.text.size() <= LongCommentLength ? 15 : 14;
    return result;
}

TInfoStrip ScriviInfoDomanda(const QString& Kind, const QString& Title, const QString& Text, const QString& Block) {
    if (Kind == QLatin1String("Risposta"))
        return {Title, Text, WrongColor};
    if (Kind != QLatin1String("Domanda"))
        return {Title, Text, StripColor};
    QString html = QStringLiteral("<FONT size=\"10\"><SUB>") + tableText(Txt::Domanda, IdLingua) +
                   QStringLiteral(" </SUB></FONT><FONT size=\"15\"><SUB><SUP>") + Text +
                   QStringLiteral("</SUP></SUB></FONT>");
    if (!Block.isEmpty())
        html += QStringLiteral("&nbsp;&nbsp;<FONT color=\"#99AA77\"><FONT size=\"10\"><SUB>(") +
                tableText(Txt::Blocco, IdLingua) + QStringLiteral("  ") + Block +
                QStringLiteral(") </SUB></FONT></FONT>");
    return {Title, html, StripColor};
}
