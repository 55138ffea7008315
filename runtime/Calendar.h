#pragma once
#include <cstdint>

// The game's calendar: milliseconds since 1970-01-01 00:00 on the proleptic Gregorian
// calendar, with no time zone. Times before 1970 are negative and count backwards.
class Calendar {
public:
    static constexpr int YEAR = 1, MONTH = 2, DATE = 3, HOUR_OF_DAY = 4, MINUTE = 5, SECOND = 6,
                         MILLISECOND = 7;

    int64_t m_i64MS = 0;

    static Calendar getInstance() { return Calendar(); }
    void setTimeInMillis(int64_t ms) { m_i64MS = ms; }
    // The year (e.g. 1970), month 0 … 11, day 1 … 31, hour, minute, second, millisecond;
    // 0 for any other code.
    int get(int field) const;

    // Days since 1970-01-01 of a civil date (month 1 … 12), and back.
    static int64_t daysFromCivil(int64_t y, int m, int d);
    static void civilFromDays(int64_t days, int64_t& y, int& m, int& d);
};
