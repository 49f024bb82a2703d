/*
 * Checks the signed datagram that orders stations to switch off, and the files and counters around
 * it. encodeOrder signs a moment with a secret; OrderGuard::check then judges the form, the
 * signature, the age and whether the order was already accepted, and can keep accepted orders in a
 * state file. Further tests cover the secret's own file beside the students list and the throttle
 * that limits how often refusals are reported. Times are passed in as arguments, so no test has to
 * wait.
 */
#include "shell/PowerOffOrder.h"
#include "shell/PowerOffSecret.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QStandardPaths>

#include <gtest/gtest.h>

using poweroff::Verdict;

namespace {

// A fixed moment in UTC, so results don't depend on the machine's clock or time zone.
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC);
// 64 hexadecimal digits, which give 32 bytes.
const QByteArray kSecret = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

// Two calls with the same arguments still give different orders, since each gets its own nonce.
QByteArray order(const QDateTime& when = kNow, const QByteArray& secret = kSecret) {
    return poweroff::encodeOrder(secret, when);
}

// An order keyed as earlier versions did, from the school and teacher codes alone.
QByteArray codeKeyedOrder(const QString& school, const QString& teacher) {
    const QByteArray key =
        QCryptographicHash::hash(QByteArrayLiteral("Vantorigo power-off\n") + school.toUtf8() + '\n' + teacher.toUtf8(),
                                 QCryptographicHash::Sha256);
    // Laid out like a real order, with 16 nonce bytes written as 32 hexadecimal digits. Only the
    // key is different, so the guard must answer BadMac and not NotAnOrder.
    const QByteArray signedPart =
        "VTPWR1 POWER_OFF " + QByteArray::number(kNow.toMSecsSinceEpoch()) + ' ' + QByteArray(16, '\x5a').toHex();
    return signedPart + ' ' + QMessageAuthenticationCode::hash(signedPart, key, QCryptographicHash::Sha256).toHex();
}

} // namespace

TEST(PowerOffOrder, AcceptsAFreshOrderOnceAndItsRepeatsNoMore) {
    poweroff::OrderGuard guard;
    const QByteArray datagram = order();
    EXPECT_TRUE(datagram.startsWith("VTPWR1 POWER_OFF "));
    EXPECT_EQ(guard.check(datagram, kSecret, kNow.addSecs(3)), Verdict::Accepted);
    EXPECT_EQ(guard.check(datagram, kSecret, kNow.addSecs(4)), Verdict::Repeated);
    // A second order of the same moment has its own nonce.
    EXPECT_EQ(guard.check(order(), kSecret, kNow.addSecs(5)), Verdict::Accepted);
}

