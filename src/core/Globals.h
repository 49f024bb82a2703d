#pragma once

#include "core/FormatSettings.h"
#include "core/InstallPaths.h"
#include "core/Vocabulary.h"
#include "platform/Display.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <Qt>

// The program-wide state every window reads and writes. Each variable holds its start value from
// static initialisation on; InitGlobals() sets them again once the application object exists (the
// program folder needs it), and tests return to the same state with ResetGlobalsForTesting().

extern TModalitaQuiz ModoQuiz;               // quiz mode of the logged-in student
extern TvtScreenMode vtScreenMode;           // layout every window follows
extern platform::DisplayMode ModoGrCorrente; // display mode saved before a resolution change
extern bool AutoResumeResolution;            // restore the saved display mode at exit and on minimise
extern int IdLingua;                         // 0..3: column of the four-language texts and of NomiLingue

extern int CodiceAllievo;          // code of the logged-in student
extern bool BassAvviato;           // the audio output was found and started at the first show
extern bool ArchivioAllievoAperto; // the logged-in student's archive is open
extern TOperateModes OperateMode;
extern TArrArgomenti ArrArgomenti;     // topic list of the current quiz mode
extern TTopicSet ArgomentiSelezionati; // topics chosen for the current sequence
extern TTipoSequenza TipoSequenza;
extern TTipoOrdineSq TipoOrdineSq;
extern int NumDomandeKey;      // question count / 30 from the stick student file
extern TTopicSet ArgomentiKey; // topic set from the stick student file
extern bool DbInXml;           // also save student data sets as an XML copy
extern TInfoCustomAllievo InfoCustomAllievo;
extern Qt::CursorShape SaveCursor; // cursor saved while a long operation shows the hourglass
extern QDateTime DataNulla;        // value of an empty date: 1900-01-01 12:00
extern TAppOperation AppOperation;
// 0 off, 1 allowed, 2 active: every exam lasts 2 minutes and developer controls show.
extern quint8 StatoDebug;

// Working chapter arrays, filled from their scheme and shuffled before each sheet.
extern QStringList ArrCapitoliEsame_AB;
extern QStringList ArrCapitoliEsame_CG;
extern QStringList ArrCapitoliEsame_AM;
extern QStringList ArrCapitoliEsame_S1;
extern QStringList ArrCapitoliEsame_S2;
extern QStringList ArrCapitoliEsame_S3;
extern QStringList ArrCapitoliEsame_S4;
extern QStringList ArrCapitoliEsame_S5;
extern QStringList ArrCapitoliEsame_S6;
extern QStringList ArrCapitoliEsame_S7;
extern QStringList ArrCapitoliEsame_Q1;
extern QStringList ArrCapitoliEsame_Q2;
extern QStringList ArrCapitoliEsame_Q3;
extern QStringList ArrCapitoliEsame_Q4;
extern QStringList ArrCapitoliEsame_C1;
extern QStringList ArrCapitoliEsame_C2;
extern QStringList ArrCapitoliEsame_C3;
extern QStringList ArrCapitoliEsame_C4;
extern QStringList ArrCapitoliEsame_C5;
extern QStringList ArrCapitoliEsame_KB;
extern QStringList ArrCapitoliEsame_RA;
extern QStringList ArrCapitoliEsame_RB;
extern QStringList ArrCapitoliEsame_R0;
extern QStringList ArrCapitoliEsame_RC;
extern QStringList ArrCapitoliEsame_RD;
extern QStringList ArrCapitoliEsame_RM;
extern QStringList ArrCapitoliEsame_RP;

// The working array of a scheme (ArrCapitoliEsame_AB for ChapterScheme::AB, ...).
QStringList& chapterArray(ChapterScheme scheme);

// Sets every variable above and the installation's folders to their start values; PathPrg becomes
// the executable's folder when the application object exists.
void InitGlobals();
// The same, for tests: one call gives every test the state of a fresh start.
void ResetGlobalsForTesting();
