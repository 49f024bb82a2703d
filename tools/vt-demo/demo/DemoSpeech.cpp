/*
 * Turns the text and comment of each given statement into two Ogg files by running two external
 * programs in turn. buildSpokenQuestions makes one temporary folder and hands it to speak for
 * every text, so the same pair of work files is reused and must be processed one text at a time.
 * The first failure ends the run and leaves its reason in the error string, while files already
 * moved into place stay.
 */
#include "demo/DemoSpeech.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace demo {

namespace {

constexpr int ToolTimeoutMs = 60000;

// Success needs a normal exit with code 0 within the time limit. Both output channels are merged,
// so the error text also holds what the program wrote to standard error.
bool run(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStandardPaths::findExecutable(program), arguments);
    const bool finished = process.waitForFinished(ToolTimeoutMs);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (!finished)
        process.kill();
    *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).trimmed();
    return false;
}

// Speaks `text` into `target` through a wave file in `work`; the Ogg file is renamed into place
// only once it is complete.
bool speak(const QString& text, const QString& target, const QTemporaryDir& work, QString* error) {
    const QString wave = work.filePath(QStringLiteral("voce.wav"));
    const QString ogg = work.filePath(QStringLiteral("voce.ogg"));
    if (!QDir().mkpath(QFileInfo(target).path())) {
        *error = QStringLiteral("impossibile creare la cartella di ") + target;
        return false;
    }
    if (!run(QStringLiteral("espeak-ng"),
             {QStringLiteral("-v"), QStringLiteral("it"), QStringLiteral("-w"), wave, text}, error) ||
        !run(QStringLiteral("oggenc"), {QStringLiteral("-Q"), QStringLiteral("-o"), ogg, wave}, error))
        return false;
    // QFile::rename does not overwrite, so a file of an earlier run has to go first.
    QFile::remove(target);
    if (!QFile::rename(ogg, target)) {
        *error = QStringLiteral("impossibile scrivere ") + target;
        return false;
    }
    return true;
}

} // namespace

QString demoAudioName(int statementId) {
    // Id 7 gives "0007"; the width is a minimum, so an Id of five digits is kept whole.
    return QStringLiteral("%1").arg(statementId, 4, 10, QLatin1Char('0'));
}

bool speechAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("oggenc")).isEmpty();
}

bool buildSpokenQuestions(const QString& audioFolder, const QList<DemoStatement>& statements, QString* error) {
    // Missing programs count as success and leave the error string untouched.
    if (!speechAvailable())
        return true;
    QTemporaryDir work;
    if (!work.isValid()) {
        *error = QStringLiteral("impossibile creare una cartella temporanea per l'audio");
        return false;
    }
    for (const DemoStatement& s : statements) {
        const QString question =
            audioFolder + QStringLiteral("Italiano/it_IT_") + demoAudioName(s.id) + QStringLiteral(".ogg");
        // Block "0300012" with question 4 gives "0300012_04.ogg".
        const QString comment = audioFolder + QStringLiteral("Commenti/") + s.blocco + QLatin1Char('_') +
                                QStringLiteral("%1").arg(s.domanda, 2, 10, QLatin1Char('0')) + QStringLiteral(".ogg");
        if (!speak(s.testo[0], question, work, error) || !speak(s.commento, comment, work, error))
            return false;
    }
    return true;
}

} // namespace demo
