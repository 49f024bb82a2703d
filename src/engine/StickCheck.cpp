/*
 * Asks for the stick when the program folder cannot be reached and turns the student's answer into
 * a go-ahead or a stop for the save. The session and the settings share one check, and so one
 * retry counter.
 */
#include "engine/StickCheck.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "engine/QuizSession.h"
#include "platform/AppDirs.h"
#include "platform/Drives.h"
#include "settings/Opzioni.h"

#include <cstdlib>

namespace {

constexpr int kMaxRetries = 5;

// The folder is escaped because a path may hold characters such as & that HTML would interpret.
QString stickQuestionHtml(const QString& folder) {
    return QStringLiteral(
               "<FONT size=\"1\"><hr><br></FONT><FONT size=\"12\"><P align=\"center\">Non è possibile scrivere sulla "
               "unità removibile,<br>il percorso \"%1\" non è più accessibile.<br>Riconnettere l'unità e premere "
               "\"Riprova\" per il salvare i dati,<br>altrimenti \"Abbandona\" per rinunciare (in questo caso "
               "saranno<br>"
               "ignorati tutti i dati dell'ultima sessione).</P></FONT>")
        .arg(folder.toHtmlEscaped());
}

} // namespace

// From 0, "Riprova" is accepted five times; if the folder is still missing, the box comes once
// more and either answer ends in abandon().
int StickCheck::CheckDriveConnect() {
    const QString folder = platform::programFolder();
    platform::Drives& drives = platform::drives();
    if (drives.isReachable(folder)) {
        loopkeyTnt = 0;
        return mrOk;
    }
    // After giving up, later saves are refused without another question, unless the folder is
    // found again above.
    if (loopkeyTnt >= kMaxRetries)
        return mrAbort;

    do {
        const bool retry = askForStick(folder) == mrRetry && loopkeyTnt < kMaxRetries;
        if (!retry) {
            abandon();
            // Whatever the terminate hook does, the caller must not save after the student gave up.
            return mrAbort;
        }
        ++loopkeyTnt;
        PlayBeep(4);
    } while (!drives.isReachable(folder));
    loopkeyTnt = 0;
    return mrOk;
}

int StickCheck::askForStick(const QString& folder) const {
    return messages().DialogScelta(
        QStringLiteral("Unità Key-drive non disponibile"), stickQuestionHtml(folder),
        {{QStringLiteral("Riprova"), mrRetry}, {QStringLiteral("Abbandona"), MessageService::mrCancel}});
}

void StickCheck::abandon() {
    // Set before the notice, so that a check made while it shows is refused at once.
    loopkeyTnt = kMaxRetries;
    messages().MessaggioAvviso(pmaCenter, tableText(Txt::UscitaDalProgramma, studentSession().IdLingua), exitNoticeMs,
                               false);
    WriteLog(QString(), 5, QStringLiteral("TFormSimVr.CheckDriveConnect() > Application.Terminate"));
    if (terminate)
        terminate();
    else
        std::_Exit(EXIT_SUCCESS);
}

// Both hooks keep `this`, so the check must outlive the session and the settings;
// installStickCheck uses a static one for that.
void StickCheck::install(QuizSession& session) {
    session.hooks.checkDriveConnect = [this] { return CheckDriveConnect() != mrAbort; };
    Opzioni.hooks.checkDriveConnect = [this] { return CheckDriveConnect(); };
}

void installStickCheck(QuizSession& session) {
    static StickCheck check;
    check.install(session);
}
