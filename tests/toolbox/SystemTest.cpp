/*
 * Checks the toolbox calls that reach outside the program: power, processes, the shell, drives,
 * keys, windows and a web page. Where a call would act on the machine, a ScopedFake declared in
 * the test takes the platform's place and records requests as short texts such as "terminate 200".
 * The page test instead talks to a real socket server on the local host. Paths such as C:\UPDM.exe
 * are mapped below the fixture's temporary root, where makeFile puts "C/UPDM.exe".
 */
#include "ToolboxFixture.h"

#include "platform/NetworkModule.h"
#include "platform/PathMap.h"
#include "support/FakeDrives.h"
#include "support/FakeInput.h"
#include "support/FakePower.h"
#include "support/FakeProcesses.h"
#include "support/FakeShell.h"
#include "support/FakeSystemFacts.h"
#include "support/ScopedFake.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/DialogScript.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>

using ToolsSystem = ToolboxTest;

// The (R), (TM) and (tm) marks and the leading blanks go, and the words between them stay as they
// are.
TEST(ToolsSystemText, CleanCPUname) {
    const std::pair<QString, QString> cases[] = {
        {"Intel(R) Core(TM) i5 CPU", "Intel Core i5 CPU"},
        {"AMD Athlon(tm) 64 X2", "AMD Athlon 64 X2"},
        {"      Intel(R) Pentium(R) 4 CPU", "Intel Pentium 4 CPU"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TrkToolsFiles::CleanCPUname(in), out) << in.toStdString();
}

namespace {
// Put together at run time, so that this test program carries no marker but its own.
QByteArray marker(const QByteArray& version) {
    return QByteArray("VANTORIGO-") + "FILEVERSION:" + version;
}
} // namespace

TEST_F(ToolsSystem, BuildInfoIsReadFromTheMarkerOfAFile) {
    struct Case {
        QByteArray content;
        QString text;
        quint16 build;
    };
    const QByteArray junk(3000, '\x7f');
    const QByteArray nul(1, '\0');
    // An empty marker does not end the search: the next one counts. 1.70000.0.1 is refused because
    // 70000 does not fit in a quint16, and 1.2.3 because it has three numbers instead of four. In
    // the last case the filler stops 10 bytes before the chunk border, which then falls right
    // after the ten characters "VANTORIGO-", so the marker is found only if the reader carries the
    // end of one chunk into the next.
    const Case cases[] = {
        {junk + marker("1.9.9.15") + nul + junk, "1.99.015", 15},
        {marker("2.10.3.7") + "\n", "2.103.007", 7},
        {marker("") + nul + marker("1.0.0.1234"), "1.00.1234", 1234},
        {junk, "", 0},
        {marker("1.70000.0.1"), "", 0},
        {marker("1.2.3"), "", 0},
        // cut by the reader's 1 MiB chunk border
        {QByteArray((1 << 20) - 10, 'a') + marker("3.1.4.159") + nul, "3.14.159", 159},
    };
    for (const Case& c : cases) {
        makeFile("C/UPDM.exe", c.content);
        // Starting from 9 shows that the call itself sets v4, to 0 when there is no usable marker.
        quint16 v1 = 9, v2 = 9, v3 = 9, v4 = 9;
        EXPECT_EQ(rkTools.GetBuildInfoV("C:\\UPDM.exe", v1, v2, v3, v4), c.text) << c.content.left(40).toStdString();
        EXPECT_EQ(v4, c.build);
    }
    quint16 v1, v2, v3, v4;
    EXPECT_EQ(rkTools.GetBuildInfoV("C:\\manca.exe", v1, v2, v3, v4), "");
    EXPECT_FALSE(rkTools.GetBuildInfoV(QCoreApplication::applicationFilePath(), v1, v2, v3, v4).isEmpty())
        << "every executable of the project carries its marker";
}

TEST_F(ToolsSystem, PowerOffIsOnlyRequestedOfThePlatform) {
    ScopedFake<FakePower, platform::setPower> power;
    ScopedFake<FakeProcesses, platform::setProcesses> processes;
    // An argument of 1 is turned down before the platform is asked, so no request is recorded.
    EXPECT_FALSE(rkTools.RkExitWindows(1));
    EXPECT_TRUE(power.fake.requests.isEmpty());
    EXPECT_TRUE(rkTools.RkExitWindows(0));
    EXPECT_EQ(power.fake.requests, QStringList({"poweroff"}));
    EXPECT_TRUE(processes.fake.requests.isEmpty());
    // For 0 the result is the platform's own answer, so a refusal comes back as false.
    power.fake.accept = false;
    EXPECT_FALSE(rkTools.RkExitWindows(0));
}

TEST_F(ToolsSystem, OnlyOtherCopiesOfThisProgramOfThisUserAreEnded) {
    ScopedFake<FakeProcesses, platform::setProcesses> processes;
    const QString self = tmp.programDir() + "Vantorigo";
    // A row may be ended only if it has this program's path and this user's id and is not this
    // process itself. That leaves 200 alone.
    processes.fake.table = {
        {100, "Vantorigo", self, 1000},               // this process
        {200, "Vantorigo", self, 1000},               // another copy: may be ended
        {300, "Vantorigo", self, 1001},               // another user's copy
        {400, "Vantorigo", "/opt/x/Vantorigo", 1000}, // same name, other program
        {500, "bash", "/usr/bin/bash", 1000},
    };
    // The whole name is compared without regard to case, so an added ".exe" finds nothing.
    // Existing is not the same as being allowed to be ended: bash is found here, yet KillTask
    // leaves it running.
    EXPECT_TRUE(rkTools.TaskExists("vantorigo"));
    EXPECT_TRUE(rkTools.TaskExists("BASH"));
    EXPECT_FALSE(rkTools.TaskExists("Vantorigo.exe"));
    EXPECT_EQ(rkTools.KillTask("bash"), 0);
    EXPECT_EQ(rkTools.KillTask("Vantorigo"), 1);
    EXPECT_EQ(processes.fake.requests, QStringList({"terminate 200"}));
    EXPECT_FALSE(rkTools.KillExe(self)) << "no other copy is left";
    EXPECT_FALSE(rkTools.KillExe("/opt/x/Vantorigo"));
    EXPECT_EQ(processes.fake.requests, QStringList({"terminate 200"}));
}

namespace {
// Ignoring the close event keeps the window open and makes QWidget::close() return false, which is
// the case where KillProcess has to end the program.
class StubbornWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};
} // namespace

