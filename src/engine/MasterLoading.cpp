/*
 * Loads the question master and the topic list of a quiz mode and fills the session's topics with
 * total and done counts. initMasterFiles goes through a hook or LoadMasterFilesForModeQuiz, which
 * calls CaricaMaster and then CaricaArgomenti; the order matters, because the topics are counted
 * from the master open at that moment. File stamps spare both a second reading of an unchanged
 * file. GetNumDomandePerArg replaces the same counts with those of an archive.
 */
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "engine/QuizSession.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "engine/Filtri.h"
#include "engine/SessionReport.h"
#include "platform/PathMap.h"
#include "settings/XmlIni.h"
#include "students/QuizFiles.h"
#include "toolbox/ToolsText.h"
#include "toolbox/XmlCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace {

// Topic indexes therefore run from 0 to 30 and use elements 1 to 31.
constexpr int MaxTopics = 31; // topic selections are 32-bit sets whose element n is topic n - 1
constexpr int TopicCaptionLength = 45;

const QString MasterUserLine = QStringLiteral("Attenzione, impossibile accedere al database master.");
const QString TopicsMissingUserLine = QStringLiteral("Attenzione, impossibile accedere alla lista degli argomenti.");
const QString TopicsUnreadableUserLine = QStringLiteral("Attenzione, impossibile accedere alla lista argomenti.");

// Why a loaded master cannot serve the student files, or nothing when it can: every identifier
// must fit the four characters of the history's answer list.
std::optional<QString> unusableIdentifiers(ClientDataSet& master) {
    // Fetched once; the same Field gives the value of whichever record the cursor is on.
    Field* id = master.FindField(QStringLiteral("Id"));
    if (!id)
        return QStringLiteral("il campo Id non esiste");
    // An empty master has no bad identifier and passes here; loadMaster turns it down afterwards
    // by its record count.
    for (master.First(); !master.Eof(); master.Next()) {
        const int value = id->AsInteger();
        // Null is tested on its own, so a blank Id is refused whatever number it converts to.
        if (id->IsNull() || value < MinIdMaster || value > MaxIdMaster)
            return QStringLiteral("Id %1 non valido alla domanda n. %2: sono ammessi solo Id da %3 a %4")
                .arg(id->AsString())
                .arg(master.RecNo())
                .arg(MinIdMaster)
                .arg(MaxIdMaster);
    }
    // The check has run the cursor to the end; a usable master is handed back on its first
    // statement.
    master.First();
    return std::nullopt;
}

// How many statements of the master's view carry each topic key.
QHash<QString, int> countPerTopic(ClientDataSet& master) {
    // A closed master gives an empty table, which countStatements reads as 0 for each topic.
    QHash<QString, int> counts;
    if (!master.Active())
        return counts;
    Field& indice = master.FieldByName(QStringLiteral("Indice"));
    // The count moves the cursor of the session's own master, so the place is noted first and
    // restored before the controls are enabled again.
    const ClientDataSet::Bookmark where = master.GetBookmark();
    master.DisableControls();
    for (master.First(); !master.Eof(); master.Next())
        ++counts[indice.AsString()];
    if (master.BookmarkValid(where))
        master.GotoBookmark(where);
    master.EnableControls();
    return counts;
}

QString topicSection(int index) {
    // Keeps two digits: 7 becomes "007" and then "07", 12 becomes "0012" and then "12".
    return QStringLiteral("Argomento_") + (QStringLiteral("00") + QString::number(index)).right(2);
}

// Whether an archive record counts as done in a kind: answered, and for doubtful and wrong
// questions still open.
bool isDone(ClientDataSet& archive, TTipoSequenza typeSeq) {
    const bool stillOpen = typeSeq == tsDubbia || typeSeq == tsErrore;
    // Chooses whose date and result fields are read. A kind outside these three, such as the exam,
    // is read from the normal ones.
    const TTipoSequenza kind = stillOpen || typeSeq == tsDifficile ? typeSeq : tsNormale;
    if (!TrkToolsText::DateTimeValido(archive.FieldByName(CampoDataSequenza(kind)).Value()))
        return false;
    return !stillOpen || TrkToolsText::BooleanFalso(archive.FieldByName(CampoRisultatoSequenza(kind)).Value());
}

} // namespace

