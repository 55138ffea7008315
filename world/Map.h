#pragma once
#include <cstdint>

// The terrain grid's dimensions. The grid itself (tiles, heights, land values) is added with
// the terrain; the mesh size is already read by the viewer's position feed.
class Map {
public:
    static int32_t m_my, m_mx; // meshes per column and per row
    static int32_t m_ms;       // mesh size in R (0.1 m)
    static int32_t m_bms;      // meshes per block side = 800 / m_ms

    static void reset();
};
