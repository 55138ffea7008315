/*
 * Keeps the platform table and answers questions about platforms by way of their pieces in
 * FoBuild. The two tables refer to each other by index: a piece names its platform, and a platform
 * names its two end pieces in m_afb, filled in through setFB. Adding or removing pieces is passed
 * on to FoBuild, and the platform slot is created or freed to match. Searches by track reference
 * use a cached index of platform ends, which is compared with the generation counters and array
 * sizes of both tables before each use.
 */
#include "rail/Form.h"

#include "rail/FoBuild.h"
#include "rail/Rail.h"

#include <algorithm>
#include <array>

std::vector<int16_t> Form::m_st;
std::vector<int8_t> Form::m_no;
std::vector<int8_t> Form::m_DD;
std::vector<int16_t> Form::m_afb;
uint64_t Form::m_gen = 0;

namespace {

size_t at(int32_t n) {
    return static_cast<size_t>(n);
}

// Platform ends by the reference they start: the two lowest platforms for each, so that one
// excluded platform still leaves the answer. Rebuilt when either table changed.
struct EndIndex {
    bool built = false;
    uint64_t formGen = 0, pieceGen = 0;
    size_t nSt = 0, nAfb = 0, nFo = 0, nRi = 0;
    // Indexed by the track reference that starts at a platform's end, direction included; -1 fills
    // unused places, the first place being filled first. With platforms 3, 5 and 9 on one
    // reference it holds {3, 5}: excluding 3 leaves 5, excluding any other leaves 3.
    std::vector<std::array<int16_t, 2>> lowest;

    // The sizes are compared as well as the counters, so an array replaced by one of another
    // length is noticed even without a bump.
    bool stale() const {
        return !built || formGen != Form::m_gen || pieceGen != FoBuild::m_gen ||
               nSt != Form::m_st.size() || nAfb != Form::m_afb.size() ||
               nFo != FoBuild::m_fo.size() || nRi != FoBuild::m_ri.size();
    }

    void rebuild() {
        lowest.clear();
        for (int32_t fo = 0; fo < Form::size(); fo++) {
            if (!Form::isValid(fo)) continue;
            for (int p = 0; p < 2; p++) {
                const int32_t k = Form::getRI(fo, p);
                if (k < 0) continue;
                if (at(k) >= lowest.size()) lowest.resize(at(k) + 1, {-1, -1});
                std::array<int16_t, 2>& e = lowest[at(k)];
                // Platforms come in ascending order, so the first two to arrive are the lowest.
                // The test against e[0] keeps a platform whose two ends share a reference from
                // taking both places.
                if (e[0] < 0)
                    e[0] = static_cast<int16_t>(fo);
                else if (e[0] != fo && e[1] < 0)
                    e[1] = static_cast<int16_t>(fo);
            }
        }
        built = true;
        formGen = Form::m_gen;
        pieceGen = FoBuild::m_gen;
        nSt = Form::m_st.size();
        nAfb = Form::m_afb.size();
        nFo = FoBuild::m_fo.size();
        nRi = FoBuild::m_ri.size();
    }
};

EndIndex s_ends;

// Slow path without the index; it walks upwards too, so it gives the same lowest platform.
int32_t scanRib(int32_t want, int32_t except) {
    for (int32_t fo = 0; fo < Form::size(); fo++)
        if (fo != except && Form::isValid(fo) &&
            (Form::getRI(fo, 0) == want || Form::getRI(fo, 1) == want))
            return fo;
    return -1;
}

// Slots 0 to 22 stop and wait (0), slot 23 is a departure slot (8 is bit 3 with code 0), and slots
// 24 to 143 stop 15 s (2).
void setDefaultDia(int32_t fo) {
    int8_t* d = &Form::m_DD[at(fo) * Form::SLOTS];
    for (int k = 0; k < Form::SLOTS; k++)
        d[k] = k < 23 ? 0 : k == 23 ? 8 : 2;
}

} // namespace

// The four arrays must keep matching lengths: one entry per platform in m_st and m_no, SLOTS in
// m_DD, two in m_afb. New slots are free and have unresolved ends.
bool Form::resize(int32_t n) {
    if (n < 0) return false;
    m_gen++;
    m_st.resize(at(n), -1);
    m_no.resize(at(n), 0);
    m_DD.resize(at(n) * SLOTS, 0);
    m_afb.resize(at(n) * 2, -1);
    return true;
}

