/*
 * Keeps the legs that trips share, each a kind, two end points and a short list of routes or
 * stations. add() finds an equal leg through a hash of kind and end points or fills the lowest
 * free slot, and enter() and leave() keep that index and the use count of the routes in step with
 * the arrays. del() frees legs first and then the routes whose count has fallen to zero. For
 * saving, compress() packs the arrays; decompress() restores them and needs the routes loaded
 * before it, because restoreP() reads them.
 */
#include "passengers/Transfer.h"

#include "passengers/Route.h"
#include "rail/Station.h"
#include "runtime/PkJLib.h"
#include "world/Map.h"

#include <algorithm>

std::vector<int8_t> Transfer::m_typ;
std::vector<int32_t> Transfer::m_iaP;
std::vector<int16_t> Transfer::m_swaP;
std::vector<int16_t> Transfer::m_swaR;
std::vector<int16_t> Transfer::m_swaC;
int32_t Transfer::m_max = 32768;
std::unordered_map<uint64_t, std::vector<int32_t>> Transfer::s_index;
std::vector<int32_t> Transfer::s_routeUse;
int32_t Transfer::s_indexSize = 0;
int32_t Transfer::s_free = 0;

// Different legs may share a hash, so add() still compares kind and end points of what it finds
// under a key.
uint64_t Transfer::key(int typ, const int32_t* p) {
    uint64_t h = static_cast<uint64_t>(typ) * 0x9E3779B97F4A7C15ULL;
    for (int k = 0; k < 4; k++)
        h = (h ^ static_cast<uint32_t>(p[k])) * 0x100000001B3ULL + (h >> 29);
    return h;
}

// Leg n into the index and its routes' counts.
void Transfer::enter(int32_t n) {
    std::vector<int32_t>& c = s_index[key(m_typ[at(n)], &m_iaP[at(n, 4, 0)])];
    // The list stays in ascending order, so add() meets the lowest matching leg first and leave()
    // can search by halves.
    c.insert(std::lower_bound(c.begin(), c.end(), n), n);
    // A train leg's entries are stations; counted here they would keep routes of the same number
    // in use.
    if (!holdsRoutes(n)) return;
    for (int k = 0; k < ENTRIES && m_swaR[at(n, ENTRIES, k)] >= 0; k++) {
        const size_t r = static_cast<size_t>(m_swaR[at(n, ENTRIES, k)]);
        if (s_routeUse.size() <= r) s_routeUse.resize(r + 1, 0);
        s_routeUse[r]++;
    }
}

// Has to run while the leg's kind, end points and entries are still in the arrays: the key and the
// routes to count down are read from them. A route named twice was counted twice and is taken off
// twice.
void Transfer::leave(int32_t n) {
    const auto it = s_index.find(key(m_typ[at(n)], &m_iaP[at(n, 4, 0)]));
    if (it != s_index.end()) {
        std::vector<int32_t>& c = it->second;
        const auto p = std::lower_bound(c.begin(), c.end(), n);
        if (p != c.end() && *p == n) c.erase(p);
        if (c.empty()) s_index.erase(it);
    }
    if (!holdsRoutes(n)) return;
    for (int k = 0; k < ENTRIES && m_swaR[at(n, ENTRIES, k)] >= 0; k++) {
        const size_t r = static_cast<size_t>(m_swaR[at(n, ENTRIES, k)]);
        if (r < s_routeUse.size() && s_routeUse[r] > 0) s_routeUse[r]--;
    }
}

void Transfer::renewIndex() {
    s_index.clear();
    s_routeUse.clear();
    s_free = 0;
    // Covers the legs for which the end points and entries are there too, as the arrays may have
    // been filled from outside with differing lengths.
    const int32_t n = std::min<int32_t>(
        size(), static_cast<int32_t>(std::min(m_iaP.size() / 4, m_swaR.size() / ENTRIES)));
    for (int32_t i = 0; i < n; i++)
        if (isValid(i)) enter(i);
    s_indexSize = size();
}

