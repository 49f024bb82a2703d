/*
 * Carries one login attempt from the typed code and key to the options window or the main menu.
 * vTLogin tells teacher, debug switch and student apart; a student passes InitForNewPath and then
 * JoinAllievo, which goes down through CheckReadAllievo and TrovaAllievoNelDatabase to
 * ConvalidaCodiceVr, while home editions open the archive of the code already in the session. The
 * outcome travels in studentSession(), above all in ArchivioAllievoAperto and ModoQuiz, and the
 * window is reached through the hooks of `view`. The menu runs inside the attempt, so vTLogin
 * returns only after it has.
 */
#include "shell/LoginShell.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "platform/Cp1252.h"
#include "platform/PathMap.h"
#include "settings/LoginAccess.h"
#include "settings/Opzioni.h"
#include "shell/LoginLinks.h"
#include "students/AllieviFile.h"
#include "students/ArchiveReadAhead.h"
#include "students/QuizFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

using logtext::quoted;
using logtext::trueFalse;

const QString Convalida = QStringLiteral("TFormLogin.TrovaAllievoNelDatabase/ConvalidaCodiceVr() ");
const QString Cerca = QStringLiteral("TFormLogin.TrovaAllievoNelDatabase/REC_CercaAllievo() ");
const QString Trova = QStringLiteral("TFormLogin.TrovaAllievoNelDatabase() ");

// omCustomHome does not count here: it shares the quieter status text in vTLogin, but a failed
// login there brings the panel back instead of ending the program.
bool homeEdition() {
    return OperateMode == omVtHome || OperateMode == omCustomKey;
}

// True for an empty text too, so a blank user takes the search by code and not the one by key. The
// plain range test lets in ASCII digits alone, where QChar::isDigit would also accept those of
// other scripts.
bool onlyDigits(const QString& value) {
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The students list is a single-byte file: what it cannot hold can never match.
QString singleByte(const QString& value) {
    return platform::cp1252::decode(platform::cp1252::encode(value));
}

// Arguments without the program's own path, which mid(1) drops: vTLogin looks for the debug switch
// at position 0. A hook that replaces them has to keep to the same form.
QStringList commandLine() {
    return Opzioni.hooks.arguments ? Opzioni.hooks.arguments() : QCoreApplication::arguments().mid(1);
}

// Keys and the teacher code are secrets: the log tells whether one was typed, never what. A code
// field holding anything but digits holds a key.
QString shownUser(const QString& user) {
    return onlyDigits(user.trimmed()) ? quoted(user) : QStringLiteral("(non numerico, non registrato)");
}

// An empty key is reported as none before `mismatch` is looked at, so the flag matters only when
// something was typed.
QString shownKey(const QString& key, bool mismatch = false) {
    if (key.isEmpty())
        return QStringLiteral("(nessuna)");
    return mismatch ? QStringLiteral("(la chiave non corrisponde)") : QStringLiteral("(immessa, non registrata)");
}

QString credentials(const QString& user, const QString& key, bool keyMismatch = false) {
    return QStringLiteral(" - User: ") + shownUser(user) + QStringLiteral(" - Key: ") + shownKey(key, keyMismatch);
}

// Gives the record only for Trovato. An access error is logged and shown in a message box here,
// then answered like a student who is not in the list, so callers need no case of their own for
// it.
std::optional<REC_ALL> cercaAllievo(const QString& file, TipoRicercaAllievo tipo, const QString& testo) {
    const bool perCodice = tipo == TipoRicercaAllievo::PerCodice;
    // When the search goes by key, `testo` is itself the key: the line says "una chiave" in its
    // place.
    WriteLog({}, 5,
             Cerca + QStringLiteral("- Ricerca di ") + (perCodice ? quoted(testo) : QStringLiteral("una chiave")) +
                 QStringLiteral(" nel campo ") + (perCodice ? QStringLiteral("Codice") : QStringLiteral("Chiave")) +
                 QStringLiteral(" del file: ") + file);
    const EsitoRicercaAllievo esito = REC_CercaAllievo(file, tipo, testo);
    if (esito.stato == EsitoRicercaAllievo::Stato::ErroreAccesso) {
        WriteLog({}, 2,
                 Cerca + QStringLiteral("> Errore di accesso al file ") + quoted(file) +
                     QStringLiteral(" - Codice errore: ") + esito.errore + QStringLiteral(" (Reset error)"));
        messages().vTShowMessage(nullptr, {QStringLiteral("È avvenuto un errore durante la ricerca dell'allievo "
                                                          "nell'archivio allievi."),
                                           Cerca + QStringLiteral("- Reset error - Codice errore: ") + esito.errore});
    }
    if (esito.stato != EsitoRicercaAllievo::Stato::Trovato)
        return std::nullopt;
    return esito.record;
}

} // namespace

