/*
 * Drives the login window's UDP listener from end to end: datagrams go out over loopback, and the
 * tests read back the recorded power requests, the dialogs shown, TimeDialogResult and the log.
 * The fixture finds a port, starts the login window, writes the secret and then takes the focus
 * away and gives it back, because the window starts listening on activation. Orders are built from
 * the fixture's secret and clock, so a test can send a good one, repeat it byte for byte or forge
 * one with another key. Two tests build on LoginTest directly, to start from a station whose
 * secret has not been prepared.
 */
#include "LoginFixture.h"

#include "core/InstallPaths.h"
#include "shell/PowerOffListener.h"
#include "shell/PowerOffOrder.h"
#include "shell/PowerOffSecret.h"
#include "widgets/MessageDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QUdpSocket>

// A station whose login window listens on a free loopback port once the school's secret is
// beside the students list; the power switch only counts.
class PowerOffTest : public LoginTest {
protected:
    PowerOffTest() {
        {
            // Binding to port 0 lets the system pick a free port. The inner block destroys the
            // probe, and so releases the port, before the login window binds it.
            QUdpSocket probe;
            probe.bind(QHostAddress::LocalHost, 0);
            port = probe.localPort();
        }
        saveSettings();
        startStation();
        // The secret arrives after the window's first activation, so a second one is needed for
        // the window to pick it up.
        secret = poweroff::ensureSecret(installPaths().PathStu);
        reactivate();
    }

    void startStation() {
        login = new TFormLogin;
        // Endpoint and timings are set before show(), since activation is what starts the
        // listening.
        login->IdUDPServer->setEndpoint(QStringLiteral("127.0.0.1"), port);
        login->powerOffTimings = {20, 400, 10};
        login->show();
        login->activateWindow();
        waitFor([&] { return login->isStarted() && login->isActiveWindow(); }, 5000);
    }
    // The secret is read when the login window becomes active.
    void reactivate() {
        QWidget other;
        other.show();
        other.activateWindow();
        // Without this wait the window could still be active when it is activated again; no
        // activation would follow and the secret would stay unread.
        waitFor([&] { return !login->isActiveWindow(); }, 2000);
        login->activateWindow();
        waitFor([&] { return login->IdUDPServer->isActive(); }, 2000);
    }

    void send(const QByteArray& datagram) {
        QUdpSocket sender;
        sender.writeDatagram(datagram, QHostAddress::LocalHost, port);
    }
    // A test that replays an order keeps the returned bytes and sends them twice instead of
    // calling this again.
    QByteArray validOrder() const { return poweroff::encodeOrder(secret, time.clock.now()); }
    // Presses "Rimanda" as soon as the question shows.
    void answerRimanda() {
        // Called before the order is sent, it polls every 10 ms because the question shows later,
        // while the test is waiting. The timer belongs to the login window and goes with it if no
        // question ever comes.
        auto* presser = new QTimer(login);
        QObject::connect(presser, &QTimer::timeout, presser, [presser] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<MessageDialog*>(w);
                    box && box->isVisible() && box->caption() == QStringLiteral("Uscita da Vantorigo")) {
                    box->button(QStringLiteral("Rimanda"))->click();
                    presser->deleteLater();
                }
        });
        presser->start(10);
    }
    // Reads the script's record of dialogs, not the screen, so it still answers after the question
    // has closed.
    bool questionAsked() const {
        for (const ShownDialog& d : script.shownDialogs())
            if (d.caption == QStringLiteral("Uscita da Vantorigo"))
                return true;
        return false;
    }

    quint16 port = 0;
    QByteArray secret;
};

TEST_F(PowerOffTest, AValidOrderSwitchesTheStationOffAfterTheQuestion) {
    ASSERT_TRUE(login->IdUDPServer->isActive());
    send(validOrder());
    waitFor([&] { return !power.fake.requests.isEmpty(); }, 3000);
    // Comparing the whole list also proves that the request was made once.
    EXPECT_EQ(power.fake.requests, QStringList({"poweroff"}));
    EXPECT_TRUE(questionAsked());
    // Nothing in this test presses a button, and the result is 2; "Rimanda" leaves 3 in the tests
    // below.
    EXPECT_EQ(login->TimeDialogResult, 2);
}

TEST_F(PowerOffTest, RimandaKeepsTheStationOnAndARepeatOfTheOrderIsIgnored) {
    answerRimanda();
    const QByteArray order = validOrder();
    send(order);
    waitFor([&] { return login->TimeDialogResult == 3; }, 3000);
    EXPECT_EQ(login->TimeDialogResult, 3);

    login->activateWindow();
    // The listener must be back before the repeat goes out, or the datagram would be lost and the
    // log line below would be missing.
    waitFor([&] { return login->IdUDPServer->isActive(); }, 2000);
    send(order);
    // That something does not happen cannot be waited for by condition, so a fixed pause gives the
    // repeat time to act.
    QTest::qWait(600);
    EXPECT_TRUE(power.fake.requests.isEmpty());
    EXPECT_EQ(logCount(QStringLiteral(">STATUS: TFormLogin.IdUDPServerUDPRead() > Ordine di spegnimento già ricevuto")),
              1);
}

