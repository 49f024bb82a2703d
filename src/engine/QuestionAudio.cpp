/*
 * Finds and plays the recording of the current question or of its comment, and can list the
 * comment recordings that are not on disk. audioCandidates turns quiz mode, question fields and
 * language into paths in order of preference; AudioDomanda silences what is playing, takes the
 * first path that exists and hands it to the shared player. The global BassAvviato guards the
 * player: while it is false, no sound is started, stopped or queried. The folder test walks the
 * same master dataset the playback reads from, and restores its filter and position afterwards.
 */
#include "engine/QuestionAudio.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/LocalPath.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "engine/QuizSession.h"
#include "platform/AudioPlayer.h"
#include "platform/SaveFile.h"

#include <QFileInfo>

namespace {

// A revision mode does not tell the licence by itself, so the first two characters of the
// recording's name decide.
bool isRevision(TModalitaQuiz mode, const QString& prefix, const char* licence) {
    return IsModalitaRevisione(mode) && prefix == QLatin1String(licence);
}

// The prefix counts in revision modes only: there "05" leads to "Audio AM/", while an unmatched
// prefix falls back to PathAud. File names are appended directly, so the result must end with a
// separator.
QString audioFolder(TModalitaQuiz mode, const QString& prefix) {
    if (mode == mqAm || isRevision(mode, prefix, "05"))
        return installPaths().PathAud + QStringLiteral("Audio AM/");
    if (IsModalitaSuperCD(mode) || isRevision(mode, prefix, "06"))
        return installPaths().PathAud + QStringLiteral("Audio CDE/");
    if (IsModalitaCqc(mode) || IsModalitaCqcOld(mode) || isRevision(mode, prefix, "03"))
        return installPaths().PathAud + QStringLiteral("Audio CQC/");
    return installPaths().PathAud;
}

// Half folder, half start of the file name: French with "0512" becomes "Francese/fr_FR_0512". Any
// language not listed is read in Italian.
QString languagePart(TLinguaggioId lang) {
    switch (lang) {
    case liFrancese:
        return QStringLiteral("Francese/fr_FR_");
    case liTedesco:
        return QStringLiteral("Tedesco/de_DE_");
    case liSloveno:
        return QStringLiteral("Sloveno/ru_RU_");
    default:
        return QStringLiteral("Italiano/it_IT_");
    }
}

// The question number in two digits: "7" gives "07".
QString twoDigits(const QString& domanda) {
    // An empty number gives "00"; a longer one keeps its last two digits.
    return (QStringLiteral("00") + domanda.trimmed()).right(2);
}

// Block "A12" and question "7" give "A12_07.ogg".
QString numberedComment(const QString& blocco, const QString& domanda) {
    return blocco + QLatin1Char('_') + twoDigits(domanda) + QStringLiteral(".ogg");
}

const QString kTestTag = QStringLiteral("TFormSimVr.TestFilesAudioQuiz()");

bool writeReport(const QString& fileName, const QStringList& lines) {
    // An empty list still saves an empty report, so the findings of an earlier run do not linger.
    return platform::saveFile(localPath(fileName), lines.join(QStringLiteral("\r\n")).toUtf8());
}

bool fileExists(const QString& file) {
    return QFileInfo(localPath(file)).isFile();
}

} // namespace

// An empty fName asks for the reading of the question, "Commento" for its comment, and anything
// else is a file name with its extension. An empty list means there is nothing to play.
QStringList audioCandidates(TModalitaQuiz mode, const TAudioQuestion& question, const QString& fName,
                            TLinguaggioId lang) {
    if (lang == LiNoAudio)
        return {};
    // For a comment the prefix is "Co", which matches no licence, so in a revision mode it is
    // looked for under PathAud itself.
    const QString folder = audioFolder(mode, (fName.isEmpty() ? question.audio1 : fName).left(2));
    if (fName.isEmpty())
        return {folder + languagePart(lang) + question.audio1 + QStringLiteral(".ogg")};
    if (fName == QLatin1String("Commento")) {
        const QString audio2 = question.audio2.trimmed();
        const QString numbered = numberedComment(question.blocco, question.domanda);
        // Only a name longer than four characters is taken as a recording: "1234" is passed over,
        // "12345" is used. Without one, the numbered name serves two modes, each with its own
        // folder, and the others get nothing.
        if (audio2.size() > 4)
            return {folder + QStringLiteral("Commenti/") + audio2 + QStringLiteral(".ogg")};
        if (mode == mqAm)
            return {installPaths().PathAud + QStringLiteral("Commenti AM/") + numbered};
        if (mode == mqAuto)
            return {folder + QStringLiteral("Commenti/") + numbered};
        return {};
    }
    // The recording in the chosen language comes first; the one outside the language folders is
    // the fallback.
    return {folder + languagePart(lang) + fName, folder + fName};
}

