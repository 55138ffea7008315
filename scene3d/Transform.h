#pragma once
#include "scene3d/Vector3D.h"

#include <vector>

// Placement of one drawn object: translate, then each rotation in the order added, then scale.
class Transform {
public:
    float m_fTranslateX = 0;
    float m_fTranslateY = 0;
    float m_fTranslateZ = 0;
    float m_fScaleX = 1;
    float m_fScaleY = 1;
    float m_fScaleZ = 1;
    std::vector<float> m_fRotate; // angle in degrees, x, y, z per rotation

    // Adds to the translation.
    void translate(float x, float y, float z) {
        m_fTranslateX += x;
        m_fTranslateY += y;
        m_fTranslateZ += z;
    }
    // Sets the scale.
    void scale(float x, float y, float z) {
        m_fScaleX = x;
        m_fScaleY = y;
        m_fScaleZ = z;
    }
    // Appends a rotation of angle degrees about (x, y, z).
    void rotate(float x, float y, float z, float angle) {
        m_fRotate.push_back(angle);
        m_fRotate.push_back(x);
        m_fRotate.push_back(y);
        m_fRotate.push_back(z);
    }
    // Back to no placement at all. The rotation list keeps its room, so a transform reused
    // every frame allocates nothing once warm.
    void setIdentity() {
        m_fTranslateX = m_fTranslateY = m_fTranslateZ = 0;
        m_fScaleX = m_fScaleY = m_fScaleZ = 1;
        m_fRotate.clear();
    }

    // Multiplies a camera at position, looking at look with up as up, onto the current
    // matrix at once; the transform's own fields are not involved.
    static void lookAt(const Vector3D& position, const Vector3D& look, const Vector3D& up);
};
