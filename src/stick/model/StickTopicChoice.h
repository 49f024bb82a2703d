#pragma once

#include "core/Vocabulary.h"
#include "stick/model/KeyTypes.h"

#include <QString>

#include <functional>

class TStickAssignment;

// What the topics window answers: the topics chosen ({0} alone when it was cancelled) and the
// questions they hold.
struct TArgomentiScelti {
    TTopicSet argomenti;
    int numero = 0;
};

// Choosing the topics of one kind of a stick through the topics window, without the window. While
// the window is open the order in force is the stick's, so the window counts what the student has
// available of the kind; afterwards the order comes back whatever happened.
class TStickTopicChoice {
public:
    // Shows the topics window for sequence kind `tipo`, starting from `iniziali`, warning above
    // `massimo` questions. May throw: the failure is reported and nothing is chosen.
    std::function<TArgomentiScelti(TTipoSequenza tipo, TTopicSet iniziali, int massimo)> MostraScelta;
    std::function<void(const QString& testo, bool errore)> MostraStato;

    // Kind k of the assignment gets the chosen topics and their questions, cut to `massimo` (the
    // track bar's maximum). True when topics were chosen; when the window was cancelled or failed
    // the kind is emptied (no questions, no topics) and the answer is false.
    bool Scegli(TStickAssignment& assegnazione, TKeySeq k, int massimo);
};
