#pragma once

#include "core/Vocabulary.h"
#include "dataset/ClientDataSet.h"

#include <QString>

#include <functional>

class QuizSession;

// Which questions of the student archive a sequence may use, and in which order.

// Indexes made on demand by the sequences that need an order of their own.
inline constexpr char NomeIndiceNRec[] = "Indice_nRec";            // master order, on IdMaster
inline constexpr char NomeIndiceDifficolta[] = "IndiceDifficolta"; // hardest first, on Difficolta

// The archive's date and result fields of a sequence kind ("dtNormali"/"rsNormali" ...); empty for
// the kinds that record nothing of their own.
QString CampoDataSequenza(TTipoSequenza TipoSeq);
QString CampoRisultatoSequenza(TTipoSequenza TipoSeq);

// The student archive's record filter for the current TipoSequenza, TipoOrdineSq, OperateMode and
// selected topics. It reads nothing else, so every copy of an archive (results, stick window) can
// install it. `Accept` arrives true.
void OnFilterRecordAllievo(ClientDataSet& DataSet, bool& Accept);
// Everything that filter reads besides the record, for ClientDataSet::SetFiltered(on, inputs): a
// caller that switches it on many times over an unchanged archive has each record tested once.
// Whatever the filter comes to read must be added here too.
QByteArray studentFilterInputs();
// Whether that filter passes every record for the current session, reading none (an exam sequence
// outside the stick edition, not by topic): a caller may leave it off, with the same view.
bool studentFilterPassesEveryRecord();

// Makes the index NameIndex current, creating it on FieldIndex with Options the first time, and
// goes to the first record. False with the data set's ErrorString() when the index cannot be made.
bool OrdinaPer(ClientDataSet& ADataSet, const QString& NameIndex, const QString& FieldIndex,
               ClientDataSet::IndexOptions Options);

// What the quiz form does around the preparation of a sequence; an empty hook does nothing (an
// empty chooser chooses nothing).
struct TFiltriHooks {
    // Shows the topic chooser modally and returns the topics chosen (empty: none, or closed).
    std::function<TTopicSet()> sceltaArgomenti;
    // Clears the figure and the question panels before the chooser shows.
    std::function<void()> pulisciDomanda;
    // The results button becomes available (sequences not restricted to chosen topics).
    std::function<void()> abilitaStatistiche;
    std::function<void()> gotoMenuGenerale;
    std::function<void()> clearInterfaccia;
    // The exam dispatcher, for exam sequences.
    std::function<void()> avviaSimulazioneEsame;
};

// Prepares the session's student archive for TipoSequenza and TipoOrdineSq: asks for the topics of
// a by-topic practice, orders and filters the archive, and hands an exam sequence to the dispatcher.
// True when the sequence may start; a failure is logged and shown.
bool PredisponiFiltri(QuizSession& session, const TFiltriHooks& hooks);
