#pragma once

#include "core/Vocabulary.h"

#include <QColor>
#include <QList>
#include <QString>

// The texts of the question panels as the quiz form shows them, without any widget.

// A run of the question text in its colour.
struct TTextRun {
    QString text;
    QColor color;
    bool operator==(const TTextRun&) const = default;
};

// The master's text without the figure reference " (<figura>)" it carries (case ignored).
QString SenzaRiferimentoFigura(QString testo, const QString& figura);

// A three-statement text split at its first broken bar "¦": the stem before it and the statement
// after it. Without a bar the stem is a blank and the whole text is the statement.
struct TDomandaAffermazione {
    QString domanda;
    QString affermazione;
    bool operator==(const TDomandaAffermazione&) const = default;
};
TDomandaAffermazione SeparaDomandaAffermazione(const QString& testo);

// The question text of `mode` without its figure reference " (<figura>)". The three-statement kinds
// keep the stem and the statement, split at the broken bar, in two colours: on one line for the
// moped kind, on two for CAP-B. Every other kind is one run.
QList<TTextRun> questionTextRuns(const QString& text, const QString& figura, TModalitaQuiz mode);

// A help or comment text ready for its panel, and the font size it takes.
struct TFormattedComment {
    QString text;
    int fontSize = 15;
};
// Trimmed; a final period becomes a blank unless an "ecc." starts at character 40 or later.
TFormattedComment FormattaCommento(const QString& Text);

// The information strip under the question: the caption, and the HTML caption in its colour.
struct TInfoStrip {
    QString caption;
    QString html;
    QColor color;
};
// Kind "Domanda" shows the progress Text (and the Block in brackets), "Risposta" the Text in red,
// anything else the Text.
TInfoStrip ScriviInfoDomanda(const QString& Kind, const QString& Title, const QString& Text, const QString& Block);
