// Game time: turning real frame time into simulation steps, the clock panels and the daily,
// monthly and fiscal-year closings.
#include "app/MainCanvas.h"

#include "platform/Clock.h"
#include "runtime/Calendar.h"
#include "runtime/FastMath.h"
#include "ui/PkWnd2.h"
#include "world/Map.h"

#include <algorithm>

namespace {

constexpr int64_t kPeriodMs = 7200000;       // two game hours
constexpr int64_t kPeriodUnits = 900000;     // the same in 8 ms step units
constexpr int64_t kGameEnd = 165542400000LL; // year 6, 1 April, 00:00

J_String padded(int v, int width) {
    return MainCanvasText::IntToString(v, width, " ");
}

} // namespace

int MainCanvas::getDiaTime() const {
    return static_cast<int>(m_la[kClock] / 1000 / 60 / 10 % 144);
}

int64_t MainCanvas::getDiaRecordTime() const {
    return m_la[kClock] % 604800000LL;
}

int64_t MainCanvas::getHour(int64_t ams) const {
    return (m_la[kClock] + ams) / 1000 / 60 / 60;
}

int MainCanvas::getYM() const {
    return m_iBeforeYear * 12 + m_iBeforeMonth - 1;
}

void MainCanvas::callNextFrame(int iMS) {
    if (m_sba[kPause] != 0) m_iNextCount = 0;
    if (iMS < 8) return;
    m_iNextCount += iMS / 8;
    int n = m_iNextCount;
    if (n > 128) {
        n = 128;
        m_iNextCount = 0;
    }
    const int speed = std::clamp<int>(m_sba[kGameSpeed], 1, 16);
    const int mult = 1 << (speed - 1);
    if (!m_bPaint) m_iNextCount -= static_cast<int>(nextFrame(int64_t(n) * mult, false) / mult);
    if (m_sba[kPause] != 0) m_iNextCount = 0;
}

int64_t MainCanvas::nextFrame(int64_t ft, bool bNoPaint) {
    m_bNoPaintStep = bNoPaint;
    // Loads and the viewer take no clock outside the game's range, and the step does not run
    // it out: there the world stands still.
    if (!words::isClock(m_la[kClock])) return 0;
    ft = std::min(ft, (words::kClockMax - m_la[kClock]) / 8);
    // A negative count (a backlog being paid off) moves nothing but still updates the clock.
    if (m_bWaitingPaint || ft == 0 || m_sba[kPause] > 0) return 0;
    if (m_iCapitalState == 5) {
        m_iCapitalState = 6;
        putMsg("倒産しました", -1);
        m_bRepaint = true;
        return 0;
    }
    if (m_iCapitalState == 6 || m_bNextFrame) return 0;
    m_bNextFrame = true;
    int64_t done = 0;
    while (done < ft && (bNoPaint || Clock::timeGetTime() - m_dwPaintTime < 500)) {
        int64_t s = std::min(ft - done, kPeriodUnits);
        // Rounded up: a clock off the 8 ms grid (the viewer may set any) still reaches the
        // next period instead of stopping short of it for ever.
        if (getHour(s * 8) / 2 != getHour() / 2)
            s = std::min(s, (kPeriodMs - m_la[kClock] % kPeriodMs + 7) / 8);
        const int64_t h = getHour();
        const int64_t a = advanceTrain(s);
        done += a;
        if (m_bDrive) drive(a);
        if (getHour() / 2 != h / 2) {
            periodicWork(static_cast<int>(h % 24));
            if (putDT()) {
                m_bNextFrame = false;
                m_bRepaint = true;
                return done;
            }
        }
        if (m_la[kClock] == kGameEnd || a < s) break;
    }
    putDT();
    m_bNextFrame = false;
    if (done > 0 || Clock::timeGetTime() - m_dwPaintTime > 500) m_bRepaint = true;
    return done;
}

