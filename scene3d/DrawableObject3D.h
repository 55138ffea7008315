#pragma once
#include "scene3d/Object3D.h"

#include <vector>

// What primitives and groups share: their arrays, filled in place by the caller.
class DrawableObject3D : public Object3D {
public:
    static constexpr int BLEND_NORMAL = 0;
    static constexpr int BLEND_ALPHA = 32;
    static constexpr int BLEND_ADD = 64;

    int m_iCnt = 0;                  // number of primitives
    std::vector<int> m_vertex;       // x, y, z per vertex
    std::vector<int> m_color;        // 0xRRGGBB: one for all primitives, or one each
    std::vector<int> m_normal;       // x, y, z per primitive, in 1/4096
    std::vector<float> m_normal_f;   // m_normal / 4096
    bool m_normal_b = false;         // m_normal_f is up to date
    std::vector<int> m_pointsprite;  // 8 values per point sprite
    int m_iBlendMode = BLEND_NORMAL; // any mode but BLEND_NORMAL blends by source alpha
    float m_fTransparency = 100;     // opacity of blended quads, percent

    using Object3D::Object3D;
};