TEST(PowerOffOrder, RefusesWhatTheSchoolDidNotSend) {
    poweroff::OrderGuard guard;
    const QByteArray good = order();
    QByteArray laterTime = good;
    // One millisecond is added in the text and the signature stays as it was: the form is still
    // right, but the signature no longer fits.
    laterTime.replace(QByteArray::number(kNow.toMSecsSinceEpoch()), QByteArray::number(kNow.toMSecsSinceEpoch() + 1));
    QByteArray otherSecret = kSecret;
    otherSecret[0] = '\x01';

    struct Case {
        const char* what;
        QByteArray datagram;
        Verdict verdict;
    };
    // Each row spoils one thing in an otherwise usable order. An age of 121 seconds is refused in
    // both directions, past and future. Cutting at the last space removes the signature field, and
    // the binary row gives its length of 9 because the data starts with a null byte.
    const Case cases[] = {
        {"other secret", order(kNow, otherSecret), Verdict::BadMac},
        {"factory codes", codeKeyedOrder(QString(), QStringLiteral("VT")), Verdict::BadMac},
        {"school codes", codeKeyedOrder(QStringLiteral("AS1234"), QStringLiteral("PROF")), Verdict::BadMac},
        {"time changed", laterTime, Verdict::BadMac},
        {"too old", order(kNow.addSecs(-121)), Verdict::Stale},
        {"from the future", order(kNow.addSecs(121)), Verdict::Stale},
        {"plain order", "POWER_OFF", Verdict::NotAnOrder},
        {"empty", "", Verdict::NotAnOrder},
        {"field missing", good.left(good.lastIndexOf(' ')), Verdict::NotAnOrder},
        {"upper-case mac", good.left(good.lastIndexOf(' ') + 1) + good.mid(good.lastIndexOf(' ') + 1).toUpper(),
         Verdict::NotAnOrder},
        {"oversized", good + QByteArray(600, ' '), Verdict::NotAnOrder},
        {"binary", QByteArray("\x00\xff VTPWR1", 9), Verdict::NotAnOrder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guard.check(c.datagram, kSecret, kNow), c.verdict) << c.what;
    // The same order is tried without a secret and then with the right one. It is accepted the
    // second time, so none of the refusals before it were stored as seen.
    EXPECT_EQ(guard.check(good, QByteArray(), kNow), Verdict::BadMac) << "no secret accepts nothing";
    EXPECT_EQ(guard.check(good, kSecret, kNow), Verdict::Accepted) << "refusals remember nothing";
}

TEST(PowerOffOrder, AnOrderTooOldToBeFreshIsStaleNotRepeated) {
    poweroff::OrderGuard guard;
    const QByteArray datagram = order();
    EXPECT_EQ(guard.check(datagram, kSecret, kNow), Verdict::Accepted);
    // After 200 seconds the order is both too old and already accepted; the verdict must name its
    // age.
    EXPECT_EQ(guard.check(datagram, kSecret, kNow.addSecs(200)), Verdict::Stale);
}

TEST(PowerOffOrder, AcceptedOrdersAreRememberedAcrossARestartWhileFresh) {
    TestFolder tmp;
    const QString state = tmp.file(QStringLiteral("Spegnimento.dat"));
    const QByteArray first = order();
    const QByteArray second = order(kNow.addSecs(60));
    {
        // The guard lives in its own block, so the one created after it can know the orders only
        // from the file.
        poweroff::OrderGuard guard(state);
        ASSERT_EQ(guard.check(first, kSecret, kNow), Verdict::Accepted);
        ASSERT_EQ(guard.check(second, kSecret, kNow.addSecs(60)), Verdict::Accepted);
    }
    poweroff::OrderGuard restarted(state);
    EXPECT_EQ(restarted.check(second, kSecret, kNow.addSecs(61)), Verdict::Repeated);
    // The first order is 61 seconds old here, still fresh, so it must be recognised as a repeat;
    // the second entry has not pushed it out.
    EXPECT_EQ(restarted.check(first, kSecret, kNow.addSecs(61)), Verdict::Repeated);

    // A damaged state forgets, and refuses nothing that is not a repeat.
    QFile damaged(state);
    // WriteOnly empties the file first, so nothing of the valid state remains.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("zz 12\n\x01\x02 garbage\n") + QByteArray(200, '9'));
    damaged.close();
    poweroff::OrderGuard afterDamage(state);
    // At 62 seconds the order is still fresh. Being accepted again shows that the memory was lost,
    // and that unreadable lines neither stop the guard nor block an order.
    EXPECT_EQ(afterDamage.check(first, kSecret, kNow.addSecs(62)), Verdict::Accepted);
}

TEST(PowerOffOrder, TheStateGoesWhereTheUserWritesAndAStateThatCannotBeKeptIsReported) {
    EXPECT_TRUE(poweroff::acceptedOrdersFile().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')))
        << "never the program folder, which an installation may keep read-only";
    TestFolder tmp;
    // The folder "nuova" does not exist yet; saving the state has to create it.
    const QString state = tmp.file(QStringLiteral("nuova/Spegnimento.dat"));
    poweroff::OrderGuard guard(state);
    EXPECT_EQ(guard.check(order(), kSecret, kNow), Verdict::Accepted);
    EXPECT_EQ(guard.saveError(), QString());
    EXPECT_TRUE(QFileInfo(state).isFile()) << "its folder is made";

    QFile::remove(state);
    // A folder now stands under the state file's name, so saving must fail. The order is accepted
    // all the same, and the failure shows only in saveError(), which names the path.
    QDir().mkpath(state);
    EXPECT_EQ(guard.check(order(kNow.addSecs(1)), kSecret, kNow.addSecs(1)), Verdict::Accepted);
    EXPECT_TRUE(guard.saveError().contains(state)) << qPrintable(guard.saveError());
}

TEST(PowerOffOrder, AStateOrKeyFileThatIsALinkOutOfTheFolderIsNeverWrittenThrough) {
    TestFolder tmp;
    TestFolder elsewhere;
    const QString outside = elsewhere.file(QStringLiteral("documento.txt"));
    QFile theirs(outside);
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("di un altro\n");
    theirs.close();

    const QString state = tmp.file(QStringLiteral("Spegnimento.dat"));
    // The state path leads to a document in another folder; writing through the link would
    // overwrite it.
    ASSERT_TRUE(QFile::link(outside, state));
    poweroff::OrderGuard guard(state);
    EXPECT_EQ(guard.check(order(), kSecret, kNow), Verdict::Accepted); // carried out all the same

    const QString folder = tmp.file(QStringLiteral("Allievi"));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(outside, poweroff::secretFile(folder)));
    QString error;
    // With a link in the key file's place no secret is returned, and the error says why.
    EXPECT_TRUE(poweroff::ensureSecret(folder, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("collegamento simbolico"))) << qPrintable(error);

    // The document must be unchanged and both links must still point to it, so they were neither
    // followed for writing nor replaced.
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), QByteArray("di un altro\n"));
    EXPECT_EQ(QFileInfo(state).symLinkTarget(), outside);
    EXPECT_EQ(QFileInfo(poweroff::secretFile(folder)).symLinkTarget(), outside);
}