// ccDenied leaves the switch for the shared return, so a value outside the enum is also named
// "ccDenied".
QString enumName(TConvalida value) {
    switch (value) {
    case ccAllow:
        return QStringLiteral("ccAllow");
    case ccNeedKey:
        return QStringLiteral("ccNeedKey");
    case ccDenied:
        break;
    }
    return QStringLiteral("ccDenied");
}

// Built at the first call, so a layer can register its functions without depending on the order in
// which static objects are initialised.
LoginServices& loginServices() {
    static LoginServices services;
    return services;
}

bool initMasterFilesOfLogin(TModalitaQuiz mode) {
    // The test comes before the call because calling an empty std::function throws
    // std::bad_function_call.
    const auto& carica = loginServices().initMasterFilesForModeQuiz;
    return carica && carica(mode);
}

void LoginShell::status(const QString& msg, int delayMs, int imageIndex) {
    if (view.status)
        view.status(msg, delayMs, imageIndex);
}

void LoginShell::setPanelVisible(bool visible) {
    if (view.setPanelVisible)
        view.setPanelVisible(visible);
}

void LoginShell::debugGreeting() {
    status(QStringLiteral("  Modalità debug attiva."), -DebugGreetingMs, 3);
}

// The panel is hidden first and comes back only on the paths that return to it: a failed attempt
// outside the home editions, the closing of the options window, or a student leaving the menu.
bool LoginShell::vTLogin(const QString& UserText, const QString& KeyText) {
    setPanelVisible(false);
    // Cleared for each attempt, as ConvalidaCodiceVr may not be reached this time and the closing
    // log line would then repeat the last attempt's mismatch.
    m_keyMismatch = false;
    QString failure = QStringLiteral("errore durante il login.");
    bool result = false;

    const bool masterUser = UserText == QLatin1String(MasterUser);
    // The home test applies to both ways of being the teacher: in a home edition the same
    // credentials fall through to the branches below.
    const bool teacher =
        (UserText.trimmed() == Opzioni.CodiceInsegnante || (masterUser && KeyText == QLatin1String(MasterKey))) &&
        !homeEdition();
    if (teacher) {
        result = teacherLogin(UserText, KeyText);
    } else if (masterUser && KeyText == QLatin1String(DebugKey)) {
        // The result stays false, so this branch goes on to the common ending as well: outside the
        // home editions that is what shows the panel again, now with debug on.
        StatoDebug = 2;
        WriteLog({}, 4,
                 QStringLiteral("TFormLogin.vTLogin() > Attivazione ModoDebug da login") +
                     credentials(UserText, KeyText));
        debugGreeting();
        if (view.clearEdits)
            view.clearEdits();
    } else {
        WriteLog({}, 5, QStringLiteral("TFormLogin.vTLogin() > Login allievo") + credentials(UserText, KeyText));
        const bool quiet = homeEdition() || OperateMode == omCustomHome;
        status(sessionText(quiet ? Txt::StatoCaricamentoAllievo : Txt::StatoRilevazioneUtenti), 0, ErrorPicture);
        // The master files come before the student's: when they fail to load, the students list is
        // not even searched.
        if (InitForNewPath()) {
            if (commandLine().value(0) == QLatin1String(DebugSwitch)) {
                StatoDebug = 2;
                WriteLog({}, 4,
                         QStringLiteral("TFormLogin.vTLogin() > Attivazione ModoDebug da login parametro esterno."));
                debugGreeting();
            }
            result = JoinAllievo(UserText, KeyText);
            failure = QStringLiteral("allievo non trovato.");
        } else {
            failure = QStringLiteral("percorsi non validi.");
            status(sessionText(Txt::StatoPercorsiNonValidi), -StatusDelayMs);
        }
    }
    // What was read ahead for this attempt and not taken is of no use to the next one.
    archiveReadAhead().drop();
    // True here can mean that the student has already been through the menu and left it, since
    // JoinAllievo returns after the menu does.
    if (result)
        return true;

    // A home edition takes its student from the session and not from the typed text, so the panel
    // is not offered for another try: the program is asked to end.
    if (homeEdition()) {
        failure = QStringLiteral("archivi home non aperti.");
        status(sessionText(Txt::StatoErroreCaricamento), -HomeFailureDelayMs);
        WriteLog({}, 5,
                 QStringLiteral("FormLogin.vTLogin() > Login fallito: ") + failure +
                     QStringLiteral(" > Application.Terminate"));
        if (view.terminate)
            view.terminate();
    } else {
        setPanelVisible(true);
        if (view.startTimerActivate)
            view.startTimerActivate();
    }
    WriteLog({}, 3,
             QStringLiteral("TFormLogin.vTLogin() > Login fallito: ") + failure +
                 credentials(UserText, KeyText, m_keyMismatch));
    return false;
}

