/*
 * Converts between day numbers and civil dates and splits a millisecond time into calendar fields.
 * get finds the day by floored division, passes it to civilFromDays for date fields and takes
 * clock fields from the remainder.
 */
#include "runtime/Calendar.h"

namespace {

constexpr int64_t kDayMs = 86400000;

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // Plain division rounds towards 0; here -1 ms falls on day -1, the last millisecond of 1969.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

// Era arithmetic over 400-year cycles keeps every date exact, however far from 1970.
int64_t Calendar::daysFromCivil(int64_t y, int m, int d) {
    // January and February count to the year before, so that a leap day ends its year.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Days since 1 March: 1 March gives 0, 29 February 337 + 28 = 365.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days; 719468 moves the origin from 1 March of year 0 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

void Calendar::civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

int Calendar::get(int field) const {
    // Far beyond any game the clock is clamped rather than overflowing the day count.
    constexpr int64_t kLimit = int64_t(1) << 60;
    const int64_t ms = m_i64MS < -kLimit ? -kLimit : m_i64MS > kLimit ? kLimit : m_i64MS;
    const int64_t days = floorDiv(ms, kDayMs);
    const int64_t inDay = ms - days * kDayMs;
    switch (field) {
    case YEAR:
    case MONTH:
    case DATE: {
        int64_t y;
        int m, d;
        civilFromDays(days, y, m, d);
        // Months leave here counted from 0.
        return field == YEAR ? static_cast<int>(y) : field == MONTH ? m - 1 : d;
    }
    case HOUR_OF_DAY:
        return static_cast<int>(inDay / 3600000);
    case MINUTE:
        return static_cast<int>(inDay / 60000 % 60);
    case SECOND:
        return static_cast<int>(inDay / 1000 % 60);
    case MILLISECOND:
        return static_cast<int>(inDay % 1000);
    default:
        return 0;
    }
}
