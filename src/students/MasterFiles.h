#pragma once

#include "core/Vocabulary.h"

#include <QString>

#include <functional>

class TJfPkgImages;

// How the quiz form takes a master question database and a topic list, by full file name.
struct MasterFileLoaders {
    std::function<bool(const QString& file)> caricaMaster;
    std::function<bool(const QString& file)> caricaArgomenti;
};

// A file of the data tree: in `folder`, or in PathPrg when `folder` has none of that name.
QString fileWithProgramFallback(const QString& folder, const QString& name);

// Loads the master and topic list of a quiz mode (from PathMst, falling back to PathPrg) and its
// textbook into `libro` (from PathLib, falling back to PathPrg). A mode without files, a missing
// masters folder or a master or topic list that does not load gives False; so does a missing
// book, except for a mode that has no book and the modes whose book is only a help.
bool InitMasterFilesForModeQuiz(TModalitaQuiz mode, const MasterFileLoaders& loaders, TJfPkgImages& libro);
