#pragma once

#include "core/Vocabulary.h"
#include "engine/ArchiveReset.h"

#include <QList>
#include <QString>

#include <functional>

class TSituazioneAllievi;

// Deleting students and resetting their archives from the register, without its window. Rows count
// from 1 and come in the order the teacher selected them.
class TEliminaAzzeraAllievi {
public:
    struct Hooks {
        // The topic chooser of a reset by topic.
        TResetHooks sceltaArgomenti;
        // One student's reset; empty: ResetArchivioAllievo below.
        std::function<bool(const QString& codice, TTipoSequenza tipo, TModalitaQuiz modo, bool perArgomento)>
            resetArkAllievo;
    };

    explicit TEliminaAzzeraAllievi(TSituazioneAllievi& situazione) : m_situa(situazione) {}

    Hooks hooks;

    // Asks, deletes each student with his files, names in one box those that could not be removed,
    // rewrites the list and reloads the register.
    void TbDelClick(const QList<int>& righe);
    // Asks, then resets the students in turn, stopping at the first that fails (the error colours
    // and cue then, no reload). True when every reset asked for succeeded, or nothing was asked.
    bool ResetArchivi(const QList<int>& righe, TTipoSequenza TipoSequenza, bool PerArgomento);

    // "l'allievo con il codice 0003 non è stato rimosso", "gli allievi 0001, 0002 e 0003 non sono
    // stati rimossi", in the sentence the register shows.
    static QString TestoNonRimossi(const QStringList& codici);

private:
    bool resetAllievo(const QString& codice, const QString& categoria, TTipoSequenza tipo, bool perArgomento);

    TSituazioneAllievi& m_situa;
};

// Resets a student who is not the logged-in one on a session of its own: the quiz form's session,
// the topic list, the quiz mode and the logged-in student's facts are as before afterwards.
bool ResetArchivioAllievo(const QString& codice, TTipoSequenza tipo, TModalitaQuiz modo, bool perArgomento,
                          const TResetHooks& scelta);