TEST_F(ToolsSystem, KillProcessEndsThisProgramOnlyWhenItsWindowWillNotClose) {
    ScopedFake<FakeProcesses, platform::setProcesses> processes;
    QWidget polite;
    polite.show();
    windowTools.KillProcess(&polite);
    EXPECT_FALSE(polite.isVisible());
    EXPECT_TRUE(processes.fake.requests.isEmpty());
    StubbornWindow stubborn;
    stubborn.show();
    windowTools.KillProcess(&stubborn);
    // The fake only records the end, so the test can go on after it.
    EXPECT_EQ(processes.fake.requests, QStringList({"end 0"}));
    windowTools.KillProcess(nullptr);
}

TEST_F(ToolsSystem, TheInstallerStartsAfterTheNormalEnd) {
    ScopedFake<FakeShell, platform::setShell> shell;
    ScopedFake<FakeProcesses, platform::setProcesses> processes;
    QStringList order;
    // Notes what the shell had been given at the moment the program's end ran. Nothing after "then
    // " proves that the installer is requested later, not before.
    rkTools.SetProgramEnd([&] { order << "end of the program, then " + shell.fake.requests.join(","); });
    const QString installer = makeFile("C/Backup/UPDM_1.99.015.exe");
    // A folder with an installer's name: the path exists, but it is not a file. Version 014 does
    // not exist at all.
    QDir().mkpath(tmp.path() + "root/C/Backup/UPDM_1.99.016.exe");

    // What is not a plain file is never handed to the shell, and the program goes on.
    for (const char* bad : {"C:\\Backup\\UPDM_1.99.014.exe", "C:\\Backup\\UPDM_1.99.016.exe"}) {
        DialogScript script;
        // The answer must be queued before the call that opens the error dialog.
        script.pushAnswer("Ok");
        rkTools.EsciEdInstalla(bad);
        EXPECT_EQ(script.shownTexts(), QStringList({"È avvenuto un errore durante l'esecuzione di files esterni."}));
    }
    EXPECT_TRUE(order.isEmpty());
    EXPECT_TRUE(shell.fake.requests.isEmpty());

    rkTools.EsciEdInstalla("C:\\Backup\\UPDM_1.99.015.exe");
    EXPECT_EQ(order, QStringList({"end of the program, then "}));
    EXPECT_EQ(shell.fake.requests, QStringList({"install " + installer}));
    EXPECT_TRUE(processes.fake.requests.isEmpty()) << "the normal end leaves the event loops itself";
    // Takes the callback away, so that the next call runs without one and no reference to the
    // local list outlives this test.
    rkTools.SetProgramEnd({});

    rkTools.EsciEdInstalla("C:\\Backup\\UPDM_1.99.015.exe");
    EXPECT_EQ(processes.fake.requests, QStringList({"end 0"})) << "without a login window the process ends";
}

