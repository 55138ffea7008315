#pragma once
#include "scene3d/DrawableObject3D.h"

// Up to 256 scene objects drawn in order under one transform. The group holds them, it does
// not own them: one primitive may sit in several groups.
class Group : public DrawableObject3D {
public:
    static constexpr int MAX_ELEMENTS = 256;

    Object3D* m_oa[MAX_ELEMENTS] = {};
    int m_iNum = 0; // elements used

    Group() : DrawableObject3D(TYPE_GROUP) {}

    // Appends obj; nothing once the group is full, or for null.
    void addElement(Object3D* obj) {
        if (obj && m_iNum < MAX_ELEMENTS) m_oa[m_iNum++] = obj;
    }
    // Element i, null outside 0 ... count - 1.
    Object3D* getElement(int i) const { return i >= 0 && i < m_iNum ? m_oa[i] : nullptr; }
    int getNumElements() const { return m_iNum; }
};
