#pragma once

#include <QString>

// The demo data tree: a complete installation of invented contents for every quiz mode.
//
//   <root>/                  masters (*.RKD) and topic lists (ARG*.XML)
//   <root>/Signal/           road-sign figures "<n>.JPG"
//   <root>/Book/             textbook packages
//   <root>/Allievi/          students list "Allievi.rec"
//   <root>/Schede/           the students' question archives and exam-sheet histories; student
//                            0001's come with more work done (not in the small tree)
//   <root>/Program/          the school server: settings "Vantorigo.xml" and "Signal.pim", beside
//                            the executable; the folder the stations share
//   <root>/Client/Program/   a client station of the same school: its own settings and log (a
//                            station runs from a folder named "Program")
//   <root>/Video/Explain/    comment clips of the first car statements, when ffmpeg is installed
//   <root>/Photo/            help photos "<n>.RKP" of the first statements of every master
//   <root>/Audio/            spoken questions and comments of the first car statements, when
//                            espeak-ng and oggenc are installed
//   <root>/Program/rk_cross.cds, Crosshlp.txt   the crossroads table and help texts
//   <root>/Cross/            the crossroads clips "Crs<n>.RKA", when ffmpeg is installed
//   <root>/Html, Backup/     empty
namespace demo {

struct DemoTreeOptions {
    bool small = false; // a few statements per topic, tiny pictures and no clips, for tests
};

// The question data alone: masters, topic lists, figures, the road-sign package and textbooks.
bool buildDemoData(const QString& root, const DemoTreeOptions& options, QString* error);

// The whole installation in a missing folder or one without files (empty sub-folders are fine); a
// folder holding any file is refused, so a tree in use (with students' archives) is never overwritten.
bool buildDemoTree(const QString& root, const DemoTreeOptions& options, QString* error);

// Statements per topic of a master in the small tree.
inline constexpr int SmallStatementsPerTopic = 6;

} // namespace demo