TEST_F(ToolsSystem, DiskFreeSpaceOfADriveLetter) {
    ScopedFake<FakeDrives, platform::setDrives> drives;
    const QString c = platform::PathMap::driveFolder('C');
    // The fake looks free space up by folder, so the result is right only if the letter was first
    // mapped to its drive folder.
    drives.fake.free.insert(c, 123456789);
    EXPECT_EQ(rkTools.GetDiskFreeSpace(" c:"), 123456789) << "the system disk, before its folder is made";
    QDir().mkpath(c);
    EXPECT_EQ(rkTools.GetDiskFreeSpace("C"), 123456789);
    // A result of -1 means unknown, for a missing drive as for a text that is no drive letter; 0
    // would read as a full disk.
    EXPECT_EQ(rkTools.GetDiskFreeSpace("Q:\\"), -1) << "no such drive";
    EXPECT_EQ(rkTools.GetDiskFreeSpace("~"), -1);
}

TEST_F(ToolsSystem, AccountAndMachineFacts) {
    ScopedFake<FakeSystemFacts, platform::setSystemFacts> facts;
    EXPECT_EQ(rkTools.TipoAccount(), "Utente (user)");
    facts.fake.administrator = true;
    facts.fake.elevated = true;
    EXPECT_EQ(rkTools.IsAdmin(), "Amministratore");
    EXPECT_EQ(rkTools.TipoAccount(), "Amministratore (admin)");
    // Only the two account flags are set in this test, so the name comes from the fake's defaults.
    EXPECT_EQ(rkTools.GetComputerNetName(), "AULA-01");
    EXPECT_FALSE(rkTools.IsConnectedToInternet());
    EXPECT_EQ(rkTools.GetVersionDirectX(), "Non rilevata");
}

TEST_F(ToolsSystem, ModifierKeys) {
    ScopedFake<FakeInput, platform::setInput> input;
    // Qt's modifier flags do not tell left from right, so the right Alt key counts as pressed
    // whenever Alt is held. A key that is no modifier gives false.
    input.fake.modifiers = Qt::ControlModifier | Qt::AltModifier;
    EXPECT_TRUE(rkTools.CtrlKeyPressed(VK_CONTROL));
    EXPECT_TRUE(rkTools.CtrlKeyPressed(VK_RMENU));
    EXPECT_FALSE(rkTools.CtrlKeyPressed(VK_SHIFT));
    EXPECT_FALSE(rkTools.CtrlKeyPressed('A'));
    rkTools.SvuotaCodaMousekey();
    EXPECT_EQ(input.fake.purges, 1);
}

namespace {
// Answers every connection on 127.0.0.1 with one canned HTTP response.
class OnePageServer {
public:
    // Listening without a port number lets the system choose a free one. The handlers run from the
    // event loop of the test's own thread, so the server answers only while the call under test
    // handles events as it waits.
    explicit OnePageServer(QByteArray response) : m_response(std::move(response)) {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write(m_response);
                // Qt sends what is still waiting to be written before it closes, so the response
                // is not cut short.
                socket->disconnectFromHost();
            });
        });
    }
    QString url() const {
        // The port is known only once the server listens, which the constructor has seen to.
        return QStringLiteral("http://127.0.0.1:%1/files/SoftwareUpd.htm").arg(m_server.serverPort());
    }

private:
    QTcpServer m_server;
    QByteArray m_response;
};
} // namespace

TEST_F(ToolsSystem, TestPageSiteReportsTheResponse) {
    OnePageServer ok("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n1.99.");
    QString result;
    EXPECT_TRUE(rkTools.TestPageSite(ok.url(), result));
    EXPECT_EQ(result, "Test " + ok.url() + " OK || Res 1.99.");

    // The body of a failed request is kept in the result. Only the start is compared, because the
    // error's wording follows it.
    OnePageServer missing("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope");
    EXPECT_FALSE(rkTools.TestPageSite(missing.url(), result));
    EXPECT_TRUE(result.startsWith("Test " + missing.url() + " KO || Res.nope -  Error: ")) << result.toStdString();
}

TEST_F(ToolsSystem, TestPageSiteWithoutTheNetworkModuleFailsWithTheReason) {
    TestFolder empty;
    platform::setNetworkModuleFolderForTesting(empty.path());
    QString result;
    EXPECT_FALSE(rkTools.TestPageSite(QStringLiteral("http://127.0.0.1:9/"), result));
    // The folder is a setting for the whole process, so it is put back right after the call,
    // before the check.
    platform::setNetworkModuleFolderForTesting(QString());
    EXPECT_TRUE(result.startsWith(QStringLiteral("Test http://127.0.0.1:9/ KO || Res. -  Error: Modulo di rete non "
                                                 "disponibile: libvantorigo-network.so non trovato in ")))
        << result.toStdString();
}

TEST_F(ToolsSystem, ForegroundWindowIsRestoredAndActivated) {
    QWidget login;
    // Minimized and behind an active window, so the call has to restore it as well as activate it.
    login.showMinimized();
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(windowTools.ForceForegroundWindow(&login));
    EXPECT_FALSE(login.isMinimized());
    EXPECT_TRUE(login.isActiveWindow());
    EXPECT_FALSE(windowTools.ForceForegroundWindow(nullptr));
}
