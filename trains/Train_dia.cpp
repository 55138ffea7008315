// The timetable record of each train: the test run, closing it into a cycle, checking the
// arrivals in service, and what travelers ask of the records.
#include "trains/Train.h"

#include "rail/Form.h"
#include "rail/Station.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"

#include <algorithm>

namespace {

size_t at(int n) {
    return static_cast<size_t>(n);
}

// Entry i of the test run gets the arrival; false when the record is full. Never writes
// past the train's last entry, so a full record cannot spill into the next train's.
bool recordArrival(int n, int32_t ms, int fn) {
    int16_t& idx = Train::m_DiaIdx[at(n)];
    if (idx < -1) idx = -1;
    if (idx >= Train::DIA - 1) return false;
    const size_t e = at(n) * Train::DIA + at(idx + 1);
    Train::m_aDiaFo[e] = static_cast<int16_t>(fn);
    Train::m_aDiaAr[e] = ms;
    idx = static_cast<int16_t>(idx + 1);
    // Storing entry 1023 succeeds but still returns false, since no further stop will fit.
    return idx < Train::DIA - 1;
}

} // namespace

// The platforms in m_aDiaFo stay as they were; times of -2 are what marks the entries empty. With
// the index at -1 isTestRun is true again, so the train starts recording anew.
void Train::clearDia(int n) {
    if (n < 0 || n >= size()) return;
    m_DiaIdx[at(n)] = -1;
    std::fill_n(m_aDiaAr.begin() + static_cast<std::ptrdiff_t>(dia(n, 0)), DIA, -2);
    std::fill_n(m_aDiaLe.begin() + static_cast<std::ptrdiff_t>(dia(n, 0)), DIA, -2);
}

// During a test run the entry after the current one has no departure yet and reads -2, while a
// closed cycle has a departure or the end mark -1 there. An empty record and one at its last entry
// count as a test run too.
bool Train::isTestRun(int n) {
    if (!isValid(n)) return false;
    const int i = m_DiaIdx[at(n)];
    if (i < 0 || i >= DIA - 1) return true;
    return m_aDiaLe[dia(n, i + 1)] == -2;
}

bool Train::arrive(int n, int32_t ms, int fn) {
    if (!isValid(n)) return false;
    // The time of the last arrival is kept by the alighting that follows (its fares are
    // measured from the previous one).
    if (isTestRun(n)) return recordArrival(n, ms, fn);
    // isTestRun was false, so the index is at most DIA - 2 and e stays inside this train's record.
    const int e = m_DiaIdx[at(n)] + 1;
    m_DiaIdx[at(n)] = static_cast<int16_t>(e);
    // The entry with the end mark stands for the return to entry 0. The index wraps, but e still
    // points at the mark, whose platform and arrival are checked next.
    if (m_aDiaLe[dia(n, e)] < 0) m_DiaIdx[at(n)] = 0;
    // The time of day has to match to the millisecond, the weekday does not. On a mismatch the
    // cycle is thrown away and this stop becomes entry 0 of a new test run.
    if (m_aDiaFo[dia(n, e)] != fn || m_aDiaAr[dia(n, e)] % DAY_MS != ms % DAY_MS) {
        clearDia(n);
        recordArrival(n, ms, fn);
    }
    return true;
}

void Train::leave(int n, int32_t msIn) {
    if (!isValid(n) || !isTestRun(n)) return;
    const int k = m_DiaIdx[at(n)];
    // Nothing has arrived yet (a train held at a signal on its way to its first stop).
    if (k < 0 || k >= DIA) return;
    int64_t ms = msIn;
    // The clock restarts each week, so a time before the first recorded departure belongs to the
    // next week: with 500,000,000 in entry 0, 100,000,000 is stored as 704,800,000. A week is a
    // whole number of days, so d does not change.
    if (ms < m_aDiaLe[dia(n, 0)]) ms += WEEK_MS;
    const int64_t d = ms % DAY_MS;
    int j = 0;
    // Looks for an earlier ride between the same two platforms that was followed by a departure at
    // the same time of day. Stopping at k - 2 keeps the latest ride from being compared with
    // itself.
    for (; j <= k - 2; j++) {
        if (m_aDiaFo[dia(n, j)] == m_aDiaFo[dia(n, k - 1)] &&
            m_aDiaFo[dia(n, j + 1)] == m_aDiaFo[dia(n, k)] && m_aDiaLe[dia(n, j + 1)] % DAY_MS == d)
            break;
    }
    if (j > k - 2) {
        m_aDiaLe[dia(n, k)] = static_cast<int32_t>(ms);
        return;
    }
    // Take stops A B C A B, leaving the last B with k = 4 and a match at j = 0. Then r is 4,
    // entries 1 to 4 move to 0 to 3, and the record reads B C A B. The last B gets the end mark,
    // which leaves a cycle of three stops; whatever came before the first B is dropped.
    const int r = k - j;
    const int32_t arrived = m_aDiaAr[dia(n, k)];
    for (int i = 0; i < r; i++) {
        m_aDiaFo[dia(n, i)] = m_aDiaFo[dia(n, j + 1 + i)];
        m_aDiaAr[dia(n, i)] = m_aDiaAr[dia(n, j + 1 + i)];
        m_aDiaLe[dia(n, i)] = m_aDiaLe[dia(n, j + 1 + i)];
    }
    m_aDiaLe[dia(n, r)] = -1;
    m_aDiaLe[dia(n, r - 1)] = -1;
    // The match looked at departures only, so the earlier lap may have arrived at another time;
    // entry 0 takes the arrival of the current lap.
    m_aDiaAr[dia(n, 0)] = arrived;
    m_DiaIdx[at(n)] = 0;
}