// Covers the windows behind, runs the options window until it closes and uncovers them again. Any
// std::exception is caught in between, so the uncovering and the return of the panel happen on
// failure too.
bool LoginShell::teacherLogin(const QString& UserText, const QString& KeyText) {
    WriteLog({}, 5,
             QStringLiteral("TFormLogin.vTLogin() > Login insegnante - User: (codice insegnante, non registrato) - "
                            "Key: ") +
                 shownKey(KeyText));
    status(sessionText(Txt::StatoCaricamentoOpzioni), 10, ErrorPicture);
    if (view.showBackForm)
        view.showBackForm(true);
    // The menu readied for a student's login is of no use under the options window, whose
    // register of a big school needs the room.
    if (loginLinks().releaseMenu)
        loginLinks().releaseMenu();
    bool shown = false;
    try {
        // Thrown so that a window nobody registered takes the same path as one that fails to open:
        // log line, message box and a false result.
        if (!loginServices().showOptions)
            throw std::runtime_error("la finestra delle opzioni non esiste");
        loginServices().showOptions();
        shown = true;
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        WriteLog({}, 2, QStringLiteral("TFormLogin.vTLogin() > Errore su FormOpzioni.ShowModal - ") + message);
        messages().vTShowMessage(
            nullptr, {QStringLiteral("È avvenuto un errore durante l'apertura della finestra delle opzioni."),
                      QStringLiteral("TFormLogin.vTLogin() - ") + message});
    }
    if (view.showBackForm)
        view.showBackForm(false);
    // Without a windowVisible hook the window counts as visible. If it was hidden meanwhile, the
    // panel is left as it is.
    if (!view.windowVisible || view.windowVisible())
        setPanelVisible(true);
    // Readied again once the login is back on screen, for the next student.
    QTimer::singleShot(0, [] {
        if (loginLinks().prepareMenu)
            loginLinks().prepareMenu();
    });
    return shown;
}

