#pragma once

#include "core/Vocabulary.h"

#include <QString>

#include <functional>

class ClientDataSet;
class QuizSession;

// What the reset asks of the topic chooser; an empty hook counts as a chooser that could not open.
struct TResetHooks {
    // Shows the topic chooser modally, without preselection and in reset mode, on the archive being
    // reset (the topics with answers of the kind are available). Returns its ArgomentiScelti: empty
    // for "OK" with nothing chosen, the set of element 0 alone for "Annulla".
    std::function<TTopicSet(ClientDataSet& TempDataset, TTipoSequenza TempTipoSeq)> sceltaArgomenti;
    // Home editions, before the archive opens again: the chooser drops its preselection.
    std::function<void()> azzeraPreselezione;
};

// Starts a kind of practice again for the student CdAllievo (a number above 0): erases the answers
// of TipoSeq (tsNormale, tsDifficile, tsDubbia, tsEsame) in the whole archive or, with PerArgomento,
// in the topics chosen; tsEsame also empties the exam-sheet history and its counter. tsAll rebuilds
// the archive and the history from the master of ModoQuiz and opens them in the session. True on
// success; failures are logged and shown.
bool ResetArkAllievo(QuizSession& session, const QString& CdAllievo, TTipoSequenza TipoSeq, bool PerArgomento,
                     TModalitaQuiz ModoQuiz, const TResetHooks& hooks);

// Erases the answers of TipoSeq in the archive file NomeFileCds (with PerArgomento only in the
// topics chosen) and saves it. True when at least one record was taken, or when topics were asked
// for and none was chosen. In the home editions the session's open archive is saved and closed
// first and opened again afterwards.
bool ResetPerSequenze(QuizSession& session, const QString& NomeFileCds, TTipoSequenza TipoSeq, bool PerArgomento,
                      TModalitaQuiz ModoQuiz, const TResetHooks& hooks);
