#pragma once
#include <cstdint>

// The controller's track and station operations; MainCanvas inherits them.
class MainCanvasRail {
public:
    // Timetable clipboards: one platform day of slots and one junction day of bits.
    static int8_t m_sbaDiaForm[144];
    static int8_t m_sbaDiaBunki[18];

    // A junction at the point for a branch heading d. s = 0 only asks for a free slot; s = 1
    // divides the track there, makes the point a block boundary and creates the junction.
    // -1 when 4096 junctions exist.
    static int32_t addPoint(int32_t z, int32_t y, int32_t x, int d, int s);
    // The object indices of platform and station building meshes (after loading); the
    // terrain's setMapIdxAll calls it through MainCanvasWorld::m_pfnSetMapIdxRail.
    static void setMapIdxRail();
    // Every track and station store empty, as a new game has them.
    static void resetRail();
};
