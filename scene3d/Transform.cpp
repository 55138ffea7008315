/*
 * Passes the three vectors straight to gluLookAt, so the model-view matrix should be the current
 * one.
 */
#include "scene3d/Transform.h"

#include <GL/gl.h>
#include <GL/glu.h>

void Transform::lookAt(const Vector3D& position, const Vector3D& look, const Vector3D& up) {
    gluLookAt(position.m_x, position.m_y, position.m_z, look.m_x, look.m_y, look.m_z, up.m_x,
              up.m_y, up.m_z);
}
