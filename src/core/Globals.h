#pragma once

#include "core/FormatSettings.h"
#include "core/Vocabulary.h"

#include <QDateTime>
#include <QStringList>

// The program's state lives in a few named objects, each with its own header: the installation's
// folders (installPaths(), core/InstallPaths.h), the logged-in student and the sequence under way
// (studentSession(), core/StudentSession.h) and the display (displayState(), core/DisplayState.h).
// What is left here belongs to none of them.

extern TOperateModes OperateMode;  // how this installation runs: from the options and the command line
extern TAppOperation AppOperation; // the long operation under way, so that no other one starts
// 0 off, 1 allowed, 2 active: every exam lasts 2 minutes and developer controls show.
extern quint8 StatoDebug;
extern bool DbInXml;     // also save student data sets as an XML copy (debug window)
extern bool BassAvviato; // the audio output was found and started at the first show

// The value of an empty date: 1900-01-01 12:00.
extern const QDateTime DataNulla;

// The working chapter list of a scheme (the ArrCapitoliEsame_XX of the scheme XX), filled from the
// scheme and shuffled before each sheet.
QStringList& chapterArray(ChapterScheme scheme);

// Sets every variable above and the named objects to their start values; PathPrg becomes the
// executable's folder when the application object exists.
void InitGlobals();
// The same, for tests: one call gives every test the state of a fresh start.
void ResetGlobalsForTesting();
