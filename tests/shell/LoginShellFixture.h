/*
 * Sets up a program installation in a temporary folder and swaps the outward calls of the login
 * shell for lambdas that only write into the fixture's members. A test writes its students, drives
 * `shell` or `session`, and then reads the recorded calls and the log. The settings, paths and
 * login services are globals shared by the whole process, so SetUp resets them before filling them
 * and TearDown puts defaults back.
 */
#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "engine/QuizSession.h"
#include "quiz/SessionLinks.h"
#include "settings/Opzioni.h"
#include "shell/LoginLinks.h"
#include "shell/LoginShell.h"
#include "students/AllieviFile.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"
#include "support/FakeClock.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// The small demo tree with a students list of our own, a quiz session on it linked to the login,
// and a login whose window only records what it is asked to do. The file check and the main menu
// are recorded, not run.
class LoginShellTest : public testing::Test {
protected:
    // One row for writeStudents, which copies the texts into a record before it returns.
    struct Student {
        const char* codice;
        const char* chiave;
        const char* categoria;
        char presenza;
    };

    void SetUp() override {
        ResetGlobalsForTesting();
        installPaths().PathPrg = folder.programDir();
        ModoLogging = 2;
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        Opzioni = TOpzioni();
        // The lambda reads the member at each call, so a test may still fill `arguments` after
        // SetUp.
        Opzioni.hooks.arguments = [this] { return arguments; };
        Opzioni.CodiceInsegnante = QStringLiteral("DOCENTE");
        session.noticeDelays.refusedOnClient = -1;
        session.noticeDelays.beforeRebuild = 1;
        linkSessionToLogin(session);

        LoginServices& services = loginServices();
        services.checkFilesNeedful = [this](int codice, TModalitaQuiz mode, bool quiet) {
            // The flag is written as 1 or 0, so a quiet check ends in " 1".
            checked << QStringLiteral("%1 %2 %3").arg(codice).arg(enumName(mode)).arg(quiet);
            return filesOk;
        };
        services.gotoMenuGenerale = [this] { menuFor << studentSession().CodiceAllievo; };
        services.showOptions = [this] {
            // Counted before the throw, so an attempt that fails is counted too.
            ++optionsShown;
            if (optionsFail)
                throw std::runtime_error("finestra non disponibile");
        };

        shell.view.status = [this](const QString& msg, int, int) { statuses << msg; };
        shell.view.setPanelVisible = [this](bool visible) { panelVisible = visible; };
        shell.view.terminate = [this] { terminated = true; };
        shell.view.showBackForm = [this](bool cover) { backForm << cover; };
        shell.view.clearEdits = [this] { editsCleared = true; };
    }
    // The services and the argument hook hold lambdas that capture this fixture; they are dropped
    // here because the globals outlive it. GoogleTest calls this even when an assertion in SetUp
    // has failed.
    void TearDown() override {
        unlinkSessionFromLogin();
        loginServices() = LoginServices{};
        loginLinks() = LoginLinks{};
        Opzioni = TOpzioni();
        ResetGlobalsForTesting();
        ModoLogging = 1;
    }

    // Replaces the demo students list.
    void writeStudents(std::initializer_list<Student> students) {
        FileAllievi list;
        int index = 0;
        for (const Student& s : students) {
            REC_ALL rec;
            rec.Cognome = QStringLiteral("Cognome%1").arg(QLatin1String(s.codice));
            rec.Nome = QStringLiteral("Nome");
            rec.Codice = QLatin1String(s.codice);
            rec.Chiave = QLatin1String(s.chiave);
            rec.CatPat = QLatin1String(s.categoria);
            rec.Presenza = s.presenza;
            list.setRecord(index++, rec);
        }
        ASSERT_TRUE(list.salva(studentsList())) << list.errore().toStdString();
    }
    // No separator is added, so PathStu has to end with one.
    static QString studentsList() { return installPaths().PathStu + QStringLiteral("Allievi.rec"); }

    QStringList logLines() const {
        // The file is picked by the fake clock's date: a test that moves the clock past midnight
        // reads the new day's log.
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        QStringList out;
        // A log that can't be opened gives an empty list. The first nine characters of each line
        // are cut, so tests compare what follows them.
        if (f.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                out << line.mid(9);
        return out;
    }
    bool logContains(const QString& text) const {
        for (const QString& line : logLines())
            if (line.contains(text))
                return true;
        return false;
    }

    // Members are destroyed in reverse order: the shell and the session go first, while the demo
    // tree, the clock and the folder still exist.
    TestFolder folder;
    ScopedFakeClock time;
    DialogScript boxes;
    std::unique_ptr<DemoTreeFixture> demoTree;
    QuizSession session;
    LoginShell shell;
    QStringList arguments;

    bool filesOk = true;
    bool optionsFail = false;
    int optionsShown = 0;
    QStringList checked;
    QList<int> menuFor;
    QStringList statuses;
    QList<bool> backForm;
    bool panelVisible = true;
    bool terminated = false;
    bool editsCleared = false;
};