int32_t Transfer::add(int typ, int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx,
                      const std::vector<int32_t>& ra) {
    if (typ < 0 || typ > TRAIN) return -1;
    // Entries up to the first negative one; a longer list than a leg holds would run into
    // the next leg's entries.
    size_t len = 0;
    while (len < ra.size() && ra[len] >= 0)
        len++;
    if (len > ENTRIES) return -1;
    for (size_t k = 0; k < len; k++)
        if (ra[k] > INT16_MAX) return -1;
    check();
    // The comparison is as long as the list given. Against a leg of routes 5, 6, 7 the list {5, 6}
    // matches as its beginning, while {5, 6, -1} does not, since its third entry asks for the end
    // of the leg.
    const size_t cmp = std::min<size_t>(ra.size(), ENTRIES);
    const int32_t p[4] = {fgy, fgx, tgy, tgx};
    const auto it = s_index.find(key(typ, p));
    if (it != s_index.end()) {
        for (int32_t i : it->second) {
            if (m_typ[at(i)] != typ) continue;
            const int32_t* q = &m_iaP[at(i, 4, 0)];
            if (q[0] != p[0] || q[1] != p[1] || q[2] != p[2] || q[3] != p[3]) continue;
            const int16_t* r = &m_swaR[at(i, ENTRIES, 0)];
            size_t k = 0;
            while (k < cmp && r[k] == (ra[k] < 0 ? -1 : ra[k]))
                k++;
            if (k == cmp) return i;
        }
    }
    const int32_t n = size();
    int32_t free = std::max(s_free, 0);
    while (free < n && m_typ[at(free)] >= 0)
        free++;
    s_free = free;
    if (free >= m_max || free >= 32768) return -1;
    if (free == n) {
        m_typ.push_back(-1);
        m_iaP.resize(m_iaP.size() + 4, 0);
        m_swaP.resize(m_swaP.size() + 4, 0);
        m_swaR.resize(m_swaR.size() + ENTRIES, -1);
        // Keeps check() from taking the slot added here for a change from outside.
        s_indexSize = size();
    }
    m_typ[at(free)] = static_cast<int8_t>(typ);
    for (int k = 0; k < 4; k++) {
        m_iaP[at(free, 4, k)] = p[k];
        // Keeps the low 16 bits: 40000 is stored as -25536.
        m_swaP[at(free, 4, k)] = static_cast<int16_t>(p[k]);
    }
    for (size_t k = 0; k < ENTRIES; k++)
        m_swaR[at(free, ENTRIES, static_cast<int>(k))] = static_cast<int16_t>(k < len ? ra[k] : -1);
    // Comes last, as it reads the kind, end points and entries just written.
    enter(free);
    return free;
}

// The leg's slot freed; its route entries are returned in rs when it held routes.
namespace {
// Copies the entries out before the caller overwrites them with -1.
void noteRoutes(const int16_t* r, bool routes, std::vector<int32_t>& rs) {
    if (!routes) return;
    for (int k = 0; k < Transfer::ENTRIES && r[k] >= 0; k++)
        rs.push_back(r[k]);
}
} // namespace

void Transfer::del(int32_t n) {
    del(std::vector<int32_t>{n});
}

void Transfer::del(const std::vector<int32_t>& legs) {
    check();
    std::vector<int32_t> routes;
    for (int32_t n : legs) {
        if (!isValid(n)) continue;
        // The order matters: leave() and holdsRoutes() need the kind that is cleared below, and
        // the entries must be noted before they go. An index listed twice is skipped the second
        // time, its slot being invalid by then.
        leave(n);
        noteRoutes(&m_swaR[at(n, ENTRIES, 0)], holdsRoutes(n), routes);
        m_typ[at(n)] = -1;
        for (int k = 0; k < ENTRIES; k++)
            m_swaR[at(n, ENTRIES, k)] = -1;
        if (n < s_free) s_free = n;
    }
    // Waits until the last leg is gone: a route shared by two legs of the list is still in use
    // after the first.
    for (int32_t r : routes)
        removeRoute(r);
}

