#pragma once

#include "core/Vocabulary.h"
#include "engine/ConteggioDomande.h"
#include "results/model/ResultModes.h"
#include "results/model/ResultsSummary.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class ClientDataSet;
struct TCampioniRisultati;

// What the results window is showing when it recounts.
struct TRichiestaRicalcolo {
    TResultModes GrResultMode = rmEsame;
    int tipoIndice = trSchedeEsame; // the kind selector
    QDateTime SogliaTimeline;       // answers and sheets older than this are not counted
    TModalitaQuiz modo = mqAuto;
    int NumDomXScheda = 30;
};

struct TEsitoRicalcolo {
    bool contato = false; // false: the archive was missing or closed, or the count failed
    TConteggiRisultati conteggi;
    QString sintesi;                 // the counts panel's caption
    QList<TRigaArgomento> argomenti; // the topic list
};

// The count the recount runs; the question counts of the engine unless a caller brings its own.
using TContaDomande = std::function<bool(ClientDataSet*, TConteggioDomande&, const QDateTime&)>;

// Everything the results window shows that comes from the student's archive and history: the
// counts since the threshold (every record, whatever the archive's filter), the history's sheets
// into the samples, in the statistics mode the groups of normal and difficult answers, the
// summary and the topic lines. The archive's filter switch and callback, index and position are
// as they were afterwards, also when the count fails.
TEsitoRicalcolo RicalcolaRisultati(ClientDataSet* archivio, ClientDataSet* storico,
                                   const TRichiestaRicalcolo& richiesta, TCampioniRisultati& campioni,
                                   const TContaDomande& conta = ConteggioDomande);
