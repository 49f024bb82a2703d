#pragma once

#include "core/Vocabulary.h"

// What the program knows of the logged-in student and the sequence under way: set at login, by the
// topic chooser and by the stick window, read by the engine and the windows. Each member holds its
// start value from construction on.
struct StudentSession {
    int CodiceAllievo = 0;              // code of the logged-in student
    TModalitaQuiz ModoQuiz = mqAuto;    // quiz mode of the logged-in student
    int IdLingua = 0;                   // 0..3: column of the four-language texts and of NomiLingue
    bool ArchivioAllievoAperto = false; // the logged-in student's archive is open
    TInfoCustomAllievo InfoCustomAllievo;
    TArrArgomenti ArrArgomenti;     // topic list of the current quiz mode
    TTopicSet ArgomentiSelezionati; // topics chosen for the current sequence
    TTipoSequenza TipoSequenza = tsNulla;
    TTipoOrdineSq TipoOrdineSq = toNulla;
    int NumDomandeKey = 1;  // question count / 30 from the stick student file
    TTopicSet ArgomentiKey; // topic set from the stick student file
};

// The program's one session.
StudentSession& studentSession();
