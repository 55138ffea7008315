#pragma once
#include "scene3d/Vector3D.h"

// A light handed to Graphics3D::addLight: an ambient colour, or white light at infinity
// shining along m_v.
class Light {
public:
    static constexpr int AMBIENT = 128;
    static constexpr int DIRECTIONAL = 129;

    int m_iMode = AMBIENT;
    float m_fIntensity = 1;
    int m_iColor = 0xFFFFFF; // 0xRRGGBB
    Vector3D m_v;            // direction of a directional light

    Light() = default;
    Light(int mode, float intensity, int colour)
        : m_iMode(mode), m_fIntensity(intensity), m_iColor(colour) {}
    Light(int mode, float intensity, int colour, const Vector3D& v)
        : m_iMode(mode), m_fIntensity(intensity), m_iColor(colour), m_v(v) {}
};
