/*
 * Runs the server's side of the power-off: the button's question, the order sent out and the end
 * of the program before the computer is switched off. Sender and listener share one loopback port,
 * and whatever arrives is collected in received. Closing the window, leaving the program and
 * switching off are replaced by counters and a recording fake, so a test reads their number and
 * order. The listener must be active before anything is sent, which the fixture's constructor sees
 * to.
 */
#include "register/model/RegisterFixture.h"

#include "core/InstallPaths.h"
#include "maintenance/PowerOffCommand.h"
#include "platform/Power.h"
#include "shell/PowerOffListener.h"
#include "shell/PowerOffSecret.h"
#include "shell/ProgramEnd.h"
#include "support/ScopedFake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port of the loopback nobody uses now.
quint16 freeLoopbackPort() {
    // The address keeps port 0, so bind takes a port of the system's choice and getsockname reads
    // it back. Closing the socket frees the port for the listener.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t size = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
    ::close(fd);
    // The socket address holds the port in network byte order.
    return ntohs(at.sin_port);
}

// Runs the event loop until the condition holds or the time is up, and returns its last state.
// Datagrams and timers are served through that loop, so a plain sleep would never let them arrive.
bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return condition();
}

// Tells whether the program was already ending when the computer was to be switched off.
class PowerAfterEnd final : public platform::Power {
public:
    bool powerOff() override {
        // The moment is recorded rather than a mere count, since the order of the two steps is
        // what matters: a computer switched off first would cut the program's own end short.
        calls << (ProgramEnding() ? QStringLiteral("after the end") : QStringLiteral("before the end"));
        return true;
    }
    QStringList calls;
};

} // namespace

// The server's order goes to a listener of the loopback only; the program's end and the power
// switch are recorded.
class PowerOffCommandTest : public RegisterTest {
protected:
    PowerOffCommandTest() {
        const quint16 port = freeLoopbackPort();
        listener.setEndpoint(QStringLiteral("127.0.0.1"), port);
        // Checked with EXPECT, as gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(listener.setActive(true));
        QObject::connect(&listener, &PowerOffListener::datagramReceived,
                         [this](const QByteArray& datagram) { received << datagram; });
        command.sender.setEndpoint(QStringLiteral("127.0.0.1"), port);
        command.timings = {10, 10, 10};
        command.closeWindow = [this] { ++closes; };
        ResetProgramEndForTesting();
        // The leave step is replaced after the reset, here and in the loop further down, so that
        // ending the program counts instead of ending the test run.
        programEndSteps().leave = [this](int) { ++leaves; };
    }
    ~PowerOffCommandTest() override { ResetProgramEndForTesting(); }

    void SetUp() override {
        // Nothing of a test may reach the school's network.
        ASSERT_EQ(command.sender.targets(nullptr), QStringList({QStringLiteral("127.0.0.1")}));
    }

    // Gives the whole log of the clock's day. It grows during a test, so a count needs the value
    // from before the step.
    QString log() const { return QString::fromUtf8(readFile(logwriter::logFileFor(time.clock.now().date()))); }

    PowerOffListener listener;
    TPowerOffCommand command;
    ScopedFake<PowerAfterEnd, platform::setPower> power;
    QList<QByteArray> received;
    int closes = 0;
    int leaves = 0;
};

TEST_F(PowerOffCommandTest, TheOrderArrivesThreeTimesAndOnlyOnceIsObeyed) {
    QString error;
    const QByteArray order = poweroff::serverOrder(installPaths().PathStu, time.clock.now(), &error);
    ASSERT_FALSE(order.isEmpty()) << qPrintable(error);
    ASSERT_TRUE(command.sender.send(order, &error)) << qPrintable(error);
    waitFor([&] { return received.size() >= 3; }, 3000);
    // One more turn of the loop lets a fourth datagram show itself before the exact count is
    // checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 3);

    const QByteArray secret = poweroff::readSecret(installPaths().PathStu);
    poweroff::OrderGuard guard;
    QByteArray tampered = received[0];
    // The last character is changed to one that surely differs: 'a' becomes 'b', anything else
    // becomes 'a'.
    tampered[tampered.size() - 1] = tampered.back() == 'a' ? 'b' : 'a';
    // The altered order is checked first on purpose. It must not be remembered as received, or the
    // genuine one after it would come out as Repeated instead of Accepted.
    EXPECT_EQ(guard.check(tampered, secret, time.clock.now()), poweroff::Verdict::BadMac);
    EXPECT_EQ(guard.check(received[0], secret, time.clock.now()), poweroff::Verdict::Accepted);
    EXPECT_EQ(guard.check(received[1], secret, time.clock.now()), poweroff::Verdict::Repeated);
    EXPECT_EQ(guard.check(received[2], secret, time.clock.now()), poweroff::Verdict::Repeated);
}

