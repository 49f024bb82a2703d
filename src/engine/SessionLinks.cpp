/*
 * Connects a quiz session with the login shell through callbacks, and disconnects them again.
 * Opening or creating a student's archive and loading the master files are requested through the
 * login services and forwarded to the session. The callbacks hold a reference to it, so it must
 * stay alive until unlinkSessionFromLogin has run.
 */
#include "engine/SessionLinks.h"

#include "engine/FormSimVr.h"
#include "engine/QuizSession.h"
#include "shell/FormLogin.h"
#include "shell/Globals.h"
#include "shell/LoginShell.h"
#include "shell/MasterFiles.h"

void linkSessionToLogin(QuizSession& session) {
    setStudentArchiveService(&session);
    session.hooks.initMasterFilesForModeQuiz = [&session](TModalitaQuiz mode) {
        // Without the login window there is no textbook to fill: master and topics only.
        if (!FormLogin || !FormLogin->JfPkgLibro)
            return session.LoadMasterFilesForModeQuiz(mode);
        const MasterFileLoaders loaders{[&session](const QString& file) { return session.CaricaMaster(file); },
                                        [&session](const QString& file) { return session.CaricaArgomenti(file); }};
        return InitMasterFilesForModeQuiz(mode, loaders, *FormLogin->JfPkgLibro);
    };

    LoginServices& services = loginServices();
    services.initMasterFilesForModeQuiz = [&session](TModalitaQuiz mode) { return session.initMasterFiles(mode); };
    services.apriArchivioAllievo = [&session](int codice, bool build, TModalitaQuiz mode) {
        return session.ApriArchivioAllievo(codice, build, mode);
    };
    services.creaNuovoAllievo = [&session](int codice, TModalitaQuiz mode) {
        return session.CreaNuovoAllievo(codice, mode);
    };
    // FormSimVr is read when the callback runs, so linking may come before that window exists.
    services.gotoMenuGenerale = [] {
        if (FormSimVr)
            FormSimVr->GotoMenuGenerale();
    };
}

// Empties what linkSessionToLogin put in the shared services; the hook stored in the session stays
// set.
void unlinkSessionFromLogin() {
    setStudentArchiveService(nullptr);
    LoginServices& services = loginServices();
    services.initMasterFilesForModeQuiz = {};
    services.apriArchivioAllievo = {};
    services.creaNuovoAllievo = {};
    services.gotoMenuGenerale = {};
}
