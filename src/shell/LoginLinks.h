#pragma once

#include "shell/IdleWork.h"

#include <QString>

#include <functional>

class QObject;

// What the login window needs from the windows above the shell, registered by their layers at
// start. An empty member means the window that would answer is not there: nothing is done.
struct LoginLinks {
    // The other long-lived windows, made behind the login window once it is on screen and before
    // its start needs any of them. False: they could not be made and the program is ending.
    std::function<bool()> createOtherWindows;
    // The quiz form: its general and ordering menu buttons, its own window, and the click that
    // releases a comment being read.
    std::function<bool(const QObject* target)> isQuizMenuButton;
    std::function<bool(const QObject* target)> isQuizFormWindow;
    std::function<void()> clickUnlockCommento;
    // The main menu readies its first picture while the login waits for a code: a login then
    // shows it without drawing its frames or loading its fonts.
    std::function<void()> prepareMenu;
    // What that readying holds goes, while a window that is not the menu (the teacher's options)
    // stands over the login.
    std::function<void()> releaseMenu;
    // The debug window.
    std::function<void()> showDebugForm;
    // The options window prepares the register of students on a school server.
    std::function<void()> prepareServer;
    // What a person leaving the program reads while answers wait on the station for the school's
    // files; empty when none wait.
    std::function<QString()> waitingWorkNotice;
    IdleServices idle;
};

LoginLinks& loginLinks();