// Needs PathMst to be a directory and a loader to be registered; otherwise the answer is false.
// The mode is the one the session holds before the student is looked up, so it can differ from the
// student's own.
bool LoginShell::InitForNewPath() {
    WriteLog({}, 5, QStringLiteral("TFormLogin.InitForNewPath > Begin check paths..."));
    bool result = false;
    if (!QFileInfo(installPaths().PathMst).isDir()) {
        WriteLog({}, 3,
                 QStringLiteral("TFormLogin.InitForNewPath - Percorso ") + quoted(installPaths().PathMst) +
                     QStringLiteral(" non valido, accesso ai db Master e Argomenti impossibile."));
    } else if (loginServices().initMasterFilesForModeQuiz) {
        result = loginServices().initMasterFilesForModeQuiz(studentSession().ModoQuiz);
    }
    WriteLog({}, 5, QStringLiteral("TFormLogin.InitForNewPath > End check paths = ") + trueFalse(result));
    return result;
}

// Opens the student's archive, records the outcome in ArchivioAllievoAperto and, on success, runs
// the main menu before returning.
bool LoginShell::JoinAllievo(const QString& UserText, const QString& KeyText) {
    WriteLog({}, 5, QStringLiteral("TFormLogin.JoinAllievo > Begin Check/Read/Open files allievo..."));
    const LoginServices& services = loginServices();
    if (OperateMode == omVtHome || OperateMode == omCustomKey) {
        // Home editions ignore the typed texts and open the session's CodiceAllievo. Only omVtHome
        // passes true for `build`; omCustomKey passes false.
        studentSession().ArchivioAllievoAperto =
            services.apriArchivioAllievo &&
            services.apriArchivioAllievo(studentSession().CodiceAllievo, OperateMode == omVtHome,
                                         studentSession().ModoQuiz);
    } else {
        // Lowered before the check, so that a refused login cannot leave the flag of the previous
        // student standing.
        studentSession().ArchivioAllievoAperto = false;
        if (CheckReadAllievo(UserText, KeyText, studentSession().InfoCustomAllievo.ModalitaQuiz,
                             studentSession().InfoCustomAllievo.Nome_Allievo,
                             studentSession().InfoCustomAllievo.Cogn_Allievo, studentSession().CodiceAllievo)) {
            studentSession().ModoQuiz = studentSession().InfoCustomAllievo.ModalitaQuiz;
            studentSession().ArchivioAllievoAperto = true;
        }
    }
    // Copied before the menu runs, because the flag may have fallen by the time it returns: the
    // login still counts as successful then, while the flag read afresh below decides whether the
    // panel comes back.
    const bool result = studentSession().ArchivioAllievoAperto;
    if (result) {
        if (OperateMode == omCustomKey && view.customKeyLogged)
            view.customKeyLogged();
        if (homeEdition() && view.restoreTopmost)
            view.restoreTopmost();
    } else {
        status(sessionText(Txt::StatoAllievoNonTrovato), -StatusDelayMs);
    }
    WriteLog({}, 5,
             QStringLiteral("TFormLogin.JoinAllievo > End Check/Read/Open files allievo = ") + trueFalse(result));
    if (result && services.gotoMenuGenerale) {
        services.gotoMenuGenerale();
        // The menu has returned: the student has left it, and the next one logs in at the panel.
        if (!homeEdition() && !studentSession().ArchivioAllievoAperto) {
            setPanelVisible(true);
            if (view.startTimerActivate)
                view.startTimerActivate();
        }
    }
    return result;
}