bool Transfer::removeRoute(int32_t rn) {
    if (!Route::isValid(rn) || isUseRoute(rn)) return false;
    Route::remove(rn);
    return true;
}

void Transfer::removeRoute(const std::vector<int32_t>& ra) {
    for (int32_t r : ra)
        if (r >= 0) removeRoute(r);
}

std::vector<int32_t> Transfer::remove_Station(int32_t si) {
    std::vector<int32_t> out;
    if (si < 0) return out;
    for (int32_t n = 0; n < size(); n++) {
        if (!isTrain(n)) continue;
        for (int k = 0; k < ENTRIES; k++) {
            const int16_t e = m_swaR[at(n, ENTRIES, k)];
            if (e < 0) break;
            // Station 5 stands in the entries as 16384 + 5 = 16389.
            if (e - STATION == si) {
                out.push_back(n);
                del(n);
                break;
            }
        }
    }
    // These slots are free already and may be filled by the next add(), so the caller has to drop
    // its references before that.
    return out;
}

bool Transfer::isUseRoute(int32_t rn) {
    check();
    return rn >= 0 && static_cast<size_t>(rn) < s_routeUse.size() && s_routeUse[at(rn)] > 0;
}

int32_t Transfer::getRI(int32_t n, int i) {
    if (!isValid(n) || i < 0 || i >= ENTRIES) return -1;
    return m_swaR[at(n, ENTRIES, i)];
}

int Transfer::countRoute(int32_t n) {
    if (!isValid(n)) return 0;
    int c = 0;
    while (c < ENTRIES && m_swaR[at(n, ENTRIES, c)] >= 0)
        c++;
    return c;
}

int32_t Transfer::getRIEnd(int32_t n) {
    const int c = countRoute(n);
    return c > 0 ? getRI(n, c - 1) : -1;
}

namespace {

// The mesh (my, mx) at one end of entry e: a route's start or end, a station's reference.
bool entryMesh(int typ, int32_t e, bool end, int32_t& my, int32_t& mx) {
    if (e < 0) return false;
    if (typ == Transfer::TRAIN) {
        const int32_t st = e - Transfer::STATION;
        if (!Station::isValid(st)) return false;
        my = Station::m_y[static_cast<size_t>(st)];
        mx = Station::m_x[static_cast<size_t>(st)];
        return true;
    }
    if (!Route::isValid(e)) return false;
    my = end ? Route::getTY(e) : Route::getFY(e);
    mx = end ? Route::getTX(e) : Route::getFX(e);
    return true;
}

} // namespace

int Transfer::getTypeStart(int32_t n) {
    int32_t my = 0, mx = 0;
    return entryMesh(getTyp(n), getRI(n, 0), false, my, mx) ? Map::getTyp(my, mx) : -1;
}

int Transfer::getTypeEnd(int32_t n) {
    int32_t my = 0, mx = 0;
    return entryMesh(getTyp(n), getRIEnd(n), true, my, mx) ? Map::getTyp(my, mx) : -1;
}

std::vector<int32_t> Transfer::getRYXStart(int32_t n) {
    int32_t my = 0, mx = 0;
    if (!entryMesh(getTyp(n), getRI(n, 0), false, my, mx)) return {};
    return {my * Map::m_ms, mx * Map::m_ms};
}

std::vector<int32_t> Transfer::getRYXEnd(int32_t n) {
    int32_t my = 0, mx = 0;
    if (!entryMesh(getTyp(n), getRIEnd(n), true, my, mx)) return {};
    return {my * Map::m_ms, mx * Map::m_ms};
}