int32_t Form::count() {
    return static_cast<int32_t>(
        std::count_if(m_st.begin(), m_st.end(), [](int16_t s) { return s >= 0; }));
}

void Form::init_ary() {
    // The loader moves whole arrays in and then comes here.
    m_gen++;
    m_afb.assign(m_st.size() * 2, -1);
}

void Form::reset() {
    resize(0);
}

// Takes the lowest free slot, so an index can be used again after remove. The number is one above
// the station's highest, gaps staying open: 1, 2 and 4 give 5.
int32_t Form::add(int32_t st) {
    if (st < 0) return -1;
    int32_t fo = 0;
    while (fo < size() && isValid(fo))
        fo++;
    if (fo == size()) resize(fo + 1);
    m_gen++;
    m_st[at(fo)] = static_cast<int16_t>(st);
    // The slot already belongs to the station here, so a number left by its former platform would
    // count in the search for the highest.
    m_no[at(fo)] = 0;
    int top = 0;
    for (int32_t k = 0; k < size(); k++)
        if (m_st[at(k)] == st) top = std::max(top, static_cast<int>(m_no[at(k)]));
    m_no[at(fo)] = static_cast<int8_t>(top + 1);
    setDefaultDia(fo);
    m_afb[at(fo) * 2] = m_afb[at(fo) * 2 + 1] = -1;
    return fo;
}

// The station only decides where a new platform goes; a platform that is given or continued keeps
// its own. The F point is tried before T, so F wins when the piece touches two platforms.
int32_t Form::addFoBuild(bool yard, int32_t st, int32_t fo, int32_t ri, int32_t fz, int32_t fy,
                         int32_t fx, int32_t tz, int32_t ty, int32_t tx, int32_t month) {
    if (st < 0) return -1;
    bool created = false;
    if (fo < 0) fo = FoBuild::searchFoIndex(fz, fy, fx);
    if (fo < 0) fo = FoBuild::searchFoIndex(tz, ty, tx);
    if (fo < 0) {
        fo = add(st);
        created = true;
    }
    const int32_t n = FoBuild::add(yard, fo, ri, fz, fy, fx, tz, ty, tx, month);
    // A refused piece leaves no empty platform behind.
    if (n < 0 && created) remove(fo);
    return n;
}

int32_t Form::remove(int32_t fo) {
    if (!isValid(fo)) return -1;
    const int32_t st = m_st[at(fo)];
    m_gen++;
    // The loop runs over a returned list, so freeing pieces does not disturb it. m_fo is written
    // directly here, which is why FoBuild's counter has to be bumped as well.
    for (int32_t p : FoBuild::getAll_Form(fo)) {
        FoBuild::clearDL(p);
        FoBuild::m_fo[at(p)] = -1;
        FoBuild::m_gen++;
    }
    m_st[at(fo)] = -1;
    m_afb[at(fo) * 2] = m_afb[at(fo) * 2 + 1] = -1;
    return st;
}

int32_t Form::removeFoBuild(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                            int32_t tx) {
    const int32_t r = FoBuild::remove(fz, fy, fx, tz, ty, tx);
    // DIR in the result means the platform has no piece left, so its slot is freed here. The flag
    // stays in the returned value for the caller.
    if (r >= 0 && (r & Rail::DIR)) remove(r & Rail::MASK);
    return r;
}

int32_t Form::remove_rail(int32_t n) {
    const int32_t r = FoBuild::remove_rail(n);
    if (r < 0 || !(r & Rail::DIR)) return -1;
    return remove(r & Rail::MASK);
}

// The piece's segment serves as the reference at its F end and is flipped at its T end. On segment
// 12, an F end gives 12 and a T end gives 12 with DIR set. This needs piece and segment to run the
// same way.
int32_t Form::getRI(int32_t fo, int p) {
    const int32_t a = getFB(fo, p);
    if (a < 0) return -1;
    const int32_t piece = a & Rail::MASK;
    if (!FoBuild::isValid(piece)) return -1;
    const int32_t ri = FoBuild::m_ri[at(piece)];
    if (ri < 0) return -1;
    return ri ^ (a & Rail::DIR);
}

int32_t Form::getFB(int32_t fo, int p) {
    if (!isValid(fo) || p < 0 || p > 1) return -1;
    return m_afb[at(fo) * 2 + at(p)];
}