TEST_F(PowerOffCommandTest, TheAnswerDecidesWhatIsSentAndWhatIsSwitchedOff) {
    struct Case {
        QString answer;
        int datagrams;
        int closes;
        QStringList power;
    };
    // For "Solo clients" three datagrams leave and the server stays on; "Tutti" also closes the
    // window, leaves the program and then switches off.
    const Case cases[] = {
        {QStringLiteral("Annulla"), 0, 0, {}},
        {QStringLiteral("Solo clients"), 3, 0, {}},
        {QStringLiteral("Tutti"), 3, 1, {QStringLiteral("after the end")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.answer));
        received.clear();
        closes = leaves = 0;
        power.fake.calls.clear();
        ResetProgramEndForTesting();
        programEndSteps().leave = [this](int) { ++leaves; };
        // The log is not emptied between the cases, so the click is counted as a difference. With
        // "Annulla" that difference must be 0.
        const qsizetype clicksBefore = log().count(QStringLiteral("Click su POWER OFF"));

        script.pushAnswer(c.answer);
        command.BtPowerClick(nullptr);
        // For "Annulla" both sizes are 0 and this returns at once; the fixed wait after it is what
        // would reveal an unwanted datagram.
        waitFor([&] { return received.size() >= c.datagrams && power.fake.calls.size() >= c.power.size(); }, 3000);
        // Long enough for a step that should not come.
        waitFor([] { return false; }, 100);

        ASSERT_FALSE(script.shownDialogs().isEmpty());
        EXPECT_EQ(script.shownDialogs().last().caption, QStringLiteral("Uscita e arresto di Vantorigo"));
        EXPECT_EQ(received.size(), c.datagrams);
        EXPECT_EQ(log().count(QStringLiteral("Click su POWER OFF")) - clicksBefore, c.datagrams ? 1 : 0);
        EXPECT_EQ(closes, c.closes);
        // Closing the window and leaving the program go together, so both counters share one
        // expected value.
        EXPECT_EQ(leaves, c.closes);
        EXPECT_EQ(power.fake.calls, c.power);
    }
    EXPECT_TRUE(script.problems().isEmpty()) << qPrintable(script.problems().join('\n'));
}

TEST_F(PowerOffCommandTest, ASendThatFailsIsLoggedAndTuttiStillSwitchesOff) {
    // 300 is past the 255 an IPv4 part can hold, so the send fails on the address itself and needs
    // no network trouble to be staged.
    command.sender.setEndpoint(QStringLiteral("300.1.1.1"), 26769);
    script.pushAnswer(QStringLiteral("Tutti"));
    command.BtPowerClick(nullptr);
    waitFor([&] { return !power.fake.calls.isEmpty(); }, 3000);
    EXPECT_EQ(power.fake.calls, QStringList({QStringLiteral("after the end")}));
    EXPECT_TRUE(log().contains(QStringLiteral("TFormOpzioni.BtPowerClick() > Problemi su UDP Broadcast - Eccezione: "
                                              "300.1.1.1: indirizzo non valido")));
}

TEST(PowerOffSender, InSafeModeTheOrderNeverLeavesTheMachine) {
    // Built without the fixture, so no endpoint is set and the sender's own default is seen: the
    // broadcast address of the loopback network.
    PowerOffSender sender;
    EXPECT_EQ(sender.targets(nullptr), QStringList({QStringLiteral("127.255.255.255")}));
}
