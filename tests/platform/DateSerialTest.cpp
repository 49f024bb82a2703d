/*
 * Checks the conversion between date-times and serial day numbers, where whole days count from 30
 * December 1899 and the fraction is the time of day.
 */
#include "platform/DateSerial.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DateSerial, KnownValues) {
    struct Case {
        QDateTime when;
        double serial;
    };
    // Before day zero the fraction still runs forward from midnight: -1.25 is day -1 plus a
    // quarter, 29 December at 06:00, not 28 December at 18:00.
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
        {QDateTime(QDate(2000, 1, 1), QTime(18, 0)), 36526.75},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(toSerial(c.when), c.serial) << c.when.toString().toStdString();
        EXPECT_EQ(fromSerial(c.serial), c.when) << c.serial;
    }
}

TEST(DateSerial, MillisecondsSurviveARoundTrip) {
    // The last millisecond of a day would show a rounding error as a jump to the next midnight.
    const QDateTime t(QDate(2026, 12, 12), QTime(23, 59, 59, 999));
    EXPECT_EQ(fromSerial(toSerial(t)), t);
}

TEST(DateSerial, NonFiniteGivesAnInvalidDateTime) {
    EXPECT_FALSE(fromSerial(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(fromSerial(std::numeric_limits<double>::infinity()).isValid());
}
