#pragma once

#include "core/Vocabulary.h"
#include "demo/DemoContent.h"

#include <QList>
#include <QString>

// What the demo tree holds per question master: the files the program looks for, how many
// statements each master must reach for the file checks to pass, and how its statements are
// spread over chapters and topics.
namespace demo {

enum class BlockStyle {
    Statements,      // blocks of several true/false statements sharing a stem
    Triplets,        // blocks of three statements, shown together (stem "¦" statement)
    OneTrueTriplets, // the same with exactly one true statement per block
};

struct DemoMaster {
    TModalitaQuiz mode = mqNone; // a quiz mode that uses the master
    QString fileName;
    QString topicsFile;
    int minRecords = 0;
    QList<int> chapters;
    ThemeFamily family = ThemeFamily::Base;
    bool translated = false; // carries the French, German and Slovenian columns
    BlockStyle style = BlockStyle::Statements;
};

// One entry per master file, in the order of the quiz modes.
const QList<DemoMaster>& demoMasters();
const DemoMaster* demoMasterFor(TModalitaQuiz mode);

struct DemoTopic {
    int chapter = 0;
    int theme = 0; // index into themes(family)
    QString indice;
    QString argomento;
    QString subArgomento;
};

// One topic per chapter, and more where a chapter would otherwise carry too many statements to
// stay varied; never more than the 31 topics a selection can hold.
QList<DemoTopic> topicsOf(const DemoMaster& plan);

// Road-sign figures: numbered from 1, a few per theme; the small tree draws one per theme.
QList<int> figuresOfTheme(ThemeFamily family, int theme, bool small);
int figureCount(bool small);
struct FigureOwner {
    ThemeFamily family = ThemeFamily::Base;
    int theme = 0;
};
FigureOwner figureOwner(int figure, bool small);

// The textbook packages: each holds one page per theme of its family, page n for theme n - 1.
struct DemoBook {
    QString fileName;
    QString title;
    ThemeFamily family = ThemeFamily::Base;
};
QList<DemoBook> demoBooks();

} // namespace demo
