#pragma once

#include "platform/FileStamp.h"
#include "students/InfoCustomRecord.h"
#include "students/MediaErroriSchede.h"

#include <QString>

// What the register reads from one student's history and question archive, read without the
// program's state, the grid or the log: a big school's students are read many at once, off the
// window thread, and what each read found is shown and logged afterwards on the window thread,
// in the list's order (TrkAllievi::MostraMediaErrori, TrkAllievi::MostraLinguaggi).

struct MediaErroriLetta {
    enum class Esito {
        Letta,
        SenzaStorico, // no history file: a student who never took a sheet
        Illegibile,   // `errore` says why
        Vuota,
        SenzaErrori, // no ErrScheda field, or the sheets cannot be ordered; `errore` says why
    };
    Esito esito = Esito::SenzaStorico;
    QString errore;
    int schede = 0; // sheets in the history
    TErroriUltimeSchede ultime;
    platform::FileStamp stamp; // of the history read, of nothing when none could be read
};

struct LingueLette {
    LetturaInfoCustom esito = LetturaInfoCustom::ArchivioIllegibile;
    LingueAllievo lingue;
    QString errore;
    platform::FileStamp stamp; // of the archive read, of nothing when it could not be read
};

// The newest sheets the register averages, from the results chart's option: 15 when it holds no
// usable number.
int SchedePerMediaDaOpzione(const QString& PResultDomXpagGrph);

// The newest `massimo` sheets of a history file (every one of them when `massimo` is 0 or less).
MediaErroriLetta LeggiMediaErroriDaFile(const QString& nomeStorico, int massimo);
LingueLette LeggiLingueDelRegistro(const QString& nomeArchivio);