// Looks the student up, opens the archive and then checks the files, in that order. The outputs
// are reset at once and filled only when all three steps succeed; until then the values stay in
// locals, so a failure at any step leaves code 0, empty names and mqAuto.
bool LoginShell::CheckReadAllievo(const QString& UserText, const QString& KeyText, TModalitaQuiz& ModoQuizOut,
                                  QString& Nome, QString& Cognome, int& Codice) {
    Codice = 0;
    Nome.clear();
    Cognome.clear();
    ModoQuizOut = mqAuto;
    const QString user = UserText.trimmed();
    const QString key = KeyText.trimmed();
    WriteLog({}, 5,
             QStringLiteral("TFormLogin.CheckReadAllievo() > Begin Check/Read files allievo... - UserIdCodAll: ") +
                 shownUser(user) + QStringLiteral(" - Password_Key: ") + shownKey(key));
    m_resultText = QStringLiteral("allievo non trovato.");
    status(sessionText(Txt::StatoRicercaAllievo), 0, ErrorPicture);

    bool result = false;
    TModalitaQuiz mode = mqAuto;
    QString archive, nome, cognome;
    int codice = 0;
    if (TrovaAllievoNelDatabase(user, key, mode, archive, nome, cognome, codice)) {
        // Replaced before the archive is opened, so that the archive, the file check and the
        // session all work with mqCqc1M.
        if (mode == mqCqcC)
            mode = mqCqc1M;
        status(sessionText(Txt::StatoCaricamentoAllievo), 0, ErrorPicture);
        const LoginServices& services = loginServices();
        if (!services.apriArchivioAllievo || !services.apriArchivioAllievo(codice, true, mode)) {
            m_resultText = QStringLiteral("errore durante il caricamento.");
            status(sessionText(Txt::StatoErroreCaricamento), -StatusDelayMs);
        } else if (!services.checkFilesNeedful || !services.checkFilesNeedful(codice, mode, true)) {
            m_resultText = QStringLiteral("errore su files o percorsi.");
            status(sessionText(Txt::StatoErroreFilesPercorsi), -StatusDelayMs);
        } else {
            Codice = codice;
            Nome = nome;
            Cognome = cognome;
            ModoQuizOut = mode;
            studentSession().ModoQuiz = mode;
            result = true;
            m_resultText = QStringLiteral("allievo trovato Num. ") + QString::number(codice) +
                           QStringLiteral(" - Cognome e nome: ") + cognome + QLatin1Char(' ') + nome;
        }
    }
    WriteLog({}, 5,
             QStringLiteral("TFormLogin.CheckReadAllievo() > End Check/Read files allievo = ") + trueFalse(result) +
                 QStringLiteral(" + Result: ") + m_resultText);
    return result;
}

// Turns the answer of ConvalidaCodiceVr into yes or no. ArchiveFile is set only for ccAllow,
// whereas the code, names and mode may already be filled when the answer is false, so callers must
// go by the result.
bool LoginShell::TrovaAllievoNelDatabase(const QString& UserText, const QString& KeyText, TModalitaQuiz& ModoQuizOut,
                                         QString& ArchiveFile, QString& Nome, QString& Cognome, int& Codice) {
    try {
        const QString prefix = Trova + QStringLiteral("- End test validità credenziali = ");
        switch (ConvalidaCodiceVr(singleByte(UserText), singleByte(KeyText), Codice, ModoQuizOut, Nome, Cognome)) {
        case ccAllow: {
            ArchiveFile = GetNameArkAllievo(Codice);
            // A code has at most four digits, hence 1 to 9999. The file is looked for again even
            // after ccAllow, which may rest on creaNuovoAllievo merely reporting success.
            const bool found = Codice >= 1 && Codice <= 9999 && QFileInfo::exists(ArchiveFile);
            WriteLog({}, 5, prefix + trueFalse(found) + QStringLiteral(" - Allievo trovato - file: ") + ArchiveFile);
            return found;
        }
        case ccNeedKey:
            WriteLog({}, 5,
                     prefix + trueFalse(false) + QStringLiteral(" - Allievo trovato ma serve anche la password"));
            return false;
        case ccDenied:
            WriteLog({}, 5, prefix + trueFalse(false) + QStringLiteral(" - Allievo non trovato"));
            return false;
        }
    } catch (const std::exception& e) {
        // An exception from the search or from the making of an archive ends here and becomes a
        // failed lookup through the return at the end.
        const QString message = QString::fromUtf8(e.what());
        WriteLog({}, 2, Trova + QStringLiteral("- Eccezione: ") + message);
        messages().vTShowMessage(nullptr, {QStringLiteral("Errore durante l'accesso agli archivi dell'allievo."),
                                           Trova + QStringLiteral("- ") + message});
    }
    return false;
}

