#pragma once

#include <QtGlobal>

#include <functional>

// What the idle work asks of the windows and services above the shell. An empty member answers
// "nothing to do": no window visible, nothing running, nothing started.
struct IdleServices {
    std::function<bool()> resultsWindowVisible;
    // The options window is visible, shows the register of students and is the active window.
    std::function<bool()> optionsOnRegisterPage;
    std::function<bool()> backupRunning;
    std::function<bool()> downloadRunning;
    std::function<bool()> autoBackup;   // True when a backup was written
    std::function<bool()> autoUpgrades; // True when an update check was started
    std::function<bool()> optionsWindowExists;
    std::function<bool()> clientUpdNotify; // the one-time notice of a server update was given
    std::function<bool()> testAlignServer; // a newer program waits on the server
    std::function<void(bool visible)> setAlignServerButtonVisible;
};

// The background chores of a school station, run when nobody has touched the program for a
// while: on the server the automatic backup or update check, on a client the check for a newer
// program on the server. Times are the platform clock's ticks.
class IdleWork {
public:
    static constexpr int kStartWaitMs = 2000;
    static constexpr int kServerRestMs = 30 * 60 * 1000;
    static constexpr int kClientRestMs = 30000;
    static constexpr int kInstallerKeepDays = 200;

    IdleWork(IdleServices services, std::function<qint64()> lastInputTick);

    // One idle moment of the program.
    void AppIdle();

    int TimeWaitAppIdle = kStartWaitMs;
    qint64 LastIdleTick = 0;

private:
    void serverWork();
    void clientWork();

    IdleServices m_services;
    std::function<qint64()> m_lastInputTick;
};
