// Every way out of the program saves the logged-in student's answers, then logs ">STOP:", then
// leaves the event loops: the power-off order, a termination signal, the options window's
// "USCITA dal PROGRAMMA" and the login window's own exit.
#include "shell/LoginFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "options/FormOpzioni.h"
#include "quiz/FormSchedaEsame.h"
#include "quiz/FormSimVr.h"
#include "shell/PowerOffListener.h"
#include "shell/PowerOffOrder.h"
#include "shell/PowerOffSecret.h"
#include "shell/ProgramEnd.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QUdpSocket>

#include <csignal>
#include <memory>

namespace {

enum class WayOut { PowerOffOrder, TerminationSignal, UscitaDalProgramma, LoginExit };

std::string nameOf(const testing::TestParamInfo<WayOut>& info) {
    switch (info.param) {
    case WayOut::PowerOffOrder:
        return "PowerOffOrder";
    case WayOut::TerminationSignal:
        return "TerminationSignal";
    case WayOut::UscitaDalProgramma:
        return "UscitaDalProgramma";
    case WayOut::LoginExit:
        return "LoginExit";
    }
    return "?";
}

// A school station with its login window started, listening on a free loopback port, the quiz
// form on the small demo tree, and student 1 logged in who has answered three questions: in
// memory only, as between two saves.
class ProgramEndFixture : public LoginTest {
protected:
    void SetUp() override {
        ResetProgramEndForTesting();
        {
            QUdpSocket probe;
            probe.bind(QHostAddress::LocalHost, 0);
            port = probe.localPort();
        }
        saveSettings();
        login = new TFormLogin;
        login->IdUDPServer->setEndpoint(QStringLiteral("127.0.0.1"), port);
        login->powerOffTimings = {20, 100, 10};
        login->show();
        login->activateWindow();
        ASSERT_TRUE(waitFor([&] { return login->isStarted(); }, 5000));
        programEndSteps().leave = [this](int code) { leftWith << code; };

        demoTree = std::make_unique<DemoTreeFixture>(demoFolder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        quiz = std::make_unique<TFormSimVr>();
        studentSession().ModoQuiz = mqAuto;
        studentSession().CodiceAllievo = 1;
        ASSERT_TRUE(quiz->Session().CreaNuovoAllievo(1, mqAuto));
        studentSession().ArchivioAllievoAperto = quiz->Session().ApriArchivioAllievo(1, true, mqAuto);
        ASSERT_TRUE(studentSession().ArchivioAllievoAperto);
        ClientDataSet& archive = *quiz->Session().CdsAllievo();
        archive.First();
        for (int i = 0; i < 3; ++i, archive.Next()) {
            archive.Edit();
            archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(time.clock.now());
            archive.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(true);
            ASSERT_TRUE(archive.Post());
        }
        ASSERT_EQ(answeredOnDisk(), 0);
    }
    void TearDown() override {
        quiz.reset();
        ResetProgramEndForTesting();
    }

    // Practice answers in the student's archive file as it is on disk.
    int answeredOnDisk() const {
        ClientDataSet onDisk;
        if (!onDisk.LoadFromFile(GetNameArkAllievo(1)))
            return -1;
        int answered = 0;
        for (onDisk.First(); !onDisk.Eof(); onDisk.Next())
            answered += onDisk.FieldByName(QStringLiteral("dtNormali")).IsNull() ? 0 : 1;
        return answered;
    }

    // The position of the first log line containing `text`, -1 when none.
    int logIndex(const QString& text) const {
        const QStringList lines = logLines();
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }

    // The files saved, then the end logged, then the loops left with exit code 0.
    void expectOrderlyEnd() {
        EXPECT_TRUE(ProgramEnding());
        EXPECT_EQ(answeredOnDisk(), 3);
        const int archiveSaved = logIndex(QStringLiteral("Salvataggio database allievo = True"));
        const int historySaved = logIndex(QStringLiteral("Salvataggio db storico schede = True"));
        const int stop = logIndex(QStringLiteral(">STOP:   TFormLogin.FormDestroy > End application."));
        EXPECT_GE(archiveSaved, 0);
        EXPECT_GE(historySaved, 0);
        EXPECT_GT(stop, archiveSaved);
        EXPECT_GT(stop, historySaved);
        EXPECT_EQ(logCount(QStringLiteral(">STOP:")), 1);
        EXPECT_EQ(leftWith, QList<int>{0});
        for (const ShownDialog& d : script.shownDialogs())
            EXPECT_FALSE(d.text.contains(QStringLiteral("terminare l'esercitazione"))) << "no question on the way out";
    }

    TestFolder demoFolder;
    std::unique_ptr<DemoTreeFixture> demoTree;
    std::unique_ptr<TFormSimVr> quiz;
    quint16 port = 0;
    QList<int> leftWith;
};

class ProgramEndTest : public ProgramEndFixture, public testing::WithParamInterface<WayOut> {};

TEST_P(ProgramEndTest, SavesTheStudentsAnswersThenLogsTheStop) {
    switch (GetParam()) {
    case WayOut::PowerOffOrder: {
        // The school's secret is read when the login window becomes active.
        const QByteArray secret = poweroff::ensureSecret(installPaths().PathStu);
        QWidget other;
        other.show();
        other.activateWindow();
        waitFor([&] { return !login->isActiveWindow(); }, 2000);
        login->activateWindow();
        ASSERT_TRUE(waitFor([&] { return login->IdUDPServer->isActive(); }, 3000));
        QUdpSocket sender;
        sender.writeDatagram(poweroff::encodeOrder(secret, time.clock.now()), QHostAddress::LocalHost, port);
        ASSERT_TRUE(waitFor([&] { return !power.fake.requests.isEmpty(); }, 3000));
        EXPECT_EQ(power.fake.requests, QStringList({"poweroff"}));
        break;
    }
    case WayOut::TerminationSignal:
        EndProgramOnTerminationSignals();
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_TRUE(waitFor([] { return ProgramEnding(); }, 3000));
        EXPECT_GE(logIndex(QStringLiteral("Uscita dal programma - segnale SIGTERM")), 0);
        break;
    case WayOut::UscitaDalProgramma: {
        TFormOpzioni options;
        options.btUscitaApp->click();
        break;
    }
    case WayOut::LoginExit:
        login->PpUscita->trigger();
        break;
    }
    expectOrderlyEnd();
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, ProgramEndTest,
                         testing::Values(WayOut::PowerOffOrder, WayOut::TerminationSignal, WayOut::UscitaDalProgramma,
                                         WayOut::LoginExit),
                         nameOf);

// A signal while an exam sheet is on screen: the program's own loop ends at once, no question is
// asked, the answers are saved and the unfinished sheet leaves no history record.
TEST_F(ProgramEndFixture, ASignalDuringAnExamEndsTheProgramWithoutAQuestion) {
    TFormSchedaEsame sheet;
    programEndSteps().leave = [](int code) { QApplication::exit(code); };
    EndProgramOnTerminationSignals();
    bool sheetShown = false;
    QTimer::singleShot(0, [&] {
        quiz->MenuGeneraleItemChange(-1, 2); // "ESAME": the dispatcher shows the sheet modally
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (sheet.isVisible() && !sheetShown) {
            sheetShown = true;
            ::raise(SIGTERM);
        }
    });
    watch.start(10);
    QTimer::singleShot(10000, [] { QApplication::exit(99); }); // a hang fails the test, it does not stall it
    EXPECT_EQ(QApplication::exec(), 0);
    watch.stop();
    EXPECT_TRUE(sheetShown);
    EXPECT_EQ(answeredOnDisk(), 3);
    EXPECT_EQ(logCount(QStringLiteral(">STOP:")), 1);
    for (const ShownDialog& d : script.shownDialogs())
        EXPECT_FALSE(d.text.contains(QStringLiteral("terminare l'esercitazione")));
    ClientDataSet history;
    ASSERT_TRUE(history.LoadFromFile(GetNameArkStorico(1)));
    EXPECT_EQ(history.RecordCount(), 0) << "the unfinished sheet is dropped";
}

} // namespace
