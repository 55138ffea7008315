/*
 * Keeps state shared by the whole program in static fields: pointers to settings arrays owned
 * elsewhere, a random generator's two counters, and the mesh grid's dimensions. Random draws and
 * powers of two are passed on to MainCanvasMath, with the counters held here. The mesh lookups
 * divide by or clip against the dimensions that init last accepted, so init must run before they
 * describe a real grid.
 */
#include "runtime/Sub.h"

#include "runtime/MainCanvasMath.h"
#include "runtime/PkJLib.h"

#include <cstddef>
#include <utility>

int8_t* Sub::m_sba = nullptr;
int16_t* Sub::m_swa = nullptr;
int32_t* Sub::m_sdwa = nullptr;
int64_t* Sub::m_la = nullptr;

void Sub::create(int8_t* sba, int16_t* swa, int32_t* sdwa, int64_t* la) {
    m_sba = sba;
    m_swa = swa;
    m_sdwa = sdwa;
    m_la = la;
}

void Sub::release(const int8_t* sba) {
    // The first array alone identifies the owner, so a late release by an earlier owner leaves its
    // successor's pointers in place.
    if (!sba || m_sba != sba) return;
    create(nullptr, nullptr, nullptr, nullptr);
}

int32_t Sub::RND_count = 0;
int32_t Sub::RND_type = 0;

int32_t Sub::RND_get(int32_t n) {
    return MainCanvasMath::RND_next(RND_count, RND_type, n, n, 65535);
}

std::vector<int32_t> Sub::RND_getAry(int32_t n) {
    std::vector<int32_t> a;
    for (int32_t i = 0; i < n; i++)
        a.push_back(i);
    // Uses exactly n draws, which moves the shared generator on; n of 0 or less draws nothing and
    // gives an empty list.
    for (int32_t i = 0; i < n; i++)
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(RND_get(n))]);
    return a;
}

int64_t Sub::pow_2(int32_t n) {
    return MainCanvasMath::pow_2(n);
}

int64_t Sub::pow_2_8(int32_t n) {
    return MainCanvasMath::pow_2_8(n);
}

int64_t Sub::pow_2_16(int32_t n) {
    return MainCanvasMath::pow_2_16(n);
}

int32_t Sub::m_iMY = 0;
int32_t Sub::m_iMX = 0;
int32_t Sub::m_iMS = 100;
int32_t Sub::m_iBM = 8;
int32_t Sub::m_iBY = 0;
int32_t Sub::m_iBX = 0;

bool Sub::init(int32_t my, int32_t mx, int32_t ms) {
    // Checked before any field changes. The upper bound of 800 keeps m_iBM at 1 or more, so the
    // divisions below are defined.
    if (my < 0 || mx < 0 || ms < 1 || ms > 800) return false;
    m_iMY = my;
    m_iMX = mx;
    m_iMS = ms;
    m_iBM = 800 / ms;
    // Rounds up: with ms = 100 a block side is 8 meshes, and 20 meshes give (20 + 7) / 8 = 3
    // blocks.
    m_iBY = (m_iMY + m_iBM - 1) / m_iBM;
    m_iBX = (m_iMX + m_iBM - 1) / m_iBM;
    return true;
}

int32_t Sub::getVY4(int32_t d) {
    return d == 1 ? 1 : d == 3 ? -1 : 0;
}
int32_t Sub::getVX4(int32_t d) {
    return d == 0 ? 1 : d == 2 ? -1 : 0;
}
int32_t Sub::getVY360(int32_t d) {
    return d == 90 ? 1 : d == 270 ? -1 : 0;
}
int32_t Sub::getVX360(int32_t d) {
    return d == 0 ? 1 : d == 180 ? -1 : 0;
}

std::vector<int32_t> Sub::RtoM(int32_t y, int32_t x) {
    int32_t my = y / m_iMS, mx = x / m_iMS;
    std::vector<int32_t> r{my, mx};
    // With mesh size 100, the point (200, 350) lies in mesh (2, 3) on its lower edge, so (1, 3) is
    // added. Row 0 has nothing below it.
    bool below = y % m_iMS == 0 && my > 0;
    bool left = x % m_iMS == 0 && mx > 0;
    if (below) r.insert(r.end(), {my - 1, mx});
    if (left) r.insert(r.end(), {my, mx - 1});
    if (below && left) r.insert(r.end(), {my - 1, mx - 1});
    return r;
}

std::vector<int32_t> Sub::extendMesh9(int32_t my, int32_t mx) {
    static constexpr int32_t kOff[9][2] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                           {0, 1}, {1, -1},  {1, 0},  {1, 1}};
    std::vector<int32_t> r;
    for (const auto& o : kOff) {
        int32_t y = my + o[0], x = mx + o[1];
        // A corner mesh keeps four pairs in a grid of at least 2 by 2; an empty grid yields none.
        if (y >= 0 && y < m_iMY && x >= 0 && x < m_iMX) r.insert(r.end(), {y, x});
    }
    return r;
}

std::vector<int32_t> Sub::extendMesh9(const std::vector<int32_t>& list) {
    std::vector<int32_t> r;
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        std::vector<int32_t> e = extendMesh9(list[i], list[i + 1]);
        r.insert(r.end(), e.begin(), e.end());
    }
    return PkJLib::eraseRepeat2(r);
}

void Sub::reset() {
    RND_count = 0;
    RND_type = 0;
    init(0, 0, 100);
}