QString masterFolderFile(const QString& name) {
    // The masters folder wins over the program folder. The second path is returned without a test
    // for existence, so the loaders must still check it.
    const QString inMasters = platform::PathMap::resolveFile(installPaths().PathMst, name);
    return QFileInfo::exists(inMasters) ? inMasters : platform::PathMap::resolveFile(installPaths().PathPrg, name);
}

QString TopicButtonCaption(const QString& testo) {
    const QString blanks(5, QLatin1Char(' '));
    // 45 characters stay whole; 46 are cut to 45 and gain the dots, which makes 53 with the five
    // blanks.
    if (testo.size() > TopicCaptionLength)
        return blanks + testo.left(TopicCaptionLength) + QStringLiteral("...");
    return blanks + testo;
}

QHash<QString, int> QuizSession::statementsPerTopic() {
    // A filtered view gives counts that hold for that filter only, so they are neither stored nor
    // answered from the stored totals.
    if (!m_master.Active() || m_master.Filtered())
        return countPerTopic(m_master);
    const ClientDataSet::RecordsState state = m_master.CurrentRecordsState();
    // The stored totals hold as long as the records state they were taken from is unchanged;
    // otherwise the master is walked again.
    if (!m_topicTotals || m_topicTotals->state != state)
        m_topicTotals = TopicTotals{state, countPerTopic(m_master)};
    return m_topicTotals->counts;
}

// Sets both counts of each topic, so nothing of an earlier count remains. The master gives totals
// only, hence 0 done.
void QuizSession::countStatements() {
    const QHash<QString, int> totals = statementsPerTopic();
    for (TArgomento& topic : studentSession().ArrArgomenti) {
        topic.RecordTotali = totals.value(topic.Indice, 0);
        topic.RecordSvolti = 0;
    }
}

bool QuizSession::CaricaMaster(const QString& NomeDatabase) {
    // Taken before the loading: if the file changes while it is being read, the stamp kept is the
    // older one and the next call loads again.
    const platform::FileStamp stamp = platform::FileStamp::of(NomeDatabase);
    if (m_master.Active() && m_masterStamp.matches(stamp)) {
        // As a fresh loading leaves it: unfiltered, on the first statement.
        m_master.SetFiltered(false);
        // Comes after the filter is removed, so that it reaches the first of all statements and
        // not the first of the filtered ones.
        m_master.First();
        return m_master.RecordCount() > 0;
    }
    // Cleared before the attempt, so a failed or empty loading does not leave the stamp of an
    // earlier file behind.
    m_masterStamp = platform::FileStamp();
    if (!loadMaster(m_master, NomeDatabase))
        return false;
    m_masterStamp = stamp;
    return true;
}

bool QuizSession::loadMaster(ClientDataSet& master, const QString& NomeDatabase) {
    if (!QFileInfo::exists(NomeDatabase)) {
        ReportFailure(QStringLiteral("TFormSimVr.CaricaMaster() > Il file db master non esiste - NomeDatabase: ") +
                          NomeDatabase,
                      MasterUserLine,
                      QStringLiteral("TFormSimVr.CaricaMaster() - il file ") + Quoted(NomeDatabase) +
                          QStringLiteral(" non esiste."));
        return false;
    }
    // Reports the error and gives false, so that each failing path can return its result directly.
    auto refuse = [&](const QString& error) {
        ReportFailure(QStringLiteral("TFormSimVr.CaricaMaster() > Database master non accessibile - NomeDatabase: ") +
                          NomeDatabase + QStringLiteral(" - Eccezione: ") + error,
                      MasterUserLine,
                      QStringLiteral("TFormSimVr.CaricaMaster() - NomeDatabase: ") + NomeDatabase +
                          QStringLiteral(" - ") + error);
        return false;
    };
    if (!master.LoadFromFile(NomeDatabase))
        return refuse(master.ErrorString());
    master.SetFileName(NomeDatabase);
    if (const std::optional<QString> reason = unusableIdentifiers(master)) {
        // A master the student files cannot describe must not stay behind for them to be built on.
        master.Close();
        return refuse(*reason);
    }
    // A master without records counts as not loaded, but this path reports no failure and leaves
    // the data set open.
    return master.RecordCount() > 0;
}

