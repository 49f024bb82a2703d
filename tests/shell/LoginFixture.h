#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "shell/LoginLinks.h"
#include "shell/ProgramEnd.h"
#include "support/FakeClock.h"
#include "support/FakeDisplay.h"
#include "support/FakeMediaVolume.h"
#include "support/FakePower.h"
#include "support/ScopedFake.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QFile>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// A fresh program in a private folder: a 1366 x 768 screen at 96 dpi that changes nothing, an
// audio output, a power switch that only counts, every log line kept and every message box
// answered by the script (or closed and noted as a problem when nothing was queued).
class LoginTest : public testing::Test {
protected:
    LoginTest() {
        ResetGlobalsForTesting();
        ResetProgramEndForTesting();
        installPaths().PathPrg = tmp.programDir();
        loginLinks() = LoginLinks{};
        freshOptions();
        ModoLogging = 2;
        ModoBeep = 1;
        display.fake.mode = {1366, 768, 32};
    }
    ~LoginTest() override {
        delete login.data();
        ResetProgramEndForTesting();
        loginLinks() = LoginLinks{};
        Opzioni = TOpzioni();
        ResetGlobalsForTesting();
        ModoLogging = 1;
        ModoBeep = 1;
    }

    static void freshOptions() {
        Opzioni = TOpzioni();
        Opzioni.hooks.arguments = [] { return QStringList(); };
    }

    // Writes the settings file the start will read: full logging, no question about the screen
    // resolution, plus whatever `change` sets. The options in memory start afresh afterwards.
    void saveSettings(const std::function<void()>& change = {}) {
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PAppFileLogging"), QStringLiteral("Completo"));
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PNotificaChangeRes"), QStringLiteral("Ignora"));
        const TOperateModes mode = OperateMode;
        if (change)
            change();
        Opzioni.RW_Opzioni(ofmWrite, QStringLiteral("test"));
        OperateMode = mode;
        freshOptions();
    }

    // Creates the login window and shows it; waits until its start is over (or `until` holds).
    TFormLogin* startLogin(const std::function<bool()>& until = {}) {
        login = new TFormLogin;
        login->show();
        login->activateWindow();
        waitFor([&] { return !login || login->isStarted() || (until && until()); }, 5000);
        return login;
    }

    // Events are handled meanwhile; False when the time ran out first.
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 3000) {
        return QTest::qWaitFor(condition, milliseconds);
    }

    // The texts of today's log lines with their tags: "TAG----- text".
    QStringList logLines() const {
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << line.mid(9);
        return out;
    }
    bool logHas(const QString& tagAndText) const { return logLines().contains(tagAndText); }
    int logCount(const QString& start) const {
        int n = 0;
        for (const QString& line : logLines())
            n += line.startsWith(start) ? 1 : 0;
        return n;
    }

    TestFolder tmp;
    ScopedFakeClock time;
    ScopedFake<FakeDisplay, platform::setDisplay> display;
    ScopedFake<FakeMediaVolume, platform::setMediaVolume> volume;
    ScopedFake<FakePower, platform::setPower> power;
    DialogScript script;
    QPointer<TFormLogin> login;
};
