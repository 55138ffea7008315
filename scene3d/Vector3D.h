#pragma once

// A point or direction of the 3D scene.
class Vector3D {
public:
    float m_x = 0;
    float m_y = 0;
    float m_z = 0;

    Vector3D() = default;
    Vector3D(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}

    // This vector becomes this × v.
    void cross(const Vector3D& v) {
        const float x = m_y * v.m_z - m_z * v.m_y;
        const float y = m_z * v.m_x - m_x * v.m_z;
        const float z = m_x * v.m_y - m_y * v.m_x;
        m_x = x;
        m_y = y;
        m_z = z;
    }
};