// Accepts a free slot too, as only the range is checked. The bump makes the end index rebuild
// before its next search.
void Form::setFB(int32_t fo, int p, int32_t v) {
    if (fo < 0 || fo >= size() || p < 0 || p > 1) return;
    m_afb[at(fo) * 2 + at(p)] = static_cast<int16_t>(v);
    m_gen++;
}

// Returns 0, 3 or 6 values, since an unresolved end is left out; three values alone do not tell
// which end they belong to.
std::vector<int32_t> Form::getRZYX(int32_t fo) {
    std::vector<int32_t> out;
    for (int p = 0; p < 2; p++) {
        const int32_t a = getFB(fo, p);
        if (a < 0) continue;
        const std::vector<int32_t> e = FoBuild::getEnds(a & Rail::MASK);
        if (e.empty()) continue;
        const size_t o = (a & Rail::DIR) ? 3 : 0;
        out.insert(out.end(), e.begin() + static_cast<std::ptrdiff_t>(o),
                   e.begin() + static_cast<std::ptrdiff_t>(o + 3));
    }
    return out;
}

// Only the two end pieces are looked at, so a segment under a middle piece gives false. The
// direction of n is ignored.
bool Form::isUseRail(int32_t fo, int32_t n) {
    for (int p = 0; p < 2; p++) {
        const int32_t a = getFB(fo, p);
        if (a >= 0 && FoBuild::isValid(a & Rail::MASK) &&
            FoBuild::m_ri[at(a & Rail::MASK)] == (n & Rail::MASK))
            return true;
    }
    return false;
}

int32_t Form::searchIndex_ri(int32_t n) {
    const int32_t p = FoBuild::searchIndex_ri(n);
    return p < 0 ? -1 : FoBuild::m_fo[at(p)];
}

int32_t Form::searchIndex(int32_t z, int32_t y, int32_t x) {
    return FoBuild::searchFoIndex(z, y, x);
}

// Finds the platform that track reference r runs out of: reversed, r must start at one of its ends
// and point into it.
int32_t Form::searchIndex_rib(int32_t r, int32_t except) {
    if (r < 0) return -1;
    const int32_t want = r ^ Rail::DIR;
    if (s_ends.stale()) s_ends.rebuild();
    if (at(want) >= s_ends.lowest.size()) return -1;
    for (const int32_t fo : s_ends.lowest[at(want)]) {
        if (fo < 0) return -1;
        if (fo == except) continue;
        // The hit is checked against the live tables before it is returned.
        if (isValid(fo) && (getRI(fo, 0) == want || getRI(fo, 1) == want)) return fo;
        // A write the counters missed: the index is not to be trusted.
        s_ends.rebuild();
        return scanRib(want, except);
    }
    return -1;
}

// The 0 for a bad platform or slot equals the code for stop and wait, so callers cannot tell the
// two apart.
int Form::getDD(int32_t fo, int slot) {
    if (!isValid(fo) || slot < 0 || slot >= SLOTS) return 0;
    return m_DD[at(fo) * SLOTS + at(slot)];
}

// The buffer must have room for SLOTS codes. Neither copying nor pasting touches m_gen, because
// the codes do not move a platform's end.
void Form::copyDia(int32_t fo, int8_t* buf) {
    if (!isValid(fo) || !buf) return;
    std::copy_n(m_DD.begin() + static_cast<std::ptrdiff_t>(at(fo) * SLOTS), SLOTS, buf);
}

void Form::pasteDia(int32_t fo, const int8_t* buf) {
    if (!isValid(fo) || !buf) return;
    std::copy_n(buf, SLOTS, m_DD.begin() + static_cast<std::ptrdiff_t>(at(fo) * SLOTS));
}

int32_t Form::getLength(int32_t fo) {
    return FoBuild::getFormTotalLength(fo);
}

int64_t Form::getLength_um(int32_t fo) {
    return FoBuild::getFormTotalLength_um(fo);
}

int64_t Form::getValue(int32_t fo, int32_t ym) {
    return FoBuild::getValue_fi(fo, ym);
}

int32_t Form::getGYM(int32_t fo) {
    int32_t g = -1;
    // The negative start value means no month yet, so the first piece always sets it.
    for (int32_t n : FoBuild::getAll_Form(fo))
        if (g < 0 || FoBuild::m_gym[at(n)] < g) g = FoBuild::m_gym[at(n)];
    return g;
}
