#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Decorative objects of one 8 x 8-mesh drawing patch for the 3D view. Patches share a ring
// of RING slots, slot = patch number mod RING.
class PutObj {
public:
    static constexpr int RING = 2401;

    int32_t m_bry = -1, m_brx = -1; // R origin of the patch, -1 when unset
    std::vector<int32_t> m_id;      // object model id
    std::vector<int32_t> m_z;       // height in R
    std::vector<int16_t> m_y, m_x;  // R offset from the origin
    std::vector<float> m_a;         // rotation in degrees
    uint32_t m_uiDL = 0;            // the 3D view's cached drawing
    uint8_t m_bDL = 0;              // and whether it is valid

    // New origin, no objects, drawing stale.
    void init(int32_t ry, int32_t rx);
    void init() { init(-1, -1); }
    void add(int32_t id, int32_t z, int32_t y, int32_t x, float a);
    int32_t getRZ(int n) const { return m_z[static_cast<size_t>(n)]; }
    int32_t getRY(int n) const { return m_bry + m_y[static_cast<size_t>(n)]; }
    int32_t getRX(int n) const { return m_brx + m_x[static_cast<size_t>(n)]; }
    bool isRYX(int32_t ry, int32_t rx) const { return m_bry == ry && m_brx == rx; }
    int size() const { return static_cast<int>(m_id.size()); }
    void clearDL() { m_bDL = 0; }

    // The object of a patch number (any integer; its slot in the ring).
    static PutObj& get(int patch);
    // Every slot unset.
    static void reset();

private:
    static std::vector<PutObj> m_ring;
};