TEST_F(PowerOffTest, AnOrderPlayedAgainAfterARestartIsRefused) {
    answerRimanda();
    const QByteArray order = validOrder();
    send(order);
    waitFor([&] { return login->TimeDialogResult == 3; }, 3000);
    ASSERT_EQ(login->TimeDialogResult, 3);

    delete login.data();
    // The secret is on disk by now, so the new window listens at its first activation and
    // reactivate() is not needed.
    startStation();
    ASSERT_TRUE(waitFor([&] { return login->IdUDPServer->isActive(); }, 2000));
    send(order);
    // The accepted order went to the window before, so the new one counts this refusal as its
    // first: "Rifiuti: 1".
    waitFor([&] {
        return logCount(QStringLiteral(">STATUS: TFormLogin.IdUDPServerUDPRead() > Ordine di spegnimento "
                                       "già ricevuto - Mittente: 127.0.0.1 - Rifiuti: 1")) == 1;
    });
    QTest::qWait(300);
    EXPECT_FALSE(login->TimerPowerOff->isActive());
    EXPECT_TRUE(power.fake.requests.isEmpty());
}

TEST_F(PowerOffTest, AnOrderThatCannotBeRememberedIsCarriedOutAndSaysSo) {
    const QString state = poweroff::acceptedOrdersFile();
    // A plain file left under this name would make mkpath() fail. A folder there blocks saving
    // whatever rights the user running the test has.
    QFile::remove(state);
    ASSERT_TRUE(QDir().mkpath(state)); // nothing can be saved under that name
    send(validOrder());
    waitFor([&] { return !power.fake.requests.isEmpty(); }, 3000);
    QDir(state).removeRecursively();
    EXPECT_EQ(power.fake.requests, QStringList({"poweroff"}));
    EXPECT_EQ(logCount(QStringLiteral(">ERRORE: TFormLogin.IdUDPServerUDPRead() > Ordine di spegnimento non "
                                      "registrato: dopo un riavvio una sua ripetizione non sarebbe riconosciuta - "
                                      "File: ") +
                       state),
              1);
}

TEST_F(PowerOffTest, AFloodOfBadDatagramsWritesAFewLinesWithTheirCount) {
    // A well-formed order made with 32 letters x as its key, so what is wrong with it is the
    // signature.
    const QByteArray forged = poweroff::encodeOrder(QByteArray(32, 'x'), time.clock.now());
    QUdpSocket sender;
    int sent = 0;
    for (int i = 0; i < 10'000; ++i) {
        // Adds 1 for a datagram the socket took and 0 for a failed write, which returns -1.
        sent += sender.writeDatagram(forged, QHostAddress::LocalHost, port) > 0;
        if (i % 500 == 0)
            QCoreApplication::processEvents(); // the socket's buffer is read meanwhile
    }
    QTest::qWait(600);
    const int lines = logCount(QStringLiteral(">ALERTS: TFormLogin.IdUDPServerUDPRead()"));
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 3);
    // Guards the upper limit above: three lines or fewer mean little unless thousands of datagrams
    // really left.
    EXPECT_GT(sent, 9'000);
    EXPECT_TRUE(power.fake.requests.isEmpty());
}

TEST_F(LoginTest, WithoutTheSchoolsSecretTheStationDoesNotListenAndSaysSoOnce) {
    saveSettings(); // factory school and teacher codes
    startLogin();
    ASSERT_TRUE(login->isStarted());
    ASSERT_TRUE(waitFor([&] { return login->isActiveWindow(); }, 2000));
    EXPECT_FALSE(login->IdUDPServer->isActive());
    // A second activation repeats the search for the secret; the count of 1 below shows that the
    // message is not written again.
    QWidget other;
    other.show();
    other.activateWindow();
    waitFor([&] { return !login->isActiveWindow(); }, 2000);
    login->activateWindow();
    waitFor([&] { return login->isActiveWindow(); }, 2000);
    EXPECT_FALSE(login->IdUDPServer->isActive());
    EXPECT_EQ(logCount(QStringLiteral(">ERRORE: TFormLogin.FormActivate() - Ascolto dell'ordine di spegnimento "
                                      "disattivato: chiave di spegnimento assente")),
              1);
}

TEST_F(LoginTest, TheSchoolServerMakesTheSecretAtItsStartAndListens) {
    // No ensureSecret() here: in this mode the start itself must create the file, and the first
    // activation then finds it.
    saveSettings([] { OperateMode = omVtScServer; });
    startLogin();
    ASSERT_TRUE(login->isStarted());
    EXPECT_EQ(poweroff::readSecret(installPaths().PathStu).size(), poweroff::SecretBytes);
    EXPECT_TRUE(waitFor([&] { return login->IdUDPServer->isActive(); }, 2000));
}

TEST_F(PowerOffTest, AForgedOrderIsLoggedAndIgnored) {
    send(poweroff::encodeOrder(QByteArray(32, 'x'), time.clock.now()));
    // Plain text that is no encoded order. Two datagrams are refused, yet the line checked below
    // appears once.
    send("POWER_OFF");
    QTest::qWait(600);
    EXPECT_FALSE(questionAsked());
    EXPECT_TRUE(power.fake.requests.isEmpty());
    EXPECT_EQ(logCount(QStringLiteral(">ALERTS: TFormLogin.IdUDPServerUDPRead() > Ordine di spegnimento rifiutato: "
                                      "firma non valida - Mittente: 127.0.0.1 - Rifiuti: 1")),
              1);
}

TEST_F(PowerOffTest, AnInactiveLoginWindowDoesNotHearTheOrder) {
    QWidget other;
    other.show();
    other.activateWindow();
    waitFor([&] { return !login->IdUDPServer->isActive(); }, 2000);
    // Sending while the socket is still open would test something else, so the test stops here if
    // losing the focus did not close it.
    ASSERT_FALSE(login->IdUDPServer->isActive());
    send(validOrder());
    QTest::qWait(600);
    EXPECT_FALSE(questionAsked());
    EXPECT_TRUE(power.fake.requests.isEmpty());
}
