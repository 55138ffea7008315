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
    Object3D* getElement(int i) const { return i >= 0 && i < getNumElements() ? m_oa[i] : nullptr; }
    // The count as far as the array reaches, whatever m_iNum was set to.
    int getNumElements() const {
        return m_iNum < 0 ? 0 : m_iNum > MAX_ELEMENTS ? MAX_ELEMENTS : m_iNum;
    }
};
