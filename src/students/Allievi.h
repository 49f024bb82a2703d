#pragma once

#include "core/Vocabulary.h"
#include "platform/FileStamp.h"
#include "students/DettaglioAllievo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class AllieviGrid;
struct LingueLette;
struct MediaErroriLetta;
struct REC_ALL;
class StudentsListLock;

// The students list "Allievi.rec" of the school: its operations keep each student's personal
// files (question archive and exam-sheet history) in step with it and fill the register's grid. Failures are logged and
// shown here; callers only learn whether to go on.
//
// Operations on other students than the logged-in one never touch the session: InfoCustomAllievo,
// IdLingua, CodiceAllievo and the quiz form's open archive stay as they were.
class TrkAllievi {
public:
    // PathStu + "Allievi.rec" when that file exists, else empty (reported unless Silent).
    QString GetFileArchivioStu(bool Silent) const;

    // --- The list and the personal files ---------------------------------------------------------
    // Chooses the code and the record of a new student and puts the code into dettaglio.Codice.
    // With WriteFile the record is written from the detail and the student's archives are built for
    // the mode, all or nothing: when the archives or the custom record cannot be written the list
    // is put back as it was. The new code, or 0 on failure (reported here; also when no code of
    // 1..9999 is free).
    int InsertNuovoAllievo(bool WriteFile, TModalitaQuiz ModoQuiz, DettaglioAllievo& dettaglio);
    // A confirmed insert, as the register and the tools make it: InsertNuovoAllievo writing, then
    // SalvaModificheArchivio(true), as one step. When the save fails the insert is taken back
    // (the record's slot as it was, the new student's files removed), so that a retry does not
    // add him twice. The new code, or 0 on failure (reported here).
    int addStudent(TModalitaQuiz ModoQuiz, DettaglioAllievo& dettaglio);
    // Rewrites record RecordNum (clamped to the list) from the detail where the detail differs
    // from grid row RowIndex, updates that row and the student's custom record. CodiceAll has 4
    // characters and must be the record's code: otherwise nothing changes, the failure is reported
    // and the result is false. List and archive change together or not at all, across a crash too
    // (students/StudentFilesChange.h); a student without an archive gets the list's change alone
    // and the result false.
    bool EditRecordAllievo(int RowIndex, int RecordNum, const QString& CodiceAll, TModalitaQuiz ModoQuiz,
                           const DettaglioAllievo& dettaglio, AllieviGrid& GrAllievi);
    // A confirmed edit, as the register and the tools make it, in one step: with newArchives (a
    // new category) the student's archives give way to fresh ones of ModoQuiz, otherwise a
    // missing or unreadable one is built (CheckAndMakeAllievo); then EditRecordAllievo and the
    // save that follows it (compaction, "Allievi.xxx", safety copy "Allievi1.rec"). On any
    // failure, and after a crash at any moment, the list, its copies and the student's files are
    // as they were, byte for byte (reported here). Without a registered engine (the tools) no
    // archive is built: a student without one gets the list's change only.
    bool editStudent(int RowIndex, int RecordNum, const QString& CodiceAll, TModalitaQuiz ModoQuiz, bool newArchives,
                     const DettaglioAllievo& dettaglio, AllieviGrid& GrAllievi);
    // Marks the active student of this 4-character code deleted and deletes his personal files.
    bool CancellaAllievo(const QString& CodDaCanc);
    // Drops the deleted records when asked, then refreshes the safety copy "Allievi1.rec". On any
    // failure "Allievi.rec" is left as it was.
    bool SalvaModificheArchivio(bool EliminaCancellati);
    // Makes sure the student's question archive opens: a missing one is built for the mode; an
    // unreadable one is first kept aside with its history (see ArchiviMessiDaParte), and when it
    // cannot be moved nothing is built and the result is false.
    bool CheckAndMakeAllievo(const QString& CodiceAllievo, TModalitaQuiz ModoQuiz);
    // A new question archive and an empty exam-sheet history for the code.
    bool CreaArchivioAllievo(int NewAllievo, TModalitaQuiz ModoQuiz);

    // --- The register's grid ----------------------------------------------------------------------
    // Fills rows 1.. with the active students in file order; their number, -1 when the list cannot
    // be read, 0 (grid untouched) when it is missing.
    int CaricaAllieviInGriglia(AllieviGrid& GrAllievi);
    // Columns 4..6 of the row from the student's exam-sheet history: sheets, average errors per
    // sheet of the licence kind, judgement; "-", "-", "Non valutabile" without sheets (false).
    // *letto, when asked, is the stamp of the history read (of nothing when there is none to read).
    bool LeggiMediaErrori(const QString& CodiceAllievo, int RowIndex, const QString& CatPatente, bool onlyLast15,
                          AllieviGrid& GrAllievi, platform::FileStamp* letto = nullptr);
    // Columns 9 and 10 of the row from the student's question archive; false when it cannot be read.
    // *letto as above, for the archive.
    bool LeggiSlLinguaggi(const QString& CodiceAllievo, int RowIndex, AllieviGrid& GrAllievi,
                          platform::FileStamp* letto = nullptr);
    // The two above in two steps: what was read of the file named, read anywhere (a worker
    // thread), shown in the row and its faults logged and reported here, on the window thread.
    bool MostraMediaErrori(const MediaErroriLetta& letta, const QString& nomeStorico, int RowIndex,
                           const QString& CatPatente, AllieviGrid& GrAllievi);
    bool MostraLinguaggi(const LingueLette& lette, const QString& CodiceAllievo, const QString& nomeArchivio,
                         int RowIndex, AllieviGrid& GrAllievi);

private:
    // What the last insert changed, for addStudent to take it back.
    struct InsertedStudent {
        int slot = 0;
        QByteArray record;     // as written
        QByteArray slotBefore; // the deleted record it took the place of; empty when appended
        QStringList newFiles;  // the personal files it made
    };
    bool takeBackInsert(const InsertedStudent& inserted);

    std::optional<InsertedStudent> m_lastInsert;

    enum class Edit { Record, Confirmed };
    bool modificaAllievo(int RowIndex, int RecordNum, const QString& CodiceAll, TModalitaQuiz ModoQuiz,
                         bool newArchives, const DettaglioAllievo& dettaglio, AllieviGrid& GrAllievi, Edit edit);

    static void WriteRecAllFromEdits(const QString& Codice, REC_ALL& Rec, DettaglioAllievo& dettaglio,
                                     TInfoCustomAllievo& info);
    bool RwInfoCustomAllievo(const QString& CodiceAllievo, TReadWrite Mode, TInfoCustomAllievo& info);
    // Moves an archive that does not load, and its history, aside; false when they stay in place.
    static bool conservaArchiviIllegibili(int codice, const QString& nomeArchivio, const QString& causa);
    // Takes the list's lock for a writer and finishes a change a crash cut short; when another
    // station keeps the lock, or that change cannot be finished, reports the writer's own failure
    // and gives false.
    static bool bloccaElenco(StudentsListLock& blocco, const QString& operazione, const QString& nomeArchivio,
                             const QString& messaggio);
    // Logs "TrkAllievi.<operazione>() > <passo> - Eccezione: <causa>" and shows the user's line
    // with the technical line "TrkAllievi.<operazione>() - <passo> - <causa>".
    static void segnalaErrore(const QString& operazione, const QString& passo, const QString& causa,
                              const QString& messaggio);
};

extern TrkAllievi rkAllievi;