bool TQuestionAudio::AudioDomanda(TMplayCommand Command, const QString& fName, TLinguaggioId Lang) {
    // These cases leave before the stop below, so a sound already playing goes on.
    if (Command == mpPause || !QFileInfo(localPath(installPaths().PathAud)).isDir() ||
        studentSession().ModoQuiz == mqCapB || studentSession().ModoQuiz == mqCig)
        return false;
    platform::AudioPlayer& player = platform::audioPlayer();
    // Stopping comes before the search, so a question without a recording still silences the
    // previous one.
    if (BassAvviato)
        player.stop();
    // For a stop, the result tells whether there was a working player, not whether something was
    // playing.
    if (Command == mpStop)
        return BassAvviato;

    ClientDataSet& master = m_session.CdsMaster();
    // Reads the dataset's current record, so it must already stand on the question to be heard.
    const auto field = [&master](const char* name) { return master.FieldByName(QLatin1String(name)).AsString(); };
    const TAudioQuestion question{field("Audio1"), field("Audio2"), field("Blocco"), field("Domanda")};
    QString file;
    for (const QString& candidate : audioCandidates(studentSession().ModoQuiz, question, fName, Lang)) {
        if (fileExists(candidate)) {
            file = candidate;
            break;
        }
    }
    if (file.isEmpty())
        return false;
    if (!BassAvviato) {
        // A station without sound still tells in its log which reading it could not give.
        WriteLog(QString(), 5,
                 QStringLiteral("TFormSimVr.AudioDomanda() > Audio non riprodotto, dispositivi audio non rilevati - "
                                "NomeFileAud: %1 - Command: %2 - Lingua: %3")
                     .arg(file, enumName(Command), enumName(Lang)));
        return false;
    }

    QString error;
    // A failure to play is both logged and shown to the user, while a station without sound,
    // above, only logs.
    if (player.play(localPath(file), error))
        return true;
    WriteLog(QString(), 2,
             QStringLiteral("TFormSimVr.AudioDomanda() > Impossibile accedere allo stream audio - NomeFileAud: %1 - "
                            "Command: %2 - Lingua: %3 - Bass error: %4")
                 .arg(file, enumName(Command), enumName(Lang), error));
    messages().vTShowMessage(nullptr,
                             {QStringLiteral("Errore di riproduzione audio"),
                              QStringLiteral("TFormSimVr.AudioDomanda() - Impossibile accedere allo stream audio "
                                             "- Bass error: ") +
                                  error});
    return false;
}

// A negative value asks for the volume, any other sets it: 130 is cut to 100. Setting returns 0,
// as does a station without sound, so only a negative call gives a meaningful number.
int TQuestionAudio::SetQuizVolume(int Value) {
    if (!BassAvviato)
        return 0;
    platform::AudioPlayer& player = platform::audioPlayer();
    if (Value < 0)
        return player.volume();
    player.setVolume(qBound(0, Value, 100));
    return 0;
}

bool TQuestionAudio::isPlaying() {
    return BassAvviato && platform::audioPlayer().isPlaying();
}

// Returns how many recordings are missing, 0 when all are found, or -1 when the test could not run
// or its report could not be written. It checks the numbered names only, not those in Audio2.
int TQuestionAudio::TestFilesAudioQuiz() {
    const QString folder = installPaths().PathAud + QStringLiteral("Commenti/");
    const QString report = folder + QStringLiteral("_LogTestFilesAudioQuiz.txt");
    if (!QFileInfo(localPath(folder)).isDir()) {
        messages().vTShowMessage(
            nullptr, {QStringLiteral("Errore: la cartella ") + logtext::quoted(folder) + QStringLiteral(" non esite."),
                      kTestTag});
        return -1;
    }
    ClientDataSet& master = m_session.CdsMaster();
    if (!master.Active()) {
        messages().vTShowMessage(nullptr, {QStringLiteral("Errore: dataset non valido o non aperto."),
                                           QStringLiteral("Dataset: ") + logtext::quoted(QStringLiteral("CdsMaster")) +
                                               QStringLiteral(" - File: ") + logtext::quoted(master.FileName()),
                                           kTestTag});
        return -1;
    }
    // Bound views must not follow the walk. No return lies between here and EnableControls, which
    // keeps the pair balanced; an early exit added in between would leave the views frozen.
    master.DisableControls();
    const ClientDataSet::Bookmark position = master.GetBookmark();
    const bool filtered = master.Filtered();
    // Without the filter the walk also reaches the questions it was hiding.
    master.SetFiltered(false);
    QStringList missing;
    int found = 0;
    for (master.First(); !master.Eof(); master.Next()) {
        // Counts go by record: two records with the same block and number count twice.
        const QString name = numberedComment(master.FieldByName(QStringLiteral("Blocco")).AsString(),
                                             master.FieldByName(QStringLiteral("Domanda")).AsString());
        if (fileExists(folder + name))
            ++found;
        else
            missing << name + QStringLiteral(" > NON ESISTE!");
    }
    // The filter is restored before the bookmark, so the final move happens on the same set of
    // records the position was taken from.
    master.SetFiltered(filtered);
    master.GotoBookmark(position);
    master.EnableControls();
    if (!writeReport(report, missing)) {
        messages().vTShowMessage(nullptr, {QStringLiteral("Errore durante il test dei file audio"),
                                           QStringLiteral("Impossibile scrivere ") + report, kTestTag});
        return -1;
    }
    messages().vTShowMessage(nullptr, {QStringLiteral("Conteggio TestFilesAudioQuiz terminato."),
                                       QStringLiteral("File trovati: %1").arg(found),
                                       QStringLiteral("File non trovati: %1").arg(missing.size()),
                                       QStringLiteral("Vedi file log: ") + report, kTestTag});
    return int(missing.size());
}
