#pragma once

#include <QList>
#include <QString>

class ClientDataSet;

// One kind of question as the results window lists it.
struct TRigaRisultati {
    QString tipo;
    int disponibili = 0;
    int svolte = 0;
    int errate = 0; // for doubtful and error review: the questions still open
};

// The counts of a student archive the results window shows.
struct TSintesiRisultati {
    bool contato = false; // false: the archive was missing, closed or could not be counted
    QList<TRigaRisultati> righe;
    QString numSchede; // the exam-sheet counter, or "non disponibile"
};

// Counts the whole archive, every date and every record whatever the filter in force; the
// archive's filter and position are as they were afterwards.
TSintesiRisultati SintesiRisultati(ClientDataSet* archivio);

// What the caller's EntryContext means, in words.
QString DescrizioneEntryContext(int entryContext);