// In service this is the number of stops in the cycle, without the closing entry that repeats the
// first stop.
int Train::getDiaSize(int n) {
    if (!isValid(n)) return -1;
    for (int i = 0; i < DIA; i++)
        if (m_aDiaLe[dia(n, i)] < 0) return i;
    return -1;
}

int Train::getDiaIdx(int n) {
    return isValid(n) ? m_DiaIdx[at(n)] : -1;
}

int Train::getDiaFo(int n, int i) {
    return isValid(n) && i >= 0 && i < DIA ? m_aDiaFo[dia(n, i)] : -1;
}

int Train::getDiaSt(int n, int i) {
    return Form::getSt(getDiaFo(n, i));
}

int32_t Train::getDiaAr(int n, int i) {
    return isValid(n) && i >= 0 && i < DIA ? m_aDiaAr[dia(n, i)] : -2;
}

int32_t Train::getDiaLe(int n, int i) {
    return isValid(n) && i >= 0 && i < DIA ? m_aDiaLe[dia(n, i)] : -2;
}

int32_t Train::getDiaLe_Last(int n) {
    return getDiaLe(n, getDiaSize(n) - 1);
}

int Train::getStartDiaIdx(int n) {
    if (!isValid(n)) return -1;
    // The entry before the current one, wrapping from 0 to the last of the cycle: with 3 stops,
    // index 0 gives 2.
    const int i = m_DiaIdx[at(n)] - 1;
    return i >= 0 ? i : getDiaSize(n) - 1;
}

int Train::getStartForm(int n) {
    return getDiaFo(n, getStartDiaIdx(n));
}

int Train::getStartStation(int n) {
    return Form::getSt(getStartForm(n));
}

int Train::getDiaIdx2(int n) {
    if (!isValid(n)) return -1;
    // Numbers arrivals 2i and departures 2i + 1, the scheme getDiaMin2 decodes: at entry 3 a
    // standing train gives 6 and one under way gives 7.
    const int d = 2 * m_DiaIdx[at(n)];
    return d + (!isStopStation(n) && d > 0 ? 1 : 0);
}

int Train::getDiaMin2(int n, int d2) {
    if (d2 < 0) return -2;
    const int32_t v = d2 % 2 == 0 ? getDiaAr(n, d2 / 2) : getDiaLe(n, d2 / 2);
    // The marks -1 and -2 pass through unchanged. Other values become a minute of the day:
    // 90,061,000 is 3,661,000 ms into its day, minute 61.
    if (v < 0) return v;
    return static_cast<int>(v % DAY_MS / 60000);
}

int Train::getRotationDay(int ti) {
    const int last = getDiaSize(ti) - 1;
    if (last < 0) return 1;
    // Whole days between the first and last departure, plus one: 25 hours apart gives 1 + 1 = 2.
    int d = static_cast<int>((int64_t{getDiaLe(ti, last)} - getDiaLe(ti, 0)) / DAY_MS);
    if (d < 0) d += 7;
    return d + 1;
}

int64_t Train::getArriveDT(int n, int i) {
    if (!isValid(n)) return 0;
    int64_t d = int64_t{getDiaAr(n, i)} - getDiaAr(n, m_DiaIdx[at(n)]);
    // Closing the cycle puts a later lap's arrival into entry 0, so the difference can be
    // negative. Adding whole days keeps the time of day: from 23:00 to 01:00, -22 hours become 2.
    while (d < 0)
        d += DAY_MS;
    return m_lLastMS[at(n)] + d;
}

// The entry after e in the cycle; the end mark (or the record's end) leads back to 0.
int Train::nextDia(int n, int e) {
    const int f = e + 1;
    if (f < 0 || f >= DIA || m_aDiaLe[dia(n, f)] < 0) return 0;
    return f;
}

