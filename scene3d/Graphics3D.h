#pragma once
#include "scene3d/Vector3D.h"

class Light;
class Object3D;
class Primitive;
class Transform;

// The renderer of one 3D frame, in the current OpenGL context. Making one starts the frame
// (depth test on, culling off, light 0 on, buffers cleared to its sky colour); objects are then
// drawn one by one, immediately, under the current model-view matrix.
class Graphics3D {
public:
    bool m_bLightAMBIENT = false;
    float m_fLightAMBIENT = 0;
    int m_iLightAMBIENT = 0;
    bool m_bLightDIRECTIONAL = false;
    float m_fLightDIRECTIONAL = 0;
    Vector3D m_vLightDIRECTIONAL;
    static int m_iSX, m_iSY; // size of the last view set

    Graphics3D() : Graphics3D(0.8f, 0.9f, 1.0f) {}
    Graphics3D(float red, float green, float blue);

    // Projection: 30° vertical field of view, aspect width / height, the given planes
    // (nothing for a height of 0). Model-view: identity.
    void setPerspectiveView(float zNear, float zFar, int width, int height);
    // Projection: -width / 2 ... width / 2 by -height / 2 ... height / 2 in whole halves, depth
    // 0 ... 32767. Model-view: identity.
    void setParallelView(int width, int height);

    // Light 0's ambient colour (AMBIENT) or its diffuse colour and direction (DIRECTIONAL).
    // The direction is taken through the current model-view matrix, as OpenGL does: add it
    // after the camera. The transform is not used.
    void addLight(const Light& light, const Transform* transform = nullptr);
    // Forgets both lights.
    void flushBuffer() { m_bLightAMBIENT = m_bLightDIRECTIONAL = false; }
    // A primitive is drawn, a group draws its elements in order, each under transform (none:
    // as the matrix stands). Groups inside groups are drawn down to 16 levels; a group met
    // again inside itself is left out.
    void renderObject3D(Object3D* obj, const Transform* transform = nullptr) {
        render(obj, transform, 0);
    }
    void setTransform(const Transform& /*t*/) {}

    // ---- what the 3D view needs of OpenGL besides the scene objects ----

    // Recorded drawings: a new list name (0 when none could be made), recording the calls in
    // between into it, replaying it, deleting it (0 is ignored).
    static unsigned genList();
    static void newList(unsigned list);
    static void endList();
    static void callList(unsigned list);
    static void deleteList(unsigned list);
    // Back faces culled, or nothing culled.
    static void setCullFace(bool on);
    // World to window coordinates (x right, y up from the bottom row, depth 0 ... 1) through
    // the current matrices and viewport, and back. False when the matrices allow none.
    static bool project(float x, float y, float z, Vector3D& win);
    static bool unProject(float winX, float winY, float winZ, Vector3D& world);
    // The depth buffer at window pixel (x, y), y from the bottom row; 1 outside the window.
    static float readDepth(int x, int y);
    // True when OpenGL reported an error since the last call; clears the report.
    static bool takeError();

private:
    static constexpr int MAX_NESTING = 16;
    const Object3D* m_path[MAX_NESTING] = {}; // the groups being drawn, outermost first
    void render(Object3D* obj, const Transform* transform, int depth);
    static void drawPrimitive(Primitive& p);
};