TEST(PowerOffOrder, RefusalsAreReportedOnceAMinutePerSenderWithTheirCount) {
    poweroff::RefusalThrottle throttle;
    const qint64 start = 5'000'000;
    // note() returns how many refusals a report line should speak for, or 0 when nothing is to be
    // reported.
    EXPECT_EQ(throttle.note(QStringLiteral("10.0.0.9"), start), 1);
    int reported = 0;
    // These fall between 1 ms and 10 seconds after the first report, well within the minute, so
    // each must return 0.
    for (int i = 1; i <= 10'000; ++i)
        reported += throttle.note(QStringLiteral("10.0.0.9"), start + i);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(throttle.note(QStringLiteral("10.0.0.7"), start + 20), 1) << "another sender has its own line";
    // The 10,000 silent refusals and this one make 10,001; the first had its own line already.
    EXPECT_EQ(throttle.note(QStringLiteral("10.0.0.9"), start + 60'000), 10'001);

    // Spoofed senders without end share one line once the table is full.
    int lines = 0;
    for (int i = 0; i < 5'000; ++i)
        lines += throttle.note(QStringLiteral("192.168.%1.%2").arg(i / 256).arg(i % 256), start + 60'001) > 0;
    EXPECT_LT(lines, 300);
}

TEST(PowerOffSecret, MadeOnceBesideTheStudentsListAndReadByEveryStation) {
    TestFolder tmp;
    const QString folder = tmp.path();
    QString error;
    // Reading never creates the file: a missing secret gives an empty result and an error text.
    EXPECT_TRUE(poweroff::readSecret(folder, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("non esiste"))) << error.toStdString();

    bool made = false;
    const QByteArray secret = poweroff::ensureSecret(folder, &error, &made);
    EXPECT_TRUE(made);
    EXPECT_EQ(secret.size(), poweroff::SecretBytes);
    EXPECT_EQ(poweroff::readSecret(folder), secret);
    // The second call finds the file, returns the same secret and sets `made` back to false.
    EXPECT_EQ(poweroff::ensureSecret(folder, &error, &made), secret);
    EXPECT_FALSE(made);
    const QFileInfo file(poweroff::secretFile(folder));
    EXPECT_EQ(file.fileName(), QStringLiteral("Spegnimento.key"));
    // Neither the group nor others may read or write the file; only these four permissions are
    // looked at.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // Two schools never share a secret, and the server's order opens the stations' guard.
    TestFolder other;
    EXPECT_NE(poweroff::ensureSecret(other.path()), secret);
    poweroff::OrderGuard guard;
    // The order is made from the folder alone and checked with the secret read from the same
    // folder, as two machines sharing it would do.
    EXPECT_EQ(guard.check(poweroff::serverOrder(folder, kNow), poweroff::readSecret(folder), kNow), Verdict::Accepted);

    QFile damaged(poweroff::secretFile(folder));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a key\n");
    damaged.close();
    // A file without a valid key gives an empty secret and its own message, different from that of
    // a missing file.
    EXPECT_TRUE(poweroff::readSecret(folder, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("non contiene una chiave valida"))) << error.toStdString();
}
