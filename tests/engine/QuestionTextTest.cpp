/*
 * Table-driven checks of four text helpers: splitting a question into coloured runs, separating
 * stem and statement at the broken bar, tidying a comment and choosing its font size, and building
 * the info strip. Each test calls its helper directly with literal input, so no archive or student
 * is opened. Only the info strip test resets the program's global state before it starts.
 */
#include "engine/QuestionText.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

namespace {

const QColor Stem(128, 64, 0);
const QColor Text(22, 49, 15);

TEST(QuestionText, FigureReferenceGoesAndThreeStatementKindsSplit) {
    struct Case {
        QString text;
        TModalitaQuiz mode;
        QList<TTextRun> runs;
    };
    const QString bar(QChar(0x00A6));
    // Every case passes figure "12". Only the bare " (12)" goes, with the space before it, while
    // "(FIG. 12)" stays. mqCig drops the bar and the space after it; mqCapB also drops the space
    // before the bar and ends the stem with a line break, which is left alone when there is no
    // bar.
    const Case cases[] = {
        {"Il segnale (FIG. 12) vieta la sosta (12)", mqAuto, {{"Il segnale (FIG. 12) vieta la sosta", Text}}},
        {"Nel segnale (12) di pericolo", mqAuto, {{"Nel segnale di pericolo", Text}}},
        {"Il ciclomotore " + bar + " deve avere le luci",
         mqCig,
         {{"Il ciclomotore ", Stem}, {"deve avere le luci", Text}}},
        {"Il trasporto " + bar + " richiede la carta",
         mqCapB,
         {{"Il trasporto\r\n", Stem}, {"richiede la carta", Text}}},
        {"Senza barra", mqCapB, {{"\r\n", Stem}, {"Senza barra", Text}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(questionTextRuns(c.text, "12", c.mode), c.runs) << c.text.toStdString();
}

TEST(QuestionText, StemAndStatementSplitAtTheFirstBar) {
    const QChar bar(0x00A6);
    struct Case {
        QString text;
        TDomandaAffermazione parts;
    };
    // Text without a bar, even a null string, yields a stem of one space, which tells it apart
    // from a bar with nothing before it, whose stem is empty.
    const Case cases[] = {
        {"Il segnale" + QString(bar) + "indica un pericolo", {"Il segnale", "indica un pericolo"}},
        {"A" + QString(bar) + "B" + QString(bar) + "C", {"A", "B" + QString(bar) + "C"}},
        {"Nessuna barra", {" ", "Nessuna barra"}},
        {QString(bar), {"", ""}},
        {QString(), {" ", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeparaDomandaAffermazione(c.text), c.parts) << c.text.toStdString();
}

TEST(QuestionText, FormattaCommentoTable) {
    const QString padding(36, QLatin1Char('x'));
    struct Case {
        QString in;
        QString out;
        int size;
    };
    // A closing full stop becomes a space, except after a late "ecc.". The font drops from 15 to
    // 14 between 228 and 229 characters.
    const Case cases[] = {
        {"  Breve commento.  ", "Breve commento ", 15},
        {"Senza punto", "Senza punto", 15},
        {"Luci, frecce ecc.", "Luci, frecce ecc ", 15},
        {padding + "ab ecc.", padding + "ab ecc.", 15}, // "ecc." at character 40
        {padding + "a ecc.", padding + "a ecc ", 15},   // at character 39
        {QString(228, QLatin1Char('a')), QString(228, QLatin1Char('a')), 15},
        {QString(229, QLatin1Char('a')), QString(229, QLatin1Char('a')), 14},
        {"", "", 15},
    };
    for (const Case& c : cases) {
        const TFormattedComment result = FormattaCommento(c.in);
        EXPECT_EQ(result.text, c.out) << c.in.toStdString();
        EXPECT_EQ(result.fontSize, c.size) << c.in.toStdString();
    }
}

TEST(QuestionText, InfoStripByKind) {
    ResetGlobalsForTesting();
    const TInfoStrip question = ScriviInfoDomanda("Domanda", "Allievo: Rossi Anna", "3 / 30", "0100002");
    EXPECT_EQ(question.caption, "Allievo: Rossi Anna");
    EXPECT_EQ(question.html, "<FONT size=\"10\"><SUB>Domanda </SUB></FONT><FONT size=\"15\"><SUB><SUP>3 / 30"
                             "</SUP></SUB></FONT>&nbsp;&nbsp;<FONT color=\"#99AA77\"><FONT size=\"10\"><SUB>(Blocco  "
                             "0100002) </SUB></FONT></FONT>");
    EXPECT_EQ(question.color, QColor(99, 122, 68));
    EXPECT_FALSE(ScriviInfoDomanda("Domanda", "", "1 / 2", "").html.contains("Blocco"));

    // An answer strip carries the bare text without markup and ignores the last argument, here
    // "x".
    const TInfoStrip wrong = ScriviInfoDomanda("Risposta", "Risposta", "ERRORE", "x");
    EXPECT_EQ(wrong.html, "ERRORE");
    EXPECT_EQ(wrong.color, QColor(97, 31, 31));
    EXPECT_EQ(ScriviInfoDomanda("Ok", "Risposta", "SI", "").color, QColor(99, 122, 68));
}

} // namespace
