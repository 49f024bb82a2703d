#pragma once

#include "core/Vocabulary.h"
#include "dataset/ClientDataSet.h"
#include "engine/DomandeEsame.h"
#include "engine/ShareOutage.h"
#include "engine/StudentSync.h"
#include "platform/FileStamp.h"
#include "students/StudentArchiveService.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// The question bank and the logged-in student's files behind the quiz form: the master of the
// current quiz mode (CdsMaster) with its topic list (the global ArrArgomenti), the student's
// question archive (CdsAllievo) and exam-sheet history (CdsStoricoSchede), and the sheet being
// taken. The quiz form owns one; the exam windows, the results and the school administration
// work on its data sets. Everything runs on the GUI thread.
//
// Failures are logged and shown as message boxes here and answered with false, so callers only
// decide whether to go on.
//
// The session also builds the files of students who are not logged in, for the students list
// (register it with setStudentArchiveService()).
class QuizSession final : public StudentArchiveService {
public:
    // What the windows and the neighbouring services plug in; an empty hook does nothing (or the
    // default named below).
    struct Hooks {
        // Loads master and topic list of a quiz mode: the login's routine, which also loads the
        // textbook. Empty: LoadMasterFilesForModeQuiz().
        std::function<bool(TModalitaQuiz)> initMasterFilesForModeQuiz;
        // The topic chooser rebuilds its buttons from ArrArgomenti (captions: TopicButtonCaption()).
        std::function<void()> topicsLoaded;
        // The topic chooser refreshes its buttons and bars from fresh counts in ArrArgomenti.
        std::function<void(TTipoSequenza typeSeq, bool disableFull)> topicsCounted;
        // Stick edition: the stick is still reachable; false when the student gave up, and then
        // nothing is saved.
        std::function<bool()> checkDriveConnect;
        // The quiz form clears its question and help panels.
        std::function<void()> pulisciInterfaccia;
        // The question audio takes the student's volume.
        std::function<void(int volume)> setQuizVolume;
        // The program's command line without the program name ("-rebuild" of the home edition).
        std::function<QStringList()> commandLineParameters;
    };

    QuizSession();
    ~QuizSession() override;
    QuizSession(const QuizSession&) = delete;
    QuizSession& operator=(const QuizSession&) = delete;

    Hooks hooks;

    // How long the notices of an incompatible archive stay (MessaggioAvviso's tDelay: below zero the
    // notice closes itself after that many milliseconds). Tests shorten them.
    struct NoticeDelays {
        int refusedOnClient = -6000;
        int beforeRebuild = 2500;
    };
    NoticeDelays noticeDelays;

    ClientDataSet& CdsMaster() { return m_master; }
    ClientDataSet* CdsAllievo() { return m_allievo.get(); }       // null until an archive is opened
    ClientDataSet* CdsStoricoSchede() { return m_storico.get(); } // null until a history is opened
    TArrDomandeEsame& ArrDomandeEsame() { return m_domandeEsame; }

    // --- Question master and topic list ------------------------------------------------------------
    // Opens a master file into CdsMaster; true when it holds at least one statement. A master whose
    // identifiers do not fit the history's answer list (MinIdMaster..MaxIdMaster) is refused.
    bool CaricaMaster(const QString& NomeDatabase);
    // Reads a topic list into ArrArgomenti, counting each topic's statements in CdsMaster; true when
    // at least one topic was read. The chooser's buttons are rebuilt in every case.
    bool CaricaArgomenti(const QString& NomeFileXml);
    // Counts, per topic of ArrArgomenti, the statements of an archive and those done in one sequence
    // kind (for doubtful and wrong ones: those still open), then lets the chooser refresh.
    void GetNumDomandePerArg(ClientDataSet* ADataSet, TTipoSequenza TypeSeq, bool DisableFull);
    // Master and topic list of a mode from PathMst, each falling back to PathPrg.
    bool LoadMasterFilesForModeQuiz(TModalitaQuiz mode);
    // What every change of quiz mode calls: the hook initMasterFilesForModeQuiz when set, else
    // LoadMasterFilesForModeQuiz().
    bool initMasterFiles(TModalitaQuiz mode);
    // The quiz mode whose master and topics initMasterFiles() last loaded; none before the first
    // load and after a failed one.
    std::optional<TModalitaQuiz> ModoMasterCaricato() const { return m_modoMaster; }

    // --- Student archive ---------------------------------------------------------------------------
    // Writes an archive file with the archive layout, with one record per master statement when
    // MasterFill is true; Unsynced for a file that is filled and saved again at once.
    bool MakeDataSet(const QString& NomeFileCds, ClientDataSet* DataSetMaster, bool MasterFill,
                     platform::Durability durability = platform::Durability::Synced);
    // Builds the student's archive anew from the master of the mode; CdsAllievo is left closed.
    bool CreaNuovoAllievo(int codice, TModalitaQuiz modo);
    // Opens the student's archive file into CdsAllievo.
    bool OpenArchivioAllievo(int codice, bool Build);
    // Loads the master of the mode, opens and checks the archive (rebuilding an incompatible one),
    // opens the history and reads and rewrites the custom record.
    bool ApriArchivioAllievo(int codice, bool Build, TModalitaQuiz modo);
    // Brings the session's changes to the student's files as they are now (StudentSync): true
    // when they are there; what cannot reach them waits on the station's disk.
    bool SaveDatabaseAllievo();

