#pragma once

#include "shell/PowerOffSender.h"

#include <QObject>

#include <functional>

// The register's power-off order (the "Spegni" button, Ctrl+Alt+Esc): the teacher chooses between
// switching off the students' stations waiting at their login ("Solo clients") and the whole
// network with this server ("Tutti"). Without widgets: the window lends its closing.
class TPowerOffCommand {
public:
    struct Timings {
        int closeMs = 1200;     // before the options window closes
        int shutdownMs = 200;   // before the program ends normally
        int switchOffMs = 1000; // before this computer is switched off
    };

    PowerOffSender sender;
    Timings timings;
    std::function<void()> closeWindow;

    // Asks, sends the order three times and, with "Tutti", ends the program and switches off.
    void BtPowerClick(QObject* sender);

private:
    void spegniServer();

    QObject m_timers; // the owner of the pending steps of "Tutti"
};