// The car of the driving mode moves by a step units.
void MainCanvas::drive(int64_t a64) {
    const int a = static_cast<int>(std::min<int64_t>(a64, 0x7FFFFFFF));
    const int k = 1 << (std::clamp<int>(m_sba[kTimeScale], 1, 6) - 1);
    m_iDriveAN += static_cast<int>(int64_t(m_iDriveHandle) * a / k / k);
    int v = m_iDriveSpeed;
    if (!(m_iDriveHandle != 0 && m_iDriveSpeed >= k * 1000)) {
        m_iDriveSpeed =
            static_cast<int>(std::min<int64_t>(int64_t(m_iDriveSpeed) + a, m_iDriveMaxSpeed));
        v = v + (m_iDriveSpeed - v) / 2;
    }
    const int d = k * k * 36;
    const float theta =
        static_cast<float>(m_swa[kHeading]) + static_cast<float>(m_iDriveAN) / 50000.0f;
    const double fa = static_cast<float>(a), fv = static_cast<float>(v), fd = static_cast<float>(d);
    const int64_t dy = static_cast<int64_t>(double(FastMath::sin(theta)) * fa * 8 * fv / fd);
    const int64_t dx = static_cast<int64_t>(double(FastMath::cos(theta)) * fa * 8 * fv / fd);
    const int64_t ms = m_swa[kMeshSize];
    // The fine words are R × 1000 on every mesh size. A car starting off the map (a view
    // centre from the viewer or a file) starts from its edge, so the moves cannot overflow.
    const int64_t maxY = std::max<int64_t>(int64_t(Map::m_my - 1) * ms * 1000, 0);
    const int64_t maxX = std::max<int64_t>(int64_t(Map::m_mx - 1) * ms * 1000, 0);
    m_la[kViewCentreFineY] =
        std::clamp<int64_t>(std::clamp<int64_t>(m_la[kViewCentreFineY], 0, maxY) - dy, 0, maxY);
    m_la[kViewCentreFineX] =
        std::clamp<int64_t>(std::clamp<int64_t>(m_la[kViewCentreFineX], 0, maxX) - dx, 0, maxX);
    if (ms > 0) {
        m_swa[kCursorRow] = static_cast<int16_t>(m_la[kViewCentreFineY] / ms / 1000);
        m_swa[kCursorCol] = static_cast<int16_t>(m_la[kViewCentreFineX] / ms / 1000);
    }
    m_sdwa[kTrackCursorY] = static_cast<int32_t>(m_la[kViewCentreFineY] / 1000);
    m_sdwa[kTrackCursorX] = static_cast<int32_t>(m_la[kViewCentreFineX] / 1000);
    m_sdwa[kViewCentreY] = static_cast<int32_t>(m_la[kViewCentreFineY] / 1000);
    m_sdwa[kViewCentreX] = static_cast<int32_t>(m_la[kViewCentreFineX] / 1000);
    m_sdwa[kTrackCursorZ] =
        static_cast<int32_t>(Map::getZ_RYX(m_sdwa[kTrackCursorY], m_sdwa[kTrackCursorX]));
    m_bRepaint = true;
}

// Every two game hours: passenger demand, destinations, departures, then the towns grow.
void MainCanvas::periodicWork(int hourOfDay) {
    m_iLastPeriodHour = hourOfDay;
    renewPassenger(hourOfDay);
    renewDestination(false);
    depart();
    develop();
}

J_String MainCanvas::getTimeString(int64_t t) const {
    Calendar c;
    c.setTimeInMillis(t);
    const int w = getTextWidth();
    J_String s = IntToString(c.get(Calendar::HOUR_OF_DAY), 2, "0");
    s += ":";
    s += IntToString(c.get(Calendar::MINUTE), 2, "0");
    if (w >= 23) {
        s += ":";
        s += IntToString(c.get(Calendar::SECOND), 2, "0");
        if (w >= 25) {
            s += ".";
            s += c.get(Calendar::MILLISECOND) / 100;
        }
    }
    return s;
}

bool MainCanvas::putDT() {
    Calendar c;
    c.setTimeInMillis(m_la[kClock]);
    const int year = c.get(Calendar::YEAR) - 1969;
    const int month = c.get(Calendar::MONTH) + 1;
    const int day = c.get(Calendar::DATE);
    const int hour = c.get(Calendar::HOUR_OF_DAY);
    PkWnd::setString(m_iWndTime, 0, getTimeString(m_la[kClock]));
    J_String date = padded(year, 2);
    date += "年";
    date += padded(month, 2);
    date += "月";
    date += padded(day, 2);
    date += "日";
    PkWnd::setString(m_iWndDate, 0, date);
    if (hour != m_iBeforeHour) m_bRepaint = true;

    bool yearClosed = false;
    if (m_iBeforeDay != 0 && m_iBeforeDay != day) closeDay();
    if (m_iBeforeMonth != 0 && m_iBeforeMonth != month) {
        closeMonth(getYM()); // the reading still names the month that ended
        if (m_iBeforeMonth == 3) {
            closeFiscalYear();
            m_iAccountWait = 20000;
            m_bCStatus = true;
            yearClosed = true;
        }
        if (m_iBeforeMonth == 5) payTax();
    }
    m_iBeforeSecond = c.get(Calendar::SECOND);
    m_iBeforeMinute = c.get(Calendar::MINUTE);
    m_iBeforeHour = hour;
    m_iBeforeDay = day;
    m_iBeforeMonth = month;
    m_iBeforeYear = year;
    return yearClosed;
}

J_String MainCanvas::getDateTime() {
    putDT();
    J_String s = IntToString(m_iBeforeYear, 4, "0");
    s += IntToString(m_iBeforeMonth, 2, "0");
    s += IntToString(m_iBeforeDay, 2, "0");
    s += IntToString(m_iBeforeHour, 2, "0");
    s += IntToString(m_iBeforeMinute, 2, "0");
    s += IntToString(m_iBeforeSecond, 2, "0");
    return s;
}
