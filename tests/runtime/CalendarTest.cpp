/*
 * Checks the conversion between milliseconds since 1970 and calendar fields, with no time zone
 * shift. A table of moments is read back field by field, and a walk over 400 years of day numbers
 * shows that civilFromDays and daysFromCivil undo each other.
 */
#include "runtime/Calendar.h"

#include <gtest/gtest.h>

TEST(Calendar, FieldsTable) {
    struct Case {
        int64_t ms;
        int year, month, date, hour, minute, second, milli;
    };
    // MONTH counts from 0: 7808400000 ms is 90 days and 9 hours, and 31 + 28 + 31 = 90 leads to 1
    // April, month 3. Times before 1970 must round down, so -1 is the last millisecond of 1969.
    const Case cases[] = {
        {0, 1970, 0, 1, 0, 0, 0, 0},
        {7808400000LL, 1970, 3, 1, 9, 0, 0, 0},                 // a new game's start
        {7808400000LL - 2764800000LL, 1970, 1, 28, 9, 0, 0, 0}, // a stage's lead-in
        {165542400000LL, 1975, 3, 1, 0, 0, 0, 0},
        {68169600000LL, 1972, 1, 29, 0, 0, 0, 0}, // leap day
        {68255999999LL, 1972, 1, 29, 23, 59, 59, 999},
        {-1, 1969, 11, 31, 23, 59, 59, 999}, // before the origin
        {-86400000LL * 365, 1969, 0, 1, 0, 0, 0, 0},
        {951782400000LL, 2000, 1, 29, 0, 0, 0, 0},    // 2000 is a leap year
        {4107542400000LL, 2100, 2, 1, 0, 0, 0, 0},    // 2100 is not: 28 Feb → 1 Mar
        {-12219292800000LL, 1582, 9, 15, 0, 0, 0, 0}, // proleptic: no Julian switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        Calendar cal = Calendar::getInstance();
        cal.setTimeInMillis(c.ms);
        EXPECT_EQ(cal.get(Calendar::YEAR), c.year);
        EXPECT_EQ(cal.get(Calendar::MONTH), c.month);
        EXPECT_EQ(cal.get(Calendar::DATE), c.date);
        EXPECT_EQ(cal.get(Calendar::HOUR_OF_DAY), c.hour);
        EXPECT_EQ(cal.get(Calendar::MINUTE), c.minute);
        EXPECT_EQ(cal.get(Calendar::SECOND), c.second);
        EXPECT_EQ(cal.get(Calendar::MILLISECOND), c.milli);
        // An unknown field number yields 0.
        EXPECT_EQ(cal.get(99), 0);
    }
}

TEST(Calendar, EveryDayOfFourCenturiesRoundTrips) {
    int64_t y0;
    int m0, d0;
    Calendar::civilFromDays(Calendar::daysFromCivil(1600, 1, 1), y0, m0, d0);
    EXPECT_EQ(y0, 1600);
    int64_t prev = Calendar::daysFromCivil(1600, 1, 1) - 1;
    // The leap rule repeats after 400 years, and this span includes 1700, 1800 and 1900, which
    // have no leap day.
    for (int64_t z = prev + 1; z < Calendar::daysFromCivil(2000, 1, 1); ++z) {
        int64_t y;
        int m, d;
        Calendar::civilFromDays(z, y, m, d);
        ASSERT_EQ(Calendar::daysFromCivil(y, m, d), z);
        ASSERT_EQ(z, prev + 1);
        prev = z;
    }
}
