/*
 * Fills and resets the ring of patch lists; changing a list also marks its drawing stale.
 */
#include "world/PutObj.h"
#include <cstddef>

std::vector<PutObj> PutObj::m_ring(PutObj::RING);

void PutObj::init(int32_t ry, int32_t rx) {
    m_bry = ry;
    m_brx = rx;
    m_id.clear();
    m_z.clear();
    m_y.clear();
    m_x.clear();
    m_a.clear();
    m_bDL = 0;
}

void PutObj::add(int32_t id, int32_t z, int32_t y, int32_t x, float a) {
    m_id.push_back(id);
    m_z.push_back(z);
    // Relative to the origin, so init must come first.
    m_y.push_back(static_cast<int16_t>(y - m_bry));
    m_x.push_back(static_cast<int16_t>(x - m_brx));
    m_a.push_back(a);
    m_bDL = 0;
}

PutObj& PutObj::get(int patch) {
    int s = patch % RING;
    // The remainder takes the sign of patch: -1 gives -1, which becomes slot 2400.
    if (s < 0) s += RING;
    return m_ring[static_cast<size_t>(s)];
}

void PutObj::reset() {
    for (PutObj& p : m_ring) {
        p.init();
        p.m_uiDL = 0;
    }
}
