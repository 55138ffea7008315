#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Sub.h"

// The mesh helpers of the track and the book value rule of structures. They sit on Sub's
// mirrored mesh fields (Sub::m_iMS, m_iMY, m_iMX), so SubRail::m_iMS is Sub::m_iMS.
class SubRail : public Sub {
public:
    // Mesh cells (my, mx pairs, no repeats) touched by a band of width len + 19 around the
    // line lengthened by len at both ends: the cells its four sides pass. Where the band is
    // wider than a mesh, the cells of its centre line are added after them, so no mesh the
    // track runs through is left out. A point (F = T) gives the up to four meshes around it.
    static std::vector<int32_t> getUseMeshRail(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                               int32_t len);
    // Cells visited by the line, in order, without consecutive repeats and without the end
    // point; cells outside the terrain are skipped.
    static std::vector<int32_t> getUseMeshLine(int32_t fy, int32_t fx, int32_t ty, int32_t tx);
    // The line's points where it crosses mesh lines, start and end included, as a flat
    // (z, y, x) list.
    static std::vector<int32_t> divisionMesh(int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                                             int32_t ty, int32_t tx);
    // Straight-line book value: cost - cost * m / (years * 12) up to the last month, then 0.
    static int64_t getAssets(int64_t cost, int32_t years, int32_t m);
};
