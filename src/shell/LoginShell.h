#pragma once

#include "core/Vocabulary.h"

#include <QString>

#include <functional>

// What a credential check answers.
enum TConvalida : int { ccDenied, ccAllow, ccNeedKey };
QString enumName(TConvalida value); // "ccDenied" ...

// What the login needs of the layers above the shell (quiz engine, options window, main menu),
// registered by those layers at start. An empty member is a layer that is not there: the step
// that needs it fails.
struct LoginServices {
    // Loads master, topic list and book of a quiz mode into the quiz form.
    std::function<bool(TModalitaQuiz mode)> initMasterFilesForModeQuiz;
    // Opens the student's question archive and history in a quiz mode, building them when asked.
    std::function<bool(int codice, bool build, TModalitaQuiz mode)> apriArchivioAllievo;
    // Builds a new archive for a student who has none yet.
    std::function<bool(int codice, TModalitaQuiz mode)> creaNuovoAllievo;
    // Checks the files a student needs to work in a quiz mode.
    std::function<bool(int codice, TModalitaQuiz mode, bool quiet)> checkFilesNeedful;
    // Shows the options window and returns once it is closed; throws std::exception when it cannot.
    std::function<void()> showOptions;
    // Runs the main menu of the logged-in student and returns once the student has left it.
    std::function<void()> gotoMenuGenerale;
};
LoginServices& loginServices();
// The registered loader of a quiz mode's master files, looked up at each call: False while none is.
bool initMasterFilesOfLogin(TModalitaQuiz mode);

// What the login does to its window: the window registers these when it is made; tests record them.
struct LoginView {
    // The status line: see TFormLogin::WiewOperation.
    std::function<void(const QString& msg, int delayMs, int imageIndex)> status;
    // Hides (False) or shows again (True) the login panel, its reflection and (hiding) the keyboard.
    // Shown, they are painted at once; hidden, with the status line's paint that every login
    // attempt makes next.
    std::function<void(bool visible)> setPanelVisible;
    std::function<bool()> windowVisible;
    std::function<void()> clearEdits;
    std::function<void()> startTimerActivate;
    // Covers the windows behind a modal one (True) and uncovers them (False).
    std::function<void(bool cover)> showBackForm;
    std::function<void()> restoreTopmost;
    std::function<void()> terminate;
    std::function<void(const QString& text)> copyToClipboard;
    // A stick student is in: the stick's automatic login is not tried again.
    std::function<void()> customKeyLogged;
};

// The login of the login window, without the window: who is at the keyboard, the student's
// lookup in the students list and the opening of his files. Every step is logged, but never a key
// or the teacher code; the finer reasons of a failure go to the status line, the log and (for
// damaged files) a message box.
class LoginShell {
public:
    static constexpr int ErrorPicture = 0; // index of the failure mark among the status pictures
    static constexpr int StatusDelayMs = 2000;
    static constexpr int HomeFailureDelayMs = 3000;
    static constexpr int DebugGreetingMs = 1500;

    LoginView view;

    // One login attempt: teacher, debug switch or student. True when the options window or the
    // main menu was reached.
    bool vTLogin(const QString& UserText, const QString& KeyText);
    bool InitForNewPath();
    bool JoinAllievo(const QString& UserText, const QString& KeyText);
    bool CheckReadAllievo(const QString& UserText, const QString& KeyText, TModalitaQuiz& ModoQuizOut, QString& Nome,
                          QString& Cognome, int& Codice);
    bool TrovaAllievoNelDatabase(const QString& UserText, const QString& KeyText, TModalitaQuiz& ModoQuizOut,
                                 QString& ArchiveFile, QString& Nome, QString& Cognome, int& Codice);
    TConvalida ConvalidaCodiceVr(const QString& UserText, const QString& KeyText, int& Codice,
                                 TModalitaQuiz& ModoQuizOut, QString& Nome, QString& Cognome);

private:
    bool teacherLogin(const QString& UserText, const QString& KeyText);
    void debugGreeting();
    void status(const QString& msg, int delayMs, int imageIndex = ErrorPicture);
    void setPanelVisible(bool visible);

    QString m_resultText;       // of the last CheckReadAllievo, for its closing log line
    bool m_keyMismatch = false; // the login's typed key is not the student's: its failure line says so
};
