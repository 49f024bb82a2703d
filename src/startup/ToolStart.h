#pragma once

#include <QString>

class QTextStream;

// The start of a command-line tool on a school's data, as the program's own start: the students
// folder and the archives folder become the program's (installPaths().PathStu and PathAll) and are
// cleared of what a crash, a kill or a power cut left there (StartupSweep.h) before the tool reads
// or writes anything. The teacher's notice of a restore cut short, finished or undone now, goes to
// `err`, each line after "<tool>: ".
void startToolOnFolders(const QString& tool, const QString& studentsFolder, const QString& archivesFolder,
                        QTextStream& err);

// The same for the data tree of a file that lies in the tree's "Allievi/" or "Schede/" folder, the
// layout the tools take ("<tree>/Allievi/Allievi.rec", "<tree>/Schede/NQA0001.RKD"). A file
// elsewhere belongs to no tree the tool knows: false, and nothing is done.
bool startToolOnTreeOf(const QString& tool, const QString& file, QTextStream& err);
