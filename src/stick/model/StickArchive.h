#pragma once

#include "core/Vocabulary.h"
#include "dataset/FieldCopies.h"
#include "stick/model/KeyTypes.h"

#include <QDateTime>
#include <QString>

#include <functional>

class ClientDataSet;
class Field;
class QuizSession;
class RandomSource;

// Phase 1 of writing a student's stick, without the window: the archive of the questions the
// teacher assigned ("VTKnnnn.RKD", each record tagged with its kind letter and its school record)
// and "Allievo.dat", in the local image folder. The draws come from the student's school archive
// and the session's master; every progress step may stop the phase, and then nothing is saved.
class TStickArchive {
public:
    struct Studente {
        int codice = 0;
        QString cognome;
        QString nome;
        QString categoria;
        int lingua = 0;
    };

    TStickArchive(QuizSession& session, RandomSource& random);

    // Progress on 0..1000; answers true when the teacher asked to stop.
    std::function<bool(int posizione)> AvanzaProgresso;
    std::function<void(const QString& testo, bool errore)> MostraStato;
    int NumDomXScheda = 30;
    int posizione = 0; // the progress bar's position when the phase starts

    // Deletes the old archives of the folder, builds the new one and "Allievo.dat". NomeArchivio
    // gets the archive's name. False on any failure or stop.
    bool MakeKeyArchive(const QString& Cartella, ClientDataSet& archivioScuola, const Studente& s,
                        const TArrDomkeySeq& ArrDomkeySeq, int NumDomTot, QString& NomeArchivio);
    bool CreaArchivioKeyCustom(const QString& NomeFile, ClientDataSet& archivioScuola, const Studente& s,
                               const TArrDomkeySeq& ArrDomkeySeq, int NumDomTot);
    // One record of the master question IdMaster, of kind TipoSeq, from school record nRec; a
    // doubtful or wrong one is dated `adesso`.
    bool AggiungiDomandaKey(ClientDataSet& archivio, int IdMaster, int nRec, TTipoSequenza TipoSeq,
                            const QDateTime& adesso);

private:
    // The fields a question is copied through, looked up by name once per archive rather than a
    // dozen times for every question. Valid while neither data set is loaded again. The master's
    // statements (their Blocco, Capitolo, Indice, Difficolta, Domanda, Risposta) are found by Id
    // and copied in one pass once every question is in: the questions lie anywhere in the master.
    struct Fields {
        Fields(ClientDataSet& master, ClientDataSet& archivio);
        FieldCopies fromMaster;
        Field& idMaster;
        Field& tagSk;
        Field& tagRc;
        Field& dtDubbie;
        Field& rsDubbie;
        Field& dtErrori;
        Field& rsErrori;
    };

    bool append(Fields& fields, ClientDataSet& archivio, int IdMaster, int nRec, TTipoSequenza TipoSeq,
                  const QDateTime& adesso);
    bool avanza(double p);
    void stato(const QString& testo, bool errore);

    QuizSession& m_session;
    RandomSource& m_random;
};
