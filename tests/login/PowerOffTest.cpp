/*
 * Sends power-off orders as UDP datagrams to a login window on the loopback and checks what
 * becomes of them. The fixture saves the two codes, opens the window and waits until it listens; a
 * test then sends bytes and looks at the fake power switch, the recorded dialogs, the log and
 * TimeDialogResult. A valid order acts by way of a question on the screen, so the tests let time
 * pass before they judge.
 */
#include "LoginFixture.h"

#include "shell/PowerOffListener.h"
#include "shell/PowerOffOrder.h"
#include "widgets/MessageDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QUdpSocket>

// A client station whose login window listens on a free loopback port; the school's codes are
// known to both sides, the power switch only counts.
class PowerOffTest : public LoginTest {
protected:
    // The window must be listening before a test sends: a datagram that reaches a port nobody has
    // bound is lost, and UDP does not repeat it.
    PowerOffTest() {
        {
            // Binding to port 0 makes the system choose a free port. The probe lives just in this
            // block, so its socket is closed before the window binds the same port.
            QUdpSocket probe;
            probe.bind(QHostAddress::LocalHost, 0);
            port = probe.localPort();
        }
        saveSettings([] {
            Opzioni.CodiceAutoscuola = QStringLiteral("AS1234");
            Opzioni.CodiceInsegnante = QStringLiteral("PROF");
        });
        login = new TFormLogin;
        login->IdUDPServer->setEndpoint(QStringLiteral("127.0.0.1"), port);
        login->powerOffTimings = {20, 400, 10};
        login->show();
        login->activateWindow();
        waitFor([&] { return login->isStarted() && login->IdUDPServer->isActive(); }, 5000);
    }

    void send(const QByteArray& datagram) {
        QUdpSocket sender;
        sender.writeDatagram(datagram, QHostAddress::LocalHost, port);
    }
    // The clock's time goes into the order, so a test that needs a repeat keeps the bytes of one
    // call and sends them twice.
    QByteArray validOrder() const {
        return poweroff::encodeOrder(QStringLiteral("AS1234"), QStringLiteral("PROF"), time.clock.now());
    }
    // Presses "Rimanda" as soon as the question shows.
    void answerRimanda() {
        // A timer answers, because the test itself is waiting when the question opens. It deletes
        // itself after the click, so one call answers one question.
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
    bool questionAsked() const {
        for (const ShownDialog& d : script.shownDialogs())
            if (d.caption == QStringLiteral("Uscita da Vantorigo"))
                return true;
        return false;
    }

    quint16 port = 0;
};

// This test presses no button, yet the question must end with result 2 and one request to switch
// off.
TEST_F(PowerOffTest, AValidOrderSwitchesTheStationOffAfterTheQuestion) {
    ASSERT_TRUE(login->IdUDPServer->isActive());
    send(validOrder());
    waitFor([&] { return !power.fake.requests.isEmpty(); }, 3000);
    EXPECT_EQ(power.fake.requests, QStringList({"poweroff"}));
    EXPECT_TRUE(questionAsked());
    EXPECT_EQ(login->TimeDialogResult, 2);
}

TEST_F(PowerOffTest, RimandaKeepsTheStationOnAndARepeatOfTheOrderIsIgnored) {
    answerRimanda();
    const QByteArray order = validOrder();
    send(order);
    waitFor([&] { return login->TimeDialogResult == 3; }, 3000);
    EXPECT_EQ(login->TimeDialogResult, 3);

    // The listener stops while the window is inactive, as the last test shows. Without this step
    // the repeat could go unheard and the test would pass for the wrong reason.
    login->activateWindow();
    waitFor([&] { return login->IdUDPServer->isActive(); }, 2000);
    send(order);
    QTest::qWait(600);
    EXPECT_TRUE(power.fake.requests.isEmpty());
    EXPECT_EQ(logCount(QStringLiteral(">STATUS: TFormLogin.IdUDPServerUDPRead() > Ordine di spegnimento già ricevuto")),
              1);
}

TEST_F(PowerOffTest, AForgedOrderIsLoggedAndIgnored) {
    // The first datagram has the right form but another second code, the second is bare text.
    // Together they must give exactly one line about a bad signature.
    send(poweroff::encodeOrder(QStringLiteral("AS1234"), QStringLiteral("INTRUSO"), time.clock.now()));
    send("POWER_OFF");
    QTest::qWait(600);
    EXPECT_FALSE(questionAsked());
    EXPECT_TRUE(power.fake.requests.isEmpty());
    EXPECT_EQ(logCount(QStringLiteral(">ALERTS: TFormLogin.IdUDPServerUDPRead() > Ordine di spegnimento rifiutato: "
                                      "firma non valida - Mittente: 127.0.0.1")),
              1);
}

TEST_F(PowerOffTest, AnInactiveLoginWindowDoesNotHearTheOrder) {
    QWidget other;
    other.show();
    other.activateWindow();
    waitFor([&] { return !login->IdUDPServer->isActive(); }, 2000);
    ASSERT_FALSE(login->IdUDPServer->isActive());
    send(validOrder());
    // What must not happen cannot be waited for, so a fixed time passes before the checks.
    QTest::qWait(600);
    EXPECT_FALSE(questionAsked());
    EXPECT_TRUE(power.fake.requests.isEmpty());
}