// Gives true only when the session holds a usable topic list, taken from the kept copy or read
// anew. The branches that fail before the resize leave the session's previous topics in place.
bool QuizSession::CaricaArgomenti(const QString& NomeFileXml) {
    bool result = false;
    if (!QFileInfo::exists(NomeFileXml)) {
        ReportFailure(
            QStringLiteral("TFormSimVr.CaricaArgomenti() > Il file della lista argomenti non esiste - NomeFileXml: ") +
                NomeFileXml,
            TopicsMissingUserLine,
            QStringLiteral("TFormSimVr.CaricaArgomenti() - il file ") + Quoted(NomeFileXml) +
                QStringLiteral(" non esiste."));
    } else if (const platform::FileStamp stamp = platform::FileStamp::of(NomeFileXml);
               m_loadedTopics.stamp.matches(stamp) && m_loadedTopics.lingua == studentSession().IdLingua) {
        // The copy is tied to the language as well as to the file, since each Testo was read for
        // one language. The counts are made again because the master may have changed since.
        studentSession().ArrArgomenti = m_loadedTopics.topics;
        countStatements();
        result = true;
    } else {
        // Dropped before the reading, so that a list that fails to load leaves no older copy to be
        // reused.
        m_loadedTopics = LoadedTopics();
        try {
            // The file check that follows the loading answers from these same bytes.
            const QByteArray contents = TXmlIni::ReadContents(NomeFileXml);
            const TXmlIni ini = TXmlIni::Parse(NomeFileXml, contents);
            // A missing Totale gives -1 and is refused with 0 and anything above 31.
            const int totale = ini.ReadInteger(QStringLiteral("Lista_Argomenti"), QStringLiteral("Totale"), -1);
            // More topics than a selection set can name is as unusable as none.
            if (totale < 1 || totale > MaxTopics) {
                ReportFailure(
                    QStringLiteral("TFormSimVr.CaricaArgomenti() > Lista argomenti vuota o corrotta - NomeFileXml: ") +
                        NomeFileXml,
                    TopicsMissingUserLine,
                    QStringLiteral("TFormSimVr.CaricaArgomenti() - il file ") + Quoted(NomeFileXml) +
                        QStringLiteral(" è vuoto o corrotto."));
            } else {
                // The resize may keep old elements; the loop overwrites their texts and
                // countStatements their counts.
                studentSession().ArrArgomenti.resize(totale);
                // The language number is part of the key: language 2 reads "Testo2".
                const QString testoKey = QStringLiteral("Testo") + QString::number(studentSession().IdLingua);
                for (int i = 0; i < totale; ++i) {
                    const QString section = topicSection(i);
                    TArgomento& topic = studentSession().ArrArgomenti[i];
                    topic.Testo = ini.ReadString(section, testoKey, QString());
                    topic.Indice = ini.ReadString(section, QStringLiteral("Indice"), QString());
                    topic.Argomento = ini.ReadString(section, QStringLiteral("Argomento"), QString()).left(1);
                    topic.SubArgomento = ini.ReadString(section, QStringLiteral("SubArgomento"), QString()).left(2);
                }
                countStatements();
                result = !studentSession().ArrArgomenti.isEmpty();
                if (result) {
                    m_loadedTopics = {stamp, studentSession().IdLingua, studentSession().ArrArgomenti};
                    // The outcome of the check is stored under the stamp taken before the reading,
                    // so it belongs to the bytes just parsed.
                    xmlcheck::remember(stamp, xmlcheck::passes(contents));
                }
            }
        } catch (const TXmlIniError& error) {
            ReportFailure(
                QStringLiteral("TFormSimVr.CaricaArgomenti() > Lista argomenti non accessibile - NomeFileXml: ") +
                    NomeFileXml + QStringLiteral(" - Eccezione: ") + error.message(),
                TopicsUnreadableUserLine,
                QStringLiteral("TFormSimVr.CaricaArgomenti() - NomeFileXml: ") + NomeFileXml + QStringLiteral(" - ") +
                    error.message());
        }
    }
    // Called after a failure too, so the listener must not take the call as a sign of success.
    if (hooks.topicsLoaded)
        hooks.topicsLoaded();
    return result;
}