std::vector<int32_t> Transfer::getRYX(int32_t n, int i, int64_t t) {
    return holdsRoutes(n) ? Route::getRYX(getRI(n, i), t) : std::vector<int32_t>{};
}

std::vector<float> Transfer::getRYXf(int32_t n, int i, int64_t t) {
    return holdsRoutes(n) ? Route::getRYXf(getRI(n, i), t) : std::vector<float>{};
}

int Transfer::getAngle(int32_t n, int i) {
    return holdsRoutes(n) ? Route::getAngle(getRI(n, i)) : -1;
}

int32_t Transfer::getScheduledSpeedRoute(int32_t n, int i) {
    return holdsRoutes(n) ? Route::getScheduledSpeed(getRI(n, i)) : -1;
}

void Transfer::init() {
    m_typ.clear();
    m_iaP.clear();
    m_swaP.clear();
    m_swaR.clear();
    m_swaC.clear();
    renewIndex();
}

void Transfer::resize(int32_t n) {
    if (n < 0) n = 0;
    const size_t c = static_cast<size_t>(n);
    m_typ.resize(c, -1);
    m_iaP.resize(c * 4, 0);
    m_swaP.resize(c * 4, 0);
    m_swaR.resize(c * ENTRIES, -1);
    renewIndex();
}

int32_t Transfer::count() {
    int32_t c = 0;
    for (int8_t t : m_typ)
        c += t >= 0;
    return c;
}

void Transfer::reset() {
    init();
    m_max = 32768;
}

void Transfer::compress() {
    m_swaP.resize(m_iaP.size());
    for (size_t k = 0; k < m_iaP.size(); k++)
        m_swaP[k] = static_cast<int16_t>(m_iaP[k]);
    m_swaC = PkJLib::compressSW(m_swaR);
}

bool Transfer::decompress() {
    const size_t n = m_typ.size();
    std::vector<int16_t> r;
    // Unpacks into r, so that entries that do not fit leave m_swaR and the end points as they
    // were.
    if (m_swaP.size() != n * 4 || !PkJLib::decompressSW(m_swaC, n * ENTRIES, r)) return false;
    m_swaR = std::move(r);
    m_swaC.clear();
    m_iaP.assign(n * 4, 0);
    for (int32_t i = 0; i < static_cast<int32_t>(n); i++)
        restoreP(i);
    Route::renewIndex();
    renewIndex();
    return true;
}

void Transfer::restoreP(int32_t n) {
    const bool r = m_typ[at(n)] < 2; // R units; the others are meshes and fit 16 bits
    // With no R coordinate above 32767 the 16-bit form lost nothing and can be copied back as it
    // is.
    const bool fits = !r || (Map::getRYMax() <= INT16_MAX && Map::getRXMax() <= INT16_MAX);
    for (int k = 0; k < 4; k++)
        m_iaP[at(n, 4, k)] = fits ? m_swaP[at(n, 4, k)] : P_UNKNOWN;
    if (fits || m_typ[at(n)] < 0) return;
    // Walking legs start and end on mesh corners, which their first and last route give back.
    int32_t my = 0, mx = 0, ey = 0, ex = 0;
    if (!entryMesh(m_typ[at(n)], getRI(n, 0), false, my, mx) ||
        !entryMesh(m_typ[at(n)], getRIEnd(n), true, ey, ex))
        return;
    const int32_t v[4] = {my * Map::m_ms, mx * Map::m_ms, ey * Map::m_ms, ex * Map::m_ms};
    // The rebuilt points count when their low 16 bits agree with the saved ones: 70000 leaves
    // 70000 - 65536 = 4464, so a saved 4464 confirms it. One mismatch leaves the four values at
    // P_UNKNOWN, and the leg is then not shared with new ones.
    for (int k = 0; k < 4; k++)
        if (static_cast<int16_t>(v[k]) != m_swaP[at(n, 4, k)]) return;
    for (int k = 0; k < 4; k++)
        m_iaP[at(n, 4, k)] = v[k];
}