// Digits are searched as a student code, anything else as an access key. A key typed in the user
// field identifies the student by itself, so only the search by code goes on to compare KeyText.
TConvalida LoginShell::ConvalidaCodiceVr(const QString& UserText, const QString& KeyText, int& Codice,
                                         TModalitaQuiz& ModoQuizOut, QString& Nome, QString& Cognome) {
    Codice = 0;
    const QString user = UserText.trimmed().toUpper();
    const QString file = platform::PathMap::resolveFile(installPaths().PathStu, QStringLiteral("Allievi.rec"));
    if (!QFileInfo(file).isFile()) {
        WriteLog({}, 2, Convalida + QStringLiteral("- Il file ") + quoted(file) + QStringLiteral(" non esiste."));
        messages().vTShowMessage(nullptr, {QStringLiteral("Errore, l'archivio degli allievi non è stato trovato, "
                                                          "verificare i percorsi e/o la rete locale."),
                                           Convalida + QStringLiteral("- L'archivio degli allievi ") + quoted(file) +
                                               QStringLiteral(" non esiste.")});
        return ccDenied;
    }
    WriteLog({}, 5, Convalida + QStringLiteral("- Begin test validità credenziali..."));

    TConvalida result = ccDenied;
    const bool byCode = onlyDigits(user);
    const std::optional<REC_ALL> found =
        byCode ? cercaAllievo(file, TipoRicercaAllievo::PerCodice, (QStringLiteral("0000") + user).right(4))
               : cercaAllievo(file, TipoRicercaAllievo::PerChiave, user);
    // A cancelled record is treated like a missing one: the result stays ccDenied and the outputs
    // are not filled from it.
    if (found && !found->isCancellato()) {
        bool isNumber = false;
        // The number comes from the record, since a search by key has no typed code to use: "0027"
        // gives 27. A text that is no number gives 0, which the last branch refuses.
        Codice = found->Codice.trimmed().toInt(&isNumber);
        if (!isNumber)
            Codice = 0;
        Cognome = found->Cognome.trimmed();
        Nome = found->Nome.trimmed();
        ModoQuizOut = ModalitaDaCodice(found->CatPat);
        // Spaces and letter case in the stored key do not count: "ab 12" is compared as "AB12", so
        // a typed "ab12" matches.
        const QString storedKey = QString(found->Chiave).remove(QLatin1Char(' ')).trimmed().toUpper();
        // Tested before the archive branch, so a code without its right key never causes an
        // archive to be built.
        if (!storedKey.isEmpty() && byCode && KeyText.toUpper() != storedKey) {
            // An empty key also ends in ccNeedKey, but is no mismatch: the log then tells a key
            // still to be typed from a wrong one.
            m_keyMismatch = !KeyText.isEmpty();
            WriteLog({}, 4,
                     Convalida + QStringLiteral("> È necessaria la password, immettere la chiave di accesso: ") +
                         (m_keyMismatch ? QStringLiteral("la chiave immessa non corrisponde")
                                        : QStringLiteral("nessuna chiave immessa")));
            if (StatoDebug == 2 && view.copyToClipboard)
                view.copyToClipboard(storedKey);
            result = ccNeedKey;
        } else if (Codice != 0) {
            const bool archiveThere = QFileInfo::exists(GetNameArkAllievo(Codice));
            const LoginServices& services = loginServices();
            // The archive is created only when its file is missing, as || stops at the first true;
            // without a registered creator the student is denied.
            result = archiveThere || (services.creaNuovoAllievo && services.creaNuovoAllievo(Codice, ModoQuizOut))
                         ? ccAllow
                         : ccDenied;
        }
    }
    WriteLog({}, 5, Convalida + QStringLiteral("- Test validità credenziali = ") + enumName(result));
    return result;
}
