#pragma once

#include <QString>

#include <functional>

class QuizSession;

// The stick edition keeps the student's files on the USB stick it runs from. Before every save
// the program folder must still be reachable; otherwise the student is asked to put the stick
// back ("Riprova") or give up ("Abbandona"). Five retries are offered; giving up ends the program
// at once, without saving anything.
class StickCheck {
public:
    static constexpr int mrOk = 1;
    static constexpr int mrAbort = 3;
    static constexpr int mrRetry = 4;

    // mrOk when the program folder is reachable, mrAbort when the student has given up.
    int CheckDriveConnect();

    // "Riprova" answers given while the stick is away; 0 whenever the folder is found, 5 after
    // the student gave up.
    int loopkeyTnt = 0;
    // Ends the process; at once, skipping every save and exit handler, when empty.
    std::function<void()> terminate;
    // How long the closing notice stays before the program ends, in ms.
    int exitNoticeMs = 1000;

    // The student archive, the exam-sheet history and the settings ask this check before writing.
    void install(QuizSession& session);

private:
    int askForStick(const QString& folder) const;
    void abandon();
};

// The program's one check, installed for the quiz form's session.
void installStickCheck(QuizSession& session);
