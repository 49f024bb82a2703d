/*
 * Checks how power-off datagrams are judged: encodeOrder builds one from school, teacher and time,
 * and OrderGuard::check weighs it against the expected codes and the current time. The guard keeps
 * state between calls, an accepted order being refused when it comes again, so each test starts
 * with its own. The times are fixed, so no verdict depends on the real clock.
 */
#include "shell/PowerOffOrder.h"

#include <gtest/gtest.h>

using poweroff::Verdict;

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC);
const QString kSchool = QStringLiteral("AS1234");
const QString kTeacher = QStringLiteral("PROF");

QByteArray order(const QDateTime& when = kNow, const QString& school = kSchool, const QString& teacher = kTeacher) {
    return poweroff::encodeOrder(school, teacher, when);
}

} // namespace

TEST(PowerOffOrder, AcceptsAFreshOrderOnceAndItsRepeatsNoMore) {
    poweroff::OrderGuard guard;
    const QByteArray datagram = order();
    EXPECT_TRUE(datagram.startsWith("VTPWR1 POWER_OFF "));
    EXPECT_EQ(guard.check(datagram, kSchool, kTeacher, kNow.addSecs(3)), Verdict::Accepted);
    EXPECT_EQ(guard.check(datagram, kSchool, kTeacher, kNow.addSecs(4)), Verdict::Repeated);
    // A second order of the same moment has its own nonce.
    EXPECT_EQ(guard.check(order(), kSchool, kTeacher, kNow.addSecs(5)), Verdict::Accepted);
}

TEST(PowerOffOrder, CodesAreComparedWithoutCaseOrBlanks) {
    poweroff::OrderGuard guard;
    EXPECT_EQ(guard.check(order(kNow, " as1234 ", "prof"), kSchool, kTeacher, kNow), Verdict::Accepted);
}

TEST(PowerOffOrder, RefusesWhatTheSchoolDidNotSend) {
    poweroff::OrderGuard guard;
    const QByteArray good = order();
    // One millisecond more is still fresh, so only the mac, left as computed for the old time, can
    // cause the refusal.
    QByteArray laterTime = good;
    laterTime.replace(QByteArray::number(kNow.toMSecsSinceEpoch()), QByteArray::number(kNow.toMSecsSinceEpoch() + 1));

    struct Case {
        const char* what;
        QByteArray datagram;
        Verdict verdict;
    };
    // Both time cases lie 121 seconds off kNow with the right codes, so only their time refuses
    // them. The binary case gives its length, 9, because its first byte is zero: a plain C string
    // would end there and repeat the empty case.
    const Case cases[] = {
        {"other teacher code", order(kNow, kSchool, QStringLiteral("INTRUSO")), Verdict::BadMac},
        {"other school", order(kNow, QStringLiteral("AS9999"), kTeacher), Verdict::BadMac},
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
        EXPECT_EQ(guard.check(c.datagram, kSchool, kTeacher, kNow), c.verdict) << c.what;
    // The changed-time case carried the same nonce as this order, so a guard that noted refused
    // nonces would answer Repeated here.
    EXPECT_EQ(guard.check(good, kSchool, kTeacher, kNow), Verdict::Accepted) << "refusals remember nothing";
}

TEST(PowerOffOrder, AnOrderTooOldToBeFreshIsStaleNotRepeated) {
    poweroff::OrderGuard guard;
    const QByteArray datagram = order();
    EXPECT_EQ(guard.check(datagram, kSchool, kTeacher, kNow), Verdict::Accepted);
    // After 200 seconds the order is both known and out of date; Stale shows that age decides
    // first.
    EXPECT_EQ(guard.check(datagram, kSchool, kTeacher, kNow.addSecs(200)), Verdict::Stale);
}