    // --- Exam-sheet history ------------------------------------------------------------------------
    // Replaces the student's history by an empty one; CdsStoricoSchede is left freed.
    bool CreaNuovoStorico(int codice);
    bool OpenArchivioStorico(int codice);
    bool SaveDatabaseStorico();

    // Reads (rwRead) or raises (rwWrite) the exam-sheet counter of the archive; rwWrite also appends
    // the history record of the sheet in ArrDomandeEsame (numDomande positions, TotErroriSk errors)
    // and saves archive and history, the archive first so that the counter it carries is never
    // behind the history (one delivery, StudentSync). Returns the sheet's number (after any another
    // station stored meanwhile), -1 on failure. The prefixes name the exam window in
    // the log lines and messages ("TFNewSim", "TFSimCde" ...): `prefissoConteggio` the first line
    // and the counter's failure, `prefissoStorico` the history's failure and the last line,
    // `prefissoMessaggioStorico` (when not empty) the history failure's message.
    int StoreSchedaEsame(TReadWrite Mode, int TotErroriSk, int numDomande, const QString& prefissoConteggio,
                         const QString& prefissoStorico, const QString& prefissoMessaggioStorico = QString());

    // A fresh archive on the master of `modo` and an empty history for a student, leaving the
    // session's master, archive and history as they are (the students list builds the files of
    // new students with it, the home edition a missing archive).
    bool creaArchiviAllievo(int codice, TModalitaQuiz modo) override;

    // --- Work waiting on the station ---------------------------------------------------------------
    // What could not reach the school's files waits in the station's own folder (PendingWorkStore)
    // and is delivered by the session's next save, when the student's archive is opened again, and
    // every RetryMs while any waits (from the program's start on).
    static constexpr int RetryMs = 15000;
    static constexpr int FirstRetryMs = 2000;
    // Another station's folder (tests run two stations in one process).
    void setStationStore(PendingWorkStore store);
    bool workWaitingOnStation() const;
    QString stationStoreFolder() const { return m_sync.store().folder(); }
    // What the student reads when he leaves while his own answers wait on the station; empty
    // when none wait.
    QString waitingWorkNotice() const;
    // The log line of a program that ends while work waits on the station; empty when none waits.
    QString waitingWorkAtEnd() const;
    // What a person leaving the program reads while work waits on the station; empty when none waits.
    QString waitingWorkAtExit() const;
    // Tries every work waiting now; what still cannot go waits for the next try.
    void deliverWaitingWork();

    // --- Custom record -----------------------------------------------------------------------------
    // rwRead fills InfoCustomAllievo from records 1..7 of an archive, rwWrite stores it there (posted,
    // not saved). True when the archive was open with a Data field and every step succeeded.
    bool ArkInfoCustomAllievo(ClientDataSet* ADataSet, TReadWrite Mode);

private:
    bool loadMaster(ClientDataSet& master, const QString& NomeDatabase);
    // How many statements of the master (of its view while it is filtered) carry each topic key.
    QHash<QString, int> statementsPerTopic();
    // Each topic of ArrArgomenti with its statements in the master and none done yet.
    void countStatements();
    bool writeEmptyStorico(int codice);
    bool saveStorico(ClientDataSet& history);
    // The session's archive and history brought to the files; the failure's lines start with the
    // caller's words.
    bool bringToFiles(const QString& reportedFile, const QString& logLine, const QString& userLine,
                      const QString& technicalLine);
    // The work waiting on the station for this archive, delivered before it is read.
    void deliverWaitingFor(const QString& archiveFile);
    // One work waiting in `file`, delivered (`own`: the session's archive of those files, if open);
    // on success the file goes and the log says so.
    bool deliverWaiting(const PendingWork& work, const QString& file, ClientDataSet* own, QString* error);
    void scheduleRetry(int delayMs);
    bool rebuildArchive(int codice, TModalitaQuiz& modo);
    bool stickReachable();
    void freeArchivio();
    void freeStorico();
    int raiseOrReadCounter(TReadWrite Mode, const QString& owner);

    ClientDataSet m_master;
    std::optional<TModalitaQuiz> m_modoMaster;
    // What the last successful loadings read, reused while their file stays unchanged so that a
    // login reads the master and the topic list once.
    platform::FileStamp m_masterStamp;
    struct LoadedTopics {
        platform::FileStamp stamp;
        int lingua = -1;
        TArrArgomenti topics;
    } m_loadedTopics;
    // The whole master's statements per topic key, kept for the state of its records they were
    // counted at: every login counts the topics of a master loaded once.
    struct TopicTotals {
        ClientDataSet::RecordsState state;
        QHash<QString, int> counts;
    };
    std::optional<TopicTotals> m_topicTotals;
    std::unique_ptr<ClientDataSet> m_allievo;
    std::unique_ptr<ClientDataSet> m_storico;
    TArrDomandeEsame m_domandeEsame;
    bool m_rebuilding = false;
    StudentSync m_sync;
    int m_codiceStorico = 0;    // whose history CdsStoricoSchede holds
    MergeReport m_lastDelivery; // of the last save that reached the files
    std::unique_ptr<QTimer> m_retry;
    ShareOutage m_shareOutage;
};

// A master or topic list file: in PathMst, or in PathPrg when PathMst has none of that name.
QString masterFolderFile(const QString& name);

// The caption of a topic button: five blanks and the first 45 characters of the title, with "..."
// when the title was longer.
QString TopicButtonCaption(const QString& testo);