// Counts an archive's records per topic for one kind of sequence. The tallies are gathered in
// local lists by topic position and copied to the session's topics at the end.
void QuizSession::GetNumDomandePerArg(ClientDataSet* ADataSet, TTipoSequenza TypeSeq, bool DisableFull) {
    if (ADataSet && ADataSet->Active()) {
        ClientDataSet& archive = *ADataSet;
        archive.DisableControls();
        const bool wasFiltered = archive.Filtered();
        // The filter would hide records from the count; its former state is put back after the
        // walk.
        archive.SetFiltered(false);

        // Maps each key to a list of positions, because several topics may share one Indice: a
        // record whose key belongs to topics 2 and 5 raises the totals of both.
        QHash<QString, QList<int>> topicsByKey;
        for (int i = 0; i < studentSession().ArrArgomenti.size(); ++i)
            topicsByKey[studentSession().ArrArgomenti[i].Indice].append(i);
        QList<int> totals(studentSession().ArrArgomenti.size(), 0);
        QList<int> done(studentSession().ArrArgomenti.size(), 0);

        // Any kind but the difficult, doubtful and wrong ones is counted as the normal one. Stick
        // archives carry one letter per sequence kind; doubtful and wrong answers are counted
        // whatever kind the statement was assigned to.
        const TTipoSequenza counted =
            TypeSeq == tsDifficile || TypeSeq == tsDubbia || TypeSeq == tsErrore ? TypeSeq : tsNormale;
        const QLatin1String letter = stickLetter(counted);
        // The letter decides only in custom key mode, and there only for the kinds that are
        // selected by letter.
        const bool byStickLetter = OperateMode == omCustomKey && stickSelectsByLetter(counted);
        Field& indice = archive.FieldByName(QStringLiteral("Indice"));
        Field& tagSk = archive.FieldByName(QStringLiteral("TagSk"));
        for (archive.First(); !archive.Eof(); archive.Next()) {
            const auto topics = topicsByKey.constFind(indice.AsString());
            // A record whose key is in no listed topic counts nowhere.
            if (topics == topicsByKey.constEnd())
                continue;
            // Skipped before the tallies, so a record with another letter adds neither to the
            // total nor to the done.
            if (byStickLetter && tagSk.AsString() != letter)
                continue;
            // isDone reduces TypeSeq to a kind by the same rule as counted, so totals and done
            // refer to the same kind.
            const bool recordDone = isDone(archive, TypeSeq);
            for (int i : *topics) {
                ++totals[i];
                if (recordDone)
                    ++done[i];
            }
        }
        for (int i = 0; i < studentSession().ArrArgomenti.size(); ++i) {
            studentSession().ArrArgomenti[i].RecordTotali = totals[i];
            studentSession().ArrArgomenti[i].RecordSvolti = done[i];
        }
        archive.SetFiltered(wasFiltered);
        archive.EnableControls();
    }
    // Called even when the archive is null or closed; the topics then still hold their earlier
    // counts.
    if (hooks.topicsCounted)
        hooks.topicsCounted(TypeSeq, DisableFull);
}

bool QuizSession::LoadMasterFilesForModeQuiz(TModalitaQuiz mode) {
    const TMasterFiles files = MasterFilesForModeQuiz(mode);
    // A mode without a master file is refused silently, before any folder is looked at.
    if (files.master.isEmpty())
        return false;
    if (!QDir(installPaths().PathMst).exists()) {
        WriteLog(QString(), 3,
                 QStringLiteral("TFormLogin.InitMasterFilesForModeQuiz - Percorso ") + Quoted(installPaths().PathMst) +
                     QStringLiteral(" non valido, accesso ai db Master e Argomenti impossibile."));
        return false;
    }
    // Both loadings run before their results are joined. Put straight into one && expression, a
    // failed master would skip the topic list and its topicsLoaded hook.
    const bool masterLoaded = CaricaMaster(masterFolderFile(files.master));
    const bool topicsLoaded = CaricaArgomenti(masterFolderFile(files.topics));
    return masterLoaded && topicsLoaded;
}

bool QuizSession::initMasterFiles(TModalitaQuiz mode) {
    // An installed hook takes the place of the loading here, and its answer is taken as the
    // result.
    const bool caricati =
        hooks.initMasterFilesForModeQuiz ? hooks.initMasterFilesForModeQuiz(mode) : LoadMasterFilesForModeQuiz(mode);
    // Names the loaded mode only after a full success; a failure clears it, so an earlier mode is
    // not mistaken for the current one.
    m_modoMaster = caricati ? std::optional(mode) : std::nullopt;
    return caricati;
}