int64_t Train::searchArrive(int n, int fs, int ts) {
    if (!isService(n)) return 0;
    const int cur = m_DiaIdx[at(n)];
    // A standing train can still be boarded at its current stop; once it has left, the first
    // candidate is the next one.
    int e = isStopStation(n) ? cur : nextDia(n, cur);
    // A cycle has at most DIA entries: the walks below end within that many steps.
    int steps = 0;
    while (getDiaSt(n, e) != fs) {
        e = nextDia(n, e);
        if (e == cur || ++steps > DIA) return 0;
    }
    const int from = e;
    int64_t added = 0;
    for (steps = 0; steps <= DIA; steps++) {
        e = nextDia(n, e);
        // getArriveDT measures from the current entry without counting a full round, so passing
        // that entry adds one: a two-day rotation adds 172,800,000 ms.
        if (e == cur) added += int64_t{getRotationDay(n)} * DAY_MS;
        if (e == from) return 0;
        const int st = getDiaSt(n, e);
        if (st == ts) return getArriveDT(n, e) + added;
        // The train is back at fs before reaching ts, so this boarding gives no ride.
        if (st == fs) return 0;
    }
    return 0;
}

int Train::searchFirstArrive(int fs, int ts) {
    int best = -1;
    int64_t bt = 0;
    for (int n = size() - 1; n >= 0; n--) {
        const int64_t t = searchArrive(n, fs, ts);
        // 0 from searchArrive means no ride. Slots run downwards and the comparison is strict, so
        // on equal times the higher slot wins.
        if (t > 0 && (best < 0 || t < bt)) {
            best = n;
            bt = t;
        }
    }
    return best;
}

namespace {

// The stations (valid, not yards) a train in service links, without repeats.
std::vector<int32_t> serviceStations(int n) {
    std::vector<int32_t> out;
    if (!Train::isService(n)) return out;
    for (int i = 0; i < Train::DIA && Train::getDiaLe(n, i) >= 0; i++) {
        const int st = Train::getDiaSt(n, i);
        if (Station::isValid(st) && !Station::isYard(st) &&
            std::find(out.begin(), out.end(), st) == out.end())
            out.push_back(st);
    }
    return out;
}

} // namespace

bool Train::isConnect(int n, int st0, int st1) {
    if (!isService(n) || !Station::isValid(st0) || !Station::isValid(st1) || Station::isYard(st0) ||
        Station::isYard(st1))
        return false;
    bool a = false, b = false;
    for (int i = 0; i < DIA && getDiaLe(n, i) >= 0; i++) {
        const int st = getDiaSt(n, i);
        a = a || st == st0;
        b = b || st == st1;
    }
    // The order of the two stops does not matter, because a cycle leads from either one to the
    // other.
    return a && b;
}

bool Train::isConnect(int st0, int st1) {
    if (st0 == st1) return false;
    for (int n = 0; n < size(); n++)
        if (isConnect(n, st0, st1)) return true;
    return false;
}

Train::RouteTable Train::makeRouteTable() {
    RouteTable r;
    r.stationsOf.resize(at(size()));
    // A yard, or a station without a train in service, keeps an empty list, so a search starting
    // there reaches no other station.
    r.trainsAt.resize(at(Station::size()));
    for (int n = 0; n < size(); n++) {
        r.stationsOf[at(n)] = serviceStations(n);
        for (int32_t st : r.stationsOf[at(n)])
            r.trainsAt[at(st)].push_back(n);
    }
    return r;
}

std::vector<int32_t> Train::searchRoute(int f, int t) {
    return searchRoute(f, t, makeRouteTable());
}

std::vector<int32_t> Train::searchRoute(int f, int t, const RouteTable& table) {
    const int ns = static_cast<int>(table.trainsAt.size());
    if (f < 0 || f >= ns || t < 0 || t >= ns) return {};
    const auto& stationsOf = table.stationsOf;
    const auto& trainsAt = table.trainsAt;
    auto connected = [&](int a, int b) {
        if (a == b) return false;
        for (int32_t n : trainsAt[at(a)]) {
            const auto& s = stationsOf[at(n)];
            if (std::find(s.begin(), s.end(), b) != s.end()) return true;
        }
        return false;
    };
    // Breadth-first search: f has level 1, stations one ride away level 2, and 0 means not
    // reached. The last pass, lv = 7, can assign level 8, which is 7 rides.
    std::vector<int> level(at(ns), 0);
    level[at(f)] = 1;
    for (int lv = 1; lv <= 7 && level[at(t)] == 0; lv++) {
        for (int s = 0; s < ns; s++) {
            if (level[at(s)] != lv) continue;
            for (int32_t n : trainsAt[at(s)])
                for (int32_t u : stationsOf[at(n)])
                    if (level[at(u)] == 0) level[at(u)] = lv + 1;
        }
    }
    if (level[at(t)] == 0) return {};
    std::vector<int32_t> path{t};
    int next = t;
    // Walks back from t one level at a time, taking the lowest-numbered station that shares a
    // train with the one after it. With f = 2, t = 9 and a change at 4, path grows as 9, 4, 2 and
    // is reversed below. When f equals t the loop does not run and the path is that one station.
    for (int lv = level[at(t)] - 1; lv >= 1; lv--) {
        int s = 0;
        while (s < ns && !(level[at(s)] == lv && connected(s, next)))
            s++;
        if (s == ns) return {};
        path.push_back(s);
        next = s;
    }
    std::reverse(path.begin(), path.end());
    for (int32_t& p : path)
        p |= 16384;
    return path;
}
