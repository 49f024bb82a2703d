/*
 * Connects a quiz session to the login services and the debug window through callbacks, and takes
 * those connections down again. Linking registers the session as the student archive service, then
 * fills its master-file hook, the login services and the debug sources. The callbacks hold the
 * session by reference, so it must outlive them: unlink before destroying it.
 */
#include "quiz/SessionLinks.h"

#include "core/Globals.h"
#include "engine/ConteggioDomande.h"
#include "engine/QuizSession.h"
#include "quiz/FormSimVr.h"
#include "shell/FormLogin.h"
#include "shell/FrmDebug.h"
#include "shell/LoginShell.h"
#include "students/MasterFiles.h"

void linkSessionToLogin(QuizSession& session) {
    setStudentArchiveService(&session);
    session.hooks.initMasterFilesForModeQuiz = [&session](TModalitaQuiz mode) {
        // Without the login window there is no textbook to fill: master and topics only.
        if (!liveForm<TFormLogin>() || !liveForm<TFormLogin>()->JfPkgLibro)
            return session.LoadMasterFilesForModeQuiz(mode);
        // The loaders hand the reading of master and topics back to the session, while
        // InitMasterFilesForModeQuiz also receives the login window's textbook.
        const MasterFileLoaders loaders{[&session](const QString& file) { return session.CaricaMaster(file); },
                                        [&session](const QString& file) { return session.CaricaArgomenti(file); }};
        return InitMasterFilesForModeQuiz(mode, loaders, *liveForm<TFormLogin>()->JfPkgLibro);
    };

    LoginServices& services = loginServices();
    services.initMasterFilesForModeQuiz = [&session](TModalitaQuiz mode) { return session.initMasterFiles(mode); };
    services.apriArchivioAllievo = [&session](int codice, bool build, TModalitaQuiz mode) {
        return session.ApriArchivioAllievo(codice, build, mode);
    };
    services.creaNuovoAllievo = [&session](int codice, TModalitaQuiz mode) {
        return session.CreaNuovoAllievo(codice, mode);
    };
    services.gotoMenuGenerale = [] {
        if (liveForm<TFormSimVr>())
            liveForm<TFormSimVr>()->GotoMenuGenerale();
    };

    // The debug window shows the session's data sets and counts.
    TDebugSources& debug = debugSources();
    debug.master = [&session] { return &session.CdsMaster(); };
    debug.archive = [&session] { return session.CdsAllievo(); };
    debug.countQuestions = [](ClientDataSet& archive, const QDateTime& from) -> std::optional<TDebugCounts> {
        TConteggioDomande c;
        // A failed count returns no value at all, so partly filled totals never reach the debug
        // window.
        if (!ConteggioDomande(&archive, c, from))
            return std::nullopt;
        // The values are matched by position, so their order must follow the fields of
        // TDebugCounts.
        return TDebugCounts{c.TotNormali, c.SvolteNormali, c.TotDifficili, c.SvolteDifficili, c.TotDubbie,
                            c.TotErrori,  c.TotEsame,      c.SvolteEsame,  c.NumSchede};
    };
}

// The hook stored inside the session itself is not cleared here.
void unlinkSessionFromLogin() {
    setStudentArchiveService(nullptr);
    LoginServices& services = loginServices();
    services.initMasterFilesForModeQuiz = {};
    services.apriArchivioAllievo = {};
    services.creaNuovoAllievo = {};
    services.gotoMenuGenerale = {};
    // Assigning an empty value drops all the debug sources at once, including both that point into
    // the session.
    debugSources() = {};
}
